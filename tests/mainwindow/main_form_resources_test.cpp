// The Programming page's Table and Print items open their dialogs, and what the dialogs do
// comes back into the document.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QLineEdit>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/interfaces/editor_state.h"
#include "core/program_file.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "core/glyph_button_widget.h"
#include "editor/area_editor_form.h"
#include "editor/element_commands.h"
#include "editor/element_menus_widget.h"
#include "editor/icon_drag_form.h"
#include "editor/print_program_dialog.h"
#include "editor/resource_table_form.h"
#include "editor/value_preview_window.h"
#include "interpreter/run_messages.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "support/main_window_states.h"
#include "support/program_builder.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

// GoogleTest builds a new fixture for each test, so the scoped states start before SetUp and end
// after the test body. The windows are locals of the tests and are gone by then.
class MainFormResources : public ::testing::Test, protected test::TMainWindowStates {
protected:
    void SetUp() override { QDir().mkpath(DataFolder()); }

    TCurrent<TUnattendedState>::Scoped unattended;
    TCurrent<TProgramViewState>::Scoped view;
    TCurrent<TResourceTableState>::Scoped tableState;
};

// Call this before the action that opens the dialog. The zero timer waits in the queue until the
// modal dialog runs its own event loop, and only then does act get the dialog. The opening call
// returns when the dialog closes, so act has to close it. The function is copied into the timer
// because WhenShown has returned by then; whatever act captures by reference must outlive the
// dialog.
template <class Dialog>
void WhenShown(const std::function<void(Dialog &)> &act)
{
    QTimer::singleShot(0, [act] {
        auto *dialog = dynamic_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

TEST_F(MainFormResources, TableItemOpensTheTableAndOkKeepsTheEdit)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    // Level 1 is needed here: at level 0 the Table item is disabled and trigger() would do
    // nothing.
    form.ProgrammingModeClick(1);
    QAction *table = form.Menus().Actions(TMainCommand::ResourceTable).first();
    ASSERT_TRUE(table->isEnabled());
    WhenShown<TResourceTableForm>([](TResourceTableForm &d) {
        d.SelectCell(ColumnMidi, 4);
        // The grid takes row before column, while SelectCell and ResourceTable.cell take column
        // before row.
        d.Grid()->item(4, ColumnMidi)->setText(QStringLiteral("piosenka.mid"));
        d.accept();
    });
    table->trigger();
    EXPECT_EQ(Document().ResourceTable.cell(ColumnMidi, 4).str(), "piosenka.mid");
    EXPECT_TRUE(Document().ProgramModified);

    // The second round uses row 5, which is still empty, so any text found there afterwards could
    // only come from the cancelled dialog.
    WhenShown<TResourceTableForm>([](TResourceTableForm &d) {
        d.Grid()->item(5, ColumnMidi)->setText(QStringLiteral("inna.mid"));
        d.reject();
    });
    table->trigger();
    EXPECT_TRUE(Document().ResourceTable.cell(ColumnMidi, 5).empty());
}

// The element edit of an Area command opens the area editor on the area it names (not the
// resource table): OK keeps the change and marks the program modified, Cancel puts it back.
TEST_F(MainFormResources, EditingAnAreaCommandOpensTheAreaEditorOnItsArea)
{
    struct Case {
        const char *button;
        TAreaRecord after;
        bool modified;
    };
    // The typed coordinates replace the last four numbers and leave the leading 1 alone, as the
    // expected record for OK shows.
    const TAreaRecord before{1, 10, 20, 300, 200};
    for (const Case c : {Case{"OkButton", {1, 5, 6, 70, 80}, true}, Case{"CancelButton", before, false}}) {
        SCOPED_TRACE(c.button);
        TMainForm form;
        form.InitializeMainWindow({});
        form.SetPage(ProgrammingPage);
        form.ProgrammingModeClick(1);
        // The area is named by the literal 03 and counted from 1, so its record is Areas[2]. The
        // Area element stands at index 1, after CmdStep, and that is the index given to
        // EditCommandElement below.
        ProgramBuilder().add({CmdStep, Area}).literal("03").add({EndOfLine}).install();
        Document().Areas[2] = before;
        // Cleared after the setup, so that the flag tells only what the editor did.
        SetProgramModified(false);
        // Both start with values the test rejects, so it also fails if the editor never opens.
        int current = -1;
        bool tableShown = true;
        WhenShown<TAreaEditorForm>([&](TAreaEditorForm &editor) {
            current = editor.CurrentAreaIndex();
            tableShown = form.ResourceTableDialog().isVisible();
            QLineEdit *coordinates = editor.CoordinatesEdit();
            // Selecting everything first makes the typed text replace the old coordinates instead
            // of joining them.
            coordinates->selectAll();
            QTest::keyClicks(coordinates, QStringLiteral("5,6,70,80"));
            QTest::keyClick(coordinates, Qt::Key_Return);
            QTest::mouseClick(editor.findChild<QPushButton *>(QLatin1String(c.button)), Qt::LeftButton);
        });
        ASSERT_TRUE(ElementCommandHooks().EditCommandElement);
        ElementCommandHooks().EditCommandElement(1);
        EXPECT_EQ(current, 2) << "area 3";
        EXPECT_FALSE(tableShown);
        EXPECT_EQ(Document().Areas[2], c.after);
        EXPECT_EQ(Document().ProgramModified, c.modified);
    }
}

TEST_F(MainFormResources, GrabButtonsRightButtonOpensTheToolbarButtonMenuWhoseGrabDragsTheCommand)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    form.ProgrammingModeClick(1);
    form.show();
    TElementMenusWidget *menus = form.ElementMenus();
    ASSERT_NE(menus, nullptr);
    int32_t dragged = 0;
    bool opened = false;
    WhenShown<TResourceTableForm>([&](TResourceTableForm &d) {
        TGlyphButton *wave = d.GrabButton(ColumnWave);
        // The events are built by hand with both local and global positions. The press lists the
        // right button as held and the release lists none, as with a real mouse.
        const QPointF at(5, 5), global(wave->mapToGlobal(QPoint(5, 5)));
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(wave, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(wave, &release);
        QMenu *menu = menus->Menu(TElementMenu::Button);
        // Read straight after the release, which works because the menu pops up without waiting
        // for a choice. It is then hidden, and its action is triggered directly.
        opened = menu->isVisible();
        menu->hide();
        // The drag starts once the table has gone; a middle press ends it.
        auto *poll = new QTimer(&form);
        QObject::connect(poll, &QTimer::timeout, [poll, &dragged] {
            TIconDragForm *drag = TIconDragForm::Active();
            if (!drag)
                return;
            // Stopped before the cancelling press is sent, so the poll cannot run again while the
            // drag is closing. The tag is read first, as the press ends the drag.
            poll->stop();
            dragged = drag->Model().Tag;
            QMouseEvent cancel(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(drag->mapToGlobal(QPoint(1, 1))),
                               Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
            QCoreApplication::sendEvent(drag, &cancel);
        });
        // Has to be running before the grab is triggered, since the drag begins only later, once
        // control has left this function.
        poll->start(0);
        menus->Action(TElementMenu::Button, TElementAction::GrabButton)->trigger();
    });
    form.Menus().Actions(TMainCommand::ResourceTable).first()->trigger();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(form.ResourceTableDialog().isVisible());
    EXPECT_EQ(dragged, MediaWave);
    EXPECT_EQ(TIconDragForm::Active(), nullptr);
}

TEST_F(MainFormResources, DeactivationHidesTheTablesPreviewAndActivationBringsItBack)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    form.ProgrammingModeClick(1);
    form.show();
    Document().Areas[2] = {1, 10, 20, 300, 200};
    bool hiddenMeanwhile = false, backAfter = false, flagCleared = false;
    // The results go into outer variables that start as false, so the checks after trigger() also
    // fail if this function never runs.
    WhenShown<TResourceTableForm>([&](TResourceTableForm &d) {
        d.SelectCell(ColumnAreas, 2);
        d.ShowPreview();
        TValuePreviewForm *preview = d.Preview();
        ASSERT_TRUE(preview->isVisible());
        form.ApplicationDeactivate();
        hiddenMeanwhile = !preview->isVisible() && ResourceTableState().PreviewHiddenByDeactivation;
        form.ApplicationActivate();
        // The title shows the row counted from 1, so row 2 gives 3, followed by the last four
        // numbers of the area.
        backAfter = preview->isVisible() && preview->windowTitle() == QStringLiteral("3: 10,20,300,200");
        flagCleared = !ResourceTableState().PreviewHiddenByDeactivation;
        // Without a preview shown, nothing comes back, and the table has the focus.
        preview->ClosePreview();
        form.ApplicationDeactivate();
        form.ApplicationActivate();
        // Focus changes may arrive through the event queue, so it is emptied before the focus is
        // checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(preview->isVisible());
        EXPECT_TRUE(d.Grid()->hasFocus());
        // A question over the table keeps the focus.
        QDialog question(&d);
        question.setWindowModality(Qt::ApplicationModal);
        auto *answer = new QPushButton(&question);
        // Shown with show() rather than exec(), because the test has to carry on while the
        // question is open.
        question.show();
        question.activateWindow();
        QCoreApplication::processEvents();
        answer->setFocus();
        form.ApplicationDeactivate();
        form.ApplicationActivate();
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), answer);
        question.hide();
        d.reject();
    });
    form.Menus().Actions(TMainCommand::ResourceTable).first()->trigger();
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(backAfter);
    EXPECT_TRUE(flagCleared);
}

