// Waiting for input and time, multi-level break and exit, the character's direction, the
// typed-character output and the mouse pointer. A wait never blocks the step loop: a wait
// statement only fills the input-wait set and the awaited keys (runtime/event_queue.h); the
// step loop makes no steps while the set is not empty, and an awaited event posted into the
// run's queue empties it again.
#pragma once

#include <cstdint>
#include <vector>

#include "core/program_buffer.h"
#include "language/exp_tree.h"
#include "platform/state.h"

namespace tamrie {

struct TWaitState {
    // A break or exit still has levels to leave: the step loop calls ExecuteBreak or ExecuteExit
    // on every step while it is set.
    uint8_t BreakPending = 0;
    uint8_t ExitPending = 0;
    // Loops still to leave by a break, helpers still to leave by an exit; MaxInt = all.
    int32_t BreakCount = 0;
    int32_t ExitCount = 0;
    // The repeat depth when the exit began (used when no helper is active).
    int32_t ExitBaseDepth = 0;
};

inline TWaitState &WaitState() { return Current<TWaitState>(); }


// Ends a wait: nothing is awaited any more and the wait timer (id -1) is removed.
void CancelInputWait();

// In the unattended mode nobody can end a wait for a key, a wait for ever or a pause: the
// statement ends the run with this run error instead of hanging.
[[noreturn]] void RaiseNeedsPerson();

// The key-reading statements after their icon: KbdInputChar waits for an input event (withTime: an
// optional time limit in ms), KbdReadChar takes the next event without waiting.
void ExecuteWaitForInput(bool withTime);
// The key-time wait (CmdWaitKeyTime) after its icon: a key or n ms, -n ms ignoring keys, infinity
// pauses the run.
void ExecuteWaitKeyTime();
// The keys and characters that follow (key constants, mouse icons, texts and ranges) into the
// list; the set gains what they need.
void BuildAwaitedKeyList(std::vector<int32_t> &list, uint16_t &waitSet);

// Break (CmdBreak) out of loops and exit (CmdExit) out of helpers, after their icon; the step loop
// calls them again on every step while the break or exit is pending.
void ExecuteBreak();
void ExecuteExit();

// The direction statement (TamriesDirection) followed by a number: any n gives a direction 1..4.
// Leaves the command for other handlers (nothing done) when a coordinate icon or no number follows;
// otherwise marks it done (-1).
void SetCharacterDirection(TIconCode &command);
// ((n - 1) mod 4) + 1 with the remainder taken in 0..3.
int32_t WrapDirection(int64_t n);

// The typed-character statements KbdChar and KbdCode2Char after their icon. With "=": the half (0
// both, 1 characters 0-127, 2 characters 128-255) and the base item of the items that show typed
// characters, or no number to show them as text again. Without: the character (a number, else the
// last one typed) is shown in front of the character or at the position that follows, as the item
// its half maps it to or as a one-character text in the output font.
void ShowTypedCharacter();
// Half 0 maps both halves (the second to base + 1000), 1 the first, 2 the second.
void SetCharItemMapping(int32_t half, int32_t base, bool enabled);

// The typed-character condition after KbdChar (RunPos on it).
TValueKind TypedCharCondition(uint8_t &result);

// The mouse-pointer statement MousePointer after its icon.
bool SetMousePointer();

// The area argument at the area icon: its number (default 1) must name a defined area; its
// given coordinates replace the values passed in.
void ReadAreaArgument(int32_t &x1, int32_t &y1, int32_t &x2, int32_t &y2);

// Scan-mode passes over statements and arguments of this file.
// The direction statement's number (RunPos behind TamriesDirection).
void SkipCharacterDirection();
// The typed-character statement's arguments (RunPos behind KbdChar or KbdCode2Char): "=" with the
// mapping's half and item, or a number and a position.
void SkipTypedCharStatement();
// The bracketed assignments of helper-local variables after a helper call.
void SkipLocalAssignments();
// A number argument with its item-number tail: an optional sign, a command or the any-item icon
// with its number, then numbers, operators, values, brackets and the icons CmdAnd, AnyObject and
// KbdChar.
void SkipItemNumberArgument();

} // namespace tamrie
