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

// The class of the current token. The scanner's numbering: 0 number part, 1 head of a
// condition or loop, 2 state query or key constant, 3 other command, 4 item, 6 position, 7 line
// end, 8 animation/wait/flow statement, 9 end of program, 10 else, 12 literal command, 13 "(",
// 14 ")", 15 numeric value, 19 comparison, 21 text value, 22 operator. The interpreter's
// reader uses a smaller set of its own.
using TTokenClass = uint8_t;

struct TTokenState {
    // The word last read (masked to 24 bits by the reader) and its class.
    TIconCode TokenCode = 0;
    TTokenClass TokenClass = 0;

    // Scanner state.
    int32_t ScanPos = 0;
    // The value of a constant or of a folded expression that a value reader found.
    double ScanValue = 0.0;
    // A bracketed expression rendered by ScanValueArgument.
    ShortString ScanText;
    // The text of the value the value readers last read.
    ShortString ValueText;
    // The last faulty icon that a rendering marked; -1 for none.
    int32_t FirstBadPos = -1;
    // The kind of the last value that a describer or the assignment-target reader read.
    uint8_t LastValueKind = 0;
    // Whether the last list of assignment targets ended with a range mark (or was empty).
    bool TargetEndsWithRange = false;
};

inline TTokenState &TokenState() { return Current<TTokenState>(); }

} // namespace tamrie
