/*
 * Checks block delete, move, copy and indent, undo, view jumps and text insertion by running the
 * commands on small programs and comparing the cells left behind. A test installs a program, sets
 * a selection or an insert position, runs the command, and then reads the program buffer, the
 * selection or the view state. The commands take no program argument and work on this shared
 * state, so the selection and insert position have to be set after the program they refer to.
 * Questions to the user go to a scripted host, which supplies the answers and records what was
 * asked.
 */
#include <gtest/gtest.h>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/text_table.h"
#include "editor/edit_commands.h"
#include "editor/program_edit.h"
#include "platform/host.h"
#include "support/editor_fixture.h"
#include "support/scripted_host.h"

using namespace tamrie;

namespace {

using EditCommands = test::EditorFixture;

// E ends a row and takes up a cell itself, so cell indexes run on across rows: in {A, B, C, E, D}
// the break is cell 3 and D is cell 4.
constexpr TIconCode A = CmdStep, B = CmdLeft, C = CmdRight, D = CmdHide, E = EndOfLine, H = HelperHeader;

TEST_F(EditCommands, DeleteThenUndo_GivesTheBlockBack)
{
    program({A, B, C, E, D});
    // The end of a selection is exclusive: 1 to 3 takes B and C, and the break in cell 3 stays.
    select(1, 3);
    DeleteSelectedBlock(TDeleteSender::DeleteItem);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, E, D}));
    EXPECT_FALSE(ProgramViewState().hasSelection());
    EXPECT_TRUE(Document().ProgramModified);
    ASSERT_TRUE(CanUndoLastEdit());
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, C, E, D}));
    // Undo holds no earlier step here, so after the block is back there is nothing left to undo.
    EXPECT_FALSE(CanUndoLastEdit());
}

TEST_F(EditCommands, DeletingABlockOutOfView_AsksAndNoKeepsIt)
{
    ProgramBuilder builder;
    // Forty rows of two cells make 80 cells, and the selection of 0 to 60 spans 30 rows, more than
    // the view shows.
    for (int i = 0; i < 40; ++i)
        builder.add({A, E});
    program(builder);
    test::ScriptedHost host;
    TScopedHost hostInstalled(host);
    host.answer(TMsgAnswer::No);
    select(0, 60);
    DeleteSelectedBlock(TDeleteSender::DeleteItem);
    EXPECT_EQ(ProgramBuffer().count, 80);
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].message.Caption, QString::fromUtf8("Usunięcie bloku"));
    // Clearing the program never asks.
    DeleteSelectedBlock(TDeleteSender::ClearProgram);
    // 80 less the 60 selected cells leaves 20, which also proves that the refused delete kept the
    // selection. The count of questions stays at the one asked before.
    EXPECT_EQ(ProgramBuffer().count, 20);
    EXPECT_EQ(host.asked().size(), 1u);
}

TEST_F(EditCommands, AShownBlock_IsDeletedWithoutAQuestion)
{
    program({A, B, E, C});
    test::ScriptedHost host;
    TScopedHost hostInstalled(host);
    // The block holds B and the row break, so deleting it joins C to the first row.
    select(1, 3);
    DeleteSelectedBlock(TDeleteSender::DeleteItem);
    EXPECT_TRUE(host.asked().empty());
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, C}));
}

// One move: the block from..to with an exclusive end, and the place to put it, counted in cells
// before the block is taken out. The selection is the one expected on the moved block afterwards.
struct MoveCase {
    const char *what;
    int from, to, place;
    bool newLine;
    std::vector<TIconCode> result;
    std::pair<int, int> selection;
};

TEST_F(EditCommands, MoveHere_InBothDirections_IsUndoneInOneStep)
{
    // Forwards, place 5 drops to 3 once the two cells before it are gone, so A and B end up
    // selected at 3 to 5. Backwards, place 1 lies before the block and needs no correction. Below
    // the last row, the four remaining cells get an extra break at 4, which puts the block at 5 to
    // 7.
    const MoveCase cases[] = {
        {"forwards", 0, 2, 5, false, {C, E, D, A, B, E}, {3, 5}},
        {"backwards", 3, 5, 1, false, {A, E, D, B, C, E}, {1, 3}},
        {"below the last row", 0, 2, 6, true, {C, E, D, E, E, A, B}, {5, 7}},
    };
    for (const MoveCase &c : cases) {
        program({A, B, C, E, D, E});
        select(c.from, c.to);
        ProgramViewControl().InsertPosition = c.place;
        ProgramViewControl().InsertOnNewLine = c.newLine;
        ASSERT_TRUE(MoveBlockHere()) << c.what;
        EXPECT_EQ(cells(), c.result) << c.what;
        EXPECT_EQ(selection(), c.selection) << c.what;
        // A move both removes and inserts cells, and may add a break; a single undo has to reverse
        // all of it.
        UndoLastEdit();
        EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, C, E, D, E})) << c.what;
    }
}

