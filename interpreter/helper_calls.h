// Helper calls: the call statement CmdCallHelper with a label value jumps to the helper whose label
// HelperHeader carries the same value, with a new call frame for its arguments and local variables.
// The return is the step loop's: when the helper's range ends, the frame is popped.
#pragma once

#include "language/exp_tree.h"
#include <cstdint>

namespace tamrie {

struct TKeptStepStates;
struct TBlockState;
struct TStepLoopState;

// The call statement (callKind 0) and a helper called for a value (callKind non-zero): reads
// the label value and the arguments behind the call icon, pushes the frame and moves the
// reader to the helper's first statement.
void CallHelper(uint8_t callKind);

// The call at RunPos - 1 (the call word or the helper-result word, RunPos behind it) carried out
// as it was kept for this kind of call, with CallHelper's results; false, with nothing done, where
// CallHelper must read it (nothing kept, a frame of another kind, a depth it refuses).
bool RunKeptHelperCall(uint8_t callKind);
// The same with the run's states the step looked up once a slice.
bool RunKeptHelperCall(uint8_t callKind, const TKeptStepStates &states, TBlockState &b, TStepLoopState &s);
// The same for a call statement where the step has found a call's form in the table at the call
// word (RunPos - 1).
bool RunKeptCallStatement(const TKeptStepStates &states, TBlockState &b, TStepLoopState &s);
// The same, telling where it found the form in the table of the program's revision, as the
// helper's lines behind it look it up, and bound the arguments from their kept forms alone,
// whether the variables panel was shown when the call refreshed it (1 shown, 0 not); -1 where
// it did not.
bool RunKeptCallStatement(const TKeptStepStates &states, TBlockState &b, TStepLoopState &s, int8_t &panelShown);

// The local integer (bank 204, kind 0) or real (bank 207, kind 15) variable at RunPos of the
// innermost helper call; the indexed slot takes an index, optionally in brackets. Any other bank
// gives 2. Outside a helper, or with an unclosed bracket, the run stops with code 2 (scan mode:
// kind 2 and no error). RunPos ends on the value's last word.
TValueKind ReadLocalValue(double &value);

} // namespace tamrie
