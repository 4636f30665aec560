#include "mainwindow/send_project.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <functional>
#include <map>
#include <sys/stat.h>

#include "core/document.h"
#include "core/interfaces/main_window_services.h"
#include "core/run_flags.h"
#include "core/zip_archive.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "platform/codepage.h"
#include "platform/state.h"
#include "support/fake_main_window_services.h"
#include "support/main_window_states.h"
#include "support/scripted_host.h"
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
        // The fake's folder goes in front, so it is found before an installed xdg-email. The old
        // PATH stays behind it because the script itself needs cp.
        qputenv("PATH", (dir.path() + "/bin:").toUtf8() + oldPath);
        qputenv("TMPDIR", (dir.path() + "/tmp").toUtf8());
        writeMailer(0);
        Document().ProgramFolder = ToShortString(dir.path() + "/project/");
        Document().ProgramName = "GRA";
    }
    // The environment belongs to the whole process, so later tests would inherit the changed
    // values. TearDown() also runs when an assertion has ended the test early.
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        qputenv("TMPDIR", oldTmp);
    }
    void writeMailer(int exitCode)
    {
        const QString script = dir.path() + "/bin/xdg-email";
        // The script empties the record first, so it holds the arguments of the latest call only.
        // It writes each argument followed by a NUL, then shifts through them and copies the file
        // named after --attach. The exit code comes last, so even a call that is to fail leaves
        // its record.
        dir.write("bin/xdg-email", QByteArray("#!/bin/sh\n"
                                              "rec=\"") + dir.path().toUtf8() + "/record\"\n"
                                              ": > \"$rec\"\n"
                                              "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$rec\"; done\n"
                                              "while [ $# -gt 0 ]; do [ \"$1\" = --attach ] && cp \"$2\" \"" +
                       dir.path().toUtf8() + "/attached\"; shift; done\n"
                                              "exit " + QByteArray::number(exitCode) + "\n");
        // Without the execute permission the file would not be run as a program.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList recorded() const
    {
        QStringList out;
        for (const QByteArray &a : dir.read("record").split('\0'))
            out << QString::fromUtf8(a);
        // Every argument ends with a NUL, so splitting leaves one empty piece after the last: two
        // arguments give three pieces. Only that piece is removed, and an argument that is itself
        // empty is kept.
        if (!out.isEmpty())
            out.removeLast();
        return out;
    }
    // The folders the sends left in the temporary folder.
    QStringList sendingFolders(const QString &temp = "tmp") const
    {
        QStringList out;
        // Hidden folders are listed too, so a leftover whose name begins with a dot would not be
        // missed.
        for (const QString &name : QDir(dir.file(temp)).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            out << dir.file(temp) + "/" + name;
        return out;
    }
    // What the package holds: entry name and bytes.
    static std::map<std::string, QByteArray> packageContents(const QString &package)
    {
        // Unpacks into a folder of its own that disappears on return, so the bytes are read into
        // the map before that. The map sorts by name, which makes the order of the entries in the
        // package irrelevant.
        test::TempDir out;
        TUnzipFile zip(package);
        std::map<std::string, QByteArray> contents;
        for (int i = 0; i < zip.Count(); ++i) {
            zip.Extract(i, out.path(), true);
            contents[zip.Items(i).name] = out.read(QString::fromStdString(zip.Items(i).name));
        }
        EXPECT_EQ(zip.Close(), ZipOk);
        return contents;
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
    // Belongs to another program in the same folder, so it must appear neither in the body nor in
    // the package.
    dir.write("project/INNY.TPR", "other");
    ASSERT_TRUE(SendProjectByMail());
    const QStringList args = recorded();
    ASSERT_EQ(args.size(), 7) << args.join('|').toStdString();
    EXPECT_EQ(args[0], "--utf8");
    EXPECT_EQ(args[1], "--subject");
    EXPECT_EQ(args[2], "GRA");
    EXPECT_EQ(args[3], "--body");
    const QString body = args[4];
    // The two files may be listed in either order, so both are accepted.
    EXPECT_TRUE(body == "GRA.TPR\r\nGRA.S00\r\n" || body == "GRA.S00\r\nGRA.TPR\r\n") << body.toStdString();
    EXPECT_EQ(args[5], "--attach");
    // The program's own name, in a folder of its own that the user alone may enter.
    const QFileInfo package(args[6]);
    EXPECT_EQ(package.fileName(), "GRA.tzap");
    ASSERT_EQ(sendingFolders(), QStringList{package.absolutePath()});
    struct stat folder {};
    ASSERT_EQ(stat(QFile::encodeName(package.absolutePath()).constData(), &folder), 0);
    // The mask removes the file type from the mode and keeps the permission bits together with the
    // set-id and sticky bits, so none of those may be set either.
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    // What the mail program got is the project, whole; and the mail program, which reads it
    // after xdg-email has returned, still finds it.
    const std::map<std::string, QByteArray> project{{"GRA.TPR", "program"}, {"GRA.S00", "scene"}};
    EXPECT_EQ(packageContents(dir.file("attached")), project);
    EXPECT_EQ(packageContents(package.absoluteFilePath()), project);
}

TEST_F(SendProjectTest, EachSendHasAFolderNobodyCanGuessAndTheNextSendRemovesIt)
{
    dir.write("project/GRA.TPR", "program");
    ASSERT_TRUE(SendProjectByMail());
    const QStringList first = sendingFolders();
    ASSERT_EQ(first.size(), 1);
    ASSERT_TRUE(SendProjectByMail());
    const QStringList second = sendingFolders();
    ASSERT_EQ(second.size(), 1);
    // Different names show that the second send made a new folder and did not reuse the first one.
    EXPECT_NE(first, second);
    EXPECT_FALSE(QFileInfo::exists(first[0]));
    EXPECT_EQ(recorded().value(6), second[0] + "/GRA.tzap");
}

TEST_F(SendProjectTest, AFailingMailProgramLeavesNoPackage)
{
    dir.write("project/GRA.TPR", "program");
    writeMailer(3);
    EXPECT_FALSE(SendProjectByMail());
    EXPECT_EQ(sendingFolders(), QStringList{});
    // A program that cannot be started gives -1, which keeps it apart from an exit code such as
    // the 3 above.
    EXPECT_EQ(SendMailMessage(TMailMessage{}, dir.path() + "/bin/none"), -1);
}

TEST_F(SendProjectTest, APackageThatCannotBeMadeIsReportedAndNothingIsSent)
{
    dir.write("project/GRA.TPR", "program");
    dir.write("plik", "");
    // The name begins with the program's name, so the file is taken as part of the project and the
    // packing has to read it.
    const QString unreadable = dir.file("project/GRAobraz.bmp");
    // Arrange causes one failure and undo takes it back, so each case meets only its own. The
    // reason is the last part of the message expected for it.
    struct Case {
        const char *name;
        std::function<void()> arrange, undo;
        QString reason;
    };
    const Case cases[] = {
        // A project file that opens but cannot be read (even by root): the first bytes of a
        // process's memory are never mapped.
        {"a project file that cannot be read", [&] { ASSERT_TRUE(QFile::link("/proc/self/mem", unreadable)); },
         [&] { QFile::remove(unreadable); }, "Nie można odczytać pliku 'GRAobraz.bmp'."},
        // No folder can be made below a plain file, by root either.
        {"a temporary folder that cannot be written", [&] { qputenv("TMPDIR", dir.file("plik").toUtf8()); },
         [&] { qputenv("TMPDIR", (dir.path() + "/tmp").toUtf8()); },
         "Nie można utworzyć folderu tymczasowego w '" + dir.file("plik") + "/'."},
    };
    for (const Case &c : cases) {
        c.arrange();
        // A new host for each case, so that exactly one message can be expected every time.
        test::ScriptedHost host;
        host.answer(TMsgAnswer::Ok);
        {
            TScopedHost scoped(host);
            EXPECT_FALSE(SendProjectByMail()) << c.name;
        }
        c.undo();
        ASSERT_EQ(host.messageTexts().size(), 1u) << c.name;
        EXPECT_EQ(host.messageTexts()[0], "Nie udało się spakować projektu do pliku 'GRA.tzap'.\n" + c.reason) << c.name;
        EXPECT_EQ(host.asked()[0].message.Icon, TMsgIcon::Error) << c.name;
        // The script writes its record on every call, so a missing record means the mail program
        // was never started.
        EXPECT_FALSE(QFile::exists(dir.file("record"))) << c.name;
        EXPECT_EQ(sendingFolders(), QStringList{}) << c.name;
    }
    // The package of a send before is not left behind by one that fails.
    ASSERT_TRUE(SendProjectByMail());
    ASSERT_TRUE(QFile::link("/proc/self/mem", unreadable));
    test::ScriptedHost host;
    host.answer(TMsgAnswer::Ok);
    TScopedHost scoped(host);
    EXPECT_FALSE(SendProjectByMail());
    EXPECT_EQ(sendingFolders(), QStringList{});
}

TEST_F(SendProjectTest, CancellingTheSaveQuestionSendsNothing)
{
    dir.write("project/GRA.TPR", "program");
    ApplicationFlags().ApplicationReady = true;
    // A changed program makes the send ask about saving first, and the fake window answers with
    // Cancel. The send has to stop there, before any folder is made.
    Document().ProgramModified = true;
    test::TFakeMainWindowServices window;
    window.saveChangesAnswers = {SaveChangesCancel};
    EXPECT_FALSE(SendProjectByMail());
    EXPECT_FALSE(QFile::exists(dir.file("record")));
    EXPECT_EQ(sendingFolders(), QStringList{});
}

TEST_F(SendProjectTest, TheMailItemsPackageIsRemovedWhenTamrieEnds)
{
    test::TMainWindowStates states;
    dir.write("project/GRA.TPR", "program");
    auto start = std::make_unique<TApplicationStart>(QStringList{});
    // A temporary folder of the send's own: the start leaves folders of its own in the other.
    QDir(dir.path()).mkpath("mailtmp");
    qputenv("TMPDIR", dir.file("mailtmp").toUtf8());
    // Set once more now that the states and the application exist, because the send reads the
    // folder and name from the document that is current at that moment.
    Document().ProgramFolder = ToShortString(dir.path() + "/project/");
    Document().ProgramName = "GRA";
    // The main window hides the item and keeps it disabled (no service is offered); its command
    // is what it would call.
    QAction *item = start->MainForm()->Menus().Actions(TMainCommand::MailProject).first();
    EXPECT_FALSE(item->isVisible());
    ASSERT_TRUE(SendProjectByMail());
    const QStringList folders = sendingFolders("mailtmp");
    ASSERT_EQ(folders.size(), 1) << recorded().join(' ').toStdString();
    EXPECT_EQ(recorded().value(6), folders[0] + "/GRA.tzap");
    EXPECT_TRUE(QFile::exists(folders[0] + "/GRA.tzap"));
    // Ends the application while the test goes on, so the removal can be seen. The package was
    // still there just before, so nothing else had deleted it.
    start.reset();
    EXPECT_EQ(sendingFolders("mailtmp"), QStringList{});
}

// Every text is passed as one argument exactly as given, with spaces and shell characters
// untouched and no quotes added. Only the body line gains a line end. The "--" before the
// recipients keeps one that begins with a dash from being read as an option.
TEST(MailMessageTest, ArgumentsKeepEveryTextWhole)
{
    TMailMessage m;
    SetMailSubject(m, "--help; rm -rf ~");
    AddMailBodyLine(m, "$(reboot)");
    AddMailAttachment(m, "/tmp/a b.tzap");
    m.Recipients << "-x@y";
    EXPECT_EQ(MailArguments(m), (QStringList{"--utf8", "--subject", "--help; rm -rf ~", "--body", "$(reboot)\r\n",
                                             "--attach", "/tmp/a b.tzap", "--", "-x@y"}));
    // One attachment is already in place, so counting from 1 fills the remaining slots. The next
    // one is refused with false.
    for (int i = 1; i < MailSlotCount; ++i)
        EXPECT_TRUE(AddMailAttachment(m, "f"));
    EXPECT_FALSE(AddMailAttachment(m, "f"));
}

} // namespace
} // namespace tamrie
