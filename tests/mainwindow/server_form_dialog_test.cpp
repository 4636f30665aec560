/*
 * Drives RunOnlineForm through whole exchanges with a local HTTP server, with a callback standing
 * in for the user whenever a dialog would run. The server answers a directory lookup with the
 * address for forms or for results, hands out the scripted forms in turn and records the query of
 * each result request. The tests then compare what the callback saw, what the server received and
 * what the call returned, for a form that is filled in, a refusal and a form without controls.
 */
#include "mainwindow/server_form_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "mainwindow/online_status_dialog.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "support/local_http_server.h"
#include "support/temp_dir.h"
#include "support/keep_grab.h"

namespace tamrie {
namespace {

// The server's handler captures this and reads the members declared above it. They are constructed
// before the server and destroyed after it, so keep the server below them, and do not copy or move
// a Service.
struct Service {
    std::vector<std::string> forms;
    std::string result = "u:p:h:21:f";
    // Once the script runs out, the handler answers "{}", a form without controls, which sends
    // RunOnlineForm on to the result. With one scripted form, the request that follows OK
    // therefore ends the exchange.
    size_t next = 0;
    std::vector<std::string> resultQueries;
    test::TLocalHttpServer server{[this](const std::string &target) {
        if (target.rfind("/dir", 0) == 0)
            return test::THttpAnswer{200, server.url(target.find("result") != std::string::npos ? "/r" : "/f")};
        if (target.rfind("/f", 0) == 0)
            return test::THttpAnswer{200, next < forms.size() ? forms[next++] : "{}"};
        // Without a '?' find gives npos, and npos + 1 wraps to 0, so the whole target is recorded.
        resultQueries.push_back(target.substr(target.find('?') + 1));
        return test::THttpAnswer{200, result};
    }};
    test::TempDir dir;
    TServiceDirectory directory() { return {dir.file("none"), server.url("/dir")}; }
};

const TClientParams Client{"T-315", "3.1.5.0 U", "L08"};
THttpClientFactory Factory()
{
    return [] { return std::unique_ptr<IHttpGet>(new THttpGetClient(1000)); };
}

// Records the messages the dialog shows.
struct RecordingHost : TUnattendedHost {
    std::vector<TMessageRequest> messages;
    TMsgAnswer Message(const TMessageRequest &r) override
    {
        messages.push_back(r);
        return TMsgAnswer::Ok;
    }
};

TEST(ServerFormDialogTest, FormFilledInSendsItsValuesAndGivesTheAnswer)
{
    Service s;
    // The text is converted to code page 1250 to match the Charset that the client announces in
    // its queries.
    s.forms = {Utf8ToCp1250("{label(caption=\"Podaj dane konta\") edit(name=\"login\", caption=\"Login\", maxlen=\"8\")"
               " password(name=\"pass\", caption=\"Hasło\")"
               " combolist(name=\"n\", caption=\"Liczba\", list=\"One|1\r\nTwo|2\", default=\"Two\")"
               " memo(name=\"note\", caption=\"Uwagi\", lines=\"2\")} send")};
    RecordingHost host;
    TScopedHost scoped(host);
    int formsShown = 0;
    std::string result;
    const bool ok = RunOnlineForm(nullptr, 2, {{"ProgramName", "Gra"}}, result, Client, Factory(), s.directory(),
                                  [&](QDialog &d) {
                                      auto *form = dynamic_cast<TOnlineInputDialog *>(&d);
                                      if (!form)
                                          return int(QDialog::Rejected);
                                      ++formsShown;
                                      auto *login = qobject_cast<QLineEdit *>(form->Control("login"));
                                      auto *pass = qobject_cast<QLineEdit *>(form->Control("pass"));
                                      auto *n = qobject_cast<QComboBox *>(form->Control("n"));
                                      EXPECT_TRUE(login && pass && n);
                                      // EXPECT_TRUE does not leave the lambda, and the ASSERT
                                      // macros cannot be used in one that returns int, so a
                                      // missing control is turned away here before it is
                                      // dereferenced.
                                      if (!login || !pass || !n)
                                          return int(QDialog::Rejected);
                                      EXPECT_EQ(login->maxLength(), 8);
                                      EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
                                      EXPECT_EQ(n->count(), 2);
                                      EXPECT_EQ(n->currentText(), "Two");
                                      login->setText("ala");
                                      pass->setText("tajne");
                                      form->show();
                                      tamrie::test::KeepGrab(*form, QStringLiteral("online_server_form.png"));
                                      // Info is clicked before OK so that the privacy box is
                                      // filled from the values just typed.
                                      form->InfoButton()->click();
                                      form->OkButton()->click();
                                      return form->result();
                                  });
    EXPECT_TRUE(ok);
    EXPECT_EQ(formsShown, 1);
    EXPECT_EQ(result, "u:p:h:21:f");
    ASSERT_EQ(s.resultQueries.size(), 1u);
    // The space in the version becomes a plus, the combo box sends its value 2 and not the shown
    // Two, and the memo, left empty, is not sent.
    EXPECT_EQ(s.resultQueries[0],
              "CID=T-315&Version=3.1.5.0+U&Charset=windows-1250&ProgramName=Gra&login=ala&pass=tajne&n=2");
    // The privacy box lists the values, the password as stars, and never the password itself.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].Caption.toStdString(), "Sprawdzenie prywatności");
    // Five stars stand for the five letters of tajne, and the combo box appears here by its
    // display text.
    EXPECT_TRUE(host.messages[0].Text.contains("\rala\r*****\rTwo"));
    EXPECT_FALSE(host.messages[0].Text.contains("tajne"));
}

// An answer that starts with #: carries a message in place of a form. The message goes to the memo
// of the status window, and the call gives false even though the callback accepts that window.
TEST(ServerFormDialogTest, AFailedExchangeShowsTheStatusWindowAndCancels)
{
    Service s;
    s.forms = {"#:Serwer w konserwacji"};
    std::vector<QString> statuses;
    std::string result;
    const bool ok = RunOnlineForm(nullptr, 1, {}, result, Client, Factory(), s.directory(), [&](QDialog &d) {
        if (auto *status = dynamic_cast<TOnlineStatusDialog *>(&d)) {
            statuses.push_back(status->StatusText());
            EXPECT_TRUE(status->MemoShown());
            EXPECT_EQ(status->MemoText(), "Serwer w konserwacji");
            status->show();
            tamrie::test::KeepGrab(*status, QStringLiteral("online_status_error.png"));
        }
        return int(QDialog::Accepted);
    });
    EXPECT_FALSE(ok);
    // The checks inside the callback run only when a status window arrives, so this count proves
    // that they ran.
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].toStdString(), "Nie można wyświetlić formularza");
}

TEST(ServerFormDialogTest, AnEmptyFormSendsTheResultAtOnce)
{
    Service s;
    s.forms = {"{}"};
    std::string result;
    int dialogs = 0;
    EXPECT_TRUE(RunOnlineForm(nullptr, 1, {{"ProgramName", "X"}}, result, Client, Factory(), s.directory(),
                              [&](QDialog &) { return ++dialogs, int(QDialog::Rejected); }));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(result, "u:p:h:21:f");
}

} // namespace
} // namespace tamrie
