// Dragging on the Programming page, offscreen: icons picked up in the program view move or
// copy by the mouse, and new commands drop into the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/text_table.h"
#include "editor/icon_drag_form.h"
#include "editor/program_clipboard.h"
#include "editor/program_drag_widget.h"
#include "editor/program_view_menus_widget.h"
#include "editor/program_view_widget.h"
#include "editor/value_rename.h"
#include <QMenu>
#include "support/editor_fixture.h"
#include "support/fake_clock.h"
#include "support/drag_script.h"

using namespace tamrie;

namespace {

constexpr TIconCode A = CmdStep, B = CmdLeft, C = CmdRight, E = EndOfLine;

using Script = test::DragScript;

// Opens a program in a real view on an offscreen page and drives drags with synthetic mouse
// events. The page is the Qt parent of view and so owns it; the raw pointers are good only until
// page is reset or replaced.
struct ProgramDragTest : test::EditorFixture {
    test::FakeClock clock;
    std::unique_ptr<QWidget> page;
    TProgramViewWidget *view = nullptr;
    TProgramDragger *dragger = nullptr;

    void open(const ProgramBuilder &builder)
    {
        program(builder);
        page = std::make_unique<QWidget>();
        view = new TProgramViewWidget(page.get());
        services.AttachView(view);
        // Makes room for ten columns and six rows of cells besides the scroll bars, so the points
        // used in the tests lie on the canvas without scrolling.
        view->resize(10 * 39 + view->VerticalBar()->sizeHint().width(), 6 * 29 + view->HorizontalBar()->sizeHint().height());
        page->resize(view->size() + QSize(0, 40));
        // The view sits 40 pixels down the page, so canvas, page and screen coordinates all differ
        // and points have to go through global().
        view->move(0, 40);
        page->show();
        QApplication::processEvents();
        dragger = new TProgramDragger(view, page.get());
        // The program was set before this view existed, so the layout is computed for it first and
        // the repaint then draws from that layout.
        RecomputeProgramLayout();
        view->RepaintProgramView();
    }
    // This body runs before the members are destroyed, so the services let go of the view before
    // page deletes it.
    ~ProgramDragTest() override { services.AttachView(nullptr); }

    QPoint global(QPoint viewPoint) const { return view->Canvas()->mapToGlobal(viewPoint); }
    // Sends the press to the canvas, where picking up starts. When it starts a drag, the call
    // returns only after that drag has ended, which is why the tests build their Script before
    // pressing.
    void press(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), QPointF(global(at)), button, button, modifiers);
        QCoreApplication::sendEvent(view->Canvas(), &event);
    }
    // To the drag window, at a point of the view.
    static void toDrag(QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held)
    {
        test::SendToDragWindow(type, global, button, held);
    }
};

TEST_F(ProgramDragTest, AnIconDraggedToAnotherRow_Moves)
{
    open(ProgramBuilder().add({A, B, E, C}));
    std::vector<QString> modes;
    dragger->ShowDragMode = [&](const QString &mode) { modes.push_back(mode); };
    const QPoint target = global(QPoint(39 + 10, 29 + 14)); // after C, on the second row
    Script script({
        [&] {
            toDrag(QEvent::MouseMove, target, Qt::NoButton, Qt::LeftButton);
        },
        [&] { toDrag(QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton); },
    });
    // x = 45 lies in column 1, which spans 39 to 77, so B is picked up.
    press(QPoint(45, 10), Qt::LeftButton);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, E, C, B}));
    // The mode text is shown once while dragging and cleared with an empty string at the end.
    EXPECT_EQ(modes, (std::vector<QString>{QStringLiteral("przesuń"), QString()}));
    // Taking the icon out and putting it in elsewhere count as one edit, so a single undo restores
    // both.
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, E, C}));
}

