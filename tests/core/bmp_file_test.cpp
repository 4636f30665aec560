/*
 * Checks the BMP reader and writer against files built in memory. InfoBmp, Entry and IndexBmp make
 * the bytes, Read and ReadMapped pass them through a read callback into a TBmpTarget, and Row
 * turns pixels back into palette indexes. Lines are stored bottom first and padded to four bytes,
 * which decides what is kept when a picture is cut or its file ends early. Other tests cover error
 * codes, headers with absurd sizes, and the agreement of the stream and memory callbacks.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "core/bank_file.h"
#include "core/bmp_file.h"
#include "platform/codepage.h"
#include "platform/palette.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::Bytes;
using tamrie::test::TempDir;

namespace {

// A BMP with a 40-byte info header; `table` holds (b, g, r, 0) entries, `lines` the stored lines
// bottom first, each padded by the caller.
QByteArray InfoBmp(int width, int height, int bits, int coloursUsed, const QByteArray &table, const QByteArray &lines,
                   int compression = 0, int planes = 1)
{
    Bytes b;
    // The file header takes 14 bytes: signature, file size, a reserved field and the offset of the
    // lines, which follow the 40-byte header and the table.
    b.str("BM").i32(14 + 40 + table.size() + lines.size()).i32(0).i32(14 + 40 + table.size());
    b.i32(40).i32(width).i32(height).i16(planes).i16(bits).i32(compression).i32(lines.size()).i32(0).i32(0)
        .i32(coloursUsed).i32(0);
    return b.raw(table).raw(lines);
}

// Blue comes first, as BMP stores it. left(3) of the result serves as a 24-bit pixel.
QByteArray Entry(int r, int g, int b) { return Bytes().u8(b).u8(g).u8(r).u8(0); }

// Reads a BMP into a fresh width x height picture (filled with colour 15 first).
TRaster Read(const QByteArray &bmp, int width, int height, int border = 0)
{
    QByteArray data = bmp;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Filled with 15, so a pixel the reader sets to colour 0 differs from one it never touched.
    // The border enlarges the picture but not the target size below.
    TRaster picture(width + border, height + border, PalettePixel(15));
    TBmpTarget target{&picture, width, height};
    ReadBmp(target, border, StreamReadCallback(buffer));
    return picture;
}

std::vector<int> Row(const TRaster &r, int y)
{
    std::vector<int> out;
    for (int x = 0; x < r.width(); ++x) {
        // Stays -1 for a pixel that has none of the 16 colours, so it cannot match an expected
        // index.
        int index = -1;
        for (int n = 0; n < 16; ++n)
            if (SameColour(r.pixel(x, y), PalettePixel(n)))
                index = n;
        out.push_back(index);
    }
    return out;
}

// Gives -1 when nothing was raised, which cannot be taken for a code, as those start at 0.
int ErrorCodeOf(const QByteArray &bmp)
{
    try {
        Read(bmp, 4, 2);
    } catch (const EImageFileError &e) {
        return e.code();
    }
    return -1;
}

} // namespace

TEST(BmpFile, BytesPerScanLine_PadsToFourBytes)
{
    // 585 * 4 = 2340 bits need 293 bytes, rounded up to 296. Likewise 9 * 4 = 36 bits need 5
    // bytes, rounded up to 8.
    EXPECT_EQ(BytesPerScanLine(585, 4), 296);
    EXPECT_EQ(BytesPerScanLine(1, 4), 4);
    EXPECT_EQ(BytesPerScanLine(8, 4), 4);
    EXPECT_EQ(BytesPerScanLine(9, 4), 8);
    EXPECT_EQ(BytesPerScanLine(39, 1), 8);
    EXPECT_EQ(BytesPerScanLine(3, 24), 12);
}

TEST(BmpFile, WriteBmp4_IsByteExact)
{
    TRaster picture(3, 2);
    const int top[] = {1, 10, 15}, bottom[] = {2, 0, 12};
    for (int x = 0; x < 3; ++x) {
        picture.setPixel(x, 0, PalettePixel(top[x]));
        picture.setPixel(x, 1, PalettePixel(bottom[x]));
    }
    QByteArray out;
    // The writer hands over its output in pieces; joined in the order of the calls they make the
    // whole file.
    WriteBmp4(picture, QSize(3, 2),
              [&out](int, const uint8_t *data, size_t count) {
                  out.append(reinterpret_cast<const char *>(data), static_cast<qsizetype>(count));
                  return true;
              },
              0);
    Bytes expected;
    // 118 is 14 + 40 + 64 bytes of headers and colour table, followed by two lines of 4. The 24
    // zeros are the six fields after the bit count, so image size and colours used are written as
    // 0.
    expected.str("BM").i32(4 * 2 + 118).i32(0).i32(118).i32(40).i32(3).i32(2).i16(1).i16(4).fill(24, 0);
    for (const auto &c : StandardColors)
        if (&c - StandardColors.data() < 16)
            expected.u8(c.blue).u8(c.green).u8(c.red).u8(0);
    // The left pixel goes into the high half of a byte, so 2, 0, 12 gives 0x20 0xC0. Three pixels
    // fill 2 bytes, and two zeros pad the line to 4.
    expected.u8(0x20).u8(0xC0).u8(0).u8(0); // bottom line first
    expected.u8(0x1A).u8(0xF0).u8(0).u8(0);
    EXPECT_EQ(out, expected.data());
}

TEST(BmpFile, WriteBmp4_WithBorder_LeavesOutLeftColumnAndTopLine)
{
    TRaster picture(3, 3, PalettePixel(0));
    picture.setPixel(1, 1, PalettePixel(9));
    picture.setPixel(2, 2, PalettePixel(4));
    picture.setPixel(0, 2, PalettePixel(15)); // left column: left out
    std::vector<QByteArray> lines;
    // The size excludes the border, so the writer takes the 2 x 2 pixels from (1, 1) on.
    WriteBmp4(picture, QSize(2, 2),
              [&lines](int kind, const uint8_t *data, size_t count) {
                  // Kind 1 marks a pixel line; the other pieces do not matter here.
                  if (kind == 1)
                      lines.emplace_back(reinterpret_cast<const char *>(data), static_cast<qsizetype>(count));
                  return true;
              },
              1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(lines[0][0]), 0x04); // bottom line: (1,2)=0, (2,2)=4
    EXPECT_EQ(static_cast<uint8_t>(lines[1][0]), 0x90); // top line: (1,1)=9, (2,1)=0
}

TEST(BmpFile, WriteThenRead_GivesSameIndexes)
{
    TempDir dir;
    TPaper paper;
    for (int y = 0; y < BankHeight; ++y)
        for (int x = 0; x < BankWidth; ++x)
            paper.Picture.setPixel(x, y, PalettePixel((x / 3 + y) % 16));
    ExportPaperToBmp(paper, ToShortString(dir.file("p.bmp")));
    // 118 bytes come before the 290 lines, and 585 pixels of 4 bits take 296 bytes a line.
    EXPECT_EQ(dir.read("p.bmp").size(), 118 + 296 * 290);
    TPaper back;
    // Other values than the expected ones in both picture and table, so anything the import left
    // alone would show.
    back.Picture.fill(PalettePixel(7));
    back.TransColorTable.fill(3);
    ImportBmpIntoPaper(back, ToShortString(dir.file("p.bmp")), true);
    EXPECT_EQ(back.Picture, paper.Picture);
    EXPECT_EQ(back.TransColorTable, paper.TransColorTable); // all 255 again
}

TEST(BmpFile, ReadBmp_EachBitDepth)
{
    // Every case is 4 x 1 and should read as colours 0, 9, 12, 15.
    const QByteArray table2 = Entry(0, 0, 0) + Entry(0, 255, 0);
    // The entries stand out of colour order: 1 is colour 12, 2 is colour 15 and 3 is colour 9.
    // Taking an index for a colour without looking it up would fail.
    const QByteArray table16 = Entry(0, 0, 0) + Entry(255, 85, 85) + Entry(255, 255, 255) + Entry(0, 255, 0) +
                               QByteArray(12 * 4, '\0');
    // Index 5 in the 8-bit case lies past these three entries and takes the last one, hence the 12
    // at the front of its result.
    const QByteArray table3 = Entry(255, 255, 255) + Entry(0, 255, 0) + Entry(255, 85, 85);
    // For 1 bit, 0x60 reads 0110 from the left. With odd width, 0x01 0x50 holds 0, 1 and 5; 5
    // takes the last of two entries, and the fourth place, outside the file, gets colour 0. With
    // 16 bits each component has five and the top bit is ignored, so 0x7D4A is 31, 10, 10, near
    // (255, 85, 85), and 0xFFFF is white. With 32 bits the fourth byte, 77, has no effect.
    struct Case { const char *name; QByteArray bmp; std::vector<int> expected; } cases[] = {
        {"1 bit", InfoBmp(4, 1, 1, 0, table2, Bytes().u8(0x60).fill(3, 0)), {0, 9, 9, 0}},
        {"4 bits", InfoBmp(4, 1, 4, 0, table16, Bytes().u8(0x03).u8(0x12).fill(2, 0)), {0, 9, 12, 15}},
        {"4 bits, odd width, short table", InfoBmp(3, 1, 4, 2, table2, Bytes().u8(0x01).u8(0x50).fill(2, 0)),
         {0, 9, 9, 0}},
        {"8 bits, short table", InfoBmp(4, 1, 8, 3, table3, Bytes().u8(5).u8(1).u8(2).u8(0)), {12, 9, 12, 15}},
        {"16 bits", InfoBmp(4, 1, 16, 0, {}, Bytes().i16(0).i16(0x03E0).i16(0x7D4A).i16(0xFFFF)), {0, 9, 12, 15}},
        {"24 bits", InfoBmp(4, 1, 24, 0, {}, Bytes().raw(Entry(0, 0, 0).left(3)).raw(Entry(0, 255, 0).left(3))
                                                .raw(Entry(250, 90, 80).left(3)).raw(Entry(255, 255, 255).left(3))),
         {0, 9, 12, 15}},
        {"24 bits, runs of one colour", InfoBmp(4, 1, 24, 0, {}, Bytes().raw(Entry(0, 255, 0).left(3))
                                                .raw(Entry(0, 255, 0).left(3)).raw(Entry(0, 0, 0).left(3))
                                                .raw(Entry(0, 255, 0).left(3))),
         {9, 9, 0, 9}},
        {"32 bits", InfoBmp(4, 1, 32, 0, {}, Entry(0, 0, 0) + Entry(0, 255, 0) + Entry(250, 90, 80) +
                                                 Bytes().u8(255).u8(255).u8(255).u8(77).data()),
         {0, 9, 12, 15}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Row(Read(c.bmp, 4, 1), 0), c.expected) << c.name;
}

TEST(BmpFile, ReadBmp_CoreHeader)
{
    Bytes b;
    b.str("BM").i32(14 + 12 + 6 + 4).i32(0).i32(14 + 12 + 6);
    // This 12-byte header has 16-bit sizes and no count of colours used; 1 bit a pixel means two
    // entries. In the line, 0x40 reads 01 from the left, black and then white.
    b.i32(12).i16(2).i16(1).i16(1).i16(1);
    b.u8(0).u8(0).u8(0).u8(255).u8(255).u8(255); // black, white: 3 bytes each
    b.u8(0x40).fill(3, 0);
    EXPECT_EQ(Row(Read(b, 2, 1), 0), (std::vector<int>{0, 15}));
}

TEST(BmpFile, ReadBmp_TieGoesToTheHigherIndex)
{
    // 85 is halfway between black and colour 5 at (170, 0, 0). The reader decides as WriteBankFile
    // does, not as SaveBankBitmapFile.
    QByteArray bmp = InfoBmp(1, 1, 24, 0, {}, Bytes().u8(0).u8(0).u8(85).u8(0)); // red 85
    EXPECT_EQ(Row(Read(bmp, 1, 1), 0), (std::vector<int>{5}));
}

TEST(BmpFile, ReadBmp_LargerIsCut_SmallerSitsTopLeftOnColourZero)
{
    // 3 x 2, 8 bits: bottom line 1 2 3, top line 4 5 6 (indexes into the table below).
    QByteArray table;
    for (int n = 0; n < 16; ++n)
        table += Entry(StandardColors[static_cast<size_t>(n)].red, StandardColors[static_cast<size_t>(n)].green,
                       StandardColors[static_cast<size_t>(n)].blue);
    QByteArray bmp = InfoBmp(3, 2, 8, 16, table, Bytes().u8(1).u8(2).u8(3).u8(0).u8(4).u8(5).u8(6).u8(0));
    // The line kept is the top one, which the file stores last, so the reader has to get past the
    // lower line first.
    TRaster small = Read(bmp, 2, 1);
    EXPECT_EQ(Row(small, 0), (std::vector<int>{4, 5}));
    // Places the file does not cover lose the 15 that Read filled in and become colour 0.
    TRaster large = Read(bmp, 4, 3);
    EXPECT_EQ(Row(large, 0), (std::vector<int>{4, 5, 6, 0}));
    EXPECT_EQ(Row(large, 1), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(Row(large, 2), (std::vector<int>{0, 0, 0, 0}));
    // With a border the picture starts at (1, 1) and the last pixel that has no place is dropped.
    TRaster bordered = Read(bmp, 2, 2, 1);
    EXPECT_EQ(Row(bordered, 0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Row(bordered, 1), (std::vector<int>{0, 4, 5}));
    EXPECT_EQ(Row(bordered, 2), (std::vector<int>{0, 1, 2}));
}

TEST(BmpFile, ReadBmp_IntoAnEmptyPicture_GivesThePictureOfTheTargetSize)
{
    QByteArray table;
    for (int n = 0; n < 16; ++n)
        table += Entry(StandardColors[static_cast<size_t>(n)].red, StandardColors[static_cast<size_t>(n)].green,
                       StandardColors[static_cast<size_t>(n)].blue);
    QByteArray bmp = InfoBmp(3, 2, 8, 16, table, Bytes().u8(1).u8(2).u8(3).u8(0).u8(4).u8(5).u8(6).u8(0));
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::ReadOnly);
    TRaster picture;
    // An empty picture takes the size of the target, 4 x 2, not the 3 x 2 of the file.
    TBmpTarget target{&picture, 4, 2};
    ReadBmp(target, 0, StreamReadCallback(buffer));
    ASSERT_EQ(picture.width(), 4);
    ASSERT_EQ(picture.height(), 2);
    EXPECT_EQ(Row(picture, 0), (std::vector<int>{4, 5, 6, 0}));
    EXPECT_EQ(Row(picture, 1), (std::vector<int>{1, 2, 3, 0}));
    // The column the file does not cover has to be opaque too.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(qAlpha(picture.pixel(x, y)), 255) << x << "," << y;
}

TEST(BmpFile, ReadBmp_NegativeHeight_GivesColourZero)
{
    // A negative height is not read as lines stored top first: the white pixels are ignored and
    // the result is colour 0.
    QByteArray bmp = InfoBmp(2, -1, 24, 0, {}, Bytes().raw(Entry(255, 255, 255).left(3)).raw(Entry(255, 255, 255).left(3)).fill(2, 0));
    EXPECT_EQ(Row(Read(bmp, 2, 1), 0), (std::vector<int>{0, 0}));
}

TEST(BmpFile, ReadBmp_Errors)
{
    // Code 0 stands for a missing signature, 1 for an unknown header size, 2 for a bit or plane
    // count that is not accepted, 3 for compressed lines. In the first case mid(2) drops the real
    // BM, so nothing but the signature is wrong.
    struct Case { const char *name; QByteArray bmp; int code; } cases[] = {
        {"no BM", QByteArray("XX") + InfoBmp(4, 1, 4, 0, QByteArray(64, '\0'), QByteArray(4, '\0')).mid(2), 0},
        {"header 20 bytes", Bytes().str("BM").fill(12, 0).i32(20).fill(60, 0), 1},
        {"empty file", QByteArray(), 0},
        {"2 bits", InfoBmp(4, 1, 2, 0, {}, QByteArray(4, '\0')), 2},
        {"2 planes", InfoBmp(4, 1, 4, 0, QByteArray(64, '\0'), QByteArray(4, '\0'), 0, 2), 2},
        {"RLE8", InfoBmp(4, 1, 8, 0, QByteArray(1024, '\0'), QByteArray(4, '\0'), 1), 3},
        {"RLE4", InfoBmp(4, 1, 4, 0, QByteArray(64, '\0'), QByteArray(4, '\0'), 2), 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorCodeOf(c.bmp), c.code) << c.name;
    try {
        // Index 5 is the RLE8 case, so a case inserted above it would shift this. The loop has
        // already checked that it raises.
        Read(cases[5].bmp, 4, 1);
    } catch (const EImageFileError &e) {
        EXPECT_EQ(Cp1250ToUtf8(e.message()), "Spakowane bitmapy nie są dozwolone.");
    }
}

TEST(BmpFile, ReadBmp_HugeColourTableAndIndexesPastIt_AreClamped)
{
    // 300 colours claimed: only 256 are taken, and the file ends inside the table, so the
    // lines read as missing.
    QByteArray table(300 * 4, '\0');
    table.replace(0, 4, Entry(0, 255, 0));
    QByteArray big = InfoBmp(2, 1, 8, 300, table, Bytes().u8(0).u8(0).fill(2, 0));
    EXPECT_NO_THROW(Read(big, 2, 1));

    // Two colours in the table, pixels 1 and 200: 200 takes the last entry.
    QByteArray two = InfoBmp(2, 1, 8, 2, Entry(0, 0, 0) + Entry(255, 255, 0), Bytes().u8(1).u8(200).fill(2, 0));
    EXPECT_EQ(Row(Read(two, 2, 1), 0), (std::vector<int>{14, 14}));
}

TEST(BmpFile, ReadBmp_NoWidthAndAHundredMillionLines_ReadsNoLines)
{
    // Lines of no bytes are always there in full: without the width check the reader would
    // take a hundred million of them.
    for (int width : {0, -4}) {
        const QByteArray bmp = InfoBmp(width, 100000000, 8, 0, {}, {});
        // Colour 0 and not the 15 that Read filled in: the picture is cleared even when no line is
        // read.
        EXPECT_EQ(Row(Read(bmp, 2, 1), 0), (std::vector<int>{0, 0})) << width;
    }
}

TEST(BmpFile, ReadBmp_FileEndingEarly_KeepsWhatWasRead)
{
    QByteArray table;
    for (int n = 0; n < 16; ++n)
        table += Entry(StandardColors[static_cast<size_t>(n)].red, StandardColors[static_cast<size_t>(n)].green,
                       StandardColors[static_cast<size_t>(n)].blue);
    // Claims 1000 lines of 2 pixels but holds one.
    QByteArray bmp = InfoBmp(2, 1000, 8, 16, table, Bytes().u8(9).u8(9).u8(0).u8(0));
    TRaster r = Read(bmp, 2, 1);
    EXPECT_EQ(Row(r, 0), (std::vector<int>{0, 0})); // the last stored line never came
    // 0x7FFFFFF pixels of 32 bits make 4,294,967,264 bits a line, too many for a signed 32-bit
    // integer. The returned code is left open; what counts is that the call comes back.
    QByteArray wide = InfoBmp(0x7FFFFFF, 1, 32, 0, {}, {});
    EXPECT_NO_FATAL_FAILURE(ErrorCodeOf(wide));
}

TEST(BmpFile, ReadBmp_HeaderCallbackFalse_StopsBeforePixels)
{
    QByteArray data = InfoBmp(1, 1, 24, 0, {}, Bytes().u8(255).u8(255).u8(255).u8(0));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TRaster picture(1, 1, PalettePixel(7));
    TBmpTarget target{&picture, 1, 1};
    TReadChunk read = StreamReadCallback(buffer);
    int lines = 0;
    // Wraps the normal callback. Kind 3 comes before the lines, and answering it with false ends
    // the read; kind 4 asks for a line and is counted. These numbers are separate from those of
    // WriteBmp4, where a line is kind 1.
    ReadBmp(target, 0, [&](int kind, uint8_t *b, size_t n, TBmpTarget &t) {
        lines += kind == 4;
        return kind == 3 ? false : read(kind, b, n, t);
    });
    EXPECT_EQ(lines, 0);
    // Stopping there raises nothing and does not clear the picture either.
    EXPECT_EQ(picture.pixel(0, 0), PalettePixel(7));
}

TEST(BmpFile, DeviceBitmapToPaper_PlacesTopLeftInStandardColours)
{
    TRaster source(2, 2, MakePixel(250, 250, 250));
    // No standard colour, so it goes to the nearest, colour 1 at (0, 170, 0), as the 250 grey goes
    // to 15. Target pixels the source does not reach become colour 0.
    source.setPixel(1, 1, MakePixel(0, 160, 10));
    TRaster target(3, 3, PalettePixel(4));
    DeviceBitmapToPaper(source, target);
    EXPECT_EQ(Row(target, 0), (std::vector<int>{15, 15, 0}));
    EXPECT_EQ(Row(target, 1), (std::vector<int>{15, 1, 0}));
    EXPECT_EQ(Row(target, 2), (std::vector<int>{0, 0, 0}));
}

namespace {

// A BMP of every colour index in turn, width x 2 lines, at 1, 4 or 8 bits a pixel.
QByteArray IndexBmp(int width, int bits)
{
    QByteArray table;
    const int colours = 1 << bits;
    for (int n = 0; n < colours; ++n)
        table += Entry(n * 37 % 256, n * 91 % 256, n * 53 % 256);
    const int lineBytes = BytesPerScanLine(width, bits);
    QByteArray lines(lineBytes * 2, '\0');
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < width; ++x) {
            const int index = (x * 5 + y * 3) % colours;
            const int bit = x * bits;
            // Pixels fill a byte from its high end. With 4 bits, x = 1 starts at bit 4 and is
            // shifted by 8 - 4 - 4 = 0, into the low half; with 1 bit, x = 5 is shifted by 2.
            lines[y * lineBytes + bit / 8] =
                static_cast<char>(static_cast<uint8_t>(lines[y * lineBytes + bit / 8]) | (index << (8 - bits - bit % 8)));
        }
    return InfoBmp(width, 2, bits, 0, table, lines);
}

// A colour mapping that leaves the alpha byte clear, as a caller's may.
QRgb ClearAlpha(QRgb c) { return RgbOf(c ^ 0x00123456u); }

// Takes the picture by value and returns it, so a caller can pass an empty, a fitting or a larger
// one. width and height give the target area, which may be smaller than the picture.
TRaster ReadMapped(const QByteArray &bmp, TRaster picture, int width, int height, bool fromBytes)
{
    QByteArray data = bmp;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TBmpTarget target{&picture, width, height};
    const TReadChunk read = fromBytes ? BytesReadCallback(reinterpret_cast<const uint8_t *>(data.constData()),
                                                          static_cast<size_t>(data.size()))
                                      : StreamReadCallback(buffer);
    ReadBmpMapped(target, 0, read, ClearAlpha);
    return picture;
}

} // namespace

TEST(BmpFile, ReadBmpMapped_IntoAnEmptyPicture_SamePixelsAsIntoAPictureOfThatSize)
{
    // An empty picture takes the lines read as they stand; a picture of the size is read into
    // where it lies; both opaque, pixel for pixel the same, at every depth and odd or even
    // width, and the same as what a larger picture gets copied in.
    for (int bits : {1, 4, 8})
        for (int width = 1; width <= 9; ++width) {
            const QByteArray bmp = IndexBmp(width, bits);
            const TRaster sized = ReadMapped(bmp, TRaster(width, 2, PalettePixel(15)), width, 2, false);
            const TRaster made = ReadMapped(bmp, TRaster(), width, 2, false);
            ASSERT_EQ(made.width(), width);
            ASSERT_EQ(made.height(), 2);
            EXPECT_EQ(made.pixels(), sized.pixels()) << bits << " bits, width " << width;
            // A larger picture gets the lines copied into its top left, the rest left as it was.
            const TRaster larger = ReadMapped(bmp, TRaster(width + 3, 4, PalettePixel(15)), width, 2, false);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < width + 3; ++x)
                    EXPECT_EQ(larger.pixel(x, y), x < width && y < 2 ? made.pixel(x, y) : PalettePixel(15))
                        << bits << " bits, width " << width << " at " << x << "," << y;
            // ClearAlpha returns colours without alpha, so the opacity has to come from the
            // reader.
            for (QRgb p : made.pixels())
                EXPECT_EQ(qAlpha(p), 255) << bits << " bits, width " << width;
        }
}

TEST(BmpFile, BytesReadCallback_ReadsAsTheStreamReaderDoes)
{
    const QByteArray whole = IndexBmp(7, 4);
    // Lines of 7 pixels at 4 bits take 4 bytes, so the whole file has 118 + 8 = 126. The cuts
    // leave 123, 60 and 20 bytes: inside the last line, inside the table that runs from 54 to 118,
    // and inside the info header.
    struct Case { const char *name; QByteArray bmp; } cases[] = {
        {"whole", whole},
        {"cut inside the lines", whole.left(whole.size() - 3)},
        {"cut inside the colour table", whole.left(60)},
        {"cut inside the header", whole.left(20)},
        {"empty", QByteArray()},
    };
    for (const Case &c : cases) {
        // Gives -1 with the pixels, or the error code without any, so the two callbacks have to
        // agree on whether a file fails as well as on the result.
        auto read = [&c](bool fromBytes) -> std::pair<int, std::vector<QRgb>> {
            try {
                return {-1, ReadMapped(c.bmp, TRaster(7, 2, PalettePixel(15)), 7, 2, fromBytes).pixels()};
            } catch (const EImageFileError &e) {
                return {e.code(), {}};
            }
        };
        EXPECT_EQ(read(true), read(false)) << c.name;
    }
}
