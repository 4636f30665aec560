/*
 * Shows one question window with four buttons and turns the pressed button into a TReplaceAnswer.
 * The constructor ties each button to a number given to done(), and Execute() runs the window and
 * maps that number back to an answer. One shared window is made on the first request and reused,
 * so Execute() has to reset its result and focus for every question.
 */
#include "editor/replace_confirm_dialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "core/ui_text.h"
#include "editor/value_icon_dialog.h"
#include "platform/codepage.h"

namespace tamrie {

namespace {

constexpr int ClientWidth = 428;
constexpr int ClientHeight = 109;
// The modal results of the four buttons.
constexpr int ResultYes = 6, ResultAll = 8, ResultNo = 7, ResultCancel = 2;

// Ids here run 2000 above the index GetUiText() takes: 4952 reads text 2952.
QString Text(int id) { return ToQString(GetUiText(id - 2000)); }

} // namespace

TReplaceConfirmForm::TReplaceConfirmForm(QWidget *parent) : QDialog(parent)
{
    SetUpValueDialog(*this, "ReplaceConfirmForm", ClientWidth, ClientHeight, 12);
    Picture = new QLabel(this);
    Picture->setGeometry(20, 14, 40, 40);
    Picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(40, 40));
    Question = new QLabel(Text(4952), this);
    Question->setGeometry(76, 20, 340, 28);
    QFont bold = Question->font();
    bold.setBold(true);
    Question->setFont(bold);
    const std::pair<QPushButton **, std::pair<int, int>> buttons[] = {
        {&YesButton, {6000, ResultYes}},
        {&AllButton, {6004, ResultAll}},
        {&NoButton, {6001, ResultNo}},
        {&CancelButton, {6003, ResultCancel}},
    };
    // The buttons start at 14, 116, 218 and 320; the last ends at 414, leaving the same 14 pixels
    // on the right of the 428 wide window.
    int x = 14;
    for (const auto &[button, spec] : buttons) {
        *button = new QPushButton(Text(spec.first), this);
        (*button)->setGeometry(x, 70, 94, 25);
        // Copied into the lambda, because the array that spec refers to is gone once the
        // constructor returns.
        const int result = spec.second;
        connect(*button, &QPushButton::clicked, this, [this, result] { done(result); });
        x += 102;
    }
    YesButton->setDefault(true);
    setWindowTitle(QString());
}

TReplaceAnswer TReplaceConfirmForm::Execute()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    setResult(ResultCancel);
    YesButton->setFocus();
    const int result = RunValueDialog(
        *this, AnswerForTest ? std::function<void()>([this] { AnswerForTest(*this); }) : nullptr, ResultCancel);
    switch (result) {
    case ResultYes: return TReplaceAnswer::Yes;
    case ResultAll: return TReplaceAnswer::All;
    case ResultNo: return TReplaceAnswer::No;
    default: return TReplaceAnswer::Cancel;
    }
}

TReplaceConfirmForm &ReplaceConfirmForm()
{
    // The pointer turns null when the form is destroyed, for instance with its parent, and the
    // next call then makes a new form.
    static QPointer<TReplaceConfirmForm> form;
    if (!form)
        form = new TReplaceConfirmForm(MainWindowParent());
    return *form;
}

} // namespace tamrie
