/*
 * Draws lines, shapes, fills and blits on a canvas's raster. A line or shape is first collected as
 * sets of covered pixels, one for the pen and one for the inside, and paint then combines each
 * covered pixel with the target once, so overlapping pen stamps cannot undo each other under an
 * XOR mode. Lines run from TraceLine through Bresenham to stampPen, which adds pen discs to a set.
 * Flood fill also collects before it paints, but writes the brush directly, while blits hand the
 * canvas's colours and brush to the raster functions through blitOptions. The pen position is
 * shared state that lineTo reads and moves.
 */
#include "platform/raster_draw.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tamrie {

// The box is half-open, and centre and half-axes are measured between pixel positions. For left 0
// and right 5 the centre is 2 and the half-axis 2, so columns 0 and 4 lie exactly on the curve.
TEllipsePixels::TEllipsePixels(int64_t left, int64_t top, int64_t right, int64_t bottom)
    : l(left), t(top), r(right), b(bottom), cx((left + right - 1) / 2.0), cy((top + bottom - 1) / 2.0),
      ax((right - left - 1) / 2.0), ay((bottom - top - 1) / 2.0)
{
}

bool TEllipsePixels::contains(int64_t x, int64_t y) const
{
    if (x < l || x >= r || y < t || y >= b)
        return false;
    // A box one pixel wide or high has a half-axis of 0. Its term becomes 0 instead of a division
    // by zero, and the other axis alone decides.
    const double nx = ax > 0 ? (x - cx) / ax : 0.0;
    const double ny = ay > 0 ? (y - cy) / ay : 0.0;
    if (ax <= 0 && x != static_cast<int64_t>(std::lround(cx)))
        return false;
    if (ay <= 0 && y != static_cast<int64_t>(std::lround(cy)))
        return false;
    // The small allowance keeps pixels on the curve when rounding lifts the sum just above 1.
    return nx * nx + ny * ny <= 1.0 + 1e-9;
}

// A set of target pixels, limited to the target and to a window of it that holds every pixel
// a shape can cover: a short line on a large picture needs no set the size of the picture.
struct TCanvas::TCover {
    // The window's right and bottom are inclusive, hence the -1 for a set over the whole target.
    TCover(int w, int h) : TCover(w, h, 0, 0, int64_t{w} - 1, int64_t{h} - 1) {}
    // With w = 100, left -5 and right 10 give wx 0 and ww 11; a window wholly beyond the right
    // side gives wx 100 and ww 0. The initialisers of ww and wh read wx and wy, so those must stay
    // declared before them.
    TCover(int w, int h, int64_t left, int64_t top, int64_t right, int64_t bottom)
        : width(w), height(h), wx(static_cast<int>(std::clamp<int64_t>(left, 0, w))),
          wy(static_cast<int>(std::clamp<int64_t>(top, 0, h))),
          ww(static_cast<int>(std::clamp<int64_t>(right + 1, 0, w)) - wx),
          wh(static_cast<int>(std::clamp<int64_t>(bottom + 1, 0, h)) - wy)
    {
        // A right side lying left of the left side gives a negative size, which would turn into a
        // huge allocation when cast to size_t.
        ww = std::max(ww, 0);
        wh = std::max(wh, 0);
        bits.assign(static_cast<size_t>(ww) * static_cast<size_t>(wh), 0);
    }
    bool inside(int64_t x, int64_t y) const { return x >= wx && y >= wy && x < wx + ww && y < wy + wh; }
    // Valid only for a pixel that passes inside(): the offset counts from the window's corner, not
    // the target's.
    size_t at(int64_t x, int64_t y) const
    {
        return static_cast<size_t>(y - wy) * static_cast<size_t>(ww) + static_cast<size_t>(x - wx);
    }
    void add(int64_t x, int64_t y)
    {
        // Pixels outside the window are dropped, so callers may add without clipping first.
        if (!inside(x, y))
            return;
        bits[at(x, y)] = 1;
        x0 = std::min(x0, static_cast<int>(x));
        x1 = std::max(x1, static_cast<int>(x));
        y0 = std::min(y0, static_cast<int>(y));
        y1 = std::max(y1, static_cast<int>(y));
    }
    // Pixels xa..xb of row y, all inside.
    void addRun(int64_t y, int64_t xa, int64_t xb)
    {
        // Nothing is checked here: the caller must clip the run to the window and make sure that
        // xa <= xb, as stampPen does.
        uint8_t *row = bits.data() + at(xa, y);
        std::fill(row, row + (xb - xa) + 1, uint8_t{1});
        x0 = std::min(x0, static_cast<int>(xa));
        x1 = std::max(x1, static_cast<int>(xb));
        y0 = std::min(y0, static_cast<int>(y));
        y1 = std::max(y1, static_cast<int>(y));
    }
    bool has(int64_t x, int64_t y) const { return inside(x, y) && bits[at(x, y)] != 0; }
    int width, height;
    // The window: wx..wx+ww-1, wy..wy+wh-1.
    int wx, wy, ww, wh;
    std::vector<uint8_t> bits;
    // The box around every pixel added (empty while x1 < x0).
    int x0 = std::numeric_limits<int>::max(), y0 = std::numeric_limits<int>::max();
    // These starting values let the first add set all four sides. They also let paint merge an
    // empty box by min and max without effect, and loop zero times when nothing was added.
    int x1 = -1, y1 = -1;
};

