/*
 * Checks the texts shown for command codes, the reading of colour literals and the drawing of
 * program words as icons. The drawing tests replace the real pictures by sheets in flat palette
 * colours, so the colour of a single pixel tells which sheet, cell or overlay it came from.
 * Fixtures put scoped states in place first and then paint those sheets; a test draws onto a
 * canvas of yet another colour and probes pixels inside and just outside the cell. Literals reach
 * the drawing code through the text table of the current document, so their text is stored before
 * the word is used.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/color_literal.h"
#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/command_hints.h"
#include "core/bank_slots.h"
#include "core/interfaces/editor_state.h"
#include "core/program_words.h"
#include "core/settings.h"
#include "platform/raster_draw.h"
#include "core/document.h"
#include "core/text_table.h"
#include "platform/palette.h"
#include "core/ui_text.h"
#include "platform/codepage.h"

using namespace tamrie;

TEST(CommandHints, CodesGetTheirTexts)
{
    struct Case { TIconCode code; const char *text; } cases[] = {
        {CmdStep, "idź jedno pole do przodu"},
        {ObjectCellX, "współrzędna X w polach (0..14)"},
        {CellX, "współrzędna X w polach (0..14)"},
        {WhileAfterBlock, "powtarzaj blok, dopóki warunek jest spełniony"},
        {CmdExclusiveOr, "albo (dokładnie jeden z warunków)"},
    };
    for (const Case &c : cases) {
        // The text starts as stale, so a hint that was never written cannot pass for the right
        // one.
        ShortString text("stale");
        CommandHintText(c.code, text);
        EXPECT_EQ(ToQString(text), QString::fromUtf8(c.text)) << c.code;
    }
}

TEST(CommandHints, CodesWithoutHint_GiveEmptyText)
{
    // -200001 is a negative number, no code of any bank.
    for (TIconCode code : {WhileCycle, 0, -200001, CommandCodeBase, HelperCallTag, 100001, 310001}) {
        // A code without a hint must empty the text; left alone, it would go on showing the hint
        // of another command.
        ShortString text("stale");
        CommandHintText(code, text);
        EXPECT_EQ(text.length(), 0) << code;
    }
}

TEST(CommandHints, SharedEntriesGiveTheSameText)
{
    const std::array<std::pair<TIconCode, TIconCode>, 4> pairs = {{
        {ObjectCellX, CellX}, {ObjectCellY, CellY}, {ObjectPixelX, PixelX}, {ObjectPixelY, PixelY}}};
    for (auto [a, b] : pairs) {
        ShortString ta, tb;
        CommandHintText(a, ta);
        CommandHintText(b, tb);
        // Two empty texts would be equal as well, so the comparison means something only together
        // with this check.
        EXPECT_GT(ta.length(), 0);
        EXPECT_EQ(ToQString(ta), ToQString(tb)) << a;
    }
}

TEST(CommandHints, PaletteCellHint_ReadsTableAndRejectsOutsideIndexes)
{
    std::array<TIconCode, PaletteCellCount> table{};
    // WhileCycle has no hint, so a cell that is not given another code below yields an empty text.
    table.fill(WhileCycle);
    table[0] = CmdStep;
    table[143] = CmdExclusiveOr;
    ShortString text;
    PaletteCellHint(table, 0, text);
    EXPECT_EQ(ToQString(text), QString::fromUtf8("idź jedno pole do przodu"));
    PaletteCellHint(table, 143, text);
    EXPECT_EQ(ToQString(text), QString::fromUtf8("albo (dokładnie jeden z warunków)"));
    // -1 and 144 lie outside 0..143. Index 1 is inside, but its cell holds WhileCycle; both kinds
    // must empty the text.
    for (int index : {-1, 144, 1}) {
        text = ShortString("stale");
        PaletteCellHint(table, index, text);
        EXPECT_EQ(text.length(), 0) << index;
    }
}

namespace {

struct ColorLiteralFixture : ::testing::Test {
    TCurrent<TDocument>::Scoped document;
    TCurrent<TCommandSheetState>::Scoped sheets;

    // Stores the text under the key and returns the word that refers to it: key 10000 gives
    // 310000. The text has to be in the table before the word is parsed or drawn.
    TIconCode literal(int key, const char *text)
    {
        TextTableAdd(key, ShortString(text));
        return 300000 + key;
    }
};

} // namespace

TEST(ColorLiteral, StandardColorRGB_PaletteEntriesElseWhite)
{
    // Numbers 0 to 16 have palette colours; a number below or above gives white rather than an
    // error.
    struct Case { int n; int32_t rgb; } cases[] = {
        {0, 0x000000}, {1, RgbWord(0, 170, 0)}, {13, RgbWord(255, 170, 0)}, {16, RgbWord(3, 3, 3)},
        {17, 0xFFFFFF}, {-1, 0xFFFFFF}, {1000, 0xFFFFFF},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StandardColorRGB(c.n), c.rgb) << c.n;
}

TEST_F(ColorLiteralFixture, ParseColorLiteral_ReadsLetterAndNumber)
{
    // C is followed by a palette number and gives kind 0, T by the colour value itself and gives
    // kind 1. A capital letter means foreground, a small one background. C99 is still a good
    // literal, its colour falling back to white, while a missing or non-numeric number refuses the
    // text.
    struct Case { const char *text; bool ok; int32_t colour; int kind; bool background; } cases[] = {
        {"C2", true, RgbWord(0, 0, 255), 0, false},
        {"c13", true, RgbWord(255, 170, 0), 0, true},
        {"C99", true, 0xFFFFFF, 0, false},
        {"T255", true, 255, 1, false},
        {"t65280", true, 65280, 1, true},
        {"R5", false, 0, 0, false},
        {"C", false, 0, 0, false},
        {"Cx1", false, 0, 0, false},
        {"\"C1", false, 0, 0, false},
        {"", false, 0, 0, false},
    };
    int key = 10000;
    for (const Case &c : cases) {
        const TIconCode code = literal(key++, c.text);
        // -7 is none of the expected results, so a parse that succeeds without setting colour or
        // kind is caught. After a refusal the outputs are not looked at.
        int32_t colour = -7;
        int kind = -7;
        bool background = false;
        ASSERT_EQ(ParseColorLiteral(code, colour, kind, background), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(colour, c.colour) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(background, c.background) << c.text;
    }
}

TEST_F(ColorLiteralFixture, ParseColorLiteral_CodesWithoutText_AreRefused)
{
    int32_t colour = 0;
    int kind = 0;
    bool background = false;
    // This test stores no text, so 310077 and 300001 are text words without an entry.
    for (TIconCode code : {TextColourLiteral, 310077, 300001, 0, -1})
        EXPECT_FALSE(ParseColorLiteral(code, colour, kind, background)) << code;
}

TEST_F(ColorLiteralFixture, DrawColorLiteralIcon_CopiesIconAndPaintsSwatch)
{
    // TextColourLiteral (cell 95) is colour 7 with a colour-0 corner; the swatch mask (cell 99) is
    // white in a 5x5 square at (10, 10).
    TRaster &sheet = SecondCommandSheet();
    sheet.resize(CommandSheetWidth, CommandSheetHeight, PalettePixel(0));
    // CommandCellOrigin counts from 1, so 96 and 100 here are the cells 95 and 99.
    const QPoint icon = CommandCellOrigin(96);
    const QPoint mask = CommandCellOrigin(100);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 39; ++x)
            sheet.setPixel(icon.x() + x, icon.y() + y, PalettePixel(x == 0 && y == 0 ? 0 : 7));
    for (int y = 10; y < 15; ++y)
        for (int x = 10; x < 15; ++x)
            sheet.setPixel(mask.x() + x, mask.y() + y, PalettePixel(15));

    TRaster canvas(60, 40, PalettePixel(5));
    DrawColorLiteralIcon(canvas, literal(10000, "C2"), 3, 4);
    // In turn: the icon's corner, its plain part, a point inside the swatch, a point one pixel
    // left of the swatch, and the canvas just left and right of the 39-pixel cell. The swatch
    // covers offsets 10 to 14, so offset 12 is painted and offset 9 is not.
    EXPECT_TRUE(SameColour(canvas.pixel(3, 4), PalettePixel(0)));
    EXPECT_TRUE(SameColour(canvas.pixel(4, 4), PalettePixel(7)));
    EXPECT_TRUE(SameColour(canvas.pixel(3 + 12, 4 + 12), PalettePixel(2)));
    EXPECT_TRUE(SameColour(canvas.pixel(3 + 9, 4 + 12), PalettePixel(7)));
    EXPECT_TRUE(SameColour(canvas.pixel(2, 4), PalettePixel(5)));
    EXPECT_TRUE(SameColour(canvas.pixel(3 + 39, 4), PalettePixel(5)));

    // A colour value shows as its nearest palette colour.
    DrawColorLiteralIcon(canvas, literal(10001, "T250"), 3, 4);
    // The canvas was filled with colour 5 too, but the first literal left colour 2 at this place,
    // so colour 5 must come from the new swatch.
    EXPECT_TRUE(SameColour(canvas.pixel(3 + 12, 4 + 12), PalettePixel(5))); // 250, 0, 0
}

TEST_F(ColorLiteralFixture, DrawColorLiteralIcon_OtherCode_DrawsNothing)
{
    SecondCommandSheet().resize(CommandSheetWidth, CommandSheetHeight, PalettePixel(0));
    TRaster canvas(39, 29, PalettePixel(5));
    // A copy of the pixels, so that the comparison at the end covers the whole canvas and not just
    // a few probes.
    const TRaster before = canvas;
    DrawColorLiteralIcon(canvas, literal(10000, "R1"), 0, 0);
    DrawColorLiteralIcon(canvas, TextColourLiteral, 0, 0);
    EXPECT_EQ(canvas, before);
}

namespace {

QRgb P(int n) { return PalettePixel(n); }

// Slot 200 is colour 7 with colour 13 in each cell's inner part; the second sheet is colour 6,
// its cells 112 and 113 (BlockOpenTint, BlockCloseTint) are white silhouettes in a 10x10 square at
// (5, 5), its error cells 52 (mask) and 51 (mark) black resp. colour 12 at (20, 10) only.
// Bank 3 holds items in colour 2; item 1 has transparency 3, item 2 255.
struct ProgramWordFixture : ::testing::Test {
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TCommandSheetState>::Scoped sheets;
    TCurrent<TProgramWordState>::Scoped words;
    TCurrent<TDocument>::Scoped document;
    TRaster target{120, 60, PalettePixel(5)};
    // Draws into target and therefore has to be declared after it.
    TCanvas canvas{target};

    // The scoped states are in place before the body runs, so the sheets painted here belong to
    // the current test alone.
    ProgramWordFixture()
    {
        auto first = std::make_unique<TRaster>(CommandSheetWidth, CommandSheetHeight, P(7));
        // The sheet has 15 cells of 39 by 29 to a row. A border of 3 pixels keeps colour 7, so a
        // probe can tell the edge of an icon from its inner part: (0, 0) is 7, (3, 3) is 13.
        for (int cell = 0; cell < 150; ++cell)
            for (int y = 3; y < 26; ++y)
                for (int x = 3; x < 36; ++x)
                    first->setPixel(cell % 15 * 39 + x, cell / 15 * 29 + y, P(13));
        banks->ProgramBanks[200].Picture = std::move(first);
        TRaster &second = SecondCommandSheet();
        second.resize(CommandSheetWidth, CommandSheetHeight, P(6));
        for (int cell : {112, 113})
            paintCell(second, cell, P(0), {5, 5, 10, 10}, P(15));
        // The mask is white where the icon stays and black where it is cleared; the mark is black
        // where it adds nothing. So cell 52 is white but for one pixel, and cell 51 black but for
        // the same one.
        paintCell(second, 52, P(15), {20, 10, 1, 1}, P(0));
        paintCell(second, 51, P(0), {20, 10, 1, 1}, P(12));
        banks->ProgramBanks[3].Picture = std::make_unique<TRaster>(CommandSheetWidth, CommandSheetHeight, P(2));
        // The index is the item number minus one: word 3001, item 1 of bank 3, uses
        // Transparency[0].
        banks->ProgramBanks[3].Transparency[0] = 3;
        banks->ProgramBanks[3].Transparency[1] = 255;
        // A chequer overlay that clears the left column and paints colour 14 at (1, 0).
        words->ChequerOverlay.resize(78, 29, P(15));
        // The left 39 columns are the mask, where black clears the icon; the right 39 hold what is
        // or-ed in afterwards. Pixel (1, 0) is cleared in the mask and has its colour at (39 + 1,
        // 0), so colour 14 arrives unmixed.
        for (int y = 0; y < 29; ++y)
            words->ChequerOverlay.setPixel(0, y, P(0));
        for (int y = 0; y < 29; ++y)
            for (int x = 39; x < 78; ++x)
                words->ChequerOverlay.setPixel(x, y, P(0));
        words->ChequerOverlay.setPixel(1, 0, P(0));
        words->ChequerOverlay.setPixel(40, 0, P(14));
    }
    // The cell number counts from 0: cell 112 is column 7 of row 7 and starts at (273, 203). The
    // part is given relative to that corner.
    static void paintCell(TRaster &sheet, int cell, QRgb base, QRect part, QRgb colour)
    {
        const int ox = cell % 15 * 39, oy = cell / 15 * 29;
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 39; ++x)
                sheet.setPixel(ox + x, oy + y, part.contains(x, y) ? colour : base);
    }
    bool at(int x, int y, QRgb colour) const { return SameColour(target.pixel(x, y), colour); }
    // The icon stands at (10, 10) and covers x 10 to 48 and y 10 to 38, so the tests write a place
    // inside it as 10 plus its offset.
    int draw(TIconCode code, int flags = 0, bool chequered = false, bool crossed = false)
    {
        return DrawProgramIcon(canvas, code, 10, 10, flags, chequered, crossed);
    }
};

} // namespace

TEST_F(ProgramWordFixture, NoCodeOrUnloadableBank_GivesBlackCell)
{
    // A word is its bank times 1000 plus the item, so 211001 asks for bank 211. In each case one
    // cell turns black, its far corner included, and the pixels next to it keep the canvas colour.
    for (TIconCode code : {0, -5, 211001, 150001 /* bank 150 has no file */}) {
        target.fill(P(5));
        EXPECT_EQ(draw(code), 1) << code;
        EXPECT_TRUE(at(10, 10, P(0)) && at(48, 38, P(0))) << code;
        EXPECT_TRUE(at(9, 10, P(5)) && at(49, 38, P(5)) && at(10, 39, P(5))) << code;
    }
}

