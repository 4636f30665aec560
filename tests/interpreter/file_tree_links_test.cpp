// Folder-tree walks and symbolic links: a link inside a tree is an entry of the tree, never a
// way out of it. A delete removes the link, a copy copies the link, and what it points to stays
// byte for byte.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/run_flags.h"
#include "interpreter/file_arguments.h"
#include "interpreter/file_tree.h"
#include "interpreter/run_errors.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::TempDir;

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

mode_t ModeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// tree/ holds a file, a link to the folder outside/ (which holds a file of its own), a link to
// the file outside/kept.txt, and below sub/ a link back to tree/ itself.
class TreeWithLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteAll(tree + "/own.txt", "own");
        WriteAll(tree + "/sub/deep.txt", "deep");
        WriteAll(outside + "/kept.txt", Kept);
        ASSERT_EQ(::chmod(QFile::encodeName(outside + "/kept.txt").constData(), 0640), 0);
        ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(tree + "/LNK").constData()), 0);
        ASSERT_EQ(::symlink(QFile::encodeName(outside + "/kept.txt").constData(),
                            QFile::encodeName(tree + "/file-link.txt").constData()), 0);
        ASSERT_EQ(::symlink("../", QFile::encodeName(tree + "/sub/up").constData()), 0);
    }
    void ExpectOutsideWhole()
    {
        EXPECT_EQ(ReadAll(outside + "/kept.txt"), Kept);
        EXPECT_EQ(ModeOf(outside + "/kept.txt"), 0640u) << "the mode of what a link points to is not touched";
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"kept.txt"});
    }

    static inline const QByteArray Kept = QByteArray("outside\0bytes\r\n", 15);
    TempDir dir;
    const QString tree = dir.path() + "/tree";
    const QString outside = dir.path() + "/outside";
    TCurrent<TRunFlags>::Scoped flags;
};

TEST_F(TreeWithLinks, DeleteRemovesTheLinksAsLinks_AndWhatTheyPointToStays)
{
    DeleteTree(ToShortString(tree), AnyAttributes, true);
    EXPECT_FALSE(QFileInfo::exists(tree)) << "the tree itself is gone, links and all";
    ExpectOutsideWhole();
}

TEST_F(TreeWithLinks, DeleteOfALinkNamedItself_RemovesOnlyTheLink)
{
    DeleteTree(ToShortString(tree + "/LNK"), AnyAttributes, true);
    EXPECT_FALSE(IsSymbolicLink(tree + "/LNK"));
    EXPECT_EQ(ReadAll(tree + "/own.txt"), "own");
    ExpectOutsideWhole();
}

TEST_F(TreeWithLinks, CopyCopiesTheLinksAsLinks)
{
    QDir().mkpath(dir.path() + "/copy"); // as the folder statement makes it
    CopyTree(ToShortString(dir.path() + "/copy"), ToShortString(tree), AnyAttributes, true);
    EXPECT_EQ(ReadAll(dir.path() + "/copy/own.txt"), "own");
    EXPECT_EQ(ReadAll(dir.path() + "/copy/sub/deep.txt"), "deep");
    for (const char *link : {"/copy/LNK", "/copy/file-link.txt", "/copy/sub/up"})
        EXPECT_TRUE(QFileInfo(dir.path() + link).isSymLink()) << link;
    EXPECT_EQ(QFileInfo(dir.path() + "/copy/LNK").symLinkTarget(), QFileInfo(outside).absoluteFilePath());
    ExpectOutsideWhole();

    // Deleting the copy leaves the outside folder as it was too.
    DeleteTree(ToShortString(dir.path() + "/copy"), AnyAttributes, true);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/copy"));
    ExpectOutsideWhole();
    EXPECT_EQ(ReadAll(tree + "/own.txt"), "own");
}

TEST_F(TreeWithLinks, ACopyIntoALinkWhereAFolderGoes_IsRefusedAndWritesNothingThere)
{
    QDir().mkpath(dir.path() + "/target");
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(dir.path() + "/target/sub").constData()), 0);
    EXPECT_THROW(CopyTree(ToShortString(dir.path() + "/target"), ToShortString(tree), AnyAttributes, true),
                 EProgramError);
    ExpectOutsideWhole();
}

TEST_F(TreeWithLinks, SizesAndCountsDoNotGoDownALink)
{
    // Two more ways back up: a walk that went down links would meet 2^64 trees.
    ASSERT_EQ(::symlink("../", QFile::encodeName(tree + "/sub/up2").constData()), 0);
    struct Case { const char *what; int64_t got, want; } cases[] = {
        {"size of the tree", FolderSize(ToShortString(tree), true, AnyAttributes), 3 + 4 + Kept.size()},
        // own.txt, file-link.txt, deep.txt
        {"files of the tree", CountFolderEntries(ToShortString(tree), true, 1, AnyAttributes), 3},
        // and the tree, LNK, sub, sub/up, sub/up2
        {"entries of the tree", CountFolderEntries(ToShortString(tree), true, 3, AnyAttributes), 8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

} // namespace
} // namespace tamrie
