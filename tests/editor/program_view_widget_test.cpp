// The program view on the offscreen platform, driven by mouse and key events as a child would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <memory>

#include "core/command_codes.h"
#include "core/text_table.h"
#include "editor/program_view_model.h"
#include "editor/program_view_paint.h"
#include "editor/program_view_widget.h"
#include "platform/host.h"
#include "support/editor_fixture.h"
#include "support/scripted_host.h"

using namespace tamrie;

namespace {

constexpr TIconCode A = CmdStep, B = CmdLeft, C = CmdRight, E = EndOfLine, S = EmptyField;

// Holds a live widget on top of the editor fixture. Tests send it events and then compare its
// raster with freshPaint(), which catches partial updates that leave stale pixels behind.
struct ProgramViewWidgetTest : test::EditorFixture {
    std::unique_ptr<TProgramViewWidget> view;

    // The program is loaded before the widget exists, and the widget is attached so that editor
    // services reach it. The size leaves a canvas of exactly ten columns and six rows beside the
    // scroll bars, so pixel positions in the tests map to known cells. Pending events are
    // processed before the layout is computed, because showing and resizing have to take effect
    // first.
    void open(const ProgramBuilder &builder)
    {
        program(builder);
        view = std::make_unique<TProgramViewWidget>();
        services.AttachView(view.get());
        view->resize(10 * 39 + view->VerticalBar()->sizeHint().width(), 6 * 29 + view->HorizontalBar()->sizeHint().height());
        view->show();
        QApplication::processEvents();
        RecomputeProgramLayout();
        view->RepaintProgramView();
    }
    // The services were given a bare pointer. This body runs before the view member is destroyed,
    // so they are detached while the widget still exists.
    ~ProgramViewWidgetTest() override { services.AttachView(nullptr); }

    // Events go straight to the canvas and are handled before the call returns. Button is the one
    // that changed, held the ones down afterwards: a move passes NoButton with the left button
    // held, a release passes the button with none held.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(at), view->Canvas()->mapToGlobal(QPointF(at)), button, held, modifiers);
        QCoreApplication::sendEvent(view->Canvas(), &event);
    }
    void click(QPoint at, Qt::KeyboardModifiers modifiers)
    {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    // Keys go to the view itself, unlike mouse events, which go to its canvas.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, k, modifiers);
        QCoreApplication::sendEvent(view.get(), &event);
    }
    // What a full repaint of the same state draws.
    TRaster freshPaint() const
    {
        // Painting into a separate raster of the same size leaves the widget's own picture
        // untouched, so the two can be compared.
        TRaster r(view->ViewRaster().width(), view->ViewRaster().height());
        TProgramViewPainter painter(r);
        painter.Paint(WholeViewRequest());
        return r;
    }
};

TEST_F(ProgramViewWidgetTest, ShiftClick_SelectsTheRowUnderThePointer)
{
    open(ProgramBuilder().add({A, B, E, C, A, E, B}));
    // y = 35 is in row 1, which holds cells 3 to 5. The selection covers the whole row with its
    // break, so it ends at 6, one past the last cell.
    click(QPoint(45, 35), Qt::ShiftModifier);
    EXPECT_EQ(selection(), std::make_pair(3, 6));
    EXPECT_TRUE(view->CommandEnabled(TEditCommand::Delete));
    EXPECT_EQ(view->ViewRaster(), freshPaint());
}

TEST_F(ProgramViewWidgetTest, ShiftDragFromTheRightHalfOfAnIcon_StartsAfterItAndTakesTheRowBreak)
{
    open(ProgramBuilder().add({A, B, C, E, A, E}));
    // x = 25 lies past the middle of the first icon, so the selection starts at boundary 1. At x =
    // 300 the pointer is beyond the row, and the end becomes 4, behind the break in cell 3.
    mouse(QEvent::MouseButtonPress, QPoint(25, 10), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    mouse(QEvent::MouseMove, QPoint(300, 12), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, QPoint(300, 12), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(selection(), std::make_pair(1, 4));
}

TEST_F(ProgramViewWidgetTest, DeleteKeyRemovesTheSelection_AndCtrlZBringsItBack)
{
    open(ProgramBuilder().add({A, B, E, C, A, E, B}));
    // Selects row 1, cells 3 to 5, so the deletion also removes its break and leaves B as the new
    // row 1.
    click(QPoint(10, 35), Qt::ShiftModifier);
    key(Qt::Key_Delete);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, E, B}));
    EXPECT_EQ(view->ViewRaster(), freshPaint());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, E, C, A, E, B}));
    EXPECT_EQ(view->ViewRaster(), freshPaint());
    // The deletion was the one step recorded, so undoing it leaves nothing more to undo.
    EXPECT_FALSE(view->CommandEnabled(TEditCommand::Undo));
}

