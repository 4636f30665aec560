/*
 * Tests the question asked before changed work is left, from its pure parts up to the main window.
 * Button positions come first, then the request passed to the installed host, then the real Qt
 * form, and last the close query with a program file on disk. A scripted host supplies the answer
 * and records what was asked, so no window needs a user. The form tests set AnswerForTest instead,
 * which acts on the form while it is shown and so decides the result.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/program_file.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "interpreter/run_messages.h"
#include "core/message_box_dialog.h"
#include "mainwindow/main_form.h"
#include "mainwindow/qt_host.h"
#include "mainwindow/save_changes.h"
#include "mainwindow/save_changes_form.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "support/main_window_states.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "support/keep_grab.h"

using namespace tamrie;
using tamrie::test::ScopedUserFolders;
using tamrie::test::ScriptedHost;

namespace {

TEST(SaveChangesLayout, ButtonsByTheQuestionsKind)
{
    // Hidden buttons have expected positions too. With both flags set the row equals the first
    // one, so withCancel wins over cancelInsteadOfNo. In the two-button Yes/No row, No starts at
    // 399 - 92 - 50 = 257, where 399 is the form width checked further down.
    struct Case {
        bool withCancel, cancelInsteadOfNo;
        int yes, no, cancel;
        bool noVisible, cancelVisible;
    } cases[] = {
        {true, false, 21, 131, 241, true, true},
        {false, false, 50, 399 - 92 - 50, 241, true, false},
        {false, true, 21, 131, 131, false, true},
        {true, true, 21, 131, 241, true, true},
    };
    for (const Case &c : cases) {
        const TSaveChangesLayout l = SaveChangesLayout(c.withCancel, c.cancelInsteadOfNo);
        SCOPED_TRACE(testing::Message() << c.withCancel << c.cancelInsteadOfNo);
        EXPECT_EQ(l.YesX, c.yes);
        EXPECT_EQ(l.NoX, c.no);
        EXPECT_EQ(l.CancelX, c.cancel);
        EXPECT_EQ(l.NoVisible, c.noVisible);
        EXPECT_EQ(l.CancelVisible, c.cancelVisible);
    }
}

TEST(SaveChangesQuestion, AnswersThroughTheHost)
{
    struct Case {
        TMsgAnswer answer;
        int result;
    } cases[] = {{TMsgAnswer::Yes, SaveChangesYes}, {TMsgAnswer::No, SaveChangesNo},
                 {TMsgAnswer::Cancel, SaveChangesCancel}};
    // Each case gets its own host, so asked() holds just the request of this case. The size is
    // asserted before index 0 is read.
    for (const Case &c : cases) {
        ScriptedHost host;
        host.answer(c.answer);
        TScopedHost scoped(host);
        EXPECT_EQ(AskSaveChanges(ToShortString(QStringLiteral("Scena była zmieniona.")), ToShortString(QStringLiteral("Zapisać zmiany?")), true), c.result);
        ASSERT_EQ(host.asked().size(), 1u);
        const TMessageRequest &r = host.asked()[0].message;
        EXPECT_TRUE(r.SaveChangesBox);
        EXPECT_EQ(r.Buttons, TMsgButtons::YesNoCancel);
        EXPECT_EQ(r.Caption, QStringLiteral("Potwierdzenie"));
        EXPECT_EQ(r.Text, QStringLiteral("Scena była zmieniona.\nZapisać zmiany?"));
    }
    // Without Cancel as a third button, the last argument chooses the second one: No when false,
    // Cancel when true.
    EXPECT_EQ(SaveChangesRequest("a", "b", false, false).Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(SaveChangesRequest("a", "b", false, true).Buttons, TMsgButtons::YesCancel);
}

TEST(SaveChangesQuestion, UnattendedHostNeverSaves)
{
    // No host installed: nobody answers, so nothing is written.
    EXPECT_EQ(AskSaveChanges(ShortString("a"), ShortString("b"), true), SaveChangesNo);
    EXPECT_EQ(AskSaveChanges(ShortString("a"), ShortString("b"), false), SaveChangesNo);
    // This question offers no No, and the unanswered form gives Cancel.
    EXPECT_EQ(RunSaveChangesForm(ShortString("a"), ShortString("b"), false, true), SaveChangesCancel);
}

// sendEvent delivers the key before it returns and takes no ownership, so the event can live on
// the stack.
void Press(QWidget *w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

TEST(SaveChangesForm, ButtonsKeysAndLines)
{
    // One form object runs all three questions, so each Execute has to set visibility and
    // positions again, whatever the previous call left.
    TSaveChangesForm form;
    // isVisible is true only while the form itself is shown, so these checks have to run inside
    // the callback and not after Execute.
    form.AnswerForTest = [](TSaveChangesForm &f) {
        EXPECT_TRUE(f.CancelButton->isVisible());
        EXPECT_EQ(f.CancelButton->x(), 241);
        EXPECT_EQ(f.Line1->text(), QStringLiteral("Program był zmieniony."));
        tamrie::test::KeepGrab(f, QStringLiteral("save_changes.png"));
        f.NoButton->click();
    };
    EXPECT_EQ(form.Execute("Program był zmieniony.", "Zapisać zmiany?", true, false), SaveChangesNo);
    EXPECT_EQ(form.size(), QSize(399, 118));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Potwierdzenie"));
    EXPECT_EQ(form.YesButton->text(), QStringLiteral("&Tak"));
    EXPECT_EQ(form.CancelButton->toolTip(), QStringLiteral("Anuluj"));

    form.AnswerForTest = [](TSaveChangesForm &f) {
        EXPECT_FALSE(f.CancelButton->isVisible());
        EXPECT_EQ(f.YesButton->x(), 50);
        EXPECT_EQ(f.NoButton->x(), 399 - 92 - 50);
        // Escape answers Cancel even though this question shows no Cancel button.
        Press(&f, Qt::Key_Escape);
    };
    EXPECT_EQ(form.Execute("a", "b", false, false), SaveChangesCancel);

    form.AnswerForTest = [](TSaveChangesForm &f) {
        EXPECT_FALSE(f.NoButton->isVisible());
        EXPECT_EQ(f.CancelButton->x(), 131);
        f.YesButton->click();
    };
    EXPECT_EQ(form.Execute("a", "b", false, true), SaveChangesYes);
}

TEST(QtHostWindows, SaveChangesAndOwnMessagesShowTheProgramsOwnWindows)
{
    TQtHost host;
    // The callback works only if SaveChangesForm() hands out the same form that Message later
    // shows.
    host.SaveChangesForm().AnswerForTest = [](TSaveChangesForm &f) {
        EXPECT_EQ(f.Line1->text(), QStringLiteral("a"));
        EXPECT_EQ(f.Line2->text(), QStringLiteral("b"));
        EXPECT_FALSE(f.NoButton->isVisible());
        f.CancelButton->click();
    };
    // SaveChangesBox in the request leads to this form; the request's text arrives as two separate
    // labels.
    EXPECT_EQ(host.Message(SaveChangesRequest("a", "b", false, true)), TMsgAnswer::Cancel);
    host.SaveChangesForm().AnswerForTest = [](TSaveChangesForm &f) { f.YesButton->click(); };
    EXPECT_EQ(host.Message(SaveChangesRequest("a", "b", true, false)), TMsgAnswer::Yes);

    TMessageRequest own;
    own.Text = QStringLiteral("Tekst");
    own.Caption = QStringLiteral("Tytuł");
    own.Buttons = TMsgButtons::YesNo;
    own.OwnBox = true;
    // The returned bool is the user's choice: false becomes No for a YesNo box, and true becomes
    // Ok for an Ok box below.
    host.MessageBoxForm().AnswerForTest = [](TMessageBoxForm &b) {
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Tytuł"));
        EXPECT_EQ(b.LastLines, QStringList{QStringLiteral("Tekst")});
        return false;
    };
    EXPECT_EQ(host.Message(own), TMsgAnswer::No);
    own.Buttons = TMsgButtons::Ok;
    host.MessageBoxForm().AnswerForTest = [](TMessageBoxForm &) { return true; };
    EXPECT_EQ(host.Message(own), TMsgAnswer::Ok);
}

class SaveChangesOnClose : public ::testing::Test, protected test::TMainWindowStates {
protected:
    void SetUp() override { QDir().mkpath(DataFolder()); }
    // Writes a one-command program and returns its path. The scratch document is current only
    // inside this helper, so the tests get the program by loading the file.
    QString writeProgram()
    {
        QDir().mkpath(users.dir().path() + "/proj");
        const QString path = users.dir().path() + "/proj/P.TPR";
        TCurrent<TDocument>::Scoped scratch;
        Document().Program.count = 1;
        Document().Program[0] = CmdStep;
        // EXPECT is needed here because a failing ASSERT returns without a value, which does not
        // compile in a function returning QString.
        EXPECT_TRUE(WriteProgramFile(ToShortString(path)));
        return path;
    }

    TCurrent<TUnattendedState>::Scoped unattended;
};

TEST_F(SaveChangesOnClose, YesSavesNoLeavesCancelStays)
{
    const QString path = writeProgram();
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    // Yes has to come last. The bytes in before are read once, so after a save the file would
    // differ from them in the Cancel and No cases as well.
    struct Case {
        TMsgAnswer answer;
        bool closes, saved;
    } cases[] = {{TMsgAnswer::Cancel, false, false}, {TMsgAnswer::No, true, false}, {TMsgAnswer::Yes, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        TMainForm form;
        form.InitializeMainWindow({path});
        ApplicationFlags().ApplicationReady = true;
        // The file holds CmdStep, so this edit makes a save visible in the bytes. The document is
        // written directly, and the next line marks it as modified.
        Document().Program[0] = CmdLeft;
        SetProgramModified(true);
        form.SetPage(BuildingPage);
        ScriptedHost host;
        host.answer(c.answer);
        TScopedHost scoped(host);
        EXPECT_EQ(form.FormCloseQuery(), c.closes);
        ASSERT_EQ(host.asked().size(), 1u);
        EXPECT_TRUE(host.asked()[0].message.SaveChangesBox);
        EXPECT_EQ(host.asked()[0].message.Text, QStringLiteral("Program był zmieniony.\nZapisać zmiany?"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll() != before, c.saved);
        // The page shown before the question is the one left behind.
        EXPECT_EQ(form.Page(), BuildingPage);
        // Cancel and No save nothing, so the mark is cleared here and the next case starts without
        // it.
        SetProgramModified(false);
    }
}

} // namespace
