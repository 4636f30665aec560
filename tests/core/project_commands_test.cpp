/*
 * Exercises saving, copying, closing and opening a project against real files in a temporary
 * folder. The scoped fixture members supply the document, scene and flags that global calls such
 * as Document() reach. A typical test fills the document, puts matching files in old/, scripts the
 * answers in a ScriptedHost, installs it with TScopedHost and runs the command. It then looks at
 * new/, at the document and at the questions asked. Answers have to be scripted before the command
 * runs, because the command asks while it works.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <set>
#include <string>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/run_flags.h"
#include "core/project_commands.h"
#include "core/scene_file.h"
#include "core/zip_archive.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "support/fake_main_window_services.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::ScriptedHost;
using tamrie::test::TempDir;

namespace {

class ProjectCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplicationFlags().ApplicationReady = true;
        QDir(dir.path()).mkpath("old");
        QDir(dir.path()).mkpath("new");
        // The trailing slash belongs to both values: tests append bare file names to them, as in
        // oldFolder + "X.TPR".
        oldFolder = dir.path() + "/old/";
        newFolder = dir.path() + "/new/";
    }
    // A failed open ends only this helper, since ASSERT returns from the function it stands in;
    // the calling test goes on with the failure recorded. The default content "x" is what the
    // overwrite test expects to read back after a Yes.
    void put(const QString &path, const QByteArray &bytes = "x")
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Makes program X in memory, one LiteralIcon long, and its two files in old/. It writes to the
    // current document, so a test that installs a fresh one has to call this afterwards.
    void namedProgram()
    {
        Document().ProgramFolder = ToShortString(oldFolder);
        Document().ProgramName = "X";
        Document().Program.count = 1;
        Document().Program[0] = LiteralIcon;
        put(oldFolder + "X.TPR");
        put(oldFolder + "X.S00");
    }
    static std::set<QString> filesIn(const QString &folder)
    {
        std::set<QString> names;
        for (const QString &n : QDir(folder).entryList(QDir::Files))
            names.insert(n);
        return names;
    }
    static std::set<std::string> entriesOf(const QString &archive)
    {
        TUnzipFile unzip(archive);
        std::set<std::string> names;
        for (int i = 0; i < unzip.Count(); ++i)
            names.insert(unzip.Items(i).name);
        return names;
    }

    // These are constructed before SetUp runs, which is why SetUp can already set a flag through
    // ApplicationFlags().
    TCurrent<TDocument>::Scoped document;
    TCurrent<TSceneState>::Scoped scene;
    TCurrent<TApplicationFlags>::Scoped appFlags;
    TCurrent<TRunFlags>::Scoped runFlags;
    tamrie::test::TFakeMainWindowServices window;
    TempDir dir;
    QString oldFolder, newFolder;
};

// With filter 1 a bare "X" brings the scene file along, while "X.tzap" and "Y.prg" lose their
// extension and give a .TPR alone. With filters 2 and 3 only the package appears in new/, and "X"
// gains .tzap without "X.tzap" getting it twice.
TEST_F(ProjectCommands, SaveAs_NameAndFilterDecideTheFilesWritten)
{
    struct Case {
        QString chosen;
        int filter;
        std::set<QString> files;
    } cases[] = {
        {"X", 1, {"X.S00", "X.TPR"}},
        {"X", 2, {"X.tzap"}},
        {"X.tzap", 1, {"X.TPR"}},
        {"X.tzap", 3, {"X.tzap"}},
        {"Y.prg", 1, {"Y.TPR"}},
    };
    for (const Case &c : cases) {
        TCurrent<TDocument>::Scoped fresh;
        // Files left by the case before would be counted as written by this one.
        QDir(newFolder).removeRecursively();
        QDir().mkpath(newFolder);
        namedProgram();
        ScriptedHost host;
        host.answerFile(newFolder + c.chosen, c.filter);
        TScopedHost scoped(host);
        SaveProgramAs();
        EXPECT_EQ(filesIn(newFolder), c.files) << c.chosen.toStdString() << " filter " << c.filter;
    }
}

// The package is called P, but its entries keep the program's own name X.
TEST_F(ProjectCommands, SaveAs_PackedHoldsTheProjectFiles)
{
    namedProgram();
    ScriptedHost host;
    host.answerFile(newFolder + "P", 2);
    TScopedHost scoped(host);
    SaveProgramAs();
    EXPECT_EQ(entriesOf(newFolder + "P.tzap"), (std::set<std::string>{"X.TPR", "X.S00"}));
}

TEST_F(ProjectCommands, SaveAsPacked_ProgramWithoutNameTakesThePackagesName)
{
    Document().ProgramFolder = ToShortString(oldFolder);
    Document().Program.count = 1;
    Document().Program[0] = LiteralIcon;
    ScriptedHost host;
    host.answerFile(newFolder + "Game", 2);
    TScopedHost scoped(host);
    EXPECT_TRUE(SaveProgramAs());
    // An empty program name would turn into a file called just ".tpr", so both spellings are
    // looked for.
    EXPECT_FALSE(QFile::exists(oldFolder + ".tpr"));
    EXPECT_FALSE(QFile::exists(oldFolder + ".TPR"));
    EXPECT_EQ(filesIn(newFolder), (std::set<QString>{"Game.TPR", "Game.tzap"}));
    EXPECT_EQ(entriesOf(newFolder + "Game.tzap"), (std::set<std::string>{"Game.TPR"}));
}

TEST_F(ProjectCommands, FinishSaveAs_NameWithoutFileNameIsRefused)
{
    namedProgram();
    // Only an extension follows the folder, so there is no name to save under, and the document
    // must keep the name X.
    EXPECT_FALSE(FinishSaveAs(ToShortString(newFolder + ".tpr")));
    EXPECT_TRUE(filesIn(newFolder).empty());
    EXPECT_EQ(Document().ProgramName.str(), "X");
}

TEST_F(ProjectCommands, CopyProjectFiles_OverwriteAnswers)
{
    namedProgram();
    put(newFolder + "N.S00", "keep");
    struct Case {
        TMsgAnswer answer;
        bool result;
        QByteArray scene;
    } cases[] = {
        {TMsgAnswer::No, true, "keep"},
        {TMsgAnswer::Cancel, false, "keep"},
        {TMsgAnswer::Yes, true, "x"},
    };
    for (const Case &c : cases) {
        // The case before may have copied N.TPR. With it gone, N.S00 is the only clash and its
        // question is the first one asked.
        QFile::remove(newFolder + "N.TPR");
        ScriptedHost host;
        host.answer(c.answer);
        TScopedHost scoped(host);
        EXPECT_EQ(CopyProjectFilesTo(newFolder + "N"), c.result);
        QFile f(newFolder + "N.S00");
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), c.scene);
        ASSERT_FALSE(host.asked().empty());
        EXPECT_EQ(host.asked()[0].message.Caption, QStringLiteral("Zapisywanie"));
        EXPECT_TRUE(host.messageTexts()[0].startsWith(QStringLiteral("Zastąpić plik\nN.S00 ")));
    }
}

TEST_F(ProjectCommands, FailedSave_UnattendedNeverFallsThroughToSaveAs)
{
    Document().ProgramFolder = ToShortString(dir.path() + "/gone/");
    Document().ProgramName = "X";
    Document().ProgramModified = true;
    QDir(dir.path()).mkpath("ro");
    // A program file that cannot be written: a folder stands where the file should be.
    Document().ProgramFolder = ToShortString(dir.path() + "/ro/");
    // Opening a directory for writing fails even for a user whom file permissions do not stop.
    QDir(dir.path() + "/ro").mkpath("X.TPR");
    RunFlags().UnattendedMode = true;
    ScriptedHost host;
    // The failed write itself is reported.
    host.answer(TMsgAnswer::Ok).answer(TMsgAnswer::Ok);
    TScopedHost scoped(host);
    SaveProgram();
    for (const auto &asked : host.asked())
        EXPECT_NE(asked.what, "file");
    EXPECT_TRUE(Document().ProgramModified);
}

TEST_F(ProjectCommands, AskSave_UnattendedOrUnchangedAsksNothing)
{
    namedProgram();
    Document().ProgramModified = true;
    RunFlags().UnattendedMode = true;
    // No answer has been prepared at this point: unattended mode must return true without needing
    // one.
    EXPECT_TRUE(AskSaveProgram());
    RunFlags().UnattendedMode = false;
    window.saveChangesAnswers = {SaveChangesCancel};
    EXPECT_FALSE(AskSaveProgram());
    window.saveChangesAnswers = {SaveChangesNo};
    EXPECT_TRUE(AskSaveProgram());
}

TEST_F(ProjectCommands, CloseProgram_KeepsTheFolderAndEmptiesTheProgram)
{
    namedProgram();
    EXPECT_TRUE(CloseProgram());
    EXPECT_TRUE(Document().ProgramName.empty());
    EXPECT_EQ(ToQString(Document().ProgramFolder), oldFolder);
    EXPECT_EQ(Document().Program.count, 0);
}

TEST_F(ProjectCommands, OpenProject_LoadsTheProgram)
{
    namedProgram();
    ASSERT_TRUE(FinishSaveAs(ToShortString(newFolder + "Z.tpr")));
    // Closing empties the document, so the name, count and icon checked below can only come from
    // the file.
    CloseProgram();
    EXPECT_TRUE(OpenProject(ToShortString(newFolder + "Z.TPR")));
    EXPECT_EQ(Document().ProgramName.str(), "Z");
    EXPECT_EQ(Document().Program.count, 1);
    EXPECT_EQ(Document().Program[0], LiteralIcon);
}

} // namespace
