#include "mainwindow/send_project.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/document.h"
#include "core/interfaces/main_window_services.h"
#include "core/run_flags.h"
#include "core/zip_archive.h"
#include "platform/codepage.h"
#include "platform/state.h"
#include "support/fake_main_window_services.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

// A project folder, a temporary folder of its own and a fake xdg-email first on PATH that
// records its arguments (NUL-separated) and keeps a copy of the attachment it was given.
class SendProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath("project");
        QDir(dir.path()).mkpath("bin");
        QDir(dir.path()).mkpath("tmp");
        oldPath = qgetenv("PATH");
        oldTmp = qgetenv("TMPDIR");
        qputenv("PATH", (dir.path() + "/bin:").toUtf8() + oldPath);
        qputenv("TMPDIR", (dir.path() + "/tmp").toUtf8());
        writeMailer(0);
        Document().ProgramFolder = ToShortString(dir.path() + "/project/");
        Document().ProgramName = "GRA";
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        qputenv("TMPDIR", oldTmp);
    }
    void writeMailer(int exitCode)
    {
        const QString script = dir.path() + "/bin/xdg-email";
        dir.write("bin/xdg-email", QByteArray("#!/bin/sh\n"
                                              "rec=\"") + dir.path().toUtf8() + "/record\"\n"
                                              ": > \"$rec\"\n"
                                              "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$rec\"; done\n"
                                              "while [ $# -gt 0 ]; do [ \"$1\" = --attach ] && cp \"$2\" \"" +
                       dir.path().toUtf8() + "/attached\"; shift; done\n"
                                              "exit " + QByteArray::number(exitCode) + "\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList recorded() const
    {
        QStringList out;
        for (const QByteArray &a : dir.read("record").split('\0'))
            out << QString::fromUtf8(a);
        if (!out.isEmpty())
            out.removeLast();
        return out;
    }
    test::TempDir dir;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TApplicationFlags>::Scoped flags;
    QByteArray oldPath, oldTmp;
};

TEST_F(SendProjectTest, ThePackageAndTheFileListGoToTheMailProgram)
{
    dir.write("project/GRA.TPR", "program");
    dir.write("project/GRA.S00", "scene");
    dir.write("project/INNY.TPR", "other");
    ASSERT_TRUE(SendProjectByMail());
    const QStringList args = recorded();
    ASSERT_EQ(args.size(), 7) << args.join('|').toStdString();
    EXPECT_EQ(args[0], "--utf8");
    EXPECT_EQ(args[1], "--subject");
    EXPECT_EQ(args[2], "GRA");
    EXPECT_EQ(args[3], "--body");
    const QString body = args[4];
    EXPECT_TRUE(body == "GRA.TPR\r\nGRA.S00\r\n" || body == "GRA.S00\r\nGRA.TPR\r\n") << body.toStdString();
    EXPECT_EQ(args[5], "--attach");
    EXPECT_EQ(args[6], dir.path() + "/tmp/GRA.tzap");
    // What the mail program got is the project, whole.
    TUnzipFile zip(dir.file("attached"));
    EXPECT_EQ(zip.status(), ZipOk);
    EXPECT_EQ(zip.Count(), 2);
}

TEST_F(SendProjectTest, AFailingMailProgramLeavesNoPackage)
{
    dir.write("project/GRA.TPR", "program");
    writeMailer(3);
    EXPECT_FALSE(SendProjectByMail());
    EXPECT_FALSE(QFile::exists(dir.path() + "/tmp/GRA.tzap"));
    EXPECT_EQ(SendMailMessage(TMailMessage{}, dir.path() + "/bin/none"), -1);
}

TEST_F(SendProjectTest, CancellingTheSaveQuestionSendsNothing)
{
    dir.write("project/GRA.TPR", "program");
    ApplicationFlags().ApplicationReady = true;
    Document().ProgramModified = true;
    test::TFakeMainWindowServices window;
    window.saveChangesAnswers = {SaveChangesCancel};
    EXPECT_FALSE(SendProjectByMail());
    EXPECT_FALSE(QFile::exists(dir.file("record")));
    EXPECT_FALSE(QFile::exists(dir.path() + "/tmp/GRA.tzap"));
}

TEST(MailMessageTest, ArgumentsKeepEveryTextWhole)
{
    TMailMessage m;
    SetMailSubject(m, "--help; rm -rf ~");
    AddMailBodyLine(m, "$(reboot)");
    AddMailAttachment(m, "/tmp/a b.tzap");
    m.Recipients << "-x@y";
    EXPECT_EQ(MailArguments(m), (QStringList{"--utf8", "--subject", "--help; rm -rf ~", "--body", "$(reboot)\r\n",
                                             "--attach", "/tmp/a b.tzap", "--", "-x@y"}));
    for (int i = 1; i < MailSlotCount; ++i)
        EXPECT_TRUE(AddMailAttachment(m, "f"));
    EXPECT_FALSE(AddMailAttachment(m, "f"));
}

} // namespace
} // namespace tamrie
