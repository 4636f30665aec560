// The small status window every online action shows: a coloured status line, an optional memo
// with the service's own message, and an OK button.
#pragma once

#include <QColor>
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tamrie {

class TOnlineStatusDialog : public QDialog {
public:
    explicit TOnlineStatusDialog(QWidget *owner = nullptr);

    void SetStatus(const QString &text, const QColor &panel, const QColor &textColour);
    // 0: the status line alone; 1: with the OK button; 2: with the memo and the OK button.
    void SetLayout(int mode);
    void SetMemoText(const QString &text);

    // The colours of working, failing and succeeding.
    void ShowWorking(const QString &text);
    void ShowError(const QString &text);
    void ShowSuccess(const QString &text);

    QString StatusText() const;
    QString MemoText() const;
    bool MemoShown() const;
    QPushButton *OkButton() const { return ok_; }

private:
    QLabel *status_;
    QPlainTextEdit *memo_;
    QPushButton *ok_;
};

} // namespace tamrie
