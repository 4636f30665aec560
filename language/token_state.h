// The token state that the scanner and the interpreter's reader share: whichever read last
// defines TokenCode and TokenClass (each with its own class numbering). Reached through
// Current<TTokenState>().
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/program_buffer.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

struct TTokenState {
    // The word last read (masked to 24 bits by the reader) and its class.
    TIconCode TokenCode = 0;
    int32_t TokenClass = 0;

    // Scanner state.
    int32_t ScanPos = 0;
    int32_t ScanValue = 0;
    ShortString ScanText;
    // The last faulty icon that a rendering marked; -1 for none.
    int32_t FirstBadPos = -1;
};

inline TTokenState &TokenState() { return Current<TTokenState>(); }

} // namespace tamrie
