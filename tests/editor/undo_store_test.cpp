/*
 * Checks that undo records bring a program and its state back after deletions, indentations and
 * replacements. An edit leaves a record in the undo store of ProgramEditState(), and Undo() takes
 * back the newest one first, restoring cells, selection and the modified flag. Two tests push
 * records by hand instead of through an editing command.
 */
#include <gtest/gtest.h>

#include "core/command_codes.h"
#include "editor/program_edit.h"
#include "editor/undo_store.h"
#include "support/editor_fixture.h"

using namespace tamrie;

namespace {

using UndoStore = test::EditorFixture;

constexpr TIconCode A = CmdStep, B = CmdLeft, C = CmdRight, E = EndOfLine, S = EmptyField;

TEST_F(UndoStore, UndoOfADeletionAtTheEnd_AppendsTheCellsAgainWithTheSelection)
{
    program({A, B, C});
    select(1, 3);
    DeleteCells(1, 2, true);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A}));
    // Moves the selection away first, so that 1 to 3 can only come back out of the record.
    SetSelection(0, 0);
    ProgramEditState().Undo.Undo();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, C}));
    EXPECT_EQ(selection(), std::make_pair(1, 3));
    EXPECT_FALSE(ProgramEditState().Undo.CanUndo());
}

TEST_F(UndoStore, DeletionOfTwentyThousandCells_ComesBackExactly)
{
    ProgramBuilder builder;
    for (int i = 0; i < 25000; ++i)
        builder.add(i % 7 == 6 ? E : DigitIcon(i % 10));
    program(builder);
    const std::vector<TIconCode> before = cells();
    DeleteCells(3000, 20000, true);
    ASSERT_EQ(ProgramBuffer().count, 5000);
    ProgramEditState().Undo.Undo();
    EXPECT_EQ(cells(), before);
}

TEST_F(UndoStore, TwoIndentations_AreUndoneInReverseOrder)
{
    program({A, E, B, E, C});
    const std::vector<TIconCode> before = cells();
    IndentLines(0, 3, 1, true);
    const std::vector<TIconCode> once = cells();
    // Positions count the cells as they are after the first call: {S, A, E, S, B, E, C}, where 3
    // to 5 is the second line's S and B.
    IndentLines(3, 5, 2, true);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{S, A, E, S, S, S, B, E, C}));
    ProgramEditState().Undo.Undo();
    EXPECT_EQ(cells(), once);
    ProgramEditState().Undo.Undo();
    EXPECT_EQ(cells(), before);
}

TEST_F(UndoStore, ReplacementAtSeveralPlaces_IsUndoneAtOnce)
{
    program({A, B, E, A, B, E, C});
    TCodePattern replaced;
    replaced.Count = 2;
    replaced.Codes[0] = A;
    replaced.Codes[1] = B;
    TCodePattern replacement;
    replacement.Count = 1;
    replacement.Codes[0] = C;
    TUndoNode *node = ProgramEditState().Undo.PushReplacement(replaced, 1);
    ReplaceCellsAt(0, replacement, 2);
    tUndo::AddReplacementPosition(node, 0);
    // The first replacement took one cell away, so the second A, B pair, once at 3, now starts at
    // 2; the record holds positions in this shortened program.
    ReplaceCellsAt(2, replacement, 2);
    tUndo::AddReplacementPosition(node, 2);
    ASSERT_EQ(cells(), (std::vector<TIconCode>{C, E, C, E, C}));
    ProgramEditState().Undo.Undo();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, E, A, B, E, C}));
}

TEST_F(UndoStore, UndoingEveryEditSinceASave_LeavesTheProgramUnmodified)
{
    program({A, B, C});
    SetProgramModified(false);
    DeleteCells(0, 1, true);
    // The first deletion was recorded while the flag was false, the next is recorded while it is
    // true, hence true after one Undo and false after two.
    SetProgramModified(true);
    DeleteCells(0, 1, true);
    ProgramEditState().Undo.Undo();
    EXPECT_TRUE(Document().ProgramModified);
    ProgramEditState().Undo.Undo();
    EXPECT_FALSE(Document().ProgramModified);
}

TEST_F(UndoStore, OldestRecordsAreForgottenBeyondTheCap)
{
    program({A});
    for (int i = 0; i < tUndo::MaxNodes + 5; ++i)
        ProgramEditState().Undo.PushIndent(0, 0, 1);
    EXPECT_EQ(ProgramEditState().Undo.Count(), tUndo::MaxNodes);
}

} // namespace
