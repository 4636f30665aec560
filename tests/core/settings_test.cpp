/*
 * Passes settings through an INI file in a temporary folder and checks both the TSettings values
 * and the bytes on disk. ReadSettings fills the struct, with the program folder deciding the
 * default tutorial path. WriteSettings stores it and raises on failure, while
 * WriteSettingsAtShutdown turns a failure into a message on the current host and a false result.
 * Many tests open a second TIniFile on the same path, so that they see what reached the disk
 * rather than what the first object holds.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <QDir>

#include "platform/file_system.h"
#include "platform/state.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

// The fields are initialised in declaration order and depend on it: path_ and programFolder_ are
// built from dir_, and s_ binds to the object that Settings() returns once fresh_ exists. Moving
// s_ above fresh_ could tie the tests to another settings object.
class SettingsTest : public ::testing::Test {
protected:
    TCurrent<TSettings>::Scoped fresh_;
    test::TempDir dir_;
    QString path_ = dir_.file("TAMRIE.INI");
    ShortString programFolder_ = ShortString(dir_.pathStd() + "/prog/");
    TSettings &s_ = Settings();
};

// Nothing is written to path_ beforehand, so each value checked here is a default.
TEST_F(SettingsTest, Read_EmptyFileGivesDefaults)
{
    TIniFile ini(path_);
    ReadSettings(s_, ini, programFolder_);
    EXPECT_EQ(s_.FontList[0], "Arial");
    EXPECT_EQ(s_.FontList[1], "Times New Roman");
    EXPECT_EQ(s_.FontList[2], "Courier");
    // Only the first three font slots have a default name; the fourth stays empty.
    EXPECT_TRUE(s_.FontList[3].empty());
    EXPECT_FALSE(s_.MinimizeAtRun);
    EXPECT_TRUE(s_.ShowTransparent);
    EXPECT_TRUE(s_.WholeCommands);
    EXPECT_TRUE(s_.ShowErrors);
    EXPECT_TRUE(s_.AutoIndent);
    EXPECT_FALSE(s_.AutoPopup);
    EXPECT_FALSE(s_.SaveProgramAtRun);
    EXPECT_FALSE(s_.PromptBeforeSaving);
    EXPECT_EQ(s_.CommentBackgroundColor, 12632256);
    EXPECT_EQ(s_.CommentTextColor, 0);
    EXPECT_EQ(s_.CommandColor, 33598207);
    EXPECT_EQ(s_.SpacesInTab, 1);
    EXPECT_TRUE(s_.ShowPosition);
    EXPECT_TRUE(s_.ProgramSounds);
    EXPECT_FALSE(s_.ExitPrompt);
    EXPECT_FALSE(s_.AutoOpenLast);
    EXPECT_FALSE(s_.AllowMultipleInstances);
    EXPECT_EQ(s_.DebugColor, (std::array<int, 3>{16776960, 65280, 65535}));
    // The default tutorial is the program folder, which already ends in a slash, followed by a
    // relative path with backslashes.
    EXPECT_EQ(s_.TutorialPath, programFolder_ + "TUTOR\\TUTOR.TPR");
}

// A key that is present but empty counts as missing for Font1. Key numbers start at 1 and list
// indexes at 0, so Font5 lands in FontList[4], and the absent Font4 leaves an empty slot between
// two filled ones.
TEST_F(SettingsTest, Read_EmptyFont1AndNoFont2TakeTheDefaultFonts)
{
    dir_.write("TAMRIE.INI", "[FONTS]\nFont1=\nFont3=Verdana\nFont5=Tahoma\n");
    ReadSettings(s_, TIniFile(path_), programFolder_);
    EXPECT_EQ(s_.FontList[0], "Arial");
    EXPECT_EQ(s_.FontList[1], "Times New Roman");
    EXPECT_EQ(s_.FontList[2], "Verdana");
    EXPECT_TRUE(s_.FontList[3].empty());
    EXPECT_EQ(s_.FontList[4], "Tahoma");
}

// Reads two files into the same struct. The second has no CommandColor or DebugColor1, and the
// values 255 and 7 from the first survive because a missing colour falls back to what the struct
// already holds.
TEST_F(SettingsTest, Read_ColoursMissingFromLaterFileKeepEarlierValue)
{
    dir_.write("first.ini", "[OPTIONS]\nCommandColor=255\nDebugColor1=7\nShowErrors=0\n");
    dir_.write("TAMRIE.INI", "[OPTIONS]\nCommentTextColor=9\n");
    ReadSettings(s_, TIniFile(dir_.file("first.ini")), programFolder_);
    ReadSettings(s_, TIniFile(path_), programFolder_);
    EXPECT_EQ(s_.CommandColor, 255);
    EXPECT_EQ(s_.DebugColor[1], 7);
    EXPECT_EQ(s_.CommentTextColor, 9);
    // Booleans are read with the constant defaults again.
    EXPECT_TRUE(s_.ShowErrors);
}

// The stored path is used only while no tutorial exists in the program folder. Once the file is
// created, the same INI text gives the default path again.
TEST_F(SettingsTest, Read_TutorialInProgramFolderWinsOverStoredOne)
{
    dir_.write("TAMRIE.INI", "[TAMRIE]\nTutorial=/elsewhere/T.TPR\n");
    ReadSettings(s_, TIniFile(path_), programFolder_);
    EXPECT_EQ(s_.TutorialPath, "/elsewhere/T.TPR");
    QDir(dir_.path()).mkpath("prog/tutor");
    // The file is created in lower case while the expected path is in capitals, so the lookup has
    // to ignore case and accept backslashes as separators even where the file system does not.
    dir_.write("prog/tutor/tutor.tpr", "x");
    ReadSettings(s_, TIniFile(path_), programFolder_);
    EXPECT_EQ(s_.TutorialPath, programFolder_ + "TUTOR\\TUTOR.TPR");
}

// Compares the whole file byte for byte, so the order of sections and keys, the blank line between
// sections and the CRLF line ends are all part of the format. A new option in WriteSettings has to
// be added here at its exact place.
TEST_F(SettingsTest, Write_SectionsInOrderWithExactKeys)
{
    // Page is not among the values set here and must survive the write in its old place. Font7 is
    // read into FontList[6] and written back from there.
    dir_.write("TAMRIE.INI", "[TAMRIE]\nPage=2\n[FONTS]\nFont7=Old\n");
    TIniFile ini(path_);
    ReadSettings(s_, ini, programFolder_);
    s_.FontList[3] = "Verdana";
    s_.TamrieSounds = true;
    s_.SpacesInTab = 4;
    s_.HistoryCount = 5;
    s_.RecentFiles = {"C:\\A.TPR", "C:\\B.TPR", "C:\\C.TPR"};
    WriteSettings(ini, s_, programFolder_);
    // Empty font slots get no key, so Font4 is followed directly by Font7. Count holds the limit
    // of 5 and not the number of names, which is 3. Tutorial is absent because the path is still
    // the default.
    EXPECT_EQ(dir_.read("TAMRIE.INI"),
              QByteArray("[TAMRIE]\r\nPage=2\r\n"
                         "\r\n[FONTS]\r\nFont1=Arial\r\nFont2=Times New Roman\r\nFont3=Courier\r\n"
                         "Font4=Verdana\r\nFont7=Old\r\n"
                         "\r\n[OPTIONS]\r\nMinimizeAtRun=0\r\nShowTransparent=1\r\nWholeCommands=1\r\n"
                         "ShowErrors=1\r\nAutoIndent=1\r\nAutoPopup=0\r\nTamrieSounds=1\r\n"
                         "SaveProgramAtRun=0\r\nPromptBeforeSaving=0\r\n"
                         "CommentBackgroundColor=12632256\r\nCommentTextColor=0\r\n"
                         "CommandColor=33598207\r\nSpacesInTab=4\r\nShowPosition=1\r\n"
                         "ProgramSounds=1\r\nExitPrompt=0\r\nAutoOpenLast=0\r\n"
                         "AllowMultipleInstances=0\r\nDebugColor0=16776960\r\nDebugColor1=65280\r\n"
                         "DebugColor2=65535\r\n"
                         "\r\n[History]\r\nCount=5\r\nFile1=C:\\A.TPR\r\nFile2=C:\\B.TPR\r\n"
                         "File3=C:\\C.TPR\r\n"));
    // Writing empties the list in the struct passed in, so a caller that still needs the recent
    // files must copy them first.
    EXPECT_TRUE(s_.RecentFiles.empty());
}

// With a limit of 2 and three names, File1 and File2 are written and the third name is dropped.
TEST_F(SettingsTest, Write_HistoryCutToCount)
{
    TIniFile ini(path_);
    s_.HistoryCount = 2;
    s_.RecentFiles = {"a", "b", "c"};
    WriteSettings(ini, s_, programFolder_);
    TIniFile back(path_);
    EXPECT_EQ(back.ReadInteger("History", "Count", 0), 2);
    EXPECT_EQ(back.ReadSection("History"), (std::vector<std::string>{"Count", "File1", "File2"}));
}

TEST_F(SettingsTest, Write_WindowPlacesOnlyWhenShown)
{
    TIniFile ini(path_);
    // The values are Shown, Left, Top, Width and Height in that order. Only the position is
    // checked for the find window, whereas the helpers window also stores its size.
    s_.FindPlace = {true, 10, 20, 0, 0};
    WriteSettings(ini, s_, programFolder_);
    TIniFile back(path_);
    // HelpersPlace was not marked as shown, so its keys stay out of the file until the second
    // write.
    EXPECT_FALSE(back.ValueExists("TAMRIE", "HelpersLeft"));
    EXPECT_EQ(back.ReadInteger("TAMRIE", "FindLeft", 0), 10);
    EXPECT_EQ(back.ReadInteger("TAMRIE", "FindTop", 0), 20);
    s_.HelpersPlace = {true, 1, 2, 3, 4};
    WriteSettings(ini, s_, programFolder_);
    TIniFile again(path_);
    EXPECT_EQ(again.ReadInteger("TAMRIE", "HelpersHeight", 0), 4);
}

// The path is compared with the default without regard to case. A path that differs from it only
// in case therefore leaves no Tutorial key, while another path is stored as given.
TEST_F(SettingsTest, Write_TutorialStoredOnlyWhenDifferentInCapitals)
{
    TIniFile ini(path_);
    s_.TutorialPath = ShortString(programFolder_.str() + "tutor\\Tutor.tpr");
    WriteSettings(ini, s_, programFolder_);
    EXPECT_FALSE(TIniFile(path_).ValueExists("TAMRIE", "Tutorial"));
    s_.TutorialPath = "/other/T.TPR";
    WriteSettings(ini, s_, programFolder_);
    EXPECT_EQ(TIniFile(path_).ReadString("TAMRIE", "Tutorial", ""), "/other/T.TPR");
}

TEST_F(SettingsTest, RoundTrip_KeepsEveryOption)
{
    TIniFile ini(path_);
    s_.MinimizeAtRun = true;
    s_.ShowErrors = false;
    s_.AutoPopup = true;
    // A value above 0xFFFFFF checks that the top byte of a colour is kept too.
    s_.CommentBackgroundColor = 0x02123456;
    s_.CommandColor = 1;
    s_.SpacesInTab = 3;
    s_.AllowMultipleInstances = true;
    s_.DebugColor = {1, 2, 3};
    // Index 19 is stored under Font20, far behind the other names, so the reader must not stop at
    // the first empty slot.
    s_.FontList[19] = "Last";
    // The copy is taken before the write because WriteSettings may change the struct it is given.
    TSettings written = s_;
    WriteSettings(ini, s_, programFolder_);
    TSettings back;
    ReadSettings(back, TIniFile(path_), programFolder_);
    EXPECT_EQ(back.MinimizeAtRun, true);
    EXPECT_EQ(back.ShowErrors, false);
    EXPECT_EQ(back.AutoPopup, true);
    EXPECT_EQ(back.CommentBackgroundColor, 0x02123456);
    EXPECT_EQ(back.CommandColor, 1);
    EXPECT_EQ(back.SpacesInTab, 3);
    EXPECT_EQ(back.AllowMultipleInstances, true);
    EXPECT_EQ(back.DebugColor, written.DebugColor);
    EXPECT_EQ(back.FontList[19], "Last");
    EXPECT_EQ(back.FontList[0], "Arial");
}

// With SkipSettingsOnHide set, both write functions leave the file alone, and the shutdown one
// still returns true because skipping is not a failure. The LF line ends in the comparison would
// also reveal a rewrite with unchanged values, since writing produces CRLF.
TEST_F(SettingsTest, StartedWithR_WritesNothing)
{
    dir_.write("TAMRIE.INI", "[OPTIONS]\nShowErrors=0\n");
    TIniFile ini(path_);
    s_.SkipSettingsOnHide = true;
    s_.ShowErrors = true;
    s_.RecentFiles = {"x"};
    WriteSettings(ini, s_, programFolder_);
    EXPECT_TRUE(WriteSettingsAtShutdown(ini, s_, programFolder_));
    EXPECT_EQ(dir_.read("TAMRIE.INI"), QByteArray("[OPTIONS]\nShowErrors=0\n"));
}

TEST_F(SettingsTest, Write_FailureRaisesAndKeepsOldFile)
{
    dir_.write("TAMRIE.INI", "[OPTIONS]\nShowErrors=0\n");
    // The test means nothing unless the file really became read-only, hence the assertion.
    ASSERT_TRUE(SetFileAttributes(path_, faReadOnly));
    TIniFile ini(path_);
    EXPECT_THROW(WriteSettings(ini, s_, programFolder_), EIniFileError);
    // A failed write must leave the former contents whole, neither emptied nor half replaced.
    EXPECT_EQ(dir_.read("TAMRIE.INI"), QByteArray("[OPTIONS]\nShowErrors=0\n"));
}

TEST_F(SettingsTest, WriteAtShutdown_FailureIsReportedAndDoesNotRaise)
{
    QDir(dir_.path()).mkdir("TAMRIE.INI"); // a folder in the way
    TIniFile ini(path_);
    test::ScriptedHost host;
    // The answer is queued before the call, since the error message is asked for inside
    // WriteSettingsAtShutdown.
    host.answer(TMsgAnswer::Ok);
    TScopedHost scoped(host);
    EXPECT_FALSE(WriteSettingsAtShutdown(ini, s_, programFolder_));
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].message.Icon, TMsgIcon::Error);
    EXPECT_TRUE(host.asked()[0].message.Text.contains("TAMRIE.INI"));
    EXPECT_TRUE(QDir(path_).exists());
}

} // namespace
} // namespace tamrie

namespace tamrie {
namespace {

// The two callbacks add the caller's own keys to the same TIniFile, and these are saved together
// with the settings in one write.
TEST_F(SettingsTest, WriteAtShutdown_WritesTheMainWindowKeysAroundInOneGo)
{
    TIniFile ini(path_);
    std::vector<std::string> order;
    const bool ok = WriteSettingsAtShutdown(
        ini, s_, programFolder_,
        [&](TIniFile &f) {
            f.WriteInteger("TAMRIE", "Page", 1);
            // Nothing reaches the disk before the end.
            order.push_back(QFile::exists(path_) ? "file" : "none");
        },
        [&](TIniFile &f) { f.WriteInteger("Paint", "AnimatorLeft", 7); });
    EXPECT_TRUE(ok);
    // The single entry shows that the first callback ran once and that the file did not exist yet,
    // even after its own WriteInteger.
    EXPECT_EQ(order, std::vector<std::string>{"none"});
    TIniFile back(path_);
    EXPECT_EQ(back.ReadInteger("TAMRIE", "Page", 0), 1);
    EXPECT_EQ(back.ReadInteger("Paint", "AnimatorLeft", 0), 7);
    EXPECT_EQ(back.ReadInteger("OPTIONS", "SpacesInTab", 0), 1);
}

// An EIniFileError thrown by a callback is caught like a failed write: its text becomes the
// message and the result is false.
TEST_F(SettingsTest, WriteAtShutdown_FailureInMainWindowKeysIsReported)
{
    TIniFile ini(path_);
    test::ScriptedHost host;
    host.answer(TMsgAnswer::Ok);
    TScopedHost scoped(host);
    EXPECT_FALSE(WriteSettingsAtShutdown(ini, s_, programFolder_, [](TIniFile &) {
        throw EIniFileError("Page");
    }));
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].message.Text, "Page");
    // The file object is usable afterwards: a later change is written at once.
    ini.WriteInteger("A", "b", 1);
    // Reading through a new object proves that the failed call did not leave the first one holding
    // its changes back.
    EXPECT_EQ(TIniFile(path_).ReadInteger("A", "b", 0), 1);
}

// Skipping also covers the callbacks, so no caller code runs and no file is created.
TEST_F(SettingsTest, WriteAtShutdown_StartedWithRSkipsMainWindowKeys)
{
    TIniFile ini(path_);
    s_.SkipSettingsOnHide = true;
    bool called = false;
    EXPECT_TRUE(WriteSettingsAtShutdown(ini, s_, programFolder_, [&](TIniFile &) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_FALSE(QFile::exists(path_));
}

} // namespace
} // namespace tamrie

namespace tamrie {
namespace {

// A coordinate without a key becomes -1, which sets it apart from a stored 0. Shown stays false
// even when a position was stored, so reading alone does not make the next write store the place
// again.
TEST_F(SettingsTest, Read_WindowPlaces_MinusOneWhenMissing_AndNeverShown)
{
    {
        TIniFile ini(path_);
        ini.WriteInteger("TAMRIE", "FindLeft", 30);
        ini.WriteInteger("TAMRIE", "FindTop", 40);
        ini.WriteInteger("TAMRIE", "HelpersLeft", 5);
        ini.WriteInteger("TAMRIE", "HelpersHeight", 300);
    }
    TIniFile ini(path_);
    ReadSettings(s_, ini, programFolder_);
    EXPECT_EQ(s_.FindPlace.Left, 30);
    EXPECT_EQ(s_.FindPlace.Top, 40);
    EXPECT_EQ(s_.HelpersPlace.Left, 5);
    EXPECT_EQ(s_.HelpersPlace.Top, -1);
    EXPECT_EQ(s_.HelpersPlace.Width, -1);
    EXPECT_EQ(s_.HelpersPlace.Height, 300);
    EXPECT_FALSE(s_.FindPlace.Shown);
    EXPECT_FALSE(s_.HelpersPlace.Shown);
}

} // namespace
} // namespace tamrie
