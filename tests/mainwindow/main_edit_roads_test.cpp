// The Programming page's undo and Edit menu as a child meets them in the main window that
// main.cpp starts: Undo takes back the last edit and never an older record at places the cells
// have left, a dropped row that auto-indent indents comes back in one step, the menus end a
// pending edit, Find starts with the selected block, and the items enable by their rules.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/interfaces/editor_state.h"
#include "core/program_file.h"
#include "core/program_layout.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "editor/element_menus_widget.h"
#include "editor/find_model.h"
#include "editor/find_replace_form.h"
#include "editor/icon_drag_form.h"
#include "editor/inplace_edit.h"
#include "editor/inplace_edit_box.h"
#include "editor/program_edit.h"
#include "editor/program_view_menus.h"
#include "editor/program_view_menus_widget.h"
#include "editor/program_view_model.h"
#include "editor/program_view_widget.h"
#include "interpreter/value_box_dialog.h"
#include "mainwindow/application_start.h"
#include "mainwindow/item_bank_window.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/raster_image_widget.h"
#include "platform/codepage.h"
#include "support/drag_script.h"
#include "support/keep_grab.h"
#include "support/main_window_states.h"
#include "support/programming_page_window.h"
#include "support/program_builder.h"

using namespace tamrie;

namespace {

void Mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::MouseButtons held,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, modifiers);
    QCoreApplication::sendEvent(w, &event);
}
void Press(QWidget *w, Qt::MouseButton button, QPoint at)
{
    Mouse(w, QEvent::MouseButtonPress, button, at, button);
}
void Click(QWidget *w, QPoint at)
{
    Press(w, Qt::LeftButton, at);
    Mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, at, Qt::NoButton);
}

std::vector<TIconCode> Cells() { return test::ProgramCells(); }

// The centre of a cell of the view, by column and row.
QPoint CellAt(int column, int row) { return QPoint(column * ViewCellWidth + 19, row * ViewCellHeight + 14); }

using test::WhenShown;

class EditRoads : public test::TProgrammingPageWindow {
protected:
    void SetUp() override
    {
        TProgrammingPageWindow::SetUp();
        form.resize(800, 700);
        form.show();
        ChooseLevel(TMainCommand::Advanced);
        Settings().AutoIndent = true;
        QApplication::processEvents();
    }
    void TearDown() override { form.hide(); }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(View(), Qt::Key(key), modifiers); }

    // Clicks an item of a shown pop-up; an item of a submenu is reached through the submenu's
    // own item, as the mouse goes there.
    static void ChooseItem(QMenu *menu, QAction *item)
    {
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(menu->isVisible());
        if (!menu->actions().contains(item)) {
            for (QAction *a : menu->actions())
                if (a->menu() && a->menu()->actions().contains(item)) {
                    // The pointer on the submenu's item, and Right opens it without the delay.
                    Mouse(menu, QEvent::MouseMove, Qt::NoButton, menu->actionGeometry(a).center(), Qt::NoButton);
                    QTest::keyClick(menu, Qt::Key_Right);
                    QApplication::processEvents();
                    ChooseItem(a->menu(), item);
                    return;
                }
            FAIL() << "the item is in no submenu of the menu";
        }
        ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QApplication::processEvents();
    }
    // Opens a menu of the menu bar by a click on its title.
    QMenu *OpenMenu(int caption)
    {
        QMenu *menu = form.Menus().TopMenu(ProgrammingPage, caption);
        QMenuBar *bar = form.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        QApplication::processEvents();
        return menu;
    }
    QAction *Item(TMainCommand command) { return form.Menus().Actions(command).first(); }
    // An item of the menu bar, chosen by the mouse.
    void ChooseFromMenu(int caption, TMainCommand command)
    {
        QMenu *menu = OpenMenu(caption);
        ChooseItem(menu, Item(command));
    }
    // The element menu of a cell, opened by the right button.
    // A right click: on a cell the press picks the cell up as a copy, and the drag window,
    // which has the mouse then, takes the release and leaves the menu to the view.
    void RightClick(QPoint at)
    {
        const QPoint global = Canvas()->mapToGlobal(at);
        QTimer::singleShot(0, [global] {
            if (TIconDragForm::Active())
                test::SendToDragWindow(QEvent::MouseButtonRelease, global, Qt::RightButton, Qt::NoButton);
        });
        Press(Canvas(), Qt::RightButton, at);
        Mouse(Canvas(), QEvent::MouseButtonRelease, Qt::RightButton, at, Qt::NoButton);
        QApplication::processEvents();
    }
    QMenu *ElementMenuOn(QPoint cell)
    {
        RightClick(cell);
        return form.ElementMenus()->Menu(TElementMenu::Element);
    }
    QMenu *ViewMenu(TViewMenu which)
    {
        const char *names[] = {"ProgramInsertMenu", "ProgramSelectionMenu", "ProgramBlockHereMenu"};
        return View()->findChild<QMenu *>(QLatin1String(names[static_cast<int>(which)]));
    }
    // A block item of a view menu, by its caption (the element items in the menu carry data
    // of their own).
    QAction *ViewItem(TViewMenu which, TViewMenuItem item)
    {
        for (const TViewMenuItemInfo &info : ViewMenuItems(which))
            if (info.Item == item)
                for (QAction *a : ViewMenu(which)->actions())
                    if (a->text() == ToQString(GetUiText(info.CaptionText)))
                        return a;
        return nullptr;
    }
};

