// The program print dialog ("Druk"): prints the selected part of the program (or all of it)
// as rows of icons, on a printer or into BMP files, at a scale of 50 to 500 % or the printer
// page's width, with a frame, page numbers and three economies of ink; the first page is shown
// in the dialog. The pages come from program_print.h.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

#include "core/di_bitmap.h"
#include "editor/program_print.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace tamrie {

class TSlider;

class TProgramPrintForm : public QDialog {
public:
    explicit TProgramPrintForm(QWidget *parent = nullptr);
    ~TProgramPrintForm() override;

    // Lays out the first page of the selection [from, to) (either order), sizes the window to
    // it and shows it modally. Tag: 1 for the whole program, 0 for a selection.
    void Execute(int32_t from, int32_t to);
    int Tag = 0;

    // Execute's set-up without showing the window (tests).
    void Begin(int32_t from, int32_t to);
    // The Print button: the pages go to the target; the window closes.
    void PrintClick();
    // The Set-up button: a printer is chosen (its page decides the fit to width).
    void SetupClick();

    TPrintOptions Options() const;
    const TRaster &PagePicture() const { return page_.Page; }
    int PrintScale() const { return scale_; }
    TSlider *ScaleSlider() const { return slider_; }
    QCheckBox *Check(int text) const; // by the caption's UI text (4606, 4608-4612)
    QRadioButton *FileRadio() const { return fileRadio_; }
    QLabel *ScaleLabel() const { return scaleLabel_; }
    QLabel *SizeLabel() const { return sizeLabel_; }
    // Pages written or printed by the last Print.
    int PagesPrinted() const { return pagesPrinted_; }

private:
    void Relayout();
    void ShowScale();
    void ApplyFitWidth();
    int HeightLimit() const;
    TPrinterMetrics Metrics() const;

    QGroupBox *targetGroup_;
    QRadioButton *printerRadio_;
    QRadioButton *fileRadio_;
    QPushButton *browseButton_;
    QPushButton *printButton_;
    QPushButton *cancelButton_;
    QPushButton *setupButton_;
    QCheckBox *frameCheck_, *noOrangeCheck_, *noBlackCheck_, *noEmptyFieldsCheck_, *pageNumbersCheck_, *fitWidthCheck_;
    TSlider *slider_;
    QLabel *scaleCaption_;
    QLabel *scaleLabel_;
    QLabel *sizeLabel_;
    QScrollArea *previewArea_;
    QLabel *preview_;

    std::unique_ptr<TPrinterDevice> printer_;
    TPageLayout page_;
    int32_t first_ = 0;
    int32_t last_ = -1;
    int scale_ = 100;
    bool updating_ = false;
    int pagesPrinted_ = 0;
    QString lastFileName_;
};

// The print items of the main window and the view: the whole program (the selection set to
// all of it while the dialog is open, then put back) or the selected block.
void PrintProgramOrSelection(TProgramPrintForm &form, bool whole);

} // namespace tamrie
