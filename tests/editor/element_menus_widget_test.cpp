// The program view's pop-up menus, offscreen: a right click on a cell opens the element menu,
// its items insert at the clicked cell, and the menus show what the element allows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "editor/element_menus_widget.h"
#include "editor/icon_drag_form.h"
#include "editor/program_drag_widget.h"
#include "editor/program_view_widget.h"
#include "support/editor_fixture.h"
#include "support/fake_clock.h"
#include "support/scripted_host.h"
#include "support/drag_script.h"

using namespace tamrie;

namespace {

constexpr TIconCode A = CmdStep, V = 203031;

using Script = test::DragScript;

// open must run before a test uses the widgets, as the three widget pointers are null until then.
// The widgets get page as their parent and go with it, so the raw pointers own nothing.
struct ElementMenusTest : test::EditorFixture {
    test::FakeClock clock;
    std::unique_ptr<QWidget> page;
    TProgramViewWidget *view = nullptr;
    TProgramDragger *dragger = nullptr;
    TElementMenusWidget *menus = nullptr;

    void open(const ProgramBuilder &builder)
    {
        program(builder);
        page = std::make_unique<QWidget>();
        view = new TProgramViewWidget(page.get());
        services.AttachView(view);
        // The view is sized to 10 columns of 39 and 6 rows of 29 pixels, with the scroll bars
        // added on top. So x = 49 falls in cell 1 (39 to 77) and y = 43 in the second row (29 to
        // 57).
        view->resize(10 * 39 + view->VerticalBar()->sizeHint().width(), 6 * 29 + view->HorizontalBar()->sizeHint().height());
        page->resize(view->size());
        page->show();
        QApplication::processEvents();
        dragger = new TProgramDragger(view, page.get());
        menus = new TElementMenusWidget(view, dragger, page.get());
        RecomputeProgramLayout();
        view->RepaintProgramView();
    }
    ~ElementMenusTest() override
    {
        // page is null if the test never called open, hence the empty list. A menu left open is
        // hidden while page still exists.
        for (QMenu *m : page ? page->findChildren<QMenu *>() : QList<QMenu *>())
            m->hide();
        // The view is still alive here, as members are destroyed after this body; it is detached
        // before page takes it down.
        services.AttachView(nullptr);
    }

    QPoint global(QPoint viewPoint) const { return view->Canvas()->mapToGlobal(viewPoint); }
    void rightClick(QPoint at)
    {
        // The script has to exist before the press is sent, because the press starts the drag
        // during which its step releases the button. The release goes to the drag window, at the
        // same point, so it counts as a click.
        Script script({[&] {
            TIconDragForm *drag = TIconDragForm::Active();
            // Leaves only this step, not rightClick, when there is no drag.
            ASSERT_NE(drag, nullptr);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(drag->mapFromGlobal(global(at))), QPointF(global(at)),
                                Qt::RightButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(drag, &release);
        }});
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(global(at)), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view->Canvas(), &press);
    }
};

TEST_F(ElementMenusTest, ARightClickOnAVariableOpensItsMenuAndInsertsAConstantThere)
{
    open(ProgramBuilder().add({A, V, A}));
    rightClick(QPoint(39 + 10, 10));
    QMenu *menu = menus->Menu(TElementMenu::Element);
    ASSERT_TRUE(menu->isVisible());
    // x = 49 is in cell 1; the insertion further down happens at this position and pushes V to the
    // right.
    EXPECT_EQ(ProgramViewControl().InsertPosition, 1);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, V, A})); // a click moves nothing
    // A variable shows its bank and its properties; it is no item to draw.
    EXPECT_TRUE(menus->Action(TElementMenu::Element, TElementAction::ShowBank)->isVisible());
    EXPECT_FALSE(menus->Action(TElementMenu::Element, TElementAction::DrawElement)->isVisible());
    EXPECT_TRUE(menus->Action(TElementMenu::Element, TElementAction::EditElement)->isVisible());
    EXPECT_FALSE(menus->Action(TElementMenu::Element, TElementAction::EditText)->isVisible());
    EXPECT_FALSE(menus->Action(TElementMenu::Element, TElementAction::FindElement)->isEnabled());
    // The pictures are only saved when TAMRIE_GRAB_DIR is set; the checks don't depend on them.
    if (const char *dir = std::getenv("TAMRIE_GRAB_DIR")) {
        menu->grab().save(QString::fromLocal8Bit(dir) + "/element_menu.png");
        // The submenu is reached through one of its items: the first object the action was added
        // to, or null when there is none or it is not a menu.
        QMenu *insertMenu = menus->Action(TElementMenu::Element, TElementAction::InsertItem)->associatedObjects().isEmpty()
                                ? nullptr
                                : qobject_cast<QMenu *>(menus->Action(TElementMenu::Element, TElementAction::InsertItem)->associatedObjects().first());
        if (insertMenu) {
            insertMenu->adjustSize();
            insertMenu->grab().save(QString::fromLocal8Bit(dir) + "/element_insert_submenu.png");
        }
    }

    test::ScriptedHost host;
    TScopedHost scoped(host);
    host.answerItem(202005);
    QAction *insert = menus->Action(TElementMenu::Element, TElementAction::InsertValueIcon);
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->text(), QStringLiteral("stałą, zmienną"));
    menu->hide();
    insert->trigger();
    // One question, opened at bank 202; the scripted answer 202005 lands at cell 1 in front of the
    // variable.
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].item.StartBank, 202);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, 202005, V, A}));
    EXPECT_TRUE(Document().ProgramModified);
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, V, A}));
}

