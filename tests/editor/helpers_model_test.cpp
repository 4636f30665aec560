/*
 * Checks the functions beneath the helpers window without building it: finding helpers in the
 * program cells, inserting, moving, copying, deleting and renaming them, and the pure functions
 * that turn a pointer position into a hint, a scroll step, a view line or a window place. A list
 * from RefreshHelperList is a snapshot of cell positions, so it is read again after an edit before
 * its rows are used, unless an undo has restored the same cells. The editing tests compare the
 * whole cell vector before and after, which also catches cells left behind or lost.
 */
#include "editor/helpers_model.h"

#include <gtest/gtest.h>

#include "core/command_codes.h"
#include "core/document.h"
#include "editor/program_edit.h"
#include "support/editor_fixture.h"

namespace tamrie::test {
namespace {

// Adds the helpers state to the editor fixture, since the model functions read it beside the
// program; it is scoped to one test so that an insert position set by one cannot reach the next.
struct HelpersModelTest : EditorFixture {
    TCurrent<THelpersState>::Scoped helpers;
};

// Two helpers after a main part: "1" and "2", and a call of each.
ProgramBuilder TwoHelpers()
{
    // The cells run from 0 to 15: main part 0 to 4, helper 1 at 5 to 9, helper 2 at 10 to 15. The
    // program does not end with a line end, and helper 2 calls helper 1, so that one is called
    // twice.
    return ProgramBuilder().add({CmdCallHelper, Digit(1), CmdCallHelper, Digit(2), EndOfLine})
        .add({HelperHeader, Digit(1), EndOfLine, CmdStep, EndOfLine})
        .add({HelperHeader, Digit(2), EndOfLine, CmdLeft, CmdCallHelper, Digit(1)});
}

TEST_F(HelpersModelTest, ListRangesAndLines)
{
    program(TwoHelpers());
    const std::vector<THelperEntry> list = RefreshHelperList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Index, 5);
    EXPECT_EQ(list[1].Index, 10);
    EXPECT_EQ(list[0].Value, 1);
    int32_t first = 0, last = 0;
    // A block runs from its header to the cell before the next header, here 5 to 9; the last block
    // runs to the end of the program.
    HelperBlockRange(list, 0, first, last);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(5, 9));
    HelperBlockRange(list, 1, first, last);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(10, 15));
    // Row 2 is the slot after the last row. Its range is empty, with the last cell before the
    // first, so a loop over it does nothing.
    HelperBlockRange(list, 2, first, last);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(0, -1));
    EXPECT_EQ(LineNumberAt(5), 1);
    EXPECT_EQ(LineNumberAt(10), 3);
    EXPECT_EQ(LineNumberAt(-4), 0);
}

TEST_F(HelpersModelTest, EmptyProgramHasNoHelpersAndNewAppends)
{
    program({});
    EXPECT_TRUE(RefreshHelperList().empty());
    // Position -1 names no place in the program, and the header still goes in as its only cell.
    EXPECT_TRUE(InsertHelperWord(-1, HelperHeader));
    EXPECT_EQ(cells(), std::vector<TIconCode>{HelperHeader});
    EXPECT_TRUE(Document().ProgramModified);
}

TEST_F(HelpersModelTest, InsertShiftsALaterSelectionAndClearsTheRenameUndo)
{
    program({CmdStep, CmdLeft, CmdRight});
    select(1, 3);
    RenameUndoCreate();
    ProgramEditState().RenameUndo.Active = true;
    EXPECT_TRUE(InsertHelperWord(0, CmdCallHelper));
    EXPECT_EQ(cells(), (std::vector<TIconCode>{CmdCallHelper, CmdStep, CmdLeft, CmdRight}));
    // One cell went in at 0, in front of the selection, so both of its ends move up by one and it
    // covers the same two cells.
    EXPECT_EQ(selection(), std::make_pair(2, 4));
    EXPECT_FALSE(ProgramEditState().RenameUndo.Active);
    // The program has 4 cells now, so 9 is past its end and the insert is refused.
    EXPECT_FALSE(InsertHelperWord(9, CmdCallHelper)) << "beyond the program";
}

