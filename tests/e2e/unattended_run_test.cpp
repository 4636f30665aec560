// Runs the built program unattended, as a scheduled job would: "tamrie FILE.TPR /R /E err stamp".
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <initializer_list>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/program_file.h"
#include "core/resource_table.h"
#include "devices/qt_media_module.h"
#include "core/ui_text.h"
#include "mainwindow/single_instance.h"
#include "platform/codepage.h"
#include "support/program_builder.h"
#include "support/temp_dir.h"
#include "support/unattended_process.h"

using namespace tamrie;
using tamrie::test::TempDir;

namespace {

const QString Binary = QStringLiteral(TAMRIE_BINARY_DIR "/bin/tamrie");

class UnattendedRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(Binary)) << "the tamrie executable is not built: " << Binary.toStdString();
        QDir(dir.path()).mkpath("home");
        QDir(dir.path()).mkpath("share");
        QDir(dir.path()).mkpath("proj");
    }
    QString writeProgram(const char *name, std::initializer_list<int32_t> words)
    {
        TCurrent<TDocument>::Scoped document;
        TProgramBuffer &p = Document().Program;
        p.count = 0;
        for (int32_t w : words)
            p[p.count++] = w;
        const QString path = dir.path() + "/proj/" + name + ".TPR";
        EXPECT_TRUE(WriteProgramFile(ToShortString(path)));
        return path;
    }
    // Runs the program to its end; false when it did not end by itself.
    bool run(const QStringList &arguments, const QString &workingFolder = QString())
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        if (!workingFolder.isEmpty())
            process.setWorkingDirectory(workingFolder);
        process.start(binary, arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        exitCode = process.exitCode();
        errorOutput = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit;
    }
    QString file(const char *name) const { return dir.file(name); }
    // The libraries the dynamic loader started in the last run, by path (LD_DEBUG=libs).
    QByteArrayList startedLibraries() const
    {
        QByteArrayList started;
        for (const QByteArray &line : errorOutput.split('\n'))
            if (const qsizetype at = line.indexOf("calling init:"); at >= 0)
                started.append(line.mid(at + 13).trimmed());
        return started;
    }
    bool started(const char *library) const
    {
        const QByteArrayList all = startedLibraries();
        return std::any_of(all.begin(), all.end(), [library](const QByteArray &l) { return l.contains(library); });
    }

    TempDir dir;
    QString binary = Binary;
    QProcessEnvironment environment = tamrie::test::UnattendedEnvironment(dir.path());
    int exitCode = -1;
    QByteArray errorOutput;
};

TEST_F(UnattendedRun, ProgramThatEndsWell_LeavesAnEmptyErrorFileAndTheStamp)
{
    const QString program = writeProgram("GOOD", {CmdNeMrak});
    dir.write("err", "message of an earlier run");
    ASSERT_TRUE(run({program, "/R", "/E", file("err"), file("stamp")}));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(file("err")));
    EXPECT_TRUE(dir.read("err").isEmpty());
    const QByteArray stamp = dir.read("stamp");
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$").match(QString::fromLatin1(stamp)).hasMatch())
        << stamp.toStdString();
    // A start to run once writes no settings.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/share/Qel Systems/Qel Tamrie 3/TAMRIE.INI"));
}

TEST_F(UnattendedRun, RunError_IsWrittenToTheErrorFileAndNothingWaits)
{
    const QString program = writeProgram("BAD", {CmdNeMrak, BlockCommentEnd});
    ASSERT_TRUE(run({program, "/R", "/E", file("err"), file("stamp")}));
    EXPECT_EQ(dir.read("err"), QByteArray::fromStdString(std::string(GetUiText(2135).view())));
    EXPECT_EQ(dir.read("stamp").size(), 23);
}

TEST_F(UnattendedRun, RelativeProgramNameIsFoundInTheWorkingFolder)
{
    writeProgram("REL", {CmdNeMrak, BlockCommentEnd});
    ASSERT_TRUE(run({"REL.TPR", "/R", "/E", file("err"), file("stamp")}, dir.path() + "/proj"));
    EXPECT_FALSE(dir.read("err").isEmpty());
}

