/*
 * Checks the question asked before a file is deleted, renamed or overwritten. A real file and
 * folder are created on disk, since the function gets only a name and an operation and must find
 * out the kind itself. A scripted host supplies the answer and records the request, so the tests
 * can compare both the wording and the returned decision.
 */
#include "core/file_confirm.h"

#include <gtest/gtest.h>

#include <QDir>

#include "core/run_flags.h"
#include "platform/codepage.h"
#include "platform/state.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

class FileConfirmTest : public ::testing::Test {
protected:
    TCurrent<TRunFlags>::Scoped flags_;
    test::TempDir dir_;
    // Members are initialised in the order they are declared, so dir_ must stay above the two
    // paths built from it.
    ShortString file_ = ShortString(dir_.pathStd() + "/a.txt");
    ShortString folder_ = ShortString(dir_.pathStd() + "/Dane");
    void SetUp() override
    {
        dir_.write("a.txt", "x");
        QDir(dir_.path()).mkdir("Dane");
    }
};

TEST_F(FileConfirmTest, AsksWithTheTextsOfOperationAndKind)
{
    struct Case {
        bool folder;
        int operation;
        const char *before;
        const char *after;
    } cases[] = {
        {false, foDelete, "Chcesz usunąć plik  ", " ?"},
        {false, foRename, "Chcesz zmienić nazwę pliku ", " ?"},
        {false, foOverwrite, "Plik ", " już istnieje.\nZastąpić?"},
        {true, foDelete, "Chcesz usunąć folder ", " ?"},
        {true, foRename, "Chcesz zmienić nazwę folderu ", " ?"},
        {true, foOverwrite, "Folder ", " już istnieje.\nZastąpić?"},
    };
    for (const Case &c : cases) {
        // A new host for each case keeps the count of questions at one and the request at index 0.
        test::ScriptedHost host;
        host.answer(TMsgAnswer::Yes);
        TScopedHost scoped(host);
        const ShortString &name = c.folder ? folder_ : file_;
        EXPECT_TRUE(ConfirmFileOperation(name, c.operation));
        ASSERT_EQ(host.asked().size(), 1u);
        const TMessageRequest &m = host.asked()[0].message;
        // The whole text is compared, spaces included; the question for deleting a file has two
        // spaces before the name.
        EXPECT_EQ(m.Text, QString::fromUtf8(c.before) + ToQString(name) + QString::fromUtf8(c.after));
        EXPECT_EQ(m.Caption, "Plik");
        EXPECT_EQ(m.Buttons, TMsgButtons::YesNo);
        EXPECT_EQ(m.Kind, TQuestionKind::FileOperation);
    }
}

TEST_F(FileConfirmTest, NoMeansNo)
{
    test::ScriptedHost host;
    host.answer(TMsgAnswer::No);
    TScopedHost scoped(host);
    EXPECT_FALSE(ConfirmFileOperation(file_, foDelete));
}

TEST_F(FileConfirmTest, NoFileConfirmAnswersYesWithoutAsking)
{
    test::ScriptedHost host;
    TScopedHost scoped(host);
    // No answer is scripted, so the yes has to come from the flag, and the empty list proves
    // nobody was asked.
    RunFlags().NoFileConfirm = true;
    EXPECT_TRUE(ConfirmFileOperation(file_, foOverwrite));
    EXPECT_TRUE(host.asked().empty());
}

TEST_F(FileConfirmTest, UnattendedHostAnswersNo)
{
    // No host is installed here, so the refusal comes from the default one, even for overwriting.
    EXPECT_FALSE(ConfirmFileOperation(file_, foDelete));
    EXPECT_FALSE(ConfirmFileOperation(folder_, foOverwrite));
}

TEST_F(FileConfirmTest, MissingNameAsksWithFileTexts)
{
    test::ScriptedHost host;
    host.answer(TMsgAnswer::Yes);
    TScopedHost scoped(host);
    // The name doesn't exist, so it can't be recognised as a folder and the file wording is used.
    EXPECT_TRUE(ConfirmFileOperation("C:\\nowhere\\x", foRename));
    EXPECT_TRUE(host.asked()[0].message.Text.startsWith("Chcesz zmienić nazwę pliku "));
}

} // namespace
} // namespace tamrie