// The counts and their position describe cells by place. The insert at 0 pushes the pasted cells
// from 1 to 2, so an undo still using position 1 would take out the wrong ones.
TEST_F(HelpersModelTest, NewAndCallClearTheUndoCounts_SoALaterUndoTakesNothingOutOfPlace)
{
    for (TIconCode code : {HelperHeader, CmdCallHelper}) {
        program({CmdStep, CmdLeft, CmdRight});
        TProgramEditState &s = ProgramEditState();
        // A paste of two cells at 1 was the last edit.
        s.UninsertCount = 2;
        s.UninsertPosition = 1;
        s.UndeleteCount = 1;
        // Puts one entry on the undo stack, so that the check for an empty stack below proves the
        // insert cleared it.
        s.Undo.PushIndent(0, 0, 1);
        ASSERT_TRUE(InsertHelperWord(0, code));
        EXPECT_EQ(s.UninsertCount, 0) << code;
        EXPECT_EQ(s.UndeleteCount, 0) << code;
        EXPECT_FALSE(s.Undo.CanUndo()) << code;
    }
}

TEST_F(HelpersModelTest, ARowOfAListMadeBeforeTheProgramChangedIsRefused)
{
    // Helper 1 has its header at cell 3 and its name at 4; helper 2 has its header at 8 and its
    // block runs to the last cell, 11.
    const std::vector<TIconCode> two = {CmdCallHelper, Digit(1), EndOfLine, HelperHeader, Digit(1), EndOfLine,
                                        CmdStep,       EndOfLine, HelperHeader, Digit(2), EndOfLine, CmdLeft};
    auto install = [this](const std::vector<TIconCode> &codes) {
        ProgramBuilder b;
        for (TIconCode c : codes)
            b.add(c);
        program(b);
    };
    install(two);
    // This list is kept on purpose through the program changes below; it is the stale snapshot
    // under test.
    const std::vector<THelperEntry> list = RefreshHelperList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(HelperRowCurrent(list, 0));
    EXPECT_TRUE(HelperRowCurrent(list, 1));
    EXPECT_TRUE(HelperRowCurrent(list, 2)) << "the slot after the last row";
    struct Case {
        const char *name;
        std::vector<TIconCode> program;
        int staleRow;
    };
    std::vector<TIconCode> longer = two;
    // Row 1 used to reach the end of the program. With helper 7 behind it, the old row taken to
    // the end would carry that helper along.
    longer.insert(longer.end(), {EndOfLine, HelperHeader, Digit(7), EndOfLine});
    std::vector<TIconCode> renamed = two;
    // The header stays at cell 3 and only the name after it changes, so comparing positions alone
    // would not notice.
    renamed[4] = Digit(8);
    const Case cases[] = {
        {"a short program", {CmdStep}, 0},
        {"another helper after the last row", longer, 1},
        {"another name at the row's place", renamed, 0},
    };
    for (const Case &c : cases) {
        install(c.program);
        const std::vector<TIconCode> before = cells();
        // Row 0 goes to slot 2 and row 1 to slot 0, both real moves. A target that leaves the
        // order as it is would be refused anyway and prove nothing about the stale row.
        const int target = c.staleRow == 0 ? 2 : 0;
        EXPECT_FALSE(HelperRowCurrent(list, c.staleRow)) << c.name;
        EXPECT_FALSE(MoveHelper(list, c.staleRow, target)) << c.name;
        EXPECT_FALSE(CopyHelper(list, c.staleRow, target)) << c.name;
        EXPECT_FALSE(DeleteHelper(list, c.staleRow)) << c.name;
        EXPECT_EQ(cells(), before) << c.name;
    }
}

TEST_F(HelpersModelTest, MoveIsOneUndoStepAndLeavesOneCopy)
{
    program(TwoHelpers());
    const std::vector<TIconCode> before = cells();
    std::vector<THelperEntry> list = RefreshHelperList();
    // The target is a slot in front of a row, so for row 0 both slot 0 and slot 1 leave the order
    // unchanged; both are refused.
    EXPECT_FALSE(MoveHelper(list, 0, 0));
    EXPECT_FALSE(MoveHelper(list, 0, 1)) << "onto the row after it";
    ASSERT_TRUE(MoveHelper(list, 0, 2));
    list = RefreshHelperList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Value, 2);
    EXPECT_EQ(list[1].Value, 1);
    // A move takes the block out and puts it in again, so the total stays at 16 cells.
    EXPECT_EQ(cells().size(), before.size());
    ProgramEditState().Undo.Undo();
    EXPECT_EQ(cells(), before);
    // One undo emptied the stack, so the removal and the insertion were recorded as a single step.
    EXPECT_FALSE(ProgramEditState().Undo.CanUndo());
    // And back up to the first row.
    list = RefreshHelperList();
    ASSERT_TRUE(MoveHelper(list, 1, 0));
    EXPECT_EQ(RefreshHelperList()[0].Value, 2);
    ProgramEditState().Undo.Undo();
    EXPECT_EQ(cells(), before);
}

