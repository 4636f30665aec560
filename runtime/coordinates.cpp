#include "runtime/coordinates.h"

#include "core/scene.h"
#include "interpreter/run_scene.h"

namespace tamrie {

namespace {

constexpr int32_t CellPixelsX = 39;
constexpr int32_t CellPixelsY = 29;

} // namespace

void InitCoordinateRunState() { CoordinateState() = TCoordinateState(); }
void FreeCoordinateRunState() { CoordinateState() = TCoordinateState(); }

int32_t FloorDiv(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    const int64_t absB = b < 0 ? -static_cast<int64_t>(b) : b;
    const int64_t n = a < 0 ? static_cast<int64_t>(a) - (absB - 1) : a;
    return static_cast<int32_t>(n / b);
}

void CharacterPixelPosition(int32_t &x, int32_t &y)
{
    const TSceneRecord &scene = RunSceneRecord();
    x = (scene.column - 1) * CellPixelsX;
    y = (scene.row - 1) * CellPixelsY;
}

int32_t FirstItemAhead(bool countOnly)
{
    const TSceneRecord &scene = RunSceneRecord();
    int32_t column = scene.column - 1;
    int32_t row = scene.row - 1;
    int32_t dx = 0, dy = 0;
    switch (scene.direction) {
    case SceneEast: dx = 1; break;
    case SceneSouth: dy = 1; break;
    case SceneWest: dx = -1; break;
    case SceneNorth: dy = -1; break;
    default: return countOnly ? 0 : 151;
    }
    int32_t passed = 0;
    for (;;) {
        column += dx;
        row += dy;
        if (column < 0 || column >= SceneColumns || row < 0 || row >= SceneRows)
            return countOnly ? passed : 151;
        const TIconCode code = scene.cell(column, row);
        if (code > 0)
            return countOnly ? passed : code;
        ++passed;
    }
}

} // namespace tamrie