// ---------------------------------------------------------------------------------------------
// An insertion through the element menus shifts the cells every earlier record points at: after
// it, Undo takes back the insertion itself (a bank icon) or the new element's text (a comment or
// literal), and never replays the older record at the places its cells have left.

TEST_F(EditRoads, AfterAnInsertionThroughTheElementMenuUndoReplaysNoOlderRecord)
{
    enum class TEarlier { IndentedRows, BlockCopiedHere };
    struct TCase {
        const char *What;
        TEarlier Earlier;
        TElementAction Insert;
        // Undo takes the new cell out (a bank icon), or leaves it with its text taken back.
        bool UndoTakesTheCellOut;
    };
    const TCase cases[] = {
        {"a key after indented rows", TEarlier::IndentedRows, TElementAction::InsertKey, true},
        {"a key after a block copied here", TEarlier::BlockCopiedHere, TElementAction::InsertKey, true},
        {"a comment after indented rows", TEarlier::IndentedRows, TElementAction::InsertComment, false},
        {"a comment after a block copied here", TEarlier::BlockCopiedHere, TElementAction::InsertComment, false},
        {"a literal after indented rows", TEarlier::IndentedRows, TElementAction::InsertLiteral, false},
        {"a literal after a block copied here", TEarlier::BlockCopiedHere, TElementAction::InsertLiteral, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        ShowProgram(ProgramBuilder().add({CmdStep, EndOfLine, CmdLeft, EndOfLine, CmdRight, EndOfLine}));
        ProgramEditState().Undo.Clear();
        ProgramEditState().UninsertCount = ProgramEditState().UndeleteCount = 0;
        if (c.Earlier == TEarlier::IndentedRows) {
            // The last two rows selected and indented by F8.
            SetSelection(2, 6);
            Key(Qt::Key_F8);
            ASSERT_EQ(Cells(), (std::vector<TIconCode>{CmdStep, EndOfLine, EmptyField, CmdLeft, EndOfLine, EmptyField,
                                                       CmdRight, EndOfLine}));
        } else {
            // The first row copied before the third by the block-here menu.
            SetSelection(0, 2);
            RightClick(CellAt(0, 2));
            ChooseItem(ViewMenu(TViewMenu::BlockHere), ViewItem(TViewMenu::BlockHere, TViewMenuItem::CopyBlockHere));
            ASSERT_EQ(Cells(), (std::vector<TIconCode>{CmdStep, EndOfLine, CmdLeft, EndOfLine, CmdStep, EndOfLine,
                                                       CmdRight, EndOfLine}));
        }
        // A click beside the rows ends the selection; the element menu opens on the first cell.
        Click(Canvas(), QPoint(600, 14));
        ASSERT_FALSE(ProgramViewState().hasSelection());
        const std::vector<TIconCode> before = Cells();
        QMenu *menu = ElementMenuOn(CellAt(0, 0));
        QAction *insert = form.ElementMenus()->Action(TElementMenu::Element, c.Insert);
        if (c.Insert == TElementAction::InsertKey) {
            // The item window opens on the keys; the first key is chosen.
            WhenShown choose([] { return ItemBankForm().isVisible(); },
                             [] { Press(&ItemBankForm().Page(), Qt::LeftButton, QPoint(39 + 3, 3)); });
            ChooseItem(menu, insert);
        } else {
            ChooseItem(menu, insert);
            ASSERT_TRUE(InlineEditState().Pending);
            auto *box = dynamic_cast<TValueBoxInlineEditor *>(&InlineEditBoxSlot::get());
            ASSERT_NE(box, nullptr);
            QTest::keyClicks(box->Box()->ValueEdit, QStringLiteral("ab"));
            QTest::keyClick(box->Box()->ValueEdit, Qt::Key_Return);
            form.HousekeepingTimerTick();
            ASSERT_FALSE(InlineEditState().Pending);
        }
        const std::vector<TIconCode> inserted = Cells();
        ASSERT_EQ(inserted.size(), before.size() + 1);
        ASSERT_EQ(std::vector<TIconCode>(inserted.begin() + 1, inserted.end()), before);

        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Cells(), c.UndoTakesTheCellOut ? before : inserted);
    }
}

