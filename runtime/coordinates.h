// Positions of the objects a program names (the character, the cell in front of it, areas and
// the rest), areas in their many written forms, and the statements that place the character.
// Scene coordinates are pixels, 0..584 across and 0..289 down; a cell is 39 x 29 pixels.
#pragma once

#include <cstdint>

#include "core/program_buffer.h"
#include "platform/state.h"

namespace tamrie {

struct TCoordinateState {
    // The last area read is in pixels.
    uint8_t AreaInPixels = 0;
    // The last area read was given by cell positions: its far corner is to be widened to the
    // far corner of its cell.
    uint8_t AreaInCells = 0;
};

inline TCoordinateState &CoordinateState() { return Current<TCoordinateState>(); }


// a divided by b rounded towards minus infinity for a positive divisor: turns pixels into
// cells (FloorDiv(-1, 39) = -1, FloorDiv(38, 39) = 0).
int32_t FloorDiv(int32_t a, int32_t b);

// The top-left pixel of the character's cell.
void CharacterPixelPosition(int32_t &x, int32_t &y);

// Walks from the character's cell in its direction to the first cell that holds an item: that
// item's code, or 151 when the walk leaves the 15 x 10 grid. With countOnly: the number of empty
// cells passed on the way.
int32_t FirstItemAhead(bool countOnly);

// A point expression at RunPos whose missing parts keep the point's values.
void ReadPointDefaulted(int32_t &x, int32_t &y);

// The pixel position of the object named at RunPos (the character when the word names none, in
// which case RunPos steps back one word so that the word is read after the phrase). RunPos
// ends on the phrase's last word.
void GetObjectPosition(int32_t &x, int32_t &y);

// An object's position after an optional coordinates icon (ObjectPosition in pixels, or
// ObjectCell); snapped to its cell when the entry word was ObjectCell. RunPos ends after the
// phrase.
void ReadPositionArg(double &x, double &y);

// The coordinate command at RunPos (ObjectCellX column, ObjectCellY row, ObjectPixelX x,
// ObjectPixelY y) of the object phrase after it: kind 0 and the value (columns and rows from 0),
// inCells for the first two. Any other command gives 2 and leaves value.
uint8_t EvalObjectCoordinate(bool &inCells, double &value);

// The set-position statement for an animated item (AniIDDef), the character (CmdTamrie), the
// output cursor (OutText) or the mouse pointer (MousePointer), by the code's number in its bank,
// with RunPos after the object word.
void ExecuteSetPositionCommand(TIconCode code);

// The character-settings statement (CmdTamrie) with RunPos after its word: a packed state number,
// or a list of settings (cloud, hide and show, turns, looks, a cell to stand on).
void ExecuteCharacterCommand();
void SkipCharacterCommand();

// An area at RunPos in any of its forms: an area of the table, a stack or area variable, an
// area constant or two point expressions. The four coordinates keep their values (or take the
// defaults) where nothing is given; gives how many were given (0..4) and sets PositionInPixels,
// AreaInPixels and AreaInCells.
int ReadAreaArgs(uint8_t mode, double &x1, double &y1, double &x2, double &y2, double defaultX1,
                 double defaultY1, double defaultX2, double defaultY2);
// The same on integers; a result that does not fit gives 0.
int ReadAreaArgsInt(uint8_t mode, int32_t &x1, int32_t &y1, int32_t &x2, int32_t &y2, int32_t defaultX1,
                    int32_t defaultY1, int32_t defaultX2, int32_t defaultY2);

} // namespace tamrie