namespace {

constexpr uint32_t kRgbBits = 0x00FFFFFFu;

// Steps from (x0, y0) towards (x1, y1) and visits every pixel but the last.
template <class Visit>
void Bresenham(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Visit visit)
{
    // dx is positive and dy negative, so err holds the balance of both axes. From (0, 0) to (3, 1)
    // it starts at 2 and the visits are (0, 0), (1, 0) and (2, 1). Equal ends visit nothing.
    const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const int64_t dy = -(y1 > y0 ? y1 - y0 : y0 - y1);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int64_t err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        visit(x0, y0);
        // Both tests use the value from before either step, so that one pass can move diagonally.
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Lines up to this long are stepped whole, so their pixels are exactly those of the full
// line; longer ones (far-off coordinates from a program) are first cut to the picture grown by
// the margin, which keeps the work bounded at the price of a pixel's difference in rounding.
constexpr int64_t kLongLine = int64_t{1} << 16;

// Visits the pixels from the first point up to, but not including, the last, unless the far end
// was cut off. The margin must be wide enough that a pen centred beyond it cannot reach the
// picture.
template <class Visit>
void TraceLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width, int height, int64_t margin, Visit visit)
{
    const int64_t extent = std::max(x1 > x0 ? x1 - x0 : x0 - x1, y1 > y0 ? y1 - y0 : y0 - y1);
    if (extent <= kLongLine) {
        Bresenham(x0, y0, x1, y1, visit);
        return;
    }
    // Liang-Barsky against the grown picture.
    const double lo[2] = {static_cast<double>(-margin), static_cast<double>(-margin)};
    const double hi[2] = {static_cast<double>(width - 1 + margin), static_cast<double>(height - 1 + margin)};
    const double p0[2] = {static_cast<double>(x0), static_cast<double>(y0)};
    const double d[2] = {static_cast<double>(x1 - x0), static_cast<double>(y1 - y0)};
    double t0 = 0.0, t1 = 1.0;
    for (int k = 0; k < 2; ++k) {
        // A line parallel to this side pair has no crossing to divide by: it is either outside for
        // its whole length or not limited by this axis.
        if (d[k] == 0.0) {
            if (p0[k] < lo[k] || p0[k] > hi[k])
                return;
            continue;
        }
        // The fractions of the line at which it enters and leaves this pair of sides. For x from
        // -100000 to 100000, width 100 and margin 10, they are 0.49995 and 0.500545, which cut the
        // line to x = -10..109.
        double a = (lo[k] - p0[k]) / d[k], b = (hi[k] - p0[k]) / d[k];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    // Entering after leaving means that the line misses the grown picture altogether.
    if (t0 > t1)
        return;
    const int64_t cx0 = std::llround(p0[0] + t0 * d[0]), cy0 = std::llround(p0[1] + t0 * d[1]);
    const int64_t cx1 = std::llround(p0[0] + t1 * d[0]), cy1 = std::llround(p0[1] + t1 * d[1]);
    Bresenham(cx0, cy0, cx1, cy1, visit);
    // A cut end lies inside the line, so its pixel belongs to it.
    if (t1 < 1.0)
        visit(cx1, cy1);
}

} // namespace

// The code less one is a truth table of four bits, one for each pairing of pen bit p and target
// bit d. Code 7 gives table 6, so bits 1 and 2 are set and the result is ~p & d | p & ~d, an XOR.
uint32_t ApplyRop2(int rop2, uint32_t p, uint32_t d)
{
    // An unknown code draws as a plain copy of the pen; without this the shifted table could
    // select any mixture.
    if (rop2 < R2_BLACK || rop2 > R2_WHITE)
        rop2 = R2_COPYPEN;
    const unsigned table = static_cast<unsigned>(rop2 - 1);
    uint32_t r = 0;
    if (table & 1u) r |= ~p & ~d;
    if (table & 2u) r |= ~p & d;
    if (table & 4u) r |= p & ~d;
    if (table & 8u) r |= p & d;
    return r & kRgbBits;
}

// On a standard-palette canvas every colour must pass through here before it is drawn or compared,
// or the picture would hold or seek colours outside the 17 entries.
QRgb TCanvas::mapped(QRgb c) const { return standardPalette_ ? NearestPalettePixel(c) : (c | kOpaque); }

TBlitOptions TCanvas::blitOptions() const
{
    TBlitOptions o;
    o.brush = brush_;
    // Only a solid brush has its colour matched here; the other kinds are passed on as they are.
    if (o.brush.kind == TBrush::Kind::Solid)
        o.brush.color = mapped(o.brush.color);
    o.brushOrigin = brushOrigin_;
    o.textColor = mapped(textColor_);
    o.backColor = mapped(backColor_);
    // A source with no canvas of its own gets this canvas's background; bitBlt from another canvas
    // replaces it.
    o.sourceBackColor = mapped(backColor_);
    return o;
}

TColorWord TCanvas::getPixel(int x, int y) const
{
    if (!target_->contains(x, y))
        return kInvalidColorWord;
    return PixelToColorWord(target_->pixel(x, y));
}

TColorWord TCanvas::setPixel(int x, int y, TColorWord color)
{
    if (!target_->contains(x, y))
        return kInvalidColorWord;
    // The word returned is the colour really stored. On a standard-palette canvas (250, 250, 250)
    // is written, and reported, as (255, 255, 255). The drawing mode plays no part.
    const QRgb p = mapped(ColorWordToPixel(color));
    target_->setPixel(x, y, p);
    return PixelToColorWord(p);
}

int TCanvas::penWidth() const
{
    // A pen this wide, centred anywhere on the picture, already covers all of it, so a larger
    // width would only add work. A 100 by 50 picture gives 302. Zero and negative widths draw as
    // 1.
    const int64_t limit = 2 * (static_cast<int64_t>(target_->width()) + target_->height()) + 2;
    return static_cast<int>(std::clamp<int64_t>(pen_.width, 1, limit));
}

// Adds the pen's mark at one point to the cover; nothing reaches the target until paint runs.
void TCanvas::stampPen(TCover &cover, int x, int y, int width) const
{
    if (width <= 1) {
        cover.add(x, y);
        return;
    }
    // A round pen: the pixels of a disc of the pen's diameter around the point, filled a row
    // at a time and only where they fall on the picture.
    const double c = (width - 1) / 2.0;
    // For width 4 the centre c is 1.5 and r2 is 4, so the four rows hold 2, 4, 4 and 2 pixels.
    const double r2 = (width / 2.0) * (width / 2.0);
    // An even width has no middle pixel and reaches one further left and up: width 4 at x = 10
    // covers 8..11.
    const int64_t left = static_cast<int64_t>(x) - width / 2, top = static_cast<int64_t>(y) - width / 2;
    // The half-open ranges of disc columns and rows that fall in the cover's window.
    const int64_t i0 = std::max<int64_t>(0, cover.wx - left), i1 = std::min<int64_t>(width, cover.wx + cover.ww - left);
    const int64_t j0 = std::max<int64_t>(0, cover.wy - top), j1 = std::min<int64_t>(width, cover.wy + cover.wh - top);
    if (i0 >= i1 || j0 >= j1)
        return;
    for (int64_t j = j0; j < j1; ++j) {
        const double dy2 = (j - c) * (j - c);
        auto in = [&](int64_t i) { return (i - c) * (i - c) + dy2 <= r2; };
        const double rest = r2 - dy2;
        if (rest < 0)
            continue;
        const double half = std::sqrt(rest);
        int64_t lo = static_cast<int64_t>(std::ceil(c - half)), hi = static_cast<int64_t>(std::floor(c + half));
        // The square root can round to the wrong side of a pixel. These four loops move both ends
        // until they agree exactly with the in() test, so the run equals a pixel-by-pixel check.
        while (lo > 0 && in(lo - 1))
            --lo;
        while (lo <= hi && !in(lo))
            ++lo;
        while (hi < width - 1 && in(hi + 1))
            ++hi;
        while (hi >= lo && !in(hi))
            --hi;
        // Clipping comes after the ends are settled, and gives addRun the run within the window
        // that it requires.
        lo = std::max(lo, i0);
        hi = std::min(hi, i1 - 1);
        if (lo <= hi)
            cover.addRun(top + j, left + lo, left + hi);
    }
}

// Where pen and fill overlap the pen wins, so shapes may hand over an inside that runs under a
// wide outline.
void TCanvas::paint(const TCover &pen, const TCover *fill)
{
    TBlitOptions o = blitOptions();
    const uint32_t penColor = mapped(pen_.color) & kRgbBits;
    int bx0 = pen.x0, by0 = pen.y0, bx1 = pen.x1, by1 = pen.y1;
    if (fill) {
        bx0 = std::min(bx0, fill->x0);
        by0 = std::min(by0, fill->y0);
        bx1 = std::max(bx1, fill->x1);
        by1 = std::max(by1, fill->y1);
    }
    for (int y = by0; y <= by1; ++y) {
        for (int x = bx0; x <= bx1; ++x) {
            if (pen.has(x, y)) {
                // The mode works on the 24 colour bits; the raster's setPixel puts the opaque top
                // byte back.
                target_->setPixel(x, y, ApplyRop2(rop2_, penColor, target_->pixel(x, y) & kRgbBits));
            } else if (fill && fill->has(x, y)) {
                // The brush comes from the options, where a solid colour is already matched to the
                // palette, and is looked up by target position and origin rather than by position
                // within the shape.
                const uint32_t b = o.brush.at(x, y, o.brushOrigin) & kRgbBits;
                target_->setPixel(x, y, ApplyRop2(rop2_, b, target_->pixel(x, y) & kRgbBits));
            }
        }
    }
}

// A null brush leaves the inside untouched while the outline is still drawn. Note that paint takes
// the two covers in the opposite order, and the compiler cannot catch a swap.
void TCanvas::fillShape(const TCover &inside, const TCover &outline)
{
    const bool hasBrush = brush_.kind != TBrush::Kind::Null;
    paint(outline, hasBrush ? &inside : nullptr);
}

void TCanvas::lineTo(int x, int y)
{
    if (pen_.style != TPenStyle::Clear) {
        // Every pixel the pen stamps lies within its width of the line's two ends.
        const int64_t reach = int64_t{penWidth()} + 2;
        // The sums are made in 64 bits, so ends near the limits of int do not overflow. A line
        // from (10, 10) to (20, 10) with width 1 has reach 3 and a window of 7..23 by 7..13.
        TCover cover(target_->width(), target_->height(), std::min(penPos_.x(), x) - reach,
                     std::min(penPos_.y(), y) - reach, int64_t{std::max(penPos_.x(), x)} + reach,
                     int64_t{std::max(penPos_.y(), y)} + reach);
        // A pen of width 1 leaves out the end point, so joined calls of lineTo draw each joint
        // once, which matters in an XOR mode.
        TraceLine(penPos_.x(), penPos_.y(), x, y, cover.width, cover.height, penMargin(), [&](int64_t px, int64_t py) {
            stampPen(cover, static_cast<int>(px), static_cast<int>(py), penWidth());
        });
        // A wide pen is round at both ends, so it covers its end point too.
        if (penWidth() > 1)
            stampPen(cover, x, y, penWidth());
        paint(cover, nullptr);
    }
    // The position moves even when a clear pen draws nothing, so the next line starts from the
    // right place.
    penPos_ = {x, y};
}

// All segments share one cover, so joints and crossings are painted once. The pen position is
// neither read nor moved.
void TCanvas::polyline(const std::vector<QPoint> &points)
{
    if (points.size() < 2 || pen_.style == TPenStyle::Clear)
        return;
    TCover cover(target_->width(), target_->height());
    for (size_t i = 1; i < points.size(); ++i) {
        TraceLine(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y(), cover.width, cover.height,
                  penMargin(), [&](int64_t px, int64_t py) {
            stampPen(cover, static_cast<int>(px), static_cast<int>(py), penWidth());
        });
    }
    // Inner points are stamped as the start of the segment that follows; only the last point has
    // none.
    if (penWidth() > 1)
        stampPen(cover, points.back().x(), points.back().y(), penWidth());
    paint(cover, nullptr);
}

void TCanvas::rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    TCover outline(target_->width(), target_->height());
    TCover inside(target_->width(), target_->height());
    const int64_t tw = target_->width(), th = target_->height();
    auto fillBox = [&](TCover &c, int64_t l, int64_t t, int64_t r, int64_t b) {
        // Clipping the loops to the target keeps the work bounded for a huge box.
        for (int64_t y = std::max<int64_t>(t, 0); y < std::min<int64_t>(b, th); ++y)
            for (int64_t x = std::max<int64_t>(l, 0); x < std::min<int64_t>(r, tw); ++x)
                c.add(x, y);
    };
    // Without an outline the fill stops one pixel short at the right and bottom: a box 0..10 fills
    // 0..8, while with a pen of width 1 the outline reaches 9.
    if (pen_.style == TPenStyle::Clear) {
        fillBox(inside, left, top, static_cast<int64_t>(right) - 1, static_cast<int64_t>(bottom) - 1);
        fillShape(inside, outline);
        return;
    }
    int64_t l = left, t = top, r = right, b = bottom;
    const int w = std::max(1, penWidth());
    // Moves the stamp centres inward so that the whole pen stays within the box. With width 4 and
    // a box 0..20 the centres are 2 and 18, whose stamps cover 0..3 and 16..19.
    if (pen_.style == TPenStyle::InsideFrame && w > 1) {
        l += w / 2;
        t += w / 2;
        r -= (w - 1) / 2;
        b -= (w - 1) / 2;
    }
    // Nothing at all is drawn for an empty box, or for one that the inset has used up.
    if (r - l <= 0 || b - t <= 0)
        return;
    // The outline runs along the outermost pixels l..r-1, t..b-1.
    auto ring = [&](int64_t x, int64_t y) {
        if (w <= 1)
            outline.add(x, y);
        else
            stampPen(outline, static_cast<int>(x), static_cast<int>(y), w);
    };
    // Centres further than a pen width outside the picture cannot mark it, so they are skipped,
    // and a side lying wholly beyond that distance is skipped by the tests in the loops.
    const int64_t x0 = std::max<int64_t>(l, -w), x1 = std::min<int64_t>(r - 1, tw + w);
    const int64_t y0 = std::max<int64_t>(t, -w), y1 = std::min<int64_t>(b - 1, th + w);
    for (int64_t x = x0; x <= x1; ++x) {
        if (t >= -w && t <= th + w)
            ring(x, t);
        if (b - 1 >= -w && b - 1 <= th + w)
            ring(x, b - 1);
    }
    for (int64_t y = y0; y <= y1; ++y) {
        if (l >= -w && l <= tw + w)
            ring(l, y);
        if (r - 1 >= -w && r - 1 <= tw + w)
            ring(r - 1, y);
    }
    // The fill starts one pixel in from the centre line of the outline; the part under a wide pen
    // is hidden because paint prefers the pen.
    fillBox(inside, l + 1, t + 1, r - 1, b - 1);
    fillShape(inside, outline);
}

