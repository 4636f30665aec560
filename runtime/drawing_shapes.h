// The drawing statements of running programs: points, lines, rectangles, ellipses, sprays and
// flood fills on the scene in a colour, a pen width and one of the sixteen raster modes; the
// packed font value of the font functions; the nearest palette colour of a colour.
#pragma once

#include <array>
#include <cstdint>

#include <QRect>

#include "core/command_codes.h"
#include "platform/raster.h"
#include "platform/raster_draw.h"

namespace tamrie {

// A shape is the number of its command in the command bank.
inline constexpr int32_t SprayShape = ShapeSpray - CommandCodeBase;
inline constexpr int32_t EllipseShape = ShapeEllipse - CommandCodeBase;
inline constexpr int32_t RectangleShape = ShapeRectangle - CommandCodeBase;
inline constexpr int32_t LineShape = ShapeLine - CommandCodeBase;
inline constexpr int32_t DotShape = ShapePoint - CommandCodeBase;
inline constexpr int32_t FillShape = ShapeFill - CommandCodeBase;
// A spray followed by the rectangle icon.
inline constexpr int32_t RectSprayShape = -SprayShape;

// The pen's binary raster operation of drawing mode 0..15 (mode 5 copies, 6 inverts).
inline constexpr std::array<int, 16> DrawModeRop2 = {
    R2_BLACK,      R2_MASKPEN,     R2_MASKNOTPEN, R2_NOP,    R2_MASKPENNOT,  R2_COPYPEN,
    R2_XORPEN,     R2_MERGEPEN,    R2_NOTMERGEPEN, R2_NOTXORPEN, R2_NOTCOPYPEN, R2_MERGENOTPEN,
    R2_NOT,        R2_MERGEPENNOT, R2_NOTMASKPEN, R2_WHITE,
};

// The options a shape statement reads after its icon.
struct TShapeOptions {
    int32_t width = -1;     // pen width or spray count; -1 when none was written
    int32_t mode = 5;       // drawing mode 0..15
    bool fill = false;
    int32_t colour = 0;     // colour word
};

// One shape drawn on a picture in the standard palette. The rectangle's corners are inclusive
// and may come in any order; a line runs from (x1, y1) to (x2, y2) and a dot sits at (x1, y1).
// A fill with a fill colour word fills up to (border) or over (surface) that colour; without
// one (kInvalidColorWord) the fill option chooses the surface under the point or a border of
// the pen's own colour.
void DrawShape(TRaster &target, int32_t shape, const TShapeOptions &options, int32_t x1, int32_t y1,
               int32_t x2, int32_t y2, TColorWord fillColour);

// The shape statement with RunPos on the word after its icon (shape = the code mod 1000).
void ExecuteShapeCommand(int32_t shape);
// The same, passed over in scan mode.
void SkipShapeCommand();

// Index 0..15 of the standard colour nearest to the RGB word (least sum of the absolute
// differences of red, green and blue; the first of equal sums wins).
int32_t NearestBankColor(int32_t rgb);

// The file-text statement with RunPos after the file number: a negative number deletes the file
// of -n; a missing file draws nothing and leaves -103 for the error function.
void ExecuteShowFileCommand(int32_t n);

} // namespace tamrie