TEST_F(ProgramWordFixture, CommandsComeFromTheirSheet)
{
    draw(CmdLeft);
    EXPECT_TRUE(at(10, 10, P(7)));
    EXPECT_TRUE(at(13, 13, P(13)));
    target.fill(P(5));
    draw(CommandCodeBase + 152); // a number without a row: its icon is on the second sheet
    EXPECT_TRUE(at(13, 13, P(6)));
    target.fill(P(5));
    draw(CommandCodeBase + 301); // past the last icon of the second sheet
    EXPECT_TRUE(at(13, 13, P(0)));
}

TEST_F(ProgramWordFixture, BlockBracket_TintedByDepth)
{
    struct Case { int depth; int colour; } cases[] = {{0, 3}, {1, 9}, {15, 13}};
    for (const Case &c : cases) {
        target.fill(P(5));
        // The depth travels in the flags from bit 8 up, so depth 1 is 256. Its colour is or-ed
        // into the icon where the silhouette is white, here at offsets 5 to 14 both ways; offset 6
        // is therefore tinted and offset 20 is not.
        draw(BlockOpen, c.depth << 8);
        EXPECT_TRUE(at(10 + 6, 10 + 6, P(13) | P(c.colour))) << c.depth;
        EXPECT_TRUE(at(10 + 20, 10 + 20, P(13))) << c.depth; // outside the silhouette
    }
    // Depth 12 is colour 0: the tint adds nothing.
    target.fill(P(5));
    draw(BlockClose, 12 << 8);
    EXPECT_TRUE(at(10 + 6, 10 + 6, P(13)));
}

