/*
 * Plays macros into a small program and checks which cells, selection and state result. MacrosTest
 * replaces the hooks of the shared Macros() with recorders that stand for the item window, the
 * in-place editor and the definition dialog, and play builds the program, defines the macro and
 * starts it. Ordinary codes run straight through, while a literal or comment leaves the macro
 * paused until Resume is called.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "editor/macros.h"
#include "support/editor_fixture.h"

namespace tamrie::test {
namespace {

struct MacrosTest : EditorFixture {
    std::vector<int32_t> choices; // answers of the item window, in order
    std::vector<int32_t> tags;    // the tags it was opened with
    std::vector<int32_t> edits;   // indices the in-place editor opened on
    std::vector<int32_t> definitions;

    MacrosTest()
    {
        Macros().Hooks.ChooseItem = [this](int32_t tag) {
            tags.push_back(tag);
            // With no scripted answer left, -1 tells the player that the window was cancelled.
            if (choices.empty())
                return -1;
            const int32_t c = choices.front();
            choices.erase(choices.begin());
            return c;
        };
        // True reports that the editor opened, and the macro then waits for Resume.
        Macros().Hooks.BeginTextEdit = [this](int32_t index) {
            edits.push_back(index);
            return true;
        };
        Macros().Hooks.EditDefinition = [this](int32_t index) { definitions.push_back(index); };
    }
    // The hooks capture this fixture, so they must not outlive it in the shared Macros().
    ~MacrosTest() override { Macros().Hooks = {}; }

    // The command at position 1 of a program "1 <command> 2", its macro played.
    void play(std::vector<TIconCode> macro, int32_t options = 0)
    {
        program({Digit(1), CmdStep, Digit(2)});
        Macros().Define(CmdStep, 0, macro.data(), static_cast<int>(macro.size()), options);
        Macros().Start(CmdStep, 0, 1);
    }
};

TEST_F(MacrosTest, OrdinaryCodesFollowTheCommandAndAreSelected)
{
    play({Digit(7), Digit(8), Digit(9)});
    EXPECT_EQ(cells(), (std::vector<TIconCode>{Digit(1), CmdStep, Digit(7), Digit(8), Digit(9), Digit(2)}));
    // Selections are half-open: the three inserted cells are 2, 3 and 4, which gives the pair 2,
    // 5.
    EXPECT_EQ(selection(), std::make_pair(2, 5));
    EXPECT_FALSE(Macros().Playing());
}

TEST_F(MacrosTest, APlaceholderInsertsTheChoiceAndRemembersItsBank)
{
    // The window's tag is the bank plus 1: choosing 5007 from bank 5 makes the second opening use
    // tag 6.
    choices = {5007, 5008};
    play({0, Digit(3), 0});
    EXPECT_EQ(cells(), (std::vector<TIconCode>{Digit(1), CmdStep, 5007, Digit(3), 5008, Digit(2)}));
    // The first choice opens on item bank 0, the second on the bank chosen before.
    EXPECT_EQ(tags, (std::vector<int32_t>{1, 6}));
    EXPECT_EQ(selection(), std::make_pair(2, 5));
}

TEST_F(MacrosTest, KeyAndValuePlaceholdersOpenTheirBanks)
{
    choices = {201005, 203004};
    play({KeyConstantBank * 1000, 203000});
    EXPECT_EQ(cells(), (std::vector<TIconCode>{Digit(1), CmdStep, 201005, 203004, Digit(2)}));
    // Key and value banks carry 65536 on top of the bank plus 1.
    EXPECT_EQ(tags, (std::vector<int32_t>{KeyConstantBank + 1 + 65536, 203 + 1 + 65536}));
}

TEST_F(MacrosTest, ACancelledPlaceholderStopsOrGoesOnWithAlwaysComplete)
{
    struct Case {
        int32_t options;
        std::vector<TIconCode> expected;
        std::pair<int, int> selected;
    };
    // With options 0 the cancelled placeholder ends the macro before Digit(5); with options 1 just
    // the placeholder is skipped and Digit(5) still goes in.
    const Case cases[] = {
        {0, {Digit(1), CmdStep, Digit(4), Digit(2)}, {2, 3}},
        {1, {Digit(1), CmdStep, Digit(4), Digit(5), Digit(2)}, {2, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        choices.clear();
        play({Digit(4), 0, Digit(5)}, c.options);
        EXPECT_EQ(cells(), c.expected);
        EXPECT_EQ(selection(), c.selected);
        EXPECT_FALSE(Macros().Playing());
        EXPECT_FALSE(Macros().Paused());
    }
}

TEST_F(MacrosTest, ALiteralPausesAndTheCommittedTextResumesAfterIt)
{
    play({LiteralIcon, Digit(6)});
    ASSERT_EQ(edits, std::vector<int32_t>{2});
    EXPECT_TRUE(Macros().Paused());
    // The literal is already in the program, but Digit(6) is held back until Resume, so there are
    // four cells.
    ASSERT_EQ(ProgramBuffer().count, 4);
    EXPECT_TRUE(IsLiteralCode(ProgramBuffer()[2]));
    Macros().Resume();
    EXPECT_FALSE(Macros().Paused());
    EXPECT_EQ(ProgramBuffer().count, 5);
    EXPECT_EQ(ProgramBuffer()[3], Digit(6));
    EXPECT_EQ(selection(), std::make_pair(2, 4));
}

TEST_F(MacrosTest, APausedMacroEndsWhenTheProgramChangedUnderIt)
{
    play({CommentIcon, Digit(6)});
    ASSERT_TRUE(Macros().Paused());
    // The person deleted a cell in front of the comment while its box was open.
    DeleteCells(0, 1, false);
    // The deletion moved the comment from index 2 to 1, so the place the macro remembers no longer
    // fits and it gives up its remaining codes.
    Macros().Resume();
    EXPECT_FALSE(Macros().Paused());
    EXPECT_EQ(ProgramBuffer().count, 3);
    for (int i = 0; i < ProgramBuffer().count; ++i)
        EXPECT_NE(ProgramBuffer()[i], Digit(6));
}

TEST_F(MacrosTest, WithoutTheInPlaceEditorALiteralIsLeftOut)
{
    // Takes away the hooks the constructor set, so there is no editor to wait for and the macro
    // runs on past the literal.
    Macros().Hooks = {};
    play({Digit(4), LiteralIcon, Digit(5)});
    EXPECT_FALSE(Macros().Playing());
    EXPECT_FALSE(Macros().Paused());
    EXPECT_EQ(cells(), (std::vector<TIconCode>{Digit(1), CmdStep, Digit(4), Digit(5), Digit(2)}));
}

TEST_F(MacrosTest, ANewVariableIconChosenOpensItsDefinition)
{
    choices = {Properties};
    play({203000});
    // The choice landed right behind the command, at index 2, and that index is handed to the
    // definition dialog.
    EXPECT_EQ(definitions, std::vector<int32_t>{2});
}

TEST_F(MacrosTest, AStartWithoutAMacroDoesNothing)
{
    program({Digit(1), CmdStep});
    Macros().Start(CmdStep, 0, 1);
    EXPECT_EQ(ProgramBuffer().count, 2);
    EXPECT_FALSE(Macros().Playing());
}

} // namespace
} // namespace tamrie::test
