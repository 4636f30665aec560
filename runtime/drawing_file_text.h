// The records of a data file drawn as lines of text: one record a line, field by field, in the
// output font, from the top of an area down to its bottom.
#pragma once

#include <cstdint>
#include <string>

#include "platform/raster.h"

namespace tamrie {

struct TOutputStyle;

// The longest line one record gives (longer records are cut).
inline constexpr size_t MaxFileTextLine = 255;

// One record of data file n at its slot's position as a line: the fields of the format letters
// B, I, L, R, S, T and W (either case) as text, any other letter as itself. The position moves
// past the record.
std::string FileRecordLine(int32_t n);

// Draws the records of data file n from its start into the area left..right x top..bottom
// (right and bottom exclusive) of target, one line each, while the next line fits above the
// bottom; clip keeps the text inside the area. The slot's position comes back afterwards. A
// missing file draws nothing and leaves -103 for the error function. On return y is below the
// last line drawn.
void DrawFileText(TRaster &target, int32_t n, int32_t left, int32_t top, int32_t right, int32_t bottom, bool clip,
                  const TOutputStyle &style, int32_t layer, int32_t &y);

} // namespace tamrie
