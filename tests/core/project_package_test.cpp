#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <set>
#include <string>

#include "core/document.h"
#include "core/project_commands.h"
#include "core/project_package.h"
#include "core/zip_archive.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "support/zip_bytes.h"

using namespace tamrie;
using tamrie::test::ScriptedHost;
using tamrie::test::TempDir;
using tamrie::test::ZipBytes;

namespace {

class ProjectPackage : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("F"));
        folder = dir.path() + QStringLiteral("/F/");
    }
    void put(const QString &relative, const QByteArray &bytes = "x")
    {
        const QString path = folder + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void useProgram(const char *name)
    {
        Document().ProgramFolder = ToShortString(folder);
        Document().ProgramName = name;
    }
    // An archive with the given entries, each holding its own name as content.
    QString makeArchive(const QString &name, const std::vector<std::string> &entries)
    {
        TempDir sources;
        const QString archive = folder + name;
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
    static std::set<std::string> entriesOf(const QString &archive)
    {
        TUnzipFile unzip(archive);
        std::set<std::string> names;
        for (int i = 0; i < unzip.Count(); ++i)
            names.insert(unzip.Items(i).name);
        return names;
    }

    // Every file below the project folder but the archives, relative to it.
    std::set<QString> filesMade() const
    {
        std::set<QString> out;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            if (!p.endsWith(".zip") && !p.endsWith(".tzap"))
                out.insert(QDir(folder).relativeFilePath(p));
        }
        return out;
    }

    TCurrent<TDocument>::Scoped document;
    TempDir dir;
    QString folder;
};

TEST_F(ProjectPackage, Pack_TakesFilesNamedLikeTheProgramAndTheirFolders)
{
    put("X.TPR");
    put("X.S00");
    put("Xdata/a.bmp");
    put("Xdata/.git/config");
    put("Y.S00");
    put("X.tzap");
    put("x.exe");
    put(".Xhidden");
    useProgram("X");

    const TPackResult result = PackProjectPackage(dir.file("out.tzap"));
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(entriesOf(dir.file("out.tzap")), (std::set<std::string>{"X.TPR", "X.S00", "Xdata\\a.bmp"}));
}

TEST_F(ProjectPackage, List_IsEmptyWithoutAProgramName)
{
    put("X.TPR");
    useProgram("");
    EXPECT_TRUE(ListProjectFiles().empty());
}

TEST_F(ProjectPackage, Pack_LeavesOutTheArchiveItselfWhateverItsSpelling)
{
    put("X.TPR");
    useProgram("X");
    // Named like the project but not a package extension: only the file identity keeps it out.
    EXPECT_TRUE(PackProjectPackage(folder + QStringLiteral("X.pack")).ok());
    EXPECT_EQ(entriesOf(folder + QStringLiteral("X.pack")), (std::set<std::string>{"X.TPR"}));
}

