/*
 * Builds the paint tools from one table of cursors and hints and hands them out by index. MakeTool
 * joins a table row with the class for that index, and TPaintTools owns the results for as long as
 * it lives. PaintUnitSetUp has to run before the tools are used through the context, and
 * PaintUnitShutDown lets the current tool go before the context's objects are freed.
 */
#include "paint/paint_tools.h"

#include "paint/drawing_tools.h"
#include "paint/frame_tools.h"
#include "paint/item_tools.h"
#include "paint/text_tool_form.h"

namespace tamrie {

namespace {

// ORDER PAINT TOOLS. Hints: {idle, draw, pick} for state 0 and state 1.
struct TToolRow {
    int16_t Cursor;
    TToolHints Hints;
};
// The position of a row is its TPaintToolIndex, so rows, enum and the switch in MakeTool must keep
// the same order. Row 15, for example, is ZoomTool with cursor 115.
constexpr TToolRow kToolRows[PaintToolCount] = {
    {100, {{{2, 3, 1}, {0, 0, 1}}}},    // pixels
    {103, {{{4, 5, 1}, {0, 0, 1}}}},    // fill
    {105, {{{6, 3, 1}, {0, 0, 1}}}},    // freehand
    {107, {{{7, 3, 1}, {0, 0, 1}}}},    // rays
    {104, {{{8, 9, 1}, {8, 9, 1}}}},    // line
    {106, {{{10, 11, 1}, {27, 29, 1}}}}, // rectangle
    {101, {{{12, 13, 1}, {28, 29, 1}}}}, // ellipse
    {106, {{{10, 11, 1}, {27, 29, 1}}}}, // filled rectangle
    {101, {{{12, 13, 1}, {28, 29, 1}}}}, // filled ellipse
    {108, {{{14, 15, 1}, {24, 26, 1}}}}, // rectangular spray
    {108, {{{14, 15, 1}, {25, 26, 1}}}}, // round spray
    {102, {{{14, 15, 1}, {20, 23, 1}}}}, // colour eraser
    {102, {{{14, 15, 1}, {21, 23, 1}}}}, // rectangular eraser
    {102, {{{14, 15, 1}, {22, 23, 1}}}}, // round eraser
    {109, {{{36, 38, 36}, {37, 34, 36}}}}, // selection and stamp
    {115, {{{30, 31, 31}, {30, 31, 31}}}}, // zoom
    {110, {{{32, 32, 32}, {33, 34, 32}}}}, // text
    {115, {{{16, 17, 18}, {0, 0, 1}}}},   // item manipulation
    {114, {{{19, 19, 1}, {0, 0, 1}}}},    // transparency colour
};

// Several indices share a class and differ only in constructor arguments: the four boxes are
// TBoxTool with a shape and a filled flag, the two sprays differ in one flag, the three erasers in
// their kind.
std::unique_ptr<TPaintTool> MakeTool(int index)
{
    // The tool keeps this pointer for its whole life, so it must point into the static table and
    // not to a local copy.
    const TToolHints *h = &kToolRows[index].Hints;
    const int16_t c = kToolRows[index].Cursor;
    switch (index) {
    case PixelsTool: return std::make_unique<TPixelsTool>(h, c);
    case FillTool: return std::make_unique<TFillTool>(h, c);
    case FreehandTool: return std::make_unique<TFreehandTool>(h, c);
    case RaysTool: return std::make_unique<TRaysTool>(h, c);
    case LineTool: return std::make_unique<TLineTool>(h, c);
    case RectangleTool: return std::make_unique<TBoxTool>(h, c, TShapeKind::Rectangle, false);
    case EllipseTool: return std::make_unique<TBoxTool>(h, c, TShapeKind::Ellipse, false);
    case FilledRectangleTool: return std::make_unique<TBoxTool>(h, c, TShapeKind::Rectangle, true);
    case FilledEllipseTool: return std::make_unique<TBoxTool>(h, c, TShapeKind::Ellipse, true);
    case RectSprayTool: return std::make_unique<TSprayTool>(h, c, false);
    case RoundSprayTool: return std::make_unique<TSprayTool>(h, c, true);
    case ColorEraserTool: return std::make_unique<TEraserTool>(h, c, TEraserKind::Color);
    case RectEraserTool: return std::make_unique<TEraserTool>(h, c, TEraserKind::Rectangle);
    case RoundEraserTool: return std::make_unique<TEraserTool>(h, c, TEraserKind::Round);
    case SelectionTool: return std::make_unique<TSelectionTool>(h, c);
    case ZoomTool: return std::make_unique<TZoomTool>(h, c);
    case TextTool: return std::make_unique<TTextTool>(h, c);
    case ItemTool: return std::make_unique<TItemTool>(h, c);
    case TransparencyTool: return std::make_unique<TTransparencyTool>(h, c);
    default: return nullptr;
    }
}

} // namespace

// The index is not checked here or in ToolCursorOf: it must be 0 to 18. TPaintTools::Tool, by
// contrast, answers null outside that range.
const TToolHints &ToolHintsOf(int index) { return kToolRows[index].Hints; }

int16_t ToolCursorOf(int index) { return kToolRows[index].Cursor; }

TPaintTools::TPaintTools()
{
    for (int i = 0; i < PaintToolCount; ++i)
        Tools[static_cast<size_t>(i)] = MakeTool(i);
}

int TPaintTools::IndexOf(const TPaintTool *tool) const
{
    // A null tool matches no entry and so ends in -1.
    for (int i = 0; i < PaintToolCount; ++i)
        if (tool && Tools[static_cast<size_t>(i)].get() == tool)
            return i;
    return -1;
}

TPaintTools &PaintTools() { return Current<TPaintTools>(); }

void PaintUnitSetUp()
{
    // Static because the slot is given its address, which must stay valid after this function
    // returns.
    static TTextToolFormDialogs textDialogs;
    TextToolDialogSlot::install(&textDialogs);
    PaintTools();
    InitPaintContext(PaintContext());
}

void PaintUnitShutDown()
{
    TPaintContext &ctx = PaintContext();
    // Comes before DonePaintContext, because Deactivate still works with the context.
    if (ctx.Tool)
        ctx.Tool->Deactivate(ctx);
    DonePaintContext(ctx);
}

} // namespace tamrie
