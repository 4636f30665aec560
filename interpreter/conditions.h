// Conditions of a running program. A condition is a numeric expression that is true when it is
// not zero; what makes conditions particular are their atoms (commands, items, keys, positions,
// areas and texts that stand in an expression and are true or false). The numeric tree hands
// every such token to EvaluateConditionAtom, which turns it into 1 or 0, so a condition can also
// compare numbers. The for loop's test lives here too.
#pragma once

#include <cstdint>

#include "language/exp_tree.h"
#include "platform/state.h"

namespace tamrie {

struct TStringValue;
struct TKeptStepStates;
struct TBlockState;
struct TLoopHeadForm;

// The condition at RunPos with its truth; a bad condition is reported (raised, or recorded
// while errors are trapped, the truth then false). RunPos ends behind the condition.
TValueKind ReadCondition(uint8_t &truth);
// ReadCondition's truth.
bool ConditionHolds();
// The evaluation without the report: time and date kinds compare with the clock.
TValueKind EvaluateConditionExpression(uint8_t &truth);
// One atom at RunPos, RunPos left on its last word. 2 for a malformed atom (ProgramErrorCode 8,
// or 7 for a bad animated-item number).
TValueKind EvaluateConditionAtom(uint8_t &truth);

// The item condition after an item code: the cell at the position that follows (by default the
// one in front of the character) holds `value` (0: is empty; outside the grid only 151 is
// there), or a cell of the rectangle that follows holds it (0: holds any item).
bool ItemAtCondition(int32_t value);
// The left text (given, or the text expression at RunPos) compared with the right one after one
// or two comparison icons; without a comparison, whether the left text is not empty.
bool TextCondition(const TStringValue *given);

struct TForLoopState {
    // The next ForLoopTest assigns the start value. Every run starts with it set (a run that ended
    // between a block end and its for head leaves nothing to the next); the block end clears it
    // when it jumps back to a for loop, so that the next test steps instead of restarting.
    uint8_t ForStartPending = 1;
};

// In line: the loop heads taken at once ask for it at every round.
[[gnu::always_inline]] inline TForLoopState &ForLoopState() { return Current<TForLoopState>(); }

// The for loop's test after the for icon: assigns the start value on a fresh start, steps the
// variable otherwise, and tells whether the body runs (end times step >= value times step).
// RunPos ends behind the loop's arguments.
bool ForLoopTest();

// The head of a while loop carried out from what its reading in an earlier round kept, RunPos
// behind the while word: the condition computed again, and the loop entered (the repeat entry
// pushed, the reader on the body's first word) or passed over, as LoopEntry does. False, with
// nothing done, where the head must be read: none kept, a condition the short path gives no
// value for now, or too few items left for the head.
bool RunKeptWhileHead();
// The same with the run's states the step looked up once a slice.
bool RunKeptWhileHead(const TKeptStepStates &states, TBlockState &b);
// The kept while head's round whose condition was found false, as RunKeptWhileHead carries it out,
// the reader behind the while word with items left: the loop passed over. Apart, so that a caller
// that computes the condition itself carries out the same round.
void PassKeptWhileLoop(const TKeptStepStates &states, const TLoopHeadForm &form, int32_t items);

} // namespace tamrie