void TCanvas::ellipse(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    int64_t l = left, t = top, r = right, b = bottom;
    const bool clear = pen_.style == TPenStyle::Clear;
    const int w = std::max(1, penWidth());
    // A clear pen shortens the box by one at the right and bottom, the same rule as in rectangle.
    if (clear) {
        --r;
        --b;
    } else if (pen_.style == TPenStyle::InsideFrame && w > 1) {
        l += w / 2;
        t += w / 2;
        r -= (w - 1) / 2;
        b -= (w - 1) / 2;
    }
    if (r - l <= 0 || b - t <= 0)
        return;
    const TEllipsePixels shape(l, t, r, b);
    auto inEllipse = [&shape](int64_t x, int64_t y) { return shape.contains(x, y); };
    TCover outline(target_->width(), target_->height());
    TCover inside(target_->width(), target_->height());
    const int64_t margin = penMargin();
    // Centres off the picture still count as far as the margin, since a wide pen there can reach
    // into it.
    const int64_t ys = std::max<int64_t>(t, -margin), ye = std::min<int64_t>(b, target_->height() + margin);
    const int64_t xs = std::max<int64_t>(l, -margin), xe = std::min<int64_t>(r, target_->width() + margin);
    for (int64_t y = ys; y < ye; ++y) {
        for (int64_t x = xs; x < xe; ++x) {
            if (!inEllipse(x, y))
                continue;
            // A pixel is outline when one of its four neighbours falls outside, so the outline's
            // centres belong to the ellipse itself.
            const bool edge = !inEllipse(x - 1, y) || !inEllipse(x + 1, y) || !inEllipse(x, y - 1) || !inEllipse(x, y + 1);
            // With a clear pen the edge pixels join the inside; otherwise the fill would lack its
            // rim.
            if (edge && !clear)
                stampPen(outline, static_cast<int>(x), static_cast<int>(y), w);
            else
                inside.add(x, y);
        }
    }
    fillShape(inside, outline);
}

