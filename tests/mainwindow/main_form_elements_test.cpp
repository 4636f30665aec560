// Command elements end to end: the element's edit opens the picture editor with the animator on
// an animation definition, and the animator's Use replaces the statement in the program; F2
// during a drag edits the dragged element; Show previews a picture and plays or stops a sound.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "core/bmp_file.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/program_file.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "editor/element_commands.h"
#include "editor/element_menus_widget.h"
#include "editor/icon_drag_form.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "editor/program_view_widget.h"
#include "editor/resource_table_form.h"
#include "editor/resource_table_model.h"
#include "editor/value_preview_window.h"
#include "interpreter/run_messages.h"
#include "mainwindow/main_form.h"
#include "paint/animator_form.h"
#include "paint/paint_dlg.h"
#include "platform/app_paths.h"
#include "platform/palette.h"
#include "support/main_window_states.h"
#include "support/drag_script.h"
#include "support/fake_media_device.h"
#include "support/keep_grab.h"
#include "support/program_builder.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::ScopedUserFolders;

namespace {

// Runs commands of single program cells through a complete main form and checks what reaches the
// program, the dialogs and the media device. Each test installs a small program in the shared
// buffer, recomputes its layout, and then starts the command through the element hooks, the
// element menu or a mouse press. Several of these calls block in a modal window or a drag, so the
// answer is prepared beforehand as a hook, a zero-delay timer or a drag script, and the results
// are checked once the call returns. The fixture scopes the picture editor's globals, so a hook
// set by one test ends with it.
class MainFormElements : public ::testing::Test, protected test::TMainWindowStates {
protected:
    void SetUp() override { QDir().mkpath(DataFolder()); }