TEST_F(ProgramDragTest, ThePickedCellShowsCrossedOutWhileItMoves)
{
    open(ProgramBuilder().add(A).comment("uwaga").add({E, C}));
    bool differs = false;
    // Starts at a value that is neither a cell index nor the -1 of no moving cell, so a script
    // step that never ran is noticed.
    int32_t moving = -2;
    Script script({
        [&] {
            const TRaster during = view->ViewRaster();
            moving = ProgramViewControl().MovingCell;
            // Repaints the same program with no cell marked as moving, so any difference between
            // the two pictures comes from the crossing out.
            ProgramViewControl().MovingCell = -1;
            view->RepaintProgramView();
            differs = during != view->ViewRaster();
            // The drag is still running and relies on this index, so it is put back before the
            // next event.
            ProgramViewControl().MovingCell = moving;
            // A release at the place of the pick does not drop the icon; the drag goes on without
            // a held button until the next press.
            toDrag(QEvent::MouseButtonRelease, global(QPoint(39 + 10, 10)), Qt::LeftButton, Qt::NoButton);
        },
        [&] { toDrag(QEvent::MouseButtonPress, global(QPoint(10, 5 * 29)), Qt::RightButton, Qt::RightButton); },
    });
    press(QPoint(39 + 10, 10), Qt::LeftButton);
    EXPECT_EQ(moving, 1);
    EXPECT_TRUE(differs);
    EXPECT_EQ(cells().size(), 4u); // the right button cancelled: nothing moved
}

TEST_F(ProgramDragTest, WithCtrl_TheIconIsCopied)
{
    open(ProgramBuilder().add({A, B, E, C}));
    const QPoint target = global(QPoint(10, 29 + 14)); // before C
    Script script({
        [&] { toDrag(QEvent::MouseButtonRelease, global(QPoint(45, 10)), Qt::LeftButton, Qt::NoButton); },
        [&] { toDrag(QEvent::MouseMove, target, Qt::NoButton, Qt::NoButton); },
        [&] { toDrag(QEvent::MouseButtonPress, target, Qt::LeftButton, Qt::LeftButton); },
    });
    // Ctrl held at the pick makes it a copy. The button is released on the spot, the icon follows
    // the free mouse, and the next left press puts it before C.
    press(QPoint(45, 10), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, E, B, C}));
}

TEST_F(ProgramDragTest, ACommandDroppedFromThePalette_GoesIn_AndAPairDragsItsClosingHalf)
{
    open(ProgramBuilder().add({A, E, B}));
    const QPoint first = global(QPoint(39 + 10, 14));  // after A
    const QPoint second = global(QPoint(78 + 10, 14)); // after the opening bracket
    // One script covers two drags: the first press drops the opening bracket, and the closing one
    // is then dragged within the same BeginCommandDrag call and needs a press of its own.
    Script script({
        [&] { toDrag(QEvent::MouseMove, first, Qt::NoButton, Qt::NoButton); },
        [&] { toDrag(QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton); },
        [&] { toDrag(QEvent::MouseMove, second, Qt::NoButton, Qt::NoButton); },
        [&] { toDrag(QEvent::MouseButtonPress, second, Qt::LeftButton, Qt::LeftButton); },
    });
    const TDragResult result = dragger->BeginCommandDrag(BlockPair, global(QPoint(5, 5)), false);
    EXPECT_TRUE(result.Dropped);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, BlockOpen, BlockClose, E, B}));
}

TEST_F(ProgramDragTest, WholeRowsDraggedSideways_ShowTheirOutline_AndAreIndented)
{
    open(ProgramBuilder().add({A, E, B, E, C}));
    // Cells 0 to 3 are two whole rows with their line ends; such a block can be shifted sideways
    // instead of being moved elsewhere.
    SetSelection(0, 4);
    view->RepaintProgramView();
    const QPoint pick(10, 14);
    // 78 pixels are two columns of 39, so two empty fields are expected in front of each selected
    // row.
    const QPoint moved = global(pick + QPoint(78, 0));
    Script script({
        [&] {
            toDrag(QEvent::MouseMove, moved, Qt::NoButton, Qt::LeftButton);
            EXPECT_TRUE(dragger->OutlineShown());
        },
        [&] { toDrag(QEvent::MouseButtonRelease, moved, Qt::LeftButton, Qt::NoButton); },
    });
    press(pick, Qt::LeftButton);
    EXPECT_FALSE(dragger->OutlineShown());
    // C lies outside the selection and keeps its place at the start of its row.
    EXPECT_EQ(cells(), (std::vector<TIconCode>{EmptyField, EmptyField, A, E, EmptyField, EmptyField, B, E, C}));
}

} // namespace

