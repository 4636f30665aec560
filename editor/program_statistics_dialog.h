// The statistics dialog of the Programming page: the program file's name and size and the
// counts of the program in memory.
#pragma once

#include <QDialog>
#include <functional>

#include "editor/program_statistics.h"

class QLabel;
class QPushButton;

namespace tamrie {

class TProgramStatisticsForm : public QDialog {
public:
    explicit TProgramStatisticsForm(QWidget *parent = nullptr);

    // Fills the dialog for the document's program and shows it modally.
    void Execute();
    // Fills the labels without showing the dialog.
    void Fill(const QString &fullName, const TProgramStatistics &stats);

    QLabel *NameValue() const { return values_[0]; }
    QLabel *SizeValue() const { return values_[1]; }
    QLabel *ElementsValue() const { return values_[2]; }
    QLabel *CellsValue() const { return values_[3]; }
    QLabel *LinesValue() const { return values_[4]; }
    QLabel *HelpersValue() const { return values_[5]; }
    QPushButton *OkButton() const { return ok_; }

    // Tests answer in place of the modal loop.
    std::function<void(TProgramStatisticsForm &)> AnswerForTest;

private:
    QLabel *values_[6]{};
    QPushButton *ok_ = nullptr;
    int valueLeft_ = 0;
};

} // namespace tamrie
