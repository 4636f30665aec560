/*
 * Computes each blitted pixel from pattern, source and target values held as 24-bit words. Stretch
 * is a template over a target adapter and a source reader, which bring colour pixels and mask bits
 * into the same terms, so one loop serves the four pairings of picture kinds. BitBlt reaches it
 * through StretchBlt with equal extents on both sides, except for a plain colour copy, which moves
 * whole rows. PatBlt enters it without a real source, or fills rows itself when a single colour
 * covers the rectangle. CombineThroughMask and BrushCopy run their own loops.
 */
#include "platform/raster_ops.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

namespace tamrie {

namespace {

constexpr uint32_t kRgbBits = 0x00FFFFFFu;

// A brush colour on a mask: white when nearer to white than to black by squared distance,
// which comes to the sum of the components against the middle of their range.
uint32_t MonoOf(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) >= 383 ? kRgbBits : 0u; }

// Values leave and enter without their top byte, so the operations see only the RGB bits.
struct ColourTarget {
    TRaster &r;
    int width() const { return r.width(); }
    int height() const { return r.height(); }
    uint32_t get(int x, int y) const { return r.pixel(x, y) & kRgbBits; }
    void set(int x, int y, uint32_t v) { r.setPixel(x, y, v & kRgbBits); }
    uint32_t pattern(const TBlitOptions &o, int x, int y) const { return o.brush.at(x, y, o.brushOrigin) & kRgbBits; }
};

// A mask bit is widened to all 24 bits set or none. Pattern and source values for a mask have the
// same form, so a bitwise operation gives 24 equal bits and set() can judge the result by bit 0
// alone.
struct MonoTarget {
    TMask &m;
    int width() const { return m.width(); }
    int height() const { return m.height(); }
    uint32_t get(int x, int y) const { return m.bit(x, y) ? kRgbBits : 0u; }
    void set(int x, int y, uint32_t v) { m.setBit(x, y, (v & 1u) != 0); }
    uint32_t pattern(const TBlitOptions &o, int x, int y) const { return MonoOf(o.brush.at(x, y, o.brushOrigin)); }
};

// Source readers give values in the target's terms.
struct ColourToColour {
    const TRaster &r;
    bool contains(int x, int y) const { return r.contains(x, y); }
    uint32_t get(int x, int y) const { return r.pixel(x, y) & kRgbBits; }
};
struct MonoToColour {
    const TMask &m;
    uint32_t text, back;
    bool contains(int x, int y) const { return m.contains(x, y); }
    uint32_t get(int x, int y) const { return m.bit(x, y) ? back : text; }
};
struct ColourToMono {
    const TRaster &r;
    // Must hold RGB bits only: get() compares it with a pixel whose top byte is cleared, so a key
    // with alpha bits would never match.
    uint32_t key;
    bool contains(int x, int y) const { return r.contains(x, y); }
    uint32_t get(int x, int y) const { return (r.pixel(x, y) & kRgbBits) == key ? kRgbBits : 0u; }
};
struct MonoToMono {
    const TMask &m;
    bool contains(int x, int y) const { return m.contains(x, y); }
    uint32_t get(int x, int y) const { return m.bit(x, y) ? kRgbBits : 0u; }
};

// One engine for every blit: target run i of |w| reads source pixel i * |sw| / |w|, negative
// extents walking backwards from their coordinate.
template <class Target, class Source>
void Stretch(Target dst, int x, int y, int w, int h, const Source *src, int sx, int sy, int sw, int sh,
             TRop3 rop, const TBlitOptions &opt)
{
    if (w == 0 || h == 0)
        return;
    const uint8_t table = RopTable(rop);
    const bool usesSource = RopUsesSource(rop);
    const bool usesPattern = RopUsesPattern(rop);
    // Only an operation that depends on the source needs one. DSTINVERT, for example, still runs
    // with a null source or zero source extents.
    if (usesSource && (src == nullptr || sw == 0 || sh == 0))
        return;
    // Widened before negating, because -INT_MIN does not fit an int. The products i * asw and j *
    // ash below also need the 64 bits.
    const int64_t aw = w < 0 ? -static_cast<int64_t>(w) : w;
    const int64_t ah = h < 0 ? -static_cast<int64_t>(h) : h;
    const int64_t asw = sw < 0 ? -static_cast<int64_t>(sw) : sw;
    const int64_t ash = sh < 0 ? -static_cast<int64_t>(sh) : sh;
    const int dxStep = w < 0 ? -1 : 1, dyStep = h < 0 ? -1 : 1;
    const int sxStep = sw < 0 ? -1 : 1, syStep = sh < 0 ? -1 : 1;

    // Only the part of the run that falls inside the target is visited.
    auto visible = [](int64_t start, int step, int64_t count, int limit, int64_t &first, int64_t &last) {
        // positions start + step * i, i in [0, count)
        if (step > 0) {
            // With start -3, count 10 and limit 5, i runs from 3 to 7 and the positions are 0 to
            // 4.
            first = std::max<int64_t>(0, -start);
            last = std::min<int64_t>(count, static_cast<int64_t>(limit) - start);
        } else {
            // Walking backwards, the first steps may lie beyond the far edge. With start 6, count
            // 10 and limit 5, i runs from 2 to 6 and the positions are 4 down to 0.
            first = std::max<int64_t>(0, start - (static_cast<int64_t>(limit) - 1));
            last = std::min<int64_t>(count, start + 1);
        }
        return first < last;
    };
    int64_t i0, i1, j0, j1;
    if (!visible(x, dxStep, aw, dst.width(), i0, i1) || !visible(y, dyStep, ah, dst.height(), j0, j1))
        return;
    for (int64_t j = j0; j < j1; ++j) {
        const int ty = static_cast<int>(y + dyStep * j);
        // The scale uses j counted from the unclipped start, so clipping doesn't shift the
        // picture. Enlarging 2 rows to 4 reads rows 0, 0, 1, 1; shrinking 4 to 2 reads rows 0 and
        // 2.
        const int fy = usesSource ? static_cast<int>(sy + syStep * (j * ash / ah)) : 0;
        for (int64_t i = i0; i < i1; ++i) {
            const int tx = static_cast<int>(x + dxStep * i);
            uint32_t s = 0;
            if (usesSource) {
                const int fx = static_cast<int>(sx + sxStep * (i * asw / aw));
                // This test is the clipping against the source. It is skipped for operations
                // without a source, which therefore cover the whole visible target rectangle.
                if (!src->contains(fx, fy))
                    continue;
                s = src->get(fx, fy);
            }
            // The brush is looked up by target position, not by i and j, so neighbouring blits
            // with the same brush origin continue one pattern.
            const uint32_t p = usesPattern ? dst.pattern(opt, tx, ty) : 0u;
            dst.set(tx, ty, ApplyRop3(table, p, s, dst.get(tx, ty)));
        }
    }
}

// Guards against reading pixels that the same call has already written. The test is by address,
// and an empty result means the source can be read directly. Callers keep the returned picture in
// a local, because their reader holds only a reference to it.
template <class Picture>
std::optional<Picture> CopyIfSame(const void *dst, const Picture &src)
{
    if (dst == static_cast<const void *>(&src))
        return src;
    return std::nullopt;
}

} // namespace

