// A scene command of the program edited on the Building page, as a child meets it in the main
// window that main.cpp starts: F2 or "Edytuj..." on the command opens the command's scene with
// Use and Cancel, Use writes the scene chosen there into the command and Cancel leaves it; while
// the find window is open no road changes the page.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/program_file.h"
#include "core/scene_file.h"
#include "core/text_table.h"
#include "editor/element_menus_widget.h"
#include "editor/find_replace_form.h"
#include "editor/icon_drag_form.h"
#include "editor/program_view_model.h"
#include "editor/program_view_widget.h"
#include "mainwindow/application_start.h"
#include "mainwindow/item_bank_window.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/raster_image_widget.h"
#include "mainwindow/save_changes_form.h"
#include "platform/codepage.h"
#include "support/drag_script.h"
#include "support/keep_grab.h"
#include "support/program_builder.h"
#include "support/programming_page_states.h"
#include "support/programming_page_window.h"
#include "support/temp_dir.h"

using namespace tamrie;

namespace {

void Mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// The centre of a cell of the program view, by column and row.
QPoint CellAt(int column, int row) { return QPoint(column * ViewCellWidth + 19, row * ViewCellHeight + 14); }

// A scene whose cell (0, 0) tells it from the others.
TSceneRecord SceneMarked(TIconCode item)
{
    TSceneRecord scene;
    scene.cell(0, 0) = item;
    return scene;
}

// The literal's text of a program word.
std::string LiteralText(TIconCode word) { return std::string(TextTableEntry(TextKeyOf(word)).text.view()); }

// The program "las" with its scenes 0, 3 and 4, opened at start as a child opens it by a
// double click: the Programming page, the program a scene command with the number 3.
class SceneEditRoads : public ::testing::Test, protected test::TProgrammingPageStates {
protected:
    test::TempDir folder;
    std::unique_ptr<TApplicationStart> start;
    TMainForm *form = nullptr;

    void SetUp() override
    {
        for (int n : {0, 3, 4})
            ASSERT_EQ(WriteSceneFile(ToShortString(folder.file(QStringLiteral("las.S0%1").arg(n))).view(),
                                     SceneMarked(n + 1)),
                      TSceneFileResult::Ok);
        {
            TCurrent<TDocument>::Scoped scratch;
            ProgramBuilder().add(BuildScene).literal("03").add({EndOfLine, CmdStep}).install();
            ASSERT_TRUE(WriteProgramFile(ToShortString(folder.file(QStringLiteral("las.TPR")))));
        }
        start = std::make_unique<TApplicationStart>(QStringList{folder.file(QStringLiteral("las.TPR"))});
        form = start->MainForm();
        form->resize(800, 700);
        form->show();
        QApplication::processEvents();
        ASSERT_EQ(form->Page(), ProgrammingPage);
        ASSERT_EQ(ProgramBuffer().count, 4);
        // The Advanced level, where the toolbar's scene button works.
        ChooseFromMenu(5000, TMainCommand::Advanced);
        QAbstractButton *scene = Button(ProgrammingPage, TMainCommand::SceneForProgram);
        ASSERT_TRUE(scene && scene->isVisible() && scene->isEnabled());
    }
    void TearDown() override
    {
        if (form)
            form->hide();
        start.reset();
    }

