// Sending the project by e-mail: the package is built in a private temporary folder and handed
// to the user's mail program by xdg-email, with the program's name as subject and the packed
// files listed as the text; the mail program's own window lets the person choose the recipient.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace tamrie {

inline constexpr int MailSlotCount = 65;

struct TMailMessage {
    QString Subject;
    QString Body;
    QStringList Recipients;
    QStringList Attachments;
};

void SetMailSubject(TMailMessage &m, const QString &subject);
// The text and CR LF.
void AddMailBodyLine(TMailMessage &m, const QString &line);
// False when the slots are full.
bool AddMailAttachment(TMailMessage &m, const QString &path);

// The arguments xdg-email gets for a message: every text a separate argument, never a command
// line for a shell.
QStringList MailArguments(const TMailMessage &m);

// Hands the message to the mail program; 0 when it took it, else its exit code, or -1 when no
// mail program could be started. mailer is found on PATH unless it is a path.
int SendMailMessage(const TMailMessage &m, const QString &mailer = QStringLiteral("xdg-email"));

// The command: the program must be saved first; nothing is sent when the person cancels. The
// package is made by PackProjectForSending and stays once the mail program has it (it reads the
// file after xdg-email returns), until the next send or the end of Tamrie; it is removed when
// the send failed. A package that cannot be made is reported and nothing is sent. True when the
// mail program took the message.
bool SendProjectByMail(const QString &mailer = QStringLiteral("xdg-email"));

} // namespace tamrie
