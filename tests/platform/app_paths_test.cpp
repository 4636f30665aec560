/*
 * Checks where the program looks for its data folder and its program folder. The data folder comes
 * from the user's environment unless it is set outright; the program folder is worked out from
 * where the executable lies. Tests that use the shared path state open a scope of their own first,
 * so a folder fixed in one does not reach the next.
 */
#include "platform/app_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "platform/state.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

TEST(AppPathsTest, DataFolderFollowsXdgDataHome)
{
    TCurrent<TAppPaths>::Scoped fresh;
    test::ScopedUserFolders user;
    EXPECT_EQ(DataFolder(), user.dir().path() + "/share/Qel Systems/Qel Tamrie 3/");
    EXPECT_EQ(SettingsPath(), user.dir().path() + "/share/Qel Systems/Qel Tamrie 3/TAMRIE.INI");
    EXPECT_EQ(SettingsPathShort().str(), SettingsPath().toStdString());
}

TEST(AppPathsTest, DataFolderWithoutXdgDataHomeIsUnderHome)
{
    TCurrent<TAppPaths>::Scoped fresh;
    test::ScopedUserFolders user;
    // This must follow the user folders, which set the variable. Home still points to the
    // temporary folder, so the fallback .local/share is looked for there.
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder(), user.dir().path() + "/.local/share/Qel Systems/Qel Tamrie 3/");
}

TEST(AppPathsTest, FixedFoldersGetTrailingSlash)
{
    TCurrent<TAppPaths>::Scoped fresh;
    SetDataFolder("/x/data");
    SetProgramFolder("/x/prog");
    EXPECT_EQ(DataFolder(), "/x/data/");
    EXPECT_EQ(ProgramFolder(), "/x/prog/");
    EXPECT_EQ(ProgramFolderShort(), ShortString("/x/prog/"));
}

TEST(AppPathsTest, ProgramFolderOfInstalledAndBuildTreeExecutables)
{
    test::TempDir dir;
    QDir(dir.path()).mkpath("usr/bin");
    QDir(dir.path()).mkpath("usr/share/tamrie");
    // An executable in bin is matched with share/tamrie beside that bin.
    EXPECT_EQ(ProgramFolderForExecutable(dir.path() + "/usr/bin"), dir.path() + "/usr/share/tamrie/");

    QDir(dir.path()).mkpath("src");
    QDir(dir.path()).mkpath("src/build/sub");
    // The cache file lies one folder above the executable's, so the search has to climb. The
    // source folder is then read from the cache entry.
    dir.write("src/build/CMakeCache.txt",
              ("CMAKE_HOME_DIRECTORY:INTERNAL=" + dir.path() + "/src\n").toUtf8());
    EXPECT_EQ(ProgramFolderForExecutable(dir.path() + "/src/build/sub"), dir.path() + "/src/");

    // With neither layout present the executable's own folder is the answer.
    QDir(dir.path()).mkpath("lone");
    EXPECT_EQ(ProgramFolderForExecutable(dir.path() + "/lone"), dir.path() + "/lone/");
}

// The build folder is laid out as an installation (bin/ and share/tamrie/), so a program run
// from it finds the files of its program folder, the character's sounds, as an installed one
// does.
TEST(AppPathsTest, TestBinaryUsesTheBuildFoldersProgramFolder)
{
    TCurrent<TAppPaths>::Scoped fresh;
    EXPECT_EQ(QDir(ProgramFolder()).canonicalPath(),
              QDir(TAMRIE_BINARY_DIR "/share/tamrie").canonicalPath());
    for (int n = 0; n <= 5; ++n) {
        const QString path = ProgramFolder() + QString("TAMRIE.w0%1").arg(n);
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    }
}

} // namespace
} // namespace tamrie