TEST_F(ProgramWordFixture, Joins_DrawEdgeLinesAndCorners)
{
    draw(CmdLeft, JoinLeftFlag | JoinRightFlag);
    // The edge lines take the colour inside the edge; the corners were not black.
    EXPECT_TRUE(at(10, 15, P(7)));
    // On a joined side the upper corner turns white and the lower one colour 8.
    EXPECT_TRUE(at(10, 10, P(15)));
    EXPECT_TRUE(at(10, 38, P(8)));
    EXPECT_TRUE(at(48, 10, P(15)));
    EXPECT_TRUE(at(48, 38, P(8)));
}

TEST_F(ProgramWordFixture, RightJoinOnLineEnd_LeavesCorners)
{
    // The line end is the exception: its right corners keep colour 7, where the joined command
    // above has 15 and 8.
    draw(EndOfLine, JoinRightFlag);
    EXPECT_TRUE(at(48, 10, P(7)));
    EXPECT_TRUE(at(48, 38, P(7)));
}

TEST_F(ProgramWordFixture, ErrorMark_AndsMaskThenOrsMark)
{
    draw(CmdLeft, ErrorMarkFlag);
    // The mask first clears the icon's colour 13 here; without that step the or would mix 13 and
    // 12. One pixel further right the mask is white and the mark black, so the icon shows
    // unchanged.
    EXPECT_TRUE(at(10 + 20, 10 + 10, P(12)));
    EXPECT_TRUE(at(10 + 21, 10 + 10, P(13)));
}

