/*
 * Checks the commands that insert, edit and delete single program elements: comments, literals,
 * font groups, colours, bank icons and the user font menu. Dialogs are replaced in two ways: the
 * font dialog is answered by a scripted host, while the variable and colour windows are reached
 * through ElementCommandHooks. A test sets up the program first, then the answers or hooks, then
 * runs the command and compares cells and texts.
 */
#include <gtest/gtest.h>

#include "core/color_literal.h"
#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/text_table.h"
#include "editor/edit_commands.h"
#include "editor/element_commands.h"
#include "editor/element_menu_model.h"
#include "core/settings.h"
#include "editor/inplace_edit.h"
#include "platform/host.h"
#include "support/editor_fixture.h"
#include "support/scripted_host.h"

using namespace tamrie;

namespace {

using ElementCommands = test::EditorFixture;

constexpr TIconCode A = CmdStep, B = CmdLeft, E = EndOfLine;

// Drops the range part of a code to get its text key: 300005 gives 5 and 310001 gives 10001.
std::string TextAt(int32_t index) { return TextTableEntry(ProgramBuffer()[index] % 100000).text.str(); }

// Clears the hooks when a test ends, even after a failed assertion. They capture locals of the
// test by reference, so one left behind would point at dead variables.
struct HooksReset {
    ~HooksReset() { ElementCommandHooks() = {}; }
};

TEST_F(ElementCommands, NewCommentsAndLiteralsTakeTheFirstFreeKey)
{
    struct Case {
        TTextElementItem Item;
        std::vector<int32_t> Taken;
        TIconCode Expected;
    };
    // Comments search keys from 0 and literals from 10000. With 0 and 2 taken the comment fills
    // the gap at 1; for the literal, 0 and 1 do not matter, and 10000 being taken leads to 10001.
    const Case cases[] = {
        {TTextElementItem::Comment, {0, 1, 2, 3, 4}, 300005},
        {TTextElementItem::Comment, {}, 300000},
        {TTextElementItem::Comment, {0, 2}, 300001},
        {TTextElementItem::Literal, {}, 310000},
        {TTextElementItem::Literal, {0, 1, 10000}, 310001},
    };
    for (const Case &c : cases) {
        program({A, B});
        // The table has to hold exactly the keys of this case, or leftovers would shift the first
        // free one.
        TextTableClear();
        for (int32_t key : c.Taken)
            TextTableAdd(key, ShortString("x"));
        ProgramViewControl().InsertPosition = 1;
        ASSERT_TRUE(InsertCommentOrLiteral(c.Item));
        EXPECT_EQ(ProgramBuffer()[1], c.Expected);
        EXPECT_TRUE(TextTableHas(c.Expected % 100000));
        EXPECT_TRUE(TextTableEntry(c.Expected % 100000).text.empty());
        // The insertion leaves an inline edit open, which must be closed before the next case
        // replaces the program.
        CancelPendingEdit();
    }
}

TEST_F(ElementCommands, AFontWithoutStyleOrColourInsertsThreeCells)
{
    program({A, B});
    test::ScriptedHost host;
    TScopedHost scoped(host);
    TFontDialogRequest font;
    font.Name = "Arial";
    font.Size = 12;
    // White counts as no colour and gets no cell of its own, so only the font code, name and size
    // go in.
    font.Color = 0xFFFFFF;
    host.answerFont(true, font);
    EXPECT_EQ(InsertFontItems(1, false), 3);
    ASSERT_EQ(ProgramBuffer().count, 5);
    EXPECT_EQ(ProgramBuffer()[1], OTFont);
    EXPECT_EQ(TextAt(2), "\"Arial");
    EXPECT_EQ(TextAt(3), "012");
    EXPECT_EQ(ProgramBuffer()[4], B);
    EXPECT_TRUE(Document().ProgramModified);
}

TEST_F(ElementCommands, AFontWithStyleAndColourInsertsFiveCells)
{
    program({A});
    test::ScriptedHost host;
    TScopedHost scoped(host);
    TFontDialogRequest font;
    font.Name = "Courier New";
    font.Size = 9;
    font.Bold = font.Underline = true;
    font.Color = 255;
    host.answerFont(true, font);
    EXPECT_EQ(InsertFontItems(0, false), 5);
    EXPECT_EQ(TextAt(1), "\"Courier New");
    // The size gets one leading zero and is not padded to a width: 9 becomes 09, 12 becomes 012.
    EXPECT_EQ(TextAt(2), "09");
    EXPECT_EQ(TextAt(3), "\"BU");
    EXPECT_EQ(TextAt(4), "T255");
    EXPECT_EQ(ProgramBuffer()[5], A);
}

TEST_F(ElementCommands, ACancelledFontDialogChangesNothing)
{
    program({A});
    test::ScriptedHost host;
    TScopedHost scoped(host);
    host.answerFont(false);
    // The table size is kept to show that a cancelled dialog leaves no unused texts behind,
    // besides returning -1.
    const size_t texts = CurrentTextTable().size();
    EXPECT_EQ(InsertFontItems(0, false), -1);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A}));
    EXPECT_EQ(CurrentTextTable().size(), texts);
}

