// The unattended mode: run messages go to the error file (code page 1250, at most 255 bytes,
// line breaks as one LF, no line end, the whole file rewritten each time), the stamp file holds
// the time, and a run without a message of its own leaves the last message of the process in the
// error file: the code of the last write lives as long as the process.
#include <gtest/gtest.h>

#include "core/command_codes.h"
#include "core/run_flags.h"
#include "core/ui_text.h"
#include "interpreter/run_messages.h"
#include "interpreter/run_window.h"
#include "platform/codepage.h"
#include <QDir>
#include <QFileInfo>
#include "mainwindow/run_program.h"
#include "support/fake_clock.h"
#include "support/program_builder.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

TEST(Unattended, ErrorFileBytes_FollowTheFileRules)
{
    struct Case {
        const char *name;
        std::string text;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"plain", "Błąd", "B\xB3\xB9" "d"},
        {"CR LF inside", "one\r\ntwo", "one\ntwo"},
        {"lone CR", "one\rtwo", "one\ntwo"},
        {"LF kept", "one\ntwo", "one\ntwo"},
        {"no line end", "last\r\n", "last"},
        {"cut at 255", std::string(300, 'x'), std::string(255, 'x')},
        {"empty", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The texts of the table are UTF-8; messages reach the file in code page 1250.
        const std::string cp = Utf8ToCp1250(c.text);
        EXPECT_EQ(ErrorFileBytes(cp), c.bytes);
    }
}

TEST(Unattended, WriteErrorFile_RewritesTheWholeFile)
{
    test::TempDir dir;
    TCurrent<TUnattendedState>::Scoped state;
    UnattendedState().ErrorFileName = dir.fileStd("err.txt");
    WriteErrorFile(std::string(40, 'a'), 1);
    WriteErrorFile("short\r\n", 1);
    EXPECT_EQ(dir.read("err.txt"), QByteArray("short"));
    EXPECT_EQ(UnattendedState().ErrorFileCode, 1);
    // Nothing new was reset: the message stays.
    ResetErrorFile();
    EXPECT_EQ(dir.read("err.txt"), QByteArray("short"));
    UnattendedState().ErrorFileCode = 0;
    ResetErrorFile();
    EXPECT_TRUE(dir.read("err.txt").isEmpty());
    EXPECT_TRUE(QFileInfo::exists(dir.file("err.txt")));
}

TEST(Unattended, NoErrorFileName_WritesNothingButStillAnswers)
{
    test::TempDir dir;
    TCurrent<TUnattendedState>::Scoped state;
    TCurrent<TRunFlags>::Scoped flags;
    RunFlags().UnattendedMode = true;
    EXPECT_FALSE(RunMessage(ShortString("x"), ShortString("c"), true));
    EXPECT_EQ(UnattendedState().ErrorFileCode, 1);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(Unattended, ErrorFileInMissingFolder_IsReportedNotLost)
{
    test::TempDir dir;
    TCurrent<TUnattendedState>::Scoped state;
    UnattendedState().ErrorFileName = dir.fileStd("no/such/folder/err.txt");
    EXPECT_THROW(WriteErrorFile("x", 1), EInOutError);
}

TEST(Unattended, StampFile_Holds23CharactersWithoutLineEnd)
{
    test::TempDir dir;
    test::FakeClock clock(1000, QDateTime(QDate(2024, 5, 1), QTime(9, 7, 3, 45)));
    TCurrent<TUnattendedState>::Scoped state;
    UnattendedState().StampFileName = dir.fileStd("stamp");
    WriteRunStamp();
    EXPECT_EQ(dir.read("stamp"), QByteArray("2024-05-01 09:07:03.045"));
}

TEST(Unattended, RunWithoutAMessage_KeepsTheLastMessageOfTheProcess)
{
    test::TempDir dir;
    test::FakeClock clock;
    TCurrent<TUnattendedState>::Scoped state;
    TCurrent<TRunFlags>::Scoped flags;
    RunFlags().UnattendedMode = true;
    UnattendedState().ErrorFileName = dir.fileStd("err");

    // A stray comment end stops the first run with its message (no statement takes time, so
    // the window runs it at once).
    ProgramBuilder().add({CmdNeMrak, BlockCommentEnd}).install();
    RunProgram();
    EXPECT_EQ(dir.read("err"), QByteArray::fromStdString(std::string(GetUiText(2135).view())));

    // The second run has no message: the code of the last write is not reset between runs, so
    // the message stays for whoever reads the file after the process.
    ProgramBuilder().add({CmdNeMrak}).install();
    RunProgram();
    EXPECT_EQ(dir.read("err"), QByteArray::fromStdString(std::string(GetUiText(2135).view())));
    EXPECT_EQ(UnattendedState().ErrorFileCode, 1);
    FreeRunForm();
}

} // namespace
} // namespace tamrie
