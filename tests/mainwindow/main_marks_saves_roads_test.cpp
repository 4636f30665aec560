// What the main window that main.cpp starts tells the truth about, as a child meets it: the
// Draw buttons mark nothing they did not change, Cancel at the scene question of a page change
// keeps the scene, and a save never lands in the installed data folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <map>

#include "core/bank_file.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/program_file.h"
#include "core/project_commands.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "core/ui_text.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "paint/paint_canvas_widget.h"
#include "paint/paint_context.h"
#include "paint/paint_tools.h"
#include "platform/palette.h"
#include "platform/raster.h"
#include "paint/picture_editor_form.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "support/picture_editor_strokes.h"
#include "support/programming_page_window.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace tamrie;

namespace {

class MarksAndSaves : public test::TProgrammingPageWindow {
protected:
    test::ScriptedHost host;
    TScopedHost scopedHost{host};
    TCurrent<TAppPaths>::Scoped paths;
    test::TempDir installed;

    void SetUp() override
    {
        form.resize(800, 600);
        form.ChangePage(BuildingPage);
        QApplication::processEvents();
    }
    QAbstractButton *Button(int page, TMainCommand command)
    {
        const auto buttons = form.PageWidget(page).Buttons(command);
        return buttons.empty() ? nullptr : buttons.front();
    }
    QAction *PageItem(int page, TMainCommand command)
    {
        const QList<QAction *> items = form.Menus().Actions(command);
        for (QAction *a : form.Menus().PageActions(page))
            if (items.contains(a))
                return a;
        return nullptr;
    }
    // The installed data folder as an install leaves it: the files not writable by their owner.
    void MakeInstalledFolder()
    {
        SetProgramFolder(installed.path() + QStringLiteral("/"));
        QDir().mkpath(installed.file(QStringLiteral("TUTOR")));
        {
            TCurrent<TDocument>::Scoped scratch;
            ProgramBuilder().add({CmdLeft, EndOfLine, CmdStep}).install();
            ASSERT_TRUE(WriteProgramFile(ToShortString(installed.file(QStringLiteral("TUTOR/TUTOR.TPR")))));
        }
        for (const QString &f : InstalledFiles())
            QFile::setPermissions(f, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        before_ = InstalledContents();
    }
    QStringList InstalledFiles() const
    {
        QStringList files;
        QDirIterator it(installed.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }
    std::map<QString, QByteArray> InstalledContents() const
    {
        std::map<QString, QByteArray> contents;
        for (const QString &f : InstalledFiles()) {
            QFile file(f);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            contents[f] = file.readAll();
        }
        return contents;
    }
    bool InstalledUnchanged() const { return InstalledContents() == before_; }

private:
    std::map<QString, QByteArray> before_;
};

// Opened from a Draw button or item and closed at once, the picture editor leaves the program
// and the scene as they were.
TEST_F(MarksAndSaves, ThePictureEditorClosedWithoutDrawingMarksNothing)
{
    struct TCase {
        const char *Road;
        int Page;
        bool Menu;
    };
    const TCase cases[] = {
        {"Building page's Draw button", BuildingPage, false},
        {"Conjuring page's Draw button", ConjuringPage, false},
        {"Programming page's Draw button", ProgrammingPage, false},
        {"Building page's Draw item", BuildingPage, true},
        {"Programming page's Draw item", ProgrammingPage, true},
    };
    // A program of its own file, as the child opened it.
    {
        TCurrent<TDocument>::Scoped scratch;
        ProgramBuilder().add({CmdLeft, EndOfLine, CmdStep}).install();
        ASSERT_TRUE(WriteProgramFile(ToShortString(installed.file(QStringLiteral("las.TPR")))));
    }
    ASSERT_TRUE(OpenProject(ToShortString(installed.file(QStringLiteral("las.TPR")))));
    for (const TCase &c : cases) {
        ASSERT_TRUE(form.ChangePage(c.Page));
        SetProgramModified(false);
        SetSceneModified(false);
        test::AnswerWhenShown<TPictureEditor> editor([](TPictureEditor &e) {
            auto &w = dynamic_cast<TPictureEditorForm &>(e);
            QApplication::processEvents();
            QTest::mouseMove(w.CanvasWidget().viewport(), QPoint(30, 30));
            QApplication::processEvents();
            w.close();
        });
        if (c.Menu)
            PageItem(c.Page, TMainCommand::DrawBank)->trigger();
        else
            QTest::mouseClick(Button(c.Page, TMainCommand::DrawBank), Qt::LeftButton);
        ASSERT_TRUE(editor.Shown()) << c.Road;
        EXPECT_FALSE(Document().ProgramModified) << c.Road;
        EXPECT_FALSE(SceneState().SceneModified) << c.Road;
        EXPECT_FALSE(Button(ProgrammingPage, TMainCommand::SaveProgram)->isEnabled()) << c.Road;
    }
}

// The scene question of a page change: Cancel keeps the page and the child's changes, Yes
// saves and changes, No changes and forgets them. The Tryby items and the scene editor's Cancel
// button go the same way.
TEST_F(MarksAndSaves, CancelAtTheSceneQuestionOfAPageChangeKeepsThePageAndTheScene)
{
    // The scene of the program's folder, which the Programming page's scene button opens.
    Document().ProgramFolder = ToShortString(installed.path() + QStringLiteral("/"));
    const QString scene = installed.file(QStringLiteral("ogrod.S00"));
    TSceneRecord stored;
    stored.cell(2, 3) = 61;
    ASSERT_EQ(WriteSceneFile(ToShortString(scene).view(), stored), TSceneFileResult::Ok);
    struct TCase {
        const char *Road;
        TMsgAnswer Answer;
        bool Changes;
    };
    const TCase cases[] = {
        {"Beginner item", TMsgAnswer::Cancel, false}, {"Advanced item", TMsgAnswer::Cancel, false},
        {"scene editor's Cancel button", TMsgAnswer::Cancel, false}, {"Beginner item", TMsgAnswer::No, true},
        {"scene editor's Cancel button", TMsgAnswer::No, true},     {"Advanced item", TMsgAnswer::Yes, true},
    };
    for (const TCase &c : cases) {
        const std::string road = c.Road;
        ASSERT_TRUE(form.ChangePage(ProgrammingPage));
        SetSceneFileName(ToShortString(scene).view());
        ASSERT_EQ(LoadScene(ToShortString(scene).view()), TSceneFileResult::Ok) << road;
        if (road == "scene editor's Cancel button") {
            QTest::mouseClick(Button(ProgrammingPage, TMainCommand::SceneForProgram), Qt::LeftButton);
            ASSERT_TRUE(Button(BuildingPage, TMainCommand::CancelScene)->isVisible());
        } else {
            ASSERT_TRUE(form.ChangePage(BuildingPage));
        }
        ASSERT_EQ(form.Page(), BuildingPage);
        // The child's change: the scene cleared with the Clear button, and marked as an item
        // dropped on it marks it.
        QTest::mouseClick(Button(BuildingPage, TMainCommand::ClearScene), Qt::LeftButton);
        ASSERT_NE(SceneState().SceneRecord.cell(2, 3), 61) << road;
        SetSceneModified(true);
        host.answer(c.Answer);
        if (road == "scene editor's Cancel button")
            QTest::mouseClick(Button(BuildingPage, TMainCommand::CancelScene), Qt::LeftButton);
        else
            PageItem(BuildingPage, road == "Beginner item" ? TMainCommand::Beginner : TMainCommand::Advanced)->trigger();
        ASSERT_TRUE(host.scriptDone()) << road;
        EXPECT_EQ(form.Page(), c.Changes ? ProgrammingPage : BuildingPage) << road;
        if (!c.Changes) {
            EXPECT_TRUE(SceneState().SceneModified) << road;
            EXPECT_NE(SceneState().SceneRecord.cell(2, 3), 61) << road << ": the cleared scene stays";
            if (road == "scene editor's Cancel button") {
                EXPECT_TRUE(Button(BuildingPage, TMainCommand::CancelScene)->isVisible()) << road;
            }
            // No answer the second time: the child goes back by No.
            host.answer(TMsgAnswer::No);
            ASSERT_TRUE(form.ChangePage(ProgrammingPage)) << road;
        }
        EXPECT_FALSE(SceneState().SceneModified) << road;
        // Back on the Building page the scene is the stored one (saved cleared after Yes).
        ASSERT_TRUE(form.ChangePage(BuildingPage));
        EXPECT_EQ(SceneState().SceneRecord.cell(2, 3) == 61, c.Answer != TMsgAnswer::Yes) << road;
        if (c.Answer == TMsgAnswer::Yes) {
            ASSERT_EQ(WriteSceneFile(ToShortString(scene).view(), stored), TSceneFileResult::Ok);
        }
    }
}

TEST_F(MarksAndSaves, SavingTheTutorialOpensSaveAsInTheUsersDataFolder_TheInstalledFolderStaysAsShipped)
{
    MakeInstalledFolder();
    const ShortString tutorial = ToShortString(installed.file(QStringLiteral("TUTOR/TUTOR.TPR")));
    ASSERT_TRUE(OpenProject(tutorial));
    ASSERT_TRUE(form.ChangePage(ProgrammingPage));
    // The child changes the tutorial's program and saves it: by the button, then by the item.
    SetProgramModified(true);
    host.cancelFile();
    QTest::mouseClick(Button(ProgrammingPage, TMainCommand::SaveProgram), Qt::LeftButton);
    const QString saveAs = ToQString(GetUiText(306));
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].what, "file");
    EXPECT_EQ(host.asked()[0].file.Title, saveAs);
    EXPECT_EQ(host.asked()[0].file.InitialDir, DataFolder());
    EXPECT_TRUE(Document().ProgramModified) << "nothing was saved";
    // Saved as the child's own, in the data folder.
    const QString own = DataFolder() + QStringLiteral("moj.tpr");
    host.answerFile(own);
    PageItem(ProgrammingPage, TMainCommand::SaveProgram)->trigger();
    ASSERT_EQ(host.asked().size(), 2u);
    EXPECT_EQ(host.asked()[1].file.InitialDir, DataFolder());
    EXPECT_TRUE(FileExists(own));
    EXPECT_FALSE(Document().ProgramModified);
    EXPECT_TRUE(InstalledUnchanged());
}

TEST_F(MarksAndSaves, ADefaultBankDrawnAndSavedOpensTheBankDialogInTheUsersDataFolder)
{
    MakeInstalledFolder();
    // A fresh start: no scene or program name, so the editor draws on the default bank of the
    // installed folder.
    TRaster green(585, 290, MakePixel(0, 255, 0));
    SaveBankBitmapFile(green, nullptr, nullptr, true, ToShortString(installed.file(QStringLiteral("TAMRIE.B00"))));
    QFile::setPermissions(installed.file(QStringLiteral("TAMRIE.B00")), QFile::ReadOwner);
    const auto shipped = InstalledContents();
    host.cancelFile();
    QString opened;
    test::AnswerWhenShown<TPictureEditor> editor([&](TPictureEditor &e) {
        auto &window = dynamic_cast<TPictureEditorForm &>(e);
        opened = ToQString(window.CurrentFileName());
        test::DrawPixelAndSave(window, QPoint(20, 15), 12);
        // Closing asks about the drawing left unsaved: not saved.
        host.answer(TMsgAnswer::No);
        window.Run(TPaintCommand::FileExit);
    });
    QTest::mouseClick(Button(BuildingPage, TMainCommand::DrawBank), Qt::LeftButton);
    ASSERT_TRUE(editor.Shown());
    EXPECT_EQ(opened.toUpper(), installed.file(QStringLiteral("TAMRIE.B00")).toUpper());
    ASSERT_FALSE(host.asked().empty());
    EXPECT_EQ(host.asked()[0].what, "file");
    EXPECT_EQ(host.asked()[0].file.InitialDir, DataFolder());
    EXPECT_EQ(InstalledContents(), shipped);
}

} // namespace