TEST_F(HelpersModelTest, CopyAndDeleteUndo)
{
    program(TwoHelpers());
    const std::vector<TIconCode> before = cells();
    std::vector<THelperEntry> list = RefreshHelperList();
    ASSERT_TRUE(CopyHelper(list, 1, 0));
    EXPECT_EQ(RefreshHelperList().size(), 3u);
    ProgramEditState().Undo.Undo();
    EXPECT_EQ(cells(), before);
    // The list from before the copy can still be used here, because the undo restored exactly the
    // cells it was made from.
    ASSERT_TRUE(DeleteHelper(list, 0));
    EXPECT_EQ(RefreshHelperList().size(), 1u);
    ProgramEditState().Undo.Undo();
    EXPECT_EQ(cells(), before);
}

TEST_F(HelpersModelTest, StatisticsOfAHelper)
{
    program(TwoHelpers());
    // Kind and value alone identify the helper; the entry does not come from a list, so the
    // definition must be searched for in the program.
    THelperEntry one;
    one.Kind = KindInteger;
    one.Value = 1;
    THelperStatistics s = HelperStatistics(one);
    EXPECT_EQ(s.Definition, 5);
    EXPECT_EQ(s.NameEnd, 6);
    // The calls at cells 0 and 14 count, the second of them inside helper 2; the definition itself
    // is not a use.
    EXPECT_EQ(s.Uses, 2);
    EXPECT_EQ(s.Cells, 5);
    // This line number counts from 1, unlike LineNumberAt, which gives 1 for the same cell 5. That
    // leaves 0 free to mean no definition.
    EXPECT_EQ(s.Line, 2);
    // A call without a definition: no line, no cells, its uses.
    program({CmdCallHelper, Digit(7), CmdCallHelper, Digit(7)});
    one.Value = 7;
    s = HelperStatistics(one);
    EXPECT_EQ(s.Definition, -1);
    EXPECT_EQ(s.Line, 0);
    EXPECT_EQ(s.Cells, 0);
    EXPECT_EQ(s.Uses, 2);
}

TEST_F(HelpersModelTest, NameRules)
{
    // A new pattern is an empty name. What may come next depends on the codes it already holds, so
    // the test changes the first code and the count by hand.
    TCodePattern name;
    EXPECT_TRUE(CanAcceptInName(name, Digit(1)));
    EXPECT_TRUE(CanAcceptInName(name, LiteralIcon));
    // Item codes are the bank times 1000 plus the number, so this is 5003; the constants below are
    // built the same way, such as 202100.
    EXPECT_TRUE(CanAcceptInName(name, 5 * 1000 + 3)) << "an item";
    EXPECT_FALSE(CanAcceptInName(name, CmdStep));
    name.Codes[0] = Digit(1);
    name.Count = 1;
    EXPECT_TRUE(CanAcceptInName(name, Digit(2)));
    EXPECT_FALSE(CanAcceptInName(name, LiteralIcon));
    // The count stays 1, so the name now consists of the literal alone.
    name.Codes[0] = LiteralIcon;
    EXPECT_FALSE(CanAcceptInName(name, Digit(2))) << "a digit after a literal";

    // A constant names a helper only when it has a name.
    TCodePattern empty;
    for (int bank : {202, 205, 208}) {
        Document().IconNames.entry(bank, 100).text = ShortString();
        EXPECT_FALSE(CanAcceptInName(empty, bank * 1000 + 100)) << bank << ": a constant without a name";
        Document().IconNames.entry(bank, 100).text = ShortString("start=3");
        EXPECT_TRUE(CanAcceptInName(empty, bank * 1000 + 100)) << bank << ": a named constant";
    }
}

