/*
 * Keeps the run's picture in two layers and sends only the changed part to the window. Statements
 * draw cells and items into the background, and each drawing grows one shared dirty rectangle. A
 * flush copies that rectangle from the background to the work picture, paints the sprites there,
 * shows the result and empties the rectangle. Sprites are painted on the work picture alone, so
 * the background under them is still there when they move.
 */
#include "interpreter/run_scene.h"

#include <algorithm>

#include "core/bank_slots.h"
#include "core/item_drawing.h"
#include "core/interfaces/run_host.h"
#include "core/paper.h"
#include "core/scene_file.h"
#include "interpreter/animated_items.h"
#include "interpreter/character.h"
#include "interpreter/input_caret.h"
#include "interpreter/step_loop.h"
#include "platform/raster_ops.h"
#include "runtime/event_queue.h"

namespace tamrie {

namespace {

// Clips the rectangle to the raster before filling: with x = -10 and width 39, columns 0 to 28 are
// filled.
void FillBlackRect(TRaster &raster, int x, int y, int width, int height)
{
    const int left = std::max(0, x);
    const int top = std::max(0, y);
    const int right = std::min(raster.width(), x + width);
    const int bottom = std::min(raster.height(), y + height);
    for (int py = top; py < bottom; ++py) {
        QRgb *line = raster.scanLine(py);
        std::fill(line + left, line + right, kOpaque);
    }
}

// The cell that holds a pixel, the way the scene grid counts (negative pixels lie in the cells
// left of and above the grid).
int32_t CellOfPixel(int32_t pixel, int32_t size)
{
    // Rounds down for negative pixels too: -1 and -39 give cell -1, and -40 gives -2. Plain
    // division would put -1 into cell 0.
    return pixel >= 0 ? pixel / size : -((-pixel + size - 1) / size);
}

// Does no clipping of its own: r must lie inside both rasters, which the clamping in AddDirtyRect
// provides.
void CopyRect(TRaster &target, const TRaster &source, const TDirtyRect &r)
{
    for (int y = r.top; y < r.bottom; ++y)
        std::copy(source.scanLine(y) + r.left, source.scanLine(y) + r.right, target.scanLine(y) + r.left);
}

void EnsureSceneRasters(TRunSceneState &st)
{
    // Resized only when the size differs, so the last picture is kept from run to run.
    if (st.SceneBackground.width() != SceneWidth || st.SceneBackground.height() != SceneHeight)
        st.SceneBackground.resize(SceneWidth, SceneHeight);
    if (st.SceneWork.width() != SceneWidth || st.SceneWork.height() != SceneHeight)
        st.SceneWork.resize(SceneWidth, SceneHeight);
}

} // namespace

TSceneRecord &RunSceneRecord() { return SceneState().RunSceneRecord; }

void PrepareRunScene()
{
    TRunSceneState &st = RunSceneState();
    EnsureSceneRasters(st);
    st.DirtyRect.clear();
}

void AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    left = std::clamp(left, 0, SceneWidth);
    right = std::clamp(right, 0, SceneWidth);
    top = std::clamp(top, 0, SceneHeight);
    bottom = std::clamp(bottom, 0, SceneHeight);
    // A rectangle wholly outside the scene is empty after clamping. Merging it would still stretch
    // DirtyRect to the scene's edge.
    if (left >= right || top >= bottom)
        return;
    TDirtyRect &d = RunSceneState().DirtyRect;
    // An empty DirtyRect starts as (585, 290, 0, 0), so the first merge yields exactly the new
    // rectangle.
    d.left = std::min(d.left, left);
    d.top = std::min(d.top, top);
    d.right = std::max(d.right, right);
    d.bottom = std::max(d.bottom, bottom);
}

void InvalidateRectAt(int32_t x, int32_t y)
{
    // Positions far outside the scene must not overflow when the cell size is added.
    x = std::clamp(x, -SceneCellWidth, SceneWidth);
    // The limits lie one cell before the scene and at its far edge, so a position beyond them
    // still adds nothing to DirtyRect.
    y = std::clamp(y, -SceneCellHeight, SceneHeight);
    AddDirtyRect(x, y, x + SceneCellWidth, y + SceneCellHeight);
}

