// The scenes of the Building and Conjuring pages as a child meets them in the main window that
// main.cpp starts: the scene named on the command line, the item window of the scene's banks,
// the Draw items of the Edit menus and a bank drawn for the scene in the picture editor.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/bank_file.h"
#include "core/bank_slots.h"
#include "core/document.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/ui_text.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "platform/codepage.h"
#include "mainwindow/item_bank_window.h"
#include "mainwindow/paint_binding.h"
#include "mainwindow/raster_image_widget.h"
#include "platform/raster.h"
#include <QToolButton>
#include "paint/paint_canvas_widget.h"
#include "paint/paint_context.h"
#include "paint/paint_dlg.h"
#include "paint/paint_tools.h"
#include "paint/picture_editor_form.h"
#include "support/keep_grab.h"
#include "support/picture_editor_strokes.h"
#include "support/programming_page_window.h"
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

    // The scene "ogrod" in the folder, item 1 at its top left, drawn from its own bank 0 of one
    // red.
    void WriteRedSceneWithItsOwnBank()
    {
        TRaster red(585, 290, MakePixel(255, 0, 0));
        SaveBankBitmapFile(red, nullptr, nullptr, true, ToShortString(folder.file(QStringLiteral("ogrod.B00"))));
        TSceneRecord scene;
        scene.cell(0, 0) = 1;
        WriteScene(folder.file(QStringLiteral("ogrod.S00")), scene);
    }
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

TEST_F(SceneRoads, TheEditMenusDrawItemsDrawTheProgramsBank_TheScenePagesButtonsTheScenes_NothingDuringARun)
{
    TMainForm &form = Start({});
    // A scene of its own folder and a program elsewhere, so the two banks have two files.
    SceneState().SceneFolder = ToShortString(folder.path() + QStringLiteral("/"));
    SceneState().SceneName = ShortString("ogrod");
    Document().ProgramFolder = ToShortString(folder.path() + QStringLiteral("/prog/"));
    Document().ProgramName = ShortString("las");
    const QString programBank = TPaintBinding::BankFileFor(TPaintBankKind::Program, 0);
    const QString sceneBank = TPaintBinding::BankFileFor(TPaintBankKind::Scene, 0);
    ASSERT_NE(programBank, sceneBank);
    const auto menuItem = [&](int page) {
        const QList<QAction *> draws = form.Menus().Actions(TMainCommand::DrawBank);
        for (QAction *a : form.Menus().PageActions(page))
            if (draws.contains(a))
                return a;
        return static_cast<QAction *>(nullptr);
    };
    struct TCase {
        int Page;
        bool Menu, Running;
        QString Opened; // empty: the editor does not open
    };
    const TCase cases[] = {
        {BuildingPage, true, false, programBank},  {ConjuringPage, true, false, programBank},
        {BuildingPage, false, false, sceneBank},   {ConjuringPage, false, false, sceneBank},
        {BuildingPage, true, true, QString()},     {ConjuringPage, true, true, QString()},
    };
    for (const TCase &c : cases) {
        form.ChangePage(c.Page);
        RunFlags().RunActive = c.Running;
        QString opened;
        test::AnswerWhenShown<TPictureEditor> editor([&](TPictureEditor &e) {
            opened = ToQString(e.CurrentFileName());
            dynamic_cast<QDialog &>(e).reject();
        });
        if (c.Menu) {
            QAction *item = menuItem(c.Page);
            ASSERT_NE(item, nullptr) << c.Page;
            item->trigger();
        } else {
            const auto buttons = form.PageWidget(c.Page).Buttons(TMainCommand::DrawBank);
            ASSERT_FALSE(buttons.empty());
            QTest::mouseClick(buttons.front(), Qt::LeftButton);
        }
        if (!editor.Shown())
            QApplication::processEvents();
        RunFlags().RunActive = false;
        EXPECT_EQ(opened, c.Opened) << c.Page << " menu " << c.Menu << " running " << c.Running;
    }
}