TEST_F(ProgramWordFixture, ItemMarker_FollowsTransparencyAndOption)
{
    draw(3001); // transparency 3: a marker filled with colour 3, pen white
    // The item is colour 2 all over, so white and colour 3 can only come from the marker: offset
    // (0, 0) lies on its outline, offset (3, 1) in its filling.
    EXPECT_TRUE(at(10, 10, P(15)));
    EXPECT_TRUE(at(13, 11, P(3)));
    target.fill(P(5));
    draw(3002); // 255: none
    EXPECT_TRUE(at(10, 10, P(2)) && at(13, 11, P(2)));
    // The same word as at the start, now without a marker: the option overrides the transparency
    // of the item.
    settings->ShowTransparent = false;
    target.fill(P(5));
    draw(3001);
    EXPECT_TRUE(at(10, 10, P(2)) && at(13, 11, P(2)));
}

TEST_F(ProgramWordFixture, ChequeredAndCrossed)
{
    draw(CmdLeft, 0, true, false);
    // The left column is cleared by the mask, offset (1, 0) gets the overlay's colour 14, and
    // offset (3, 3) shows the icon through the white part of the mask.
    EXPECT_TRUE(at(10, 20, P(0)));
    EXPECT_TRUE(at(11, 10, P(14)));
    EXPECT_TRUE(at(13, 13, P(13)));
    target.fill(P(5));
    draw(CmdLeft, 0, false, true);
    // The cross consists of two lines in colour 8, probed near the upper left and the lower left
    // corner. The last probe lies off both lines and shows the icon.
    EXPECT_TRUE(at(10 + 1, 10 + 1, P(8)));
    EXPECT_TRUE(at(10 + 1, 10 + 28, P(8)));
    EXPECT_TRUE(at(10 + 38, 10 + 28, P(7))); // the end points stay
    EXPECT_TRUE(at(10 + 5, 10 + 20, P(13)));
}

