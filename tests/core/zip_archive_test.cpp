/*
 * Packs and unpacks real files in temporary folders, checking after nearly every step both the
 * status code and what has reached the disk. In the usual path MakeArchive builds a small archive,
 * some tests then alter its bytes directly or through ZipBytes, and a TUnzipFile opened afterwards
 * lists, checks or extracts the entries. An archive is closed before it is opened for reading,
 * because a zip's directory is stored behind its entries. Tree turns an output folder into a map,
 * so one comparison finds missing, extra and wrong files alike.
 */
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

#include "core/zip_archive.h"
#include "platform/codepage.h"
#include "support/temp_dir.h"
#include "support/zip_bytes.h"

using namespace tamrie;
using tamrie::test::TempDir;
using tamrie::test::ZipBytes;

namespace {

// Creates the parent folders first, so nested paths can be passed straight in. A failed ASSERT
// leaves only this helper; the calling test carries on. The data is flushed and closed when f goes
// out of scope, so callers can read or pack the file at once.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened and an empty file both give an empty array. A test that must tell
// them apart uses Tree or QFile::exists.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Relative path -> bytes of every file below folder.
std::map<QString, QByteArray> Tree(const QString &folder)
{
    std::map<QString, QByteArray> out;
    // QDir::Files leaves out folders, so an empty folder does not show in the map, and a folder
    // that does not exist gives an empty map.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out[QDir(folder).relativeFilePath(p)] = ReadFile(p);
    }
    return out;
}

// An archive with the given entries (cp1250 names) written from scratch files.
QString MakeArchive(const TempDir &dir, const std::vector<std::pair<std::string, QByteArray>> &entries,
                    int method = ZipDeflated)
{
    // The name is fixed, so one TempDir holds one such archive at a time; passing false starts it
    // afresh instead of appending.
    const QString archive = dir.file("t.zip");
    TZipFile zip(archive, false);
    int n = 0;
    for (const auto &[name, bytes] : entries) {
        // Sources are numbered src0, src1 and so on, because entry names such as "..\evil.txt"
        // must reach the archive without ever being used as a path on disk here. They stay in the
        // folder's root, which is why tests that compare a Tree extract into a subfolder.
        const QString source = dir.file(QString("src%1").arg(n++));
        WriteFile(source, bytes);
        zip.AddFile(source, name, 9, method);
        // EXPECT and not ASSERT: the fatal form needs a function returning void, and this one
        // returns the path.
        EXPECT_EQ(zip.status(), ZipOk) << name;
    }
    EXPECT_EQ(zip.Close(), ZipOk);
    return archive;
}

} // namespace