TEST_F(SceneRoads, TheItemWindowOfTheBuildingPageShowsTheBankTheSceneDrawsWith_UnderTheScenesName)
{
    // The scene's own bank 0 in its folder, all red, and a program elsewhere.
    WriteRedSceneWithItsOwnBank();
    TMainForm &form = Start({});
    Document().ProgramFolder = ToShortString(folder.path() + QStringLiteral("/prog/"));
    Document().ProgramName = ShortString("las");
    SetSceneFileName(ToShortString(folder.file(QStringLiteral("ogrod.S00"))).view());
    LoadScene(ToShortString(folder.file(QStringLiteral("ogrod.S00"))).view());
    form.ChangePage(BuildingPage);
    const QRgb onScene = form.PageWidget(BuildingPage).SceneImage()->Raster().pixel(10, 10);
    // The red of the standard palette, not the built-in bank's grass.
    ASSERT_TRUE(qRed(onScene) > 0 && qGreen(onScene) == 0 && qBlue(onScene) == 0) << std::hex << onScene;
    QRgb inWindow = 0;
    QString bankName;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        TItemBankForm &items = ItemBankForm();
        shown = items.isVisible();
        inWindow = items.Page().Raster().pixel(20, 20);
        bankName = items.BankButton().text();
        test::KeepGrab(items, QStringLiteral("item_window_scene_bank.png"));
        QTest::keyClick(&items, Qt::Key_Escape);
    });
    QTest::mouseClick(form.PageWidget(BuildingPage).Buttons(TMainCommand::Items).front(), Qt::LeftButton);
    ASSERT_TRUE(shown);
    EXPECT_EQ(inWindow & 0xFFFFFF, onScene & 0xFFFFFF);
    EXPECT_EQ(bankName, QStringLiteral("ogrod.b00"));
}

// A scene of another project draws with its own bank: drawn on and saved in the picture editor
// that the Building page's Draw button opens, the bank shows on both scene pages and in the
// item window once the editor closes. (The scene kept the picture it had before.)
TEST_F(SceneRoads, TheScenesOwnBankSavedInThePictureEditorShowsOnTheScenesAndInTheItemWindow)
{
    WriteRedSceneWithItsOwnBank();
    TMainForm &form = Start({folder.file(QStringLiteral("ogrod.S00"))});
    Document().ProgramFolder = ToShortString(folder.path() + QStringLiteral("/prog/"));
    Document().ProgramName = ShortString("las");
    ASSERT_EQ(form.Page(), BuildingPage);
    const QPoint drawn(20, 15); // a pixel of item 1
    const QRgb blue = PalettePixel(12) & 0xFFFFFF;
    const auto sceneAt = [&](int page) {
        return form.PageWidget(page).SceneImage()->Raster().pixel(drawn.x(), drawn.y()) & 0xFFFFFF;
    };
    ASSERT_NE(sceneAt(BuildingPage), blue);

    QString opened;
    test::AnswerWhenShown<TPictureEditor> editor([&](TPictureEditor &e) {
        auto &window = dynamic_cast<TPictureEditorForm &>(e);
        opened = ToQString(window.CurrentFileName());
        test::DrawPixelAndSave(window, drawn, 12);
        window.Run(TPaintCommand::FileExit);
    });
    QTest::mouseClick(form.PageWidget(BuildingPage).Buttons(TMainCommand::DrawBank).front(), Qt::LeftButton);
    ASSERT_TRUE(editor.Shown());
    EXPECT_EQ(opened, folder.file(QStringLiteral("ogrod.B00")));
    EXPECT_EQ(sceneAt(BuildingPage), blue);
    EXPECT_EQ(sceneAt(ConjuringPage), blue);
    // The program of the other project keeps its own bank.
    const TBankSlot &programs = ProgramBanks()[0];
    EXPECT_TRUE(!programs.Picture || (programs.Picture->pixel(drawn.x(), drawn.y()) & 0xFFFFFF) != blue);
    test::KeepGrab(form, QStringLiteral("building_scene_bank_drawn.png"));

    QRgb inWindow = 0;
    QTimer::singleShot(0, [&] {
        TItemBankForm &items = ItemBankForm();
        inWindow = items.Page().Raster().pixel(drawn.x(), drawn.y()) & 0xFFFFFF;
        test::KeepGrab(items, QStringLiteral("item_window_scene_bank_drawn.png"));
        QTest::keyClick(&items, Qt::Key_Escape);
    });
    QTest::mouseClick(form.PageWidget(BuildingPage).Buttons(TMainCommand::Items).front(), Qt::LeftButton);
    EXPECT_EQ(inWindow, blue);
}

} // namespace
