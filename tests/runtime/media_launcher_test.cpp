/*
 * Splits launch entries into a target and its arguments, then starts them through a shell double
 * that records calls instead of running anything. An entry becomes a program, a document or an
 * address, and that kind decides which shell call is made. Relative names are resolved against the
 * program folder, which the fixture fills with real files. The last test covers the error raised
 * when the shell refuses or the document does not exist.
 */
#include "runtime/media_launcher.h"

#include <QDir>
#include <QFile>
#include <vector>

#include <gtest/gtest.h>

#include "core/document.h"
#include "core/ui_text.h"
#include "interpreter/run_errors.h"
#include "platform/codepage.h"
#include "support/recording_shell.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::TempDir;

using test::TRecordingShell;

// A program folder with "my tool" (an executable) and notes.txt.
struct Launcher : ::testing::Test {
    TCurrent<TDocument>::Scoped document;
    TempDir dir;
    TRecordingShell shell;

    Launcher()
    {
        QDir(dir.path()).mkdir("bin dir");
        // The folder and the file both have a space in their names, so an entry reaches the tool
        // only if its quotes are respected.
        dir.write("bin dir/my tool", "#!/bin/sh\n");
        QFile(dir.file("bin dir/my tool"))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        dir.write("notes.txt", "x");
        Document().ProgramFolder = ToShortString(dir.path() + "/");
    }
    std::string folder() const { return dir.path().toStdString() + "/"; }
};

TEST_F(Launcher, ParseLaunchEntry_SplitsFileAndArguments)
{
    const std::string tool = folder() + "bin dir/my tool";
    struct Case {
        std::string entry;
        bool relative;
        TLaunchRequest::TKind kind;
        std::string target;
        QStringList arguments;
    };
    const std::vector<Case> cases = {
        {"\"" + tool + "\" -x", false, TLaunchRequest::Program, tool, {"-x"}},
        {"\"bin dir\\my tool\" -a \"two words\" *\\notes.txt", true, TLaunchRequest::Program, tool,
         {"-a", "two words", QString::fromStdString(folder() + "notes.txt")}},
        {"notes.txt", true, TLaunchRequest::Document, folder() + "notes.txt", {}},
        {"notes.txt --ignored", true, TLaunchRequest::Document, folder() + "notes.txt", {}},
        {"http://example.org/a b", false, TLaunchRequest::Address, "http://example.org/a", {}},
        {"\"https://example.org/a b\"", false, TLaunchRequest::Address, "https://example.org/a b", {}},
        {"ftp2://host", false, TLaunchRequest::Address, "ftp2://host", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        const TLaunchRequest r = ParseLaunchEntry(ShortString(c.entry), c.relative);
        EXPECT_EQ(r.Kind, c.kind);
        EXPECT_EQ(r.Target.toStdString(), c.target);
        EXPECT_EQ(r.Arguments, c.arguments);
    }
}

// A digit in the scheme, as in ftp2, is accepted, but the dot here is not, so the entry is treated
// as a file name.
TEST_F(Launcher, SchemeWithOtherCharacters_IsNoAddress)
{
    const TLaunchRequest r = ParseLaunchEntry(ShortString("a.b://x"), true);
    EXPECT_EQ(r.Kind, TLaunchRequest::Document);
}

TEST_F(Launcher, LaunchTableEntry_StartsThroughTheShellWithoutAShell)
{
    EXPECT_EQ(LaunchTableEntry(ShortString("\"bin dir\\my tool\" -x; rm *"), true), 0);
    EXPECT_EQ(LaunchTableEntry(ShortString("notes.txt"), true), 0);
    EXPECT_EQ(LaunchTableEntry(ShortString("http://example.org"), true), 0);
    // The recorder joins the arguments with |. The semicolon and the star arrive as plain
    // characters in three separate words, so nothing interprets them as a second command or a
    // pattern.
    const std::vector<std::string> expected = {
        "StartProgram(\"" + folder() + "bin dir/my tool\", \"-x;|rm|*\")",
        "OpenDocument(\"" + folder() + "notes.txt\")",
        "OpenAddress(\"http://example.org\")",
    };
    EXPECT_EQ(shell.calls, expected);
}

TEST_F(Launcher, Failure_RaisesTheLaunchError)
{
    const std::string message(GetUiText(2139).view());
    EXPECT_EQ(ToQString(GetUiText(2139)), QStringLiteral("Nie można uruchomić aplikacji."));
    // Makes the shell refuse every start, so all three kinds of entry must end in the same error.
    shell.answer = false;
    for (const char *entry : {"notes.txt", "http://example.org", "\"bin dir\\my tool\""}) {
        SCOPED_TRACE(entry);
        // Caught by hand because the message is compared as well as the type. Reaching the line
        // after the call means that nothing was thrown.
        try {
            LaunchTableEntry(ShortString(entry), true);
            ADD_FAILURE() << "no error";
        } catch (const ERuntimeError &e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    // The shell would accept again and its log is empty, so the error below must come from the
    // check for the file and not from a refused start.
    shell.answer = true;
    shell.calls.clear();
    EXPECT_THROW(LaunchTableEntry(ShortString("missing.txt"), true), ERuntimeError);
    EXPECT_TRUE(shell.calls.empty()) << "a missing document is not handed on";
}

} // namespace
} // namespace tamrie