uint32_t ApplyRop3(uint8_t table, uint32_t p, uint32_t s, uint32_t d)
{
    // Shortcuts for frequent tables; the loop below would give the same results, only more slowly.
    switch (table) {
    case 0x00: return 0;
    case 0xFF: return kRgbBits;
    case 0xCC: return s & kRgbBits;
    case 0x88: return s & d & kRgbBits;
    case 0xEE: return (s | d) & kRgbBits;
    case 0x66: return (s ^ d) & kRgbBits;
    case 0xF0: return p & kRgbBits;
    case 0x55: return ~d & kRgbBits;
    case 0xAA: return d & kRgbBits;
    default: break;
    }
    // Each set table bit adds the places where P, S and D match its index. Table 0x22 has bits 1
    // and 5: (~P & ~S & D) | (P & ~S & D), which is D & ~S. The complements also set the top byte,
    // hence the final mask.
    uint32_t r = 0;
    for (int idx = 0; idx < 8; ++idx) {
        if (((table >> idx) & 1) == 0)
            continue;
        r |= ((idx & 4) ? p : ~p) & ((idx & 2) ? s : ~s) & ((idx & 1) ? d : ~d);
    }
    return r & kRgbBits;
}

QRgb TBrush::at(int x, int y, QPoint origin) const
{
    switch (kind) {
    case Kind::Solid:
        return color | kOpaque;
    case Kind::Null:
        return MakePixel(0, 0, 0);
    case Kind::Pattern:
        break;
    }
    // Comes before the modulo, so that a picture without a size is not used as divisor.
    if (!pattern || pattern->isNull())
        return MakePixel(0, 0, 0);
    const int64_t pw = pattern->width(), ph = pattern->height();
    // The remainder takes the sign of the dividend in C++. With an 8-pixel pattern and origin 0, x
    // = -1 gives -1, which the correction below turns into column 7.
    int64_t px = (static_cast<int64_t>(x) - origin.x()) % pw;
    int64_t py = (static_cast<int64_t>(y) - origin.y()) % ph;
    if (px < 0)
        px += pw;
    if (py < 0)
        py += ph;
    return pattern->pixel(static_cast<int>(px), static_cast<int>(py));
}

