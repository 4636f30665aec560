// Raster operations in the manner of the Windows blitter, on our own rasters. One engine
// evaluates every ternary operation: bits 16..23 of the operation code are its truth table,
// and the result bit is bit (P << 2 | S << 1 | D) of that byte, taken bitwise over the 24 RGB
// bits of colour pixels (P pattern, S source, D destination). Codes with no valid meaning are
// evaluated the same way, so 0xFFFFFFFF acts as WHITENESS.
//
// Pictures of different kinds meet by the Windows rules: a mask drawn onto a colour raster
// gives its 0 bits the text colour and its 1 bits the background colour; a colour picture
// drawn onto a mask gives 1 where the pixel equals the source's background colour; a brush
// colour on a mask is white when it is nearer to white than to black.
//
// Every operation is clipped to both pictures: pixels outside the target are not touched, and
// target pixels whose source lies outside the source are left as they are.
#pragma once

#include "platform/raster.h"

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <memory>

namespace tamrie {

using TRop3 = uint32_t;

inline constexpr TRop3 SRCCOPY = 0x00CC0020;
inline constexpr TRop3 SRCPAINT = 0x00EE0086;
inline constexpr TRop3 SRCAND = 0x008800C6;
inline constexpr TRop3 SRCINVERT = 0x00660046;
inline constexpr TRop3 SRCERASE = 0x00440328;
inline constexpr TRop3 NOTSRCCOPY = 0x00330008;
inline constexpr TRop3 NOTSRCERASE = 0x001100A6;
inline constexpr TRop3 MERGECOPY = 0x00C000CA;
inline constexpr TRop3 MERGEPAINT = 0x00BB0226;
inline constexpr TRop3 PATCOPY = 0x00F00021;
inline constexpr TRop3 PATPAINT = 0x00FB0A09;
inline constexpr TRop3 PATINVERT = 0x005A0049;
inline constexpr TRop3 DSTINVERT = 0x00550009;
inline constexpr TRop3 BLACKNESS = 0x00000042;
inline constexpr TRop3 WHITENESS = 0x00FF0062;
// Target AND NOT source: clears the target where the source is set.
inline constexpr TRop3 kRopDstAndNotSrc = 0x00220326;

// The truth table of an operation code.
inline constexpr uint8_t RopTable(TRop3 rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }
// Whether the result depends on the source / the pattern.
inline constexpr bool RopUsesSource(TRop3 rop)
{
    return ((RopTable(rop) >> 2) & 0x33) != (RopTable(rop) & 0x33);
}
inline constexpr bool RopUsesPattern(TRop3 rop)
{
    return ((RopTable(rop) >> 4) & 0x0F) != (RopTable(rop) & 0x0F);
}
// The operation applied to three 24-bit values (any bits above 24 are ignored).
uint32_t ApplyRop3(uint8_t table, uint32_t p, uint32_t s, uint32_t d);

// The brush that supplies P: solid, a pattern picture tiled from the target's origin
// (aligned so that pattern pixel (0, 0) falls on every target pixel whose coordinates are
// multiples of the pattern size, shifted by the brush origin), or none (P reads as black;
// shape filling skips a null brush).
struct TBrush {
    enum class Kind { Solid, Pattern, Null };
    Kind kind = Kind::Solid;
    QRgb color = MakePixel(255, 255, 255);
    std::shared_ptr<const TRaster> pattern; // usually 8x8

    static TBrush solid(QRgb c) { return TBrush{Kind::Solid, c, nullptr}; }
    static TBrush null() { return TBrush{Kind::Null, MakePixel(0, 0, 0), nullptr}; }
    static TBrush withPattern(TRaster pattern)
    {
        return TBrush{Kind::Pattern, MakePixel(0, 0, 0), std::make_shared<const TRaster>(std::move(pattern))};
    }
    // The brush's pixel at a target point.
    QRgb at(int x, int y, QPoint origin = {}) const;
};

// What a blit needs besides the pictures: the brush, the target's text and background colours
// (mask-to-colour), and the source's background colour (colour-to-mask).
struct TBlitOptions {
    TBrush brush = TBrush::solid(MakePixel(255, 255, 255));
    QPoint brushOrigin{0, 0};
    QRgb textColor = MakePixel(0, 0, 0);
    QRgb backColor = MakePixel(255, 255, 255);
    QRgb sourceBackColor = MakePixel(255, 255, 255);
};

// BitBlt: the width x height rectangle at (sx, sy) of the source onto (x, y) of the target.
// A source that is the target itself is read as it was before the call.
void BitBlt(TRaster &dst, int x, int y, int width, int height, const TRaster &src, int sx, int sy,
            TRop3 rop, const TBlitOptions &opt = {});
void BitBlt(TRaster &dst, int x, int y, int width, int height, const TMask &src, int sx, int sy,
            TRop3 rop, const TBlitOptions &opt = {});
void BitBlt(TMask &dst, int x, int y, int width, int height, const TRaster &src, int sx, int sy,
            TRop3 rop, const TBlitOptions &opt = {});
void BitBlt(TMask &dst, int x, int y, int width, int height, const TMask &src, int sx, int sy,
            TRop3 rop, const TBlitOptions &opt = {});

// StretchBlt, nearest neighbour: target pixel i of a run of |w| takes source pixel
// i * |sw| / |w|. A negative extent runs from its coordinate backwards (covering x, x-1, ...,
// x+w+1), so a negative extent on one side only mirrors the picture.
void StretchBlt(TRaster &dst, int x, int y, int w, int h, const TRaster &src, int sx, int sy, int sw,
                int sh, TRop3 rop, const TBlitOptions &opt = {});
void StretchBlt(TRaster &dst, int x, int y, int w, int h, const TMask &src, int sx, int sy, int sw,
                int sh, TRop3 rop, const TBlitOptions &opt = {});
void StretchBlt(TMask &dst, int x, int y, int w, int h, const TRaster &src, int sx, int sy, int sw,
                int sh, TRop3 rop, const TBlitOptions &opt = {});
void StretchBlt(TMask &dst, int x, int y, int w, int h, const TMask &src, int sx, int sy, int sw,
                int sh, TRop3 rop, const TBlitOptions &opt = {});

// PatBlt: an operation of pattern and target only (PATCOPY, PATINVERT, DSTINVERT, BLACKNESS,
// WHITENESS, ...). A negative extent counts backwards from its coordinate.
void PatBlt(TRaster &dst, int x, int y, int width, int height, TRop3 rop, const TBlitOptions &opt = {});
void PatBlt(TMask &dst, int x, int y, int width, int height, TRop3 rop, const TBlitOptions &opt = {});

// The keyed combine of transparent pictures: target XOR work, AND mask, XOR work, over the
// work picture's size at (x, y). Where the mask bit is 1 the target stays, elsewhere the work
// pixel replaces it. Work and mask start at their own origins.
void CombineThroughMask(TRaster &dst, int x, int y, const TRaster &work, const TMask &mask);

// The brush copy of pictures: the source rectangle stretched onto the target rectangle, every
// source pixel of the key colour replaced by the brush (aligned to the target's origin).
void BrushCopy(TRaster &dst, const QRect &dstRect, const TRaster &src, const QRect &srcRect, QRgb key,
               const TBrush &brush, QPoint brushOrigin = {});

} // namespace tamrie
