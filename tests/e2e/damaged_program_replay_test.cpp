// Replays whole runs of the programs kept in tests/data/reliability/: each once crashed the
// program, overflowed an integer or ran one statement for hours. Every one must now end by
// itself, unattended, with its result or a run error in the error file. A regression that hangs
// again is caught by the test's timeout.
#include <gtest/gtest.h>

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
};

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
    process.start(Binary, {program, "/R", "/E", dir.file("err"), dir.file("stamp")});
    ASSERT_TRUE(process.waitForFinished(-1));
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
                                           Case{"H04_RECORDEXTEND", 0}),
                         CaseName);

} // namespace
