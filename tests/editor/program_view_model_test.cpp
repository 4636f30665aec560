/*
 * Checks how the program view turns cells into rows and columns, how it scrolls, and what its
 * painter draws, without a widget. The tests load a program, set the shared view state or control
 * state where needed, and call the hit test, scroll or paint functions, which read that state. A
 * cell is 39 pixels wide and 29 high, so the 390 by 174 view holds ten columns and six rows, and
 * the scroll arithmetic counts one more of each as visible. Painting tests use a subclass that
 * collects the draw calls, so flags can be checked cell by cell.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/command_codes.h"
#include "core/program_words.h"
#include "editor/program_view_model.h"
#include "editor/program_view_paint.h"
#include "support/editor_fixture.h"

using namespace tamrie;

namespace {

using ProgramViewModel = test::EditorFixture;

// Short names keep the cell lists readable next to the indices they are checked against.
constexpr TIconCode A = CmdStep, B = CmdLeft, C = CmdRight, E = EndOfLine, H = HelperHeader, S = EmptyField;

// A comment of 10 characters is 60 + 47 pixels wide: two columns with the fixed measure.
ProgramBuilder WideRow() { return std::move(ProgramBuilder().add(A).comment("0123456789").add({B, E, C})); }

struct HitCase {
    QPoint point;
    bool inside;
    int index, column, row;
    bool pastEnd;
};

TEST_F(ProgramViewModel, HitTest_WalksTheRowsWithTextWidths)
{
    program(WideRow());
    // Row 0: A (column 0), comment (columns 1-2), B (3), break (4); row 1: C.
    const HitCase cases[] = {
        {{5, 5}, true, 0, 0, 0, false},
        {{40, 5}, true, 1, 1, 0, false},
        {{110, 28}, true, 1, 1, 0, false},
        {{120, 5}, true, 2, 3, 0, false},
        {{160, 5}, true, 3, 4, 0, false},
        {{300, 5}, false, 3, 4, 0, false},  // past the row's end: its break
        {{10, 35}, true, 4, 0, 1, false},
        {{100, 35}, false, 4, 0, 1, false},
        {{10, 70}, false, 5, 0, 2, true},   // below the last row: the program's end
    };
    for (const HitCase &c : cases) {
        const THitResult hit = HitTestProgramView(c.point);
        EXPECT_EQ(hit.Inside, c.inside) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(hit.Index, c.index) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(hit.Column, c.column) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(hit.PastEnd, c.pastEnd) << c.point.x() << "," << c.point.y();
    }
}

TEST_F(ProgramViewModel, WhileDraggingASelection_TheHitSnapsToTheNearestBoundary)
{
    program({A, B, C});
    // During a selection drag the index means a boundary between cells, not the cell under the
    // pointer. The switch comes at half a cell: x = 19 still gives boundary 0 and 20 gives 1, and
    // one cell further 58 gives 1 and 59 gives 2.
    ProgramViewControl().DragSelecting = true;
    EXPECT_EQ(HitTestProgramView({19, 5}).Index, 0);
    EXPECT_EQ(HitTestProgramView({20, 5}).Index, 1);
    EXPECT_EQ(HitTestProgramView({58, 5}).Index, 1);
    EXPECT_EQ(HitTestProgramView({59, 5}).Index, 2);
}

TEST_F(ProgramViewModel, HitTest_CountsFromTheFirstVisibleCellAndColumn)
{
    program({A, E, B, C, E, C});
    // TopLine and TopCell describe the same place and must agree: row 1 begins at cell 2. Setting
    // them by hand bypasses the scroll functions, which update both.
    ProgramViewState().TopLine = 1;
    ProgramViewState().TopCell = 2;
    ProgramViewState().LeftColumn = 1;
    // The point is in the view's first cell, which stands for row 1, column 1 of the program.
    // Counting on from cell 2 by one column gives index 3.
    const THitResult hit = HitTestProgramView({5, 5});
    EXPECT_EQ(hit.Index, 3);
    EXPECT_EQ(ProgramViewControl().HitLine, 1);
    EXPECT_EQ(ProgramViewControl().HitColumn, 1);
}

TEST_F(ProgramViewModel, ARowBeforeAHelperLabel_EndsWithoutABreak)
{
    program({A, B, H, C});
    // The helper header opens a row by itself, so the rows are A B and H C with no break cell
    // between them. Code that looks for row ends by EndOfLine alone would miss this one.
    EXPECT_EQ(LineCount(), 2);
    EXPECT_EQ(HitTestProgramView({5, 35}).Index, 2);
    QPoint position(0, 0);
    int32_t index = 0;
    // Position and index are both updated in place. The first step goes to (39, 0) and index 1,
    // the second wraps to the next row at (0, 29) because cell 2 is the header.
    NextIconPosition(position, index);
    NextIconPosition(position, index);
    EXPECT_EQ(position, QPoint(0, 29));
    EXPECT_EQ(index, 2);
}

TEST_F(ProgramViewModel, RowStartAtY_SnapsToTheNearestRowBoundary)
{
    program({A, E, B, B, E, C});
    // The rows start at cells 0, 2 and 5. Half a row decides: y = 14 stays with row 0, 15 goes to
    // row 1, and 44, which is 29 + 15, goes to row 2. Beyond the program the answer is the cell
    // count, 6.
    EXPECT_EQ(RowStartAtY(0), 0);
    EXPECT_EQ(RowStartAtY(14), 0);
    EXPECT_EQ(RowStartAtY(15), 2);
    EXPECT_EQ(RowStartAtY(44), 5);
    EXPECT_EQ(RowStartAtY(500), 6);
}

TEST_F(ProgramViewModel, ScrollRanges_KeepFourRowsOfSlack)
{
    // An empty program gets no slack, otherwise it could be scrolled with nothing to show.
    program({});
    EXPECT_EQ(VerticalScrollMaximum(), 0);
    EXPECT_EQ(HorizontalScrollMaximum(), 0);
    ProgramBuilder b;
    for (int i = 0; i < 20; ++i)
        b.add({A, E});
    program(b);
    // 20 rows, 7 visible rows (174 / 29 + 1).
    EXPECT_EQ(VerticalScrollMaximum(), 20 - 7 + 4);
    ScrollProgramToLine(1000);
    EXPECT_EQ(ProgramViewState().TopLine, 20 - 7 + 4);
    EXPECT_EQ(ProgramViewState().TopCell, 2 * (20 - 7 + 4));
    ScrollProgramToLine(-3);
    EXPECT_EQ(ProgramViewState().TopLine, 0);
    EXPECT_EQ(ProgramViewState().TopCell, 0);
    // A page is two rows less than the visible count, so some rows stay in sight, but it is at
    // least 1 so that a tiny view can still page.
    EXPECT_EQ(ScrollPageStep(7), 5);
    EXPECT_EQ(ScrollPageStep(2), 1);
}

TEST_F(ProgramViewModel, ScrollToColumn_IsClampedByTheWidestRow)
{
    ProgramBuilder b;
    for (int i = 0; i < 30; ++i)
        b.add(A);
    program(b);
    ScrollProgramToColumn(1000);
    // The widest row has 29 columns before its last cell; 11 columns are visible.
    EXPECT_EQ(ProgramViewState().LeftColumn, Document().ProgramWidestLine + 2 - 11);
    // The return value tells whether the view moved. It is false here because the column is
    // already at its maximum.
    EXPECT_FALSE(ScrollProgramToColumn(1000));
    ScrollProgramToColumn(-1);
    EXPECT_EQ(ProgramViewState().LeftColumn, 0);
}

TEST_F(ProgramViewModel, EnsureCellVisible_KeepsTwoCellsFromTheEdges)
{
    ProgramBuilder b;
    for (int i = 0; i < 40; ++i)
        b.add({A, A, A, A, A, A, A, A, A, A, A, A, A, A, A, A, E});
    program(b);
    EnsureCellVisible(12, 8);
    EXPECT_EQ(ProgramViewState().LeftColumn, 12 - 11 + 2);
    EXPECT_EQ(ProgramViewState().TopLine, 8 - 7 + 2);
}

// Records what the painter draws instead of drawing it.
class RecordingPainter final : public TProgramViewPainter {
public:
    struct Cell {
        TIconCode code;
        int column, row, flags;
        bool selected, crossed;
    };
    using TProgramViewPainter::TProgramViewPainter;
    std::vector<Cell> cells;

protected:
    // The base class works out flags, selection and crossing, then calls this for the cells it
    // shows. Column and row are relative to the view, not to the program. The vector's index
    // equals the program index only if the whole program is in view.
    void DrawProgramViewIcon(TIconCode code, int32_t column, int flags, bool selected, bool crossed,
                             int32_t row) override
    {
        cells.push_back({code, column, row, flags, selected, crossed});
    }
};

TEST_F(ProgramViewModel, Paint_MarksCommentsBlocksAndTheSelection)
{
    // With whole commands off no join flags are set, and with errors off statement faults are not
    // marked. What remains is block depth, crossing and the mark for an unmatched block end.
    settings->WholeCommands = false;
    settings->ShowErrors = false;
    program({BlockOpen, E, A, LineCommentIcon, B, E, BlockCommentBegin, BlockOpen, BlockCommentEnd, BlockClose,
             BlockClose});
    // The range is half open: cell 2 is selected and cell 3 is not.
    select(2, 3);
    TRaster view(390, 174);
    RecordingPainter painter(view);
    painter.Paint(WholeViewRequest());
    ASSERT_EQ(painter.cells.size(), 11u);
    // The depth sits above the join and error bits in the flags, so shifting them out leaves the
    // number of open blocks.
    const auto depth = [&](int i) { return painter.cells[static_cast<size_t>(i)].flags >> BlockDepthShift; };
    EXPECT_EQ(depth(0), 0); // the block's own bracket counts the blocks around it
    EXPECT_EQ(depth(2), 1);
    EXPECT_TRUE(painter.cells[2].selected);
    EXPECT_FALSE(painter.cells[3].selected);
    EXPECT_TRUE(painter.cells[3].crossed);   // the line comment icon
    EXPECT_TRUE(painter.cells[4].crossed);   // behind it to the row's end
    EXPECT_FALSE(painter.cells[5].crossed);  // the break is not
    EXPECT_TRUE(painter.cells[6].crossed);   // a block comment from its opening
    EXPECT_TRUE(painter.cells[7].crossed);   // a bracket inside counts nothing
    EXPECT_EQ(depth(7), 0);
    EXPECT_TRUE(painter.cells[8].crossed);   // through its closing
    EXPECT_EQ(depth(9), 0);
    EXPECT_EQ(painter.cells[9].flags & ErrorMarkFlag, 0);
    // This mark appears although ShowErrors is off, so it does not depend on that setting.
    EXPECT_NE(painter.cells[10].flags & ErrorMarkFlag, 0); // a block end with no block open
    EXPECT_EQ(painter.cells[2].row, 1);
    EXPECT_EQ(painter.cells[6].row, 2);
}

TEST_F(ProgramViewModel, Paint_DrawsEmptyFieldsAfterALineSplitAsContinuations)
{
    program({A, LineSplit, S, S, B, S});
    TRaster view(390, 174);
    RecordingPainter painter(view);
    painter.Paint(WholeViewRequest());
    ASSERT_EQ(painter.cells.size(), 6u);
    // Only the empty fields directly behind the split change. Once B has been drawn, the field
    // after it keeps its own icon.
    EXPECT_EQ(painter.cells[2].code, ContinuationIcon);
    EXPECT_EQ(painter.cells[3].code, ContinuationIcon);
    EXPECT_EQ(painter.cells[5].code, S);
}

TEST_F(ProgramViewModel, Paint_JoinsTheCellsOfAStatementAndMarksItsFault)
{
    // An item whose bracket is not closed: the statement runs to its last icon, which is marked.
    program({AnyObject, ParenOpen, DigitIcon(0), CmdStep, CmdStep});
    TRaster view(390, 174);
    RecordingPainter painter(view);
    painter.Paint(WholeViewRequest());
    ASSERT_EQ(painter.cells.size(), 5u);
    // The mask 7 keeps the two join flags and the error mark and drops the block depth. Inner
    // cells of a statement join on both sides, its ends on one.
    EXPECT_EQ(painter.cells[0].flags & 7, JoinRightFlag);
    EXPECT_EQ(painter.cells[1].flags & 7, JoinLeftFlag | JoinRightFlag);
    EXPECT_EQ(painter.cells[2].flags & 7, JoinLeftFlag | ErrorMarkFlag);
    EXPECT_EQ(painter.cells[3].flags & 7, 0);
    EXPECT_EQ(painter.cells[4].flags & 7, 0);

    settings->ShowErrors = false;
    RecordingPainter quiet(view);
    quiet.Paint(WholeViewRequest());
    // The join stays when the mark goes, so the two settings act independently. A new painter is
    // used for each pass because the recorded cells pile up.
    EXPECT_EQ(quiet.cells[2].flags & 7, JoinLeftFlag);

    // Without whole commands no joins are drawn, but faults are still marked.
    settings->ShowErrors = true;
    settings->WholeCommands = false;
    RecordingPainter plain(view);
    plain.Paint(WholeViewRequest());
    EXPECT_EQ(plain.cells[0].flags & 7, 0);
    EXPECT_EQ(plain.cells[2].flags & 7, ErrorMarkFlag);
}

TEST_F(ProgramViewModel, Paint_DrawsOnlyVisibleCellsAndFillsTheRestBlack)
{
    ProgramBuilder b;
    for (int i = 0; i < 30; ++i)
        b.add({A, A, A, A, A, A, A, A, A, A, A, A, A, A, A, E});
    program(b);
    ScrollProgramToLine(3);
    ProgramViewState().LeftColumn = 10;
    // The raster starts out white, so a pixel the painter leaves alone would show up in the check
    // below.
    TRaster view(390, 174, 0xFFFFFFFF);
    RecordingPainter painter(view);
    painter.Paint(WholeViewRequest());
    // Columns 10 to 15 of rows 3 to 8.
    EXPECT_EQ(painter.cells.size(), 6u * 6u);
    EXPECT_EQ(painter.cells.front().column, 0);
    EXPECT_EQ(painter.cells.front().row, 0);
    EXPECT_EQ(view.pixel(389, 10), kOpaque); // right of the row's break
}

TEST_F(ProgramViewModel, EmptyProgram_PaintsAllBlack)
{
    program({});
    TRaster view(390, 174, 0xFFFFFFFF);
    TProgramViewPainter painter(view);
    painter.Paint(WholeViewRequest());
    EXPECT_EQ(view, TRaster(390, 174));
}

} // namespace
