// The one-line hints of command codes, shown by the palettes, the command picker and the
// statement describer.
#pragma once

#include <array>
#include <span>

#include "core/icon_codes.h"
#include "platform/short_string.h"

namespace tamrie {

inline constexpr int PaletteCellCount = 144;

// The hint of a command code, or the empty text for a code that has none.
void CommandHintText(TIconCode code, ShortString &text);

// The hint of palette cell `index` (0..143) of the given palette table, else the empty text.
void PaletteCellHint(std::span<const TIconCode> paletteTable, int index, ShortString &text);

} // namespace tamrie
