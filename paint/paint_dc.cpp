/*
 * Draws on a raster in logical coordinates, which Origin shifts to device pixels and ClipBox
 * limits to the picture and the optional clip. Thin lines and unfilled thin shapes are plotted
 * straight into the target, which keeps rubber bands cheap; wider or filled ones go through a
 * TCanvas on a copy of the touched area. Both ways honour Rop2 and the palette mapping. Drawing
 * ends by reporting its device rectangle through Changed, so that the owner can repaint.
 */
#include "paint/paint_dc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tamrie {

namespace {

// Rop2 works on the colour bits alone; alpha is masked off before and set to opaque afterwards, or
// an inverting mode could disturb it.
constexpr uint32_t kRgbBits = 0x00FFFFFFu;
// Lines longer than this go through the canvas, which cuts them to the picture first.
constexpr int kLongThinLine = 1 << 16;

// Right and bottom are exclusive: (5,2,1,8) gives x 1, y 2, width 4, height 6.
QRect BoxOf(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

// In device pixels and never beyond the target, so a point inside it may be used for scanLine
// directly. Without a target it is empty, which is why callers that test it first need no null
// check.
QRect TRasterDC::ClipBox() const
{
    if (!target_)
        return {};
    const QRect whole = target_->rect();
    return Clip ? Clip->intersected(whole) : whole;
}

bool TRasterDC::ThinPen() const { return Pen.style != TPenStyle::Clear && Pen.width <= 1; }

void TRasterDC::Changed(const QRect &device)
{
    if (OnChanged && !device.isEmpty())
        OnChanged(device);
}

// Draws on a copy of the part of the target that is inside the clip, then writes it back, so a
// shape cannot touch pixels outside. The callback must add the given shift to its logical
// coordinates: with Origin x -40 and the box at 10, logical 60 is device 20 and lands at 10 in the
// copy.
template <class Draw>
void TRasterDC::Through(QRect device, Draw draw)
{
    const QRect box = device.intersected(ClipBox());
    if (box.isEmpty())
        return;
    TRaster part(box.width(), box.height());
    // The old pixels are needed in the copy, because Rop2 combines with them and those the shape
    // leaves alone are written back too.
    for (int y = 0; y < box.height(); ++y) {
        const QRgb *src = target_->scanLine(box.top() + y) + box.left();
        std::copy(src, src + box.width(), part.scanLine(y));
    }
    TCanvas c(part);
    c.setStandardPalette(StandardPalette);
    c.setPen(Pen);
    c.setBrush(Brush);
    c.setRop2(Rop2);
    // Keeps a brush pattern aligned to the target and not to the box, so neighbouring pieces fit
    // together.
    c.setBrushOrigin(-box.topLeft());
    draw(c, Origin - box.topLeft());
    for (int y = 0; y < box.height(); ++y) {
        const QRgb *src = part.scanLine(y);
        std::copy(src, src + box.width(), target_->scanLine(box.top() + y) + box.left());
    }
    Changed(box);
}

void TRasterDC::ThinLine(QPoint from, QPoint to)
{
    // The same steps as the raster layer's lines, so a band shows exactly the pixels the
    // shape will have.
    const QRect clip = ClipBox();
    const uint32_t pen = Mapped(Pen.color) & kRgbBits;
    int x0 = from.x(), y0 = from.y();
    const int x1 = to.x(), y1 = to.y();
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int minX = std::min(x0, x1), maxX = std::max(x0, x1), minY = std::min(y0, y1), maxY = std::max(y0, y1);
    // The end point is left out, so joined lines plot their common point once, and a line of no
    // length draws nothing. From (0,0) to (4,2) the pixels are (0,0), (1,1), (2,1) and (3,2).
    while (x0 != x1 || y0 != y1) {
        if (clip.contains(x0, y0)) {
            QRgb *p = target_->scanLine(y0) + x0;
            *p = kOpaque | ApplyRop2(Rop2, pen, *p & kRgbBits);
        }
        // Both tests use the same e2, taken before err changes; this is what allows a diagonal
        // step in one pass.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    Changed(QRect(QPoint(minX, minY), QPoint(maxX, maxY)).intersected(clip));
}

void TRasterDC::LineTo(int x, int y)
{
    if (target_ && Pen.style != TPenStyle::Clear) {
        const QPoint a = PenPos + Origin, b = QPoint(x, y) + Origin;
        // Widened to 64 bits, as the difference of two far-apart int coordinates could overflow.
        // ThinLine walks each step even outside the clip, so its cost grows with the full length.
        const bool longLine = std::abs(int64_t{b.x()} - a.x()) > kLongThinLine || std::abs(int64_t{b.y()} - a.y()) > kLongThinLine;
        if (ThinPen() && !longLine) {
            ThinLine(a, b);
        } else {
            const int grow = std::max(1, Pen.width) / 2 + 2;
            // The extra one at the right and bottom makes up for BoxOf's exclusive ends; a
            // horizontal line would otherwise have no height of its own. A pen 5 wide grows the
            // box by 4.
            const QRect box = BoxOf(a.x(), a.y(), b.x(), b.y()).adjusted(-grow, -grow, grow + 1, grow + 1);
            const QPoint from = PenPos;
            Through(box, [&](TCanvas &c, QPoint shift) {
                c.moveTo(from.x() + shift.x(), from.y() + shift.y());
                c.lineTo(x + shift.x(), y + shift.y());
            });
        }
    }
    // The position moves even if nothing was drawn, so the next LineTo starts at the right place.
    PenPos = {x, y};
}

void TRasterDC::Rectangle(int left, int top, int right, int bottom)
{
    if (!target_)
        return;
    if (ThinPen() && Brush.kind == TBrush::Kind::Null) {
        QRect r = BoxOf(left, top, right, bottom).translated(Origin);
        if (r.width() <= 0 || r.height() <= 0)
            return;
        const QRect clip = ClipBox();
        const uint32_t pen = Mapped(Pen.color) & kRgbBits;
        auto plot = [&](int px, int py) {
            if (clip.contains(px, py)) {
                QRgb *p = target_->scanLine(py) + px;
                *p = kOpaque | ApplyRop2(Rop2, pen, *p & kRgbBits);
            }
        };
        // The last column and row inside the shape: for (2,3,7,6) they are 6 and 5.
        const int l = r.left(), t = r.top(), rr = r.left() + r.width() - 1, bb = r.top() + r.height() - 1;
        // Each outline pixel once, so that the second drawing takes the first away.
        const int xa = std::max(l, clip.left()), xb = std::min(rr, clip.right());
        // The loops run over the clipped range only, so a hugely zoomed rectangle costs no more
        // than its visible part. plot still tests each point, since the row or column itself may
        // be off the clip.
        for (int px = xa; px <= xb; ++px) {
            plot(px, t);
            if (bb != t)
                plot(px, bb);
        }
        // The sides begin and end one pixel inside, because the horizontal edges have already
        // drawn the corners.
        const int ya = std::max(t + 1, clip.top()), yb = std::min(bb - 1, clip.bottom());
        for (int py = ya; py <= yb; ++py) {
            plot(l, py);
            if (rr != l)
                plot(rr, py);
        }
        Changed(r.intersected(clip));
        return;
    }
    const int grow = std::max(1, Pen.width) / 2 + 2;
    const QRect box = BoxOf(left, top, right, bottom).translated(Origin).adjusted(-grow, -grow, grow, grow);
    Through(box, [&](TCanvas &c, QPoint s) { c.rectangle(left + s.x(), top + s.y(), right + s.x(), bottom + s.y()); });
}

void TRasterDC::ThinEllipse(const QRect &box)
{
    // The raster layer's ellipse with a one-pixel pen and no brush: the pixel centres inside
    // the ellipse touching the box, those with a neighbour outside it forming the outline.
    // Found a row at a time, so a band costs its outline and not its box.
    const int64_t l = box.left(), t = box.top(), r = l + box.width(), b = t + box.height();
    if (r - l <= 0 || b - t <= 0)
        return;
    const TEllipsePixels shape(l, t, r, b);
    const double cx = shape.cx, cy = shape.cy, ax = shape.ax, ay = shape.ay;
    auto inEllipse = [&shape](int64_t x, int64_t y) { return shape.contains(x, y); };
    // The run of a row inside the ellipse (empty: first > last).
    auto span = [&](int64_t y) -> std::pair<int64_t, int64_t> {
        if (y < t || y >= b)
            return {1, 0};
        // Needs one inside pixel to start from. Rounding the centre may just miss in a very narrow
        // row, so both neighbours are tried before the row counts as empty.
        int64_t c = static_cast<int64_t>(std::lround(cx));
        if (!inEllipse(c, y)) {
            if (inEllipse(c - 1, y))
                c = c - 1;
            else if (inEllipse(c + 1, y))
                c = c + 1;
            else
                return {1, 0};
        }
        const double ny = ay > 0 ? (y - cy) / ay : 0.0;
        // Held at zero, as rounding near the top or bottom row could make it negative and the
        // square root invalid.
        const double rest = std::max(0.0, 1.0 - ny * ny);
        const double half = ax > 0 ? ax * std::sqrt(rest) : 0.0;
        int64_t lo = std::max<int64_t>(l, static_cast<int64_t>(std::floor(cx - half)));
        int64_t hi = std::min<int64_t>(r - 1, static_cast<int64_t>(std::ceil(cx + half)));
        // The square root gives only an estimate. The loops below move both ends until they agree
        // with inEllipse, which alone decides which pixels belong.
        lo = std::min(lo, c);
        hi = std::max(hi, c);
        while (lo < c && !inEllipse(lo, y))
            ++lo;
        while (lo > l && inEllipse(lo - 1, y))
            --lo;
        while (hi > c && !inEllipse(hi, y))
            --hi;
        while (hi < r - 1 && inEllipse(hi + 1, y))
            ++hi;
        return {lo, hi};
    };
    const QRect clip = ClipBox();
    const uint32_t pen = Mapped(Pen.color) & kRgbBits;
    auto run = [&](int64_t y, int64_t xa, int64_t xb) {
        if (y < clip.top() || y > clip.bottom())
            return;
        xa = std::max<int64_t>(xa, clip.left());
        xb = std::min<int64_t>(xb, clip.right());
        QRgb *row = target_->scanLine(static_cast<int>(y));
        for (int64_t x = xa; x <= xb; ++x)
            row[x] = kOpaque | ApplyRop2(Rop2, pen, row[x] & kRgbBits);
    };
    // One row beyond the clip at each end is enough; run drops rows outside it.
    const int64_t y0 = std::max<int64_t>(t, clip.top() - 1), y1 = std::min<int64_t>(b - 1, clip.bottom() + 1);
    // Three neighbouring spans slide down together, so each row's span is worked out once.
    std::pair<int64_t, int64_t> above = span(y0 - 1), here = span(y0);
    for (int64_t y = y0; y <= y1; ++y) {
        const std::pair<int64_t, int64_t> below = span(y + 1);
        if (here.first <= here.second) {
            // Pixels whose four neighbours are all inside are not outline.
            const int64_t ia = std::max({here.first + 1, above.first, below.first});
            const int64_t ib = std::min({here.second - 1, above.second, below.second});
            // With this row 2..9, the one above 4..7 and the one below 1..10, the inner part is
            // 4..7, leaving 2..3 and 8..9 to draw. An empty neighbour (1, 0) forces ia above ib,
            // so the whole row is outline.
            if (ia > ib) {
                run(y, here.first, here.second);
            } else {
                run(y, here.first, ia - 1);
                run(y, ib + 1, here.second);
            }
        }
        above = here;
        here = below;
    }
    Changed(box.intersected(clip));
}

void TRasterDC::Ellipse(int left, int top, int right, int bottom)
{
    if (!target_)
        return;
    if (ThinPen() && Brush.kind == TBrush::Kind::Null) {
        ThinEllipse(BoxOf(left, top, right, bottom).translated(Origin));
        return;
    }
    const int grow = std::max(1, Pen.width) / 2 + 2;
    const QRect box = BoxOf(left, top, right, bottom).translated(Origin).adjusted(-grow, -grow, grow, grow);
    Through(box, [&](TCanvas &c, QPoint s) { c.ellipse(left + s.x(), top + s.y(), right + s.x(), bottom + s.y()); });
}

void TRasterDC::FillRect(const QRect &logical)
{
    if (!target_ || Brush.kind == TBrush::Kind::Null || logical.isEmpty())
        return;
    Through(logical.translated(Origin), [&](TCanvas &c, QPoint s) { c.fillRect(logical.translated(s)); });
}

TColorWord TRasterDC::GetPixel(int x, int y) const
{
    const QPoint d = QPoint(x, y) + Origin;
    if (!ClipBox().contains(d))
        return kInvalidColorWord;
    // The clip test before it also covers a missing target.
    return PixelToColorWord(target_->pixel(d.x(), d.y()));
}

// Writes the colour as it is, without Rop2; PlotWithPen is the one that combines.
void TRasterDC::SetPixel(int x, int y, TColorWord color)
{
    const QPoint d = QPoint(x, y) + Origin;
    if (!ClipBox().contains(d))
        return;
    target_->setPixel(d.x(), d.y(), Mapped(ColorWordToPixel(color)));
    Changed(QRect(d, QSize(1, 1)));
}

// Plots one pixel whatever the pen's width or style.
void TRasterDC::PlotWithPen(int x, int y)
{
    const QPoint d = QPoint(x, y) + Origin;
    if (!ClipBox().contains(d))
        return;
    QRgb *p = target_->scanLine(d.y()) + d.x();
    *p = kOpaque | ApplyRop2(Rop2, Mapped(Pen.color) & kRgbBits, *p & kRgbBits);
    Changed(QRect(d, QSize(1, 1)));
}

void TRasterDC::ReplaceColor(const QRect &logical, TColorWord from, TColorWord to)
{
    const QRect box = logical.translated(Origin).intersected(ClipBox());
    if (box.isEmpty())
        return;
    // Mapped the same way as SetPixel maps, so the search looks for the colour as it is stored.
    // Alpha is left out of the comparison.
    const uint32_t f = Mapped(ColorWordToPixel(from)) & kRgbBits;
    const QRgb t = Mapped(ColorWordToPixel(to));
    for (int y = box.top(); y <= box.bottom(); ++y) {
        QRgb *row = target_->scanLine(y);
        for (int x = box.left(); x <= box.right(); ++x)
            if ((row[x] & kRgbBits) == f)
                row[x] = t;
    }
    Changed(box);
}

bool TRasterDC::FloodFill(int x, int y, TColorWord color, TFloodKind kind)
{
    const QRect clip = ClipBox();
    const QPoint d = QPoint(x, y) + Origin;
    if (!clip.contains(d))
        return false;
    // With the whole picture open the fill can work in place, saving the copy out and back.
    if (clip == target_->rect()) {
        TCanvas c(*target_);
        c.setStandardPalette(StandardPalette);
        c.setBrush(Brush);
        const bool filled = c.floodFill(d.x(), d.y(), color, kind);
        if (filled)
            Changed(clip);
        return filled;
    }
    // Within a clip box the fill must not find its way round through pixels outside it, so it
    // runs on a copy of the box alone.
    bool filled = false;
    // Through runs the callback before it returns, so filled is set by then; the box cannot be
    // empty, as it contains the start point.
    Through(clip, [&](TCanvas &c, QPoint s) { filled = c.floodFill(x + s.x(), y + s.y(), color, kind); });
    return filled;
}

} // namespace tamrie