TEST_F(ProgramViewWidgetTest, F8IndentsWholeSelectedRows_ShiftF8TakesItBack)
{
    open(ProgramBuilder().add({A, E, B, E, C}));
    // Alt selects by rows. The drag ends at y = 58, the boundary before row 2, whose first cell is
    // 4, so the selection takes rows 0 and 1 with their breaks.
    mouse(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    mouse(QEvent::MouseMove, QPoint(5, 58), Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
    mouse(QEvent::MouseButtonRelease, QPoint(5, 58), Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
    ASSERT_EQ(selection(), std::make_pair(0, 4));
    key(Qt::Key_F8);
    // One empty field goes in front of each selected row, while the row with C stays as it was.
    // Shift+F8 can work on the same rows without a new selection.
    EXPECT_EQ(cells(), (std::vector<TIconCode>{S, A, E, S, B, E, C}));
    EXPECT_EQ(view->ViewRaster(), freshPaint());
    key(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, E, B, E, C}));
}

TEST_F(ProgramViewWidgetTest, ScrollingByABarStep_DrawsWhatAFullRepaintDraws)
{
    ProgramBuilder b;
    for (int i = 0; i < 40; ++i)
        b.add({A, B, C, A, B, C, A, B, C, A, B, C, A, B, C, E});
    open(b);
    // Going down, up and sideways by bar, then paging, covers the different scroll directions.
    // After each move the picture must match a full repaint, whatever way the widget brought it up
    // to date.
    view->VerticalBar()->setValue(3);
    EXPECT_EQ(ProgramViewState().TopLine, 3);
    EXPECT_EQ(view->ViewRaster(), freshPaint());
    view->VerticalBar()->setValue(2);
    EXPECT_EQ(view->ViewRaster(), freshPaint());
    view->HorizontalBar()->setValue(2);
    EXPECT_EQ(ProgramViewState().LeftColumn, 2);
    EXPECT_EQ(view->ViewRaster(), freshPaint());
    key(Qt::Key_PageDown);
    EXPECT_EQ(ProgramViewState().TopLine, 2 + ProgramViewState().VisibleRows - 2);
    EXPECT_EQ(view->ViewRaster(), freshPaint());
}

TEST_F(ProgramViewWidgetTest, TheFaultyIconBlinksThroughTheEditorServices)
{
    open(ProgramBuilder().add({A, B, C}));
    // This is a copy, taken before the blink, because the view's raster is about to change.
    const TRaster before = view->ViewRaster();
    EditorServices().InvertProgramViewCell(1, 0);
    // x = 45 is in column 1, the inverted cell. Alpha is left out of the comparison because ~
    // flips it as well.
    EXPECT_EQ(RgbOf(view->ViewRaster().pixel(45, 5)), RgbOf(~before.pixel(45, 5)));
    EXPECT_EQ(view->ViewRaster().pixel(5, 5), before.pixel(5, 5));
    // Inverting twice restores the picture exactly, so a blink needs an even number of calls to
    // leave no trace.
    EditorServices().InvertProgramViewCell(1, 0);
    EXPECT_EQ(view->ViewRaster(), before);
}

TEST_F(ProgramViewWidgetTest, HoverShowsTheRowAndColumnInTheStatusHint)
{
    open(ProgramBuilder().add({A, E, B, C}));
    mouse(QEvent::MouseMove, QPoint(45, 35), Qt::NoButton, Qt::NoButton);
    // The hint counts from 1: row 1, column 1 inside the program reads as 2:2.
    EXPECT_TRUE(view->StatusHint().startsWith("2:2")) << view->StatusHint().toStdString();
}

TEST_F(ProgramViewWidgetTest, RightPressBelowTheProgram_AsksForTheInsertMenuAtTheEnd)
{
    open(ProgramBuilder().add({A, E, B}));
    QPoint asked;
    QObject::connect(view.get(), &TProgramViewWidget::insertMenuRequested, [&](QPoint p) { asked = p; });
    // y = 120 is below the program's two rows, so the insert position is the cell count, 3, and
    // the new cells are to go on a row of their own.
    mouse(QEvent::MouseButtonPress, QPoint(20, 120), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(ProgramViewControl().InsertPosition, 3);
    EXPECT_TRUE(ProgramViewControl().InsertOnNewLine);
    // A null point has both coordinates 0, which is what asked holds until the signal arrives.
    EXPECT_FALSE(asked.isNull());
}

TEST_F(ProgramViewWidgetTest, DoubleClick_SelectsTheBlockByIndentation)
{
    open(ProgramBuilder().add({A, E, S, B, E, S, C, E, A}));
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5), view->Canvas()->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->Canvas(), &event);
    // The block runs from the clicked row through the indented rows below it and stops before cell
    // 8, where A stands without an empty field in front.
    EXPECT_EQ(selection(), std::make_pair(0, 8));
}

} // namespace

