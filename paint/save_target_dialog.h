// The question which of two files a Save of the picture editor writes: the file the bank was
// read from, or the one asked for.
#pragma once

#include <QDialog>

class QRadioButton;

namespace tamrie {

class TSaveTargetForm : public QDialog {
public:
    TSaveTargetForm(const QString &first, const QString &second, QWidget *parent = nullptr);

    // 0 the first file, 1 the second, 2 cancelled.
    int Choice() const;
    QRadioButton *Option(int i) const { return options_[i]; }

private:
    QRadioButton *options_[2];
};

// Shows the dialog: 0 the first file, 1 the second, 2 cancelled (also by the close box).
int ChooseSaveTarget(const QString &first, const QString &second, QWidget *parent = nullptr);

} // namespace tamrie
