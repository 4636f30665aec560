// Positions of the objects a program names (the character, the cell in front of it, areas and
// the rest), areas in their many written forms, and the statements that place the character.
// Scene coordinates are pixels, 0..584 across and 0..289 down; a cell is 39 x 29 pixels.
#pragma once

#include <cstdint>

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

void InitCoordinateRunState();
void FreeCoordinateRunState();

// a divided by b rounded towards minus infinity for a positive divisor: turns pixels into
// cells (FloorDiv(-1, 39) = -1, FloorDiv(38, 39) = 0).
int32_t FloorDiv(int32_t a, int32_t b);

// The top-left pixel of the character's cell.
void CharacterPixelPosition(int32_t &x, int32_t &y);

// Walks from the character's cell in its direction to the first cell that holds an item: that
// item's code, or 151 when the walk leaves the 15 x 10 grid. With countOnly: the number of empty
// cells passed on the way.
int32_t FirstItemAhead(bool countOnly);

} // namespace tamrie
