/*
 * Checks how items of a bank, the 39 by 29 cells of a picture laid out 15 to a row, are drawn onto
 * a raster. The fixture puts one picture into the current banks; its tests draw with varied copy
 * mode, transparency, mask and visibility and read single pixels back. Some settings live in
 * shared drawing state rather than in the arguments, so they are set just before the draw they are
 * meant for. The other tests hold the palette, the built-in pictures and the stretch and mask
 * helpers against known pixels.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <set>
#include <vector>

#include "core/bank_slots.h"
#include "core/item_drawing.h"
#include "platform/palette.h"
#include "platform/raster_ops.h"

using namespace tamrie;

namespace {

constexpr int Bank = 3;

// Bank 3 of the program table holds item 0 in colour 13 with colour 3 at (5, 5), colour 7 at
// its bottom-left corner and (3, 3, 3) at (6, 6); item 1 is all colour 3.
struct DrawingFixture : ::testing::Test {
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TItemDrawingState>::Scoped drawing;
    TRaster canvas{60, 40, PalettePixel(3)};

    DrawingFixture()
    {
        auto picture = std::make_unique<TRaster>(BankWidth, BankHeight, PalettePixel(13));
        picture->setPixel(5, 5, PalettePixel(3));
        picture->setPixel(0, 28, PalettePixel(7));
        picture->setPixel(6, 6, PalettePixel(16));
        for (int y = 0; y < 29; ++y)
            for (int x = 39; x < 78; ++x)
                picture->setPixel(x, y, PalettePixel(3));
        banks->ProgramBanks[Bank].Picture = std::move(picture);
    }
    TBankSlot &slot() { return banks->ProgramBanks[Bank]; }
    // The defaults give a plain copy: transparency -1 means no key colour, and copy mode 2
    // replaces the target by the item. The point serves transparency -3, which takes its key from
    // the item's pixel there.
    void draw(int transparency, int copyMode = 2, int item = 0, TRaster *mask = nullptr, QPoint point = {},
              int x = 0, int y = 0)
    {
        DrawBankItem(canvas, mask, x, y, ProgramBanks(), Bank, item, transparency, copyMode, point);
    }
    // Whether the item's pixel (x, y) was drawn at the origin (else the canvas kept colour 3).
    bool drawn(int x, int y) { return canvas.pixel(x, y) != PalettePixel(3); }
};

} // namespace

TEST(ItemDrawing, StandardPalette_EachCallGivesTheSame17Entries)
{
    TLogicalPalette a = CreateStandardPalette(), b = CreateStandardPalette();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.Version, 0x300);
    EXPECT_EQ(a.Entries[16], MakePixel(3, 3, 3));
    EXPECT_EQ(a.Entries[13], MakePixel(255, 170, 0));
}

TEST(ItemDrawing, LoadPaletteBitmap_BuiltInBankHas150DistinctItems)
{
    TRaster bank = LoadPaletteBitmap("BNK000BITMAP");
    ASSERT_EQ(bank.width(), BankWidth);
    ASSERT_EQ(bank.height(), BankHeight);
    std::set<std::vector<QRgb>> items;
    for (int item = 0; item < 150; ++item) {
        std::vector<QRgb> cell;
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 39; ++x) {
                // The operators have equal rank and run left to right, so item 17 starts at (17 %
                // 15 * 39, 17 / 15 * 29) = (78, 29).
                const QRgb p = bank.pixel(item % 15 * 39 + x, item / 15 * 29 + y);
                ASSERT_EQ(NearestPalettePixel(p), p);
                cell.push_back(p);
            }
        items.insert(cell);
    }
    EXPECT_EQ(items.size(), 150u);
    EXPECT_TRUE(LoadPaletteBitmap("NOSUCHBITMAP").isNull());
}

TEST(ItemDrawing, ShadePatterns_ShowSevenKOfSixtyFourPixels)
{
    for (int k = 1; k <= 8; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "SHADE%dBITMAP", k);
        TRaster shade = LoadPaletteBitmap(name);
        ASSERT_EQ(shade.width(), 39);
        ASSERT_EQ(shade.height(), 29);
        // The count covers the 32 by 24 corner because it holds 12 whole blocks of 8 by 8; the
        // rest of the picture would cut blocks and spoil the sum. For k = 3 each block shows 21
        // pixels, giving 7 * 3 * 12 = 252.
        int set = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                set += shade.pixel(x, y) == PalettePixel(15);
        EXPECT_EQ(set, 7 * k * 12) << k;
    }
}

// The two colours share no set bit, so a bitwise AND of them gives black and an exclusive OR gives
// the same 0xFFAAAA as an OR. The value at mode 8, 0x005555, is the complement of that OR.
TEST_F(DrawingFixture, CopyModes_CombineItemAndTarget)
{
    // Item colour 0xFFAA00 on target 0x0000AA.
    const uint32_t expected[16] = {0x000000, 0x000000, 0xFFAA00, 0xFFFFFF, 0xFFAA00, 0xFFAA00, 0xFFAAAA, 0xFFAAAA,
                                   0x005555, 0xFFAA00, 0x0055FF, 0xFFAA00, 0xFFFF55, 0x0055FF, 0xFFAA00, 0xFFFFFF};
    for (int mode = 0; mode < 16; ++mode) {
        // A mode may read the target, so each pass needs the original colour back; otherwise it
        // would combine with what the mode before left.
        canvas.fill(PalettePixel(3));
        draw(-1, mode);
        EXPECT_EQ(RgbOf(canvas.pixel(20, 10)), expected[mode]) << mode;
        EXPECT_EQ(canvas.pixel(39, 10), PalettePixel(3)) << "outside the cell, mode " << mode;
    }
}

TEST_F(DrawingFixture, NegativeCopyMode_DrawsNothingAndBlackensTheMask)
{
    TRaster mask(60, 40, PalettePixel(15));
    draw(-1, -1, 0, &mask);
    EXPECT_EQ(canvas, TRaster(60, 40, PalettePixel(3)));
    EXPECT_EQ(mask.pixel(38, 28), PalettePixel(0));
    EXPECT_EQ(mask.pixel(39, 28), PalettePixel(15));
}

// Values from -4 to -1 say where the key comes from; the others here carry the colour themselves,
// as a colour word or a palette index word. Transparency -2 reads the slot's byte for the item as
// a palette index: 3 or 16 names a colour, while 17 and 255 leave the item opaque.
TEST_F(DrawingFixture, TransparencyModes_ChooseTheKeyColour)
{
    struct Case { const char *name; int transparency; int byte; QPoint point; std::vector<QPoint> kept; } cases[] = {
        {"none", -1, 255, {}, {}},
        {"own byte 255: opaque", -2, 255, {}, {}},
        {"own byte 3", -2, 3, {}, {{5, 5}}},
        {"own byte 16: (3, 3, 3)", -2, 16, {}, {{6, 6}}},
        {"own byte 17: none", -2, 17, {}, {}},
        {"pixel at the point", -3, 255, {0, 28}, {{0, 28}}},
        {"bottom-left corner", -4, 255, {}, {{0, 28}}},
        {"colour word", RgbWord(0, 0, 170), 255, {}, {{5, 5}}},
        {"palette index word", PaletteIndexWord(7), 255, {}, {{0, 28}}},
    };
    for (const Case &c : cases) {
        canvas.fill(PalettePixel(8));
        slot().Transparency[0] = static_cast<uint8_t>(c.byte);
        draw(c.transparency, 2, 0, nullptr, c.point);
        // One probe for each colour of item 0: 3, (3, 3, 3), 7 and 13. A key that matched too much
        // would keep one of the others as well.
        for (const QPoint p : {QPoint(5, 5), QPoint(6, 6), QPoint(0, 28), QPoint(20, 10)}) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), p) != c.kept.end();
            EXPECT_EQ(canvas.pixel(p.x(), p.y()) == PalettePixel(8), kept) << c.name << " at " << p.x() << "," << p.y();
        }
    }
}

TEST_F(DrawingFixture, KeyedDraw_WritesTheMask)
{
    TRaster mask(60, 40, PalettePixel(8));
    slot().Transparency[0] = 13;
    draw(-2, 2, 0, &mask, {}, 10, 5);
    EXPECT_EQ(mask.pixel(10 + 20, 5 + 10), PalettePixel(15)); // key colour: white
    EXPECT_EQ(mask.pixel(10 + 5, 5 + 5), PalettePixel(0));
    EXPECT_EQ(mask.pixel(9, 5), PalettePixel(8));
    EXPECT_EQ(canvas.pixel(10 + 5, 5 + 5), PalettePixel(3));
    EXPECT_EQ(canvas.pixel(10 + 20, 5 + 10), PalettePixel(3)); // key: target kept
}

TEST_F(DrawingFixture, TransparencyOverride_ReplacesTheArgument)
{
    // The argument -1 alone would draw the item opaque. The override makes colour 13 the key, so
    // (20, 10) keeps the canvas while (5, 5), in colour 3, is still drawn.
    drawing->TransparencyOverride = RgbWord(255, 170, 0);
    canvas.fill(PalettePixel(8));
    draw(-1);
    EXPECT_EQ(canvas.pixel(20, 10), PalettePixel(8));
    EXPECT_EQ(canvas.pixel(5, 5), PalettePixel(3));
}

TEST_F(DrawingFixture, UnloadableBankOrItem_DrawsBlack)
{
    struct Case { int bank, item; } cases[] = {{7, 0}, {-1, 0}, {Bank, -1}, {Bank, 150}, {211, 0}};
    for (const Case &c : cases) {
        canvas.fill(PalettePixel(3));
        DrawBankItem(canvas, nullptr, 1, 1, ProgramBanks(), c.bank, c.item, -1, 2, {});
        EXPECT_EQ(canvas.pixel(1, 1), PalettePixel(0)) << c.bank << "/" << c.item;
        EXPECT_EQ(canvas.pixel(39, 29), PalettePixel(0)) << c.bank << "/" << c.item;
        EXPECT_EQ(canvas.pixel(40, 30), PalettePixel(3)) << c.bank << "/" << c.item;
    }
}

TEST_F(DrawingFixture, SlotItself_DrawsFromTheGivenSlot)
{
    TBankSlot own;
    own.Picture = std::make_unique<TRaster>(BankWidth, BankHeight, PalettePixel(12));
    // The keyed draw has to come first, as the canvas is not refilled in between. The item is one
    // colour throughout, so its pixel (1, 1) makes that colour the key and the whole cell is
    // skipped.
    DrawBankItem(canvas, nullptr, 0, 0, TBankTable(&own, 1), SlotItself, 4, -3, 2, {1, 1});
    EXPECT_EQ(canvas.pixel(2, 2), PalettePixel(3)); // keyed on its own pixel colour
    DrawBankItem(canvas, nullptr, 0, 0, TBankTable(&own, 1), SlotItself, 4, -1, 2, {});
    EXPECT_EQ(canvas.pixel(2, 2), PalettePixel(12));
}

// Row y & 7 of a level applies to row y, with the highest bit for the leftmost of eight pixels,
// and a set bit hides its pixel. Level k leaves 7k of 64 pixels visible, the share counted for its
// shade picture.
const uint8_t kLevelPatterns[8][8] = {
    {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xFD, 0xFF}, {0x55, 0xFF, 0x5D, 0xFF, 0x55, 0xFF, 0xD5, 0xFF},
    {0x55, 0xBB, 0x55, 0xEF, 0x55, 0xBB, 0x55, 0xFF}, {0x55, 0xAA, 0x55, 0xEE, 0x55, 0xAA, 0x55, 0xEE},
    {0x11, 0xAA, 0x55, 0xAA, 0x51, 0xAA, 0x55, 0xAA}, {0x01, 0xAA, 0x44, 0xAA, 0x10, 0xAA, 0x44, 0xAA},
    {0x00, 0x2A, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA}, {0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00, 0x88},
};

TEST_F(DrawingFixture, VisibilityWithoutKey_ShowsTheItemThroughTheShadePattern)
{
    for (int level = 1; level <= 8; ++level) {
        canvas.fill(PalettePixel(3));
        // Has to be set again on every pass, since the draw puts it back to 9.
        drawing->ItemVisibility = static_cast<uint8_t>(level);
        draw(-1, 2);
        EXPECT_EQ(drawing->ItemVisibility, 9);
        // The shade picture is the complement of the keyed path's level pattern, so both show
        // the same pixels.
        const uint8_t *hides = kLevelPatterns[level - 1];
        // Starting at column 7 stays clear of (5, 5), (6, 6) and (0, 28). The first of these has
        // the canvas colour and would read as not drawn even where the pattern shows it.
        for (int y = 0; y < 29; ++y)
            for (int x = 7; x < 39; ++x) // item colour 13 there
                ASSERT_EQ(drawn(x, y), !((hides[y & 7] >> (7 - (x & 7))) & 1))
                    << level << " at " << x << "," << y;
    }
}

TEST_F(DrawingFixture, VisibilityWithKey_UsesTheLevelPatternAlignedToTheTarget)
{
    const uint8_t pattern4[8] = {0x55, 0xAA, 0x55, 0xEE, 0x55, 0xAA, 0x55, 0xEE};
    canvas.fill(PalettePixel(8));
    drawing->ItemVisibility = 4;
    // Item 1 is all colour 3; keyed on colour 13, which it lacks.
    draw(RgbWord(255, 170, 0), 2, 1, nullptr, {}, 3, 2);
    // The pattern is indexed by canvas position. The item's first pixel lands on (3, 2): row 2 is
    // 0x55 and its bit 7 - 3 = 4 is set, so the pixel is hidden. Counting from the item's own
    // corner would take bit 7 of row 0, which is clear, and show it.
    for (int y = 2; y < 31; ++y)
        for (int x = 3; x < 42; ++x) {
            const bool hidden = (pattern4[y & 7] >> (7 - (x & 7))) & 1;
            ASSERT_EQ(canvas.pixel(x, y), hidden ? PalettePixel(8) : PalettePixel(3)) << x << "," << y;
        }
}

TEST_F(DrawingFixture, ItemVisibility_IsOneShot)
{
    drawing->ItemVisibility = 1;
    draw(-1);
    EXPECT_EQ(drawing->ItemVisibility, 9);
    canvas.fill(PalettePixel(3));
    draw(-1);
    // Level 1 would hide this pixel: row 10 & 7 = 2 is 0xDD, and its bit 7 - (20 & 7) = 3 is set.
    // Colour 13 here means the second draw was solid.
    EXPECT_EQ(canvas.pixel(20, 10), PalettePixel(13));
    drawing->ItemVisibility = 12; // 9 or more: solid
    canvas.fill(PalettePixel(3));
    draw(-1);
    EXPECT_EQ(canvas.pixel(19, 10), PalettePixel(13));
    DrawBankItem(canvas, nullptr, 0, 0, ProgramBanks(), -5, 0, -1, 2, {});
    EXPECT_EQ(drawing->ItemVisibility, 9);
}

TEST_F(DrawingFixture, BankThousand_DrawsTheCharactersGlyphThroughItsMask)
{
    // Cell 47 lies three rows below cell 2, at (78, 87). Black in the mask lets the figure through
    // and white keeps the target, so the mask cell is whitened before one pixel is made black
    // again. That pixel, (4, 4), lands on (14, 14).
    drawing->CharacterSheet = TRaster(BankWidth, BankHeight, PalettePixel(0));
    TRaster &sheet = drawing->CharacterSheet;
    // Glyph 2: figure in cell 2, mask in cell 47 (white with a black figure).
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 39; ++x)
            sheet.setPixel(47 % 15 * 39 + x, 47 / 15 * 29 + y, PalettePixel(15));
    sheet.setPixel(2 * 39 + 4, 4, PalettePixel(12));
    sheet.setPixel(47 % 15 * 39 + 4, 47 / 15 * 29 + 4, PalettePixel(0));
    DrawBankItem(canvas, nullptr, 10, 10, ProgramBanks(), 1000, 2, -1, 2, {});
    EXPECT_EQ(canvas.pixel(14, 14), PalettePixel(12));
    EXPECT_EQ(canvas.pixel(15, 14), PalettePixel(3));
}

// A code is the bank times 1000 plus the item, so 3001 is item 1 of bank 3. The answer is a colour
// word, or -1 when the point lies outside the cell or the code leads to no item.
TEST_F(DrawingFixture, ItemPixelColor_ReadsTheProgramBanks)
{
    struct Case { int code; QPoint point; int expected; } cases[] = {
        {Bank * 1000 + 0, {5, 5}, RgbWord(0, 0, 170)},
        {Bank * 1000 + 0, {0, 28}, RgbWord(170, 170, 170)},
        {Bank * 1000 + 1, {0, 0}, RgbWord(0, 0, 170)},
        {Bank * 1000 + 0, {39, 0}, -1},
        {Bank * 1000 + 0, {0, 29}, -1},
        {Bank * 1000 + 0, {-1, 0}, -1},
        {Bank * 1000 + 150, {0, 0}, -1},
        {7 * 1000, {0, 0}, -1},
        {-1, {0, 0}, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ItemPixelColor(c.code, c.point), c.expected) << c.code;
}

TEST(ItemDrawingStretch, KeyedStretch_IgnoresTheRasterOperation)
{
    // Each source pixel covers a 2 by 2 block of the target, so source (1, 1), in the key colour,
    // leaves (2, 2) to (3, 3) untouched.
    TRaster source(2, 2, PalettePixel(12));
    source.setPixel(1, 1, PalettePixel(13));
    TRaster target(4, 4, PalettePixel(3));
    StretchWithMask(target, 0, 0, 4, 4, source, 0, 0, 2, 2, BLACKNESS, RgbWord(255, 170, 0));
    EXPECT_EQ(target.pixel(0, 0), PalettePixel(12));
    EXPECT_EQ(target.pixel(3, 3), PalettePixel(3));
    EXPECT_EQ(target.pixel(2, 2), PalettePixel(3));
    StretchWithMask(target, 0, 0, 4, 4, source, 0, 0, 2, 2, BLACKNESS, -1);
    EXPECT_EQ(target.pixel(3, 3), PalettePixel(0));
}

TEST(ItemDrawingStretch, BuildImageMask_MarksTheKeyColourOnly)
{
    TRaster picture(33, 2, PalettePixel(1));
    picture.setPixel(32, 1, PalettePixel(5));
    TMask mask = BuildImageMask(picture, PalettePixel(5));
    EXPECT_EQ(mask.width(), 33);
    EXPECT_TRUE(mask.bit(32, 1));
    EXPECT_FALSE(mask.bit(31, 1));
    EXPECT_FALSE(mask.bit(33, 1));
}

TEST(ItemDrawing, LoadPaletteBitmap_EveryBuiltInPictureAsItsFileReadsInTheStandardColours)
{
    // The resource read where it lies gives what the general image reader gives for the same
    // file, each pixel put on its nearest standard colour.
    const QDir folder(QStringLiteral(":/resources/bitmaps"));
    // Files the image reader cannot read are skipped, so without this count an empty folder would
    // let the test pass with nothing compared.
    int compared = 0;
    for (const QString &file : folder.entryList(QDir::Files)) {
        if (!file.endsWith(QStringLiteral(".bmp")))
            continue;
        const QImage image(folder.filePath(file));
        if (image.isNull())
            continue;
        const TRaster picture = LoadPaletteBitmap(ShortString(file.chopped(4).toStdString()));
        ASSERT_EQ(picture.width(), image.width()) << file.toStdString();
        ASSERT_EQ(picture.height(), image.height()) << file.toStdString();
        bool same = true;
        for (int y = 0; y < image.height() && same; ++y)
            for (int x = 0; x < image.width() && same; ++x)
                same = picture.pixel(x, y) == (NearestPalettePixel(image.pixel(x, y)) | kOpaque);
        EXPECT_TRUE(same) << file.toStdString();
        ++compared;
    }
    EXPECT_GT(compared, 20);
    EXPECT_TRUE(LoadPaletteBitmap(ShortString("NOSUCHBITMAP")).isNull());
}

TEST(ItemDrawing, LoadPaletteBitmapInto_SamePictureWhateverTheTargetHeld)
{
    for (const char *name : {"BNKEX2BITMAP", "BNKEX7BITMAPFULL", "SHADE3BITMAP"}) {
        const TRaster expected = LoadPaletteBitmap(ShortString(name));
        ASSERT_FALSE(expected.isNull()) << name;
        // Built anew for each name, since the calls overwrite the targets and one of them takes
        // its size from the expected picture.
        struct Case { const char *what; TRaster target; } cases[] = {
            {"no picture", TRaster()},
            {"a picture of its size", TRaster(expected.width(), expected.height(), PalettePixel(11))},
            {"a picture of another size", TRaster(7, 5, PalettePixel(11))},
        };
        for (Case &c : cases) {
            EXPECT_TRUE(LoadPaletteBitmapInto(c.target, ShortString(name))) << name << ", " << c.what;
            EXPECT_EQ(c.target.width(), expected.width()) << name << ", " << c.what;
            EXPECT_EQ(c.target.pixels(), expected.pixels()) << name << ", " << c.what;
        }
    }
    TRaster kept(3, 3, PalettePixel(4));
    EXPECT_FALSE(LoadPaletteBitmapInto(kept, ShortString("NOSUCHBITMAP")));
    EXPECT_EQ(kept.pixels(), TRaster(3, 3, PalettePixel(4)).pixels());
}
