#include "mainwindow/send_project.h"

#include <QProcess>

#include "core/document.h"
#include "core/project_commands.h"
#include "core/project_package.h"
#include "platform/codepage.h"

namespace tamrie {

namespace {
// The mail program's window stays open as long as the person writes; xdg-email itself returns
// once the mail program has the message.
constexpr int MailerStartMs = 60000;
} // namespace

void SetMailSubject(TMailMessage &m, const QString &subject) { m.Subject = subject; }

void AddMailBodyLine(TMailMessage &m, const QString &line) { m.Body += line + "\r\n"; }

bool AddMailAttachment(TMailMessage &m, const QString &path)
{
    if (m.Attachments.size() >= MailSlotCount)
        return false;
    m.Attachments << path;
    return true;
}

QStringList MailArguments(const TMailMessage &m)
{
    QStringList args{"--utf8", "--subject", m.Subject, "--body", m.Body};
    for (const QString &a : m.Attachments)
        args << "--attach" << a;
    // "--" keeps a recipient from being read as an option.
    if (!m.Recipients.isEmpty())
        args << "--" << m.Recipients;
    return args;
}

int SendMailMessage(const TMailMessage &m, const QString &mailer)
{
    QProcess p;
    p.setProgram(mailer);
    p.setArguments(MailArguments(m));
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
    if (!p.waitForStarted(5000))
        return -1;
    if (!p.waitForFinished(MailerStartMs)) {
        p.kill();
        p.waitForFinished(1000);
        return -1;
    }
    if (p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

bool SendProjectByMail(const QString &mailer)
{
    if (!AskSaveProgramEx(true))
        return false;
    const std::vector<QString> files = ListProjectFiles();
    // A broken package is never sent as if it were the project.
    const TSendingPackage package = PackProjectForSending();
    if (!package.ok()) {
        ReportSendingPackFailure(package);
        return false;
    }
    TMailMessage m;
    SetMailSubject(m, ToQString(Document().ProgramName));
    AddMailAttachment(m, package.Path);
    for (const QString &f : files)
        AddMailBodyLine(m, DecodeCodePage(ProjectRelativeName(f)));
    bool sent = false;
    try {
        sent = SendMailMessage(m, mailer) == 0;
    } catch (...) {
        RemoveSendingFolder();
        throw;
    }
    // The mail program reads a package it took after xdg-email returns: that one stays until
    // the next send or the end of Tamrie.
    if (!sent)
        RemoveSendingFolder();
    return sent;
}

} // namespace tamrie
