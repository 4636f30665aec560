// A drawing context over one colour raster, the stand-in for a Windows device context: pen,
// brush, text and background colours, background mode and the pen's binary raster operation,
// with the pixel rules of the Windows drawing calls:
// - a line covers its start pixel and leaves out its end pixel (Bresenham, as GDI steps it);
// - rectangles and ellipses cover left..right-1 and top..bottom-1;
// - polygons are filled by the alternate (even-odd) rule at pixel centres, then outlined;
// - flood fill works on 4-connected pixels with an explicit stack, never by recursion.
// Shapes are collected as pixel sets first, so the pen and brush touch every pixel once and an
// XOR shape drawn twice leaves the picture as it was.
#pragma once

#include "platform/palette.h"
#include "platform/raster.h"
#include "platform/raster_ops.h"

#include <QPoint>
#include <QRect>
#include <climits>
#include <cstdint>
#include <vector>

namespace tamrie {

// Binary raster operations of the pen (Windows' R2_ codes); result bit = bit (P << 1 | D) of
// (code - 1).
enum TRop2 : int {
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};

// The operation applied to pen value p and target value d (24 bits). A code outside 1..16 is
// taken as R2_COPYPEN.
uint32_t ApplyRop2(int rop2, uint32_t p, uint32_t d);

// Clear draws no outline, and a filled shape then loses its right column and bottom row, as
// with a null pen in Windows; InsideFrame keeps a wide outline inside the bounding box.
enum class TPenStyle { Solid, Clear, InsideFrame };
enum class TBackMode { Transparent = 1, Opaque = 2 };
enum class TFloodKind { Border, Surface }; // FLOODFILLBORDER, FLOODFILLSURFACE

// The pixel centres l..r-1 by t..b-1 that lie inside the ellipse touching the box's outer
// pixels. The canvas's ellipses and the picture editor's quick thin outline both take their
// pixels from it, so a band and the drawn ellipse cover the same pixels.
struct TEllipsePixels {
    TEllipsePixels(int64_t left, int64_t top, int64_t right, int64_t bottom);
    bool contains(int64_t x, int64_t y) const;

    int64_t l, t, r, b;
    double cx, cy; // the centre
    double ax, ay; // the half axes between pixel centres
};

struct TPen {
    QRgb color = MakePixel(0, 0, 0);
    int width = 1; // 0 draws like 1
    TPenStyle style = TPenStyle::Solid;
};

class TCanvas {
public:
    explicit TCanvas(TRaster &target) : target_(&target) {}

    TRaster &target() { return *target_; }
    const TRaster &target() const { return *target_; }

    // A canvas in the standard palette maps every colour it is given to the nearest of the 17
    // entries before drawing.
    void setStandardPalette(bool on) { standardPalette_ = on; }
    bool standardPalette() const { return standardPalette_; }

    TPen &pen() { return pen_; }
    void setPen(const TPen &pen) { pen_ = pen; }
    void setPenColor(TColorWord w) { pen_.color = ColorWordToPixel(w); }
    void setPenWidth(int w) { pen_.width = w == INT_MIN ? INT_MAX : (w < 0 ? -w : w); }
    void setPenStyle(TPenStyle s) { pen_.style = s; }
    int rop2() const { return rop2_; }
    void setRop2(int mode) { rop2_ = mode; }

    TBrush &brush() { return brush_; }
    void setBrush(const TBrush &b) { brush_ = b; }
    void setBrushColor(TColorWord w) { brush_ = TBrush::solid(ColorWordToPixel(w)); }
    QPoint brushOrigin() const { return brushOrigin_; }
    void setBrushOrigin(QPoint p) { brushOrigin_ = p; }

    QRgb textColor() const { return textColor_; }
    void setTextColor(QRgb c) { textColor_ = c; }
    QRgb backColor() const { return backColor_; }
    void setBackColor(QRgb c) { backColor_ = c; }
    TBackMode backMode() const { return backMode_; }
    void setBackMode(TBackMode m) { backMode_ = m; }

    // The options a blit onto or from this canvas uses (its brush and colours).
    TBlitOptions blitOptions() const;

    // Pixels, as colour words; reading outside the raster gives kInvalidColorWord, writing
    // outside it does nothing. SetPixel returns the colour it set (the nearest entry in the
    // standard palette) or kInvalidColorWord.
    TColorWord getPixel(int x, int y) const;
    TColorWord setPixel(int x, int y, TColorWord color);

    // The current position and lines from it (the end pixel is left out and becomes the new
    // position).
    QPoint penPos() const { return penPos_; }
    void moveTo(int x, int y) { penPos_ = {x, y}; }
    void lineTo(int x, int y);
    void polyline(const std::vector<QPoint> &points);

    void rectangle(int left, int top, int right, int bottom);
    void ellipse(int left, int top, int right, int bottom);
    void polygon(const std::vector<QPoint> &points);
    // The rectangle filled with the brush only (Windows FillRect): no pen, no ROP2.
    void fillRect(const QRect &r);
    void fillRect(int left, int top, int right, int bottom) { fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))); }

    // Fills with the brush from (x, y): Border fills up to pixels of the colour, Surface fills
    // the pixels of the colour. False when nothing was filled (start outside, on the border,
    // or not of the surface colour, or a null brush).
    bool floodFill(int x, int y, TColorWord color, TFloodKind kind);

    // Blits with this canvas as target; a source canvas contributes its background colour.
    void bitBlt(int x, int y, int w, int h, const TCanvas &src, int sx, int sy, TRop3 rop);
    void bitBlt(int x, int y, int w, int h, const TRaster &src, int sx, int sy, TRop3 rop);
    void bitBlt(int x, int y, int w, int h, const TMask &src, int sx, int sy, TRop3 rop);
    void stretchBlt(int x, int y, int w, int h, const TRaster &src, int sx, int sy, int sw, int sh, TRop3 rop);
    void stretchBlt(int x, int y, int w, int h, const TMask &src, int sx, int sy, int sw, int sh, TRop3 rop);
    void patBlt(int x, int y, int w, int h, TRop3 rop);

private:
    struct TCover;
    QRgb mapped(QRgb c) const;
    // The pen width that shapes are drawn with: a pen wider than twice the picture's width and
    // height together is drawn that wide, which keeps absurd widths from a program bounded.
    int penWidth() const;
    int64_t penMargin() const { return penWidth() / 2 + 2; }
    void stampPen(TCover &cover, int x, int y, int width) const;
    void paint(const TCover &pen, const TCover *fill);
    void fillShape(const TCover &inside, const TCover &outline);

    TRaster *target_;
    bool standardPalette_ = false;
    TPen pen_;
    int rop2_ = R2_COPYPEN;
    TBrush brush_ = TBrush::solid(MakePixel(255, 255, 255));
    QPoint brushOrigin_{0, 0};
    QRgb textColor_ = MakePixel(0, 0, 0);
    QRgb backColor_ = MakePixel(255, 255, 255);
    TBackMode backMode_ = TBackMode::Opaque;
    QPoint penPos_{0, 0};
};

} // namespace tamrie
