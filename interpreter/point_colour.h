// The colour of a scene pixel as a value of an expression (the point icon followed by a
// position): a plain colour, or the nearest palette colour number after the palette icon.
#pragma once

#include <cstdint>

#include "language/exp_tree.h"

namespace tamrie {

// With RunPos on the point icon: the colour of the scene pixel at the position that follows
// (the cell in front of the character by default), 0 outside the scene. Kind 0; the reader
// stays on the last word it read.
TValueKind ReadPointColour(int32_t &colour);

} // namespace tamrie
