#include "runtime/picture_print_dialog.h"

#include <QPainter>
#include <QPrinter>
#include <optional>

#include "platform/host.h"

namespace tamrie {

namespace {

class TQtPrinterDevice : public TPrinterDevice {
public:
    TQtPrinterDevice(const QString &pdfFile, int copies) : printer_(QPrinter::HighResolution), copies_(copies)
    {
        if (!pdfFile.isEmpty()) {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setOutputFileName(pdfFile);
        }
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
};

} // namespace

std::unique_ptr<TPrinterDevice> TQtPrinterProvider::ChoosePrinter()
{
    TPrintDialogRequest request;
    if (!CurrentHost().PrintDialog(request))
        return nullptr;
    return std::make_unique<TQtPrinterDevice>(pdfFile_, request.Copies);
}

void InstallPrinterProvider()
{
    static TQtPrinterProvider provider;
    PrinterProviderSlot::install(&provider);
}

} // namespace tamrie