TEST_F(ProjectPackage, RelativeName_InsideTheFolderKeepsItsPlaceElseTheBareName)
{
    useProgram("X");
    struct Case {
        QString path;
        std::string name;
    } cases[] = {
        {folder + "X.S03", "X.S03"},
        {folder + "Xdata/sub/a.bmp", "Xdata\\sub\\a.bmp"},
        {folder.toUpper() + "X.TPR", "X.TPR"},
        {dir.path() + "/other/Z.wav", "Z.wav"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProjectRelativeName(c.path), c.name) << c.path.toStdString();
}

TEST_F(ProjectPackage, PackFailure_IsReportedNotShownAsSuccess)
{
    put("X.TPR");
    useProgram("X");
    ScriptedHost host;
    host.answer(TMsgAnswer::Ok);
    TScopedHost scoped(host);
    const QString archive = dir.path() + QStringLiteral("/missing/folder/X.tzap");
    EXPECT_FALSE(PackProjectPackage(archive).ok());
    EXPECT_FALSE(PackProjectToZip(archive));
    ASSERT_EQ(host.messageTexts().size(), 1u);
    EXPECT_TRUE(host.messageTexts()[0].contains(QStringLiteral("X.tzap")));
}

TEST_F(ProjectPackage, PackFailure_KeepsTheOldPackage)
{
    put("X.TPR", "new");
    useProgram("X");
    const QString archive = makeArchive("X.tzap", {"old.TPR"});
    // A project file that opens but cannot be read (even by root): the first bytes of a
    // process's memory are never mapped.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), folder + "Xpicture.bmp"));
    const TPackResult result = PackProjectPackage(archive);
    EXPECT_FALSE(result.ok());
    ASSERT_EQ(result.FailedFiles.size(), 1u);
    EXPECT_EQ(QFileInfo(result.FailedFiles[0]).fileName(), QStringLiteral("Xpicture.bmp"));
    EXPECT_EQ(entriesOf(archive), (std::set<std::string>{"old.TPR"}));
    EXPECT_FALSE(QFile::exists(archive + ".new.zip"));
    // Once every file reads, the package is replaced.
    QFile::remove(folder + "Xpicture.bmp");
    EXPECT_TRUE(PackProjectPackage(archive).ok());
    EXPECT_EQ(entriesOf(archive), (std::set<std::string>{"X.TPR"}));
}

TEST_F(ProjectPackage, Resolve_PrefersZipThenTzapThenTheProgramFile)
{
    QString path;
    // Neither package: the program file of the same name.
    ASSERT_TRUE(ResolveProjectPackage(folder + "X", path, true));
    EXPECT_EQ(path, folder + "X.tpr");

    makeArchive("X.tzap", {"fromTzap.TPR"});
    ASSERT_TRUE(ResolveProjectPackage(folder + "X", path, true));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("fromTzap.TPR"));

    makeArchive("X.zip", {"fromZip.TPR"});
    ASSERT_TRUE(ResolveProjectPackage(folder + "X", path, true));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("fromZip.TPR"));
    EXPECT_TRUE(QFile::exists(folder + "fromZip.TPR"));

    // Without tryPacked a name without extension is the program itself.
    ASSERT_TRUE(ResolveProjectPackage(folder + "X", path, false));
    EXPECT_EQ(path, folder + "X");
    ASSERT_TRUE(ResolveProjectPackage(folder + "P.TPR", path, true));
    EXPECT_EQ(path, folder + "P.TPR");
}

TEST_F(ProjectPackage, Unpack_ChoosesTheProgramNamedLikeTheArchive)
{
    struct Case {
        std::vector<std::string> entries;
        QString chosen;
    } cases[] = {
        {{"A.TPR", "sub\\X.TPR", "X.S00"}, "sub/X.TPR"},
        {{"Y.TPR", "data.txt"}, "Y.TPR"},
        {{"a.tpr", "B.TPR"}, "a.tpr"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString sub = QStringLiteral("case%1/").arg(n++);
        QDir(folder).mkpath(sub);
        QString path = makeArchive(sub + "X.tzap", c.entries);
        ASSERT_EQ(UnpackProjectPackage(path, folder + sub), TUnpackResult::Unpacked);
        EXPECT_EQ(path, folder + sub + c.chosen);
        EXPECT_TRUE(QFile::exists(path));
    }
}

TEST_F(ProjectPackage, Unpack_AsksOnceBeforeOverwritingAndCancelStops)
{
    const QString archive = makeArchive("X.tzap", {"X.S00", "X.TPR", "X.S01"});
    put("X.TPR", "old");
    put("X.S01", "old");
    {
        ScriptedHost host;
        host.answer(TMsgAnswer::Cancel);
        TScopedHost scoped(host);
        QString path = archive;
        EXPECT_EQ(UnpackProjectPackage(path, folder), TUnpackResult::Declined);
        EXPECT_EQ(host.asked().size(), 1u);
        EXPECT_EQ(host.messageTexts()[0], QStringLiteral("Nadpisać istniejące pliki projektu 'X'?"));
        QFile f(folder + "X.TPR");
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), QByteArray("old"));
        // Nothing was written: not even the entries before the first existing file.
        EXPECT_FALSE(QFile::exists(folder + "X.S00"));
    }
    {
        ScriptedHost host;
        host.answer(TMsgAnswer::Ok);
        TScopedHost scoped(host);
        QString path = archive;
        EXPECT_EQ(UnpackProjectPackage(path, folder), TUnpackResult::Unpacked);
        EXPECT_EQ(host.asked().size(), 1u);
        QFile f(folder + "X.S01");
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), QByteArray("X.S01"));
    }
}