void TCanvas::polygon(const std::vector<QPoint> &points)
{
    // Two points enclose nothing but still draw their line, there and back.
    if (points.size() < 2)
        return;
    TCover outline(target_->width(), target_->height());
    TCover inside(target_->width(), target_->height());
    // Even-odd rule at pixel centres.
    const size_t n = points.size();
    for (int y = 0; y < target_->height(); ++y) {
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < n; ++i) {
            const QPoint a = points[i], c = points[(i + 1) % n];
            // Corners have whole coordinates and sy ends in .5, so no corner lies on the scan
            // line. Horizontal edges are skipped here, which keeps the division below from meeting
            // zero, and a closed outline always gives an even number of crossings.
            if ((a.y() <= sy) == (c.y() <= sy))
                continue;
            const double ax = a.x(), ay = a.y(), cx = c.x(), cy = c.y();
            xs.push_back(ax + (sy - ay) * (cx - ax) / (cy - ay));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // A pixel counts when its centre is at or after the first crossing and before the
            // second: crossings at 2.3 and 5.5 fill 2, 3 and 4.
            const int64_t from = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(xs[k] - 0.5)));
            const int64_t to = std::min<int64_t>(target_->width(), static_cast<int64_t>(std::ceil(xs[k + 1] - 0.5)));
            for (int64_t x = from; x < to; ++x)
                inside.add(x, y);
        }
    }
    if (pen_.style != TPenStyle::Clear) {
        // The last edge returns to the first point, and each edge's end is the next one's start,
        // so no closing stamp is needed.
        for (size_t i = 0; i < n; ++i) {
            const QPoint a = points[i], c = points[(i + 1) % n];
            TraceLine(a.x(), a.y(), c.x(), c.y(), outline.width, outline.height, penMargin(), [&](int64_t px, int64_t py) {
                stampPen(outline, static_cast<int>(px), static_cast<int>(py), penWidth());
            });
        }
    }
    fillShape(inside, outline);
}

