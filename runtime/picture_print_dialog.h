// The printer of the window layer behind PrintBitmap: the print dialog is asked through the
// host (in the unattended mode it is declined, so nothing blocks), then the page goes to the
// system's printer, or into a PDF file when one is named (tests, print to file).
#pragma once

#include <QString>
#include <memory>

#include "core/di_bitmap.h"

namespace tamrie {

class TQtPrinterProvider : public TPrinterProvider {
public:
    // An empty name prints on the system's default printer.
    explicit TQtPrinterProvider(QString pdfFile = QString()) : pdfFile_(std::move(pdfFile)) {}
    std::unique_ptr<TPrinterDevice> ChoosePrinter() override;

private:
    QString pdfFile_;
};

// Installs one process-wide provider that prints on the system's printer.
void InstallPrinterProvider();

} // namespace tamrie