TEST_F(ProgramWordFixture, DragTags_DrawTheirStandIns)
{
    // PreparedDragTag has no picture of its own; the word stored in the drag record is drawn in
    // its place, so this must be set before drawing. Colour 2 proves that the picture came from
    // bank 3.
    DragRecord().ImageWord = 3001;
    draw(PreparedDragTag);
    EXPECT_TRUE(at(20, 20, P(2)));
    draw(HelperCallTag); // drawn as HelperCallIcon: cell 49 of the second sheet
    EXPECT_TRUE(at(20, 20, P(6)));
}

TEST(ProgramWords, FilledFieldMask_MarksNonEmptyFields)
{
    // Bit n stands for field n, counted from 0, and an empty field leaves its bit clear: fields 1,
    // 3 and 4 of the fourth text give 1 + 4 + 8 = 13. A fifth field adds nothing, so the mask
    // stays within 15.
    struct Case { const char *text; unsigned mask; } cases[] = {
        {"", 0}, {"5", 1}, {"1,2", 3}, {",2", 2}, {"1,,3,4", 13}, {"1,2,3,4,5", 15},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FilledFieldMask(ShortString(c.text)), c.mask) << c.text;
}

TEST(ProgramWords, VariableTypeMarks_ByBankSlotAndFlags)
{
    // The bank decides first: constants get no mark even with all four flags set, and a named
    // integer gets one with none. For the other slots the flags select marks at places that depend
    // on the slot, so flag 1 marks (4, 8) for 203140 but (10, 18) for 203137.
    struct Case { TIconCode code; unsigned flags; std::vector<QPoint> marks; } cases[] = {
        {202001, 15, {}},                           // integer constant
        {201001, 15, {}},                           // key constant
        {203001, 0, {{6, 17}}},                     // named integer, whatever the flags
        {203140, 1, {{4, 8}}},                      // coordinate, first component
        {203137, 1, {{10, 18}}},                    // B and C
        {203144, 3, {{10, 8}, {10, 18}}},
        {203149, 15, {{4, 8}, {4, 18}, {19, 8}, {19, 18}}}, // area variable
    };
    for (const Case &c : cases) {
        TRaster r(40, 30, PalettePixel(15));
        TCanvas canvas(r);
        DrawVariableTypeMarks(canvas, 0, 0, c.code, c.flags);
        int grey = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                grey += SameColour(r.pixel(x, y), MakePixel(128, 128, 128));
        // A mark is a square of 4 by 4, 16 grey pixels. Counting over the whole raster rules out
        // marks beyond those listed, and the two opposite corners below fix the place of each.
        EXPECT_EQ(grey, 16 * static_cast<int>(c.marks.size())) << c.code;
        for (QPoint p : c.marks)
            EXPECT_TRUE(SameColour(r.pixel(p.x(), p.y()), MakePixel(128, 128, 128)) &&
                        SameColour(r.pixel(p.x() + 3, p.y() + 3), MakePixel(128, 128, 128)))
                << c.code << " at " << p.x() << "," << p.y();
    }
}