    TProgramViewWidget *View() { return form->findChild<TProgramViewWidget *>(QStringLiteral("ProgramView")); }
    QWidget *Canvas() { return View()->Canvas(); }
    QAbstractButton *Button(int page, TMainCommand command)
    {
        const auto buttons = form->PageWidget(page).Buttons(command);
        return buttons.empty() ? nullptr : buttons.front();
    }
    bool Shows(TMainCommand command)
    {
        QAbstractButton *b = Button(BuildingPage, command);
        return b && b->isVisibleTo(&form->PageWidget(BuildingPage));
    }
    // A menu of the menu bar opened by a click on its title, and its item clicked.
    void ChooseFromMenu(int caption, TMainCommand command)
    {
        QMenu *menu = form->Menus().TopMenu(form->Page(), caption);
        ASSERT_NE(menu, nullptr);
        QMenuBar *bar = form->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        QApplication::processEvents();
        ChooseItem(menu, command);
    }
    // An item of a shown menu clicked; one of a submenu is reached through the submenu's own
    // item, as the mouse goes there.
    void ChooseItem(QMenu *menu, TMainCommand command)
    {
        ASSERT_TRUE(menu->isVisible());
        for (QAction *a : form->Menus().Actions(command)) {
            if (menu->actions().contains(a)) {
                ASSERT_TRUE(a->isEnabled());
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                QApplication::processEvents();
                return;
            }
        }
        for (QAction *sub : menu->actions()) {
            if (!sub->menu())
                continue;
            for (QAction *a : form->Menus().Actions(command))
                if (sub->menu()->actions().contains(a)) {
                    // The pointer on the submenu's item, and Right opens it without the delay.
                    Mouse(menu, QEvent::MouseMove, Qt::NoButton, menu->actionGeometry(sub).center(), Qt::NoButton);
                    QTest::keyClick(menu, Qt::Key_Right);
                    QApplication::processEvents();
                    ChooseItem(sub->menu(), command);
                    return;
                }
        }
        FAIL() << "the item is in no submenu of the menu";
    }
    // F2 with the pointer on the cell, the main window active (the key goes to its focus).
    void F2On(QPoint cell)
    {
        form->activateWindow();
        QApplication::processEvents();
        QCursor::setPos(Canvas()->mapToGlobal(cell));
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form;
        ASSERT_EQ(target->window(), form);
        QTest::keyClick(target, Qt::Key_F2);
        QApplication::processEvents();
    }
    // "Edytuj..." of the element menu that the right button opens on the cell. The press picks
    // the cell up as a copy; the drag window, which has the mouse then, takes the release and
    // leaves the menu to the view.
    void EditItemOn(QPoint cell)
    {
        const QPoint global = Canvas()->mapToGlobal(cell);
        QTimer::singleShot(0, [global] {
            if (TIconDragForm::Active())
                test::SendToDragWindow(QEvent::MouseButtonRelease, global, Qt::RightButton, Qt::NoButton);
        });
        Mouse(Canvas(), QEvent::MouseButtonPress, Qt::RightButton, cell, Qt::RightButton);
        Mouse(Canvas(), QEvent::MouseButtonRelease, Qt::RightButton, cell, Qt::NoButton);
        QApplication::processEvents();
        QMenu *menu = form->ElementMenus()->Menu(TElementMenu::Element);
        QAction *edit = form->ElementMenus()->Action(TElementMenu::Element, TElementAction::EditElement);
        ASSERT_TRUE(menu && menu->isVisible());
        ASSERT_TRUE(edit && edit->isVisible() && edit->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(edit).center());
        QApplication::processEvents();
    }
    // An item of bank 0 chosen in the item window of the Building page and dropped on a cell.
    void PutItem(int index0, int column, int row)
    {
        TRasterImageWidget *scene = form->PageWidget(BuildingPage).SceneImage();
        const QPoint target = scene->mapToGlobal(QPoint(column * 39 + 10, row * 29 + 10));
        test::DragScript drop(
            {[target] { test::SendToDragWindow(QEvent::MouseMove, target, Qt::NoButton, Qt::NoButton); },
             [target] { test::SendToDragWindow(QEvent::MouseButtonPress, target, Qt::LeftButton, Qt::LeftButton); }},
            test::DragScript::WhileDragging);
        QTimer::singleShot(0, [index0] {
            auto &page = ItemBankForm().Page();
            Mouse(&page, QEvent::MouseButtonPress, Qt::LeftButton,
                  QPoint((index0 % 15) * 39 + 3, (index0 / 15) * 29 + 3), Qt::LeftButton);
        });
        QTest::mouseClick(Button(BuildingPage, TMainCommand::Items), Qt::LeftButton);
        QApplication::processEvents();
    }
};

enum class TEditRoad { F2, EditItem };

TEST_F(SceneEditRoads, EditingASceneCommandShowsItsSceneWithUseAndCancel_UseWritesTheChosenSceneBack)
{
    struct TCase {
        TEditRoad Road;
        bool Use;
        const char *Written; // the command's literal afterwards
    };
    const TCase cases[] = {
        {TEditRoad::F2, true, "04"},
        {TEditRoad::F2, false, "03"},
        {TEditRoad::EditItem, true, "04"},
        {TEditRoad::EditItem, false, "03"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Road == TEditRoad::F2 ? "F2" : "Edytuj...")
                                        << (c.Use ? " Use" : " Cancel"));
        ASSERT_EQ(form->Page(), ProgrammingPage);
        ProgramBuilder().add(BuildScene).literal("03").add({EndOfLine, CmdStep}).install();
        RecomputeProgramLayout();
        View()->update();
        QApplication::processEvents();
        if (c.Road == TEditRoad::F2)
            F2On(CellAt(0, 0));
        else
            EditItemOn(CellAt(0, 0));
        ASSERT_EQ(form->Page(), BuildingPage);
        EXPECT_EQ(SceneState().SceneNumber, 3);
        EXPECT_EQ(SceneState().SceneRecord.cell(0, 0), 4) << "the stored scene 3";
        EXPECT_TRUE(Shows(TMainCommand::UseScene));
        EXPECT_TRUE(Shows(TMainCommand::CancelScene));
        EXPECT_FALSE(Shows(TMainCommand::Exit));
        if (c.Road == TEditRoad::F2 && c.Use)
            test::KeepGrab(*form, QStringLiteral("building_scene_command_edit.png"));
        // Another scene chosen by the next-scene button.
        QTest::mouseClick(Button(BuildingPage, TMainCommand::NextScene), Qt::LeftButton);
        EXPECT_EQ(SceneState().SceneNumber, 4);
        EXPECT_EQ(SceneState().SceneRecord.cell(0, 0), 5);
        QTest::mouseClick(Button(BuildingPage, c.Use ? TMainCommand::UseScene : TMainCommand::CancelScene),
                          Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(form->Page(), ProgrammingPage);
        const std::vector<TIconCode> cells = test::ProgramCells();
        ASSERT_EQ(cells.size(), 4u);
        EXPECT_EQ(cells[0], BuildScene);
        EXPECT_EQ(LiteralText(cells[1]), c.Written);
        EXPECT_EQ(cells[2], EndOfLine);
        EXPECT_EQ(cells[3], CmdStep);
        // Back on the Building page by the Tryby menu the scene is no longer edited for the
        // program.
        ChooseFromMenu(5000, TMainCommand::BuildingMode);
        ASSERT_EQ(form->Page(), BuildingPage);
        EXPECT_FALSE(Shows(TMainCommand::UseScene));
        EXPECT_FALSE(Shows(TMainCommand::CancelScene));
        EXPECT_TRUE(Shows(TMainCommand::Exit));
        ChooseFromMenu(5000, TMainCommand::Advanced);
    }
}

TEST_F(SceneEditRoads, WhileTheFindWindowIsOpenNoRoadChangesThePage)
{
    enum class TRoad { BuildingItem, ConjuringItem, SceneButton, F2, EditItem };
    const TRoad roads[] = {TRoad::BuildingItem, TRoad::ConjuringItem, TRoad::SceneButton, TRoad::F2, TRoad::EditItem};
    const char *const names[] = {"Tryby > Budowanie", "Tryby > Czarowanie", "the scene button", "F2", "Edytuj..."};
    const std::vector<TIconCode> program = test::ProgramCells();
    const ShortString sceneFolder = SceneState().SceneFolder;
    for (const TRoad road : roads) {
        SCOPED_TRACE(names[static_cast<int>(road)]);
        ASSERT_EQ(form->Page(), ProgrammingPage);
        ChooseFromMenu(180, TMainCommand::Find);
        TFindReplaceForm *find = form->FindReplaceForm();
        ASSERT_TRUE(find && find->isVisible());
        switch (road) {
        case TRoad::BuildingItem: ChooseFromMenu(5000, TMainCommand::BuildingMode); break;
        case TRoad::ConjuringItem: ChooseFromMenu(5000, TMainCommand::ConjuringMode); break;
        case TRoad::SceneButton:
            QTest::mouseClick(Button(ProgrammingPage, TMainCommand::SceneForProgram), Qt::LeftButton);
            break;
        case TRoad::F2: F2On(CellAt(0, 0)); break;
        case TRoad::EditItem: EditItemOn(CellAt(0, 0)); break;
        }
        QApplication::processEvents();
        EXPECT_EQ(form->Page(), ProgrammingPage);
        EXPECT_TRUE(find->isVisible());
        EXPECT_EQ(test::ProgramCells(), program);
        EXPECT_EQ(SceneState().SceneNumber, 0);
        EXPECT_EQ(SceneState().SceneFolder, sceneFolder);
        find->CancelButton()->click();
        QApplication::processEvents();
        // Nothing of the refused road is left behind: the Building page shows without Use and
        // Cancel.
        ChooseFromMenu(5000, TMainCommand::BuildingMode);
        ASSERT_EQ(form->Page(), BuildingPage);
        EXPECT_FALSE(Shows(TMainCommand::UseScene));
        EXPECT_FALSE(Shows(TMainCommand::CancelScene));
        EXPECT_TRUE(Shows(TMainCommand::Exit));
        ChooseFromMenu(5000, TMainCommand::Advanced);
    }
}

// A scene changed while it is edited for the program is asked about when Use goes back to the
// Programming page, as every change to that page asks; the answer Yes stores it. (Use went back
// without a question, and the next visit to the Building page read the stored scene again.)
TEST_F(SceneEditRoads, UseAsksAboutTheChangedSceneAndYesStoresIt)
{
    F2On(CellAt(0, 0));
    ASSERT_EQ(form->Page(), BuildingPage);
    PutItem(89, 5, 5);
    ASSERT_EQ(SceneState().SceneRecord.cell(5, 5), 90);
    ASSERT_TRUE(SceneState().SceneModified);
    test::AnswerWhenShown<TSaveChangesForm> question([](TSaveChangesForm &box) { box.YesButton->click(); });
    QTest::mouseClick(Button(BuildingPage, TMainCommand::UseScene), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(question.Shown());
    EXPECT_EQ(form->Page(), ProgrammingPage);
    EXPECT_EQ(LiteralText(test::ProgramCells()[1]), "03");
    TSceneRecord stored;
    ASSERT_EQ(ReadSceneFile(ToShortString(folder.file(QStringLiteral("las.S03"))).view(), stored),
              TSceneFileResult::Ok);
    EXPECT_EQ(stored.cell(5, 5), 90);
    ChooseFromMenu(5000, TMainCommand::BuildingMode);
    EXPECT_EQ(SceneState().SceneRecord.cell(5, 5), 90);
}

} // namespace
