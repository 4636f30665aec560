// The paint canvas's commands: keys sent to the current tool, and the selection's and text
// frame's commands (flip, rotate, the clipboard, select, properties), each run as one tool step.
#include "paint/paint_canvas.h"

#include "paint/paint_tools.h"

namespace tamrie {

// ---- Commands ----

namespace {

// Gives the current tool as the command interface T, or null when another tool is current, so that
// a command meant for one tool does nothing under the others. The tool must be the very object
// registered at index; implementing T is not enough.
template <class T>
T *CurrentToolAs(int index)
{
    TPaintTool *tool = PaintContext().Tool;
    if (!tool || tool != PaintTools().Tool(index))
        return nullptr;
    return dynamic_cast<T *>(tool);
}

} // namespace

// Runs body as one tool step: the context is set up without a mouse position, the dirty list is
// emptied, and FinishStep then handles what body reported, so this order must stay. The body uses
// the name ctx that the macro declares. The do/while makes it a single statement, which lets it
// stand as the branch of an if without braces.
#define TAMRIE_CANVAS_STEP(body)                                                                                       \
    do {                                                                                                               \
        TPaintContext &ctx = Ctx();                                                                                    \
        SetUpContext(false);                                                                                           \
        ResetDirty(ctx);                                                                                               \
        body;                                                                                                          \
        FinishStep();                                                                                                  \
    } while (0)

void TPaintCanvas::SendKey(uint16_t &key, TShiftState shift)
{
    TPaintTool *tool = Tool();
    if (!tool)
        return;
    TAMRIE_CANVAS_STEP(tool->KeyDown(ctx, key, shift));
    RemoveClipping();
}

void TPaintCanvas::FlipSelection(bool horizontal, bool vertical)
{
    if (auto *s = CurrentToolAs<TSelectionCommands>(SelectionTool))
        TAMRIE_CANVAS_STEP(s->FlipSelection(ctx, horizontal, vertical));
}

void TPaintCanvas::RotateSelection(bool clockwise)
{
    if (auto *s = CurrentToolAs<TSelectionCommands>(SelectionTool))
        TAMRIE_CANVAS_STEP(s->RotateSelection(ctx, clockwise));
}

void TPaintCanvas::CutToClipboard()
{
    // Both calls share one step, so the dirty list is not reset between them. Copy comes first
    // because Delete takes away what it copies.
    if (TPaintTool *tool = Tool())
        TAMRIE_CANVAS_STEP(tool->Copy(ctx, this); tool->Delete(ctx));
}

void TPaintCanvas::CopyToClipboard()
{
    if (TPaintTool *tool = Tool())
        TAMRIE_CANVAS_STEP(tool->Copy(ctx, this));
}

void TPaintCanvas::DeleteSelection()
{
    if (TPaintTool *tool = Tool())
        TAMRIE_CANVAS_STEP(tool->Delete(ctx));
}

bool TPaintCanvas::CanCopy()
{
    TPaintTool *tool = Tool();
    return tool && tool->CanCopy(Ctx());
}

bool TPaintCanvas::CanPasteAny()
{
    // Asks the whole tool list, not just the current tool, because PasteFromClipboard can switch
    // to another tool that is able to paste.
    for (int i = 0; i < PaintToolCount; ++i)
        if (TPaintTool *t = PaintTools().Tool(i); t && t->CanPaste(Ctx()))
            return true;
    return false;
}

void TPaintCanvas::PasteFromClipboard()
{
    if (!Tool())
        return;
    if (!Tool()->CanPaste(Ctx())) {
        if (!OnToolChange)
            return;
        TPaintTool *able = nullptr;
        // The lowest index wins when several tools could paste.
        for (int i = 0; i < PaintToolCount && !able; ++i)
            if (TPaintTool *t = PaintTools().Tool(i); t && t->CanPaste(Ctx()))
                able = t;
        if (!able)
            return;
        OnToolChange(*this, able);
    }
    // The handler is expected to make the found tool current, but it may have chosen another or
    // none, so the tool is fetched and asked afresh.
    TPaintTool *tool = Tool();
    if (!tool || !tool->CanPaste(Ctx()))
        return;
    ClipToHotCell();
    TAMRIE_CANVAS_STEP(tool->Paste(ctx, this));
    RemoveClipping();
}

void TPaintCanvas::SelectRect(const QRect &rect)
{
    if (auto *s = CurrentToolAs<TSelectionCommands>(SelectionTool)) {
        ClipToHotCell();
        TAMRIE_CANVAS_STEP(s->SelectRect(ctx, rect));
        RemoveClipping();
    }
}

void TPaintCanvas::EditProperties()
{
    if (TPaintTool *tool = Tool()) {
        ClipToHotCell();
        TAMRIE_CANVAS_STEP(tool->Properties(ctx));
        RemoveClipping();
    }
}

void TPaintCanvas::RedrawFrame(bool text)
{
    // With the text tool current, a call without text does nothing. The selection branch ignores
    // text and sets the transparency to the value it already has, just to have the picture drawn
    // again.
    if (auto *t = CurrentToolAs<TTextFrameCommands>(TextTool)) {
        if (text)
            TAMRIE_CANVAS_STEP(t->RedrawFrame(ctx));
    } else if (auto *s = CurrentToolAs<TSelectionCommands>(SelectionTool))
        TAMRIE_CANVAS_STEP(s->SetFrameTransparent(ctx, s->FrameTransparent()));
}

void TPaintCanvas::SetFrameTransparent(bool transparent)
{
    if (auto *s = CurrentToolAs<TSelectionCommands>(SelectionTool))
        TAMRIE_CANVAS_STEP(s->SetFrameTransparent(ctx, transparent));
}

#undef TAMRIE_CANVAS_STEP

} // namespace tamrie