TEST(ZipArchive, PackedFolder_UnpacksIdenticalWithDates)
{
    TempDir dir;
    const QString from = dir.file("from"), to = dir.file("to");
    QByteArray big;
    // 251 is prime, so the bytes run through all values 0 to 250 before repeating: i = 35 gives
    // 245, i = 36 gives 252 % 251 = 1.
    for (int i = 0; i < 5000; ++i)
        big.append(static_cast<char>((i * 7) % 251));
    // Covers a nested path, an empty file and a name outside ASCII. The first entry passes its
    // length, 6, because the conversion from a plain literal would stop at the first zero byte and
    // keep only 4.
    const std::map<QString, QByteArray> files = {
        {"prog.TPR", QByteArray("TPR\x03\x00\x00", 6)},
        {"prog.S00", big},
        {"obrazki/tlo.bmp", QByteArray(3000, 'x')},
        {"pusty.txt", QByteArray()},
        {QString::fromUtf8("żółw.txt"), QByteArray("zolw")},
    };
    // The second is even on purpose: the classic zip date field counts in steps of two seconds, so
    // 23 could not come back exactly.
    const QDateTime when(QDate(2001, 7, 14), QTime(13, 45, 22));
    {
        TZipFile zip(dir.file("p.tzap"), false);
        ASSERT_EQ(zip.status(), ZipOk);
        for (const auto &[name, bytes] : files) {
            WriteFile(from + "/" + name, bytes);
            QFile f(from + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // Done after WriteFile has closed the file, since a later write would move the time to
            // the present. ReadWrite, unlike WriteOnly, keeps the contents.
            ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
            f.close();
            QString stored = name;
            stored.replace('/', '\\');
            zip.AddFile(from + "/" + name, EncodeCodePage(stored), 9, ZipDeflated);
            EXPECT_EQ(zip.status(), ZipOk) << name.toStdString();
        }
        EXPECT_EQ(zip.Close(), ZipOk);
    }

    TUnzipFile unzip(dir.file("p.tzap"));
    ASSERT_EQ(unzip.status(), ZipOk);
    // Five files give five entries: the folder obrazki has none of its own, yet extracting with
    // paths must still create it.
    ASSERT_EQ(unzip.Count(), static_cast<int>(files.size()));
    for (int i = 0; i < unzip.Count(); ++i) {
        EXPECT_EQ(unzip.Items(i).index, i);
        EXPECT_EQ(unzip.Items(i).date, when);
        unzip.Extract(i, to + "/", true);
        EXPECT_EQ(unzip.status(), ZipOk) << unzip.Items(i).name;
    }
    EXPECT_EQ(Tree(to), files);
    // Tree compares only names and bytes, so the date set on the extracted file needs its own
    // check.
    EXPECT_EQ(QFileInfo(to + "/obrazki/tlo.bmp").lastModified(), when);
    EXPECT_EQ(unzip.Close(), ZipOk);
}

TEST(ZipArchive, Listing_TurnsSlashesIntoBackslashes)
{
    TempDir dir;
    const QString archive = MakeArchive(dir, {{"a/b.txt", "bee"}, {"c.txt", "sea"}});
    TUnzipFile unzip(archive);
    ASSERT_EQ(unzip.Count(), 2);
    EXPECT_EQ(unzip.Items(0).name, "a\\b.txt");
    EXPECT_EQ(unzip.Items(0).index, 0);
    EXPECT_EQ(unzip.Items(1).name, "c.txt");
    EXPECT_EQ(unzip.Items(1).index, 1);

    unzip.Extract(0, dir.file("with") + "/", true);
    EXPECT_EQ(unzip.status(), ZipOk);
    EXPECT_EQ(ReadFile(dir.file("with/a/b.txt")), "bee");
    // The folder is made beforehand because extraction without paths does not create it; a missing
    // one ends in ZipTargetFailed, as a later test shows.
    QDir().mkpath(dir.file("flat"));
    unzip.Extract(0, dir.file("flat"), false);
    EXPECT_EQ(unzip.status(), ZipOk);
    EXPECT_EQ(Tree(dir.file("flat")), (std::map<QString, QByteArray>{{"b.txt", "bee"}}));
}

TEST(ZipArchive, NonAsciiNames_AreCodePage852InTheArchive)
{
    TempDir dir;
    // Names go in and come out in cp1250, while the archive's raw bytes must hold code page 852,
    // where ć is 0x86. In the literal below, each hex escape ends only because the next character
    // is no hex digit, so take care when changing the letters.
    const std::string name = Utf8ToCp1250("żółw\\ćma.txt");
    const QString archive = MakeArchive(dir, {{name, "x"}});
    // ż ó ł in code page 852, and "/" between the folders.
    EXPECT_TRUE(ReadFile(archive).contains(QByteArray("\xBE\xA2\x88w/\x86ma.txt")));
    TUnzipFile unzip(archive);
    ASSERT_EQ(unzip.Count(), 1);
    EXPECT_EQ(unzip.Items(0).name, name);
    EXPECT_EQ(AnsiToOemName(""), "");
    EXPECT_EQ(OemToAnsiName(AnsiToOemName(name)), name);
}

TEST(ZipArchive, HostileEntryNames_AreRefusedAndWriteNothing)
{
    // These climb out of the target (a\..\..\evil.txt goes down one folder and up two), name the
    // parent itself, start at a root, or carry a drive letter with or without a backslash. The
    // last, a\.., stays inside the target but names no file and is refused too.
    const char *names[] = {
        "..\\evil.txt", "a\\..\\..\\evil.txt", "..", "\\evil.txt", "/tmp/evil.txt", "C:\\evil.txt", "c:evil.txt",
        "a\\..",
    };
    for (const char *name : names) {
        TempDir dir;
        const QString archive = MakeArchive(dir, {{name, "bad"}});
        TUnzipFile unzip(archive);
        ASSERT_EQ(unzip.Count(), 1) << name;
        // The target lies two levels down so that a stray file is noticed: one step up lands in
        // inner, which Tree searches, and two steps up lands beside the archive, where evil.txt is
        // looked for.
        const QString target = dir.file("inner/target");
        QDir().mkpath(target);
        unzip.Extract(0, target + "/", true);
        EXPECT_EQ(unzip.status(), ZipTargetFailed) << name;
        EXPECT_TRUE(Tree(dir.file("inner")).empty()) << name;
        EXPECT_FALSE(QFile::exists(dir.file("evil.txt"))) << name;
    }
    EXPECT_FALSE(QFile::exists("/tmp/evil.txt"));
}

TEST(ZipArchive, WithoutPaths_OnlyTheFileNameCounts)
{
    TempDir dir;
    // Without paths only the part after the last backslash is used: x.txt is an ordinary name, so
    // its climbing folders do no harm, whereas the second entry leaves just ".." and is refused.
    const QString archive = MakeArchive(dir, {{"..\\..\\x.txt", "x"}, {"a\\..", "y"}});
    TUnzipFile unzip(archive);
    const QString target = dir.file("t");
    QDir().mkpath(target);
    unzip.Extract(0, target, false);
    EXPECT_EQ(unzip.status(), ZipOk);
    unzip.Extract(1, target, false);
    EXPECT_EQ(unzip.status(), ZipTargetFailed);
    EXPECT_EQ(Tree(target), (std::map<QString, QByteArray>{{"x.txt", "x"}}));
}

TEST(ZipArchive, IndexBeyondLastEntry_GivesEndOfListAndWritesNothing)
{
    TempDir dir;
    const QString archive = MakeArchive(dir, {{"a.txt", "a"}});
    TUnzipFile unzip(archive);
    // With one entry only index 0 is valid: 1 is the first past the end, 7 is well past it and -1
    // lies below the range.
    for (int index : {1, 7, -1}) {
        unzip.Extract(index, dir.file("t") + "/", true);
        EXPECT_EQ(unzip.status(), ZipEndOfList) << index;
    }
    // The target folder itself must be absent too, so the index has to be checked before any
    // folder is made.
    EXPECT_FALSE(QFile::exists(dir.file("t")));
}

TEST(ZipArchive, TargetThatCannotBeCreated_Gives106AndNextEntryStillExtracts)
{
    TempDir dir;
    const QString archive = MakeArchive(dir, {{"a.txt", "a"}, {"b.txt", "b"}});
    TUnzipFile unzip(archive);
    unzip.Extract(0, dir.file("missing/folder") + "/", false);
    EXPECT_EQ(unzip.status(), ZipTargetFailed);
    // The status belongs to the latest call: this success replaces the failure before it.
    unzip.Extract(1, dir.path() + "/", false);
    EXPECT_EQ(unzip.status(), ZipOk);
    EXPECT_EQ(ReadFile(dir.file("b.txt")), "b");
}

TEST(ZipArchive, DamagedEntry_IsReportedAndOldTargetStays)
{
    TempDir dir;
    // Stored without compression, so the payload can be spoiled in place.
    const QString archive = MakeArchive(dir, {{"a.txt", "PAYLOAD-PAYLOAD"}}, 0);
    QByteArray bytes = ReadFile(archive);
    const qsizetype at = bytes.indexOf("PAYLOAD-PAYLOAD");
    ASSERT_GE(at, 0);
    // The length stays the same, so every offset in the archive still holds; only the stored
    // checksum no longer fits. The listing therefore works, and the damage shows when the data is
    // read.
    bytes[at] = 'X';
    WriteFile(archive, bytes);
    WriteFile(dir.file("out/a.txt"), "old");

    TUnzipFile unzip(archive);
    ASSERT_EQ(unzip.Count(), 1);
    unzip.Extract(0, dir.file("out") + "/", true);
    EXPECT_NE(unzip.status(), ZipOk);
    // Comparing the whole folder also catches a partial file left beside the old one.
    EXPECT_EQ(Tree(dir.file("out")), (std::map<QString, QByteArray>{{"a.txt", "old"}}));
}

TEST(ZipArchive, ArchivesThatCannotBeOpenedOrCreated)
{
    TempDir dir;
    TUnzipFile missing(dir.file("none.zip"));
    EXPECT_EQ(missing.status(), ZipTargetFailed);
    EXPECT_EQ(missing.Count(), 0);
    // The failed opening stays the answer: although Count is 0, the status does not turn into
    // ZipEndOfList.
    missing.Extract(0, dir.path() + "/", true);
    EXPECT_EQ(missing.status(), ZipTargetFailed);

    dir.write("junk.zip", QByteArray(500, 'j'));
    TUnzipFile junk(dir.file("junk.zip"));
    EXPECT_EQ(junk.status(), ZipTargetFailed);

    TZipFile cannot(dir.file("no/such/folder.zip"), false);
    EXPECT_EQ(cannot.status(), ZipSourceFailed);
    // The source exists here, so the status still reports that the archive could not be created.
    cannot.AddFile(dir.file("junk.zip"), "j", 9, ZipDeflated);
    EXPECT_EQ(cannot.status(), ZipSourceFailed);
}

TEST(ZipArchive, UnreadableSource_Gives105)
{
    TempDir dir;
    TZipFile zip(dir.file("a.zip"), false);
    zip.AddFile(dir.file("none.txt"), "none.txt", 9, ZipDeflated);
    EXPECT_EQ(zip.status(), ZipSourceFailed);
    EXPECT_EQ(zip.Close(), ZipOk); // the archive itself is whole
}

TEST(ZipArchive, AppendAddsToAnExistingArchive)
{
    TempDir dir;
    const QString archive = MakeArchive(dir, {{"a.txt", "a"}});
    dir.write("b.txt", "b");
    {
        TZipFile zip(archive, true);
        ASSERT_EQ(zip.status(), ZipOk);
        zip.AddFile(dir.file("b.txt"), "b.txt", 9, ZipDeflated);
        EXPECT_EQ(zip.Close(), ZipOk);
    }
    TUnzipFile unzip(archive);
    ASSERT_EQ(unzip.Count(), 2);
    EXPECT_EQ(unzip.Items(1).name, "b.txt");
}

TEST(ZipArchive, FailedClose_IsReported)
{
    // On Linux this device opens normally, but writes to it fail for lack of space, which lets the
    // constructor succeed and the error come later.
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    dir.write("a.txt", QByteArray(100, 'a'));
    TZipFile zip("/dev/full", false);
    ASSERT_EQ(zip.status(), ZipOk);
    zip.AddFile(dir.file("a.txt"), "a.txt", 9, ZipDeflated);
    const int closed = zip.Close();
    EXPECT_NE(closed, ZipOk);
    EXPECT_EQ(zip.status(), closed);
    // A second Close repeats the stored result instead of reporting success.
    EXPECT_EQ(zip.Close(), closed);
}

TEST(ZipArchive, EntriesExtractInAnyOrderWithTheirOwnContents)
{
    TempDir dir;
    std::vector<std::pair<std::string, QByteArray>> entries;
    for (int i = 0; i < 300; ++i)
        entries.push_back({"e" + std::to_string(i) + ".txt", QByteArray::number(i * 37)});
    const QString archive = MakeArchive(dir, entries);
    TUnzipFile unzip(archive);
    ASSERT_EQ(unzip.Count(), 300);
    const QString target = dir.file("out") + "/";
    for (int i : {299, 0, 150, 151, 7, 298})
        unzip.Extract(i, target, true);
    // This sees only the last extraction, entry 298; the content checks below cover the others.
    EXPECT_EQ(unzip.status(), ZipOk);
    for (int i : {299, 0, 150, 151, 7, 298})
        EXPECT_EQ(ReadFile(target + QString("e%1.txt").arg(i)), QByteArray::number(i * 37)) << i;
    EXPECT_EQ(Tree(dir.file("out")).size(), 6u);
}

TEST(ZipArchive, CheckEntries_RefusesDirectoriesThatDoNotHold)
{
    const QByteArray text(1000, 't');
    // Each case spoils one field of a good archive of two 1000-byte entries. The limit applies to
    // the sum of the declared sizes: 2000 passes at 2000 and fails at 1999. The overlap case sets
    // entry 0's size to the distance from its data to the next header plus one, so it reaches
    // exactly one byte into entry 1.
    struct Case {
        const char *what;
        // A plain function pointer is enough, since the lambdas capture nothing.
        void (*spoil)(ZipBytes &);
        uint64_t limit;
        int status;
    } cases[] = {
        {"whole", [](ZipBytes &) {}, 2000, ZipOk},
        {"exactly at the limit", [](ZipBytes &) {}, 2 * 1000, ZipOk},
        {"one byte past the limit", [](ZipBytes &) {}, 2 * 1000 - 1, ZipTooLarge},
        // A gigabyte declared is refused from the directory alone: nothing is inflated.
        {"a gigabyte declared", [](ZipBytes &z) { z.setSize(1, 1u << 30); }, 512u << 20, ZipTooLarge},
        {"two records of one entry", [](ZipBytes &z) { z.setHeaderOffset(1, static_cast<uint32_t>(z.header(0))); }, 2000,
         ZipBadEntry},
        {"data running into the next entry",
         [](ZipBytes &z) { z.setCompressedSize(0, static_cast<uint32_t>(z.header(1) - z.data(0) + 1)); }, 2000,
         ZipBadEntry},
        {"data past the archive's end", [](ZipBytes &z) { z.setCompressedSize(1, 1u << 24); }, 2000, ZipBadEntry},
        {"encrypted", [](ZipBytes &z) { z.setFlags(1, 1); }, 2000, ZipBadEntry},
        {"an unknown method", [](ZipBytes &z) { z.setMethod(0, 12); }, 2000, ZipBadEntry},
    };
    for (const Case &c : cases) {
        TempDir dir;
        const QString archive = MakeArchive(dir, {{"a.txt", text}, {"b.txt", text}});
        ZipBytes zip(archive);
        c.spoil(zip);
        zip.save();
        TUnzipFile unzip(archive);
        // The altered directory still lists both entries; refusing it is left to CheckEntries.
        ASSERT_EQ(unzip.Count(), 2) << c.what;
        EXPECT_EQ(unzip.CheckEntries(c.limit), c.status) << c.what;
        EXPECT_EQ(unzip.status(), c.status) << c.what;
    }
}

TEST(ZipArchive, EntryThatInflatesPastOrShortOfItsDeclaredSize_IsRefusedAndWritesNothing)
{
    // The data really inflates to 1000 bytes, so 999 and 1001 test the nearest mismatch on either
    // side.
    for (uint32_t declared : {10u, 999u, 1001u, 5000u}) {
        TempDir dir;
        const QString archive = MakeArchive(dir, {{"a.txt", QByteArray(1000, 'a')}});
        ZipBytes zip(archive);
        zip.setSize(0, declared);
        zip.save();
        TUnzipFile unzip(archive);
        ASSERT_EQ(unzip.Count(), 1);
        // This passes because the declared size is within the limit and the directory is
        // consistent; the mismatch only comes out when Extract inflates the data.
        EXPECT_EQ(unzip.CheckEntries(1 << 20), ZipOk) << declared;
        unzip.Extract(0, dir.file("out") + "/", true);
        EXPECT_EQ(unzip.status(), ZipBadEntry) << declared;
        EXPECT_TRUE(Tree(dir.file("out")).empty()) << declared;
    }
}

TEST(ZipArchive, FolderEntry_MakesItsFolder)
{
    TempDir dir;
    TZipFile zip(dir.file("t.zip"), false);
    dir.write("empty", QByteArray());
    dir.write("x", "x");
    // The trailing backslash makes this a folder entry; its source is an empty file because it has
    // no data.
    zip.AddFile(dir.file("empty"), "sub\\", 9, ZipStored);
    zip.AddFile(dir.file("x"), "sub\\x.txt", 9, ZipDeflated);
    ASSERT_EQ(zip.Close(), ZipOk);
    TUnzipFile unzip(dir.file("t.zip"));
    ASSERT_EQ(unzip.Count(), 2);
    EXPECT_EQ(unzip.TargetPath(0, dir.file("out"), true), dir.file("out/sub/"));
    // Without paths a folder entry has no file name left, so there is no target.
    EXPECT_EQ(unzip.TargetPath(0, dir.file("out"), false), QString());
    for (int i = 0; i < 2; ++i) {
        unzip.Extract(i, dir.file("out") + "/", true);
        EXPECT_EQ(unzip.status(), ZipOk) << i;
    }
    EXPECT_EQ(Tree(dir.file("out")), (std::map<QString, QByteArray>{{"sub/x.txt", "x"}}));
}
