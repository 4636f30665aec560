/*
 * Checks how a colour choice is turned into a program word, without a window. Start loads a
 * colour, a kind and a background flag, the setters change them, and LiteralText shows the literal
 * they make. Confirm adds that literal to the current text table and returns its code, while
 * ClickIcon answers with a command code and leaves the table alone.
 */
#include <gtest/gtest.h>

#include "core/color_literal.h"
#include "core/command_codes.h"
#include "core/text_table.h"
#include "editor/color_choice_model.h"
#include "support/editor_fixture.h"

using namespace tamrie;

namespace {

using ColorChoice = test::EditorFixture;

TEST_F(ColorChoice, TextsOfTheChoice)
{
    struct Case {
        int Kind;
        bool Background;
        int32_t Colour;
        const char *Text;
        int Lowered;
    };
    // Upper case means foreground and lower case background. A palette colour is written as its
    // cell number, a true colour as its decimal value, so 0x123456 becomes 1193046. A true colour
    // belongs to no cell, hence -1.
    const Case cases[] = {
        {PaletteColourKind, false, StandardColorRGB(5), "C5", 5},
        {PaletteColourKind, true, StandardColorRGB(5), "c5", 5},
        {PaletteColourKind, false, StandardColorRGB(15), "C15", 15},
        {TrueColourKind, false, 0x123456, "T1193046", -1},
        {TrueColourKind, true, 255, "t255", -1},
    };
    for (const Case &c : cases) {
        TColorChoiceModel model;
        model.Start(true, c.Colour, c.Background, c.Kind);
        EXPECT_EQ(model.LiteralText().str(), c.Text);
        EXPECT_EQ(model.LoweredCell(), c.Lowered) << c.Text;
    }
}

TEST_F(ColorChoice, LiteralC5RoundTrips)
{
    program(ProgramBuilder().literal("C5"));
    int32_t colour = 0;
    int kind = -1;
    bool background = true;
    ASSERT_TRUE(ParseColorLiteral(ProgramBuffer()[0], colour, kind, background));
    TColorChoiceModel model;
    model.Start(true, colour, background, kind);
    EXPECT_EQ(model.LoweredCell(), 5);
    EXPECT_FALSE(model.Background());
    const TIconCode code = model.Confirm();
    ASSERT_GE(code, 310000);
    // Confirming the same colour makes a new entry instead of handing back the code already in the
    // program, although both read "C5".
    EXPECT_NE(code, ProgramBuffer()[0]);
    EXPECT_EQ(TextTableEntry(code % 100000).text.str(), "C5");
}

TEST_F(ColorChoice, BackgroundAndACellGiveLowerCase)
{
    TColorChoiceModel model;
    model.Start(false, 0, false, 0);
    model.SetBackground(true);
    model.PressCell(9);
    const TIconCode code = model.Confirm();
    ASSERT_GE(code, 0);
    EXPECT_EQ(TextTableEntry(code % 100000).text.str(), "c9");
}

TEST_F(ColorChoice, PaletteKindTakesTheNearestStandardColour)
{
    TColorChoiceModel model;
    // The value is one off standard colour 12, so it equals no cell exactly. Changing to the
    // palette kind has to pick the nearest cell and also replace the colour with that cell's exact
    // value.
    model.Start(true, StandardColorRGB(12) - 1, false, TrueColourKind);
    model.SetKind(PaletteColourKind);
    EXPECT_EQ(model.LoweredCell(), 12);
    EXPECT_EQ(model.Colour(), StandardColorRGB(12));
    // Choosing a true colour changes the kind back by itself; 0x00FF00 is 65280 in decimal.
    model.ChooseTrueColour(0x00FF00);
    EXPECT_EQ(model.Kind(), TrueColourKind);
    EXPECT_EQ(model.LiteralText().str(), "T65280");
}

TEST_F(ColorChoice, AnIconButtonReturnsItsCodeAndLeavesNoText)
{
    const size_t before = CurrentTextTable().size();
    TColorChoiceModel model;
    model.Start(false, 0, false, 0);
    EXPECT_EQ(model.ClickIcon(0), TextPaletteColour);
    EXPECT_EQ(model.ClickIcon(1), TextColourValue);
    EXPECT_EQ(model.ClickIcon(2), TextColourRgb);
    // The same three positions now give the background commands, so the flag is read at the moment
    // of the click. Position 3 is past the last icon and gives -1.
    model.SetBackground(true);
    EXPECT_EQ(model.ClickIcon(0), BackPaletteColour);
    EXPECT_EQ(model.ClickIcon(1), BackColourValue);
    EXPECT_EQ(model.ClickIcon(2), BackColourRgb);
    EXPECT_EQ(model.ClickIcon(3), -1);
    EXPECT_EQ(CurrentTextTable().size(), before);
}

} // namespace