TEST_F(ElementCommands, FontGroupsAreReadUpToTheFirstOtherWord)
{
    program(ProgramBuilder().add(OTFont).literal("\"Times").literal("014").literal("\"I").literal("T65280").add(A));
    TFontGroup g = ReadFontGroup(0);
    EXPECT_EQ(g.Name.str(), "Times");
    EXPECT_EQ(g.Size, 14);
    EXPECT_EQ(g.Style.str(), "I");
    EXPECT_TRUE(g.HasColour);
    EXPECT_EQ(g.Colour, 65280);
    // End is the index of the first cell after the group: the font code and four literals fill 0
    // to 4.
    EXPECT_EQ(g.End, 5);
    // A repeated kind ends the group.
    program(ProgramBuilder().add(OTFont).literal("012").literal("010"));
    g = ReadFontGroup(0);
    EXPECT_EQ(g.Size, 12);
    // The second size in cell 2 stays outside the group, so the first one, 12, counts.
    EXPECT_EQ(g.End, 2);
    EXPECT_TRUE(g.Name.empty());
}

TEST_F(ElementCommands, EditingAFontGroupIsUndoneInOneStep)
{
    program(ProgramBuilder().add(A).add(OTFont).literal("\"Times").literal("014").literal("\"I").add(B));
    const std::vector<TIconCode> before = cells();
    test::ScriptedHost host;
    TScopedHost scoped(host);
    TFontDialogRequest font;
    font.Name = "Arial";
    font.Size = 20;
    font.Color = 0xFFFFFF;
    host.answerFont(true, font);
    ProgramViewControl().InsertPosition = 1;
    ASSERT_TRUE(EditElement(1));
    // The old group has four cells and the new one, without a style, three, so the program shrinks
    // from six cells to five and B moves from 5 to 4.
    ASSERT_EQ(ProgramBuffer().count, 5);
    EXPECT_EQ(ProgramBuffer()[1], OTFont);
    EXPECT_EQ(TextAt(2), "\"Arial");
    EXPECT_EQ(TextAt(3), "020");
    EXPECT_EQ(ProgramBuffer()[4], B);
    ASSERT_TRUE(CanUndoLastEdit());
    UndoLastEdit();
    EXPECT_EQ(cells(), before);
    // Undo has to bring back the texts along with the codes, and the modified flag returns to its
    // state before the edit.
    EXPECT_EQ(TextAt(2), "\"Times");
    EXPECT_FALSE(Document().ProgramModified);
    EXPECT_FALSE(CanUndoLastEdit());
}

TEST_F(ElementCommands, F2SwapsPairedOperatorsAndBack)
{
    program({A, CmdAnd, B});
    ASSERT_TRUE(EditElement(1));
    EXPECT_EQ(ProgramBuffer()[1], BitAnd);
    EXPECT_TRUE(Document().ProgramModified);
    ASSERT_TRUE(EditElement(1));
    EXPECT_EQ(ProgramBuffer()[1], CmdAnd);
}

TEST_F(ElementCommands, F2WithoutTheWindowOfTheElementDoesNothing)
{
    program({A, 203031});
    // With no hook set for the variable window, F2 reports failure and must not mark the program
    // as modified.
    EXPECT_FALSE(EditElement(1));
    EXPECT_FALSE(Document().ProgramModified);
    HooksReset reset;
    int32_t edited = -1;
    ElementCommandHooks().EditVariableDefinition = [&edited](int32_t i) { edited = i; };
    EXPECT_TRUE(EditElement(1));
    EXPECT_EQ(edited, 1);
}

