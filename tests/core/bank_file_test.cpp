/*
 * Checks bank files byte by byte: a 52-byte header, then 150 records that hold a flag byte, a
 * transparency byte and a 39 x 29 picture in four bit planes. The tests write into a TempDir
 * through the code under test, look at or patch the raw bytes at the offset RecordAt gives, and
 * read the file back into a TPaper. Questions go to an AnsweringHost, which has to be installed
 * with TScopedHost before a call that may ask. Failures are checked for what they leave untouched
 * as well as for the exception.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <deque>

#include "core/bank_file.h"
#include "core/bmp_file.h"
#include "core/file_confirm.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/palette.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::Bytes;
using tamrie::test::TempDir;

namespace {

// Answers questions from a list and counts them.
class AnsweringHost : public TUnattendedHost {
public:
    // Taken from the front, one for each question. Once the list is empty Message returns Cancel,
    // so a question the test did not plan for ends as a cancel and still shows in `asked`.
    std::deque<TMsgAnswer> answers;
    int asked = 0;
    bool Interactive() const override { return true; }
    TMsgAnswer Message(const TMessageRequest &) override
    {
        ++asked;
        if (answers.empty())
            return TMsgAnswer::Cancel;
        TMsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
};

ShortString PathOf(const TempDir &dir, const char *name) { return ToShortString(dir.file(name)); }

QByteArray StandardHead()
{
    Bytes b;
    b.str("BANK");
    // Sixteen colours as red, green, blue from 0 to 63, in index order: colour n starts at 4 + 3 *
    // n. Colour 9 is thus 0, 63, 0 at offset 31.
    for (const int v : {0, 0, 0, 0, 42, 0, 0, 0, 63, 0, 0, 42, 42, 0, 21, 42, 0, 0, 42, 42, 21, 42, 42, 42,
                        21, 21, 21, 0, 63, 0, 0, 63, 63, 42, 21, 63, 63, 21, 21, 63, 42, 0, 63, 63, 0, 63, 63, 63})
        b.u8(v);
    return b;
}

// Counts whole rows of 15 items first, then the place in the row. Item 16 is in row 16 / 15 = 1,
// column 16 % 15 = 1, so it starts one row block and one record after the header.
size_t RecordAt(int item) // 0-based item
{
    return static_cast<size_t>(BankHeadSize + item / 15 * BankRowBlockSize + item % 15 * BankItemRecordSize);
}

TPaper PaperOf(QRgb fill)
{
    TPaper paper;
    paper.Picture.fill(fill);
    return paper;
}

// Copies into unsigned bytes: char may be signed, and a stored 0xD8 would then read as -40 and
// differ from the 0xD8 the tests compare with.
std::vector<uint8_t> ReadAll(const TempDir &dir, const char *name)
{
    QByteArray b = dir.read(name);
    return std::vector<uint8_t>(b.begin(), b.end());
}

} // namespace

TEST(BankFile, Header_IsBankAndSixBitStandardColours)
{
    const auto &head = BuildBankFileHeader();
    QByteArray expected = StandardHead();
    ASSERT_EQ(expected.size(), BankHeadSize);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(head.data()), BankHeadSize), expected);
}

TEST(BankFile, NearestPaletteColor_TableOfCases)
{
    struct Case { int r, g, b, expected; } cases[] = {
        {0, 0, 0, 0}, {63, 63, 63, 15}, {0, 42, 0, 1}, {42, 21, 63, 11}, {1, 1, 1, 0},
        {21, 0, 0, 5},  // ties between 0 (distance 21) and 5 (21): the higher index
        {60, 60, 5, 14},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NearestPaletteColor(c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
}

TEST(BankFile, WriteBankFile_IsByteExact)
{
    TempDir dir;
    TPaper paper = PaperOf(PalettePixel(0));
    paper.Picture.setPixel(0, 0, PalettePixel(9));           // item 1, top-left: 1001
    // Index 16 is the second item of the second row, so its top left pixel is (39, 29); adding 38
    // and 28 gives its last one.
    paper.Picture.setPixel(39 + 38, 29 + 28, PalettePixel(6)); // item 17, bottom-right: 0110
    paper.TransColorTable[0] = 7;
    paper.TransColorTable[16] = 200; // written unchanged, whatever its value
    WriteBankFile(paper, PathOf(dir, "a.B00"));

    std::vector<uint8_t> f = ReadAll(dir, "a.B00");
    ASSERT_EQ(f.size(), static_cast<size_t>(BankFileSize));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(f.data()), BankHeadSize), StandardHead());
    for (int item = 0; item < 150; ++item) {
        // Bytes 0 and 2 hold the item's width and height less one, 38 for 39 and 28 for 29. The
        // record closes with D8 D3 after the picture.
        const size_t r = RecordAt(item);
        ASSERT_EQ(f[r], 38);
        ASSERT_EQ(f[r + 1], 1);
        ASSERT_EQ(f[r + 2], 28);
        ASSERT_EQ(f[r + 584], 0xD8);
        ASSERT_EQ(f[r + 585], 0xD3);
    }
    EXPECT_EQ(f[RecordAt(0) + 3], 7);
    EXPECT_EQ(f[RecordAt(16) + 3], 200);
    EXPECT_EQ(f[RecordAt(1) + 3], 255);

    // The picture takes 29 lines of 20 bytes. A line holds four planes of 5 bytes, from bit 3 at
    // offset 0 to bit 0 at offset 15, and the leftmost pixel is the top bit of its byte. Colour 9
    // at x = 0 thus sets 0x80 at offsets 0 and 15.
    std::vector<uint8_t> expected1(580, 0);
    expected1[0] = 0x80;  // plane of bit 3
    expected1[15] = 0x80; // plane of bit 0
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + RecordAt(0) + 4, f.begin() + RecordAt(0) + 584), expected1);
    std::vector<uint8_t> expected17(580, 0);
    // Pixel 38 is number 38 - 32 = 6 from the left in byte 4, hence 0x80 >> 6 = 0x02. Colour 6
    // sets it in the planes of bits 2 and 1, at offsets 5 and 10.
    expected17[28 * 20 + 5 + 4] = 0x02;  // bit 2, byte 4, x = 38
    expected17[28 * 20 + 10 + 4] = 0x02; // bit 1
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + RecordAt(16) + 4, f.begin() + RecordAt(16) + 584), expected17);
}

TEST(BankFile, WriteThenRead_GivesSamePictureAndTransparency)
{
    TempDir dir;
    TPaper paper;
    // One item to the right changes the index by 39 * 7 % 16 = 1, one item down by 29 * 3 % 16 =
    // 7, so neighbouring items swapped on the way would show.
    for (int y = 0; y < BankHeight; ++y)
        for (int x = 0; x < BankWidth; ++x)
            paper.Picture.setPixel(x, y, PalettePixel((x * 7 + y * 3) % 16));
    // Keeps to values that survive ReadBankFile, 0 to 15 and 255. A 16 or 100 would come back as
    // 255 and break the comparison.
    for (int i = 0; i < 150; ++i)
        paper.TransColorTable[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 3 == 0 ? 255 : i % 16);
    WriteBankFile(paper, PathOf(dir, "r.B01"));

    TPaper back = PaperOf(PalettePixel(15));
    EXPECT_FALSE(ReadBankFile(back, PathOf(dir, "r.B01"), 0, nullptr));
    EXPECT_EQ(back.Picture, paper.Picture);
    EXPECT_EQ(back.TransColorTable, paper.TransColorTable);
}

// Both functions write the same layout but break a tie differently: red 85 becomes colour 5 in
// WriteBankFile and colour 0 in SaveBankBitmapFile. A search shared by both would have to keep
// this difference.
TEST(BankFile, ColourExactlyBetweenTwo_WriteBankFileTakesHigher_SaveBankBitmapFileLower)
{
    TempDir dir;
    TPaper paper = PaperOf(MakePixel(85, 0, 0)); // 85 from black and from (170, 0, 0)
    WriteBankFile(paper, PathOf(dir, "w.B00"));
    SaveBankBitmapFile(paper.Picture, nullptr, nullptr, true, PathOf(dir, "s.B00"));
    std::vector<uint8_t> w = ReadAll(dir, "w.B00"), s = ReadAll(dir, "s.B00");
    ASSERT_EQ(w.size(), static_cast<size_t>(BankFileSize));
    ASSERT_EQ(s.size(), static_cast<size_t>(BankFileSize));
    // Colour 5 is 0101: planes of bit 2 and bit 0 set.
    EXPECT_EQ(w[RecordAt(0) + 4], 0x00);
    EXPECT_EQ(w[RecordAt(0) + 4 + 5], 0xFF);
    EXPECT_EQ(w[RecordAt(0) + 4 + 15], 0xFF);
    EXPECT_EQ(s[RecordAt(0) + 4 + 5], 0x00);
    EXPECT_EQ(s[RecordAt(0) + 4 + 15], 0x00);
}

TEST(BankFile, SaveBankBitmapFile_WritesTablesOrDefaults)
{
    TempDir dir;
    TRaster picture(BankWidth, BankHeight, PalettePixel(2));
    TTransColorTable trans;
    TItemFlagTable flags;
    for (int i = 0; i < 150; ++i) {
        trans[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 17);
        flags[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 5);
    }
    SaveBankBitmapFile(picture, &trans, &flags, true, PathOf(dir, "t.B02"));
    SaveBankBitmapFile(picture, nullptr, nullptr, true, PathOf(dir, "d.B02"));
    std::vector<uint8_t> t = ReadAll(dir, "t.B02"), d = ReadAll(dir, "d.B02");
    ASSERT_EQ(t.size(), static_cast<size_t>(BankFileSize));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(t.data()), BankHeadSize), StandardHead());
    for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(t[RecordAt(i) + 1], i % 5);
        EXPECT_EQ(t[RecordAt(i) + 3], i % 17);
        EXPECT_EQ(d[RecordAt(i) + 1], 1);
        EXPECT_EQ(d[RecordAt(i) + 3], 255);
    }
    // Colour 2 is 0010: only the plane of bit 1.
    EXPECT_EQ(t[RecordAt(0) + 4 + 10], 0xFF);
    EXPECT_EQ(t[RecordAt(0) + 4 + 14], 0xFE); // the 40th bit stays 0
}

// With false as the fourth argument an existing file leads to a question, and any write waits for
// its answer.
TEST(BankFile, SaveBankBitmapFile_ExistingFileNeedsYes)
{
    TempDir dir;
    dir.write("o.B03", "old");
    TRaster picture(BankWidth, BankHeight);
    AnsweringHost host;
    TScopedHost scoped(host);
    host.answers = {TMsgAnswer::No};
    SaveBankBitmapFile(picture, nullptr, nullptr, false, PathOf(dir, "o.B03"));
    EXPECT_EQ(dir.read("o.B03"), QByteArray("old"));
    host.answers = {TMsgAnswer::Yes};
    SaveBankBitmapFile(picture, nullptr, nullptr, false, PathOf(dir, "o.B03"));
    EXPECT_EQ(dir.read("o.B03").size(), BankFileSize);
    EXPECT_EQ(host.asked, 2);
}

TEST(BankFile, FailedSave_KeepsTheOldFile)
{
    TempDir dir;
    dir.write("k.B04", "keep me");
    // A read-only file makes the write fail while its old content can still be compared. ASSERT,
    // since without the attribute the saves could go through and the rest would prove nothing.
    ASSERT_TRUE(SetFileAttributes(dir.file("k.B04"), faReadOnly));
    TRaster picture(BankWidth, BankHeight);
    EXPECT_THROW(SaveBankBitmapFile(picture, nullptr, nullptr, true, PathOf(dir, "k.B04")), EBankFileWrite);
    TPaper paper;
    EXPECT_THROW(WriteBankFile(paper, PathOf(dir, "k.B04")), EBankFileWrite);
    EXPECT_THROW(ExportPaperToBmp(paper, PathOf(dir, "k.B04")), EBankFileWrite);
    EXPECT_EQ(dir.read("k.B04"), QByteArray("keep me"));
    // A folder that does not exist fails the same way.
    EXPECT_THROW(WriteBankFile(paper, PathOf(dir, "none/k.B04")), EBankFileWrite);
}

TEST(BankFile, ReadBankFile_ForeignOrShortFile_RaisesAndKeepsThePaper)
{
    TempDir dir;
    TPaper good;
    WriteBankFile(good, PathOf(dir, "g.B00"));
    QByteArray whole = dir.read("g.B00");
    // Here the signature alone is wrong and the length is right; the short file has the right
    // signature and lacks one byte. Each check of the reader is thus met on its own.
    dir.write("foreign.B00", QByteArray("KNAB") + whole.mid(4));
    dir.write("short.B00", whole.left(BankFileSize - 1));
    dir.write("tiny.B00", "BA");
    for (const char *name : {"foreign.B00", "short.B00", "tiny.B00", "missing.B00"}) {
        TPaper paper = PaperOf(PalettePixel(4));
        // Neither the 255 of a new table nor what the good file holds, so a table changed before
        // the error would show.
        paper.TransColorTable[0] = 9;
        try {
            ReadBankFile(paper, PathOf(dir, name), 0, nullptr);
            ADD_FAILURE() << name << " was read";
        } catch (const EImageFileError &e) {
            EXPECT_EQ(e.code(), 0) << name;
            EXPECT_EQ(Cp1250ToUtf8(e.message()), "Nie mogę wgrać plik z powodu błędnego formatu pliku.");
        }
        EXPECT_EQ(paper.Picture, TRaster(BankWidth, BankHeight, PalettePixel(4))) << name;
        EXPECT_EQ(paper.TransColorTable[0], 9) << name;
    }
}

TEST(BankFile, ReadBankFile_TransparencyBytes)
{
    TempDir dir;
    TPaper paper;
    WriteBankFile(paper, PathOf(dir, "t.B00"));
    QByteArray f = dir.read("t.B00");
    // Stored values 0 to 15 are colour indexes and are kept, 16 and above become 255. 127 and 128
    // lie on either side of the sign bit: read as signed, 128 would be -128 and pass a test for
    // below 16.
    struct Case { int stored, expected; } cases[] = {{0, 0}, {15, 15}, {16, 255}, {100, 255}, {127, 255},
                                                     {128, 255}, {255, 255}};
    for (size_t i = 0; i < std::size(cases); ++i)
        f[static_cast<qsizetype>(RecordAt(static_cast<int>(i)) + 3)] = static_cast<char>(cases[i].stored);
    dir.write("t.B00", f);
    ASSERT_FALSE(ReadBankFile(paper, PathOf(dir, "t.B00"), 1, nullptr));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(paper.TransColorTable[i], cases[i].expected) << cases[i].stored;
}

namespace {
// A bank whose palette entry 3 holds the colour of 12 and whose pixels are all index 3, with
// item 1's transparency 3.
QByteArray BankWithOddPalette(const TempDir &dir)
{
    TPaper paper = PaperOf(PalettePixel(3));
    paper.TransColorTable[0] = 3;
    WriteBankFile(paper, PathOf(dir, "p.B00"));
    QByteArray f = dir.read("p.B00");
    // Entry 3 starts at 4 + 3 * 3 = 13, and 63, 21, 21 is standard colour 12 in six-bit
    // components.
    f[4 + 9] = 63;
    f[4 + 10] = 21;
    f[4 + 11] = 21;
    return f;
}
} // namespace

TEST(BankFile, ReadBankFile_PaletteModes)
{
    TempDir dir;
    dir.write("p.B00", BankWithOddPalette(dir));
    // Mode 0 keeps the stored indexes, so 3 stays 3. Mode 1 goes by the colours of the file's
    // palette, so 3 becomes 12. Mode 2 asks: Yes acts as mode 1, No as mode 0, and Cancel makes
    // the call return true.
    struct Case { int mode; std::deque<TMsgAnswer> answers; bool cancelled; int colour; int asked; } cases[] = {
        {0, {}, false, 3, 0},
        {1, {}, false, 12, 0},
        {2, {TMsgAnswer::Yes}, false, 12, 1},
        {2, {TMsgAnswer::No}, false, 3, 1},
        {2, {TMsgAnswer::Cancel}, true, 0, 1},
    };
    for (const Case &c : cases) {
        AnsweringHost host;
        TScopedHost scoped(host);
        host.answers = c.answers;
        TPaper paper = PaperOf(PalettePixel(0));
        EXPECT_EQ(ReadBankFile(paper, PathOf(dir, "p.B00"), c.mode, PalettePrompt), c.cancelled);
        EXPECT_EQ(host.asked, c.asked);
        EXPECT_EQ(paper.Picture.pixel(100, 100), PalettePixel(c.colour)) << c.mode;
        // Transparency is an index too and has to follow the pixels from 3 to 12, or it would name
        // a colour the item no longer has. After a cancel the new paper's 255 is still there.
        EXPECT_EQ(paper.TransColorTable[0], c.cancelled ? 255 : c.colour) << c.mode;
    }
}

TEST(BankFile, ReadBankFile_StandardPalette_AsksNothing)
{
    TempDir dir;
    TPaper paper;
    WriteBankFile(paper, PathOf(dir, "s.B00"));
    int asked = 0;
    // The file carries the standard palette, so mode 2 has nothing to ask and the counting
    // callback must not run.
    EXPECT_FALSE(ReadBankFile(paper, PathOf(dir, "s.B00"), 2, [&asked] { return ++asked, 2; }));
    EXPECT_EQ(asked, 0);
}

TEST(BankFile, PalettePrompt_AsksWithTheEditorsTexts)
{
    // Keeps the request before passing it on, so its texts can be checked while the base class
    // still supplies the answer.
    struct Capture : AnsweringHost {
        TMessageRequest last;
        TMsgAnswer Message(const TMessageRequest &r) override
        {
            last = r;
            return AnsweringHost::Message(r);
        }
    } host;
    TScopedHost scoped(host);
    host.answers = {TMsgAnswer::Yes};
    EXPECT_EQ(PalettePrompt(), 0);
    EXPECT_EQ(host.last.Caption, QStringLiteral("Wgrywam..."));
    EXPECT_TRUE(host.last.Text.startsWith(QStringLiteral("Paleta pliku nie pasuje.\n\nPolecam")));
    EXPECT_EQ(host.last.Buttons, TMsgButtons::YesNoCancel);
}

TEST(BankFile, RaiseImageFileError_TextsByCode)
{
    const char *texts[] = {"Nie mogę wgrać plik z powodu błędnego formatu pliku.", "Nagłówek pliku uszkodzony.",
                           "Nieznany format danych.", "Spakowane bitmapy nie są dozwolone.",
                           "Brak pamięci by wgrać plik."};
    for (int code = 0; code < 5; ++code) {
        try {
            RaiseImageFileError(code);
            ADD_FAILURE() << code;
        } catch (const EImageFileError &e) {
            EXPECT_EQ(e.code(), code);
            EXPECT_EQ(Cp1250ToUtf8(e.message()), texts[code]);
        }
    }
    // Outside 0 to 4 the function returns normally, so a caller cannot rely on it to leave.
    EXPECT_NO_THROW(RaiseImageFileError(5));
    EXPECT_NO_THROW(RaiseImageFileError(-1));
}

// Banks 0 to 99 use the letter B and 100 to 199 the letter C, followed by the number modulo 100 in
// two digits: 107 gives .C07.
TEST(BankFile, Extensions)
{
    struct Case { int bank; const char *ext; } cases[] = {{0, ".B00"}, {5, ".B05"}, {42, ".B42"}, {99, ".B99"},
                                                          {100, ".C00"}, {107, ".C07"}, {199, ".C99"}};
    for (const Case &c : cases)
        EXPECT_EQ(BankFileExtension(c.bank), c.ext);
}
