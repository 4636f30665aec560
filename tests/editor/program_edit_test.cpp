/*
 * Tests the edits on a program held as one flat run of icon codes: inserting the insert buffer,
 * deleting cells, indenting rows, and measuring row ranges and the selection. A test sets a
 * program and, where it matters, a selection, fills the buffer, calls the edit and compares what
 * cells() and selection() give back. Rows exist just as stretches between EndOfLine codes, so an
 * edit shifts all later positions and the selection has to follow. Positions count from 0, and the
 * end of a selection is the cell after its last one.
 */
#include <gtest/gtest.h>

#include "core/command_codes.h"
#include "core/text_table.h"
#include "editor/program_edit.h"
#include "support/editor_fixture.h"

using namespace tamrie;

namespace {

using ProgramEdit = test::EditorFixture;

constexpr TIconCode A = CmdStep, B = CmdLeft, C = CmdRight, E = EndOfLine, S = EmptyField, H = HelperHeader,
                    Open = BlockOpen, Close = BlockClose;

// Empties the buffer before appending, since an insert leaves its contents in place and the next
// codes would otherwise be added to them.
void Buffer(std::initializer_list<TIconCode> codes)
{
    InsertBufferFree();
    for (TIconCode c : codes)
        InsertBufferAppend(c);
}

TEST_F(ProgramEdit, InsertBeyondTheEnd_Appends)
{
    program({A, B});
    Buffer({C, C});
    EXPECT_EQ(InsertBufferIntoProgram(99), 2);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, C, C}));
    EXPECT_TRUE(Document().ProgramModified);
    EXPECT_EQ(ProgramEditState().InsertBuffer.size(), 2u);
}

TEST_F(ProgramEdit, InsertMovesTheSelectionEndsAtOrAfterThePlace)
{
    program({A, B, C});
    select(1, 2);
    Buffer({E});
    // Position 1 is at the place and 2 after it, so both move by the one inserted cell and the
    // selection still covers B.
    InsertBufferIntoProgram(1);
    EXPECT_EQ(selection(), std::make_pair(2, 3));
}

TEST_F(ProgramEdit, InsertPastTheLimit_ChangesNothing)
{
    ProgramBuilder builder;
    for (int i = 0; i < MaxProgramWords - 1; ++i)
        builder.add(A);
    program(builder);
    Buffer({B, B});
    // One cell is free and the buffer holds two: the insert is refused whole instead of taking the
    // first code.
    EXPECT_EQ(InsertBufferIntoProgram(0), 0);
    EXPECT_EQ(ProgramBuffer().count, MaxProgramWords - 1);
    Buffer({B});
    EXPECT_EQ(InsertBufferIntoProgram(0), 1);
    EXPECT_EQ(ProgramBuffer().count, MaxProgramWords);
}

TEST_F(ProgramEdit, EmptyBufferOrNegativePlace_InsertsNothing)
{
    program({A});
    InsertBufferFree();
    EXPECT_EQ(InsertBufferIntoProgram(0), 0);
    Buffer({B, C});
    // The result is the buffer's size, 2, while the program keeps its one cell, so a result above
    // 0 does not prove an insert.
    EXPECT_EQ(InsertBufferIntoProgram(-1), 2);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A}));
}

TEST_F(ProgramEdit, BufferSetGivesACommentATextOfItsOwn)
{
    program(ProgramBuilder().comment("ala"));
    const TIconCode original = ProgramBuffer()[0];
    InsertBufferCreate(1);
    InsertBufferSet(0, original);
    // Index 5 lies outside the one-cell buffer; the call has to leave cell 0 as it was.
    InsertBufferSet(5, A);
    const TIconCode copy = ProgramEditState().InsertBuffer[0];
    EXPECT_NE(copy, original);
    EXPECT_EQ(TextTableEntry(copy % 100000).text.str(), "ala");
}

TEST_F(ProgramEdit, BufferCopyToPutsTheBufferInFront)
{
    Buffer({A, B});
    TIconCode strip[4] = {C, E, 0, 0};
    // The strip has four cells with two in use; C and E move two places right to make way.
    EXPECT_EQ(InsertBufferCopyTo(strip, 4, 2), 2);
    EXPECT_EQ(std::vector<TIconCode>(strip, strip + 4), (std::vector<TIconCode>{A, B, C, E}));
}

struct DeleteCase {
    int position, count;
    std::vector<TIconCode> left;
    std::pair<int, int> selection;
};

