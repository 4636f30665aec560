// The paint tools: one object per tool, made once, reached only through the operations below.
// The canvas turns mouse, key and timer input into calls of the current tool with paper
// coordinates (ToolMouseDown, ToolMouseMove, ToolMouseUp); the tool draws into the paper,
// reports what it changed through the context's dirty rectangles and tells the user what to do
// next through a hint number. X and Y are paper pixels unless said otherwise.
#pragma once

#include "paint/paint_context.h"

#include <QPoint>
#include <cstdint>

namespace tamrie {

class TBusWindow;

// The hints of one state: while the tool waits, while the left button draws, and while the
// other button picks a colour.
struct THintRecord {
    int32_t IdleHint;
    int32_t DrawHint;
    int32_t PickHint;
};
// Two records, chosen by GetState.
struct TToolHints {
    THintRecord State[2];
};

// The screen cursor of a colour pick with the right button.
inline constexpr int16_t PickColorCursor = 111;

class TPaintTool {
public:
    TPaintTool(const TToolHints *hints, int16_t cursor) : Hints(hints), Cursor(cursor) {}
    virtual ~TPaintTool() = default;
    TPaintTool(const TPaintTool &) = delete;
    TPaintTool &operator=(const TPaintTool &) = delete;

    const TToolHints *Hints;
    int16_t Cursor;

    // The low 7 bits choose the hint record.
    virtual uint8_t GetState(TPaintContext &ctx);
    virtual void AdjustHint(TPaintContext &ctx, int32_t &hint);
    // The point the position display shows for a paper point.
    virtual QPoint MapPoint(int x, int y);
    // True = no size to show.
    virtual bool GetSize(TPaintContext &ctx, int32_t &width, int32_t &height);
    // The paper is about to change to another one (null = taken away for a moment).
    virtual void PaperChanging(TPaintContext &ctx, TPaper *newPaper);
    virtual void LeftDown(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift);
    virtual void LeftMove(TPaintContext &ctx, TShiftState shift, int x, int y);
    virtual void LeftUp(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift);
    // The other buttons pick the foreground colour from the paper.
    virtual void RightDown(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift);
    virtual void RightMove(TPaintContext &ctx, TShiftState shift, int x, int y);
    virtual void RightUp(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift);
    // Milliseconds between repeated moves while the button is held; -1 = none.
    virtual int32_t RepeatInterval(TPaintContext &ctx);
    virtual void Cancel(TPaintContext &ctx);
    virtual void KeyDown(TPaintContext &ctx, uint16_t &key, TShiftState shift);
    // The outline shown under the mouse while no button is down: erased at the old point and
    // drawn at the new one (points in paper pixels of the canvas's client area, negative =
    // none). Returns the point now shown.
    virtual QPoint TrackCursor(TRasterDC *dc, TPaintContext &ctx, int zoom, int newX, int newY, int oldX, int oldY);
    // Drawn over the picture after every repaint of the canvas (dc in client pixels, scroll in
    // paper pixels).
    virtual void DrawOverlay(TRasterDC &dc, int scrollX, int scrollY, TPaintContext &ctx, int zoom);
    virtual void Deactivate(TPaintContext &ctx);
    // Makes the tool current; true when it starts afresh, false when it comes back from the
    // zoom tool's suspension and keeps its state.
    virtual bool Activate(TPaintContext &ctx);
    // The cursor for a point in zoomed paper pixels.
    virtual int16_t GetCursor(int x, int y, TPaintContext &ctx, int zoom);
    // With the item grid on, painting keeps to the item under the mouse.
    virtual bool ClipsToItem();
    virtual void Properties(TPaintContext &ctx);
    virtual void Copy(TPaintContext &ctx, TBusWindow *window);
    virtual void Paste(TPaintContext &ctx, TBusWindow *window);
    virtual void Delete(TPaintContext &ctx);
    virtual bool CanCopy(TPaintContext &ctx);
    virtual bool CanPaste(TPaintContext &ctx);

protected:
    const THintRecord &HintRecord(TPaintContext &ctx);
    friend void ToolMouseDown(TPaintTool *, TPaintContext &, TMouseButton, int, int, TShiftState);
    friend void ToolMouseUp(TPaintTool *, TPaintContext &, TMouseButton, int, int, TShiftState);
};

// The dispatch of the canvas's steps, after it has filled the context's paper, canvas, zoom,
// scroll and mouse fields and reset the dirty rectangles.
void ToolMouseDown(TPaintTool *tool, TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift);
void ToolMouseMove(TPaintTool *tool, TPaintContext &ctx, TShiftState shift, int x, int y);
void ToolMouseUp(TPaintTool *tool, TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift);
// The base activation, for kinds that keep the base rule.
bool ActivateTool(TPaintTool *tool, TPaintContext &ctx);
// The current tool and the one the zoom tool suspended end with what they hold (a new editor
// window starts with none of them).
void EndAllTools(TPaintContext &ctx);

// The selection's commands, which the canvas offers the editor only while the selection tool
// is current.
class TSelectionCommands {
public:
    virtual ~TSelectionCommands() = default;
    virtual void FlipSelection(TPaintContext &ctx, bool horizontal, bool vertical) = 0;
    virtual void RotateSelection(TPaintContext &ctx, bool clockwise) = 0;
    virtual void SelectRect(TPaintContext &ctx, const QRect &rect) = 0;
    virtual void SetFrameTransparent(TPaintContext &ctx, bool transparent) = 0;
    virtual bool FrameTransparent() const = 0;
};
// The text tool's command to draw its text again at its frame (after the foreground colour
// changed).
class TTextFrameCommands {
public:
    virtual ~TTextFrameCommands() = default;
    virtual void RedrawFrame(TPaintContext &ctx) = 0;
};

} // namespace tamrie
