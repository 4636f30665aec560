// The paint context: the one record every paint tool, the canvas and the editor's other windows
// share while a picture is edited: the current tool, the colours, line width and spray density,
// the remembered shape size and the floating frame, the paper and the canvas delivering the
// current event, and what the last step changed (dirty rectangles, modified flag).
#pragma once

#include "core/paper.h"
#include "paint/paint_dc.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/host.h"
#include "platform/palette.h"
#include "platform/short_string.h"
#include "platform/state.h"

#include <QPoint>
#include <QtCore/qnamespace.h>
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>

namespace tamrie {

class TPaintTool;
class TPaintCanvas;

// Shift and mouse-button state of an input event.
enum TShiftFlag : uint8_t {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};
using TShiftState = uint8_t;

enum class TMouseButton : uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// A picture of its own beside the paper (what lies under a floating frame, the frame's picture).
struct TScratchBitmap {
    TRaster Bitmap;
    bool Exists = false;
};
// Makes a bitmap of the size (nothing for an empty size).
void CreateScratchBitmap(int width, int height, TScratchBitmap &bitmap);
void FreeScratchBitmap(TScratchBitmap &bitmap);

inline constexpr int MaxDirtyRects = 7;

struct TPaintContext {
    TPaintTool *Tool = nullptr;
    TColorWord ForeColor = PaletteIndexWord(15);
    TColorWord BackColor = PaletteIndexWord(0);
    TFontSpec Font{QStringLiteral("Arial"), 10};
    int32_t LineWidth = 0;     // pens are LineWidth + 1 pixels wide
    int32_t SprayDensity = 30; // points per spray step
    // The remembered size of the last shape (0 = none); while a shape is dragged, the press
    // point.
    int32_t ShapeWidth = 0;
    int32_t ShapeHeight = 0;
    int32_t ShapeLeft = 0;
    int32_t ShapeTop = 0;
    TScratchBitmap UnderFrame;
    QPoint FrameOrigin{-1, -1};
    TScratchBitmap FrameImage;
    ShortString FrameText;
    bool Tracking = false; // a mouse button is down on the canvas
    TPaper *Paper = nullptr;
    TPaintCanvas *CanvasWindow = nullptr; // the canvas delivering the current event
    int32_t Zoom = 1;
    int32_t ScrollX = 0; // scroll position times Zoom
    int32_t ScrollY = 0;
    int32_t MouseX = 0; // mouse position in zoomed paper pixels
    int32_t MouseY = 0;
    uint8_t Button = 0; // 0 = the left button started the operation
    bool Modified = false;
    bool Cancelled = false;
    uint8_t DirtyCount = 0;
    std::array<QRect, MaxDirtyRects> DirtyRects{};
    QRect SweepRect; // screen area to repaint besides the dirty rectangles, in paper pixels
    TPen Pen;        // the last pen made by SelectToolPen
    TBrush Brush = TBrush::solid(MakePixel(255, 255, 255));
    TRasterDC *CanvasDC = nullptr;
    bool Moved = false;
    bool FixedSize = false;
    TColorWord SavedForeColor = PaletteIndexWord(15);
    uint8_t SavedTransColor = NoTransparency;
    TPaintTool *PreviousTool = nullptr;

    // The paper's drawing context: the pen and brush selected into it and its clip box (the
    // item under the mouse while the item grid is on).
    TRasterDC PaperDC;
    TRasterDC CanvasDCStore;
    // The screen cursor a tool set during a drag (0 = none: each window shows its own).
    int16_t ScreenCursor = 0;
    // The generator of the sprays; null = the program's generator.
    TRandomGenerator *Random = nullptr;
    // Asks the window under the mouse to show its cursor again.
    std::function<void()> OnCursorRefresh;
};

// The program's paint context (tests install their own with TCurrent<TPaintContext>::Scoped).
TPaintContext &PaintContext();

void InitPaintContext(TPaintContext &ctx);
void DonePaintContext(TPaintContext &ctx);

// A colour change that really changes something is told to every window (PM_COLORCHANGED).
void SetForeColor(TPaintContext &ctx, TColorWord color);
void SetBackColor(TPaintContext &ctx, TColorWord color);

// A solid pen LineWidth + 1 wide, stored in the context; the caller selects it into the paper.
TPen SelectToolPen(TPaintContext &ctx, TColorWord color);
// A solid brush, stored in the context.
TBrush SelectToolBrush(TPaintContext &ctx, TColorWord color);

// The paper's drawing context, aimed at the context's paper (no raster without one).
TRasterDC &PaperDC(TPaintContext &ctx);
// The canvas's screen, seen in zoomed paper pixels (origin minus the scroll position, clipped to
// the zoomed picture); null without a canvas.
TRasterDC *GetCanvasDC(TPaintContext &ctx);
// The stock pen and brush back into the paper; the canvas's screen given up.
void ReleaseCanvasDC(TPaintContext &ctx);

void ResetDirty(TPaintContext &ctx);
// Keeps up to seven rectangles; from the eighth on, each is united into the first. With grow
// set, the rectangle first grows by what a wide pen reaches beyond its line.
void AddPaintDirtyRect(TPaintContext &ctx, const QRect &rect, bool grow, bool modified);
void AddSweepRect(TPaintContext &ctx, const QRect &rect);
// The dirty rectangles cut to the paper's clip box.
void ClipDirtyRects(TPaintContext &ctx);

// The hint of the current tool (its AdjustHint may change the number), sent to the canvas.
void ShowToolHint(TPaintContext &ctx, int32_t hint);
void BroadcastPaperChanged(TPaintContext &ctx, int flag);
// A message box of the editor, bracketed by PM_MODALBOX so tool windows keep still meanwhile.
TMsgAnswer PaintMessageBox(const QString &text, const QString &caption, TMsgButtons buttons, TMsgIcon icon);
// The keys and buttons of a mouse or key event as the tools read them.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// Shift, Alt, Ctrl and the mouse buttons as they are now.
TShiftState GetMouseKeyState();

// The rectangle from the smaller to the larger coordinates, plus one on the right and bottom.
QRect NormalisedRect(int x1, int y1, int x2, int y2);
// The normalised rectangle moved out by one on the left and top for an even pen wider than one.
QRect PenCorrectedRect(const TPaintContext &ctx, int x1, int y1, int x2, int y2);
// The union of two rectangles, an empty one left out.
QRect UniteRects(const QRect &a, const QRect &b);

// The palette index 0..15 nearest to a colour (the editor's 16-colour palette).
int NearestPaintIndex(TColorWord color);

// The next number 0 .. n - 1 of the sprays' generator.
int32_t PaintRandom(TPaintContext &ctx, int32_t n);

} // namespace tamrie
