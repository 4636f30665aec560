#include "interpreter/file_arguments.h"

#include <QDir>
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "support/arguments_fixture.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::ArgumentsTest;
using test::TempDir;


ShortString S(const QString &text) { return ToShortString(text); }

// Runs the test inside a folder of its own and puts the process's folder back afterwards.
class FileArguments : public ArgumentsTest {
protected:
    void SetUp() override
    {
        ArgumentsTest::SetUp();
        saved = QDir::currentPath();
        QDir(dir.path()).mkpath("proj");
        QDir(dir.path()).mkpath("work");
        Document().ProgramFolder = S(dir.path() + "/proj\\");
        QDir::setCurrent(dir.path() + "/work");
    }
    void TearDown() override { QDir::setCurrent(saved); }

    ShortString cwd() const { return S(QDir::currentPath()); }

    TempDir dir;
    QString saved;
};

TEST_F(FileArguments, ExpandPathArgument_ResolvesMarksAndRelativePaths)
{
    const QString root = dir.path();
    const ShortString temp = GetTempFolder();
    struct Case {
        ShortString path;
        bool relativeToProgram;
        ShortString expanded;
    } cases[] = {
        {"*\\a.txt", false, S(root + "/proj/a.txt")},
        {"*\\", false, S(root + "/proj/")},
        {"?\\t.txt", false, temp + "t.txt"},
        {"a.txt", true, S(root + "/proj/a.txt")},
        {"a.txt", false, S(root + "/work/a.txt")},
        {"sub\\..\\b.txt", false, S(root + "/work/b.txt")},
        {".\\c.txt", true, S(root + "/proj/c.txt")},
        {"C:\\Hry\\x.txt", true, "C:\\Hry\\x.txt"},
        {"\\Hry\\x.txt", true, "\\Hry\\x.txt"},
        {"/srv/x.txt", true, "/srv/x.txt"},
        {"my file.txt", false, "\"" + S(root + "/work/my file.txt") + "\""},
        {"\"*\\my file.bmp\"", false, "\"" + S(root + "/proj/my file.bmp") + "\""},
        {":*\\pic.bmp", false, ":" + S(root + "/proj/pic.bmp")},
        {":\"C:\\a b.bmp\"", false, ":\"C:\\a b.bmp\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpandPathArgument(c.path, c.relativeToProgram), c.expanded) << c.path.str();
}

TEST_F(FileArguments, NthFolderEntry_CountsFoldersOrFilesInListingOrder)
{
    const QString work = dir.path() + "/work";
    QDir(work).mkpath("Beta");
    QDir(work).mkpath("alpha");
    dir.write("work/b.txt", "x");
    dir.write("work/A.txt", "x");
    const ShortString folder = S(work);
    struct Case {
        int32_t n;
        bool folders;
        ShortString entry;
    } cases[] = {
        {1, true, folder + "\\alpha"}, {2, true, folder + "\\Beta"}, {3, true, ""},
        {1, false, folder + "\\A.txt"}, {2, false, folder + "\\b.txt"}, {0, false, ""},
        {-1, true, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NthFolderEntry(folder, c.n, c.folders), c.entry) << c.n << c.folders;
    EXPECT_EQ(NthFolderEntry(folder + "\\", 1, true), folder + "\\alpha");
}

} // namespace
} // namespace tamrie
