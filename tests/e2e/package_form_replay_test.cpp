// Replays whole unattended starts on the packages of tests/data/reliability/ that once wrote
// through a link outside the unpack folder (Z3_01) or were refused as damaged although whole
// (Z3_02, zip64), and on program files that once loaded quietly as something else than what the
// file holds (empty, junk, cut). Each now ends by itself with the error file saying why.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/program_file.h"
#include "core/ui_text.h"
#include "platform/codepage.h"
#include "support/temp_dir.h"
#include "support/unattended_process.h"

using namespace tamrie;
using tamrie::test::TempDir;

namespace {

const QString Binary = QStringLiteral(TAMRIE_BINARY_DIR "/bin/tamrie");
const QString Fixtures = QStringLiteral(TAMRIE_SOURCE_DIR "/tests/data/reliability/");

class PackageFormReplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so without the
        // executable no test tries to start it.
        ASSERT_TRUE(QFileInfo::exists(Binary)) << "the tamrie executable is not built: " << Binary.toStdString();
        QDir(dir.path()).mkpath("home");
        QDir(dir.path()).mkpath("share/Qel Systems/Qel Tamrie 3");
        QDir(dir.path()).mkpath("proj");
    }
    // Starts "argument /R /E err stamp" in proj/ and waits for its end.
    void start(const QString &argument)
    {
        QProcess process;
        process.setProcessEnvironment(tamrie::test::UnattendedEnvironment(dir.path()));
        process.setWorkingDirectory(proj);
        process.start(Binary, {argument, "/R", "/E", dir.file("err"), dir.file("stamp")});
        if (!process.waitForFinished(60000)) {
            process.kill();
            // Waits for the killed process to be gone before QProcess is destroyed. FAIL then
            // leaves only start; the calling test goes on to its own checks.
            process.waitForFinished(-1);
            FAIL() << "still running after 60 s";
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_EQ(dir.read("stamp").size(), 23);
    }
    // The program writes the file in its code page; both this and Text convert to UTF-8 so that
    // the two can be compared.
    std::string errorFile() { return DecodeCodePage(dir.read("err").toStdString()).toStdString(); }
    // Builds the expected message from the program's own text, with the file name in place of %s,
    // so a change of wording does not break the tests.
    static std::string Text(int ui, const QString &name)
    {
        return DecodeCodePage(GetUiTextLong(ui)).replace("%s", name).toStdString();
    }
    // QDir::System is needed to list links whose target is gone as well as special files; sorting
    // by name gives the comparisons a fixed order.
    QStringList projEntries() const
    {
        return QDir(proj).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    TempDir dir;
    // Must stay declared after dir: members are initialised in order of declaration, and this one
    // uses dir.
    const QString proj = dir.path() + "/proj/";
};

TEST_F(PackageFormReplay, Z3_01_AnEntryThroughALinkInTheFolder_IsNotWrittenAndTheStartSaysWhy)
{
    const QString outside = dir.path() + "/outside";
    QDir().mkpath(outside);
    ASSERT_TRUE(QFile::copy(Fixtures + "Z3_01_LINKFOLDER.zip", proj + "P.zip"));
    // The link stands in the unpack folder before the start, so an entry stored below LNK would
    // land in the outside folder if the link were followed.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(proj + "LNK").constData()), 0);
    start("P.zip");
    EXPECT_TRUE(QDir(outside).isEmpty()) << "nothing is written outside the unpack folder";
    // Only what the test put there remains, so one such entry stops the whole package and not just
    // itself.
    EXPECT_EQ(projEntries(), (QStringList{"LNK", "P.zip"})) << "nothing of the package is written";
    EXPECT_EQ(errorFile(), Text(3136, "P.zip"));
}

TEST_F(PackageFormReplay, Z3_02_AZip64Package_IsRefusedAsOfAFormNotRead)
{
    ASSERT_TRUE(QFile::copy(Fixtures + "Z3_02_ZIP64.zip", proj + "P.zip"));
    start("P.zip");
    EXPECT_EQ(projEntries(), QStringList{"P.zip"});
    EXPECT_EQ(errorFile(), Text(3171, "P.zip"));
}

TEST_F(PackageFormReplay, AProgramFileThatIsNoProgram_LoadsEmptyAndTheErrorFileSaysSo)
{
    // The last case passes its length, 10, because its bytes contain zeros.
    const struct { const char *what; QByteArray bytes; } cases[] = {
        {"empty", QByteArray()},
        {"junk", QByteArray("This is a letter, not a program.\r\n")},
        {"a head of another kind", QByteArray("TPR\x09\x01\x00\x01\x00\x00\x00", 10)},
    };
    for (const auto &c : cases) {
        dir.write("proj/P.TPR", c.bytes);
        start("P.TPR");
        EXPECT_EQ(errorFile(), Text(3175, "P.TPR")) << c.what;
        // A start that loads nothing must not write the empty program back over the file.
        EXPECT_EQ(dir.read("proj/P.TPR"), c.bytes) << c.what;
    }
}

TEST_F(PackageFormReplay, AProgramReadInPart_IsSaidInTheErrorFile)
{
    {
        // The scope gives the writing its own document and puts the earlier one back afterwards.
        TCurrent<TDocument>::Scoped document;
        TProgramBuffer &p = Document().Program;
        p.count = 0;
        for (int i = 0; i < 100; ++i)
            p[p.count++] = CmdNeMrak;
        ASSERT_TRUE(WriteProgramFile(ToShortString(proj + "P.TPR")));
    }
    QByteArray bytes = dir.read("proj/P.TPR");
    // The head says 32010 words; 32010 are there.
    bytes[4] = static_cast<char>(32010 & 0xFF);
    // The count is stored low byte first at offsets 4 and 5: 32010 is 125 * 256 + 10, so the bytes
    // are 10 and 125.
    bytes[5] = static_cast<char>(32010 >> 8);
    // After a head of 6 bytes come 100 words of 4 bytes, so offset 406 is the end of the words.
    // Adding 31910 copies of the first word makes the count in the head true, so the file is too
    // long for the program but not cut short itself.
    bytes.insert(6 + 100 * 4, bytes.mid(6, 4).repeated(32010 - 100));
    dir.write("proj/P.TPR", bytes);
    start("P.TPR");
    TProgramLoadNotes notes;
    // The expected message comes from the same notes a load would fill in: the count was cut, and
    // 32010 was stored.
    notes.CountCut = true;
    notes.StoredCount = 32010;
    EXPECT_EQ(errorFile(), ProgramCutText(notes, "P.TPR").toStdString());
    EXPECT_EQ(dir.read("proj/P.TPR"), bytes);
}

} // namespace