namespace {

TEST_F(ProgramViewWidgetTest, DeletingBelowTheView_ScrollsBackAndTheBarsFollow)
{
    ProgramBuilder b;
    for (int i = 0; i < 40; ++i)
        b.add({A, E});
    open(b);
    view->VerticalBar()->setValue(20);
    ASSERT_EQ(ProgramViewState().TopLine, 20);
    SetSelection(10, 60);
    test::ScriptedHost host;
    // Declared after the host, so it is destroyed first and the host outlives its installation.
    TScopedHost hostInstalled(host);
    // The answer has to be ready before the command runs, since a question asked during the
    // deletion is answered from it.
    host.answer(TMsgAnswer::Yes);
    EXPECT_TRUE(view->RunCommand(TEditCommand::Delete));
    EXPECT_EQ(ProgramBuffer().count, 30);
    // Cell 10, where the selection began, starts row 5 with two cells to a row. The 15 rows left
    // would allow scrolling as far as 15 - 7 + 4 = 12, so 5 is not simply the clamped maximum.
    EXPECT_EQ(ProgramViewState().TopLine, 5);
    EXPECT_EQ(view->VerticalBar()->value(), ProgramViewState().TopLine);
    EXPECT_EQ(view->ViewRaster(), freshPaint());
}

} // namespace

namespace {

TEST_F(ProgramViewWidgetTest, RightPressOutsideTheSelection_AsksForTheBlockHereMenu)
{
    open(ProgramBuilder().add({A, B, E, C, A}));
    SetSelection(0, 2);
    // Starts as true so that the false expected below can come only from the signal.
    bool inside = true;
    int asked = 0;
    QObject::connect(view.get(), &TProgramViewWidget::blockMenuRequested, [&](QPoint, bool in) {
        inside = in;
        ++asked;
    });
    mouse(QEvent::MouseButtonPress, QPoint(45, 35), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(inside);
    // The pointer is on row 1, column 1, which is cell 4. The insert position moves there while
    // the selection 0 to 2 stays as it was.
    EXPECT_EQ(ProgramViewControl().InsertPosition, 4);
    EXPECT_EQ(selection(), std::make_pair(0, 2));
}

TEST_F(ProgramViewWidgetTest, PressOnACell_AsksToDragItAsTheLevelSays)
{
    struct Case {
        bool advanced;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool copy;
    } cases[] = {
        {true, Qt::LeftButton, Qt::NoModifier, false},
        {true, Qt::LeftButton, Qt::ControlModifier, true},
        {true, Qt::RightButton, Qt::NoModifier, true},
        {false, Qt::RightButton, Qt::NoModifier, false},
    };
    open(ProgramBuilder().add({A, B}));
    for (const Case &c : cases) {
        ProgramViewControl().AdvancedLevel = c.advanced;
        int32_t tag = 0;
        // Starts as the opposite of what is expected, and tag as 0, so a signal that does not
        // arrive fails the checks.
        bool copy = !c.copy;
        auto connection = QObject::connect(view.get(), &TProgramViewWidget::dragRequested,
                                           [&](int32_t t, int32_t, bool cp) {
                                               tag = t;
                                               copy = cp;
                                           });
        mouse(QEvent::MouseButtonPress, QPoint(45, 5), c.button, c.button, c.modifiers);
        mouse(QEvent::MouseButtonRelease, QPoint(45, 5), c.button, Qt::NoButton, c.modifiers);
        // The lambda refers to variables of this pass of the loop, so it must be disconnected
        // before they go out of scope.
        QObject::disconnect(connection);
        EXPECT_EQ(tag, B);
        EXPECT_EQ(copy, c.copy) << c.advanced << " " << c.button;
    }
}

} // namespace

namespace {

TEST_F(ProgramViewWidgetTest, LiteralWidthPreview_WidensTheEditedElementAndKeepsItsText)
{
    open(ProgramBuilder().add(A).comment("ab").add(B));
    // Names the element whose width is previewed: cell 1, the comment between A and B.
    InlineEditState().Index = 1;
    const TIconCode comment = ProgramBuffer()[1];
    const TRaster before = view->ViewRaster();
    EditorServices().PreviewLiteralWidth(4);
    // The remainder picks the text table entry that the comment's cell refers to. The preview
    // changes the picture and leaves the stored text alone.
    EXPECT_EQ(TextTableEntry(comment % 100000).text.str(), "ab");
    // The element now reaches over the cell where B stood.
    EXPECT_NE(view->ViewRaster(), before);
    // A plain repaint uses the stored text again, so the preview disappears without any step to
    // undo it.
    view->RepaintProgramView();
    EXPECT_EQ(view->ViewRaster(), before);
}

} // namespace
