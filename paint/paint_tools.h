// The nineteen paint tools, made once: their indices (the low byte of a tool button's tag),
// cursors and hint tables, and the unit's set-up and shut-down.
#pragma once

#include "paint/paint_tool.h"

#include <array>
#include <memory>

namespace tamrie {

inline constexpr int PaintToolCount = 19;

// ORDER PAINT TOOLS: the index is stored in the settings and in the editor's button tags.
enum TPaintToolIndex : int {
    PixelsTool = 0,
    FillTool = 1,
    FreehandTool = 2,
    RaysTool = 3,
    LineTool = 4,
    RectangleTool = 5,
    EllipseTool = 6,
    FilledRectangleTool = 7,
    FilledEllipseTool = 8,
    RectSprayTool = 9,
    RoundSprayTool = 10,
    ColorEraserTool = 11,
    RectEraserTool = 12,
    RoundEraserTool = 13,
    SelectionTool = 14,
    ZoomTool = 15,
    TextTool = 16,
    ItemTool = 17,
    TransparencyTool = 18,
};

// The hints of a tool, numbers added to the canvas's hint base.
const TToolHints &ToolHintsOf(int index);
// The cursor a tool shows (the editor's cursors 100..119).
int16_t ToolCursorOf(int index);

struct TPaintTools {
    TPaintTools();
    std::array<std::unique_ptr<TPaintTool>, PaintToolCount> Tools;

    TPaintTool *Tool(int index) const
    {
        return index >= 0 && index < PaintToolCount ? Tools[static_cast<size_t>(index)].get() : nullptr;
    }
    // -1 for a tool that is none of these.
    int IndexOf(const TPaintTool *tool) const;
};

// The program's tools (tests install their own with TCurrent<TPaintTools>::Scoped).
TPaintTools &PaintTools();

// Makes the tools and sets up the paint context, once before the editor is first shown.
void PaintUnitSetUp();
// The current tool let go, the context's objects freed.
void PaintUnitShutDown();

} // namespace tamrie