namespace {

TEST_F(ProgramDragTest, ABlockCopiedInOneView_IsPastedInASecond)
{
    open(ProgramBuilder().add({A, B, E}).comment("z pierwszego"));
    SetSelection(0, 4);
    ASSERT_TRUE(CopySelectedBlock());
    // The first view is detached before its page is destroyed; from here on the block exists only
    // on the clipboard.
    services.AttachView(nullptr);
    page.reset();

    // A second program in a view of its own, as in a second running copy.
    TCurrent<TDocument>::Scoped second;
    TCurrent<TProgramViewState>::Scoped secondView;
    TCurrent<TProgramEditState>::Scoped secondEdit;
    // The three scoped states above are new, so the editor state is set up in them before a
    // program is opened.
    InitProgramEditorState();
    open(ProgramBuilder().add({C, E, C}));
    const QPoint target = global(QPoint(10, 29 + 14)); // before the second C
    Script script({
        [&] { toDrag(QEvent::MouseMove, target, Qt::NoButton, Qt::NoButton); },
        [&] { toDrag(QEvent::MouseButtonPress, target, Qt::LeftButton, Qt::LeftButton); },
    });
    dragger->PasteByDrag(global(QPoint(5, 5)));
    const std::vector<TIconCode> c = cells();
    // Three cells of its own and four pasted ones; the fifth and sixth cells end the pasted block.
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(std::vector<TIconCode>(c.begin(), c.begin() + 5), (std::vector<TIconCode>{C, E, A, B, E}));
    EXPECT_TRUE(IsCommentCode(c[5]));
    // A comment cell holds only a key, so the text itself must have come along with the block and
    // be found under the new cell's key.
    EXPECT_EQ(TextTableEntry(TextKeyOf(c[5])).text, ShortString("z pierwszego"));
    EXPECT_EQ(c[6], C);
}

} // namespace

namespace {

TEST_F(ProgramDragTest, TheBlockMenus_PasteHereAndReplaceTheSelection)
{
    open(ProgramBuilder().add({A, B, E, C}));
    TProgramViewMenus menus(view);
    SetSelection(0, 1);
    ASSERT_TRUE(CopySelectedBlock());
    // Clears the selection, because the menu for a right press depends on whether it hits selected
    // cells.
    SetSelection(0, 0);
    // A right press below the program: the insert menu, its paste enabled.
    press(QPoint(20, 5 * 29 + 5), Qt::RightButton);
    QMenu *insert = menus.Menu(TViewMenu::Insert);
    ASSERT_TRUE(insert->isVisible());
    QAction *paste = insert->actions().back();
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_EQ(paste->text(), QStringLiteral("&Wklej tu"));
    paste->trigger();
    insert->hide();
    // Pasting below the last row puts a line end first, so the copied A starts a row of its own.
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, E, C, E, A}));
    // A right press inside a selection: the selection menu, whose paste replaces it.
    SetSelection(0, 2);
    view->RepaintProgramView();
    // Over a selection the right press begins a drag, and the menu appears only when the button is
    // released on the same spot.
    Script script({[&] { toDrag(QEvent::MouseButtonRelease, global(QPoint(10, 10)), Qt::RightButton, Qt::NoButton); }});
    press(QPoint(10, 10), Qt::RightButton);
    QMenu *selection = menus.Menu(TViewMenu::Selection);
    ASSERT_TRUE(selection->isVisible());
    // Finds the entry by its item number, so the order of the menu may change without breaking the
    // test.
    for (QAction *a : selection->actions())
        if (a->data().toInt() == static_cast<int>(TViewMenuItem::PasteOverSelection))
            a->trigger();
    selection->hide();
    // The selected A and B give way to the single copied A.
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, E, C, E, A}));
}

} // namespace

TEST_F(ProgramDragTest, ANewValueIconDropped_OpensItsDefinition)
{
    open(ProgramBuilder().add({A, E, B}));
    int32_t opened = -1;
    // The handler captures a local variable by reference, so it has to be taken out again before
    // the test returns.
    VariableDefinitionDialog() = [&](int32_t index) {
        opened = index;
        return true;
    };
    const QPoint first = global(QPoint(39 + 10, 14)); // after A
    Script script({
        [&] { toDrag(QEvent::MouseMove, first, Qt::NoButton, Qt::NoButton); },
        [&] { toDrag(QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton); },
    });
    dragger->BeginCommandDrag(Properties, global(QPoint(5, 5)), false);
    VariableDefinitionDialog() = nullptr;
    // The dialog is opened on the place where the icon landed, index 1 right after A.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, Properties, E, B}));
}
