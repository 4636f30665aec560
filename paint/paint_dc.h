// A drawing context for the picture editor: one raster seen through a viewport origin and a
// clip box, with the pen, brush and pen mode selected into it. The paper is drawn through one
// (origin 0, clipped to the item under the mouse when the item grid is on, colours held to the
// standard palette); the canvas's screen raster through another (origin minus the scroll
// position, clipped to the zoomed picture), where rubber bands and outlines are drawn XOR and
// vanish when drawn a second time.
//
// Shapes keep the raster layer's pixel rules (a line leaves out its end pixel, rectangles and
// ellipses leave out their right column and bottom row) and are clipped exactly: a shape is
// drawn into a copy of the part of the raster it can touch, and only pixels inside the clip box
// go back. Thin lines and thin empty rectangles, the rubber bands of every drag, are stepped
// directly on the raster, so a band at a high zoom costs its outline, not its area.
#pragma once

#include "platform/palette.h"
#include "platform/raster.h"
#include "platform/raster_draw.h"

#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>

namespace tamrie {

class TRasterDC {
public:
    TRasterDC() = default;
    explicit TRasterDC(TRaster *target) : target_(target) {}

    TRaster *Target() const { return target_; }
    void SetTarget(TRaster *target) { target_ = target; }

    // Device point = logical point + origin.
    QPoint Origin;
    // In device pixels; none = the whole raster (an empty box clips everything away).
    std::optional<QRect> Clip;
    // Every colour is first mapped to the nearest of the 17 palette entries.
    bool StandardPalette = false;

    TPen Pen;
    TBrush Brush = TBrush::solid(MakePixel(255, 255, 255));
    int Rop2 = R2_COPYPEN;
    QPoint PenPos; // logical

    // Told of every device rectangle the DC changed (the screen repaints it).
    std::function<void(const QRect &)> OnChanged;

    // The device rectangle drawing may touch: the clip box within the raster.
    QRect ClipBox() const;
    // The clip box in logical coordinates.
    QRect LogicalClipBox() const { return ClipBox().translated(-Origin); }

    void MoveTo(int x, int y) { PenPos = {x, y}; }
    void LineTo(int x, int y);
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    // With the brush only, as Windows' FillRect (no pen, no pen mode).
    void FillRect(const QRect &logical);

    // The colour word at a point; kInvalidColorWord outside the raster or the clip box.
    TColorWord GetPixel(int x, int y) const;
    // Sets a pixel to a colour (the pen mode is not used, as with Windows' SetPixel).
    void SetPixel(int x, int y, TColorWord color);
    // Combines the pen colour into one pixel by the pen mode: on the paper it sets the pen's
    // colour, on the screen a band's end pixel inverts like the rest of the band.
    void PlotWithPen(int x, int y);
    // Every pixel of colour from inside the rectangle becomes colour to.
    void ReplaceColor(const QRect &logical, TColorWord from, TColorWord to);
    // Fills from a point with the brush within the clip box (the clip box is the edge of the
    // region as the raster's edge is).
    bool FloodFill(int x, int y, TColorWord color, TFloodKind kind);

private:
    QRgb Mapped(QRgb c) const { return StandardPalette ? NearestPalettePixel(c) : (c | kOpaque); }
    bool ThinPen() const;
    void Changed(const QRect &device);
    // Draws through a copy of the device box (grown by the pen) with the raster layer's
    // canvas, translated so the copy's corner is device (0, 0).
    template <class Draw>
    void Through(QRect device, Draw draw);
    void ThinLine(QPoint from, QPoint to);
    void ThinEllipse(const QRect &box);

    TRaster *target_ = nullptr;
};

} // namespace tamrie