TEST_F(ProjectPackage, Resolve_PackageWithoutProgramIsReportedAndOpensNothing)
{
    makeArchive("X.zip", {"notes.txt"});
    ScriptedHost host;
    host.answer(TMsgAnswer::Ok);
    TScopedHost scoped(host);
    QString path;
    EXPECT_FALSE(ResolveProjectPackage(folder + "X.zip", path, false));
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].message.Caption, QStringLiteral("Potwierdzenie"));
    EXPECT_EQ(host.messageTexts()[0], QStringLiteral("Projekt 'X.zip' nie zawiera żadnego pliku programu Tamrie."));
}

TEST_F(ProjectPackage, Unpack_EntryLeavingTheFolderIsNotWritten)
{
    const QString archive = makeArchive("X.tzap", {"X.TPR", "..\\..\\evil.txt"});
    QString path = archive;
    EXPECT_EQ(UnpackProjectPackage(path, folder), TUnpackResult::Unpacked);
    EXPECT_FALSE(QFile::exists(dir.path() + "/../evil.txt"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/evil.txt"));
}

TEST_F(ProjectPackage, Unpack_RefusedNamesNeverBecomeTheProgram)
{
    struct Case {
        std::vector<std::string> entries;
        QString chosen; // relative to the folder; empty: none
    } cases[] = {
        // Named like the archive, but refused: the good program is opened.
        {{"P.TPR", "..\\X.TPR"}, "P.TPR"},
        {{"..\\X.TPR", "P.TPR"}, "P.TPR"},
        {{"sub\\..\\..\\X.TPR"}, ""},
        {{"C:\\X.TPR", "\\X.TPR"}, ""},
        // Compared as they are written: ".\X.TPR" is X.TPR.
        {{"A.TPR", ".\\X.TPR"}, "X.TPR"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString sub = QStringLiteral("case%1/").arg(n++);
        QDir(folder).mkpath(sub);
        QString path = makeArchive(sub + "X.zip", c.entries);
        ASSERT_EQ(UnpackProjectPackage(path, folder + sub), TUnpackResult::Unpacked);
        EXPECT_EQ(path, c.chosen.isEmpty() ? QString() : folder + sub + c.chosen) << n;
    }
    EXPECT_FALSE(QFile::exists(folder + "X.TPR"));
}

TEST_F(ProjectPackage, Unpack_OverwriteQuestionLooksAtTheNamesWritten)
{
    // A file beside the folder that a refused entry names is not overwritten, so nobody is asked.
    QDir(folder).mkpath("in");
    put("X.TPR", "outside");
    QString path = makeArchive("in/X.zip", {"..\\X.TPR", "Y.TPR"});
    ScriptedHost host;
    TScopedHost scoped(host);
    EXPECT_EQ(UnpackProjectPackage(path, folder + "in"), TUnpackResult::Unpacked);
    EXPECT_TRUE(host.asked().empty());
    EXPECT_EQ(path, folder + "in/Y.TPR");
}

TEST_F(ProjectPackage, Unpack_RefusedPackageLeavesNothingBehind)
{
    struct Case {
        const char *what;
        void (*spoil)(ZipBytes &);
        TUnpackResult result;
    } cases[] = {
        // Declared, not inflated: the directory alone refuses it.
        {"a gigabyte declared", [](ZipBytes &z) { z.setSize(2, 1u << 30); }, TUnpackResult::TooLarge},
        {"two records of one entry", [](ZipBytes &z) { z.setHeaderOffset(2, static_cast<uint32_t>(z.header(1))); },
         TUnpackResult::Damaged},
        // Found only by inflating the last entry, after the others were written.
        {"an entry past its declared size", [](ZipBytes &z) { z.setSize(2, 3); }, TUnpackResult::Damaged},
        {"a damaged entry", [](ZipBytes &z) { z.bytes()[z.data(2)] ^= 0x55; }, TUnpackResult::Damaged},
    };
    for (const Case &c : cases) {
        const QString archive = makeArchive("X.zip", {"X.TPR", "Xdata\\deep\\a.txt", "Xdata\\b.txt"});
        ZipBytes zip(archive);
        c.spoil(zip);
        zip.save();
        QString path = archive;
        EXPECT_EQ(UnpackProjectPackage(path, folder), c.result) << c.what;
        EXPECT_EQ(path, QString()) << c.what;
        EXPECT_EQ(filesMade(), std::set<QString>{}) << c.what;
    }
}

TEST_F(ProjectPackage, Unpack_FailingHalfWayKeepsTheFilesItFound)
{
    put("X.TPR", "old");
    put("Xdata/keep.txt", "keep");
    const QString archive = makeArchive("X.zip", {"X.TPR", "Xdata\\new.txt", "Xdata\\b.txt"});
    ZipBytes zip(archive);
    zip.bytes()[zip.data(2)] ^= 0x55;
    zip.save();
    ScriptedHost host;
    host.answer(TMsgAnswer::Ok);
    TScopedHost scoped(host);
    QString path = archive;
    EXPECT_EQ(UnpackProjectPackage(path, folder), TUnpackResult::Damaged);
    EXPECT_EQ(filesMade(), (std::set<QString>{"X.TPR", "Xdata", "Xdata/keep.txt"}));
}

TEST_F(ProjectPackage, Resolve_RefusedPackageIsReportedAndSaysWhy)
{
    struct Case {
        const char *what;
        void (*spoil)(ZipBytes &);
        QString text;
    } cases[] = {
        {"too large", [](ZipBytes &z) { z.setSize(0, 1u << 30); },
         QStringLiteral("Projekt 'X.zip' jest za duży, żeby go rozpakować.")},
        {"damaged", [](ZipBytes &z) { z.setHeaderOffset(1, 0); },
         QStringLiteral("Plik 'X.zip' jest uszkodzony. Projekt nie został rozpakowany.")},
        {"no program", [](ZipBytes &z) { z.bytes().replace("X.TPR", "X.TXT"); },
         QStringLiteral("Projekt 'X.zip' nie zawiera żadnego pliku programu Tamrie.")},
        {"not an archive", [](ZipBytes &z) { z.bytes() = QByteArray(300, 'j'); },
         QStringLiteral("Projekt 'X.zip' nie zawiera żadnego pliku programu Tamrie.")},
    };
    for (const Case &c : cases) {
        const QString archive = makeArchive("X.zip", {"X.TPR", "Y.TXT"});
        ZipBytes zip(archive);
        c.spoil(zip);
        zip.save();
        ScriptedHost host;
        host.answer(TMsgAnswer::Ok);
        TScopedHost scoped(host);
        QString path, refusal;
        EXPECT_FALSE(ResolveProjectPackage(archive, path, false, &refusal)) << c.what;
        ASSERT_EQ(host.messageTexts().size(), 1u) << c.what;
        EXPECT_EQ(host.messageTexts()[0], c.text) << c.what;
        EXPECT_EQ(host.asked()[0].message.Icon, TMsgIcon::Error) << c.what;
        EXPECT_EQ(refusal, c.text) << c.what;
    }
}

TEST_F(ProjectPackage, Resolve_DeclinedOverwriteShowsNothingButSaysWhy)
{
    const QString archive = makeArchive("X.zip", {"X.TPR"});
    put("X.TPR", "old");
    ScriptedHost host;
    host.answer(TMsgAnswer::Cancel);
    TScopedHost scoped(host);
    QString path, refusal;
    EXPECT_FALSE(ResolveProjectPackage(archive, path, false, &refusal));
    EXPECT_EQ(host.asked().size(), 1u); // the overwrite question alone
    EXPECT_EQ(refusal, QStringLiteral("Projekt 'X.zip' nie został otwarty, bo nie pozwolono nadpisać istniejących "
                                      "plików projektu."));
}

} // namespace