TEST_F(ProgramEdit, DeleteCells_ClampsAndClosesTheSelection)
{
    const DeleteCase cases[] = {
        {1, 2, {A, E}, {1, 2}},        // the selection [1,4) loses the two cells
        {2, 99, {A, B}, {1, 2}},       // a count beyond the rest deletes to the end
        {-5, 1, {B, C, E}, {0, 3}},    // a position before the start is the start
        {9, 1, {A, B, C}, {1, 3}},     // beyond the end: the last cell
        {1, 0, {A, B, C, E}, {1, 4}},  // nothing for a count of 0
    };
    for (const DeleteCase &c : cases) {
        program({A, B, C, E});
        select(1, 4);
        DeleteCells(c.position, c.count, false);
        EXPECT_EQ(cells(), c.left) << c.position << "," << c.count;
        EXPECT_EQ(selection(), c.selection) << c.position << "," << c.count;
    }
}

TEST_F(ProgramEdit, IndentSkipsTheHelperLabelRow)
{
    program({A, E, H, B, E, C});
    IndentLines(0, 5, 1, true);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{S, A, E, H, B, E, S, C}));
}

TEST_F(ProgramEdit, UnindentTakesAtMostTheCommonIndentation_AndLeavesTheHelperLabelRow)
{
    program({S, S, A, E, H, B, E, S, C});
    // The two ordinary rows are indented by 2 and 1, so the wanted 3 is cut to 1. The helper row
    // has no indentation but does not lower that minimum to 0.
    IndentLines(0, 8, -3, true);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{S, A, E, H, B, E, C}));
    ProgramEditState().Undo.Undo();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{S, S, A, E, H, B, E, S, C}));
}

TEST_F(ProgramEdit, IndentKeepsTheSelectionOnTheIndentedRows)
{
    program({A, E, B, E, C});
    select(2, 4);
    IndentLines(2, 3, 2, false);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, E, S, S, B, E, C}));
    // The start stays at 2 although two fields go in there, unlike with a plain insert, so the
    // selection takes in the new fields; the end moves from 4 to 6.
    EXPECT_EQ(selection(), std::make_pair(2, 6));
}

struct AutoIndentCase {
    const char *what;
    std::vector<TIconCode> program;
    int first, last;
    std::vector<TIconCode> result;
};

TEST_F(ProgramEdit, AutoIndent_FollowsTheRowAbove)
{
    // The expected indentation is that of the row above, plus one after a block begin and minus
    // one after a block end: 1 + 1 = 2 in the last case, 1 - 1 = 0 under the block end.
    const AutoIndentCase cases[] = {
        {"after a block begin", {A, Open, E, B, E}, 3, 4, {A, Open, E, S, B, E}},
        {"after a block begin and an empty field", {A, Open, S, E, B, E}, 4, 5, {A, Open, S, E, S, B, E}},
        {"under an indented row", {S, S, A, E, B, E}, 4, 5, {S, S, A, E, S, S, B, E}},
        {"after a block end", {S, Close, E, B, E}, 3, 4, {S, Close, E, B, E}},
        {"a helper label row", {A, E, H, B}, 2, 3, {A, E, H, B}},
        {"a dropped break indents the row after it", {S, Open, E, B, E}, 2, 2, {S, Open, E, S, S, B, E}},
    };
    for (const AutoIndentCase &c : cases) {
        ProgramBuilder builder;
        for (TIconCode code : c.program)
            builder.add(code);
        program(builder);
        AutoIndentRows(c.first, c.last);
        EXPECT_EQ(cells(), c.result) << c.what;
    }
}

TEST_F(ProgramEdit, AutoIndentOff_LeavesTheRows)
{
    Settings().AutoIndent = false;
    program({A, Open, E, B, E});
    AutoIndentRows(3, 4);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, Open, E, B, E}));
}

TEST_F(ProgramEdit, WholeLineRanges)
{
    program({A, B, E, C, E, H, A});
    EXPECT_TRUE(IsWholeLineRange(0, 2));
    EXPECT_TRUE(IsWholeLineRange(3, 4));
    EXPECT_TRUE(IsWholeLineRange(0, 4));
    EXPECT_FALSE(IsWholeLineRange(1, 2));
    EXPECT_FALSE(IsWholeLineRange(0, 1));
    // The last row has no line end; the end of the program closes it.
    EXPECT_TRUE(IsWholeLineRange(5, 6));
    EXPECT_FALSE(IsWholeLineRange(3, 2));
}

TEST_F(ProgramEdit, SelectionBounds_CoverTheSelectedRows)
{
    program({A, E, S, B, C, E, S, S, A, E});
    select(2, 10);
    const QRect r = SelectionBounds();
    // The selected rows start with one and two empty fields, so the left edge skips the one they
    // share, 39 pixels wide. QRect's right and bottom are the last pixels inside, hence the + 1
    // below.
    EXPECT_EQ(r.left(), 39);
    EXPECT_EQ(r.top(), 29);
    EXPECT_EQ(r.right() + 1, 4 * 39);
    EXPECT_EQ(r.bottom() + 1, 3 * 29);
}

} // namespace
