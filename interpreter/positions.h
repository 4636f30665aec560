// Places on the run's scene as programs name them: coordinate words in cells or pixels, point
// variables and constants, the character and the cell in front of it, the mouse, the output
// cursor, animated items, areas, and sums, differences, products and quotients of such points.
// Every reader gives a point in scene pixels and says in PositionInPixels whether the last
// position was given in exact pixels (1) or in cells (0, snapped to the 39x29 grid).
#pragma once

#include <cstdint>

#include "core/command_codes.h"
#include "core/program_buffer.h"
#include "platform/state.h"

namespace tamrie {

struct TPositionState {
    // 1 when the position read last was given in exact pixels, 0 when in cells.
    uint8_t PositionInPixels = 0;
};

inline TPositionState &PositionState() { return Current<TPositionState>(); }

// Point readers. mode 0 normal, 1 coordinate words taken in the order given (the first word
// gives x, the second y, whatever they are). They return the component count: 2 a whole
// position, 1 one coordinate word, 0 nothing that is a position (the point keeps its values).
// What a term does not set keeps its incoming value; a missing coordinate takes the default.
int EvaluatePointTerm(uint8_t mode, double &x, double &y, double defaultX, double defaultY);
int EvaluatePointTermInt(uint8_t mode, int32_t &x, int32_t &y, int32_t defaultX, int32_t defaultY);
int EvaluatePointExpression(uint8_t mode, double &x, double &y, double defaultX, double defaultY);
int EvaluatePointExpressionInt(uint8_t mode, int32_t &x, int32_t &y, int32_t defaultX, int32_t defaultY);
// The same in cells: columns and rows from 0.
int EvaluateCellPointExpression(uint8_t mode, int32_t &column, int32_t &row, int32_t defaultColumn,
                                int32_t defaultRow);
// Passes over a point expression without effects; the largest component count.
int MeasurePositionExpression();
// Two number arguments with a separator between; multiplied by 39 and 29 unless in pixels. A
// number that is not there leaves its coordinate.
void ReadPixelPair(bool inPixels, double &x, double &y);
// The point icon the step loop met starts a value (a position expression and an operator)
// rather than the point drawing statement. Nothing is moved.
bool PointStartsValue();

// The top-left pixel of the cell in front of the character (outside the scene at its edges).
void GetCellAheadPosition(int32_t &x, int32_t &y);
// The top-left pixel of the character's own cell.
void GetCharacterCellPosition(int32_t &x, int32_t &y);

// The item code in the scene cell at the position that follows (by default the cell in front of
// the character): 151 outside the grid, 0 for an empty cell.
void ReadItemAtPosition(int32_t &item, bool singleTerm);

// A rectangle: an area variable, an animated item's picture (AniIDDef and a number, 1 without
// one; given tells whether there was one) or an area of the table (the area icon and a
// number). Normalised (left <= right, top <= bottom). Gives the animated item's index 0..99,
// or -1. A bad item number is error 7, an area outside 1..200 or not defined EAreaError; in
// scan mode those leave what was copied and give -1.
int32_t ReadRectangleArgument(int32_t &left, int32_t &top, int32_t &right, int32_t &bottom, uint8_t &given);

// The value of an animation setting of an animated item (an optional AniIDDef, the setting's
// icon and the item number, by default the current item or item 1) as an operand; RunPos ends
// on the operand's last word. After AniIDDef without a setting: the item in front of the
// character.
void ReadAnimationValue(int32_t &value);

// No key or mouse button counts as held any more (before a run's error message is shown).
void ReleaseInputState();

} // namespace tamrie
