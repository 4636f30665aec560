/*
 * Asks the save question with one dialog that is built once and filled anew for each question. The
 * constructor makes the labels and buttons but leaves the buttons unplaced; Execute sets the
 * texts, takes the button positions from SaveChangesLayout, shows the window and returns the
 * answer. Each button ends the dialog through done with its own SaveChanges code, and that code is
 * what exec gives back.
 */
#include "mainwindow/save_changes_form.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "core/hint_text.h"
#include "core/interfaces/main_window_services.h"
#include "core/ui_text.h"
#include "mainwindow/save_changes.h"
#include "platform/codepage.h"

namespace tamrie {

namespace {

constexpr int ButtonTop = 78;

QString Text(int n) { return ToQString(GetUiText(n)); }

} // namespace

TSaveChangesForm::TSaveChangesForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SaveChangesForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(SaveChangesClientWidth, SaveChangesClientHeight);
    setWindowTitle(Text(13));
    Picture = new QLabel(this);
    Picture->setGeometry(36, 16, 48, 48);
    Picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    Line1 = new QLabel(this);
    Line1->setGeometry(107, 20, SaveChangesClientWidth - 117, 20);
    Line2 = new QLabel(this);
    Line2->setGeometry(107, 47, SaveChangesClientWidth - 117, 20);
    for (QLabel *l : {Line1, Line2}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    auto button = [this](int caption, int result) {
        auto *b = new QPushButton(Text(caption), this);
        b->resize(SaveChangesButtonWidth, SaveChangesButtonHeight);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    YesButton = button(1780, SaveChangesYes);
    NoButton = button(1782, SaveChangesNo);
    CancelButton = button(1784, SaveChangesCancel);
    YesButton->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    NoButton->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    CancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    CancelButton->setToolTip(ShortHint(Text(1785)));
    CancelButton->setStatusTip(LongHint(Text(1785)));
}

// Esc and the title bar's close button both arrive here. The base class would answer with its own
// Rejected value, so this override keeps the answer within the SaveChanges codes.
void TSaveChangesForm::reject() { done(SaveChangesCancel); }

int TSaveChangesForm::Execute(const QString &line1, const QString &line2, bool withCancel, bool cancelInsteadOfNo)
{
    Line1->setText(line1);
    Line2->setText(line2);
    const TSaveChangesLayout l = SaveChangesLayout(withCancel, cancelInsteadOfNo, width(), NoButton->width());
    YesButton->move(l.YesX, ButtonTop);
    NoButton->move(l.NoX, ButtonTop);
    CancelButton->move(l.CancelX, ButtonTop);
    NoButton->setVisible(l.NoVisible);
    CancelButton->setVisible(l.CancelVisible);
    YesButton->setDefault(true);
    // The form may itself be the active window; centring it on its own frame would mean nothing,
    // so it then stays where it is.
    if (QWidget *over = QApplication::activeWindow(); over && over != this) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(over->frameGeometry().center());
        move(r.topLeft());
    }
    // The person answers with the normal cursor, whatever the caller was showing.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // The dialog keeps the result of its previous question. Set back to cancel, it gives cancel
    // when a test hides the window without pressing a button.
    setResult(SaveChangesCancel);
    int result = SaveChangesCancel;
    if (AnswerForTest) {
        show();
        YesButton->setFocus();
        AnswerForTest(*this);
        // done hides the window, so one that is still visible was never answered and counts as
        // cancel.
        result = isVisible() ? SaveChangesCancel : this->result();
        hide();
    } else {
        YesButton->setFocus();
        result = exec();
    }
    QApplication::restoreOverrideCursor();
    return result;
}

} // namespace tamrie
