// Comments and literals drawn in the program as framed boxes as wide as their text.
#pragma once

#include "core/icon_codes.h"
#include "platform/raster_draw.h"

namespace tamrie {

// Draws the box of a comment or literal word at (x, y) and returns its width in cells.
// flags: bit 0 joined on the left, bit 1 joined on the right, bit 2 the error mark.
int DrawTextElement(TCanvas &canvas, TIconCode word, int x, int flags, bool chequered, bool crossed, int y);

} // namespace tamrie
