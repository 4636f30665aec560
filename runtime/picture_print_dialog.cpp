#include "runtime/picture_print_dialog.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <optional>

#include "platform/host.h"

namespace tamrie {

namespace {

// The resolution the printer prints at on its own (the PDF writer's 1200 dots per inch).
int NativeResolution(const QPrinter &printer)
{
    QPrinter native(QPrinter::HighResolution);
    native.setOutputFormat(printer.outputFormat());
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
        native.setPrinterName(printer.printerName());
    return native.resolution();
}

// The printer runs at the screen's resolution: one picture pixel is one screen pixel on paper,
// so a print at 100 % is as large as the window shows it (a printer's own 600 or 1200 dots per
// inch would shrink a program row to a few millimetres).
class TQtPrinterDevice : public TPrinterDevice {
public:
    TQtPrinterDevice(const QString &pdfFile, const TPrintDialogRequest &chosen)
        : printer_(QPrinter::ScreenResolution), copies_(std::max(chosen.Copies, 1))
    {
        if (!chosen.PrinterName.isEmpty())
            printer_.setPrinterName(chosen.PrinterName);
        if (chosen.PaperSize >= 0)
            printer_.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(chosen.PaperSize)));
        printer_.setPageOrientation(chosen.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        const QString file = !pdfFile.isEmpty() ? pdfFile : chosen.OutputFile;
        if (!file.isEmpty()) {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setOutputFileName(file);
        }
        // The copies are pages of their own (the callers repeat each page), not a count for the
        // driver, which would multiply them once more.
        printer_.setCopyCount(1);
        deviceDpi_ = NativeResolution(printer_);
    }

    TPrinterMetrics Metrics() const override
    {
        const QRectF paper = printer_.paperRect(QPrinter::DevicePixel);
        const QRectF page = printer_.pageRect(QPrinter::DevicePixel);
        TPrinterMetrics m;
        m.PhysicalOffsetX = static_cast<int>(page.left() - paper.left());
        m.PhysicalOffsetY = static_cast<int>(page.top() - paper.top());
        m.PhysicalWidth = static_cast<int>(paper.width());
        m.PhysicalHeight = static_cast<int>(paper.height());
        m.HorzRes = static_cast<int>(page.width());
        m.VertRes = static_cast<int>(page.height());
        m.LayoutDpi = printer_.resolution();
        m.DeviceDpi = deviceDpi_;
        return m;
    }
    int Copies() const override { return copies_; }
    bool StartDoc(const QString &title) override
    {
        printer_.setDocName(title);
        return true;
    }
    QPainter *StartPage() override
    {
        if (!painter_) {
            painter_.emplace();
            if (!painter_->begin(&printer_)) {
                painter_.reset();
                return nullptr;
            }
        } else if (!printer_.newPage()) {
            return nullptr;
        }
        return &*painter_;
    }
    void EndPage() override {}
    void EndDoc() override
    {
        if (painter_)
            painter_->end();
        painter_.reset();
    }

private:
    QPrinter printer_;
    std::optional<QPainter> painter_;
    int copies_;
    int deviceDpi_ = 0;
};

} // namespace

std::unique_ptr<TPrinterDevice> TQtPrinterProvider::ChoosePrinter()
{
    TPrintDialogRequest request;
    if (!CurrentHost().PrintDialog(request))
        return nullptr;
    return std::make_unique<TQtPrinterDevice>(pdfFile_, request);
}

void InstallPrinterProvider()
{
    static TQtPrinterProvider provider;
    PrinterProviderSlot::install(&provider);
}

} // namespace tamrie