TEST_F(UnattendedRun, RelativeNamesOfARunLandBesideTheProgram)
{
    QString program;
    {
        // folder "made\deep" = ; folder = "made" ; folder "inner" =
        TCurrent<TDocument>::Scoped document;
        ProgramBuilder()
            .add(Folders).literal("\"made\\deep").add({AssignOp, EndOfLine})
            .add({Folders, CmdEqual}).literal("\"made").add(EndOfLine)
            .add(Folders).literal("\"inner").add(AssignOp)
            .install();
        program = dir.path() + "/proj/FOLDERS.TPR";
        ASSERT_TRUE(WriteProgramFile(ToShortString(program)));
    }
    // Started from another folder, by an absolute name.
    ASSERT_TRUE(run({program, "/R", "/E", file("err"), file("stamp")}, dir.path() + "/home"));
    EXPECT_TRUE(dir.read("err").isEmpty()) << dir.read("err").toStdString();
    EXPECT_TRUE(QFileInfo(dir.path() + "/proj/made/deep").isDir());
    EXPECT_TRUE(QFileInfo(dir.path() + "/proj/made/inner").isDir());
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/home/made"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/home/inner"));
}

TEST_F(UnattendedRun, UnattendedCopyRunsItselfEvenWhenACopyRuns)
{
    // A copy listening for the same user and data folder as the child's.
    std::vector<THandOverPacket> received;
    TSingleInstanceServer running([&](const THandOverPacket &p) { received.push_back(p); });
    ASSERT_TRUE(running.Listen(HandOverServerName(dir.path() + "/share/Qel Systems/Qel Tamrie 3")));
    const QString program = writeProgram("SELF", {CmdNeMrak});
    ASSERT_TRUE(run({program, "/R", "/E", file("err"), file("stamp")}));
    EXPECT_EQ(dir.read("stamp").size(), 23);
    EXPECT_TRUE(received.empty());
}

// The dynamic loader names every library it starts, the ones opened while running too: an empty
// program's whole run starts none of Qt Multimedia, which waits for the first sound or video.
TEST_F(UnattendedRun, EmptyProgramsRun_LoadsNoneOfQtMultimedia)
{
    const QString program = writeProgram("EMPTY", {});
    environment.insert("LD_DEBUG", "libs");
    ASSERT_TRUE(run({program, "/R", "/E", file("err"), file("stamp")}));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(dir.read("stamp").size(), 23);
    ASSERT_TRUE(started("/libQt6Core")) << "the loader's log is not there";
    for (const QByteArray &library : startedLibraries()) {
        EXPECT_FALSE(library.contains("/libQt6Multimedia")) << library.toStdString();
        EXPECT_FALSE(library.contains("/libtamrie_media_qt")) << library.toStdString();
    }
}

// The first sound opens Qt Multimedia's module from lib/tamrie beside the program's bin/. A copy
// of the program without the module beside it plays as without a device: the run goes on and
// ends as the one with the module does on a machine without a sound card.
TEST_F(UnattendedRun, FirstSoundLoadsTheMediaModule_AndACopyWithoutItRunsAsWithoutADevice)
{
    dir.write("proj/bell.wav", "RIFF");
    QString program;
    {
        TCurrent<TDocument>::Scoped document;
        ProgramBuilder().add({MediaWave, Digit(1)}).install();
        Document().ResourceTable.cell(ColumnWave, 0) = ToShortString("\"" + file("proj/bell.wav") + "\"");
        program = dir.path() + "/proj/SOUND.TPR";
        ASSERT_TRUE(WriteProgramFile(ToShortString(program)));
    }
    ASSERT_TRUE(QDir(dir.path()).mkpath("alone/bin"));
    ASSERT_TRUE(QFile::copy(Binary, dir.path() + "/alone/bin/tamrie"));
    environment.insert("LD_DEBUG", "libs");
    struct Case {
        QString binary;
        bool module;
    };
    const Case cases[] = {{Binary, true}, {dir.path() + "/alone/bin/tamrie", false}};
    QByteArrayList errors;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.binary.toStdString());
        binary = c.binary;
        ASSERT_TRUE(run({program, "/R", "/E", file("err"), file("stamp")}));
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(dir.read("stamp").size(), 23);
        ASSERT_TRUE(started("/libQt6Core")) << "the loader's log is not there";
        EXPECT_EQ(started("/libtamrie_media_qt"), c.module);
        EXPECT_EQ(started("/libQt6Multimedia"), c.module);
        errors.append(dir.read("err"));
    }
    // Without a device the sound card is reported missing, and the run went on to its end.
    EXPECT_FALSE(errors[1].isEmpty());
    if (!QtMediaModule()->HasAudioOutput())
        EXPECT_EQ(errors[0], errors[1]);
}

} // namespace
