/*
 * Builds program files byte by byte and checks how loading them fills the current document, and
 * how writing and saving turn that document back into bytes. The fixture gives a test its own
 * document, host and folder; the test composes its input with small builders, then either writes
 * it with a chosen date for LoadProgram or hands bytes and date to LoadProgramBytes. Results are
 * read from the shared program buffer, text table and document. The date matters as much as the
 * bytes, since older files have another layout and older codes. The layout tests fill the buffer
 * by hand and recompute lines and widths from it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <vector>

#include "core/bank_slots.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/program_file.h"
#include "core/program_layout.h"
#include "core/scene_file.h"
#include "core/ui_text.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/fonts.h"
#include "platform/host.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::Bytes;
using tamrie::test::TempDir;

namespace {

// Records every message and answers questions as scripted.
class RecordingHost : public TUnattendedHost {
public:
    // The request is stored before it is answered, so a test can count and inspect the messages
    // afterwards. A request with buttons other than Yes and No gets Ok, whatever answer is
    // scripted.
    TMsgAnswer Message(const TMessageRequest &request) override
    {
        messages.push_back(request);
        if (request.Buttons == TMsgButtons::YesNo)
            return answer;
        return TMsgAnswer::Ok;
    }
    std::vector<TMessageRequest> messages;
    // No is the default, so a test that expects a protected file to be overwritten has to set Yes
    // itself.
    TMsgAnswer answer = TMsgAnswer::No;
};

// Ten characters, a hundred pixels.
class TenPixelMeasure : public ITextMeasure {
public:
    // A fixed ten pixels per character makes the expected widths plain arithmetic, independent of
    // the installed fonts.
    int textWidth(const TFontSpec &, const QString &text) const override { return 10 * static_cast<int>(text.size()); }
    int textHeight(const TFontSpec &) const override { return 16; }
    int textAscent(const TFontSpec &) const override { return 12; }
};

// Later than the date limits tested below, so a file carrying this date gets neither the old
// layout nor the code changes made by date.
QDateTime Modern() { return {QDate(2020, 1, 1), QTime(12, 0)}; }

// Six bytes: three of magic, one of version, two of word count. The count is given apart from the
// words that follow, so a test can make the two disagree.
Bytes &Head(Bytes &b, int version, int count) { return b.str("TPR").u8(version).i16(count); }

// The table section of 6 empty columns.
Bytes &EmptyTable(Bytes &b)
{
    // The number of columns comes first, then a 16-bit row count for each column; after a count of
    // 0 the next column follows at once.
    b.u8(6);
    for (int c = 0; c < 6; ++c)
        b.i16(0);
    return b;
}
// A count of 0, then -1 in the place of the next key. The -1 also closes a table with entries:
// count 1, key 7, its text, -1.
Bytes &EmptyTextTable(Bytes &b) { return b.i16(0).i16(-1); }
Bytes &EmptyIconNames(Bytes &b)
{
    for (int bank = 0; bank < 10; ++bank)
        b.i16(bank).i16(0);
    return b;
}

// The size of the array is carried over, so zero bytes inside a file do not end the string.
std::string Std(const QByteArray &a) { return a.toStdString(); }

class ProgramFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder must exist before the path is set: a path into a missing folder is replaced
        // by the program folder, and the tests would then look for their file in the wrong place.
        QDir(dir.path()).mkpath(".");
        // The name is kept without its extension and the path is later put together with .TPR,
        // which is why the file itself is written as prog.TPR.
        SetProgramPath(ToShortString(dir.path() + "/prog.tpr"));
    }
    QString programPath() const { return dir.file("prog.TPR"); }
    void writeProgram(const QByteArray &bytes, const QDateTime &date)
    {
        dir.write("prog.TPR", bytes);
        // The date is set after the write, because writing gives the file the current time.
        ASSERT_TRUE(SetFileDate(programPath(), date));
    }
    std::vector<TIconCode> words() const
    {
        const TProgramBuffer &p = ProgramBuffer();
        // Copies the first count words; what lies behind them in the buffer is no part of the
        // program.
        return std::vector<TIconCode>(p.words.begin(), p.words.begin() + p.count);
    }

    TCurrent<TDocument>::Scoped doc;
    // Declared before the scope that takes it, so the host is built first and outlives that scope.
    RecordingHost host;
    TScopedHost scopedHost{host};
    TempDir dir;
};

} // namespace

TEST_F(ProgramFileTest, LoadProgram_FileBuiltFromTheLayout_LoadsAndWritesBackTheSameBytes)
{
    Bytes b;
    // The words as the file stores them: CmdStep, a literal, a comment, EndOfLine.
    Head(b, 3, 4).i32(200001).i32(310000).i32(300001).i32(200015);
    // Six columns, each a row count and then one length-prefixed string per row. An empty row
    // still takes a length byte of 0, so the sound name after it lands in cell(2, 1) and not in
    // cell(2, 0).
    b.u8(6);
    b.i16(1).sstr("1,2,30,20");                       // areas
    b.i16(0);                                         // files
    b.i16(2).u8(0).sstr("\"a b.wav\" 10,20");          // WAVE, row 0 empty
    b.i16(0).i16(0).i16(0);
    // Two entries and the closing -1. A key is the word minus 300000: key 10000 belongs to word
    // 310000, key 1 to word 300001.
    b.i16(2).i16(10000).sstr("\"Ala").i16(1).sstr("uwaga").i16(-1);
    EmptyIconNames(b);
    writeProgram(b, Modern());

    TProgramLoadNotes notes;
    ASSERT_TRUE(LoadProgram(&notes));
    EXPECT_FALSE(notes.CountCut);
    EXPECT_FALSE(notes.SectionCut);
    EXPECT_EQ(words(), (std::vector<TIconCode>{CmdStep, 310000, 300001, EndOfLine}));
    TDocument &d = Document();
    EXPECT_EQ(d.ResourceTable.cell(0, 0).str(), "1,2,30,20");
    EXPECT_EQ(d.ResourceTable.cell(2, 1).str(), "\"a b.wav\" 10,20");
    // The text of an area row is also parsed into a record: row 0 becomes Areas[0], its first
    // field 1 because the area is defined.
    EXPECT_EQ(d.Areas[0], (TAreaRecord{1, 1, 2, 30, 20}));
    EXPECT_EQ(TextTableEntry(10000).text.str(), "\"Ala");
    EXPECT_EQ(TextTableEntry(1).text.str(), "uwaga");
    EXPECT_FALSE(d.ProgramModified);

    // Nothing was changed since loading, so the words must turn back into their stored codes and
    // the tables keep their counts, empty rows and order of entries.
    EXPECT_EQ(ProgramFileBytes(), Std(b));
    ASSERT_TRUE(WriteProgramFile(ProgramFilePath()));
    EXPECT_EQ(dir.read("prog.TPR"), b.data());
}

TEST_F(ProgramFileTest, LoadProgramBytes_DamagedHeads)
{
    // Whole words before the end of the file survive, a half word does not, and an unknown version
    // or magic gives none. Version 2 has to stay the last case, because the check after the loop
    // reads the version it leaves in the buffer.
    struct {
        const char *what;
        QByteArray bytes;
        std::vector<TIconCode> words;
    } cases[] = {
        {"six bytes, count 10", Bytes().str("TPR").u8(3).i16(10), {}},
        {"count 5, 12 bytes of words", Bytes().str("TPR").u8(3).i16(5).i32(1001).i32(1002).i32(1003), {1001, 1002, 1003}},
        {"count 2, 6 bytes of words", Bytes().str("TPR").u8(3).i16(2).i32(1001).i16(7), {1001}},
        {"version 0", Bytes().str("TPR").u8(0).i16(1).i32(1001), {}},
        {"version 4", Bytes().str("TPR").u8(4).i16(1).i32(1001), {}},
        {"foreign magic", Bytes().str("TPX").u8(3).i16(1).i32(1001), {}},
        {"three bytes", Bytes().str("TPR"), {}},
        {"empty", Bytes(), {}},
        {"version 2", Bytes().str("TPR").u8(2).i16(1).i32(1001), {1001}},
    };
    for (auto &c : cases) {
        // Planted anew for each case, so that a load which fails early and forgets to clear the
        // text table is noticed.
        TextTableAdd(5, "stale");
        LoadProgramBytes(Std(c.bytes), Modern());
        EXPECT_EQ(words(), c.words) << c.what;
        const TProgramBuffer &p = ProgramBuffer();
        EXPECT_EQ(std::string(p.magic, 3), "TPR") << c.what;
        EXPECT_FALSE(TextTableHas(5)) << c.what;
    }
    EXPECT_EQ(ProgramBuffer().version, 2); // a good head is kept as read
}

TEST_F(ProgramFileTest, LoadProgramBytes_CountOver32000_IsCutAndSectionsStayInPlace)
{
    // The buffer takes 32000 words. The five surplus ones, 20 bytes, must still be stepped over;
    // otherwise the table would be read from the middle of the words and entry 7 would be lost.
    Bytes b;
    Head(b, 3, 32005);
    for (int i = 0; i < 32005; ++i)
        b.i32(1000 + i % 150 + 1);
    EmptyTable(b);
    b.i16(1).i16(7).sstr("kept").i16(-1);
    EmptyIconNames(b);
    TProgramLoadNotes notes;
    LoadProgramBytes(Std(b), Modern(), &notes);
    EXPECT_TRUE(notes.CountCut);
    EXPECT_FALSE(notes.SectionCut);
    EXPECT_EQ(ProgramBuffer().count, 32000);
    EXPECT_EQ(TextTableEntry(7).text.str(), "kept");
}

TEST_F(ProgramFileTest, LoadProgramBytes_WordsReadAtOnce_AreTheWordsReadOneByOne)
{
    // Every byte value in every place of a word, negative words among them, a full program and
    // programs that end inside their words.
    Bytes full;
    Head(full, 3, 32000);
    std::vector<TIconCode> expected;
    for (int i = 0; i < 32000; ++i) {
        // The product wraps at 32 bits, and the shift binds before the exclusive or. For i = 1
        // this is 0x9E3779B1 ^ 0x100 = 0x9E3778B1, a negative word once it is read as signed.
        const uint32_t w = static_cast<uint32_t>(i * 2654435761u) ^ static_cast<uint32_t>(i % 256) << (8 * (i % 4));
        full.i32(static_cast<int32_t>(w));
        expected.push_back(static_cast<int32_t>(w));
    }
    // The cut files still announce 32000 words in their heads. Six bytes of head, 400 of words and
    // 2 more make 100 whole words.
    struct Case { const char *name; QByteArray bytes; size_t words; } cases[] = {
        {"full program", full, 32000},
        {"cut after 100 words and a half", full.data().left(6 + 100 * 4 + 2), 100},
        {"cut after 1 word", full.data().left(6 + 4), 1},
    };
    for (const Case &c : cases) {
        LoadProgramBytes(Std(c.bytes), Modern());
        // The general reader: one little-endian word after another.
        const std::string stored = Std(c.bytes);
        ByteReader reader(stored);
        reader.skip(6);
        std::vector<TIconCode> oneByOne;
        for (size_t i = 0; i < c.words; ++i)
            oneByOne.push_back(reader.i32());
        // The first comparison ties the loader to the plain reader, the second ties both to the
        // generated words, so a mistake the two readers share would still show.
        EXPECT_EQ(words(), oneByOne) << c.name;
        EXPECT_EQ(words(), std::vector<TIconCode>(expected.begin(), expected.begin() + static_cast<long>(c.words))) << c.name;
    }
}

TEST_F(ProgramFileTest, LoadProgramBytes_NegativeCount_IsCut)
{
    Bytes b;
    // A count below zero does not mean an empty program: the word that is in the file is loaded,
    // and the count is reported as cut.
    Head(b, 3, -1).i32(200001); // CmdStep as the file stores it
    TProgramLoadNotes notes;
    LoadProgramBytes(Std(b), Modern(), &notes);
    EXPECT_TRUE(notes.CountCut);
    EXPECT_EQ(words(), (std::vector<TIconCode>{CmdStep}));
}

TEST_F(ProgramFileTest, LoadProgramBytes_SectionCutInsideAnEntry_IsReported)
{
    Bytes b;
    Head(b, 3, 1).i32(310000);
    EmptyTable(b);
    // The second entry announces nine characters and the file ends after two. The entry before it
    // is whole and stays, as does the program word.
    b.i16(2).i16(10000).sstr("0123").i16(10001).u8(9).str("ab");
    TProgramLoadNotes notes;
    LoadProgramBytes(Std(b), Modern(), &notes);
    EXPECT_TRUE(notes.SectionCut);
    EXPECT_EQ(TextTableEntry(10000).text.str(), "0123");
    EXPECT_EQ(words(), (std::vector<TIconCode>{310000}));
}

TEST_F(ProgramFileTest, LoadProgramBytes_FileEndingAtASectionBoundary_LoadsQuietly)
{
    Bytes words;
    Head(words, 3, 1).i32(200001); // CmdStep as the file stores it
    Bytes withTable = words;
    EmptyTable(withTable);
    Bytes withText = withTable;
    EmptyTextTable(withText);
    // Each file is the beginning of the next: words, then the table, then the text table. An end
    // between two sections is not reported, unlike an end inside an entry.
    for (const Bytes *b : {&words, &withTable, &withText}) {
        TProgramLoadNotes notes;
        LoadProgramBytes(Std(*b), Modern(), &notes);
        EXPECT_FALSE(notes.SectionCut) << b->size();
        EXPECT_FALSE(notes.CountCut) << b->size();
        EXPECT_EQ(ProgramBuffer().count, 1);
    }
}

TEST_F(ProgramFileTest, LoadProgram_OldFiveColumnLayoutWithAreaList)
{
    Bytes b;
    Head(b, 2, 2).i32(201072).i32(202005);
    // Dated before the column byte: five columns in the old order.
    b.i16(1).sstr("x.wav").i16(0).i16(0).i16(0).i16(0);
    // The old area list: area 3, then a number outside 1..200 ends it.
    b.i32(3).u8(1).i32(1).i32(2).i32(3).i32(4).i32(0);
    EmptyTextTable(b);
    EmptyIconNames(b);
    writeProgram(b, {QDate(1998, 8, 19), QTime(22, 21)});
    ASSERT_TRUE(LoadProgram());
    TDocument &d = Document();
    EXPECT_EQ(d.ResourceTable.cell(2, 0).str(), "x.wav");
    // Areas are numbered from 1, so area 3 is Areas[2]. Its four numbers also appear as text in
    // row 2 of the areas column.
    EXPECT_EQ(d.Areas[2], (TAreaRecord{1, 1, 2, 3, 4}));
    EXPECT_EQ(d.ResourceTable.cell(0, 2).str(), "1,2,3,4");
    // Dated up to the key-code limit: keys remapped and marked modified, so the value-bank
    // upgrade is left out.
    EXPECT_EQ(words(), (std::vector<TIconCode>{201070, 202005}));
    EXPECT_TRUE(d.ProgramModified);
}

TEST_F(ProgramFileTest, LoadProgram_AreaListOnlyBeforeItsDate)
{
    for (QDateTime date : {QDateTime(QDate(1999, 3, 9), QTime(21, 29)), QDateTime(QDate(1999, 3, 9), QTime(21, 30))}) {
        bool withList = date < QDateTime(QDate(1999, 3, 9), QTime(21, 30));
        Bytes b;
        Head(b, 3, 1).i32(200001); // CmdStep as the file stores it
        EmptyTable(b);
        // An area number, a byte for defined and four numbers; then 201, the first number above
        // the range, ends the list. A loader that looked for the list in the wrong one of the two
        // files would read the text table out of step and miss entry 4.
        if (withList)
            b.i32(5).u8(1).i32(7).i32(8).i32(9).i32(10).i32(201);
        b.i16(1).i16(4).sstr("after").i16(-1);
        EmptyIconNames(b);
        writeProgram(b, date);
        TProgramLoadNotes notes;
        ASSERT_TRUE(LoadProgram(&notes));
        EXPECT_FALSE(notes.SectionCut) << date.toString().toStdString();
        EXPECT_EQ(TextTableEntry(4).text.str(), "after") << date.toString().toStdString();
        EXPECT_EQ(Document().Areas[4].defined, withList ? 1 : 0);
    }
}

TEST_F(ProgramFileTest, LoadProgram_FixUpsByFileDate)
{
    // The last two dates come as pairs: the last minute at which a change applies, then the next
    // minute, where it does not. In the first case 202005 keeps its code, because remapped keys
    // rule out the value-bank upgrade; in the second it becomes 203005.
    struct {
        QDateTime date;
        std::vector<TIconCode> in, out; // in: the words as the older file stores them
        bool modified;
    } cases[] = {
        {{QDate(1998, 8, 27), QTime(21, 30)}, {201072, 201070, 202005}, {201070, 201054, 202005}, true},
        {{QDate(1998, 11, 10), QTime(2, 30)}, {202005, 207001, 201070}, {203005, 210001, CmdKey}, true},
        {{QDate(1998, 11, 10), QTime(2, 31)}, {202005, 201070}, {202005, 201070}, false},
        {{QDate(1999, 2, 28), QTime(0, 0)}, {310005, 200013, 200001}, {EmptyField, EmptyField, CmdStep}, true},
        {{QDate(1999, 2, 28), QTime(0, 1)}, {310005, 200013, 200001}, {310005, LiteralIcon, CmdStep}, false},
    };
    for (auto &c : cases) {
        // Cleared for each case, since the case before may have left it set and the flag is one of
        // the results checked.
        Document().ProgramModified = false;
        Bytes b;
        Head(b, 3, static_cast<int>(c.in.size()));
        for (TIconCode w : c.in)
            b.i32(w);
        EmptyTable(b);
        EmptyTextTable(b);
        EmptyIconNames(b);
        writeProgram(b, c.date);
        ASSERT_TRUE(LoadProgram());
        EXPECT_EQ(words(), c.out) << c.date.toString().toStdString();
        EXPECT_EQ(Document().ProgramModified, c.modified) << c.date.toString().toStdString();
    }
}

TEST_F(ProgramFileTest, LoadProgram_Version1_IsConvertedAndSectionsReset)
{
    TextTableAdd(3, "old");
    Bytes b;
    // One old word becomes three. The bytes behind it have the form of a text table with key 3,
    // but they are not taken over, so neither this text nor the old one is found.
    Head(b, 1, 1).i32(101037).i16(1).i16(3).sstr("ignored").i16(-1);
    writeProgram(b, Modern());
    ASSERT_TRUE(LoadProgram());
    EXPECT_EQ(words(), (std::vector<TIconCode>{CmdTransparent, LiteralIcon, CmdStep}));
    EXPECT_FALSE(TextTableHas(3));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ProgramFileTest, LoadProgram_Version1TooLong_ShowsConversionFailedAndLoadsEmpty)
{
    Bytes b;
    Head(b, 1, 31999);
    for (int i = 0; i < 31999; ++i)
        b.i32(200001); // a word of the version-1 file as stored
    writeProgram(b, Modern());
    // The file itself was found, so the load still reports success; the failure shows as an empty
    // program and one warning.
    ASSERT_TRUE(LoadProgram());
    EXPECT_EQ(ProgramBuffer().count, 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].Text, QString::fromUtf8("Nie można wykonać konwersji programu z Tamriego 2.0."));
    EXPECT_EQ(host.messages[0].Caption, ToQString(GetUiText(304)));
    EXPECT_EQ(host.messages[0].Icon, TMsgIcon::Warning);
}

TEST_F(ProgramFileTest, LoadProgram_MissingFile_EmptyProgramNameKept)
{
    TextTableAdd(3, "old");
    ProgramBuffer().count = 1;
    EXPECT_FALSE(LoadProgram());
    EXPECT_EQ(ProgramBuffer().count, 0);
    EXPECT_EQ(Document().ProgramName.str(), "prog");
    EXPECT_TRUE(Document().ProgramModified); // a new named program
    EXPECT_FALSE(TextTableHas(3));

    // This path has no file name. An empty program without a name is not marked modified, unlike
    // the named one above.
    SetProgramPath(ToShortString(dir.path() + "/"));
    Document().ProgramModified = false;
    EXPECT_FALSE(LoadProgram());
    EXPECT_FALSE(Document().ProgramModified);
}

TEST_F(ProgramFileTest, WriteProgramFile_FailedWriteKeepsTheOldFile)
{
    EXPECT_FALSE(WriteProgramFile(ToShortString(dir.path() + "/missing/prog.TPR")));
    EXPECT_FALSE(QFile::exists(dir.path() + "/missing/prog.TPR"));

    dir.write("prog.TPR", "old bytes");
    // Write protection makes this function fail without a question; asking is the part of
    // SaveProgramFile.
    ASSERT_TRUE(SetFileAttributes(programPath(), faReadOnly | faArchive));
    EXPECT_FALSE(WriteProgramFile(ProgramFilePath()));
    EXPECT_EQ(dir.read("prog.TPR"), QByteArray("old bytes"));
}

TEST_F(ProgramFileTest, WriteProgramFile_ReplacesAWholeLongerFile)
{
    // Were the old file overwritten in place, a tail of x would remain behind the new bytes, and
    // comparing the whole file would show it.
    dir.write("prog.TPR", QByteArray(5000, 'x'));
    ProgramBuffer().count = 1;
    ProgramBuffer()[0] = CmdStep;
    ASSERT_TRUE(WriteProgramFile(ProgramFilePath()));
    EXPECT_EQ(dir.read("prog.TPR"), QByteArray::fromStdString(ProgramFileBytes()));
}

TEST_F(ProgramFileTest, SaveProgramFile_WriteProtected_AsksAndWritesOnYes)
{
    dir.write("prog.TPR", "old bytes");
    ASSERT_TRUE(SetFileAttributes(programPath(), faReadOnly | faArchive));

    // After No the question is the single message: refusing is no write error and shows no
    // warning.
    host.answer = TMsgAnswer::No;
    EXPECT_FALSE(SaveProgramFile(ProgramFilePath()));
    EXPECT_EQ(dir.read("prog.TPR"), QByteArray("old bytes"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].Caption, QString("Overwrite write-protected file?"));
    EXPECT_EQ(host.messages[0].Text, QString("File is write-protected. Overwrite?"));
    EXPECT_EQ(host.messages[0].Kind, TQuestionKind::FileOperation);

    host.messages.clear();
    host.answer = TMsgAnswer::Yes;
    EXPECT_TRUE(SaveProgramFile(ProgramFilePath()));
    EXPECT_EQ(dir.read("prog.TPR"), QByteArray::fromStdString(ProgramFileBytes()));
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(ProgramFileTest, SaveProgramFile_FailedWriteIsShownAndReportedFalse)
{
    EXPECT_FALSE(SaveProgramFile(ToShortString(dir.path() + "/missing/prog.TPR")));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].Caption, QString("Write error"));
    EXPECT_EQ(host.messages[0].Text, QString("Error writing the file. Program was not saved!"));
    EXPECT_EQ(host.messages[0].Icon, TMsgIcon::Warning);
}

TEST_F(ProgramFileTest, SetProgramPath_Table)
{
    QString folder = dir.path() + "/";
    // The name ends at the first point, so Prog is missing from the path that is put together
    // again.
    SetProgramPath(ToShortString(folder + "Moj.Prog.tpr"));
    EXPECT_EQ(ToQString(Document().ProgramFolder), folder);
    EXPECT_EQ(Document().ProgramName.str(), "Moj");
    EXPECT_EQ(ToQString(ProgramFilePath()), folder + "Moj.TPR");
    EXPECT_EQ(GetProgramBaseName().str(), "Moj");

    SetProgramPath(ToShortString(dir.path() + "/nowhere/x.tpr"));
    EXPECT_EQ(Document().ProgramFolder, ProgramFolderShort());
    EXPECT_EQ(Document().ProgramName.str(), "x");

    // Without a path the current folder is taken and the name stays empty; GetProgramBaseName then
    // answers prog instead of the empty name.
    SetProgramPath(ShortString());
    EXPECT_EQ(ToQString(Document().ProgramFolder), QDir::currentPath() + "\\");
    EXPECT_TRUE(Document().ProgramName.empty());
    EXPECT_EQ(GetProgramBaseName().str(), "prog");
}

TEST(ProgramLayout, RecomputeProgramLayout_Table)
{
    TCurrent<TDocument>::Scoped doc;
    // Lines and positions count from 0, and the width is the furthest position a word or line end
    // reaches, at least 2. In the first case the line end stands at position 3, so the width is 3;
    // five steps without a line end reach position 4. A line end that closes the program opens no
    // further line.
    struct {
        std::vector<TIconCode> words;
        int lastLine, widest;
    } cases[] = {
        {{CmdStep, CmdStep, CmdStep, EndOfLine, CmdStep, CmdStep}, 1, 3},
        {{}, 0, 2},
        {{CmdStep}, 0, 2},
        {{CmdStep, EndOfLine}, 0, 2},
        {{CmdStep, CmdStep, CmdStep, CmdStep, CmdStep}, 0, 4},
        {{HelperHeader, CmdStep, CmdStep, HelperHeader, CmdStep}, 1, 3}, // a header after words starts a line
        {{EndOfLine, EndOfLine, EndOfLine}, 2, 2},
        {{CmdStep, LineSplit, CmdStep, EndOfLine}, 1, 2},
    };
    for (auto &c : cases) {
        TProgramBuffer &p = ProgramBuffer();
        p.count = 0;
        for (TIconCode w : c.words)
            p[p.count++] = w;
        RecomputeProgramLayout();
        EXPECT_EQ(Document().ProgramLastLine, c.lastLine) << c.words.size();
        EXPECT_EQ(Document().ProgramWidestLine, c.widest) << c.words.size();
    }
}

TEST(ProgramLayout, IconPixelWidth_TextWordsAreAsWideAsTheirText)
{
    TCurrent<TDocument>::Scoped doc;
    // Declared before the state that points to it, so the pointer stays valid as long as that
    // state is current.
    TenPixelMeasure measure;
    TCurrent<TTextMeasureState>::Scoped measureState;
    measureState->override = &measure;
    TextTableEntry(3).text = "0123456789";     // a comment of 100 pixels
    TextTableEntry(10004).text = "\"abcd";     // a text literal: the kind character is not drawn
    TextTableEntry(10005).text = "C4";         // a colour literal
    // A drawn text takes its own width plus 47 pixels: 100 + 47 = 147, and 40 + 47 = 87 for the
    // four characters behind the kind character. The other words tested take one cell of 39.
    struct { TIconCode word; int width; } cases[] = {
        {300003, 147},
        {310004, 87},
        {310005, 39},
        {310006, 39}, // no entry
        {CmdStep, 39},
        {PlainIconFlag + 300003, 39},
    };
    for (auto c : cases)
        EXPECT_EQ(IconPixelWidth(c.word), c.width) << c.word;
    // Asking for the width of 310006 must not create an entry for it.
    EXPECT_FALSE(TextTableHas(10006));
    // Whole cells by integer division: 148 / 39 is 3, and for an empty text 48 / 39 is 1.
    EXPECT_EQ((IconPixelWidth(300003) + 1) / 39, 3);
    EXPECT_EQ(TextWidthInCells(ShortString("0123456789")), 3);
    EXPECT_EQ(TextWidthInCells(ShortString("")), 1);

    TProgramBuffer &p = ProgramBuffer();
    p.count = 0;
    // The comment takes positions 0 to 2, the step 3 and the line end 4, hence a widest line of 4.
    for (TIconCode w : {300003, CmdStep, EndOfLine})
        p[p.count++] = w;
    RecomputeProgramLayout();
    EXPECT_EQ(Document().ProgramWidestLine, 4);
}

TEST_F(ProgramFileTest, LoadProgram_LoadsTheProjectsScenesIntoTheCache)
{
    TCurrent<TSceneState>::Scoped scenes;
    TSceneRecord scene;
    scene.cell(0, 0) = 5001;
    scene.cell(1, 0) = 5000; // item 0 is no item
    auto bytes = scene.toBytes();
    QByteArray raw(reinterpret_cast<const char *>(bytes.data()), static_cast<int>(bytes.size()));
    // The number in the extension is the place in the cache, so these two files fill entries 0 and
    // 5 and the others stay empty.
    dir.write("prog.S00", raw);
    dir.write("prog.S05", raw);
    Bytes b;
    Head(b, 3, 0);
    EmptyTable(b);
    EmptyTextTable(b);
    EmptyIconNames(b);
    writeProgram(b, Modern());
    ASSERT_TRUE(LoadProgram());
    const TSceneCache &cache = scenes->SceneCache;
    for (int n = 0; n < SceneCacheSize; ++n)
        EXPECT_EQ(cache.has(n), n == 0 || n == 5) << n;
    EXPECT_EQ(cache.entries[5].cell(0, 0), 5001);
    EXPECT_EQ(cache.entries[5].cell(1, 0), -1);
}