void TCanvas::fillRect(const QRect &r)
{
    if (brush_.kind == TBrush::Kind::Null || r.isEmpty())
        return;
    // The width is passed because QRect's right() is the last column, not one past it. PATCOPY
    // stores the brush as it is, whatever the drawing mode.
    PatBlt(*target_, r.left(), r.top(), r.width(), r.height(), PATCOPY, blitOptions());
}

bool TCanvas::floodFill(int x, int y, TColorWord color, TFloodKind kind)
{
    if (!target_->contains(x, y) || brush_.kind == TBrush::Kind::Null)
        return false;
    // The sought colour is matched to the palette like any drawn one, so that it can equal the
    // pixels a standard-palette picture holds.
    const uint32_t c = mapped(ColorWordToPixel(color)) & kRgbBits;
    const int w = target_->width(), h = target_->height();
    // A border fill spreads over everything except the colour; the other kind spreads only over
    // the colour.
    auto fillable = [&](int px, int py) {
        const bool same = (target_->pixel(px, py) & kRgbBits) == c;
        return kind == TFloodKind::Border ? !same : same;
    };
    if (!fillable(x, y))
        return false;
    // The region is found first and painted afterwards, so the brush's own colours cannot
    // change which pixels belong to it. Runs of a row are pushed, never single pixels.
    TCover region(w, h);
    std::vector<QPoint> stack{{x, y}};
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        int py = p.y();
        // A run pushed earlier may have been covered since by way of another row.
        if (region.has(p.x(), py) || !fillable(p.x(), py))
            continue;
        int x0 = p.x(), x1 = p.x();
        while (x0 > 0 && !region.has(x0 - 1, py) && fillable(x0 - 1, py))
            --x0;
        while (x1 < w - 1 && !region.has(x1 + 1, py) && fillable(x1 + 1, py))
            ++x1;
        for (int px = x0; px <= x1; ++px)
            region.add(px, py);
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            bool inRun = false;
            for (int px = x0; px <= x1; ++px) {
                const bool open = !region.has(px, ny) && fillable(px, ny);
                // Only the first pixel of each open stretch is pushed: with 2..4 and 7..9 open, 2
                // and 7 go on the stack. The widening above finds the rest when they are popped,
                // even beyond x0..x1.
                if (open && !inRun)
                    stack.push_back({px, ny});
                inRun = open;
            }
        }
    }
    // Brush pixels replace the region directly, without the drawing mode that paint applies.
    const TBlitOptions o = blitOptions();
    for (int py = region.y0; py <= region.y1; ++py)
        for (int px = region.x0; px <= region.x1; ++px)
            if (region.has(px, py))
                target_->setPixel(px, py, o.brush.at(px, py, o.brushOrigin));
    return true;
}

