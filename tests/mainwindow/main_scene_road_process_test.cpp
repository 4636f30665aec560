// A scene's whole road in fresh starts of Tamrie, as main.cpp starts it: a child builds a scene
// with the item window, saves it with "Zapisz jako..." under a typed name without extension,
// clears it, opens it again and closes Tamrie; the next start reopens it. Each start runs in a
// child process of this test, with the same home folder, so nothing but the files and the
// settings carries over.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "core/scene_file.h"
#include "core/settings.h"
#include "editor/icon_drag_form.h"
#include "mainwindow/application_start.h"
#include "mainwindow/item_bank_window.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/raster_image_widget.h"
#include "platform/codepage.h"
#include "support/drag_script.h"
#include "support/temp_dir.h"
#include "support/unattended_process.h"

using namespace tamrie;
using tamrie::test::TempDir;

namespace {

const char *const StepVariable = "TAMRIE_SCENE_ROAD_STEP";
const char *const FolderVariable = "TAMRIE_SCENE_ROAD_FOLDER";

void Mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
void Click(QWidget *w, QPoint at = QPoint(5, 5))
{
    Mouse(w, QEvent::MouseButtonPress, Qt::LeftButton, at, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, at, Qt::NoButton);
}

// Answers the next file dialog as a child does: goes to the folder, types the name and accepts.
void AnswerFileDialog(const QString &folder, const QString &typed, QString *title)
{
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            AnswerFileDialog(folder, typed, title);
            return;
        }
        *title = dialog->windowTitle();
        dialog->setDirectory(folder);
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, typed);
        // What the dialog's Save or Open button does with the typed name.
        static_cast<QDialog *>(dialog)->accept();
    });
}

QAbstractButton *Button(TMainForm &form, TMainCommand command)
{
    const auto buttons = form.PageWidget(BuildingPage).Buttons(command);
    return buttons.empty() ? nullptr : buttons.front();
}

// Item 3 of bank 0 chosen in the item window and dropped on the scene's cell (column, row).
void PutItem(TMainForm &form, int index0, int column, int row)
{
    TRasterImageWidget *scene = form.PageWidget(BuildingPage).SceneImage();
    const QPoint target = scene->mapToGlobal(QPoint(column * 39 + 10, row * 29 + 10));
    test::DragScript drop({[target] { test::SendToDragWindow(QEvent::MouseMove, target, Qt::NoButton, Qt::NoButton); },
                           [target] {
                               test::SendToDragWindow(QEvent::MouseButtonPress, target, Qt::LeftButton, Qt::LeftButton);
                           }},
                          test::DragScript::WhileDragging);
    QTimer::singleShot(0, [index0] {
        auto &page = ItemBankForm().Page();
        const QPoint at((index0 % 15) * 39 + 3, (index0 / 15) * 29 + 3);
        Mouse(&page, QEvent::MouseButtonPress, Qt::LeftButton, at, Qt::LeftButton);
    });
    Click(Button(form, TMainCommand::Items));
}

// The steps inside the child processes; skipped in an ordinary run.
TEST(SceneRoadChild, BuildSaveAsClearOpen)
{
    if (qEnvironmentVariable(StepVariable) != QLatin1String("1"))
        GTEST_SKIP() << "runs as a child of SceneRoad";
    const QString folder = qEnvironmentVariable(FolderVariable);
    TApplicationStart start({});
    TMainForm &form = *start.MainForm();
    QApplication::processEvents();
    ASSERT_EQ(form.Placement().Page, BuildingPage);
    PutItem(form, 60, 2, 3);
    PutItem(form, 89, 7, 8);
    ASSERT_EQ(SceneState().SceneRecord.cell(2, 3), 61);
    ASSERT_EQ(SceneState().SceneRecord.cell(7, 8), 90);
    ASSERT_TRUE(SceneState().SceneModified);

    QString title;
    AnswerFileDialog(folder, QStringLiteral("ogrod"), &title);
    form.Menus().Actions(TMainCommand::SaveSceneAs).first()->trigger();
    EXPECT_EQ(title, QStringLiteral("Zapisać scenę"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/ogrod.S00")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/ogrod")));
    EXPECT_EQ(ToQString(SceneState().SceneName), QStringLiteral("ogrod"));
    EXPECT_FALSE(SceneState().SceneModified);

    Click(Button(form, TMainCommand::ClearScene));
    ASSERT_EQ(SceneState().SceneRecord.cell(2, 3), EmptySceneCell);

    // The open dialog's filter shows the saved file.
    AnswerFileDialog(folder, QStringLiteral("ogrod.S00"), &title);
    Click(Button(form, TMainCommand::OpenScene));
    EXPECT_EQ(SceneState().SceneRecord.cell(2, 3), 61);
    EXPECT_EQ(SceneState().SceneRecord.cell(7, 8), 90);

    // The person asks for the last scene at the next start.
    Settings().AutoOpenLast = true;
    form.close();
    QApplication::processEvents();
}

TEST(SceneRoadChild, ReopenAtStart)
{
    if (qEnvironmentVariable(StepVariable) != QLatin1String("2"))
        GTEST_SKIP() << "runs as a child of SceneRoad";
    const QString folder = qEnvironmentVariable(FolderVariable);
    TApplicationStart start({});
    TMainForm &form = *start.MainForm();
    QApplication::processEvents();
    EXPECT_EQ(form.Placement().Page, BuildingPage);
    EXPECT_EQ(ToQString(SceneState().SceneFolder + SceneState().SceneName), folder + QStringLiteral("/ogrod"));
    EXPECT_EQ(SceneState().SceneRecord.cell(2, 3), 61);
    EXPECT_EQ(SceneState().SceneRecord.cell(7, 8), 90);
    // The page shows the item, not an empty black cell.
    const QImage shown = form.PageWidget(BuildingPage).SceneImage()->grab().toImage();
    EXPECT_NE(shown.pixel(2 * 39 + 19, 3 * 29 + 14) & 0xFFFFFF, 0u);
}

int RunChild(const TempDir &root, int step)
{
    QProcess child;
    QProcessEnvironment env = test::UnattendedEnvironment(root.path());
    env.insert(StepVariable, QString::number(step));
    env.insert(FolderVariable, root.file(QStringLiteral("scenes")));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {step == 1 ? QStringLiteral("--gtest_filter=SceneRoadChild.BuildSaveAsClearOpen")
                           : QStringLiteral("--gtest_filter=SceneRoadChild.ReopenAtStart")});
    if (!child.waitForFinished(60000))
        return -1;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
}

TEST(SceneRoad, ASceneSavedUnderATypedNameIsFoundAgainAndReopenedAtTheNextStart)
{
    TempDir root;
    QDir(root.path()).mkpath(QStringLiteral("home"));
    QDir(root.path()).mkpath(QStringLiteral("share"));
    QDir(root.path()).mkpath(QStringLiteral("scenes"));
    ASSERT_EQ(RunChild(root, 1), 0);
    ASSERT_TRUE(QFileInfo::exists(root.file(QStringLiteral("scenes/ogrod.S00"))));
    ASSERT_EQ(RunChild(root, 2), 0);
}

} // namespace