    TCurrent<TUnattendedState>::Scoped unattended;
    TCurrent<TPictureEditorGlobals>::Scoped editors;
    TCurrent<TPaintBankNumbers>::Scoped numbers;
};

TEST_F(MainFormElements, TheAnimatorsUseReplacesTheEditedDefinitionAndUndoBringsItBack)
{
    TMainForm form;
    form.InitializeMainWindow({});
    // The literal takes one cell, which makes eight: the definition at 0, its two pictures at 2
    // and 3, the time command at 4, its text at 5, the play command at 6 and the closing at 7.
    ProgramBuilder()
        .add({AniIDDef, BlockOpen, 4003, 4005, CmdAniTime})
        .literal("0700")
        .add({CmdAniPlay, BlockClose})
        .install();
    RecomputeProgramLayout();
    const std::vector<TIconCode> before(ProgramBuffer().words.begin(), ProgramBuffer().words.begin() + 8);
    bool animatorShown = false;
    // Stands in for the editor's modal loop and is called from within EditCommandElement. A failed
    // ASSERT in here leaves just the lambda, so animatorShown is checked again outside to catch a
    // hook that was not run.
    editors->RunModal = [&](TPictureEditor &e) {
        auto *window = dynamic_cast<QWidget *>(&e);
        ASSERT_NE(window, nullptr);
        TAnimatorForm *animator = nullptr;
        for (QWidget *child : window->findChildren<QWidget *>())
            if (auto *a = dynamic_cast<TAnimatorForm *>(child))
                animator = a;
        ASSERT_NE(animator, nullptr);
        animatorShown = animator->isVisible();
        EXPECT_EQ(animator->Model().Sequence().Duration, 700);
        QLineEdit *duration = animator->Box(TAnimatorParam::Duration);
        duration->setText(QStringLiteral("1200"));
        // Qt's setText does not emit textEdited, so the signals that typing and leaving the box
        // would send are emitted by hand.
        emit duration->textEdited(duration->text());
        emit duration->editingFinished();
        animator->UseButton()->click();
    };
    ElementCommandHooks().EditCommandElement(0);
    EXPECT_TRUE(animatorShown);
    ASSERT_EQ(ProgramBuffer().count, 8);
    EXPECT_EQ(ProgramBuffer()[2], 4003);
    // The time goes in as 0700 and is read as 700; the entered 1200 comes back as five digits,
    // 01200, in the same cell.
    EXPECT_EQ(std::string(TextTableEntry(TextKeyOf(ProgramBuffer()[5])).text.view()), "01200");
    EXPECT_EQ(ProgramBuffer()[6], CmdAniPlay);
    ProgramEditState().Undo.Undo();
    EXPECT_EQ(std::vector<TIconCode>(ProgramBuffer().words.begin(), ProgramBuffer().words.begin() + 8), before);
    form.FormHide();
}

// (An Area command opens the area editor instead: main_form_resources_test.)
TEST_F(MainFormElements, ATableCommandOpensTheResourceTableOnItsColumnAndRow)
{
    TMainForm form;
    form.InitializeMainWindow({});
    // Numbers in the argument count from one while rows count from zero, so 07 selects row 6, but
    // the video number 0500 lands on row 199. The picture is given by a name the table does not
    // hold, and row 0 is expected.
    struct Case {
        TIconCode command;
        const char *argument; // a literal's text
        int column, row;
    } cases[] = {
        {MediaWave, "07", ColumnWave, 6},
        {AVIFiles, "0500", ColumnVideos, 199},
        {CmdPicture, "\"obrazek.bmp", ColumnPictures, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        ProgramBuilder().add(c.command).literal(c.argument).install();
        RecomputeProgramLayout();
        // Starting at -1, which is no column or row, makes the checks fail if the table does not
        // open.
        int column = -1, row = -1;
        TResourceTableForm &table = form.ResourceTableDialog();
        // Queued before the command because the table blocks the call below; the timer fires
        // inside the dialog's own loop, reads the selection and rejects the dialog so that the
        // call can return.
        QTimer::singleShot(0, &table, [&] {
            column = table.SelectedColumn();
            row = table.SelectedRow();
            table.reject();
        });
        ElementCommandHooks().EditCommandElement(0);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
    form.FormHide();
}

TEST_F(MainFormElements, F2DuringADragOutOfTheProgramEditsTheDraggedElementAndLeavesItInPlace)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.FormShow();
    form.show();
    form.SetPage(ProgrammingPage);
    ProgramBuilder().add(BuildScene).literal("07").add({EndOfLine, CmdStep}).install();
    RecomputeProgramLayout();
    const std::vector<TIconCode> before(ProgramBuffer().words.begin(), ProgramBuffer().words.begin() + 4);
    QApplication::processEvents();
    QWidget *canvas = form.findChild<TProgramViewWidget *>(QStringLiteral("ProgramView"))->Canvas();
    bool dragging = false, closed = false;
    // The press sent below does not return until the drag is over, so the step that presses F2 has
    // to be scripted before it. It runs while cell 0 is held.
    tamrie::test::DragScript script({
        [&] {
            dragging = TIconDragForm::Active() != nullptr && ProgramViewControl().MovingCell == 0;
            EXPECT_TRUE(form.FormKeyDown(Qt::Key_F2, Qt::NoModifier));
            // Inside the drag the window may still exist but be hidden, so either state counts as
            // closed; after the press returns, no active drag window may remain.
            closed = TIconDragForm::Active() == nullptr || !TIconDragForm::Active()->isVisible();
        },
    });
    const QPoint cell(10, 14);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(cell), QPointF(canvas->mapToGlobal(cell)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &press);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(dragging);
    EXPECT_TRUE(closed);
    EXPECT_EQ(TIconDragForm::Active(), nullptr);
    // The scene command's edit: the Building page on its scene.
    EXPECT_EQ(form.Page(), BuildingPage);
    // The scene number comes from the literal after the command, 07, which shows that the edit
    // took the dragged cell's own argument.
    EXPECT_EQ(SceneState().SceneNumber, 7);
    EXPECT_EQ(std::vector<TIconCode>(ProgramBuffer().words.begin(), ProgramBuffer().words.begin() + 4), before);
    EXPECT_EQ(ProgramViewControl().MovingCell, -1);
    form.FormHide();
}

TEST_F(MainFormElements, ShowPreviewsThePictureACommandNames)
{
    tamrie::test::ScriptedHost host;
    TScopedHost hostScope(host);
    tamrie::test::TempDir dir;
    const std::string file = dir.path().toStdString() + "/las.bmp";
    TPaper paper;
    paper.Picture.fill(PalettePixel(12));
    ExportPaperToBmp(paper, ShortString(file));
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    // A picture in the program's folder.
    Document().ProgramFolder = ShortString(dir.path().toStdString() + "/");
    ProgramBuilder().add(CmdPicture).literal("\"las.bmp").add(EndOfLine).install();
    RecomputeProgramLayout();
    // The menu acts on the cell at the insert position, so the position is set first and Refresh
    // then updates the items for that cell before their state is read.
    ProgramViewControl().InsertPosition = 0;
    TElementMenusWidget *menus = form.ElementMenus();
    menus->Refresh(TElementMenu::Element);
    QAction *show = menus->Action(TElementMenu::Element, TElementAction::ShowElement);
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->isVisible());
    EXPECT_TRUE(show->isEnabled());
    TValuePreviewForm *preview = form.ResourceTableDialog().Preview();
    bool modal = false;
    QSize shown;
    // Show blocks while the preview is modal, so its state and picture size are noted from a timer
    // inside that loop, and closing the window lets trigger return.
    QTimer::singleShot(0, preview, [&] {
        modal = preview->isVisible() && preview->isModal();
        shown = QSize(preview->Picture().width(), preview->Picture().height());
        tamrie::test::KeepGrab(*preview, QStringLiteral("anim_show_picture.png"));
        preview->close();
    });
    show->trigger();
    EXPECT_TRUE(modal);
    EXPECT_EQ(shown, QSize(585, 290));
    EXPECT_FALSE(preview->isVisible());
    EXPECT_FALSE(preview->ModalPreview);
    form.FormHide();
}

TEST_F(MainFormElements, ShowPlaysASoundAndShowAgainStopsEveryMedium)
{
    tamrie::test::TFakeMediaDevice media;
    MediaDeviceSlot::install(&media);
    TMainForm form;
    form.InitializeMainWindow({});
    Document().ResourceTable.cell(ColumnWave, 2) = ShortString("dzwiek.wav");
    ProgramBuilder().add(MediaWave).literal("03").add({EndOfLine, CDSong}).literal("05").install();
    RecomputeProgramLayout();
    // "&Pokaż" of the element menu on a cell.
    auto showAt = [&](int32_t index) {
        ProgramViewControl().InsertPosition = index;
        form.ElementMenus()->Refresh(TElementMenu::Element);
        form.ElementMenus()->Action(TElementMenu::Element, TElementAction::ShowElement)->trigger();
    };
    // Cell 0 is the wave command and cell 3 the CD command, after the wave's literal and the line
    // end. The second call finds the wave playing and stops the media without starting the song;
    // the third finds silence and plays it.
    showAt(0);
    showAt(3);
    showAt(3);
    // The slot holds a pointer to a local device, so it is cleared before that device goes; the
    // recorded calls can still be compared.
    MediaDeviceSlot::install(nullptr);
    // Rows are passed from zero: the literal 03 plays the file set in row 2, and the CD literal 05
    // is passed as 4.
    EXPECT_EQ(media.calls, (std::vector<std::string>{"PlayMediaCell(0, \"dzwiek.wav\")", "StopMediaChannel(2)",
                                                      "StopMediaChannel(1)", "StopMediaChannel(0)",
                                                      "PlayMediaCell(2, \"4\")"}));
    form.FormHide();
}

TEST_F(MainFormElements, ShowPlaysASoundAgainOnceItHasEndedWhileTheResourceTableIsHidden)
{
    tamrie::test::TFakeMediaDevice media;
    MediaDeviceSlot::install(&media);
    TMainForm form;
    form.InitializeMainWindow({});
    Document().ResourceTable.cell(ColumnWave, 2) = ShortString("dzwiek.wav");
    ProgramBuilder().add(MediaWave).literal("03").install();
    RecomputeProgramLayout();
    auto show = [&] {
        ProgramViewControl().InsertPosition = 0;
        form.ElementMenus()->Refresh(TElementMenu::Element);
        form.ElementMenus()->Action(TElementMenu::Element, TElementAction::ShowElement)->trigger();
    };
    show();
    ASSERT_FALSE(form.ResourceTableDialog().isVisible());
    // Reports the wave as ended, and processEvents then delivers anything queued by that report.
    // Without the end being noticed, the second Show would stop the media, as in the test above,
    // instead of playing the file again.
    media.finishChannel(0);
    QCoreApplication::processEvents();
    show();
    MediaDeviceSlot::install(nullptr);
    EXPECT_EQ(media.calls, (std::vector<std::string>{"PlayMediaCell(0, \"dzwiek.wav\")", "StopMediaChannel(0)",
                                                      "StopMediaChannel(1)", "PlayMediaCell(0, \"dzwiek.wav\")"}));
    form.FormHide();
}

} // namespace
