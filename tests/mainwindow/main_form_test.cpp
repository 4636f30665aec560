/*
 * Checks how the main window starts and closes: reading the command line, placing the windows on
 * the screen, opening a program and saving the settings. The parsing and placement tests feed
 * tables of cases to free functions and need no window. The others build a form, pass an argument
 * list to InitializeMainWindow, and then read the outcome from shared state such as Document(),
 * Settings() and RunFlags(), or from files in the test's user folders. InitializeMainWindow comes
 * first; showing, hiding or the close query follow it, because they act on what it has set up.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QAction>
#include <climits>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/run_flags.h"
#include "core/program_file.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "core/zip_archive.h"
#include "interpreter/run_messages.h"
#include "interpreter/run_window.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/main_menus_widget.h"
#include "paint/paint_dlg.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "platform/ini_file.h"
#include "support/main_window_states.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::ScopedUserFolders;
using tamrie::test::ScriptedHost;
using tamrie::test::TempDir;

namespace {

// Fixture for the tests that build a real form. GoogleTest makes a new fixture object for each
// test, so state held by its members does not pass from one test to the next.
class MainFormStart : public ::testing::Test, protected test::TMainWindowStates {
protected:
    void SetUp() override { QDir().mkpath(DataFolder()); }
    // The closing slash matters: file names are appended directly, and the hand-over test compares
    // this text with Document().ProgramFolder.
    QString projectFolder() const { return users.dir().path() + "/proj/"; }
    // A one-word program file X.TPR in the project folder.
    QString writeProgram(const char *name)
    {
        QDir().mkpath(projectFolder());
        const QString path = projectFolder() + name + ".TPR";
        // Stands in for the current document until the method returns, so building the file does
        // not leave its program in the document the test examines.
        TCurrent<TDocument>::Scoped scratch;
        Document().Program.count = 1;
        Document().Program[0] = LiteralIcon;
        // EXPECT rather than ASSERT, because a fatal GoogleTest assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(WriteProgramFile(ToShortString(path)));
        return path;
    }
    bool settingsFileExists() const { return QFile::exists(SettingsPath()); }

    // A start with /E stores its error file name in this state; the scope keeps it within one
    // test.
    TCurrent<TUnattendedState>::Scoped unattended;
};

// Pins the switch rules: /r and /Run both ask for a run, but /E counts only as a capital, so "/e
// err stamp" leaves the start attended and both file names empty. A lone /E is still unattended,
// with no names.
TEST(CommandLine, ArgumentsAsTheStartReadsThem)
{
    struct Case {
        QStringList args;
        QString file;
        bool run, unattended;
        QString errorFile, stampFile;
    } cases[] = {
        {{}, "", false, false, "", ""},
        {{"/C", "/R"}, "", true, false, "", ""},
        {{"/c"}, "", false, false, "", ""},
        {{"a.tpr", "/r"}, "a.tpr", true, false, "", ""},
        {{"a.tpr", "/Run"}, "a.tpr", true, false, "", ""},
        {{"a.tpr", "/R", "/E", "err", "stamp"}, "a.tpr", true, true, "err", "stamp"},
        {{"a.tpr", "/R", "/e", "err", "stamp"}, "a.tpr", true, false, "", ""},
        {{"a.tpr", "/E"}, "a.tpr", false, true, "", ""},
    };
    for (const Case &c : cases) {
        const TCommandLine line = ParseCommandLine(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(line.File, c.file) << what;
        EXPECT_EQ(line.RunAtStart, c.run) << what;
        EXPECT_EQ(line.Unattended, c.unattended) << what;
        EXPECT_EQ(line.ErrorFileName, c.errorFile) << what;
        EXPECT_EQ(line.StampFileName, c.stampFile) << what;
    }
}

// A rectangle off an 800 by 600 screen is shifted, not resized: with top 500 and bottom 700 it is
// 100 too low, so both edges lose 100 and become 400 and 600. At the ends of the integer range the
// far edge saturates instead: moving -INT_MAX..100 to start at 0 would put the right edge past
// INT_MAX, so it stops there.
TEST(Placement, ThumbnailRectangleCorrection)
{
    struct Case {
        int l, t, r, b;
        int el, et, er, eb;
    } cases[] = {
        {10, 10, 15, 15, 10, 10, 15, 15},        // too small: left alone
        {100, 500, 300, 700, 100, 400, 300, 600}, // below the screen: moved up
        {700, 10, 900, 100, 600, 10, 800, 100},   // past the right edge: moved left
        {-50, -20, 100, 100, 0, 0, 150, 120},     // negative: moved right and down
        // The ends of the 32-bit range: the moves stay in range and keep the range's end.
        {INT_MIN, 0, INT_MAX, 100, 0, 0, INT_MAX, 100},
        {-INT_MAX, 0, 100, 100, 0, 0, INT_MAX, 100},
        {0, INT_MIN, 100, INT_MAX, 0, 0, 100, INT_MAX},
        {INT_MAX - 7, 0, INT_MAX, 100, INT_MAX - 7, 0, INT_MAX, 100}, // Left + 10 is past the range
        {INT_MAX - 20, INT_MAX - 20, INT_MAX, INT_MAX, 780, 580, 800, 600},
    };
    for (const Case &c : cases) {
        TMainPlacement p;
        p.ThumbnailLeft = c.l, p.ThumbnailTop = c.t, p.ThumbnailRight = c.r, p.ThumbnailBottom = c.b;
        CorrectThumbnailRect(p, 800, 600);
        // The left value differs in every case, so it is enough to name the failing one.
        EXPECT_EQ(p.ThumbnailLeft, c.el) << c.l;
        EXPECT_EQ(p.ThumbnailTop, c.et) << c.l;
        EXPECT_EQ(p.ThumbnailRight, c.er) << c.l;
        EXPECT_EQ(p.ThumbnailBottom, c.eb) << c.l;
    }
}

// With no keys the window is centred: (800 - 642) / 2 = 79 and (600 - 453 - 20) / 2 = 63. The same
// 20 limits the height to 580. Extreme places leave a strip in reach: Left stops at 800 - 30 = 770
// on one side and 30 - 642 = -612 on the other, and Top stays between 0 and 600 - 50 = 550. A
// hugely negative size becomes 0, and centring then uses that 0, which gives Left 400 or Top 290.
TEST(Placement, SizesAndPlacesFromTheFileStayOnTheScreenWithoutOverflow)
{
    struct Case {
        const char *keys;
        int width, height, left, top;
    } cases[] = {
        {"", 642, 453, 79, 63},
        {"Width=2000\nHeight=2000", 800, 580, 0, 0},
        {"Width=-2147483648", 0, 453, 400, 63},
        {"Height=-2147483648", 642, 0, 79, 290},
        {"Width=-2147483648\nHeight=-2147483648\nLeft=-2147483648\nTop=-2147483648", 0, 0, 30, 0},
        {"Left=2147483647\nTop=2147483647", 642, 453, 770, 550},
        {"Left=-2147483648\nTop=-2147483648", 642, 453, -612, 0},
        {"Width=2147483647\nHeight=2147483647", 800, 580, 0, 0},
    };
    for (const Case &c : cases) {
        TempDir dir;
        dir.write("TAMRIE.INI", QByteArray("[TAMRIE]\n") + c.keys + "\n");
        const TMainPlacement p = ReadMainPlacement(TIniFile(dir.file("TAMRIE.INI")), 800, 600);
        EXPECT_EQ(p.Width, c.width) << c.keys;
        EXPECT_EQ(p.Height, c.height) << c.keys;
        EXPECT_EQ(p.Left, c.left) << c.keys;
        EXPECT_EQ(p.Top, c.top) << c.keys;
    }
}

TEST_F(MainFormStart, FirstStart_BuildingPageCentredBeginnerNothingOpened)
{
    TMainForm form;
    form.InitializeMainWindow({});
    const TMainPlacement &p = form.Placement();
    EXPECT_EQ(form.Page(), BuildingPage);
    EXPECT_EQ(p.Width, 642);
    EXPECT_EQ(p.Height, 453);
    // The form measures the real primary screen, so the expected place is computed from it rather
    // than written as fixed numbers.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(p.Left, (screen.width() - 642) / 2);
    EXPECT_EQ(p.Top, (screen.height() - 453 - 20) / 2);
    EXPECT_EQ(p.CommandPanelLevel, 0);
    EXPECT_EQ(p.CommandPanelRows, 2);
    EXPECT_EQ(Settings().HistoryCount, 5);
    EXPECT_TRUE(Document().ProgramName.empty());
    EXPECT_TRUE(SceneState().SceneName.empty());
    EXPECT_FALSE(form.RunAtStart());
}

TEST_F(MainFormStart, ProgramOnTheCommandLineOpensOnTheProgrammingPage)
{
    const QString path = writeProgram("X");
    TMainForm form;
    form.InitializeMainWindow({path, "/r"});
    EXPECT_EQ(form.Page(), ProgrammingPage);
    EXPECT_EQ(Document().ProgramName.str(), "X");
    // One word, as writeProgram stored, shows that the contents were loaded and not just the name.
    EXPECT_EQ(Document().Program.count, 1);
    EXPECT_TRUE(form.RunAtStart());
    EXPECT_FALSE(RunFlags().UnattendedMode);
}

TEST_F(MainFormStart, SlashCOpensNothingEvenWithRun)
{
    // The program lies on disk, yet /C leaves the document unnamed, while /R beside it still sets
    // the run request.
    writeProgram("X");
    TMainForm form;
    form.InitializeMainWindow({"/C", "/R"});
    EXPECT_TRUE(Document().ProgramName.empty());
    EXPECT_TRUE(form.RunAtStart());
}

TEST_F(MainFormStart, UnattendedSetsTheErrorAndStampFiles)
{
    TMainForm form;
    form.InitializeMainWindow({"/C", "/R", "/E", users.dir().file("err"), users.dir().file("stamp")});
    EXPECT_TRUE(RunFlags().UnattendedMode);
    // The name is held as code page bytes, so it is decoded before it is compared with a QString.
    EXPECT_EQ(DecodeCodePage(UnattendedState().ErrorFileName), users.dir().file("err"));
    form.FormShow();
    // The stamp is written when the window shows.
    EXPECT_EQ(users.dir().read("stamp").size(), 23);
}

TEST_F(MainFormStart, MissingProgram_IsANewProgramAndAnUnattendedStartSaysSo)
{
    QDir().mkpath(projectFolder());
    const QString missing = projectFolder() + "Missing.tpr";
    {
        TMainForm form;
        form.InitializeMainWindow({missing});
        EXPECT_EQ(Document().ProgramName.str(), "Missing");
        EXPECT_EQ(Document().Program.count, 0);
        EXPECT_FALSE(QFile::exists(users.dir().file("err")));
    }
    TMainForm form;
    form.InitializeMainWindow({missing, "/R", "/E", users.dir().file("err"), users.dir().file("stamp")});
    EXPECT_EQ(Document().ProgramName.str(), "Missing");
    // The argument ended in ".tpr", but the message names the program with ".TPR".
    EXPECT_EQ(DecodeCodePage(users.dir().read("err").toStdString()), QStringLiteral("Nie można otworzyć programu 'Missing.TPR'."));
}

TEST_F(MainFormStart, DeclinedOverwriteOfAnUnattendedStartIsInTheErrorFile)
{
    // X.TPR already lies where the archive would unpack its own X.TPR, which is what raises the
    // overwrite question.
    writeProgram("X");
    const QString archive = projectFolder() + "X.zip";
    {
        TZipFile zip(archive, false);
        zip.AddFile(projectFolder() + "X.TPR", "X.TPR");
        ASSERT_EQ(zip.Close(), ZipOk);
    }
    // No host installed: the unattended host declines the overwrite.
    TMainForm form;
    form.InitializeMainWindow({archive, "/R", "/E", users.dir().file("err"), users.dir().file("stamp")});
    // A refused archive leaves no program name, unlike a missing program, which becomes a new one
    // under its own name.
    EXPECT_TRUE(Document().ProgramName.empty());
    EXPECT_EQ(DecodeCodePage(users.dir().read("err").toStdString()),
              QStringLiteral("Projekt 'X.zip' nie został otwarty, bo nie pozwolono nadpisać istniejących plików projektu."));
}

TEST_F(MainFormStart, RunAtStart_BeginsAsSoonAsTheWindowShows)
{
    const QString path = writeProgram("X");
    TMainForm form;
    form.InitializeMainWindow({path, "/R", "/E", users.dir().file("err"), users.dir().file("stamp")});
    // No housekeeping tick comes: the run starts from the window's showing alone.
    form.HousekeepingTimer().stop();
    form.show();
    QCoreApplication::processEvents();
    // The request is cleared once the run has begun, so false here means the run was started.
    EXPECT_FALSE(form.RunAtStart());
    EXPECT_TRUE(users.dir().read("err").isEmpty()) << users.dir().read("err").toStdString();
    // The run window the run made goes while the application still exists.
    FreeRunForm();
}

TEST_F(MainFormStart, ClosingAfterRunAtStartWritesNoSettings)
{
    {
        TMainForm form;
        form.InitializeMainWindow({"/C", "/R"});
        EXPECT_TRUE(form.FormCloseQuery());
        form.FormHide();
    }
    EXPECT_FALSE(settingsFileExists());
    {
        // Fresh settings keep whatever the first form left in memory out of the second start.
        TCurrent<TSettings>::Scoped fresh;
        TMainForm form;
        form.InitializeMainWindow({});
        form.SetPage(ConjuringPage);
        form.FormHide();
    }
    // Fatal, because without the file the reads below would only return their -1 defaults.
    ASSERT_TRUE(settingsFileExists());
    TIniFile file(SettingsPath());
    EXPECT_EQ(file.ReadInteger("TAMRIE", "Page", -1), ConjuringPage);
    EXPECT_EQ(file.ReadInteger("History", "Count", -1), 5);
}

TEST_F(MainFormStart, ExitPromptAnsweredNoKeepsThePage)
{
    TMainForm form;
    form.InitializeMainWindow({});
    Settings().ExitPrompt = true;
    form.SetPage(ProgrammingPage);
    ScriptedHost host;
    // Answers are used in order: No for the first close query, Yes for the second.
    host.answer(TMsgAnswer::No).answer(TMsgAnswer::Yes);
    // Declared after the host, so it is destroyed first and the host outlives its installation.
    TScopedHost scoped(host);
    EXPECT_FALSE(form.FormCloseQuery());
    EXPECT_EQ(form.Page(), ProgrammingPage);
    // Fatal, since the next line indexes the first message.
    ASSERT_EQ(host.messageTexts().size(), 1u);
    EXPECT_EQ(host.messageTexts()[0], QStringLiteral("Naprawdę chcesz opuścić Tamriego?"));
    EXPECT_TRUE(form.FormCloseQuery());
}

TEST_F(MainFormStart, ExitPromptNeverBlocksTheUnattendedMode)
{
    TMainForm form;
    form.InitializeMainWindow({"/C", "", "/E"});
    Settings().ExitPrompt = true;
    // No host installed: the unattended host answers.
    EXPECT_TRUE(form.FormCloseQuery());
}

TEST_F(MainFormStart, HandOverOfAMissingFileChangesNothingAndALaterOneWorks)
{
    const QString good = writeProgram("Good");
    TMainForm form;
    form.InitializeMainWindow({});
    ApplicationFlags().ApplicationReady = true;
    // Splits an argument list into packets and delivers them in order, with the project folder as
    // the folder that relative names start from.
    auto send = [&](const QStringList &args) {
        for (const THandOverPacket &p : CommandLinePackets(args, projectFolder()))
            form.ApplicationMessage(p);
    };
    send({"Missing.tpr", "/R"});
    // Unlike a missing program on the command line, a handed-over one does not become a new
    // program, and its /R is dropped too.
    EXPECT_TRUE(Document().ProgramName.empty());
    EXPECT_FALSE(form.RunAtStart());
    send({"good.tpr", "/R"});
    // The argument was "good.tpr", but the name takes the spelling of the file on disk.
    EXPECT_EQ(Document().ProgramName.str(), "Good");
    EXPECT_EQ(ToQString(Document().ProgramFolder), projectFolder());
    EXPECT_TRUE(form.RunAtStart());
}

} // namespace

// The Draw button of the Conjuring page opens the picture editor on the scene bank opened last,
// with the actual-size window where the settings file put it, and the settings keep it.
TEST_F(MainFormStart, DrawButtonOpensTheEditorWhereTheSettingsPutIt)
{
    {
        // Written before the form exists, so that its start finds these values.
        TIniFile file(SettingsPath());
        file.WriteInteger("Paint", "ThumbnailLeft", 30);
        file.WriteInteger("Paint", "ThumbnailTop", 40);
        file.WriteInteger("Paint", "ThumbnailRight", 230);
        file.WriteInteger("Paint", "ThumbnailBottom", 140);
        file.UpdateFile();
    }
    TCurrent<TPictureEditorGlobals>::Scoped editors;
    TCurrent<TPaintBankNumbers>::Scoped numbers;
    std::string opened;
    QRect bounds;
    // Replaces the editor's modal loop: it notes the file name and bounds and returns at once, so
    // the click below does not wait for someone to close the editor.
    editors->RunModal = [&](TPictureEditor &e) {
        opened = e.CurrentFileName().str();
        bounds = e.ActualSizeBounds();
    };
    TMainForm form;
    form.InitializeMainWindow({});
    PaintBankNumbers().SceneBank = 7;
    form.SetPage(ConjuringPage);
    form.PageWidget(ConjuringPage).Buttons(TMainCommand::DrawBank).front()->click();
    // Bank 7 appears in the file extension as two digits, B07.
    EXPECT_NE(opened.find("TAMRIE.B07"), std::string::npos) << opened;
    // The settings hold edges and QRect takes a size: 230 - 30 = 200 wide and 140 - 40 = 100 high.
    EXPECT_EQ(bounds, QRect(30, 40, 200, 100));
    form.FormHide();
    TIniFile file(SettingsPath());
    EXPECT_EQ(file.ReadInteger("Paint", "ThumbnailLeft", -1), 30);
    // The saved edge is left plus width, 30 + 200 = 230. QRect::right() would give 229, and saving
    // that would shrink the window by one pixel each time.
    EXPECT_EQ(file.ReadInteger("Paint", "ThumbnailRight", -1), 230);
    EXPECT_EQ(file.ReadInteger("Paint", "ThumbnailBottom", -1), 140);
}