// ---------------------------------------------------------------------------------------------
// Whole rows dropped under a row that opens a block are indented by auto-indent; one Undo puts
// the rows back as they stood before the drop, indentation and all.

TEST_F(EditRoads, ARowThatAutoIndentIndentsAfterADropComesBackInOneUndo)
{
    const std::vector<TIconCode> program = {CmdStep, EndOfLine, BlockOpen,  EndOfLine, CmdLeft,
                                            EndOfLine, BlockClose, EndOfLine, CmdRight, EndOfLine};
    struct TCase {
        const char *What;
        bool Copy;
        bool UndoFromTheMenu;
        std::vector<TIconCode> Dropped;
    };
    const TCase cases[] = {
        {"the last row moved into the block, Ctrl+Z", false, false,
         {CmdStep, EndOfLine, BlockOpen, EndOfLine, EmptyField, CmdRight, EndOfLine, CmdLeft, EndOfLine, BlockClose,
          EndOfLine}},
        {"the last row moved into the block, Cofnij", false, true,
         {CmdStep, EndOfLine, BlockOpen, EndOfLine, EmptyField, CmdRight, EndOfLine, CmdLeft, EndOfLine, BlockClose,
          EndOfLine}},
        {"the last row copied into the block with Ctrl, Ctrl+Z", true, false,
         {CmdStep, EndOfLine, BlockOpen, EndOfLine, EmptyField, CmdRight, EndOfLine, CmdLeft, EndOfLine, BlockClose,
          EndOfLine, CmdRight, EndOfLine}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        ProgramBuilder builder;
        for (TIconCode code : program)
            builder.add(code);
        ShowProgram(builder);
        // The last row selected; picked up by a click on it and put down on the third row.
        SetSelection(8, 10);
        const QPoint from = CellAt(0, 4);
        const QPoint target = Canvas()->mapToGlobal(QPoint(2, 2 * ViewCellHeight + 14));
        const QPoint pickedAt = Canvas()->mapToGlobal(from);
        test::DragScript drop({
            [pickedAt] { test::SendToDragWindow(QEvent::MouseButtonRelease, pickedAt, Qt::LeftButton, Qt::NoButton); },
            [target] { test::SendToDragWindow(QEvent::MouseMove, target, Qt::NoButton, Qt::NoButton); },
            [target] { test::SendToDragWindow(QEvent::MouseButtonPress, target, Qt::LeftButton, Qt::LeftButton); },
        });
        Mouse(Canvas(), QEvent::MouseButtonPress, Qt::LeftButton, from, Qt::LeftButton,
              c.Copy ? Qt::ControlModifier : Qt::NoModifier);
        QApplication::processEvents();
        ASSERT_EQ(Cells(), c.Dropped);
        if (c.UndoFromTheMenu)
            ChooseFromMenu(180, TMainCommand::Undo);
        else
            Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Cells(), program);
    }
}

