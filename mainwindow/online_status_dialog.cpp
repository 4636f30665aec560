/*
 * Builds a small fixed-size dialog with a status line, a read-only memo and an OK button, placed
 * by pixel coordinates. Callers set text and colours through the Show methods and separately
 * choose with SetLayout which controls appear, so changing the message alone does not bring up the
 * OK button.
 */
#include "mainwindow/online_status_dialog.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/ui_text.h"
#include "platform/codepage.h"

namespace tamrie {

TOnlineStatusDialog::TOnlineStatusDialog(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QString());
    status_ = new QLabel(this);
    status_->setGeometry(6, 6, 317, 22);
    status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status_->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint its palette's Window colour, and the panel colour
    // given to SetStatus would not show.
    status_->setAutoFillBackground(true);
    QFont f = status_->font();
    f.setPixelSize(12);
    status_->setFont(f);
    memo_ = new QPlainTextEdit(this);
    memo_->setGeometry(6, 34, 317, 73);
    memo_->setReadOnly(true);
    memo_->hide();
    ok_ = new QPushButton(ToQString(GetUiText(4002)), this);
    ok_->setGeometry(115, 34, 98, 26);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    setFixedWidth(329);
    // Must follow the creation of the memo and the button, since SetLayout uses both.
    SetLayout(0);
}

void TOnlineStatusDialog::SetStatus(const QString &text, const QColor &panel, const QColor &textColour)
{
    status_->setText(text);
    QPalette p = status_->palette();
    p.setColor(QPalette::Window, panel);
    p.setColor(QPalette::WindowText, textColour);
    status_->setPalette(p);
}

// The height follows the lowest visible control. Mode 0 gives 34, the status line with its
// margins; mode 1 puts the button at 34 and gives 34 + 26 + 6 = 66; mode 2 puts it at 34 + 73 + 8
// = 115 and gives 147.
void TOnlineStatusDialog::SetLayout(int mode)
{
    const int memoTop = 34;
    memo_->setVisible(mode == 2);
    ok_->setVisible(mode != 0);
    int height = memoTop;
    if (mode == 1) {
        ok_->move(ok_->x(), memoTop);
        height = ok_->y() + ok_->height() + 6;
    } else if (mode == 2) {
        ok_->move(ok_->x(), memo_->y() + memo_->height() + 8);
        height = ok_->y() + ok_->height() + 6;
    }
    setFixedHeight(height);
}

void TOnlineStatusDialog::SetMemoText(const QString &text) { memo_->setPlainText(text); }

void TOnlineStatusDialog::ShowWorking(const QString &text)
{
    SetStatus(text, QApplication::palette().color(QPalette::Window), QColor(128, 128, 0));
}
void TOnlineStatusDialog::ShowError(const QString &text) { SetStatus(text, Qt::white, QColor(128, 0, 0)); }
void TOnlineStatusDialog::ShowSuccess(const QString &text)
{
    SetStatus(text, QApplication::palette().color(QPalette::Window), QColor(0, 128, 0));
}

QString TOnlineStatusDialog::StatusText() const { return status_->text(); }
QString TOnlineStatusDialog::MemoText() const { return memo_->toPlainText(); }
// Asks whether the memo itself is hidden, so the answer is right even before the dialog is on
// screen, when isVisible() would be false.
bool TOnlineStatusDialog::MemoShown() const { return !memo_->isHidden(); }

} // namespace tamrie
