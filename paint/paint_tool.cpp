/*
 * Provides the default behaviour of a paint tool, the switch from one tool to the next, and the
 * dispatch of mouse steps. The dispatchers pass a step to the left or the right handlers by
 * ctx.Button, where 0 is the left button, and show the matching hint afterwards. By default a left
 * drag does nothing and a right drag picks the foreground colour from the paper. Tools share their
 * state through TPaintContext: Tool is the current one, PreviousTool the one that waits while the
 * zoom tool is in use.
 */
#include "paint/paint_tool.h"

#include "paint/paint_canvas.h"
#include "paint/paint_tools.h"

#include <algorithm>

namespace tamrie {

const THintRecord &TPaintTool::HintRecord(TPaintContext &ctx)
{
    // Bit 7 is masked off, and what remains is held to the two records there are: 0x80 gives
    // record 0, 5 gives record 1.
    const int state = std::min(GetState(ctx) & 0x7F, 1);
    return Hints->State[state];
}

uint8_t TPaintTool::GetState(TPaintContext &) { return 0; }

void TPaintTool::AdjustHint(TPaintContext &, int32_t &) {}

QPoint TPaintTool::MapPoint(int x, int y) { return {x, y}; }

bool TPaintTool::GetSize(TPaintContext &, int32_t &, int32_t &) { return true; }

void TPaintTool::PaperChanging(TPaintContext &, TPaper *) {}

// A press counts as the first move, so a tool that overrides only LeftMove already acts at the
// point pressed.
void TPaintTool::LeftDown(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState shift) { LeftMove(ctx, shift, x, y); }

void TPaintTool::LeftMove(TPaintContext &, TShiftState, int, int) {}

void TPaintTool::LeftUp(TPaintContext &, TMouseButton, int, int, TShiftState) {}

void TPaintTool::RightDown(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState shift)
{
    ctx.ScreenCursor = PickColorCursor;
    // Must be saved before RightMove, which may already replace the foreground colour; Cancel
    // restores it from here.
    ctx.SavedForeColor = ctx.ForeColor;
    RightMove(ctx, shift, x, y);
}

void TPaintTool::RightMove(TPaintContext &ctx, TShiftState, int x, int y)
{
    if (!ctx.Paper)
        return;
    const TColorWord c = PaperDC(ctx).GetPixel(x, y);
    // A point off the paper (or off the item the drag keeps to) picks nothing.
    if (c == kInvalidColorWord)
        return;
    SetForeColor(ctx, PaletteIndexWord(NearestPaintIndex(c)));
}

void TPaintTool::RightUp(TPaintContext &, TMouseButton, int, int, TShiftState) {}

int32_t TPaintTool::RepeatInterval(TPaintContext &) { return -1; }

void TPaintTool::Cancel(TPaintContext &ctx)
{
    if (ctx.Cancelled)
        return;
    if (ctx.Button != 0) {
        // The colour picked so far becomes the background and the foreground comes back: the
        // right button, then the left, chooses a background colour.
        SetBackColor(ctx, ctx.ForeColor);
        SetForeColor(ctx, ctx.SavedForeColor);
    }
    // Set before CancelMode, so that a Cancel arriving in the course of that call returns at the
    // test above and does not swap the colours twice.
    ctx.Cancelled = true;
    if (ctx.CanvasWindow)
        ctx.CanvasWindow->CancelMode();
}

void TPaintTool::KeyDown(TPaintContext &, uint16_t &, TShiftState) {}

QPoint TPaintTool::TrackCursor(TRasterDC *, TPaintContext &, int, int newX, int newY, int, int) { return {newX, newY}; }

void TPaintTool::DrawOverlay(TRasterDC &, int, int, TPaintContext &, int) {}

void TPaintTool::Deactivate(TPaintContext &) {}

bool TPaintTool::Activate(TPaintContext &ctx) { return ActivateTool(this, ctx); }

int16_t TPaintTool::GetCursor(int, int, TPaintContext &, int) { return Cursor; }

bool TPaintTool::ClipsToItem() { return true; }

void TPaintTool::Properties(TPaintContext &) {}

void TPaintTool::Copy(TPaintContext &, TBusWindow *) {}

void TPaintTool::Paste(TPaintContext &, TBusWindow *) {}

void TPaintTool::Delete(TPaintContext &) {}

bool TPaintTool::CanCopy(TPaintContext &) { return false; }

bool TPaintTool::CanPaste(TPaintContext &) { return false; }

// From pixels to zoom, pixels moves to PreviousTool and stays active. Choosing pixels again finds
// it there, ends only the zoom tool and returns false. Choosing fill instead ends pixels first,
// then zoom, and returns true. Choosing the tool that is already current changes neither pointer
// and also returns true.
bool ActivateTool(TPaintTool *tool, TPaintContext &ctx)
{
    bool fresh = true;
    if (ctx.Tool != tool) {
        if (ctx.PreviousTool) {
            if (ctx.PreviousTool == tool) {
                fresh = false;
            } else {
                ctx.PreviousTool->Deactivate(ctx);
                ctx.PreviousTool = nullptr;
            }
        }
        ctx.PreviousTool = ctx.Tool;
        // Only the zoom tool suspends the tool before it; any other choice ends it.
        if (tool != PaintTools().Tool(ZoomTool)) {
            if (ctx.PreviousTool)
                ctx.PreviousTool->Deactivate(ctx);
            ctx.PreviousTool = nullptr;
        }
        ctx.Tool = tool;
    }
    if (ctx.OnCursorRefresh)
        ctx.OnCursorRefresh();
    return fresh;
}

void EndAllTools(TPaintContext &ctx)
{
    for (TPaintTool *tool : {ctx.Tool, ctx.PreviousTool})
        if (tool)
            tool->Deactivate(ctx);
    ctx.Tool = nullptr;
    ctx.PreviousTool = nullptr;
}

void ToolMouseDown(TPaintTool *tool, TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift)
{
    if (!tool)
        return;
    if (ctx.Button == 0)
        tool->LeftDown(ctx, button, x, y, shift);
    else
        tool->RightDown(ctx, button, x, y, shift);
    // A press that ended in a cancel gets no hint for a drag that is no longer going on.
    if (!ctx.Cancelled) {
        const THintRecord &r = tool->HintRecord(ctx);
        ShowToolHint(ctx, ctx.Button == 0 ? r.DrawHint : r.PickHint);
    }
}

void ToolMouseMove(TPaintTool *tool, TPaintContext &ctx, TShiftState shift, int x, int y)
{
    if (!tool)
        return;
    if (ctx.Button == 0)
        tool->LeftMove(ctx, shift, x, y);
    else
        tool->RightMove(ctx, shift, x, y);
}

void ToolMouseUp(TPaintTool *tool, TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift)
{
    if (!tool)
        return;
    if (ctx.Button == 0)
        tool->LeftUp(ctx, button, x, y, shift);
    else
        tool->RightUp(ctx, button, x, y, shift);
    // Asks ctx.Tool and not the tool argument: if the handler changed the current tool, the idle
    // hint is that of the new one.
    if (ctx.Tool)
        ShowToolHint(ctx, ctx.Tool->HintRecord(ctx).IdleHint);
    ReleaseCanvasDC(ctx);
}

} // namespace tamrie
