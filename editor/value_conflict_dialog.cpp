/*
 * Asks which of two differing values stays, with one radio button for each. The constructor builds
 * the widgets once; Execute fills in texts and pictures for the question, runs the window and
 * turns the checked button into its answer. Clicks on a picture or value, accelerator keys and
 * focus entering the group all work by checking a radio button, whose toggled signal leads to
 * ChoiceChecked, and that is what makes OK available.
 */
#include "editor/value_conflict_dialog.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "core/ui_text.h"
#include "editor/value_icon_dialog.h"
#include "platform/codepage.h"

namespace tamrie {

namespace {

constexpr int ClientWidth = 348;
constexpr int ClientHeight = 217;

// Ids here are 2000 above those GetUiText takes: 4854 fetches text 2854.
QString Text(int id) { return ToQString(GetUiText(id - 2000)); }

} // namespace

TInitialValueConflictForm::TInitialValueConflictForm(QWidget *parent) : QDialog(parent)
{
    SetUpValueDialog(*this, "InitialValueConflictForm", ClientWidth, ClientHeight, 11);

    OldIconImage = new QLabel(this);
    OldIconImage->setGeometry(16, 12, 39, 29);
    OldIconLabel = new QLabel(this);
    OldIconLabel->setGeometry(64, 12, 270, 29);

    auto *group = new QGroupBox(this);
    group->setGeometry(8, 50, 332, 118);
    FirstChoice = new QRadioButton(group);
    FirstChoice->setGeometry(12, 22, 20, 29);
    FirstImage = new QLabel(group);
    FirstImage->setGeometry(36, 22, 39, 29);
    FirstValue = new QLabel(group);
    FirstValue->setGeometry(84, 22, 240, 29);
    SecondChoice = new QRadioButton(group);
    SecondChoice->setGeometry(12, 72, 20, 29);
    SecondImage = new QLabel(group);
    SecondImage->setGeometry(36, 72, 39, 29);
    SecondValue = new QLabel(group);
    SecondValue->setGeometry(84, 72, 240, 29);
    FirstValue->setBuddy(FirstChoice);
    SecondValue->setBuddy(SecondChoice);
    auto *choices = new QButtonGroup(this);
    choices->addButton(FirstChoice, 1);
    choices->addButton(SecondChoice, 2);
    // The button being switched off signals too, with on false; only the one switched on counts as
    // a choice.
    connect(FirstChoice, &QRadioButton::toggled, this, [this](bool on) { if (on) ChoiceChecked(); });
    connect(SecondChoice, &QRadioButton::toggled, this, [this](bool on) { if (on) ChoiceChecked(); });
    // A click on a choice's picture or value checks it.
    for (QLabel *l : {FirstImage, FirstValue, SecondImage, SecondValue})
        l->installEventFilter(this);
    group->installEventFilter(this);
    // The group is entered by the keyboard through its radio buttons (the box takes no focus).
    FirstChoice->installEventFilter(this);
    SecondChoice->installEventFilter(this);

    OkButton = new QPushButton(this);
    OkButton->setGeometry(70, 180, 100, 25);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setGeometry(190, 180, 100, 25);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// OK is enabled before it gets the focus, since a disabled button cannot take it. Execute leaves
// the focus on Cancel, where Enter would cancel, so a choice made from there moves it to OK; focus
// elsewhere stays put.
void TInitialValueConflictForm::ChoiceChecked()
{
    OkButton->setEnabled(true);
    if (CancelButton->hasFocus())
        OkButton->setFocus();
}

// Only checks buttons and never swallows an event: each goes on to the base class and then to the
// widget it was meant for.
bool TInitialValueConflictForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == FirstImage || watched == FirstValue)
            FirstChoice->setChecked(true);
        else if (watched == SecondImage || watched == SecondValue)
            SecondChoice->setChecked(true);
    } else if (event->type() == QEvent::FocusIn) {
        // Entering the group with neither choice set sets the first; a click on a radio
        // button chooses that one itself.
        const bool byClick = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason &&
                             (watched == FirstChoice || watched == SecondChoice);
        if (!byClick && !FirstChoice->isChecked() && !SecondChoice->isChecked())
            FirstChoice->setChecked(true);
    }
    return QDialog::eventFilter(watched, event);
}

// An accelerator checks its choice but does not close the window. The key must be one character
// that fits one byte of the code page, because ChoiceForKey compares bytes; everything else, Enter
// and Esc among them, goes to QDialog.
void TInitialValueConflictForm::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed.size() == 1) {
        const std::string bytes = EncodeCodePage(typed);
        const int choice = bytes.size() == 1 ? choices_.ChoiceForKey(bytes[0]) : 0;
        if (choice == 1) {
            FirstChoice->setChecked(true);
            return;
        }
        if (choice == 2) {
            SecondChoice->setChecked(true);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

int TInitialValueConflictForm::Execute(const QString &typed, const QString &existing, const QImage &oldIcon,
                                       const QImage &existingIcon)
{
    setWindowTitle(Text(4854));
    OkButton->setText(Text(6002));
    CancelButton->setText(Text(6003));
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    for (QRadioButton *r : {FirstChoice, SecondChoice}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    OkButton->setEnabled(false);
    // Without an old icon the text takes over the picture's room and keeps its right edge: 64 +
    // 270 and 16 + 318 both end at 334. Both branches set the geometry because the form can be
    // asked again with the other case.
    const bool hasOld = !oldIcon.isNull();
    OldIconImage->setVisible(hasOld);
    if (hasOld) {
        OldIconImage->setPixmap(QPixmap::fromImage(oldIcon));
        OldIconLabel->setGeometry(64, 12, 270, 29);
        OldIconLabel->setText(Text(4855));
    } else {
        OldIconLabel->setGeometry(16, 12, 318, 29);
        OldIconLabel->setText(Text(4856));
    }
    FirstImage->setPixmap(QPixmap::fromImage(existingIcon));
    SecondImage->setPixmap(QPixmap::fromImage(existingIcon));
    // Kept in the member, not a local, because keyPressEvent looks up the accelerators there while
    // the window runs.
    choices_ = ValueConflictChoices(ToShortString(typed), ToShortString(existing));
    FirstValue->setText(ToQString(choices_.First));
    SecondValue->setText(ToQString(choices_.Second));
    CancelButton->setFocus();
    setResult(QDialog::Rejected);
    const int result = RunValueDialog(
        *this, AnswerForTest ? std::function<void()>([this] { AnswerForTest(*this); }) : nullptr, QDialog::Rejected);
    if (result != QDialog::Accepted)
        return 0;
    // Accepted with neither button checked answers 0, the same as cancelling.
    return FirstChoice->isChecked() ? 1 : SecondChoice->isChecked() ? 2 : 0;
}

} // namespace tamrie