TEST_F(MainFormResources, TableItemIsForTheAdvancedLevel)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    form.ProgrammingModeClick(0);
    EXPECT_FALSE(form.Menus().Actions(TMainCommand::ResourceTable).first()->isEnabled());
}

TEST_F(MainFormResources, PrintWholeProgramIntoAFile)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    // Two EndOfLine elements make two program lines, which is where the expected picture height of
    // 2 * 29 = 58 comes from.
    ProgramBuilder().add({CmdStep, CmdLeft, EndOfLine, CmdStep, EndOfLine}).install();
    RecomputeProgramLayout();
    test::TempDir dir;
    test::ScriptedHost host;
    // The file name is prepared in advance, as the print step asks the host for it while the
    // dialog is still open.
    host.answerFile(dir.file("druk.bmp"));
    TScopedHost scoped(host);
    QAction *whole = form.Menus().Actions(TMainCommand::PrintProgram).first();
    ASSERT_TRUE(whole->isEnabled());
    WhenShown<TProgramPrintForm>([](TProgramPrintForm &d) {
        EXPECT_EQ(d.PagePicture().height(), 2 * 29);
        d.FileRadio()->setChecked(true);
        // PrintClick also ends the dialog, so no accept() follows.
        d.PrintClick();
    });
    whole->trigger();
    EXPECT_TRUE(QFile::exists(dir.file("druk.bmp")));
    EXPECT_FALSE(ProgramViewState().hasSelection()) << "the selection is put back";
}

TEST_F(MainFormResources, PrintBlockWithoutABlockOpensNothing)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    bool opened = false;
    // WhenShown does not fit here, because it fails when no dialog appears. A dialog that does
    // open is rejected, so the test reports it instead of hanging in trigger().
    QTimer::singleShot(0, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            opened = true;
            static_cast<QDialog *>(w)->reject();
        }
    });
    form.Menus().Actions(TMainCommand::PrintBlock).first()->trigger();
    // With no dialog there is no inner event loop, so the timer has to be run here, before opened
    // is checked and goes out of scope.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

} // namespace
} // namespace tamrie
