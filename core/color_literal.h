// Colour literals: program literals whose text is a letter and a number, C (a standard colour
// by its number) or T (a colour value), lower case for a background colour.
#pragma once

#include "core/icon_codes.h"
#include "platform/raster.h"

namespace tamrie {

// The RGB colour word of standard colour n for n in 0..16, else white (0xFFFFFF).
int32_t StandardColorRGB(int n);

// Reads a C/c/T/t literal: kind 0 (C, the colour of the standard colour number) or 1 (T, the
// colour value itself), background for the lower-case letter. False for any other code or a
// text whose number does not read.
bool ParseColorLiteral(TIconCode code, int32_t &colour, int &kind, bool &background);

// The icon of a C/c/T/t literal at (left, top) with a swatch of its colour; nothing for
// another code.
void DrawColorLiteralIcon(TRaster &canvas, TIconCode code, int left, int top);

} // namespace tamrie