void StretchBlt(TRaster &dst, int x, int y, int w, int h, const TRaster &src, int sx, int sy, int sw,
                int sh, TRop3 rop, const TBlitOptions &opt)
{
    const auto copy = CopyIfSame(&dst, src);
    const ColourToColour s{copy ? *copy : src};
    Stretch(ColourTarget{dst}, x, y, w, h, &s, sx, sy, sw, sh, rop, opt);
}

void StretchBlt(TRaster &dst, int x, int y, int w, int h, const TMask &src, int sx, int sy, int sw,
                int sh, TRop3 rop, const TBlitOptions &opt)
{
    // The alpha bits are dropped here because MonoToColour hands these two values on unchanged.
    const MonoToColour s{src, opt.textColor & kRgbBits, opt.backColor & kRgbBits};
    Stretch(ColourTarget{dst}, x, y, w, h, &s, sx, sy, sw, sh, rop, opt);
}

void StretchBlt(TMask &dst, int x, int y, int w, int h, const TRaster &src, int sx, int sy, int sw,
                int sh, TRop3 rop, const TBlitOptions &opt)
{
    const ColourToMono s{src, opt.sourceBackColor & kRgbBits};
    Stretch(MonoTarget{dst}, x, y, w, h, &s, sx, sy, sw, sh, rop, opt);
}

void StretchBlt(TMask &dst, int x, int y, int w, int h, const TMask &src, int sx, int sy, int sw,
                int sh, TRop3 rop, const TBlitOptions &opt)
{
    const auto copy = CopyIfSame(&dst, src);
    const MonoToMono s{copy ? *copy : src};
    Stretch(MonoTarget{dst}, x, y, w, h, &s, sx, sy, sw, sh, rop, opt);
}

