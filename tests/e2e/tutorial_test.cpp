// The tutorial project that the Help menus open: a first program that loads its scene, walks
// Tamrie along the path to the chest, conjures flowers and says what it does. The files under
// resources/TUTOR are made by the builder below: TAMRIE_WRITE_TUTORIAL=1 writes them anew.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/program_file.h"
#include "core/scene.h"
#include "core/scene_file.h"
#include "core/text_table.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_window.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "support/keep_grab.h"
#include "support/program_builder.h"
#include "support/programming_page_states.h"
#include "support/temp_dir.h"
#include "support/unattended_process.h"

using namespace tamrie;
using tamrie::test::TempDir;

namespace {

const QString Binary = QStringLiteral(TAMRIE_BINARY_DIR "/bin/tamrie");
const QString SourceFolder = QStringLiteral(TAMRIE_SOURCE_DIR "/resources/TUTOR/");

// Items of the built-in bank 0.
constexpr TIconCode Grass = 1, Daisies = 2, Path = 6, Cottage = 56, Tree = 61, FirTree = 62, AppleTree = 63,
                    Bush = 68, Tulips = 70, Sunflower = 71, TreasureChest = 90;

// UTF-8 to the code page of the program file.
std::string Cp(const char *utf8) { return EncodeCodePage(QString::fromUtf8(utf8)); }

void BuildTutorialProgram()
{
    ProgramBuilder()
        .comment(Cp("Mój pierwszy program: Tamrie idzie ścieżką do skrzyni ze skarbem."))
        .add(EndOfLine)
        .add(BuildScene).literal("00").add(EndOfLine)
        .literal(Cp("\"Cześć! Idę do skrzyni."))
        .add({EndOfLine, CmdWaitTime}).number(1500).add(EndOfLine)
        .add(CmdMrak).add(EndOfLine)
        .number(4).add(CmdStep).add(EndOfLine)
        .add({CmdLeft, EndOfLine, Tulips, EndOfLine, CmdRight, EndOfLine})
        .number(4).add(CmdStep).add(EndOfLine)
        .add({CmdLeft, EndOfLine, Sunflower, EndOfLine, CmdRight, EndOfLine})
        .add({CmdBeep, EndOfLine})
        .literal(Cp("\"Hurra! Skarb!"))
        .add({EndOfLine, CmdWaitTime}).number(1500).add(EndOfLine)
        .install();
}

// A run starts Tamrie in the bottom-left cell facing east: the path runs from there along the
// bottom row to the chest, with grass beside it where the flowers are conjured.
constexpr int ChestColumn = 9, ChestRow = 9;

TSceneRecord TutorialScene()
{
    TSceneRecord scene;
    for (int c = 0; c < SceneColumns; ++c)
        for (int r = 0; r < SceneRows; ++r)
            scene.cell(c, r) = (c * 7 + r * 3) % 5 == 0 ? Daisies : Grass;
    for (int c = 0; c < ChestColumn; ++c)
        scene.cell(c, ChestRow) = Path;
    scene.cell(ChestColumn, ChestRow) = TreasureChest;
    scene.cell(0, 8) = Cottage;
    scene.cell(4, 8) = Grass;
    scene.cell(8, 8) = Grass;
    const TIconCode trees[] = {Tree, FirTree, AppleTree, FirTree, Tree};
    for (int c = 0; c < SceneColumns; ++c)
        scene.cell(c, c % 2) = trees[c % 5];
    scene.cell(12, 6) = Bush;
    scene.cell(13, 8) = Bush;
    scene.cell(11, 9) = Bush;
    // Where the run starts Tamrie, so the Conjuring page shows him there too.
    scene.column = 1;
    scene.row = 10;
    scene.direction = SceneEast;
    return scene;
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the tutorial's two files into the folder.
void WriteTutorial(const QString &folder)
{
    TCurrent<TDocument>::Scoped document;
    TextTableReset();
    BuildTutorialProgram();
    ASSERT_TRUE(WriteProgramFile(ToShortString(folder + "TUTOR.TPR")));
    ASSERT_EQ(WriteSceneFile(EncodeCodePage(folder + "TUTOR.S00"), TutorialScene()), TSceneFileResult::Ok);
}

TEST(Tutorial, ShippedFilesAreTheBuildersProgramAndScene)
{
    if (qEnvironmentVariableIsSet("TAMRIE_WRITE_TUTORIAL")) {
        QDir().mkpath(SourceFolder);
        WriteTutorial(SourceFolder);
    }
    TempDir dir;
    WriteTutorial(dir.path() + "/");
    for (const char *name : {"TUTOR.TPR", "TUTOR.S00"}) {
        const QByteArray shipped = ReadAll(SourceFolder + name);
        ASSERT_FALSE(shipped.isEmpty()) << name;
        EXPECT_EQ(shipped, ReadAll(dir.file(name))) << name;
    }
}

TEST(Tutorial, RunsUnattendedToItsEndWithoutAnError)
{
    ASSERT_TRUE(QFileInfo::exists(Binary)) << "the tamrie executable is not built";
    TempDir dir;
    QDir(dir.path()).mkpath("home");
    QDir(dir.path()).mkpath("share");
    QDir(dir.path()).mkpath("TUTOR");
    for (const char *name : {"TUTOR.TPR", "TUTOR.S00"})
        ASSERT_TRUE(QFile::copy(SourceFolder + name, dir.path() + "/TUTOR/" + name));
    QProcess process;
    process.setProcessEnvironment(tamrie::test::UnattendedEnvironment(dir.path()));
    process.start(Binary, {dir.path() + "/TUTOR/TUTOR.TPR", "/R", "/E", dir.file("err"), dir.file("stamp")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(dir.file("stamp")));
    EXPECT_TRUE(dir.read("err").isEmpty()) << DecodeCodePage(dir.read("err").toStdString()).toStdString();
}

// The child chooses the tutorial in the Help menu of the main window that main.cpp starts; the
// run shows the tutorial's scene, and Tamrie ends before the chest with the flowers conjured
// beside the path. (The run walked on an empty scene, with no chest anywhere.)
class TutorialRun : public ::testing::Test, protected tamrie::test::TProgrammingPageStates {};

TEST_F(TutorialRun, TheHelpMenusTutorialWalksTamrieToTheChestOfItsScene)
{
    TempDir dir;
    QDir(dir.path()).mkpath("TUTOR");
    for (const char *name : {"TUTOR.TPR", "TUTOR.S00"})
        ASSERT_TRUE(QFile::copy(SourceFolder + name, dir.path() + "/TUTOR/" + name));
    // Where the settings say the tutorial is.
    QDir().mkpath(DataFolder());
    {
        TIniFile settings(SettingsPath());
        settings.WriteString("TAMRIE", "Tutorial", EncodeCodePage(dir.file("TUTOR/TUTOR.TPR")));
        settings.UpdateFile();
    }
    TApplicationStart start({});
    TMainForm &form = *start.MainForm();
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.Page(), BuildingPage);
    QMenu *help = form.Menus().TopMenu(BuildingPage, 70);
    ASSERT_NE(help, nullptr);
    QMenuBar *bar = form.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help->menuAction()).center());
    QApplication::processEvents();
    ASSERT_TRUE(help->isVisible());
    QAction *tutorial = nullptr;
    for (QAction *a : form.Menus().Actions(TMainCommand::Tutorial))
        if (help->actions().contains(a))
            tutorial = a;
    ASSERT_NE(tutorial, nullptr);
    // A picture of the run window once the last flower stands.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&look] {
        TRunForm *run = RunFormIfAny();
        if (run && run->isVisible() && RunSceneRecord().cell(8, 8) == Sunflower) {
            look.stop();
            tamrie::test::KeepGrab(*run, QStringLiteral("tutorial_run_window.png"));
        }
    });
    look.start(50);
    // The run goes on inside the click until the program ends.
    QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(tutorial).center());
    QApplication::processEvents();

    EXPECT_EQ(ToQString(Document().ProgramName), QStringLiteral("TUTOR"));
    const TSceneRecord &shown = RunSceneRecord();
    EXPECT_EQ(shown.cell(ChestColumn, ChestRow), TreasureChest);
    EXPECT_EQ(shown.cell(0, 8), Cottage);
    EXPECT_EQ(shown.cell(4, 8), Tulips);
    EXPECT_EQ(shown.cell(8, 8), Sunflower);
    // Tamrie stands on the path just before the chest, facing it (the record counts from 1).
    EXPECT_EQ(shown.column - 1, ChestColumn - 1);
    EXPECT_EQ(shown.row - 1, ChestRow);
    EXPECT_EQ(shown.direction, SceneEast);
    // The Building page shows the tutorial's scene as stored.
    EXPECT_EQ(SceneState().SceneRecord.cell(ChestColumn, ChestRow), TreasureChest);
    tamrie::test::KeepGrab(form, QStringLiteral("tutorial_after_run.png"));
    form.hide();
}

} // namespace
