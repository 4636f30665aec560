// Replays whole runs of the programs kept in tests/data/reliability/: each once crashed the
// program, overflowed an integer or ran one statement for hours. Every one must now end by
// itself, unattended, with its result or a run error in the error file. A regression that hangs
// again is caught by the test's timeout.
#include <gtest/gtest.h>

#include <chrono>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "core/ui_text.h"
#include "interpreter/run_errors.h"
#include "support/temp_dir.h"
#include "support/unattended_process.h"

using namespace tamrie;
using tamrie::test::TempDir;

namespace {

const QString Binary = QStringLiteral(TAMRIE_BINARY_DIR "/bin/tamrie");
const QString Fixtures = QStringLiteral(TAMRIE_SOURCE_DIR "/tests/data/reliability/");

struct Case {
    const char *name;
    // The run error the program ends with; 0 when it ends without one.
    int errorText;
    // The most seconds from start to end, for the programs that once took seconds before their
    // message in an optimised build; 0 leaves it to the test's timeout.
    int seconds = 0;
};

// The bound of a case in this build: the sanitizers and a build without optimisation are many
// times slower.
std::chrono::milliseconds TimeBound(int seconds)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
    return std::chrono::seconds(seconds * 20);
#else
    return std::chrono::seconds(seconds);
#endif
}

std::string CaseName(const ::testing::TestParamInfo<Case> &info) { return info.param.name; }

class DamagedProgramReplay : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedProgramReplay, EndsByItselfWithItsResultOrARunError)
{
    ASSERT_TRUE(QFileInfo::exists(Binary)) << "the tamrie executable is not built: " << Binary.toStdString();
    const Case &c = GetParam();
    TempDir dir;
    QDir(dir.path()).mkpath("home");
    QDir(dir.path()).mkpath("share");
    QDir(dir.path()).mkpath("proj");
    const QString proj = dir.path() + "/proj/";
    const QString program = QString::fromLatin1(c.name) + ".TPR";
    ASSERT_TRUE(QFile::copy(Fixtures + program, proj + program));
    // The program's data file, where it has one, is D.DAT beside it.
    const QString data = Fixtures + QString::fromLatin1(c.name) + ".D.DAT";
    if (QFileInfo::exists(data)) {
        ASSERT_TRUE(QFile::copy(data, proj + "D.DAT"));
        QFile(proj + "D.DAT").setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    QProcess process;
    process.setProcessEnvironment(tamrie::test::UnattendedEnvironment(dir.path()));
    process.setWorkingDirectory(proj);
    const auto start = std::chrono::steady_clock::now();
    process.start(Binary, {program, "/R", "/E", dir.file("err"), dir.file("stamp")});
    ASSERT_TRUE(process.waitForFinished(-1));
    if (c.seconds > 0)
        EXPECT_LT(std::chrono::steady_clock::now() - start, TimeBound(c.seconds));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(dir.read("stamp").size(), 23);
    const QByteArray expected =
        c.errorText == 0 ? QByteArray() : QByteArray::fromStdString(std::string(GetUiText(c.errorText).view()));
    EXPECT_EQ(dir.read("err"), expected);
}

INSTANTIATE_TEST_SUITE_P(KeptPrograms, DamagedProgramReplay,
                         ::testing::Values(Case{"R01_TEXTNEST", 2122}, Case{"R02_INDEXMIN", 2141},
                                           Case{"M02_FUZZMIN_ARRAYINDEX", 2141}, Case{"R03_TEXTINDEXMIN", 0},
                                           Case{"M01_FUZZMIN_TEXTINDEX", 2144}, Case{"R04_STRPOSMIN", 0},
                                           Case{"R05_STRPOSDIRMIN", 0}, Case{"R06_PRECISIONMIN", 0},
                                           Case{"H01_INDEXNEST", 0}, Case{"H02_LENGTHNEST", 0}, Case{"H03_RECORDSEEK", 0},
                                           Case{"H04_RECORDEXTEND", 0},
                                           // Deep damaged programs whose view check once took seconds.
                                           Case{"S01_SLOWPAINT", 2120, 1}, Case{"S02_SLOWSWITCH", 2120, 1}),
                         CaseName);

} // namespace