void BitBlt(TRaster &dst, int x, int y, int width, int height, const TRaster &src, int sx, int sy,
            TRop3 rop, const TBlitOptions &opt)
{
    // Negative extents draw nothing here, whereas StretchBlt would take them as a mirrored run.
    if (width <= 0 || height <= 0)
        return;
    // A picture copied onto itself takes the StretchBlt path, since the rows could overlap, which
    // memcpy does not allow.
    if (RopTable(rop) == 0xCC && &dst != &src) {
        // The common plain copy, a row at a time over the part inside both pictures.
        int64_t x0 = x, y0 = y, sx0 = sx, sy0 = sy, w = width, h = height;
        auto clip = [](int64_t &d, int64_t &s, int64_t &n, int64_t dLimit, int64_t sLimit) {
            // Cuts the same amount from both starts so they stay aligned. With d = -3, s = 2, n =
            // 10, a target of 100 and a source of 8, the cut is 3, giving d = 0, s = 5 and n =
            // min(7, 100, 3) = 3. The length can end up negative, and the copy loop then does
            // nothing.
            const int64_t cut = std::max({int64_t{0}, -d, -s});
            d += cut;
            s += cut;
            n -= cut;
            n = std::min({n, dLimit - d, sLimit - s});
        };
        clip(x0, sx0, w, dst.width(), src.width());
        clip(y0, sy0, h, dst.height(), src.height());
        for (int64_t j = 0; j < h && w > 0; ++j)
            std::memcpy(dst.scanLine(static_cast<int>(y0 + j)) + x0, src.scanLine(static_cast<int>(sy0 + j)) + sx0,
                        static_cast<size_t>(w) * sizeof(QRgb));
        return;
    }
    StretchBlt(dst, x, y, width, height, src, sx, sy, width, height, rop, opt);
}

void BitBlt(TRaster &dst, int x, int y, int width, int height, const TMask &src, int sx, int sy,
            TRop3 rop, const TBlitOptions &opt)
{
    if (width <= 0 || height <= 0)
        return;
    StretchBlt(dst, x, y, width, height, src, sx, sy, width, height, rop, opt);
}

void BitBlt(TMask &dst, int x, int y, int width, int height, const TRaster &src, int sx, int sy,
            TRop3 rop, const TBlitOptions &opt)
{
    if (width <= 0 || height <= 0)
        return;
    StretchBlt(dst, x, y, width, height, src, sx, sy, width, height, rop, opt);
}

void BitBlt(TMask &dst, int x, int y, int width, int height, const TMask &src, int sx, int sy,
            TRop3 rop, const TBlitOptions &opt)
{
    if (width <= 0 || height <= 0)
        return;
    StretchBlt(dst, x, y, width, height, src, sx, sy, width, height, rop, opt);
}

namespace {
// PatBlt's rectangle: a negative extent reaches back from its coordinate.
void Normalise(int &x, int &w)
{
    if (w >= 0)
        return;
    // x = 10, w = -4 becomes x = 6, w = 4, covering 6 to 9. The starting coordinate itself is left
    // out, unlike in Stretch, where the same values cover 10 down to 7. The start is clamped at
    // INT_MIN and the length at INT_MAX.
    const int64_t from = static_cast<int64_t>(x) + w;
    const int64_t to = x;
    const int64_t clampedFrom = std::max<int64_t>(from, INT_MIN);
    x = static_cast<int>(clampedFrom);
    w = static_cast<int>(std::min<int64_t>(to - clampedFrom, INT_MAX));
}
} // namespace

