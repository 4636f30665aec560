// What a settings file costs the start and the close: it is read once, its long sections are
// walked once, the recent list takes at most as many names as the options dialog allows, and
// the close writes the list back with one walk of the file, however many names it holds.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QFile>

#include "core/settings.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "platform/app_paths.h"
#include "platform/ini_file.h"
#include "support/main_window_states.h"

using namespace tamrie;

namespace {

class StartSettings : public ::testing::Test, protected test::TMainWindowStates {
protected:
    void SetUp() override { QDir().mkpath(DataFolder()); }

    static void writeSettings(const QByteArray &bytes)
    {
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // [History] with Count = count and File1 .. File<files>, each a program that is not there.
    static QByteArray history(const QByteArray &count, int files)
    {
        QByteArray bytes = "[History]\r\nCount=" + count + "\r\n";
        for (int i = 1; i <= files; ++i)
            bytes += "File" + QByteArray::number(i) + "=/tmp/none/P" + QByteArray::number(i) + ".TPR\r\n";
        return bytes;
    }
};

// A file of one short line repeated (the start once took minutes over 16 MiB of them) is read
// once, and each section the start asks about is walked once, whatever it holds.
TEST_F(StartSettings, ALongFileIsReadOnceAndWalkedOnce)
{
    constexpr int Lines = 100000;
    struct Case {
        const char *name;
        QByteArray head, line;
    } cases[] = {
        {"keys of OPTIONS", "[OPTIONS]\r\n", "a=\r\n"},
        {"keys of TAMRIE", "[TAMRIE]\r\n", "a=\r\n"},
        {"sections", "", "[a]\r\n"},
        {"keys of History", "[History]\r\nCount=2147483647\r\n", "a=\r\n"},
    };
    for (const Case &c : cases) {
        QByteArray bytes = c.head;
        for (int i = 0; i < Lines; ++i)
            bytes += c.line;
        writeSettings(bytes);
        const TIniFile::TWork before = TIniFile::Work();
        {
            TCurrent<TSettings>::Scoped fresh;
            TApplicationStart start({});
            ASSERT_NE(start.MainForm(), nullptr) << c.name;
            EXPECT_EQ(TIniFile::Work().Parses - before.Parses, 1u) << c.name;
            EXPECT_LE(TIniFile::Work().LinesWalked - before.LinesWalked, static_cast<uint64_t>(Lines + 100)) << c.name;
            Settings().SkipSettingsOnHide = true;
        }
    }
}

// The count is bounded as the options dialog bounds it, and no more names than that are read
// into the list and the Program menu.
TEST_F(StartSettings, TheRecentListTakesAtMostTheBoundedCount)
{
    struct Case {
        QByteArray count;
        int files;
        int kept;
    } cases[] = {
        {"400000", 2000, 20}, {"2147483647", 30, 20}, {"21", 21, 20}, {"20", 25, 20},
        {"7", 25, 7},         {"0", 5, 0},            {"-5", 5, 0},   {"junk", 9, 5},
    };
    for (const Case &c : cases) {
        writeSettings(history(c.count, c.files));
        TCurrent<TSettings>::Scoped fresh;
        TApplicationStart start({});
        ASSERT_NE(start.MainForm(), nullptr);
        EXPECT_EQ(Settings().HistoryCount, c.kept) << c.count.toStdString();
        EXPECT_EQ(Settings().RecentFiles.size(), static_cast<size_t>(c.kept)) << c.count.toStdString();
        const QList<QAction *> items = start.MainForm()->Menus().RecentActions();
        EXPECT_EQ(std::count_if(items.begin(), items.end(), [](QAction *a) { return !a->isSeparator(); }), c.kept)
            << c.count.toStdString();
        if (c.kept > 0)
            EXPECT_EQ(Settings().RecentFiles.front().str(), "/tmp/none/P1.TPR");
        Settings().SkipSettingsOnHide = true;
    }
}

// A person's close with tens of thousands of names in the file: one walk of the file, and the
// list written back is the bounded one, the names after it left as they were.
TEST_F(StartSettings, TheCloseWritesTheRecentListBackWithOneWalkOfTheFile)
{
    constexpr int Files = 30000;
    writeSettings("[OPTIONS]\r\nExitPrompt=0\r\n" + history(QByteArray::number(Files), Files));
    {
        TApplicationStart start({});
        TMainForm &form = *start.MainForm();
        QApplication::processEvents();
        const TIniFile::TWork before = TIniFile::Work();
        form.close();
        QApplication::processEvents();
        EXPECT_TRUE(form.isHidden());
        EXPECT_EQ(TIniFile::Work().Parses - before.Parses, 1u);
        EXPECT_LE(TIniFile::Work().LinesWalked - before.LinesWalked, static_cast<uint64_t>(Files + 200));
    }
    TIniFile file(SettingsPath());
    EXPECT_EQ(file.ReadInteger("History", "Count", -1), 20);
    EXPECT_EQ(file.ReadString("History", "File1", ""), "/tmp/none/P1.TPR");
    EXPECT_EQ(file.ReadString("History", "File20", ""), "/tmp/none/P20.TPR");
    EXPECT_EQ(file.ReadString("History", "File30000", ""), "/tmp/none/P30000.TPR");
}

} // namespace