// ---------------------------------------------------------------------------------------------
// The find window holds the occurrence it found; undoing a replacement moves cells under it, so
// the window forgets it: Replace and All wait for the next Find.

TEST_F(EditRoads, AfterAReplacementIsUndoneTheFindWindowHoldsNoOccurrence)
{
    const std::vector<TIconCode> program = {CmdStep, EndOfLine, CmdStep, EndOfLine, CmdStep, EndOfLine};
    ProgramBuilder builder;
    for (TIconCode code : program)
        builder.add(code);
    ShowProgram(builder);
    SetSelection(0, 1);
    RightClick(CellAt(0, 0));
    ChooseItem(ViewMenu(TViewMenu::Selection), form.ElementMenus()->Action(TElementMenu::Selection, TElementAction::FindElement));
    TFindReplaceForm *find = form.FindReplaceForm();
    ASSERT_TRUE(find->isVisible());
    // Two turns put in place of a step.
    FindState().ReplacePattern.Count = 2;
    FindState().ReplacePattern.Codes[0] = CmdLeft;
    FindState().ReplacePattern.Codes[1] = CmdLeft;
    find->RedrawPatterns();
    QTest::mouseClick(find->FindButton(), Qt::LeftButton);
    ASSERT_TRUE(find->ReplaceButton()->isVisible());
    QTest::mouseClick(find->ReplaceButton(), Qt::LeftButton);
    ASSERT_EQ(Cells(), (std::vector<TIconCode>{CmdLeft, CmdLeft, EndOfLine, CmdStep, EndOfLine, CmdStep, EndOfLine}));
    ASSERT_TRUE(find->ReplaceButton()->isVisible());

    ChooseFromMenu(180, TMainCommand::Undo);
    EXPECT_EQ(Cells(), program);
    EXPECT_FALSE(find->ReplaceButton()->isVisible());
    EXPECT_FALSE(find->AllButton()->isVisible());
    test::KeepGrab(*find, QStringLiteral("find_after_undo.png"));
    find->hide();
}

// ---------------------------------------------------------------------------------------------
// The selection menu's Find starts with the selected block, wherever in it the menu was opened.

TEST_F(EditRoads, FindFromTheSelectionMenuStartsAtTheSelectionsStart)
{
    ShowProgram(ProgramBuilder().add({CmdStep, CmdLeft, EndOfLine, CmdStep, CmdLeft, EndOfLine}));
    SetSelection(0, 2);
    // Opened on the block's second cell.
    RightClick(CellAt(1, 0));
    QMenu *menu = ViewMenu(TViewMenu::Selection);
    ASSERT_TRUE(menu->isVisible());
    test::KeepGrab(*menu, QStringLiteral("selection_menu.png"));
    ChooseItem(menu, form.ElementMenus()->Action(TElementMenu::Selection, TElementAction::FindElement));
    TFindReplaceForm *find = form.FindReplaceForm();
    ASSERT_TRUE(find->isVisible());
    QTest::mouseClick(find->FindButton(), Qt::LeftButton);
    EXPECT_EQ(ProgramViewState().SelectionFrom, 0);
    EXPECT_EQ(ProgramViewState().SelectionTo, 2);
    // The next Find goes on to the other occurrence.
    QTest::mouseClick(find->FindButton(), Qt::LeftButton);
    EXPECT_EQ(ProgramViewState().SelectionFrom, 3);
    find->hide();
}

