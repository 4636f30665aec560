// The error numbers that reading and computing numbers leave behind for the interpreter's
// error handler: ProgramErrorCode (1 division by zero, 6 impossible operation, ...) and the
// trapped error number a program can read (-1 bad number text, -2 division by zero, -3 other
// arithmetic fault). This is their one home, for the language services and the interpreter
// alike, reached through EvaluationErrors().
#pragma once

#include <cstdint>

#include "platform/state.h"

namespace tamrie {

struct TEvaluationErrors {
    int32_t ProgramErrorCode = 0;
    int32_t TrappedErrorNumber = 0;
    // Set while a program runs for real; 0 when statements are only scanned or measured.
    uint8_t EffectsEnabled = 0;
};

inline TEvaluationErrors &EvaluationErrors() { return Current<TEvaluationErrors>(); }
// Whether the program runs for real here (not a scan).
inline bool Effects() { return EvaluationErrors().EffectsEnabled != 0; }

// Effects off while the guard lives: what is read meanwhile is only passed over (scan mode),
// and the mode before comes back however the scope is left.
class TEffectsOff {
public:
    TEffectsOff() : saved_(EvaluationErrors().EffectsEnabled) { EvaluationErrors().EffectsEnabled = 0; }
    ~TEffectsOff() { EvaluationErrors().EffectsEnabled = saved_; }
    TEffectsOff(const TEffectsOff &) = delete;
    TEffectsOff &operator=(const TEffectsOff &) = delete;

private:
    uint8_t saved_;
};

} // namespace tamrie
