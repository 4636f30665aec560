/*
 * Draws comment and literal words into a small raster and checks single pixels at the edges of
 * what should be painted. The fixture replaces the current settings, document, command sheets and
 * text measure with its own, so results do not depend on installed fonts or on other tests. A test
 * enters a text under a key, passes the matching word to DrawTextElement, and then looks at the
 * returned number of cells and at the target.
 */
#include <gtest/gtest.h>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/document.h"
#include "core/program_layout.h"
#include "core/program_words.h"
#include "core/settings.h"
#include "core/text_element.h"
#include "core/text_table.h"
#include "platform/fonts.h"
#include "support/fixed_measure.h"
#include "platform/palette.h"
#include "platform/raster_draw.h"

using namespace tamrie;

namespace {

using test::FixedMeasure;

struct TextElementFixture : ::testing::Test {
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TCommandSheetState>::Scoped sheets;
    TCurrent<TProgramWordState>::Scoped words;
    TCurrent<TTextMeasureState>::Scoped measure;
    FixedMeasure fixed;
    // The canvas is built on the target, so the target has to be declared first.
    TRaster target{200, 50, PalettePixel(5)};
    TCanvas canvas{target};

    TextElementFixture()
    {
        // With 6 pixels for each character, box sizes can be worked out by hand.
        measure->override = &fixed;
        settings->CommentBackgroundColor = PaletteIndexWord(14);
        settings->CommandColor = PaletteIndexWord(9);
        // The sheet gets a colour of its own, so pixels copied from it can be told from the box
        // and from the target.
        SecondCommandSheet().resize(CommandSheetWidth, CommandSheetHeight, PalettePixel(6));
    }
    TIconCode word(int key, const char *text)
    {
        // Keys from 10000 on are literals and lower ones are comments: key 1 gives word 300001,
        // key 10000 gives 310000.
        TextTableAdd(key, ShortString(text));
        return 300000 + key;
    }
    bool at(int x, int y, QRgb colour) const { return SameColour(target.pixel(x, y), colour); }
};

const QRgb White = MakePixel(255, 255, 255);

} // namespace

TEST_F(TextElementFixture, Comment_BoxFrameAndCells)
{
    // 10 characters: 60 + 47 = 107 pixels, 2 cells.
    const TIconCode comment = word(1, "abcdefghij");
    // x is the third argument and y the last. Two cells of 39 by 29 at (10, 5) cover columns 10 to
    // 87 and rows 5 to 33.
    EXPECT_EQ(DrawTextElement(canvas, comment, 10, 0, false, false, 5), 2);
    const QRgb grey = NearestPalettePixel(MakePixel(85, 85, 85));
    EXPECT_TRUE(at(11, 5, White));          // top line
    EXPECT_TRUE(at(86, 5, White));
    EXPECT_TRUE(at(10, 20, White));         // left edge
    EXPECT_TRUE(at(87, 20, grey));          // right edge
    EXPECT_TRUE(at(50, 33, grey));          // bottom line
    EXPECT_TRUE(at(60, 30, PalettePixel(14))); // background
    EXPECT_TRUE(at(88, 20, PalettePixel(5)));  // beside the box
    EXPECT_TRUE(at(9, 20, PalettePixel(5)));
}

TEST_F(TextElementFixture, Joins_LeaveOnlyCornerPixels)
{
    const TIconCode comment = word(1, "x");
    // One character needs 6 + 47 = 53 pixels, which gives one cell, columns 10 to 48. With both
    // joins the side edges show the background at mid height, and the corners keep the colours of
    // the top and bottom lines.
    EXPECT_EQ(DrawTextElement(canvas, comment, 10, JoinLeftFlag | JoinRightFlag, false, false, 5), 1);
    const QRgb grey = NearestPalettePixel(MakePixel(85, 85, 85));
    EXPECT_TRUE(at(10, 5, White));
    EXPECT_TRUE(at(10, 33, grey));
    EXPECT_TRUE(at(10, 20, PalettePixel(14)));
    EXPECT_TRUE(at(48, 5, White));
    EXPECT_TRUE(at(48, 33, grey));
    EXPECT_TRUE(at(48, 20, PalettePixel(14)));
}

