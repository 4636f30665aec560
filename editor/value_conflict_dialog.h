// The initial-value question: the name typed for a value icon names an icon whose initial value
// differs; the user chooses which value stays. Both choices carry an accelerator key.
#pragma once

#include <QDialog>
#include <QImage>
#include <functional>

#include "editor/value_questions.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace tamrie {

class TInitialValueConflictForm : public QDialog {
public:
    explicit TInitialValueConflictForm(QWidget *parent = nullptr);
    // Asks modally: 1 the typed value stays, 2 the existing value, 0 cancelled. oldIcon: the
    // icon as it was (a null image hides it: the icon is new).
    int Execute(const QString &typed, const QString &existing, const QImage &oldIcon, const QImage &existingIcon);

    QLabel *OldIconImage = nullptr;
    QLabel *OldIconLabel = nullptr;
    QRadioButton *FirstChoice = nullptr;
    QRadioButton *SecondChoice = nullptr;
    QLabel *FirstImage = nullptr;
    QLabel *SecondImage = nullptr;
    QLabel *FirstValue = nullptr;
    QLabel *SecondValue = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;
    // Runs instead of the modal loop while the window is shown (tests).
    std::function<void(TInitialValueConflictForm &)> AnswerForTest;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ChoiceChecked();
    TValueConflictChoices choices_;
};

} // namespace tamrie