TEST_F(HelpersModelTest, RenameEveryDefinitionAndCallWithOneUndo)
{
    // Calls side by side, and a shorter new name.
    program({CmdCallHelper, Digit(1), Digit(2), CmdCallHelper, Digit(1), Digit(2), EndOfLine, HelperHeader, Digit(1),
             Digit(2), EndOfLine, CmdStep});
    const std::vector<TIconCode> before = cells();
    THelperEntry name;
    name.Kind = KindInteger;
    name.Value = 12;
    TCodePattern newName;
    newName.Codes[0] = Digit(5);
    newName.Count = 1;
    // Two calls and one definition are renamed. Each loses one cell, 12 becoming 5, so the program
    // shrinks from 12 cells to 9 and every later place shifts while the rename goes on.
    EXPECT_EQ(RenameHelper(name, newName), 3);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{CmdCallHelper, Digit(5), CmdCallHelper, Digit(5), EndOfLine, HelperHeader,
                                               Digit(5), EndOfLine, CmdStep}));
    EXPECT_TRUE(Document().ProgramModified);
    ProgramEditState().Undo.Undo();
    EXPECT_EQ(cells(), before);
}

// Names are compared by value, so 0 1 2 and 1 2 are the same helper with different lengths. An
// undo that wrote one remembered spelling everywhere would change the call.
TEST_F(HelpersModelTest, UndoOfARenamePutsBackTheCellsThatStoodAtEachPlace)
{
    // The same helper 12 written as 0 1 2 in the call and as 1 2 in the definition.
    program({CmdCallHelper, Digit(0), Digit(1), Digit(2), EndOfLine, HelperHeader, Digit(1), Digit(2), EndOfLine,
             CmdStep});
    const std::vector<TIconCode> before = cells();
    THelperEntry name;
    int32_t end = 0;
    name = ReadHelperName(5, end);
    ASSERT_TRUE(SameHelper(name, ReadHelperName(0, end)));
    TCodePattern newName;
    newName.Codes[0] = Digit(5);
    newName.Count = 1;
    // The call gives up two cells and the definition one, so 10 cells become 7.
    EXPECT_EQ(RenameHelper(name, newName), 2);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{CmdCallHelper, Digit(5), EndOfLine, HelperHeader, Digit(5), EndOfLine,
                                               CmdStep}));
    // The number of steps is left open here; only the state after the last one matters.
    while (ProgramEditState().Undo.CanUndo())
        ProgramEditState().Undo.Undo();
    EXPECT_EQ(cells(), before);
}

} // namespace
} // namespace tamrie::test