TEST_F(EditCommands, MoveIntoTheBlockItself_IsRefused)
{
    program({A, B, C, E});
    select(0, 3);
    // Place 1 lies inside the block 0 to 3, so there would be no target left once the block is
    // taken out. The refusal must come before any cell changes.
    ProgramViewControl().InsertPosition = 1;
    EXPECT_FALSE(MoveBlockHere());
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, C, E}));
}

TEST_F(EditCommands, CopyHere_GivesCommentsTextsOfTheirOwn_AndUndoTakesTheCopyOut)
{
    program(ProgramBuilder().add(A).comment("uwaga").add(E));
    const TIconCode comment = ProgramBuffer()[1];
    select(0, 2);
    ProgramViewControl().InsertPosition = 3;
    ASSERT_TRUE(CopyBlockHere());
    ASSERT_EQ(ProgramBuffer().count, 5);
    EXPECT_EQ(ProgramBuffer()[3], A);
    // The copied comment needs a code of its own, otherwise editing the text of one would change
    // the other. The code modulo 100000 is the key into the text table, where the new entry holds
    // the same text.
    EXPECT_NE(ProgramBuffer()[4], comment);
    EXPECT_EQ(TextTableEntry(ProgramBuffer()[4] % 100000).text.str(), "uwaga");
    UndoLastEdit();
    EXPECT_EQ(ProgramBuffer().count, 3);
}

TEST_F(EditCommands, CopyPastTheLimit_IsRefused)
{
    ProgramBuilder builder;
    // One free cell remains and the block has two, so the copy is refused as a whole instead of
    // being cut to fit.
    for (int i = 0; i < MaxProgramWords - 1; ++i)
        builder.add(A);
    program(builder);
    select(0, 2);
    ProgramViewControl().InsertPosition = 0;
    EXPECT_FALSE(CopyBlockHere());
    EXPECT_EQ(ProgramBuffer().count, MaxProgramWords - 1);
}

TEST_F(EditCommands, SelectAllOnAnEmptyProgram_LeavesDeleteDisabled)
{
    program({});
    SelectAllCells();
    // An empty program gives the empty range 0 to 0, which must not count as something to delete.
    EXPECT_EQ(selection(), std::make_pair(0, 0));
    EXPECT_FALSE(EditCommandEnabled(TEditCommand::Delete));
    EXPECT_FALSE(EditCommandEnabled(TEditCommand::SelectAll));
    program({A, B});
    SelectAllCells();
    EXPECT_EQ(selection(), std::make_pair(0, 2));
    EXPECT_TRUE(EditCommandEnabled(TEditCommand::Delete));
}

TEST_F(EditCommands, IndentRows_OnlyForWholeRows)
{
    program({A, E, B, E});
    // Cell 0 without its break in cell 1 is only part of a row, so indenting is refused; 0 to 4
    // covers both rows with their breaks.
    select(0, 1);
    EXPECT_FALSE(RunEditCommand(TEditCommand::IndentRows));
    select(0, 4);
    EXPECT_TRUE(RunEditCommand(TEditCommand::IndentRows));
    EXPECT_EQ(cells(), (std::vector<TIconCode>{EmptyField, A, E, EmptyField, B, E}));
    // One empty field per row widens the selection from four cells to six, so the unindent that
    // follows still sees whole rows.
    EXPECT_EQ(selection(), std::make_pair(0, 6));
    EXPECT_TRUE(RunEditCommand(TEditCommand::UnindentRows));
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, E, B, E}));
    // Indent and unindent are separate undo steps: this takes back only the unindent.
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{EmptyField, A, E, EmptyField, B, E}));
}

TEST_F(EditCommands, MarkedPosition_JumpsToTheFirstHelperAndBack)
{
    ProgramBuilder builder;
    for (int i = 0; i < 30; ++i)
        builder.add({A, E});
    // The helper header follows 30 rows of two cells, so it stands in row 30 at cell 60.
    builder.add({H, B, E});
    for (int i = 0; i < 20; ++i)
        builder.add({C, E});
    program(builder);
    JumpToMarkedPosition();
    EXPECT_EQ(ProgramViewState().TopLine, 30);
    EXPECT_EQ(ProgramViewState().TopCell, 60);
    JumpToMarkedPosition();
    EXPECT_EQ(ProgramViewState().TopLine, 0);
}

