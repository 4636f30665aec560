#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/codepage.h"
#include "platform/state.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

class FileSystemTest : public ::testing::Test {
protected:
    // The drive root and the current folder are shared settings; this scope keeps a test's changes
    // to itself.
    TCurrent<TFileSystemSettings>::Scoped fs_;
    test::TempDir dir_;
    // Must stay declared after dir_, since members are initialised in the order of declaration and
    // this one reads dir_.
    QString root_ = dir_.path();

    void SetUp() override { SetDriveRoot(root_); }
    void mkdir(const QString &rel) { QDir(root_).mkpath(rel); }
    void touch(const QString &rel, const QByteArray &bytes = "x") { dir_.write(rel, bytes); }
};

// Any drive letter leads to the one root, and C:x.txt without a backslash is taken from the root
// too. A server name becomes an ordinary folder. Paths that start with a slash stay as they are,
// and relative ones only get their backslashes turned.
TEST_F(FileSystemTest, MapStoredPath_TurnsWindowsPathsIntoOurs)
{
    struct Case {
        QString stored;
        QString mapped;
    } cases[] = {
        {"C:\\Hry\\PROG.TPR", root_ + "/Hry/PROG.TPR"},
        {"d:\\x", root_ + "/x"},
        {"C:x.txt", root_ + "/x.txt"},
        {"C:\\", root_},
        {"\\OBRAZKY\\a.bmp", root_ + "/OBRAZKY/a.bmp"},
        {"\\\\server\\share", root_ + "/server/share"},
        {"/usr/share/x", "/usr/share/x"},
        {"Dane\\x.txt", "Dane/x.txt"},
        {"x.txt", "x.txt"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MapStoredPath(c.stored), c.mapped) << c.stored.toStdString();
}

TEST_F(FileSystemTest, MapStoredPath_WithoutRootUsesHome)
{
    SetDriveRoot(QString());
    test::ScopedUserFolders user;
    EXPECT_EQ(MapStoredPath(QString("C:\\a\\b")), user.dir().path() + "/a/b");
}

TEST_F(FileSystemTest, ShortStringPathsAreCodePage1250)
{
    touch("Żaba.txt");
    // In the code page Ż is a single byte, in the file's name on disk two. The lookup succeeds
    // only if the stored bytes are decoded as CP1250 before the names are compared.
    ShortString stored(Utf8ToCp1250("C:\\ŻABA.TXT"));
    EXPECT_TRUE(FileExistsShort(stored));
    EXPECT_EQ(ResolvePath(stored), root_ + "/Żaba.txt");
}

TEST_F(FileSystemTest, ResolvePath_FindsEveryComponentRegardlessOfCase)
{
    mkdir("Hry/Projekt");
    touch("Hry/Projekt/prog.b05");
    EXPECT_EQ(ResolvePath(QString("C:\\HRY\\projekt\\PROG.B05")), root_ + "/Hry/Projekt/prog.b05");
    EXPECT_TRUE(FileExists("c:\\hry\\PROJEKT\\Prog.B05"));
    EXPECT_TRUE(DirectoryExists("\\HRY\\PROJEKT"));
    // Existing is not enough: each of the two questions is answered with yes only for its own kind
    // of entry.
    EXPECT_FALSE(FileExists("\\HRY\\PROJEKT"));
    EXPECT_FALSE(DirectoryExists("\\HRY\\PROJEKT\\PROG.B05"));
}

TEST_F(FileSystemTest, ResolvePath_ExactSpellingWinsOverTwin)
{
    // The two names differ in case alone, so the test needs a file system that keeps them apart.
    touch("Prog.TPR", "one");
    touch("PROG.TPR", "two");
    EXPECT_EQ(ResolvePath(QString("C:\\PROG.TPR")), root_ + "/PROG.TPR");
    EXPECT_EQ(ResolvePath(QString("C:\\Prog.TPR")), root_ + "/Prog.TPR");
    // Neither spelling: the first in name order, the same on every run.
    const QString other = ResolvePath(QString("C:\\prog.tpr"));
    EXPECT_TRUE(other == root_ + "/PROG.TPR" || other == root_ + "/Prog.TPR");
    EXPECT_EQ(ResolvePath(QString("C:\\prog.tpr")), other);
}

// Without the exact spelling the entry is the first match in the folder's name order, as
// QDir lists it, whatever else the folder holds (folders, hidden entries, a dangling link).
TEST_F(FileSystemTest, ResolvePath_WithoutTheSpellingTakesTheFirstMatchInNameOrder)
{
    struct Case {
        const char *asked;
        std::vector<const char *> files;
    } cases[] = {
        {"PrOg.TpR", {"Prog.TPR", "PROG.TPR", "prog.tpr"}},
        {"zABA.txt", {"ŻABA.TXT", "zaba.TXT", "ZABA.txt", ".zaba.txt", "other"}},
        {"dir", {"DIR", "Dir"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString folder = QStringLiteral("case%1").arg(n++);
        mkdir(folder);
        for (const char *f : c.files)
            touch(folder + "/" + QString::fromUtf8(f));
        // The folder and the dangling link match none of the names asked for; they must not
        // disturb the choice.
        mkdir(folder + "/SUB");
        ASSERT_EQ(::symlink("nowhere", QFile::encodeName(root_ + "/" + folder + "/Dangling").constData()), 0);
        const QString asked = QString::fromUtf8(c.asked);
        QString expected;
        // The expected name is worked out here from Qt's own listing, apart from the code under
        // test. For zABA.txt neither ŻABA.TXT nor .zaba.txt counts, as they differ in more than
        // case.
        for (const QString &e : QDir(root_ + "/" + folder)
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
            if (e.compare(asked, Qt::CaseInsensitive) == 0) {
                expected = e;
                break;
            }
        ASSERT_FALSE(expected.isEmpty()) << c.asked;
        EXPECT_EQ(ResolvePath(QString("C:\\") + folder + "\\" + asked), root_ + "/" + folder + "/" + expected) << c.asked;
    }
}

TEST_F(FileSystemTest, ResolvePath_NewNameKeepsSpellingAsked)
{
    mkdir("Hry");
    // The part that exists takes its spelling from the disk (Hry); from the first missing part on,
    // the name stays as asked, ready to be created.
    EXPECT_EQ(ResolvePath(QString("C:\\HRY\\Nowy\\Plik.TXT")), root_ + "/Hry/Nowy/Plik.TXT");
}

TEST_F(FileSystemTest, ResolvePath_RelativePathUsesCurrentFolder)
{
    mkdir("Work/Dane");
    touch("Work/Dane/x.txt");
    // The current folder belongs to the whole process, so it is put back at the end for the tests
    // that follow.
    const QString old = QDir::currentPath();
    QDir::setCurrent(root_ + "/Work");
    EXPECT_TRUE(FileExists("DANE\\X.TXT"));
    EXPECT_TRUE(FileExists("..\\work\\dane\\x.txt"));
    QDir::setCurrent(old);
}

// x.txt exists only under Run, so finding it proves which folder a relative path starts from. The
// process's own folder must not move, and an empty name makes it count again.
TEST_F(FileSystemTest, ARunsCurrentFolderTakesThePlaceOfTheProcesss)
{
    mkdir("Work/Dane");
    mkdir("Run/Dane");
    touch("Run/Dane/x.txt");
    const QString old = QDir::currentPath();
    QDir::setCurrent(root_ + "/Work");
    SetCurrentFolder(root_ + "/Run");
    EXPECT_EQ(CurrentFolder(), root_ + "/Run");
    EXPECT_TRUE(FileExists("DANE\\X.TXT"));
    EXPECT_EQ(ResolvePath(QString("Dane\\new.txt")), root_ + "/Run/Dane/new.txt");
    EXPECT_EQ(QDir::currentPath(), root_ + "/Work");
    SetCurrentFolder({});
    EXPECT_EQ(CurrentFolder(), root_ + "/Work");
    EXPECT_FALSE(FileExists("DANE\\X.TXT"));
    QDir::setCurrent(old);
}

TEST_F(FileSystemTest, ForceDirectories_CreatesParentsFirst)
{
    // Zero means success; any other value is an error.
    EXPECT_EQ(ForceDirectoriesShort("C:\\a\\b\\c"), 0);
    EXPECT_TRUE(QDir(root_ + "/a/b/c").exists());
    // Existing folders in another case are used, not doubled.
    EXPECT_EQ(ForceDirectoriesShort("C:\\A\\B\\d"), 0);
    EXPECT_TRUE(QDir(root_ + "/a/b/d").exists());
    EXPECT_FALSE(QDir(root_ + "/A").exists());
    // A file in the middle of the path cannot hold a folder, so this must fail.
    touch("file");
    EXPECT_NE(ForceDirectoriesShort("C:\\file\\sub"), 0);
}

TEST_F(FileSystemTest, RealFileName_GivesNameAsStoredAndKeepsFolderPart)
{
    mkdir("Hry");
    touch("Hry/Prog.Tpr");
    // Only the last part is corrected. The folder part comes back as given, HRY and not Hry, and a
    // missing or empty name is returned unchanged.
    EXPECT_EQ(RealFileName("C:\\HRY\\PROG.TPR"), ShortString("C:\\HRY\\Prog.Tpr"));
    EXPECT_EQ(RealFileName("C:\\HRY\\MISSING.TPR"), ShortString("C:\\HRY\\MISSING.TPR"));
    EXPECT_EQ(RealFileName(""), ShortString(""));
}

// Asking the system whether root may write would nearly always give yes, so the mark is read from
// the owner's write bit. The stat call checks that the bit itself was changed.
TEST_F(FileSystemTest, ReadOnlyIsOwnerWriteBitEvenForRoot)
{
    touch("a.txt");
    EXPECT_FALSE(IsReadOnly("C:\\A.TXT"));
    ASSERT_TRUE(SetFileAttributes("C:\\a.txt", faReadOnly));
    EXPECT_TRUE(IsReadOnly("C:\\a.txt"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(root_ + "/a.txt").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
    ASSERT_TRUE(SetFileAttributes("C:\\a.txt", 0));
    EXPECT_FALSE(IsReadOnly("C:\\a.txt"));
}

TEST_F(FileSystemTest, Attributes_SetAndReadBack)
{
    touch("a.txt");
    mkdir("folder");
    touch(".hidden");
    EXPECT_EQ(GetFileAttributes("C:\\folder") & faDirectory, faDirectory);
    EXPECT_EQ(GetFileAttributes("C:\\a.txt") & faDirectory, 0);
    // The leading dot alone makes a file hidden; no mark was set on it.
    EXPECT_EQ(GetFileAttributes("C:\\.hidden") & faHidden, faHidden);
    // -1 has all its bits set, so a caller must compare with it before masking out an attribute,
    // or a missing file would seem to have each of them.
    EXPECT_EQ(GetFileAttributes("C:\\missing"), -1);
    EXPECT_FALSE(SetFileAttributes("C:\\missing", 0));
    ASSERT_TRUE(SetFileAttributes("C:\\a.txt", faReadOnly | faHidden | faSysFile | faArchive));
    // The marks are read once, because what may be expected of the others depends on whether the
    // hidden mark was kept.
    const int a = GetFileAttributes("C:\\a.txt");
    EXPECT_EQ(a & faReadOnly, faReadOnly);
    // The rest holds where the file system keeps marks beside files (ext4, tmpfs).
    if (a & faHidden) {
        EXPECT_EQ(a & (faHidden | faSysFile | faArchive), faHidden | faSysFile | faArchive);
        ASSERT_TRUE(SetFileAttributes("C:\\a.txt", 0));
        EXPECT_EQ(GetFileAttributes("C:\\a.txt"), 0);
    }
}

TEST_F(FileSystemTest, FileDate_SetAndReadBack)
{
    touch("a.txt");
    const QDateTime when(QDate(2001, 5, 17), QTime(14, 30, 12));
    ASSERT_TRUE(SetFileDate("C:\\A.TXT", when));
    EXPECT_EQ(GetFileDate("C:\\a.txt"), when);
    EXPECT_FALSE(GetFileDate("C:\\missing").isValid());
    EXPECT_FALSE(SetFileDate("C:\\missing", when));
}

TEST(WildcardTest, MatchesAsWindowsFindDoes)
{
    struct Case {
        const char *name;
        const char *pattern;
        bool match;
    } cases[] = {
        {"PROG.TPR", "*.tpr", true},  {"prog.b05", "PROG.B??", true},
        {"prog.b5", "PROG.B??", false}, {"README", "*.*", true},
        {"README", "*", true},        {"README", "README.*", true},
        {"README.txt", "README.", false}, {"README", "README.", true},
        {"a.b.c", "*.c", true},       {"abc", "a*c", true},
        {"abc", "a*d", false},        {"Żaba.bmp", "ŻA*.BMP", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MatchesWildcard(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.match)
            << c.name << " ~ " << c.pattern;
}

TEST_F(FileSystemTest, ListFolder_CaseInsensitiveOrderAndAttributeFilter)
{
    mkdir("d/Sub");
    touch("d/b.txt");
    touch("d/A.txt");
    touch("d/c.TXT");
    touch("d/.secret.txt");
    std::vector<QString> names;
    // The mask lacks the hidden and the directory attribute, so .secret.txt and Sub are left out.
    // The call without a mask below returns both.
    for (const TFoundEntry &e : ListFolder("C:\\D", "*.txt", faArchive))
        names.push_back(e.Name);
    EXPECT_EQ(names, (std::vector<QString>{"A.txt", "b.txt", "c.TXT"}));

    names.clear();
    for (const TFoundEntry &e : ListFolder("C:\\D"))
        names.push_back(e.Name);
    EXPECT_EQ(names, (std::vector<QString>{".secret.txt", "A.txt", "b.txt", "c.TXT", "Sub"}));
    EXPECT_TRUE(ListFolder("C:\\missing").empty());
}

TEST_F(FileSystemTest, WriteFileReplacing_CreatesAndReplaces)
{
    QString error;
    // The length is given because the text starts with a zero byte, where a plain literal would
    // end.
    ASSERT_TRUE(WriteFileReplacing("C:\\new.bin", std::string("\x00\x01\x02", 3), &error))
        << error.toStdString();
    EXPECT_EQ(dir_.read("new.bin"), QByteArray("\x00\x01\x02", 3));
    // An existing file in another case is replaced, not doubled.
    ASSERT_TRUE(WriteFileReplacing("C:\\NEW.BIN", "abc", &error));
    EXPECT_EQ(dir_.read("new.bin"), QByteArray("abc"));
    EXPECT_EQ(QDir(root_).entryList(QDir::Files | QDir::Hidden), QStringList{"new.bin"});
    std::string back;
    ASSERT_TRUE(ReadFileBytes("C:\\New.Bin", back));
    EXPECT_EQ(back, "abc");
}

// Three ways to fail: the target is read-only, is a folder, or has no parent folder. Replacing a
// file by renaming needs write permission only for its folder, so the read-only mark has to be
// checked on its own.
TEST_F(FileSystemTest, WriteFileReplacing_FailureKeepsOldFile)
{
    touch("locked.txt", "old");
    ASSERT_TRUE(SetFileAttributes("C:\\locked.txt", faReadOnly));
    mkdir("folder.txt");
    struct Case {
        const char *path;
    } cases[] = {{"C:\\locked.txt"}, {"C:\\folder.txt"}, {"C:\\no\\such\\folder\\x.txt"}};
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(WriteFileReplacing(c.path, "new", &error)) << c.path;
        EXPECT_FALSE(error.isEmpty()) << c.path;
    }
    EXPECT_EQ(dir_.read("locked.txt"), QByteArray("old"));
    EXPECT_TRUE(QDir(root_ + "/folder.txt").exists());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(root_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

TEST_F(FileSystemTest, ReadFileBytes_ErrorsForMissingFolderAndTooLarge)
{
    std::string out;
    QString error;
    EXPECT_FALSE(ReadFileBytes("C:\\missing", out, &error));
    EXPECT_FALSE(error.isEmpty());
    mkdir("f");
    EXPECT_FALSE(ReadFileBytes("C:\\f", out));
    touch("big", QByteArray(100, 'x'));
    // The limit is inclusive: 100 bytes fail with 99 and pass with 100. A refused file leaves the
    // output empty, not cut short.
    EXPECT_FALSE(ReadFileBytes("C:\\big", out, nullptr, 99));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(ReadFileBytes("C:\\big", out, nullptr, 100));
    EXPECT_EQ(out.size(), 100u);
}

TEST_F(FileSystemTest, DeleteRenameCopy)
{
    touch("a.txt", "A");
    touch("b.txt", "B");
    // A plain rename on this platform would replace the target without a word, so the existing
    // file has to be looked for first.
    EXPECT_FALSE(RenameFile("C:\\A.TXT", "C:\\b.txt")); // the target exists
    EXPECT_TRUE(RenameFile("C:\\A.TXT", "C:\\c.txt"));
    EXPECT_EQ(dir_.read("c.txt"), QByteArray("A"));
    // Looked up without regard to case, the target is found to exist, but it is the source itself,
    // so the rename must go through.
    EXPECT_TRUE(RenameFile("C:\\c.txt", "C:\\C.TXT")); // a change of case only
    EXPECT_TRUE(QFile::exists(root_ + "/C.TXT"));
    EXPECT_FALSE(QFile::exists(root_ + "/c.txt"));

    // The last argument tells whether an existing target makes the copy fail. With false the bytes
    // go into b.txt under its stored name.
    EXPECT_FALSE(CopyFile("C:\\C.TXT", "C:\\B.TXT", true));
    EXPECT_EQ(dir_.read("b.txt"), QByteArray("B"));
    EXPECT_TRUE(CopyFile("C:\\C.TXT", "C:\\B.TXT", false));
    EXPECT_EQ(dir_.read("b.txt"), QByteArray("A"));
    EXPECT_FALSE(CopyFile("C:\\missing", "C:\\d.txt", false));

    mkdir("empty");
    // DeleteFile is for files only; even an empty folder needs RemoveDirectory.
    EXPECT_FALSE(DeleteFile("C:\\EMPTY"));
    EXPECT_TRUE(RemoveDirectory("C:\\EMPTY"));
    ASSERT_TRUE(SetFileAttributes("C:\\B.txt", faReadOnly));
    // On this platform the file's own write bit does not stop a deletion, so the refusal has to
    // come from a check of the mark.
    EXPECT_FALSE(DeleteFile("C:\\B.txt"));
    ASSERT_TRUE(SetFileAttributes("C:\\B.txt", 0));
    EXPECT_TRUE(DeleteFile("C:\\B.txt"));
    EXPECT_FALSE(QFile::exists(root_ + "/b.txt"));
    EXPECT_FALSE(DeleteFile("C:\\B.txt"));
}

} // namespace
} // namespace tamrie

namespace tamrie {
namespace {

TEST_F(FileSystemTest, WriteFileReplacing_LongNameAndLinkedTarget)
{
    // The name has 254 characters, one below the usual limit of 255 bytes. A temporary name made
    // by adding a few characters to it would be too long.
    const QString longName = QString(250, 'n') + ".txt";
    ASSERT_TRUE(WriteFileReplacing(root_ + "/" + longName, "long"));
    EXPECT_EQ(dir_.read(longName), QByteArray("long"));

    touch("real.txt", "old");
    ASSERT_TRUE(QFile::link(root_ + "/real.txt", root_ + "/link.txt"));
    // The write must go through the link to real.txt. Replacing the link itself would leave the
    // old text there and turn link.txt into a separate file.
    ASSERT_TRUE(WriteFileReplacing("C:\\LINK.TXT", "new"));
    EXPECT_TRUE(QFileInfo(root_ + "/link.txt").isSymLink());
    EXPECT_EQ(dir_.read("real.txt"), QByteArray("new"));
}

} // namespace
} // namespace tamrie