namespace tamrie::test {
namespace {

// Builds a pointer over a list of fixed size. Positions are not limited to it, so callers pass
// negative or larger values to stand outside.
THelperListPointer At(int x, int y, bool taken, bool left, bool down)
{
    THelperListPointer p;
    p.X = x;
    p.Y = y;
    p.Width = 400;
    p.Height = 100; // three full rows and part of a fourth
    p.RowTaken = taken;
    p.LeftDown = left;
    p.ButtonDown = down;
    return p;
}

TEST(HelperListPointer, TheHintFollowsThePlaceAndTheTakenRow)
{
    struct Case {
        const char *name;
        THelperListPointer pointer;
        int text;
    };
    // The columns meet between 31 and 32 and between 70 and 71, so both sides of each border are
    // checked. Once a row is taken, the column no longer matters: the button and being inside or
    // outside decide, and 0 means no hint.
    const std::vector<Case> cases = {
        {"over a number", At(5, 10, false, false, false), 5081},
        {"over the last pixel of a number", At(31, 10, false, false, false), 5081},
        {"over the definition icon", At(32, 10, false, false, false), 4997},
        {"over the last pixel of the call area", At(70, 10, false, false, false), 4997},
        {"over the name", At(71, 10, false, false, false), 4998},
        {"below the rows, still on the list", At(200, 95, false, false, false), 4998},
        {"a row taken with the left button, over the list", At(200, 50, true, true, true), 5078},
        {"a row taken with the right button, over the list", At(200, 50, true, false, true), 5079},
        {"a row taken with the left button, out of the list", At(200, -5, true, true, true), 5080},
        {"a row taken with the right button, out of the list", At(200, 120, true, false, true), 0},
        {"out of the list with nothing taken", At(500, 10, false, true, true), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HelperListHint(c.pointer), c.text) << c.name;
}

// The result is the new first row. It changes by at most one for a call and stays between 0 and
// the last scroll position.
TEST(HelperListPointer, AHeldButtonAboveOrBelowTheListScrollsItByOneRow)
{
    struct Case {
        const char *name;
        THelperListPointer pointer;
        int first, last;
        bool scrollShown;
        int expected;
    };
    // Three full rows end at y 87, so 87 already scrolls down although the list is 100 high, while
    // 86 does not. A held button is enough; no row has to be taken.
    const std::vector<Case> cases = {
        {"above the list: one row up", At(10, -1, true, true, true), 3, 6, true, 2},
        {"below the last full row: one row down", At(10, 87, false, true, true), 3, 6, true, 4},
        {"on the last full row: still", At(10, 86, false, true, true), 3, 6, true, 3},
        {"inside the list: still", At(10, 40, true, true, true), 3, 6, true, 3},
        {"at the top already", At(10, -30, true, true, true), 0, 6, true, 0},
        {"at the bottom already", At(10, 300, true, true, true), 6, 6, true, 6},
        {"no button held", At(10, 300, false, false, false), 3, 6, true, 3},
        {"the scrollbar hidden", At(10, 300, true, true, true), 0, 0, false, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HelperListScroll(c.pointer, c.first, c.last, c.scrollShown), c.expected) << c.name;
}

TEST_F(HelpersModelTest, AHeldButtonOverANameShowsItsDefinitionInTheView)
{
    program(TwoHelpers());
    const std::vector<THelperEntry> list = RefreshHelperList();
    struct Case {
        const char *name;
        THelperListPointer pointer;
        int row;
        int32_t insertAt;
        int32_t line;
    };
    const std::vector<Case> cases = {
        {"over the second helper's name", At(100, 35, false, true, true), 1, -1, 3},
        {"over the first helper's name", At(100, 5, false, true, true), 0, -1, 1},
        {"over the call area", At(50, 5, false, true, true), 0, -1, 7},
        {"below the last row", At(100, 70, false, true, true), 2, -1, 7},
        {"out of the list", At(100, -5, false, true, true), -1, -1, 7},
        {"the window inserts somewhere", At(100, 35, false, true, true), 1, 4, 7},
    };
    for (const Case &c : cases) {
        // Set in every round, since the position would otherwise carry over from the case before;
        // anything but -1 here keeps the view where it is.
        HelpersState().EditInsertPosition = c.insertAt;
        EXPECT_EQ(HelperListViewLine(c.pointer, list, c.row, 7), c.line) << c.name;
    }
}

TEST(HelperPropertiesPlace, UnderTheHelpersWindowWhenShown_ElseCentredOverTheMainWindowAtItsWidth)
{
    const QSize screen(1024, 768);
    const QSize own(343, 230);
    const QRect main(100, 50, 800, 600);
    struct Case {
        const char *name;
        bool helpersShown;
        QRect helpers;
        QRect expected;
    };
    // The limit is 768 - 50 = 718. A window of height 187 at 300 gives 487 + 230 = 717, which fits
    // below; 188 gives 718, so the place becomes 300 - 230 = 70. In the last case 100 - 230 is
    // negative and is raised to 0. Centring gives 328, 235.
    const std::vector<Case> cases = {
        {"no helpers window: centred over the main window", false, QRect(50, 100, 421, 312),
         QRect(100 + (800 - 343) / 2, 50 + (600 - 230) / 2, 343, 230)},
        {"right under the helpers window", true, QRect(50, 100, 421, 312), QRect(50, 412, 343, 230)},
        {"moved left to stay on the screen", true, QRect(900, 100, 421, 312), QRect(1024 - 343, 412, 343, 230)},
        {"above it when below would reach the screen's last 50 pixels", true, QRect(50, 300, 421, 312),
         QRect(50, 300 - 230, 343, 230)},
        {"below while it ends one pixel short of them", true, QRect(50, 300, 421, 187), QRect(50, 487, 343, 230)},
        {"above when it would end just at them", true, QRect(50, 300, 421, 188), QRect(50, 70, 343, 230)},
        {"never above the screen's top", true, QRect(50, 100, 421, 500), QRect(50, 0, 343, 230)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HelperPropertiesPlace(c.helpersShown, c.helpers, main, own, screen), c.expected) << c.name;
}

} // namespace
} // namespace tamrie::test