TEST_F(ElementCommands, AColourLiteralTakesWhatTheColourDialogReturns)
{
    program(ProgramBuilder().add(A).literal("c3"));
    HooksReset reset;
    bool sawBackground = false;
    int32_t sawColour = -1;
    TIconCode answer = TextPaletteColour;
    // The hook returns the code to put in the cell, or -1 for cancel. It reads answer by
    // reference, so the cancelled case below needs no new hook.
    ElementCommandHooks().ChooseColour = [&](bool has, int32_t colour, bool background, int kind) {
        EXPECT_TRUE(has);
        EXPECT_EQ(kind, 0);
        sawBackground = background;
        sawColour = colour;
        return answer;
    };
    const TIconCode old = ProgramBuffer()[1];
    ASSERT_TRUE(EditElement(1));
    EXPECT_TRUE(sawBackground);
    // The literal c3 reaches the dialog as standard colour 3, already turned into its RGB value.
    EXPECT_EQ(sawColour, StandardColorRGB(3));
    EXPECT_EQ(ProgramBuffer()[1], TextPaletteColour);
    // A cancelled dialog leaves the cell.
    answer = -1;
    program(ProgramBuilder().add(A).literal("c3"));
    EXPECT_FALSE(EditElement(1));
    // The code compared here was read from the first program, so this relies on the same literal
    // getting the same code when installed again.
    EXPECT_EQ(ProgramBuffer()[1], old);
}

TEST_F(ElementCommands, ABankIconGoesInAtTheInsertPosition)
{
    program({A, B});
    ProgramViewControl().InsertPosition = 1;
    ASSERT_TRUE(InsertBankIcon(202005, false));
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, 202005, B}));
    ProgramViewControl().InsertPosition = 3;
    // The second argument asks for a new line, so a break goes in before the icon; the undo below
    // removes both cells together.
    ASSERT_TRUE(InsertBankIcon(5001, true));
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, 202005, B, E, 5001}));
    // One undo takes the last insertion back.
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, 202005, B}));
}

TEST_F(ElementCommands, AVariableWithoutANameIsDefinedAtOnce)
{
    program({A});
    HooksReset reset;
    int32_t edited = -1;
    ElementCommandHooks().EditVariableDefinition = [&edited](int32_t i) { edited = i; };
    ProgramViewControl().InsertPosition = 0;
    ASSERT_TRUE(InsertBankIcon(203040, false));
    // The hook receives the index of the cell just inserted, so the variable must be in the
    // program before its window opens.
    EXPECT_EQ(edited, 0);
}

TEST_F(ElementCommands, DeletingAnElementCanBeUndone)
{
    program({A, B, A});
    // The element to delete is the one at the insert position; no selection is needed.
    ProgramViewControl().InsertPosition = 1;
    ASSERT_TRUE(DeleteElement());
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, A}));
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, A}));
}

TEST_F(ElementCommands, AUserFontGoesIntoTheMenuAndTheFontList)
{
    // Font tags count from 1 and FontList from 0, so tag 1 stands for FontList[0].
    TUserFontMenu menu;
    menu.AddFontMenuItem(DeleteFontTag, {});
    menu.AddFontMenuItem(1, ShortString("Arial"));
    menu.AddFontMenuItem(NewFontTag, {});
    Settings().FontList[0] = ShortString("Arial");
    test::ScriptedHost host;
    TScopedHost scoped(host);
    TFontDialogRequest font;
    font.Name = "Courier New";
    // The answers are used in order: the first click accepts Courier New, the second is cancelled.
    host.answerFont(true, font).answerFont(false);
    EXPECT_EQ(UserFontClick(menu, NewFontTag), 2);
    EXPECT_EQ(Settings().FontList[1].str(), "Courier New");
    // The new font takes the place of the new-font item, right after the existing fonts, and its
    // caption carries its number as the accelerator.
    EXPECT_EQ(menu.Items()[2].Caption.str(), "&2. Courier New");
    EXPECT_EQ(UserFontClick(menu, 1), 0); // cancelled: the font stays
    EXPECT_EQ(Settings().FontList[0].str(), "Arial");
}

} // namespace
