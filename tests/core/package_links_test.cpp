// Unpacking a package into a folder where links already lie: no entry is written through a link,
// wherever on its way the link stands, and the package is refused as one that cannot be written,
// with nothing of it left behind. And packages of the zip64 form, refused as such.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

#include "core/project_package.h"
#include "core/zip_archive.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::TempDir;

namespace {

const QString Fixtures = QStringLiteral(TAMRIE_SOURCE_DIR "/tests/data/reliability/");

void Link(const QString &target, const QString &at)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0) << at.toStdString();
}

class PackageLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(folder);
        QDir().mkpath(outside);
        QFile f(outside + "/IN.TXT");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Kept);
    }
    QString makeArchive(const std::vector<std::string> &entries)
    {
        TempDir sources;
        const QString archive = folder + "P.zip";
        TZipFile zip(archive, false);
        int n = 0;
        for (const std::string &entry : entries) {
            const QString source = sources.file(QString::number(n++));
            QFile f(source);
            f.open(QIODevice::WriteOnly);
            f.write(entry.c_str());
            f.close();
            zip.AddFile(source, entry);
        }
        EXPECT_EQ(zip.Close(), ZipOk);
        return archive;
    }
    // Everything below the folder, links as they are.
    QStringList below(const QString &root) const
    {
        QStringList out;
        QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next().mid(root.size());
        out.sort();
        return out;
    }

    static inline const QByteArray Kept = "kept as it was";
    TempDir dir;
    const QString folder = dir.path() + "/F/";
    const QString outside = dir.path() + "/outside";
};

TEST_F(PackageLinks, AnEntryWhoseWayPassesALink_IsNotWritten_AndNothingOfThePackageStays)
{
    const struct {
        const char *what;
        std::vector<std::string> entries;
        QString linkAt; // below the folder
        QString linkTo;
    } cases[] = {
        {"a link as the first folder", {"A.TPR", "LNK\\IN.TXT"}, "LNK", outside},
        {"a link deeper down, after entries that made folders", {"A.TPR", "sub\\x.txt", "sub\\LNK\\NEW.TXT"}, "sub/LNK", outside},
        {"a link to a file as the last step", {"A.TPR", "IN.TXT"}, "IN.TXT", outside + "/IN.TXT"},
        {"a dangling link as a folder", {"A.TPR", "GONE\\x.txt"}, "GONE", outside + "/none"},
    };
    for (const auto &c : cases) {
        QDir(folder).removeRecursively();
        QDir().mkpath(QFileInfo(folder + c.linkAt).path());
        makeArchive(c.entries);
        Link(c.linkTo, folder + c.linkAt);
        const QStringList before = below(folder);
        QString path = folder + "P.zip";
        EXPECT_EQ(UnpackProjectPackage(path, folder), TUnpackResult::WriteFailed) << c.what;
        EXPECT_TRUE(path.isEmpty()) << c.what;
        EXPECT_EQ(below(folder), before) << c.what;
        EXPECT_EQ(below(outside), QStringList{"/IN.TXT"}) << c.what;
        QFile kept(outside + "/IN.TXT");
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), Kept) << c.what;
    }
}

TEST_F(PackageLinks, ALinkBesideTheEntries_OrAboveTheFolder_IsNoHindrance)
{
    // The unpack folder itself is reached through a link: the person chose it.
    Link(folder, dir.path() + "/via");
    makeArchive({"A.TPR", "sub\\x.txt"});
    Link(outside, folder + "OTHER");
    QString path = dir.path() + "/via/P.zip";
    ASSERT_EQ(UnpackProjectPackage(path, dir.path() + "/via/"), TUnpackResult::Unpacked);
    EXPECT_TRUE(QFileInfo::exists(folder + "sub/x.txt"));
    EXPECT_EQ(below(outside), QStringList{"/IN.TXT"});
}

TEST_F(PackageLinks, Z3_02_AZip64Package_IsRefusedForItsForm_NotAsDamaged)
{
    ASSERT_TRUE(QFile::copy(Fixtures + "Z3_02_ZIP64.zip", folder + "P.zip"));
    EXPECT_TRUE(TUnzipFile(folder + "P.zip").Zip64Form());
    QString path = folder + "P.zip";
    EXPECT_EQ(UnpackProjectPackage(path, folder), TUnpackResult::Unsupported);
    EXPECT_EQ(below(folder), QStringList{"/P.zip"});

    // A package of ours is of the plain form.
    makeArchive({"A.TPR"});
    EXPECT_FALSE(TUnzipFile(folder + "P.zip").Zip64Form());
}

} // namespace
