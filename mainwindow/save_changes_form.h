// The save-changes window: two lines of text beside a question picture, Yes and No, and Cancel
// beside them or in No's place (the layout of save_changes.h).
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace tamrie {

class TSaveChangesForm : public QDialog {
public:
    explicit TSaveChangesForm(QWidget *parent = nullptr);
    // Shows the question modally, centred over the active window, focus on Yes; the modal
    // result: SaveChangesYes, SaveChangesNo or SaveChangesCancel (also for Esc).
    int Execute(const QString &line1, const QString &line2, bool withCancel, bool cancelInsteadOfNo);

    QLabel *Line1 = nullptr;
    QLabel *Line2 = nullptr;
    QLabel *Picture = nullptr;
    QPushButton *YesButton = nullptr;
    QPushButton *NoButton = nullptr;
    QPushButton *CancelButton = nullptr;
    // Runs instead of the modal loop while the window is shown (tests): it presses keys or
    // buttons; Execute then returns the result they left.
    std::function<void(TSaveChangesForm &)> AnswerForTest;

protected:
    void reject() override;
};

} // namespace tamrie