TEST_F(TextElementFixture, Literal_LabelInKindColour)
{
    // The first character selects the label's colour and is not counted in its width. For "#ab"
    // the label has the same colour as the box.
    struct Case { const char *text; QRgb label; } cases[] = {
        {"\"ab", MakePixel(255, 255, 0)},
        {".25", MakePixel(0, 255, 0)},
        {"012", MakePixel(0, 255, 255)},
        {"#ab", PalettePixel(9)},
    };
    int key = 10000;
    for (const Case &c : cases) {
        target.fill(PalettePixel(5));
        DrawTextElement(canvas, word(key++, c.text), 0, 0, false, false, 0);
        // The label runs from (3, 6) to 7 + 12 (two characters) by 12 + 8.
        EXPECT_TRUE(at(3, 6, c.label)) << c.text;
        EXPECT_TRUE(at(18, 19, c.label)) << c.text;
        EXPECT_TRUE(at(19, 19, PalettePixel(9))) << c.text; // the box in the command colour
        EXPECT_TRUE(at(3, 20, PalettePixel(9))) << c.text;
        EXPECT_TRUE(at(2, 6, PalettePixel(9))) << c.text;
    }
}

TEST_F(TextElementFixture, Text_IsWrittenOnTheBox)
{
    DrawTextElement(canvas, word(1, "WWWWWW"), 0, 0, false, false, 0);
    int textPixels = 0;
    // This area lies inside the frame, so pixels that differ from the background come from the
    // text. Their shape is not checked.
    for (int y = 6; y < 28; ++y)
        for (int x = 5; x < 77; ++x)
            textPixels += !SameColour(target.pixel(x, y), PalettePixel(14));
    EXPECT_GT(textPixels, 0);
}

TEST_F(TextElementFixture, EmptyTextLiteral_IsTheEmptyLiteralIcon)
{
    // EmptyLiteralIcon is cell 66 of the second sheet.
    TRaster &sheet = SecondCommandSheet();
    // The sheet has 15 cells in a row, so cell 66 is column 6 of row 4 and starts at (234, 116).
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 39; ++x)
            sheet.setPixel(66 % 15 * 39 + x, 66 / 15 * 29 + y, PalettePixel(11));
    for (const char *text : {"\"", ""}) {
        target.fill(PalettePixel(5));
        // Both rounds use key 10000; the entry added last is the one found.
        EXPECT_EQ(DrawTextElement(canvas, word(10000, text), 0, 0, false, false, 0), 1) << text;
        EXPECT_TRUE(at(0, 0, PalettePixel(11)) && at(38, 28, PalettePixel(11))) << text;
        EXPECT_TRUE(at(39, 0, PalettePixel(5))) << text;
    }
}

TEST_F(TextElementFixture, CrossedAndErrorMark)
{
    DrawTextElement(canvas, word(1, "abcdefghij"), 0, 0, false, true, 0);
    EXPECT_TRUE(at(1, 1, PalettePixel(8)));
    EXPECT_TRUE(at(1, 28, PalettePixel(8)));
    // The error mark ANDs cell 52 (black here) over the first cell only.
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 39; ++x)
            SecondCommandSheet().setPixel(52 % 15 * 39 + x, 52 / 15 * 29 + y, PalettePixel(0));
    // The refill removes the crossed box, so that the checks below see the second drawing alone.
    target.fill(PalettePixel(5));
    DrawTextElement(canvas, word(2, "abcdefghij"), 0, ErrorMarkFlag, false, false, 0);
    EXPECT_TRUE(at(20, 27, PalettePixel(6))); // black AND, then cell 51 (colour 6) OR
    EXPECT_TRUE(at(60, 27, PalettePixel(14)));
}