namespace {

// The value-icon backgrounds (cells 0..8 of the second sheet) are colour 14.
struct NamedIconFixture : ::testing::Test {
    TCurrent<TCommandSheetState>::Scoped sheets;
    TCurrent<TProgramWordState>::Scoped words;
    TCurrent<TDocument>::Scoped document;
    TRaster target{120, 90, PalettePixel(5)};
    TCanvas canvas{target};

    // One flat colour for the whole sheet lets a test find drawn text as whatever differs from it.
    NamedIconFixture() { SecondCommandSheet().resize(CommandSheetWidth, CommandSheetHeight, PalettePixel(14)); }

    // Pixels of rows [top, bottom) of the icon at (ox, oy) that are not the background.
    int inked(int ox, int oy, int top, int bottom) const
    {
        // Canvas pixels that were never drawn on differ from the background too and would be
        // counted, so the area asked for has to lie inside a drawn icon.
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 39; ++x)
                n += !SameColour(target.pixel(ox + x, oy + y), PalettePixel(14));
        return n;
    }
};

} // namespace

TEST_F(NamedIconFixture, ShortName_OneLineAndNumber)
{
    DrawNamedIcon(canvas, nullptr, 10, 20, ShortString("ab"), 203005, false);
    EXPECT_TRUE(SameColour(target.pixel(9, 20), PalettePixel(5)));
    EXPECT_TRUE(SameColour(target.pixel(49, 20), PalettePixel(5)));
    // The icon has three bands of text: rows 2 to 8 for the name, 9 to 14 for its continuation, 15
    // to 21 for the number.
    EXPECT_GT(inked(10, 20, 2, 9), 0);   // the name
    EXPECT_EQ(inked(10, 20, 9, 15), 0);  // no second line
    EXPECT_GT(inked(10, 20, 15, 22), 0); // the entry's number
}

TEST_F(NamedIconFixture, LongNameOrPoint_ContinuesOnSecondLine)
{
    // Two separate reasons for a second line: twelve characters are too many for one, while ab.cd
    // is short and is divided at its point.
    for (const char *name : {"ABCDEFGHIJKL", "ab.cd"}) {
        target.fill(PalettePixel(5));
        DrawNamedIcon(canvas, nullptr, 0, 0, ShortString(name), 203005, false);
        EXPECT_GT(inked(0, 0, 9, 15), 0) << name;
    }
}

TEST_F(NamedIconFixture, AtItemCell_DrawsAtTheIconsOwnCell)
{
    TRaster work(39, 29);
    // 204017 is item 17, cell 16 counted from 0, which is column 1 of row 1. The icon therefore
    // starts at (39, 29) from the given origin and ends at (77, 57), and the origin itself stays
    // untouched.
    DrawNamedIcon(canvas, &work, 0, 0, ShortString("x"), 204017, true);
    EXPECT_TRUE(SameColour(target.pixel(0, 0), PalettePixel(5)));
    EXPECT_TRUE(SameColour(target.pixel(39 + 38, 29 + 28), PalettePixel(14)));
    // The work raster receives the icon as well, at its own origin, so the last pixel is at (38,
    // 28) there.
    EXPECT_TRUE(SameColour(work.pixel(38, 28), PalettePixel(14)));
}
