/*
 * Checks how a project's files are packed into an archive, how a package is unpacked, and how a
 * chosen name is resolved to the program file to open. Archives are made by makeArchive, and
 * ZipBytes then alters single fields or bytes to get damaged ones. UnpackProjectPackage takes the
 * archive in its path argument and hands back the program in the same variable, so tests reset it
 * before each call. The later tests use PackageLinks, which adds a folder outside the project to
 * show that links do not lead writes there. After a refusal the tests compare the folder's
 * contents as well as the result.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <set>
#include <string>
#include <unistd.h>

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
        // The project sits one level down, so the temporary folder has room beside it for output
        // archives and for files that no unpacking may touch.
        QDir(dir.path()).mkpath(QStringLiteral("F"));
        folder = dir.path() + QStringLiteral("/F/");
    }
    void put(const QString &relative, const QByteArray &bytes = "x")
    {
        const QString path = folder + relative;
        // Creates the folders on the way, so a test can name "Xdata/a.bmp" without making Xdata
        // first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Sets only the folder and the name. The packing tests then depend on what lies on disk, not
    // on a program in memory.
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
            // Source files are named 0, 1, 2 and so on, because entry names such as "..\X.TPR"
            // must go into the archive as they are and never serve as a path here.
            const QString source = sources.file(QString::number(n++));
            QFile f(source);
            f.open(QIODevice::WriteOnly);
            f.write(entry.c_str());
            f.close();
            zip.AddFile(source, entry);
        }
        // Close writes the archive to its end, so its result decides whether the file is usable.
        // EXPECT is used because ASSERT cannot return from a function that yields a value.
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
        // Directories are listed too, so an empty folder left by a failed unpack shows up as a
        // difference.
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

// Files are chosen by how their names begin, and an empty name begins every file name. It
// therefore has to give an empty list and not the whole folder.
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
    // Two failed calls leave one message: PackProjectPackage only returns its result, and
    // PackProjectToZip is the one that tells the user.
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
    // The old entry is still there, so a failed pack must not have touched the existing archive,
    // and no ".new.zip" may remain beside it.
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

    // X.tzap is still in the folder, so this step shows that .zip wins when both exist.
    makeArchive("X.zip", {"fromZip.TPR"});
    ASSERT_TRUE(ResolveProjectPackage(folder + "X", path, true));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("fromZip.TPR"));
    EXPECT_TRUE(QFile::exists(folder + "fromZip.TPR"));

    // Without tryPacked a name without extension is the program itself.
    ASSERT_TRUE(ResolveProjectPackage(folder + "X", path, false));
    EXPECT_EQ(path, folder + "X");
    // A name that already has the program extension comes back unchanged, even with tryPacked set.
    ASSERT_TRUE(ResolveProjectPackage(folder + "P.TPR", path, true));
    EXPECT_EQ(path, folder + "P.TPR");
}

// For X.tzap the entry sub\X.TPR wins over the earlier A.TPR, although it lies in a subfolder.
// Without a matching name the first program in archive order is taken, so a.tpr comes before
// B.TPR, and its lower-case extension counts as well.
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
        // A folder for each case keeps files of an earlier one from raising the overwrite question
        // or being taken for this case's result.
        const QString sub = QStringLiteral("case%1/").arg(n++);
        QDir(folder).mkpath(sub);
        QString path = makeArchive(sub + "X.tzap", c.entries);
        ASSERT_EQ(UnpackProjectPackage(path, folder + sub), TUnpackResult::Unpacked);
        EXPECT_EQ(path, folder + sub + c.chosen);
        EXPECT_TRUE(QFile::exists(path));
    }
}

// Two of the three entries already exist, but one question covers them both. X.S00 stands before
// the first clash in the archive, so its absence after Cancel shows that all names are checked
// before any file is written.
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
        // makeArchive stores each entry's name as its content, so "X.S01" in place of "old" proves
        // the overwrite.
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
    // Two steps up from F/ lead past the temporary folder itself. The bad entry is skipped, and
    // the package as a whole still counts as unpacked.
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
        // An empty path together with Unpacked means that the package was read but offers no
        // program to open. The counter has already moved on, so the number in a failure message is
        // one higher than in the folder's name.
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
    // The target is given without a trailing slash here, and the program's path must still come
    // out as in/Y.TPR.
    EXPECT_EQ(UnpackProjectPackage(path, folder + "in"), TUnpackResult::Unpacked);
    EXPECT_TRUE(host.asked().empty());
    EXPECT_EQ(path, folder + "in/Y.TPR");
}

// Entry indexes start at 0, so index 2 is Xdata\b.txt, the last one. The third case declares 3
// bytes for it while its content, its own name, has 11. By then X.TPR and the Xdata folders may
// have been made, and all of them have to be gone again.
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
        // No host is scripted: each round depends on the one before having left nothing that would
        // raise the overwrite question.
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

// The clean-up may remove only what this unpack created. Xdata\new.txt goes, but Xdata stays,
// because the folder and keep.txt were there before.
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
        // The caller receives the same text that the user was shown, so it can pass the reason on
        // without building its own.
        EXPECT_EQ(refusal, c.text) << c.what;
    }
}

// The user has just answered Cancel, so a second message would tell them nothing new. The reason
// still goes back through the refusal argument for the caller.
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

// Unpacking a package into a folder where links already lie: no entry is written through a link,
// wherever on its way the link stands, and the package is refused as one that cannot be written,
// with nothing of it left behind. And packages of the zip64 form, refused as such.
const QString Fixtures = QStringLiteral(TAMRIE_SOURCE_DIR "/tests/data/reliability/");

// The target need not exist, which allows the dangling link in the cases below. A failed ASSERT
// returns only from this function, not from the test that called it.
void Link(const QString &target, const QString &at)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0) << at.toStdString();
}

class PackageLinks : public ProjectPackage {
protected:
    void SetUp() override
    {
        // The base class has to run first, since it makes the project folder that these tests put
        // their links in.
        ProjectPackage::SetUp();
        QDir().mkpath(outside);
        QFile f(outside + "/IN.TXT");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Kept);
    }
    // Everything below the folder, links as they are.
    QStringList below(const QString &root) const
    {
        // Paths are cut by the length of root, so below(folder), whose root ends in a slash, gives
        // "P.zip", while below(outside) gives "/IN.TXT". The System filter makes dangling links
        // appear, and sorting is needed because the directory order is not fixed.
        QStringList out;
        QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next().mid(root.size());
        out.sort();
        return out;
    }

    static inline const QByteArray Kept = "kept as it was";
    // Can be built from dir here because base members are constructed first. The folder member
    // could not be used, as it is empty until SetUp runs.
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
        // Makes the project folder again and, for "sub/LNK", the folder sub in it, because the
        // link needs an existing parent.
        QDir().mkpath(QFileInfo(folder + c.linkAt).path());
        makeArchive("P.zip", c.entries);
        Link(c.linkTo, folder + c.linkAt);
        // Taken after the archive and the link are in place, so the comparison below allows
        // neither a new file nor the loss of the link.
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

// Only links that an entry's own path runs through, below the chosen folder, matter. Here "via"
// lies above it, and no entry passes through OTHER, so the package unpacks and the outside folder
// keeps its single file.
TEST_F(PackageLinks, ALinkBesideTheEntries_OrAboveTheFolder_IsNoHindrance)
{
    // The unpack folder itself is reached through a link: the person chose it.
    Link(folder, dir.path() + "/via");
    makeArchive("P.zip", {"A.TPR", "sub\\x.txt"});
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
    // The refusal comes before anything is written, so the copied package is still alone in the
    // folder.
    EXPECT_EQ(below(folder), QStringList{"P.zip"});

    // A package of ours is of the plain form.
    makeArchive("P.zip", {"A.TPR"});
    EXPECT_FALSE(TUnzipFile(folder + "P.zip").Zip64Form());
}

// A package of `count` empty stored entries, the first P.TPR, written as Info-ZIP and Python
// write one: its end record's counts say 0xFFFF when there are 65535 entries.
QByteArray EmptyEntries(int count)
{
    QByteArray data, directory;
    // Writes the low byte first, as zip requires: 65534 becomes FE FF. Larger values are cut to 16
    // bits, so a count of 65536 would be stored as 0, and callers must stay at 65535 or below.
    const auto u16 = [](QByteArray &b, uint32_t v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto u32 = [&](QByteArray &b, uint32_t v) { u16(b, v & 0xFFFF); u16(b, v >> 16); };
    for (int i = 0; i < count; ++i) {
        const QByteArray name = i == 0 ? QByteArray("P.TPR") : QByteArray("f") + QByteArray::number(i) + ".txt";
        // Has to be read before the header is appended, since the directory must point at the
        // header's first byte. A local header takes 30 bytes plus the name, so P.TPR starts at 0
        // and f1.txt at 35.
        const uint32_t offset = static_cast<uint32_t>(data.size());
        data.append("PK\3\4");
        // Method, checksum and both sizes are 0: an empty stored entry has no data, and the next
        // header follows straight after the name.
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
    // The directory's offset equals the size of the data, which holds only because the data is put
    // first in the returned bytes.
    u32(end, static_cast<uint32_t>(directory.size())); u32(end, static_cast<uint32_t>(data.size()));
    u16(end, 0);
    return data + directory + end;
}

TEST_F(PackageLinks, ExactlyAsManyEntriesAsTheEndRecordCanCount_IsNotCalledDamaged)
{
    // The two counts lie on either side of the limit: 65534 still fits the field as a plain
    // number, while 65535 fills it with 0xFFFF.
    for (const int count : {65534, 65535}) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile f(folder + "P.zip");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(EmptyEntries(count));
        // Closing flushes the buffered bytes, so the reader opens a complete archive.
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
        // Both outcomes are checked for what they leave on disk: a refusal leaves P.zip alone, and
        // a full unpack would leave 65536 files, the entries and the package itself.
        if (result != TUnpackResult::Unpacked)
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"P.zip"});
        else
            EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), count + 1);
    }
}

} // namespace
