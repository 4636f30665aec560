// More support routines of the interpreter over the run state: a helper's local numbers, the
// skipping of statements that begin with a position, and the entry named for file slot 200.
#pragma once

#include <cstdint>
#include <optional>

#include "core/program_buffer.h"
#include "language/exp_tree.h"
#include "platform/short_string.h"

namespace tamrie {

// The local integer (bank 204, kind 0) or real (bank 207, kind 15) variable at RunPos of the
// innermost helper call; the indexed slot takes an index, optionally in brackets. Any other bank
// gives 2. Outside a helper, or with an unclosed bracket, the run stops with code 2 (scan mode:
// kind 2 and no error). RunPos ends on the value's last word.
TValueKind ReadLocalValue(double &value);

// Passes in scan mode over a statement that begins with a position; code is its first word, at
// RunPos. "code screen variable = ..." skips the assigned arguments (two for PixelsPrefix and
// CellsPrefix, one otherwise); anything else is a position expression that starts at code.
void SkipCoordinatesCommand(TIconCode code);

// A text expression at RunPos names the entry of file slot 200: its first 255 characters, none
// for an empty text.
void SetNamedFileEntry(std::optional<ShortString> &entry);

} // namespace tamrie