void TCanvas::bitBlt(int x, int y, int w, int h, const TCanvas &src, int sx, int sy, TRop3 rop)
{
    TBlitOptions o = blitOptions();
    // The source's background is matched by the source's own palette setting, which may differ
    // from this canvas's.
    o.sourceBackColor = src.mapped(src.backColor_);
    BitBlt(*target_, x, y, w, h, *src.target_, sx, sy, rop, o);
}

void TCanvas::bitBlt(int x, int y, int w, int h, const TRaster &src, int sx, int sy, TRop3 rop)
{
    BitBlt(*target_, x, y, w, h, src, sx, sy, rop, blitOptions());
}

// The options carry this canvas's text and background colours along with the one-bit source.
void TCanvas::bitBlt(int x, int y, int w, int h, const TMask &src, int sx, int sy, TRop3 rop)
{
    BitBlt(*target_, x, y, w, h, src, sx, sy, rop, blitOptions());
}

void TCanvas::stretchBlt(int x, int y, int w, int h, const TRaster &src, int sx, int sy, int sw, int sh, TRop3 rop)
{
    StretchBlt(*target_, x, y, w, h, src, sx, sy, sw, sh, rop, blitOptions());
}

void TCanvas::stretchBlt(int x, int y, int w, int h, const TMask &src, int sx, int sy, int sw, int sh, TRop3 rop)
{
    StretchBlt(*target_, x, y, w, h, src, sx, sy, sw, sh, rop, blitOptions());
}

void TCanvas::patBlt(int x, int y, int w, int h, TRop3 rop) { PatBlt(*target_, x, y, w, h, rop, blitOptions()); }

} // namespace tamrie
