// The program's own message box: the text poured into up to 20 lines of labels, Yes and No or a
// single OK, kept clear of the program icon that blinks after a run error.
#pragma once

#include <QDialog>
#include <QRect>
#include <QStringList>
#include <functional>

class QPushButton;

namespace tamrie {

// The characters at which a line may break.
bool SplitMessageLine(QChar ch);

// The lines of the box: a space never starts a line; a line that grows wider than maxWidth
// breaks after its last break character (when it holds more than one character), else before
// its last character. At most 20 lines; the rest is dropped.
QStringList SplitMessageLines(const QString &text, int maxWidth, const std::function<int(const QString &)> &width);

class TMessageBoxForm : public QDialog {
public:
    explicit TMessageBoxForm(QWidget *parent = nullptr);
    // Shows text under caption; true when the person chose OK or Yes. blinkRect: the blinking
    // program icon in screen coordinates (empty when none blinks).
    bool Execute(const QString &text, const QString &caption, bool yesNo, const QRect &blinkRect = {});
    // The lines and the window's place of the last Execute, for tests.
    QStringList LastLines;

    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;
    // Runs instead of the modal loop (tests): the answer.
    std::function<bool(TMessageBoxForm &)> AnswerForTest;
};

} // namespace tamrie