// ---------------------------------------------------------------------------------------------
// Opening a menu of the page ends what was pending: an in-place edit is committed, a block
// selection armed but not begun is disarmed and the view's cursor is the plain one again.

TEST_F(EditRoads, OpeningAMenuEndsAPendingEditAndDisarmsTheBlockSelection)
{
    struct TCase {
        const char *What;
        bool ArmBlock;
        int Menu;
    };
    const TCase cases[] = {{"the Edit menu after Zaznacz blok", true, 180},
                           {"the Program menu after Zaznacz blok", true, 150},
                           {"the Edit menu during a new comment's edit", false, 180},
                           {"the Options menu during a new comment's edit", false, 2700}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        ShowProgram(ProgramBuilder().add({CmdStep, EndOfLine}));
        if (c.ArmBlock) {
            ChooseFromMenu(180, TMainCommand::SelectBlock);
            ASSERT_TRUE(ProgramViewControl().BlockModeArmed);
            Mouse(Canvas(), QEvent::MouseMove, Qt::NoButton, CellAt(0, 0), Qt::NoButton);
            ASSERT_TRUE(Canvas()->testAttribute(Qt::WA_SetCursor));
        } else {
            ChooseItem(ElementMenuOn(CellAt(0, 0)),
                       form.ElementMenus()->Action(TElementMenu::Element, TElementAction::InsertComment));
            ASSERT_TRUE(InlineEditState().Pending);
        }
        QMenu *menu = OpenMenu(c.Menu);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_FALSE(ProgramViewControl().BlockModeArmed);
        EXPECT_FALSE(Canvas()->testAttribute(Qt::WA_SetCursor));
        EXPECT_FALSE(InlineEditState().Pending);
        EXPECT_EQ(ProgramBuffer().count, c.ArmBlock ? 2 : 3);
        menu->hide();
    }
}

// ---------------------------------------------------------------------------------------------
// The Edit menu's select-all item has an accelerator of its own, and the block print item of
// the Program menu is there only for a block.

TEST_F(EditRoads, SelectAllAnswersItsOwnLetter)
{
    ShowProgram(ProgramBuilder().add({CmdStep, EndOfLine, CmdLeft, EndOfLine}));
    QMenu *edit = OpenMenu(180);
    ASSERT_TRUE(edit->isVisible());
    test::KeepGrab(*edit, QStringLiteral("edit_menu.png"));
    QTest::keyClick(edit, Qt::Key_Y);
    QApplication::processEvents();
    EXPECT_EQ(ProgramViewState().SelectionFrom, 0);
    EXPECT_EQ(ProgramViewState().SelectionTo, 4);
    EXPECT_FALSE(ProgramViewControl().BlockModeArmed);
}

TEST_F(EditRoads, ThePrintBlockItemNeedsASelection)
{
    ShowProgram(ProgramBuilder().add({CmdStep, EndOfLine, CmdLeft, EndOfLine}));
    for (bool selected : {false, true, false}) {
        SCOPED_TRACE(selected ? "a block selected" : "nothing selected");
        SetSelection(0, selected ? 2 : 0);
        QMenu *program = OpenMenu(150);
        ASSERT_TRUE(program->isVisible());
        EXPECT_EQ(Item(TMainCommand::PrintBlock)->isEnabled(), selected);
        EXPECT_TRUE(Item(TMainCommand::PrintProgram)->isEnabled());
        program->hide();
    }
}

} // namespace
