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
    EXPECT_EQ(below(folder), QStringList{"P.zip"});

    // A package of ours is of the plain form.
    makeArchive({"A.TPR"});
    EXPECT_FALSE(TUnzipFile(folder + "P.zip").Zip64Form());
}

// A package of `count` empty stored entries, the first P.TPR, written as Info-ZIP and Python
// write one: its end record's counts say 0xFFFF when there are 65535 entries.
QByteArray EmptyEntries(int count)
{
    QByteArray data, directory;
    const auto u16 = [](QByteArray &b, uint32_t v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto u32 = [&](QByteArray &b, uint32_t v) { u16(b, v & 0xFFFF); u16(b, v >> 16); };
    for (int i = 0; i < count; ++i) {
        const QByteArray name = i == 0 ? QByteArray("P.TPR") : QByteArray("f") + QByteArray::number(i) + ".txt";
        const uint32_t offset = static_cast<uint32_t>(data.size());
        data.append("PK\3\4");
        u16(data, 20); u16(data, 0); u16(data, 0); u16(data, 0); u16(data, 0x21);
        u32(data, 0); u32(data, 0); u32(data, 0);
        u16(data, static_cast<uint32_t>(name.size())); u16(data, 0);
        data.append(name);
        directory.append("PK\1\2");
        u16(directory, 20); u16(directory, 20); u16(directory, 0); u16(directory, 0); u16(directory, 0);
        u16(directory, 0x21); u32(directory, 0); u32(directory, 0); u32(directory, 0);
        u16(directory, static_cast<uint32_t>(name.size())); u16(directory, 0); u16(directory, 0);
        u16(directory, 0); u16(directory, 0); u32(directory, 0); u32(directory, offset);
        directory.append(name);
    }
    QByteArray end("PK\5\6");
    u16(end, 0); u16(end, 0);
    u16(end, static_cast<uint32_t>(count)); u16(end, static_cast<uint32_t>(count));
    u32(end, static_cast<uint32_t>(directory.size())); u32(end, static_cast<uint32_t>(data.size()));
    u16(end, 0);
    return data + directory + end;
}

TEST_F(PackageLinks, ExactlyAsManyEntriesAsTheEndRecordCanCount_IsNotCalledDamaged)
{
    for (const int count : {65534, 65535}) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile f(folder + "P.zip");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(EmptyEntries(count));
        f.close();
        if (count == 65534) {
            // One entry fewer is an archive of the plain form, read whole.
            TUnzipFile unzip(folder + "P.zip");
            EXPECT_FALSE(unzip.Zip64Form());
            EXPECT_EQ(unzip.Count(), count);
            EXPECT_EQ(unzip.status(), ZipOk);
            continue;
        }
        QString path = folder + "P.zip";
        const TUnpackResult result = UnpackProjectPackage(path, folder);
        // The reader takes 0xFFFF for a zip64 mark: refused for its form, or read whole.
        EXPECT_NE(result, TUnpackResult::Damaged);
        EXPECT_EQ(result, TUnpackResult::Unsupported) << "as the reader is today";
        if (result != TUnpackResult::Unpacked)
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"P.zip"});
        else
            EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), count + 1);
    }
}

} // namespace