void InvalidateCell(int32_t col, int32_t row)
{
    // Clamped before the multiplication, which a huge column or row could overflow.
    col = std::clamp(col, -1, SceneColumns);
    row = std::clamp(row, -1, SceneRows);
    InvalidateRectAt(col * SceneCellWidth, row * SceneCellHeight);
}

void DrawSceneCell(TIconCode code, int32_t col, int32_t row)
{
    TRaster &bg = RunSceneState().SceneBackground;
    const int x = col * SceneCellWidth;
    const int y = row * SceneCellHeight;
    if (code <= 0) {
        FillBlackRect(bg, x, y, SceneCellWidth, SceneCellHeight);
    } else {
        // Code 2017 gives bank 2 and index 16. With 15 items to a row, that is the picture's
        // second column and second row, at pixel (39, 29).
        const int bank = (code - 1) / 1000;
        const int index = (code - 1) % 1000;
        if (bank >= 0 && bank < FileBankCount) {
            const TBankSlot *slot = nullptr;
            if (EnsureBankLoaded(ProgramTable, bank))
                slot = &ProgramBanks()[static_cast<size_t>(bank)];
            // An index past the bank's 150 items has no picture: it shows as black.
            if (!slot || !slot->Picture || index >= BankItemCount)
                FillBlackRect(bg, x, y, SceneCellWidth, SceneCellHeight);
            else
                BitBlt(bg, x, y, SceneCellWidth, SceneCellHeight, *slot->Picture, (index % 15) * SceneCellWidth,
                       (index / 15) * SceneCellHeight, SRCCOPY);
        }
    }
    InvalidateCell(col, row);
}

void DrawItemAt(TIconCode code, int32_t x, int32_t pointY, int32_t pointX, int32_t xorValue,
                int32_t transparency, bool inPixels, int32_t y)
{
    if (!inPixels) {
        x *= SceneCellWidth;
        y *= SceneCellHeight;
    }
    // Codes below 1 need the explicit -1: division truncates towards zero, so code 0 would
    // otherwise give bank 0.
    const int32_t bank = code >= 1 ? (code - 1) / 1000 : -1;
    if (bank >= 0 && bank < ProgramBankCount)
        DrawBankItem(RunSceneState().SceneBackground, nullptr, x, y, ProgramBanks(), bank, (code - 1) % 1000,
                     transparency, xorValue, QPoint(pointX, pointY));
    InvalidateCell(CellOfPixel(x, SceneCellWidth), CellOfPixel(y, SceneCellHeight));
}

void RedrawAllCells()
{
    const TSceneRecord &record = RunSceneRecord();
    for (int col = 0; col < SceneColumns; ++col)
        for (int row = 0; row < SceneRows; ++row)
            DrawSceneCell(record.cell(col, row), col, row);
}

void ClearRunScene()
{
    // The record is emptied first, because the redraw reads its cells from it.
    RunSceneRecord() = TSceneRecord();
    RedrawAllCells();
    RepaintRunScene();
}

void RepaintRunScene()
{
    // Sets the rectangle directly instead of merging. While graphics are frozen the flush returns
    // early, and the whole scene stays dirty for a later one.
    TDirtyRect &d = RunSceneState().DirtyRect;
    d.left = 0;
    d.top = 0;
    d.right = SceneWidth;
    d.bottom = SceneHeight;
    FlushScene();
}

void PaintSprites(TRaster &canvas)
{
    // The input caret comes first, while the program waits for input.
    if (InputWaitSet() != 0 && InputCaretShown())
        BlinkInputCaret(canvas);
    PaintAnimatedItems(canvas);
    PaintCharacterAndCloud(canvas);
}

void FlushScene()
{
    TRunSceneState &st = RunSceneState();
    // DirtyRect is kept while graphics are frozen, so drawing goes on adding up and one later
    // flush shows it all.
    if (StepLoopState().GraphicsFrozen || st.DirtyRect.isEmpty())
        return;
    EnsureSceneRasters(st);
    const TDirtyRect r = st.DirtyRect;
    // The work picture still holds the sprites of the last flush; copying the background over them
    // first keeps them from leaving trails.
    CopyRect(st.SceneWork, st.SceneBackground, r);
    PaintSprites(st.SceneWork);
    RunHost().ShowScene(st.SceneWork, r.left, r.top, r.right, r.bottom);
    // Emptied last, so DirtyRect still describes the region while the sprites are painted.
    st.DirtyRect.clear();
}

} // namespace tamrie
