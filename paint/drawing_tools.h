// The fourteen drawing tools: pixels, fill, freehand, rays, line, rectangle, ellipse, filled
// rectangle and ellipse, rectangular and round spray, colour eraser, rectangular and round
// eraser. They draw into the paper with the context's colours, line width and spray density and
// pick colours with the right button (the base rule). The shape tools share a rubber band and a
// remembered size: after a rectangle or an ellipse has been dragged, a click stamps one of the
// same size; the sprays and erasers take their size from a first drag and then paint with it.
#pragma once

#include "paint/paint_tool.h"

namespace tamrie {

class TPixelsTool : public TPaintTool {
public:
    using TPaintTool::TPaintTool;
    void LeftMove(TPaintContext &ctx, TShiftState shift, int x, int y) override;
};

class TFillTool : public TPaintTool {
public:
    using TPaintTool::TPaintTool;
    void LeftDown(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void LeftMove(TPaintContext &ctx, TShiftState shift, int x, int y) override;
    void LeftUp(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
};

class TFreehandTool : public TPaintTool {
public:
    using TPaintTool::TPaintTool;
    int32_t StartX = 0; // the last point of the stroke
    int32_t StartY = 0;
    void LeftDown(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void LeftMove(TPaintContext &ctx, TShiftState shift, int x, int y) override;
};

class TRaysTool : public TPaintTool {
public:
    using TPaintTool::TPaintTool;
    int32_t StartX = 0; // where every ray starts
    int32_t StartY = 0;
    void LeftDown(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void LeftMove(TPaintContext &ctx, TShiftState shift, int x, int y) override;
};

enum class TShapeKind { Line, Rectangle, Ellipse };

// A press that moves no further than this (in X and in Y) with a remembered size is a click.
inline constexpr int ShapeClickSlack = 3;
inline constexpr int32_t SprayRepeatInterval = 50;

// The tools with a rubber band: line, rectangles, ellipses, sprays and erasers.
class TShapeTool : public TPaintTool {
public:
    TShapeTool(const TToolHints *hints, int16_t cursor, TShapeKind kind) : TPaintTool(hints, cursor), Kind(kind) {}

    const TShapeKind Kind;
    int32_t StartX = 0; // the rubber band
    int32_t StartY = 0;
    int32_t EndX = 0;
    int32_t EndY = 0;

    // The tool's outline from its start point to (x2, y2) at a scale.
    void DrawShape(TRasterDC &dc, TPaintContext &ctx, int x2, int y2, int scale)
    {
        DrawShapeFrom(dc, ctx, StartX, StartY, x2, y2, scale);
    }
    void DrawShapeFrom(TRasterDC &dc, TPaintContext &ctx, int x1, int y1, int x2, int y2, int scale);

    uint8_t GetState(TPaintContext &ctx) override;
    bool GetSize(TPaintContext &ctx, int32_t &width, int32_t &height) override;
    bool Activate(TPaintContext &ctx) override;
    QPoint TrackCursor(TRasterDC *dc, TPaintContext &ctx, int zoom, int newX, int newY, int oldX, int oldY) override;

protected:
    // Sprays and erasers show their hover outline centred on the mouse.
    virtual bool CentredOutline() const { return false; }
    void StartBand(TPaintContext &ctx, int x, int y);
    void MoveBand(TPaintContext &ctx, int x, int y);
    void FinishBand(TPaintContext &ctx, int x, int y);
    // The band drawn XOR on the canvas at its zoom (a second drawing takes it away).
    void DrawBand(TPaintContext &ctx);
    // The shape on the paper with the foreground pen; filled ones with a background brush.
    void DrawOnPaper(TPaintContext &ctx, bool filled);
};

class TLineTool : public TShapeTool {
public:
    TLineTool(const TToolHints *hints, int16_t cursor) : TShapeTool(hints, cursor, TShapeKind::Line) {}
    void LeftDown(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void LeftMove(TPaintContext &ctx, TShiftState shift, int x, int y) override;
    void LeftUp(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
};

// Rectangle and ellipse, outlined or filled with the background colour.
class TBoxTool : public TShapeTool {
public:
    TBoxTool(const TToolHints *hints, int16_t cursor, TShapeKind kind, bool filled)
        : TShapeTool(hints, cursor, kind), Filled(filled)
    {
    }
    const bool Filled;
    void LeftDown(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void LeftMove(TPaintContext &ctx, TShiftState shift, int x, int y) override;
    void LeftUp(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
};

class TSprayTool : public TShapeTool {
public:
    TSprayTool(const TToolHints *hints, int16_t cursor, bool round)
        : TShapeTool(hints, cursor, round ? TShapeKind::Ellipse : TShapeKind::Rectangle)
    {
    }
    void LeftDown(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void LeftMove(TPaintContext &ctx, TShiftState shift, int x, int y) override;
    void LeftUp(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    int32_t RepeatInterval(TPaintContext &ctx) override;

protected:
    bool CentredOutline() const override { return true; }
};

enum class TEraserKind { Color, Rectangle, Round };

class TEraserTool : public TShapeTool {
public:
    TEraserTool(const TToolHints *hints, int16_t cursor, TEraserKind kind)
        : TShapeTool(hints, cursor, kind == TEraserKind::Round ? TShapeKind::Ellipse : TShapeKind::Rectangle),
          EraserKind(kind)
    {
    }
    const TEraserKind EraserKind;
    int32_t EraserX = 0; // where the outline was last shown
    int32_t EraserY = 0;

    void LeftDown(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void LeftMove(TPaintContext &ctx, TShiftState shift, int x, int y) override;
    void LeftUp(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void DrawOverlay(TRasterDC &dc, int scrollX, int scrollY, TPaintContext &ctx, int zoom) override;

protected:
    bool CentredOutline() const override { return true; }

private:
    QRect AreaAt(const TPaintContext &ctx, int x, int y) const;
    void EraseOutline(TPaintContext &ctx);
};

} // namespace tamrie
