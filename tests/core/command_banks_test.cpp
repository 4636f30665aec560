/*
 * Checks how the command pictures are laid out, recoloured and loaded. Small painted rasters first
 * go through the copy routines, where pixels of colour 13 take the command colour or, in comment
 * cells, the comment background. The later tests run the loaders, which leave their results in the
 * program bank slots and the second command sheet, and compare those pixels with the resource
 * pictures. Settings are read when a routine is called, so each test sets its colours before the
 * call it examines.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/item_drawing.h"
#include "core/settings.h"
#include "platform/palette.h"

using namespace tamrie;

namespace {

// The scoped states are members because GoogleTest builds a new fixture object for every test.
// They are set up before the test body and gone after it, so one test's colours or loaded sheets
// don't reach the next.
struct CommandBanksFixture : ::testing::Test {
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TCommandSheetState>::Scoped sheets;

    // A sheet of icon backgrounds in colour 13 with a few other colours painted on.
    static TRaster SampleSheet()
    {
        // Colour 13 fills the sheet because it is the colour the recolouring replaces. Everything
        // painted afterwards must come through unchanged.
        TRaster sheet(CommandSheetWidth, CommandSheetHeight, PalettePixel(13));
        for (int x = 0; x < CommandSheetWidth; x += 7)
            sheet.setPixel(x, 3, PalettePixel(0));
        sheet.setPixel(10, 10, PalettePixel(15));
        sheet.setPixel(50, 40, PalettePixel(12)); // near colour 13, must stay
        // This is the last pixel of cell 150: 14 * 39 + 38 = 584 and 9 * 29 + 28 = 289. A copy
        // that stops one column or row short loses it.
        sheet.setPixel(584, 289, PalettePixel(2));
        return sheet;
    }
};

// The loaders make sheets even when a picture is missing, so pixel comparisons alone could pass on
// blank sheets. Tests that need the real artwork assert this first.
bool HaveResource(const char *name)
{
    return QFile::exists(QString(":/resources/bitmaps/%1.bmp").arg(name));
}

} // namespace

// Cell numbers start at 1 and start over after 150, where the second sheet begins. For 213 the
// zero-based cell is 213 - 151 = 62, so column 62 % 15 = 2 and row 62 / 15 = 4 give the point (78,
// 116).
TEST(CommandBanks, CellOrigin_FollowsFifteenColumnsOfThirtyNineByTwentyNine)
{
    struct Case { int n; QPoint at; } cases[] = {
        {1, {0, 0}}, {15, {14 * 39, 0}}, {16, {0, 29}}, {150, {14 * 39, 9 * 29}},
        {151, {0, 0}}, {213, {62 % 15 * 39, 62 / 15 * 29}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandCellOrigin(c.n), c.at) << c.n;
}

TEST_F(CommandBanksFixture, ApplyCommandColor_Default_CopiesPictureUnchanged)
{
    const TRaster source = SampleSheet();
    // The target starts without a size, so the call has to give it the dimensions of the sheet as
    // well as the pixels.
    TRaster target;
    ApplyCommandColor(target, source);
    EXPECT_EQ(target, source);
}

TEST_F(CommandBanksFixture, ApplyCommandColor_OtherColour_ChangesOnlyColour13Pixels)
{
    settings->CommandColor = PaletteIndexWord(9);
    const TRaster source = SampleSheet();
    TRaster target;
    ApplyCommandColor(target, source);
    // The size is asserted before the loop, since the loop reads the target over the whole sheet
    // area.
    ASSERT_EQ(target.width(), CommandSheetWidth);
    ASSERT_EQ(target.height(), CommandSheetHeight);
    for (int y = 0; y < CommandSheetHeight; ++y)
        for (int x = 0; x < CommandSheetWidth; ++x) {
            const QRgb was = source.pixel(x, y);
            const QRgb expected = SameColour(was, PalettePixel(13)) ? PalettePixel(9) : was;
            // ASSERT stops at the first wrong pixel. EXPECT would report every one of them across
            // the sheet.
            ASSERT_TRUE(SameColour(target.pixel(x, y), expected)) << x << "," << y;
        }
}

TEST_F(CommandBanksFixture, ApplyCommandColor_SmallPicture_RestOfSheetTakesCommandColour)
{
    settings->CommandColor = RgbWord(0, 0, 255);
    // The source is exactly one cell in size. Point (10, 10) lies inside it and keeps colour 0,
    // while (100, 100) lies beyond it and must be filled with the command colour, here given as
    // RGB and not as a palette index.
    const TRaster source(39, 29, PalettePixel(0));
    TRaster target;
    ApplyCommandColor(target, source);
    EXPECT_TRUE(SameColour(target.pixel(10, 10), PalettePixel(0)));
    EXPECT_TRUE(SameColour(target.pixel(100, 100), MakePixel(0, 0, 255)));
}

TEST_F(CommandBanksFixture, DrawBankCellFrom_CopiesOneCellOverCommentBackground)
{
    settings->CommentBackgroundColor = PaletteIndexWord(14);
    const TRaster source = SampleSheet();
    TRaster target(CommandSheetWidth, CommandSheetHeight, PalettePixel(5));
    DrawBankCellFrom(target, source, LineCommentIcon);
    // The cell starts at 13 * 39 = 507 and covers x 507 to 545 and y 0 to 28. The marks on row 3
    // at x = 511, 518, 525, 532 and 539 fall inside it, so the test also sees that colours other
    // than 13 are copied as they are.
    const QPoint at = CommandCellOrigin(14); // column 13, row 0
    for (int y = 0; y < CommandSheetHeight; ++y)
        for (int x = 0; x < CommandSheetWidth; ++x) {
            const bool inCell = x >= at.x() && x < at.x() + 39 && y >= at.y() && y < at.y() + 29;
            // Colour 5 stands for an untouched target. Outside the cell it must survive, which
            // catches a copy that spills into neighbouring cells.
            QRgb expected = PalettePixel(5);
            if (inCell) {
                const QRgb was = source.pixel(x, y);
                expected = SameColour(was, PalettePixel(13)) ? PalettePixel(14) : was;
            }
            ASSERT_TRUE(SameColour(target.pixel(x, y), expected)) << x << "," << y;
        }
}

TEST_F(CommandBanksFixture, DrawBankCellFrom_SecondSheetCodeWrapsAt150)
{
    const TRaster source = SampleSheet();
    TRaster target(CommandSheetWidth, CommandSheetHeight, PalettePixel(5));
    DrawBankCellFrom(target, source, BlockCommentPair); // cell 62: column 2, row 4
    // The cell's left edge is x = 78. Pixel (79, 117) is inside and takes the default comment
    // background, since the test leaves the settings alone, while (77, 117) is just outside and
    // keeps colour 5.
    EXPECT_TRUE(SameColour(target.pixel(2 * 39 + 1, 4 * 29 + 1), ColorWordToPixel(DefaultCommentBackgroundColor)));
    EXPECT_TRUE(SameColour(target.pixel(2 * 39 - 1, 4 * 29 + 1), PalettePixel(5)));
}

TEST_F(CommandBanksFixture, DrawBankCellFrom_CodeWithoutItemPart_LeavesTarget)
{
    const TRaster source = SampleSheet();
    TRaster target(CommandSheetWidth, CommandSheetHeight, PalettePixel(5));
    const TRaster before = target;
    // The base code carries item number 0, and cells are counted from 1, so there is no cell to
    // draw.
    DrawBankCellFrom(target, source, CommandCodeBase);
    EXPECT_EQ(target, before);
}

TEST_F(CommandBanksFixture, LoadCommandBankBitmap_MissingResource_LeavesTarget)
{
    TRaster target(CommandSheetWidth, CommandSheetHeight, PalettePixel(4));
    const TRaster before = target;
    TRaster scratch;
    LoadCommandBankBitmap(target, scratch, ShortString("NOSUCHBITMAP"));
    EXPECT_EQ(target, before);
}

TEST_F(CommandBanksFixture, LoadCommandBanks_MakesSheetsEvenWithoutResources)
{
    // With -1 both command sheets are made: slot 200 holds the first, and the second is reached
    // through SecondCommandSheet().
    LoadCommandBanks(-1);
    ASSERT_TRUE(banks->ProgramBanks[200].Picture);
    EXPECT_EQ(banks->ProgramBanks[200].Picture->width(), CommandSheetWidth);
    EXPECT_EQ(SecondCommandSheet().height(), CommandSheetHeight);
    LoadCommandBanks(205);
    EXPECT_TRUE(EnsureBankLoaded(ProgramTable, 205));
    EXPECT_TRUE(banks->ProgramBanks[205].Picture);
    LoadCommandBanks(199); // not a command slot
    EXPECT_FALSE(banks->ProgramBanks[199].Picture);
    // Nothing is checked after this call. It only has to return for a number past the slots used
    // above.
    LoadCommandBanks(211);
}

TEST_F(CommandBanksFixture, LoadCommandBanks_RecoloursResourcePicture)
{
    ASSERT_TRUE(HaveResource("BNKEX0BITMAP")) << "the first command sheet picture is missing";
    LoadCommandBanks(-1);
    // This has to be a copy. The next load writes slot 200 again, so a reference would no longer
    // show the picture in its default colours.
    const TRaster plain = *banks->ProgramBanks[200].Picture;
    settings->CommandColor = PaletteIndexWord(10);
    LoadCommandBanks(-1);
    const TRaster &coloured = *banks->ProgramBanks[200].Picture;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb was = plain.pixel(x, y);
            const QRgb expected = SameColour(was, PalettePixel(13)) ? PalettePixel(10) : was;
            ASSERT_TRUE(SameColour(coloured.pixel(x, y), expected)) << x << "," << y;
        }
}

TEST_F(CommandBanksFixture, LoadEditorBankCells_CommentCellsTakeCommentBackground)
{
    ASSERT_TRUE(HaveResource("BNKEX0BITMAP") && HaveResource("ARRAYBITMAP")) << "a command sheet picture is missing";
    settings->CommandColor = PaletteIndexWord(10);
    settings->CommentBackgroundColor = PaletteIndexWord(14);
    LoadCommandBanks(-1);
    // The cells are redrawn after the sheets are loaded, because loading has already put the
    // command colour into them.
    LoadEditorBankCells();
    const TRaster &first = *banks->ProgramBanks[200].Picture;
    // Without this flag a cell holding neither colour would pass, as the loop only rules out the
    // command colour.
    bool sawBackground = false;
    const QPoint at = CommandCellOrigin(14);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 39; ++x) {
            EXPECT_FALSE(SameColour(first.pixel(at.x() + x, at.y() + y), PalettePixel(10)));
            sawBackground |= SameColour(first.pixel(at.x() + x, at.y() + y), PalettePixel(14));
        }
    EXPECT_TRUE(sawBackground);
}

TEST_F(CommandBanksFixture, LoadCommandSheetsWithCommentCells_SamePicturesAsLoadingThenRedrawingTheCells)
{
    ASSERT_TRUE(HaveResource("BNKEX0BITMAP") && HaveResource("ARRAYBITMAP")) << "a command sheet picture is missing";
    struct Case { const char *name; int32_t command; int32_t comment; bool hadPictures; } cases[] = {
        {"default colours, no pictures yet", DefaultCommandColor, TSettings().CommentBackgroundColor, false},
        {"default colours over old pictures", DefaultCommandColor, TSettings().CommentBackgroundColor, true},
        {"other colours", PaletteIndexWord(10), PaletteIndexWord(14), false},
        {"other colours over old pictures", PaletteIndexWord(3), PaletteIndexWord(12), true},
    };
    for (const Case &c : cases) {
        settings->CommandColor = c.command;
        settings->CommentBackgroundColor = c.comment;
        // Both ways of loading must begin from the same state, so this runs before each. The old
        // pictures get plain colours 5 and 6, so pixels left over from them would show up as a
        // difference.
        auto start = [&c] {
            for (TBankSlot &slot : ProgramBanks())
                slot.reset();
            SecondCommandSheet() = TRaster();
            if (c.hadPictures) {
                ProgramBanks()[200].Picture = std::make_unique<TRaster>(CommandSheetWidth, CommandSheetHeight, PalettePixel(5));
                SecondCommandSheet() = TRaster(CommandSheetWidth, CommandSheetHeight, PalettePixel(6));
            }
        };
        start();
        LoadCommandBanks(-1);
        LoadEditorBankCells();
        // The results are copied out because the second start() clears the slots and the second
        // sheet.
        const TRaster first = *ProgramBanks()[200].Picture;
        const TRaster second = SecondCommandSheet();
        start();
        LoadCommandSheetsWithCommentCells();
        EXPECT_EQ(ProgramBanks()[200].Picture->pixels(), first.pixels()) << c.name;
        EXPECT_EQ(SecondCommandSheet().pixels(), second.pixels()) << c.name;
    }
}

TEST_F(CommandBanksFixture, LoadCommandBankBitmap_DefaultColour_GivesTheResourceAsApplyCommandColorDoes)
{
    // The picture moved in whole is the one the general copy gives.
    ASSERT_TRUE(HaveResource("BNKEX4BITMAP"));
    for (int32_t colour : {DefaultCommandColor, PaletteIndexWord(9)}) {
        settings->CommandColor = colour;
        // The target is filled with colour 2 beforehand, so any part the load fails to write
        // differs from the general copy.
        TRaster target(CommandSheetWidth, CommandSheetHeight, PalettePixel(2)), scratch;
        LoadCommandBankBitmap(target, scratch, ShortString("BNKEX4BITMAP"));
        TRaster general;
        ApplyCommandColor(general, LoadPaletteBitmap(ShortString("BNKEX4BITMAP")));
        EXPECT_EQ(target.pixels(), general.pixels()) << colour;
    }
}