TEST_F(ElementMenusTest, F2OnAnOperatorSwapsIt)
{
    open(ProgramBuilder().add({A, CmdOr}));
    // The return value tells whether the key was used.
    EXPECT_TRUE(menus->HandleKey(Qt::Key_F2, QPoint(39 + 10, 10)));
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, BitOr}));
    EXPECT_FALSE(menus->HandleKey(Qt::Key_F2, QPoint(10, 10))); // a step has nothing to edit
}

TEST_F(ElementMenusTest, InTheBeginnerLevelOnlyTextsHaveAMenu)
{
    open(ProgramBuilder().add(A).comment("Ahoj"));
    ProgramViewControl().AdvancedLevel = false;
    // RightClickOnCell is called directly with a cell and a screen point, so no drag has to be
    // run.
    menus->RightClickOnCell(0, global(QPoint(10, 10)));
    EXPECT_FALSE(menus->Menu(TElementMenu::Text)->isVisible());
    EXPECT_FALSE(menus->Menu(TElementMenu::Element)->isVisible());
    menus->RightClickOnCell(1, global(QPoint(49, 10)));
    EXPECT_TRUE(menus->Menu(TElementMenu::Text)->isVisible());
}

TEST_F(ElementMenusTest, ReleasingCtrlDuringACopyDragMovesTheIcon)
{
    // CmdLeft is at cell 1, in the first row, which EndOfLine closes; CmdRight is alone in the
    // second. The move takes cell 1 out and puts it behind CmdRight; had it stayed a copy, there
    // would be five cells.
    open(ProgramBuilder().add({A, CmdLeft, EndOfLine, CmdRight}));
    const QPoint target = global(QPoint(39 + 10, 29 + 14)); // after the last icon, on the second row
    auto toDrag = [](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        test::SendToDragWindow(type, at, button, held);
    };
    Script script({
        [&] {
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
            // From here the drag is a move: the cell it came from is recorded, and the drop will
            // take it out.
            QCoreApplication::sendEvent(TIconDragForm::Active(), &up);
            EXPECT_EQ(ProgramViewControl().MovingCell, 1);
        },
        [&] { toDrag(QEvent::MouseMove, target, Qt::NoButton, Qt::LeftButton); },
        [&] { toDrag(QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton); },
    });
    // Ctrl held at the press starts the drag as a copy.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(45, 10), QPointF(global(QPoint(45, 10))), Qt::LeftButton,
                      Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(view->Canvas(), &press);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, EndOfLine, CmdRight, CmdLeft}));
}

// A toolbar button's menu, its grab and its help are tested on the main window's own buttons
// (main_toolbar_roads_test, main_drop_roads_test).

TEST_F(ElementMenusTest, TheBlockMenusGetTheInsertSubmenuAndTheRunItem)
{
    open(ProgramBuilder().add({A, V, A}));
    // These menus have no parent and die with the test body, before the fixture's widgets.
    QMenu insert, selection;
    // Each menu has an entry of its own first, so the check below shows that AttachTo puts the
    // submenu ahead of it.
    insert.addAction(QStringLiteral("Zaznacz blok"));
    selection.addAction(QStringLiteral("Zaznacz blok"));
    menus->AttachTo(TElementMenu::Insert, &insert);
    menus->AttachTo(TElementMenu::Selection, &selection);
    ASSERT_NE(insert.actions().first()->menu(), nullptr);
    EXPECT_EQ(insert.actions().first()->text(), QStringLiteral("Wprowadź"));
    QAction *run = menus->Action(TElementMenu::Selection, TElementAction::RunBlock);
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(selection.actions().contains(run));
    // Works out the enabled state without opening the menu.
    menus->Refresh(TElementMenu::Selection);
    EXPECT_FALSE(run->isEnabled()); // nothing is selected and no run is connected
    if (const char *dir = std::getenv("TAMRIE_GRAB_DIR")) {
        insert.popup(global(QPoint(10, 10)));
        insert.grab().save(QString::fromLocal8Bit(dir) + "/insert_menu.png");
        insert.hide();
        QMenu *buttons = menus->Popup(TElementMenu::Button, global(QPoint(10, 10)));
        buttons->grab().save(QString::fromLocal8Bit(dir) + "/button_menu.png");
        buttons->hide();
    }
}

} // namespace
