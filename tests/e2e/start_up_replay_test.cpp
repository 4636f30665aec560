// Replays whole unattended starts on the packages and settings files kept in
// tests/data/reliability/: each once made the start crawl, hang, flood the disk or memory, or end
// "cleanly" with an empty error file although nothing was opened. Every one must now start and
// end by itself: the program runs, or the error file says why nothing was opened. The file-size
// limit of the process keeps a regression from inflating a package to disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sys/resource.h>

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
// No file the program writes may grow past this; a package refused by its sizes writes nothing.
constexpr rlim_t FileSizeLimit = 64 * 1024 * 1024;

struct Case {
    const char *file;
    // The UI text the error file holds, formatted with the package's name; 0: none, the program
    // runs.
    int errorText;
    // Refused whole: nothing of the package is written.
    bool refused;
    // Start to end in the sanitizer build, with room for a loaded two-core machine.
    int seconds;
    // The program runs, and the error file says that its tables were read in part (the
    // package's entries are dated 1980-01-01, before the tables had their column byte, so the
    // tables of a program written today are read in the old layout and end inside an entry).
    bool tablesCut = false;
};

std::string CaseName(const ::testing::TestParamInfo<Case> &info)
{
    return QFileInfo(QString::fromLatin1(info.param.file)).completeBaseName().toStdString();
}

class StartUpReplay : public ::testing::TestWithParam<Case> {};

TEST_P(StartUpReplay, StartsAndEndsByItselfAndSaysWhyNothingOpened)
{
    ASSERT_TRUE(QFileInfo::exists(Binary)) << "the tamrie executable is not built: " << Binary.toStdString();
    const Case &c = GetParam();
    const QString file = QString::fromLatin1(c.file);
    const bool package = file.endsWith(".zip");
    TempDir dir;
    QDir(dir.path()).mkpath("home");
    QDir(dir.path()).mkpath("share/Qel Systems/Qel Tamrie 3");
    QDir(dir.path()).mkpath("proj");
    const QString proj = dir.path() + "/proj/";
    QString argument;
    if (package) {
        argument = "P.zip";
        ASSERT_TRUE(QFile::copy(Fixtures + file, proj + argument));
    } else {
        argument = "P.TPR";
        ASSERT_TRUE(QFile::copy(Fixtures + file, dir.path() + "/share/Qel Systems/Qel Tamrie 3/TAMRIE.INI"));
        // Stores 7 in A and saves the variables (P.V01), so a run that happened is seen.
        ASSERT_TRUE(QFile::copy(Fixtures + "SAVES_A7.TPR", proj + argument));
    }
    for (const QString &copied : {proj + argument, dir.path() + "/share/Qel Systems/Qel Tamrie 3/TAMRIE.INI"})
        QFile(copied).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const qint64 packageSize = QFileInfo(proj + argument).size();

    QProcess process;
    process.setProcessEnvironment(tamrie::test::UnattendedEnvironment(dir.path()));
    process.setWorkingDirectory(proj);
    process.setChildProcessModifier([] {
        const rlimit limit{FileSizeLimit, FileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    QElapsedTimer clock;
    clock.start();
    process.start(Binary, {argument, "/R", "/E", dir.file("err"), dir.file("stamp")});
    if (!process.waitForFinished(2 * c.seconds * 1000)) {
        process.kill();
        process.waitForFinished(-1);
        FAIL() << "still running after " << 2 * c.seconds << " s";
    }
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_LT(elapsed, c.seconds * 1000);
    EXPECT_EQ(dir.read("stamp").size(), 23);
    const QStringList variables = QDir(proj).entryList({"P.V01"}, QDir::Files);
    if (c.tablesCut) {
        TProgramLoadNotes cut;
        cut.SectionCut = true;
        EXPECT_EQ(DecodeCodePage(dir.read("err").toStdString()).toStdString(),
                  ProgramCutText(cut, "P.TPR").toStdString());
        EXPECT_EQ(variables.size(), 1) << "the program did not run";
    } else if (c.errorText == 0) {
        EXPECT_EQ(dir.read("err"), QByteArray());
        EXPECT_EQ(variables.size(), 1) << "the program did not run";
    } else {
        const QString text = ToQString(GetUiText(c.errorText)).replace("%s", argument);
        EXPECT_EQ(DecodeCodePage(dir.read("err").toStdString()).toStdString(), text.toStdString());
        EXPECT_TRUE(variables.isEmpty());
    }
    if (c.refused) {
        EXPECT_EQ(QDir(proj).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString(),
                  argument.toStdString());
        EXPECT_EQ(QFileInfo(proj + argument).size(), packageSize);
    }
}

INSTANTIATE_TEST_SUITE_P(KeptStarts, StartUpReplay,
                         ::testing::Values(Case{"Z01_MANY8000.zip", 0, false, 60, true},
                                           Case{"Z02_BOMB_OVERLAP.zip", 3134, true, 30},
                                           Case{"Z03_BOMB_1G.zip", 3135, true, 30},
                                           Case{"Z04_NOPROGRAM.zip", 327, false, 30},
                                           Case{"I01_HISTORY4000.INI", 0, false, 30},
                                           Case{"I02_HISTORYMAX.INI", 0, false, 30},
                                           Case{"I03_PANELHEIGHT.INI", 0, false, 30},
                                           Case{"I04_PLACEMENT.INI", 0, false, 30},
                                           Case{"I3_04_THUMBSHIFT.INI", 0, false, 30},
                                           Case{"I3_05_THUMBLEFT.INI", 0, false, 30},
                                           Case{"I3_06_THUMBPLUS10.INI", 0, false, 30}),
                         CaseName);

} // namespace
