// The scenes of the Building and Conjuring pages as a child meets them in the main window that
// main.cpp starts: the scene named on the command line, the item window of the scene's banks
// and the Draw items of the Edit menus.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <memory>

#include "core/scene_file.h"
#include "core/ui_text.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "platform/codepage.h"
#include "support/keep_grab.h"
#include "support/programming_page_states.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::TempDir;

namespace {

// A scene with a few items of bank 0 in known cells.
TSceneRecord SampleScene()
{
    TSceneRecord scene;
    scene.cell(0, 0) = 61;
    scene.cell(3, 4) = 90;
    scene.cell(14, 9) = 2;
    scene.column = 5;
    scene.row = 6;
    return scene;
}

void WriteScene(const QString &path, const TSceneRecord &scene)
{
    ASSERT_EQ(WriteSceneFile(ToShortString(path).view(), scene), TSceneFileResult::Ok);
}

class SceneRoads : public ::testing::Test, protected test::TProgrammingPageStates {
protected:
    TempDir folder;
    std::unique_ptr<TApplicationStart> start;

    TMainForm &Start(const QStringList &arguments)
    {
        start = std::make_unique<TApplicationStart>(arguments);
        QApplication::processEvents();
        return *start->MainForm();
    }
    void TearDown() override { start.reset(); }
};

TEST_F(SceneRoads, ASceneFileOnTheCommandLineOpensTheBuildingPageWithItsCells)
{
    const TSceneRecord scene = SampleScene();
    WriteScene(folder.file("ogrod.S03"), scene);
    TMainForm &form = Start({folder.file("ogrod.S03")});
    EXPECT_EQ(form.Placement().Page, BuildingPage);
    EXPECT_EQ(ToQString(SceneState().SceneName), QStringLiteral("ogrod"));
    EXPECT_EQ(SceneState().SceneNumber, 3);
    EXPECT_EQ(SceneState().SceneRecord, scene);
    EXPECT_FALSE(SceneState().SceneModified);
    test::KeepGrab(form, QStringLiteral("building_loaded_scene.png"));
}

} // namespace