TEST_F(EditCommands, ShiftMarkedPosition_NeverBeforeTheChange)
{
    // A change at 4 lies before the mark, so 10 moves to 13. Removing 20 at 8 would give -7, and
    // the mark stops at 8, the place of the change. A change at 9 lies behind the mark and leaves
    // it alone.
    ProgramEditState().MarkedPosition = 10;
    ShiftMarkedPosition(4, 3);
    EXPECT_EQ(ProgramEditState().MarkedPosition, 13);
    ShiftMarkedPosition(8, -20);
    EXPECT_EQ(ProgramEditState().MarkedPosition, 8);
    ShiftMarkedPosition(9, 5);
    EXPECT_EQ(ProgramEditState().MarkedPosition, 8);
}

TEST_F(EditCommands, EveryCommandOfTheTableHasAShortcutOrACaption)
{
    for (const TEditCommandInfo &info : EditCommandTable())
        EXPECT_TRUE(info.CaptionText >= 0 || std::string(info.Shortcut).size() > 0);
    EXPECT_STREQ(EditCommandTable()[0].Shortcut, "Ctrl+Z");
}

} // namespace

namespace {

TEST_F(EditCommands, InsertComment_PutsAFreshEmptyElementAndOpensItsEdit)
{
    program(ProgramBuilder().comment("stary").add(A));
    ProgramViewControl().InsertPosition = 1;
    // The insertion creates an empty text entry under a new key and leaves the inline edit open on
    // that cell, marked as inserted for the edit.
    ASSERT_TRUE(InsertCommentOrLiteral(TTextElementItem::Comment));
    ASSERT_EQ(ProgramBuffer().count, 3);
    const TIconCode inserted = ProgramBuffer()[1];
    EXPECT_TRUE(IsCommentCode(inserted));
    EXPECT_NE(inserted, ProgramBuffer()[0]);
    EXPECT_TRUE(TextTableEntry(inserted % 100000).text.empty());
    EXPECT_TRUE(InlineEditState().InsertedForEdit);
    EXPECT_EQ(InlineEditState().Index, 1);
    EXPECT_EQ(InlineEditState().Word, inserted);
}

TEST_F(EditCommands, InsertLiteral_TakesTheLiteralRange)
{
    program({A});
    // The position lies beyond the one-cell program; the literal is appended at cell 1 and no gap
    // is filled.
    ProgramViewControl().InsertPosition = 5;
    ASSERT_TRUE(InsertCommentOrLiteral(TTextElementItem::Literal));
    EXPECT_EQ(ProgramBuffer()[1], 310000);
    EXPECT_TRUE(IsLiteralCode(ProgramBuffer()[1]));
}

TEST_F(EditCommands, EditItem_OnlyForATextElement)
{
    program({A});
    // Cell 0 is a command and has no text to edit, so nothing is inserted either.
    ProgramViewControl().InsertPosition = 0;
    EXPECT_FALSE(InsertCommentOrLiteral(TTextElementItem::Edit));
    EXPECT_EQ(ProgramBuffer().count, 1);
}

} // namespace

namespace {

TEST_F(EditCommands, Back_ReturnsToTheStoredRowAndThenToWhereItCameFrom)
{
    ProgramBuilder builder;
    for (int i = 0; i < 40; ++i)
        builder.add({A, E});
    program(builder);
    SetBackPosition(10);
    // Returning swaps the stored row with the current top row: 10 is shown and 0 is stored, so a
    // second call goes back the other way.
    ReturnToBackPosition();
    EXPECT_EQ(ProgramViewState().TopLine, 10);
    EXPECT_EQ(ProgramEditState().BackPosition, 0);
    ReturnToBackPosition();
    EXPECT_EQ(ProgramViewState().TopLine, 0);
    EXPECT_EQ(ProgramEditState().BackPosition, 10);
}

TEST_F(EditCommands, UndoAfterTheProgramWasReplaced_NeverReadsOutsideIt)
{
    program({A, B, C, E});
    select(0, 2);
    ProgramViewControl().InsertPosition = 4;
    ASSERT_TRUE(CopyBlockHere());
    // The copy filled cells 4 and 5, which this one-cell program does not have. Undo must not
    // reach for them, whatever it does with the one cell.
    program({A});
    UndoLastEdit();
    EXPECT_LE(ProgramBuffer().count, 1);
}

TEST_F(EditCommands, LoadingAnotherProgram_DropsTheOldProgramsUndo)
{
    program({A, B, C, E});
    select(0, 2);
    DeleteSelectedBlock(TDeleteSender::DeleteItem);
    IndentLines(0, 1, 1, true);
    ProgramEditState().MarkedPosition = 3;
    ASSERT_TRUE(CanUndoLastEdit());
    program({D});
    // The reset drops the undo steps and sets the mark to -1, meaning none; the undo after it must
    // then leave the new program untouched.
    EditorServices().ResetRunViewState();
    EXPECT_FALSE(CanUndoLastEdit());
    EXPECT_EQ(ProgramEditState().MarkedPosition, -1);
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{D}));
}

} // namespace
