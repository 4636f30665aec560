// Pictures on paper: a 24-bit snapshot of a picture that can be stretched onto any painter
// (the printer's colour format need not be the screen's), and the one-call print of a picture
// on one page per copy, with its margins balanced and fitted to the usable part of the sheet.
//
// The printer itself is a device of the window layer: the engine asks the installed printer
// provider for one (which shows the print dialog) and draws through TPrinterDevice.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/service_slot.h"
#include "platform/raster.h"

class QPainter;

namespace tamrie {

// A device-independent 24-bit snapshot, rows bottom-up, blue-green-red, each row padded to a
// multiple of 4 bytes.
class TDIBitmap {
public:
    explicit TDIBitmap(const TRaster &bitmap);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Bytes of one stored row: ((24 * width + 31) div 32) * 4.
    int RowSize() const { return rowSize_; }
    const std::vector<uint8_t> &Bits() const { return bits_; }
    // The 40-byte info header of the snapshot (24 bits, no compression, positive height).
    std::vector<uint8_t> Header() const;

    // Stretches the source rectangle onto the destination rectangle. A source size of -1 is
    // the snapshot's size; a destination size of -1 is the (resolved) source size.
    void Draw(QPainter &painter, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx, int32_t sy, int32_t sw,
              int32_t sh) const;

private:
    int width_ = 0;
    int height_ = 0;
    int rowSize_ = 0;
    std::vector<uint8_t> bits_;
};

// What the layout of a print needs to know of the printer, in printer pixels.
struct TPrinterMetrics {
    int PhysicalOffsetX = 0;
    int PhysicalOffsetY = 0;
    int PhysicalWidth = 0;
    int PhysicalHeight = 0;
    int HorzRes = 0;
    int VertRes = 0;
    // The resolution the sizes above are measured in and the printer's own, in dots per inch
    // (0 when not known): lengths given in the printer's dots are converted by them.
    int LayoutDpi = 0;
    int DeviceDpi = 0;
};

// Where a picture of width x height lands on the printable area: equal margins on both sides
// of the sheet, fitted keeping the aspect ratio on one axis (not centred on the other).
struct TPrintPlacement {
    int X = 0;
    int Y = 0;
    int UsableWidth = 0;
    int UsableHeight = 0;
    int FittedWidth = 0;
    int FittedHeight = 0;
};
TPrintPlacement PlacePrint(const TPrinterMetrics &metrics, int width, int height);

// A printer chosen in the print dialog, for one document.
class TPrinterDevice {
public:
    virtual ~TPrinterDevice() = default;
    virtual TPrinterMetrics Metrics() const = 0;
    // Copies the dialog returned.
    virtual int Copies() const = 0;
    virtual bool StartDoc(const QString &title) = 0;
    // The painter of the new page; null when the page could not be started.
    virtual QPainter *StartPage() = 0;
    virtual void EndPage() = 0;
    virtual void EndDoc() = 0;
};

// The window layer installs one: it shows the print dialog and gives the chosen printer, or
// null when the dialog was cancelled. Without one nothing is ever printed.
class TPrinterProvider {
public:
    virtual ~TPrinterProvider() = default;
    // A provider without printers (the unattended run's) has none to choose.
    virtual std::unique_ptr<TPrinterDevice> ChoosePrinter() { return nullptr; }
};
using PrinterProviderSlot = TServiceSlot<TPrinterProvider>;

// Shows the print dialog; on confirmation prints the picture, one page per copy, fitted to the
// usable area when fit is set, else one printer pixel a picture pixel. True when it printed.
bool PrintBitmap(const QString &title, const TRaster &bitmap, bool fit);

} // namespace tamrie
