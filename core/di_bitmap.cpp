/*
 * Copies a raster into a 24-bit bottom-up bitmap, describes it with a matching header, and paints
 * or prints it. Printing takes the snapshot once, works out its place on the paper from the
 * printer metrics, then draws the same pixels for each copy.
 */
#include "core/di_bitmap.h"

#include <QImage>
#include <QPainter>

namespace tamrie {

namespace {

// Writes the lowest byte first, so 296 becomes 40, 1, 0, 0. The caller must leave four bytes of
// room from `at`.
void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

// Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
TDIBitmap::TDIBitmap(const TRaster &bitmap)
    : width_(bitmap.width()), height_(bitmap.height()), rowSize_(((24 * bitmap.width() + 31) / 32) * 4)
{
    bits_.assign(static_cast<size_t>(rowSize_) * static_cast<size_t>(height_), 0);
    for (int row = 0; row < height_; ++row) {
        // Stored bottom-up: the picture's last line is the first row.
        uint8_t *out = bits_.data() + static_cast<size_t>(height_ - 1 - row) * static_cast<size_t>(rowSize_);
        const QRgb *line = bitmap.scanLine(row);
        for (int x = 0; x < width_; ++x) {
            out[3 * x] = static_cast<uint8_t>(qBlue(line[x]));
            out[3 * x + 1] = static_cast<uint8_t>(qGreen(line[x]));
            out[3 * x + 2] = static_cast<uint8_t>(qRed(line[x]));
        }
    }
}

// A positive height marks the rows as bottom-up, in line with how the constructor stores them.
// Fields not written stay zero, including the compression field, which means plain uncompressed
// pixels.
std::vector<uint8_t> TDIBitmap::Header() const
{
    std::vector<uint8_t> h(40, 0);
    Put32(h, 0, 40);
    Put32(h, 4, static_cast<uint32_t>(width_));
    Put32(h, 8, static_cast<uint32_t>(height_));
    h[12] = 1;
    h[14] = 24;
    Put32(h, 20, static_cast<uint32_t>(bits_.size()));
    return h;
}

void TDIBitmap::Draw(QPainter &painter, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx, int32_t sy,
                     int32_t sw, int32_t sh) const
{
    // A size of -1 means the default. The source is settled first because the target size falls
    // back to it.
    if (sw == -1)
        sw = width_;
    if (sh == -1)
        sh = height_;
    if (dw == -1)
        dw = sw;
    if (dh == -1)
        dh = sh;
    if (width_ == 0 || height_ == 0)
        return;
    // The rows lie bottom-up; the image over them is upside down and drawn mirrored back.
    const QImage stored(bits_.data(), width_, height_, rowSize_, QImage::Format_BGR888);
    // The first image only wraps bits_, while mirroring makes a separate flipped image, so the
    // stored rows stay as they are.
    const QImage upright = stored.mirrored(false, true);
    painter.drawImage(QRect(dx, dy, dw, dh), upright, QRect(sx, sy, sw, sh));
}

// Evens out the unprintable margins so that the usable area is centred on the paper, then fits the
// picture into it with its proportions kept.
TPrintPlacement PlacePrint(const TPrinterMetrics &m, int width, int height)
{
    TPrintPlacement p;
    // With physical 5000, res 4800 and offset 50, the margins are 50 and 150, so pos is 100 and
    // usable 4700. With offset 150 the margins swap: pos is 0 and usable is again 4700.
    auto balance = [](int offset, int physical, int res, int &pos, int &usable) {
        const int left = offset;
        const int right = physical - res - left;
        if (left < right) {
            pos = right - left;
            usable = res - (right - left);
        } else {
            pos = 0;
            usable = res - (left - right);
        }
    };
    balance(m.PhysicalOffsetX, m.PhysicalWidth, m.HorzRes, p.X, p.UsableWidth);
    balance(m.PhysicalOffsetY, m.PhysicalHeight, m.VertRes, p.Y, p.UsableHeight);
    // Avoids dividing by zero; the position and usable size are already filled in by then.
    if (width <= 0 || height <= 0)
        return p;
    const double sx = static_cast<double>(p.UsableWidth) / width;
    const double sy = static_cast<double>(p.UsableHeight) / height;
    // The smaller scale wins. A 400 by 300 picture in a 4700 by 6000 area has scales 11.75 and 20,
    // so it becomes 4700 by 3525.
    if (sx >= sy) {
        p.FittedHeight = p.UsableHeight;
        p.FittedWidth = static_cast<int>(width * sy);
    } else {
        p.FittedWidth = p.UsableWidth;
        p.FittedHeight = static_cast<int>(height * sx);
    }
    return p;
}

// Returns false only when no printer was chosen, before any document is started.
bool PrintBitmap(const QString &title, const TRaster &bitmap, bool fit)
{
    std::unique_ptr<TPrinterDevice> printer = PrinterProviderSlot::get().ChoosePrinter();
    if (!printer)
        return false;
    const TDIBitmap snapshot(bitmap);
    const TPrintPlacement at = PlacePrint(printer->Metrics(), snapshot.Width(), snapshot.Height());
    printer->StartDoc(title);
    // A copy count below one still prints once.
    const int copies = printer->Copies() < 1 ? 1 : printer->Copies();
    for (int copy = 0; copy < copies; ++copy) {
        // Without a painter the drawing is skipped, but the page is still ended.
        if (QPainter *painter = printer->StartPage()) {
            if (fit)
                snapshot.Draw(*painter, at.X, at.Y, at.FittedWidth, at.FittedHeight, 0, 0, -1, -1);
            else
                snapshot.Draw(*painter, at.X, at.Y, -1, -1, 0, 0, -1, -1);
        }
        printer->EndPage();
    }
    printer->EndDoc();
    return true;
}

} // namespace tamrie