void PatBlt(TRaster &dst, int x, int y, int width, int height, TRop3 rop, const TBlitOptions &opt)
{
    Normalise(x, width);
    Normalise(y, height);
    // Only supplies a reader type and a pointer for Stretch. It is never read, because operations
    // that use the source return first.
    const ColourToColour none{dst};
    // Operations that read the source have no source here: they are refused, as Windows does.
    if (RopUsesSource(rop))
        return;
    // Filling with one colour (black, white, or a brush without a pattern) is the common case:
    // every drawn cell and word starts with one. It is done a row at a time.
    const uint8_t table = RopTable(rop);
    if ((table == 0x00 || table == 0xFF || (table == 0xF0 && opt.brush.kind != TBrush::Kind::Pattern)) &&
        width > 0 && height > 0) {
        // None of these cases depends on position or on the target, so the brush can be asked at
        // (0, 0) and the operands can be zeros.
        const uint32_t colour = table == 0xF0 ? ColourTarget{dst}.pattern(opt, 0, 0) : ApplyRop3(table, 0, 0, 0);
        const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
        const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + width, dst.width());
        const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + height, dst.height());
        for (int64_t j = y0; j < y1 && x0 < x1; ++j) {
            QRgb *row = dst.scanLine(static_cast<int>(j));
            // Writes straight into the row, so the opaque bits have to be added here.
            std::fill(row + x0, row + x1, colour | kOpaque);
        }
        return;
    }
    Stretch(ColourTarget{dst}, x, y, width, height, &none, 0, 0, width, height, rop, opt);
}

void PatBlt(TMask &dst, int x, int y, int width, int height, TRop3 rop, const TBlitOptions &opt)
{
    Normalise(x, width);
    Normalise(y, height);
    const MonoToMono none{dst};
    if (RopUsesSource(rop))
        return;
    Stretch(MonoTarget{dst}, x, y, width, height, &none, 0, 0, width, height, rop, opt);
}

void CombineThroughMask(TRaster &dst, int x, int y, const TRaster &work, const TMask &mask)
{
    for (int j = 0; j < work.height(); ++j) {
        for (int i = 0; i < work.width(); ++i) {
            if (!dst.contains(x + i, y + j))
                continue;
            const uint32_t w = work.pixel(i, j) & kRgbBits;
            uint32_t t = dst.pixel(x + i, y + j) & kRgbBits;
            // With t = 0x0F and w = 0x3C the first XOR gives 0x33. A mask bit of 1 keeps it, and
            // the last XOR restores 0x0F; a 0 clears it, and the last XOR leaves 0x3C.
            t ^= w;
            t &= mask.bit(i, j) ? kRgbBits : 0u;
            t ^= w;
            dst.setPixel(x + i, y + j, t);
        }
    }
}

void BrushCopy(TRaster &dst, const QRect &dstRect, const TRaster &src, const QRect &srcRect, QRgb key,
               const TBrush &brush, QPoint brushOrigin)
{
    // Empty or inverted rectangles draw nothing, so there is no mirroring here, and the divisions
    // by w and h below are never by zero.
    if (dstRect.width() <= 0 || dstRect.height() <= 0 || srcRect.width() <= 0 || srcRect.height() <= 0)
        return;
    const auto own = CopyIfSame(&dst, src); // the target may be the source
    const TRaster &copy = own ? *own : src;
    const int64_t w = dstRect.width(), h = dstRect.height();
    const int64_t left = dstRect.left(), top = dstRect.top();
    // Only the part on the target is visited.
    const int64_t i0 = std::max<int64_t>(0, -left), i1 = std::min<int64_t>(w, dst.width() - left);
    const int64_t j0 = std::max<int64_t>(0, -top), j1 = std::min<int64_t>(h, dst.height() - top);
    for (int64_t j = j0; j < j1; ++j) {
        const int ty = static_cast<int>(top + j);
        const int64_t fy = srcRect.top() + j * srcRect.height() / h;
        for (int64_t i = i0; i < i1; ++i) {
            const int tx = static_cast<int>(left + i);
            const int64_t fx = srcRect.left() + i * srcRect.width() / w;
            // A source rectangle may reach outside its picture; those target pixels keep their
            // value.
            if (fx < 0 || fy < 0 || fx >= copy.width() || fy >= copy.height())
                continue;
            const QRgb p = copy.pixel(static_cast<int>(fx), static_cast<int>(fy));
            // The brush is sampled at the target point, so its pattern neither stretches nor moves
            // with the source.
            dst.setPixel(tx, ty, SameColour(p, key) ? brush.at(tx, ty, brushOrigin) : p);
        }
    }
}

} // namespace tamrie
