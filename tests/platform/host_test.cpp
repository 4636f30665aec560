/*
 * Checks how the program's questions and dialogs are answered through CurrentHost, first by the
 * default host and then by a scripted one. The default host answers by itself, and apart from a
 * lone Ok its answers decline or cancel. A TScopedHost puts a scripted host in its place for as
 * long as the scope lives, and free functions such as AskYesNo then reach that host. A script is
 * queued before the questions are asked, and the record of what was asked is read afterwards.
 */
#include "platform/host.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "support/scripted_host.h"

namespace tamrie {
namespace {

TMessageRequest Question(TMsgButtons buttons, TQuestionKind kind = TQuestionKind::General)
{
    TMessageRequest r;
    r.Text = "?";
    r.Buttons = buttons;
    r.Kind = kind;
    return r;
}

TEST(HostTest, UnattendedHostNeverBlocksAndDeclines)
{
    THost &host = CurrentHost();
    EXPECT_FALSE(host.Interactive());
    // Each button set is paired with its refusing answer. Where both No and Cancel are offered, No
    // is the one given; a lone Ok leaves nothing else to answer.
    struct Case {
        TMsgButtons buttons;
        TMsgAnswer answer;
    } cases[] = {{TMsgButtons::Ok, TMsgAnswer::Ok},
                 {TMsgButtons::OkCancel, TMsgAnswer::Cancel},
                 {TMsgButtons::YesNo, TMsgAnswer::No},
                 {TMsgButtons::YesNoCancel, TMsgAnswer::No},
                 {TMsgButtons::YesCancel, TMsgAnswer::Cancel},
                 {TMsgButtons::RetryCancel, TMsgAnswer::Cancel},
                 {TMsgButtons::AbortRetryIgnore, TMsgAnswer::Abort}};
    for (const Case &c : cases)
        EXPECT_EQ(host.Message(Question(c.buttons)), c.answer);
    EXPECT_FALSE(host.FileDialog({}).Accepted);
    TColorDialogRequest color;
    EXPECT_FALSE(host.ChooseColor(color).has_value());
    TFontDialogRequest font;
    EXPECT_FALSE(host.ChooseFont(font));
    TPrintDialogRequest print;
    EXPECT_FALSE(host.PrintDialog(print));
    // A choice that was not made comes back as -1.
    EXPECT_EQ(host.ChooseItem({}), -1);
    EXPECT_FALSE(host.ValueBox({}).Accepted);
}

TEST(HostTest, UnattendedHostAnswersFileQuestionsNoEvenWithAGivenAnswer)
{
    // The same request is sent twice with only Kind changed. As a FileOperation its prepared Yes
    // is ignored and No comes back; as a General question the Yes is used.
    TMessageRequest r = Question(TMsgButtons::YesNo, TQuestionKind::FileOperation);
    r.UnattendedAnswer = TMsgAnswer::Yes;
    EXPECT_EQ(CurrentHost().Message(r), TMsgAnswer::No);
    r.Kind = TQuestionKind::General;
    EXPECT_EQ(CurrentHost().Message(r), TMsgAnswer::Yes);
}

TEST(HostTest, ScopedHostIsInstalledAndRemoved)
{
    // Declared outside the block, so the host outlives its scope and its record can still be read
    // below.
    test::ScriptedHost scripted;
    {
        TScopedHost scope(scripted);
        EXPECT_EQ(&CurrentHost(), &scripted);
        scripted.answer(TMsgAnswer::Yes);
        EXPECT_TRUE(AskYesNo("Czy?", "Tamrie"));
        CurrentHost().Beep(0);
    }
    EXPECT_NE(&CurrentHost(), &scripted);
    // An ASSERT, because indexing an empty record below would be undefined. The size of 1 also
    // shows that Beep is counted apart from the questions.
    ASSERT_EQ(scripted.asked().size(), 1u);
    EXPECT_EQ(scripted.asked()[0].message.Text, "Czy?");
    EXPECT_EQ(scripted.asked()[0].message.Caption, "Tamrie");
    EXPECT_EQ(scripted.asked()[0].message.Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(scripted.beeps(), 1);
}

TEST(HostTest, ScriptedHostAnswersInOrderAndRecords)
{
    test::ScriptedHost host;
    // All kinds of answer share one queue, so the calls below must come in this order: file,
    // message, item, value.
    host.answerFile("/tmp/x.tpr", 2).answer(TMsgAnswer::No).answerItem(5012).answerValue(true, "42");
    TScopedHost scope(host);
    TFileDialogRequest f;
    f.Filter = "Programy|*.TPR|Wszystkie|*.*";
    TFileDialogResult file = CurrentHost().FileDialog(f);
    EXPECT_TRUE(file.Accepted);
    EXPECT_EQ(file.FileName, "/tmp/x.tpr");
    EXPECT_EQ(file.FilterIndex, 2);
    EXPECT_FALSE(AskYesNo("a", "b"));
    EXPECT_EQ(CurrentHost().ChooseItem({3, "PROG", "/tmp"}), 5012);
    EXPECT_EQ(CurrentHost().ValueBox({}).Text, "42");
    EXPECT_TRUE(host.scriptDone());
    ASSERT_EQ(host.asked().size(), 4u);
    EXPECT_EQ(host.asked()[0].file.Filter, f.Filter);
    EXPECT_EQ(host.asked()[2].item.StartBank, 3);
    // Only the message question has a text here; the file, item and value questions add none.
    EXPECT_EQ(host.messageTexts(), std::vector<QString>{"a"});
}

TEST(HostTest, ScriptedHostFailsOnUnscriptedQuestion)
{
    // The macro demands exactly one failure with this text. The inner EXPECT_EQ must therefore
    // hold: an unscripted question is reported and still answered No.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedHost host;
            EXPECT_EQ(host.Message(Question(TMsgButtons::YesNo)), TMsgAnswer::No);
        },
        "unscripted");
    // The queued item answer meets a message question. The host is destroyed inside the block, so
    // its destructor must not add a second failure.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedHost host;
            host.answerItem(1);
            host.Message(Question(TMsgButtons::Ok));
        },
        "does not fit");
}

} // namespace
} // namespace tamrie
