// The question asked for each use in the confirming pass of a renaming: replace this one, all
// the rest, not this one, or stop.
#pragma once

#include <QDialog>
#include <functional>

#include "editor/value_rename.h"

class QLabel;
class QPushButton;

namespace tamrie {

class TReplaceConfirmForm : public QDialog {
public:
    explicit TReplaceConfirmForm(QWidget *parent = nullptr);
    // Shows the question modally, centred on the screen; Esc is Cancel.
    TReplaceAnswer Execute();

    QLabel *Picture = nullptr;
    QLabel *Question = nullptr;
    QPushButton *YesButton = nullptr;
    QPushButton *AllButton = nullptr;
    QPushButton *NoButton = nullptr;
    QPushButton *CancelButton = nullptr;
    // Runs instead of the modal loop while the window is shown (tests).
    std::function<void(TReplaceConfirmForm &)> AnswerForTest;
};

// The one question window of the program, made on first use.
TReplaceConfirmForm &ReplaceConfirmForm();

} // namespace tamrie
