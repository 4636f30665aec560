// The run's scene without a window: the background picture the statements draw into, the work
// picture the sprites are composed on, and the rectangle that still has to reach the window.
// All drawing of a run goes into SceneBackground and grows DirtyRect; the flush composes the
// sprites over the dirty part and hands it to the run host.
#pragma once

#include <cstdint>

#include "core/scene.h"
#include "platform/raster.h"
#include "platform/state.h"

namespace tamrie {

inline constexpr int SceneWidth = 585;
inline constexpr int SceneHeight = 290;
inline constexpr int SceneCellWidth = 39;
inline constexpr int SceneCellHeight = 29;

// Left, top, right, bottom in scene pixels; right and bottom are exclusive.
struct TDirtyRect {
    int32_t left = SceneWidth;
    int32_t top = SceneHeight;
    int32_t right = 0;
    int32_t bottom = 0;

    bool isEmpty() const { return left >= right || top >= bottom; }
    void clear() { *this = TDirtyRect(); }
    bool operator==(const TDirtyRect &) const = default;
};

struct TRunSceneState {
    TRaster SceneBackground{SceneWidth, SceneHeight};
    TRaster SceneWork{SceneWidth, SceneHeight};
    TDirtyRect DirtyRect;
};

inline TRunSceneState &RunSceneState() { return Current<TRunSceneState>(); }

// The run's scene record (cells, the character's place and direction).
TSceneRecord &RunSceneRecord();

// Start of a run: both pictures 585x290 (black when new) and nothing dirty. The pictures are
// kept from run to run: the run window shows the last one after its run has ended.
void PrepareRunScene();

// Merges the rectangle (corners in any order) into DirtyRect, clamped to the scene.
void AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

// Grows DirtyRect by the 39x29 rectangle at pixel (x, y).
void InvalidateRectAt(int32_t x, int32_t y);
// The rectangle of cell (col, row), both from 0.
void InvalidateCell(int32_t col, int32_t row);

// Draws the scene cell (col, row) from its item code: code <= 0 black; an item of bank
// (code-1) div 1000 from the program's banks; a bank 0..199 that does not load black; a bank
// outside 0..199 leaves the pixels as they were. The cell is invalidated.
void DrawSceneCell(TIconCode code, int32_t col, int32_t row);

// Draws item code-1 (banks 0..210) into SceneBackground at pixel (x, y) or at cell (x, y),
// with the copy mode xorValue and the transparency mode with its reference point; invalidates
// the cell that holds the top-left corner.
void DrawItemAt(TIconCode code, int32_t x, int32_t pointY, int32_t pointX, int32_t xorValue,
                int32_t transparency, bool inPixels, int32_t y);

// Every cell of the run's scene record drawn again.
void RedrawAllCells();
// The run's scene record reset to the empty scene, every cell redrawn and the whole scene shown.
void ClearRunScene();

// The whole scene becomes dirty and is flushed.
void RepaintRunScene();
// Copies the dirty part of the background into the work picture, draws the sprites over it,
// hands that part to the run host and empties DirtyRect.
void FlushScene();

// The sprites over the work picture within DirtyRect: the caret, the animated items, the
// character and the cloud.
void PaintSprites(TRaster &canvas);

} // namespace tamrie
