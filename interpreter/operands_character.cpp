// The operands about the character and the scene: the distance in front of the character, its
// direction and position, the cell ahead, scene object coordinates and the mouse position.
#include "interpreter/operands_parts.h"

#include <cmath>

#include "interpreter/numbers.h"
#include "interpreter/positions.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/token_reader.h"
#include "runtime/argument_readers.h"
#include "runtime/coordinates.h"

namespace tamrie {

// The distance (CmdDelta): free cells in front of the character, or the distance of two points.
TValueKind Distance(double &value)
{
    StepOver();
    if (TokenState().TokenCode == CmdTamrie) {
        StepOver();
        if (TokenState().TokenCode == AnyObject) {
            value = FirstItemAhead(true);
            return KindInteger;
        }
        StepBack();
    }
    int32_t unit = 0;
    const bool given = ReadIntArgument(0, unit);
    FetchToken();
    if (!given && TokenState().TokenClass != TokenPosition) {
        value = FirstItemAhead(true);
        StepBack();
        return KindInteger;
    }
    int32_t cx = 0, cy = 0, ax = 0, ay = 0;
    CharacterPixelPosition(cx, cy);
    GetCellAheadPosition(ax, ay);
    int32_t x1 = cx, y1 = cy, x2 = ax, y2 = ay;
    ReadAreaArgsInt(0, x1, y1, x2, y2, cx, cy, ax, ay);
    const bool inPixels = given ? unit != 0 : PositionState().PositionInPixels != 0;
    if (!inPixels) {
        x1 = FloorDiv(x1, 39);
        x2 = FloorDiv(x2, 39);
        y1 = FloorDiv(y1, 29);
        y2 = FloorDiv(y2, 29);
    }
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    value = std::sqrt(dx * dx + dy * dy);
    StepBack();
    return KindReal;
}

// A remembered mouse position (MouseX, MouseY).
TValueKind MousePosition(double &value, TIconCode code)
{
    StepOver();
    int record = MousePointerRecord;
    switch (TokenState().TokenCode) {
    case MouseLeftButton: record = MouseLeftRecord; break;
    case MouseMiddleButton: record = MouseMiddleRecord; break;
    case MouseRightButton: record = MouseRightRecord; break;
    case MouseAnyButton: record = MouseAnyRecord; break;
    case MouseNoButton:
    case TheMouse: record = MousePointerRecord; break;
    default:
        StepBack();
        break;
    }
    StepOver();
    const bool release = ReadReleaseOption();
    StepBack();
    const TMouseRecord &m = RunState().MousePositions[static_cast<size_t>(record)];
    const int32_t v = code == MouseX ? (release ? m.UpX : m.DownX) : (release ? m.UpY : m.DownY);
    value = FloorDiv(v, NumberState().ResultScale);
    return KindInteger;
}

// One coordinate of a scene object: cells as read, pixels divided by the result scale.
TValueKind ObjectCoordinate(double &value)
{
    bool inCells = false;
    const TValueKind kind = EvalObjectCoordinate(inCells, value);
    if (kind != KindBad && !inCells)
        value = FloorDiv(TruncSafe(value), NumberState().ResultScale);
    return kind;
}

// The cell in front of the character: column and row from 0.
void OperandCellAhead(int32_t &column, int32_t &row)
{
    const TSceneRecord &scene = RunSceneRecord();
    column = scene.column - 1;
    row = scene.row - 1;
    switch (scene.direction) {
    case 1: column += 1; break;
    case 2: row += 1; break;
    case 3: column -= 1; break;
    case 4: row -= 1; break;
    default: break;
    }
}

// The character's direction, or the coordinates of the cell in front of it.
TValueKind DirectionValue(double &value)
{
    const TSceneRecord &scene = RunSceneRecord();
    const int32_t cellScale = NumberState().CellScale;
    StepOver();
    const TIconCode next = TokenState().TokenCode;
    if (next == TamriesX || next == TamriesY) {
        int32_t column = 0;
        int32_t row = 0;
        OperandCellAhead(column, row);
        value = static_cast<double>(next == TamriesX ? column : row) * cellScale;
        return KindInteger;
    }
    StepBack();
    value = scene.direction;
    return KindInteger;
}

// The character's column (TamriesX) or row (TamriesY) from 0, times the cell scale.
TValueKind CharacterCoordinate(double &value, TIconCode code)
{
    const TSceneRecord &scene = RunSceneRecord();
    const int32_t cellScale = NumberState().CellScale;
    value = static_cast<double>(code == TamriesX ? scene.column - 1 : scene.row - 1) * cellScale;
    return KindInteger;
}

} // namespace tamrie
