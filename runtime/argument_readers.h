// Readers that many statements of the run-time library share: optional numbers with defaults,
// the release option of the mouse buttons, the range after a media cell, the token reader and
// leaf evaluator of the numeric expression tree, and the wait that runs a helper called inside
// an expression.
#pragma once

#include <cstdint>

#include "core/shared_helpers.h"
#include "interpreter/lookups.h" // ReadOptionalIntArg serves the interpreter and the library alike
#include "language/exp_tree.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// The state of helpers called inside expressions.
struct THelperCallState {
    // Helper calls inside expressions still waiting for their helper's return.
    int32_t HelperCallDepth = 0;
    // What the helper-result statement gave the innermost waiting call.
    TValueKind HelperResultKind = KindNone;
    double HelperResultValue = 0.0;
};

inline THelperCallState &HelperCallState() { return Current<THelperCallState>(); }

// How deep helpers called inside expressions may nest. Each level keeps a statement, its
// expression and a nested event loop on the machine stack; past this the call is refused with
// the call-depth error instead of running out of stack.
inline constexpr int32_t MaxHelperCallNesting = 64;


// ---- Small readers ----

// ReadInteger with mode, or defaultValue when no number stands there.
void ReadOptionalInt(uint8_t mode, int32_t &value, int32_t defaultValue);
// ReadIntArgument (a bracketed expression or a plain number) when useArgumentReader, else
// ReadInteger; false when no number stands there.
bool ReadIntArg(int32_t &value, bool useArgumentReader);
// ReadIntArg, or defaultValue.
void ReadIntArgDefault(int32_t &value, bool useArgumentReader, int32_t defaultValue);

// The text without its leading blanks (character 32 only).
ShortString TrimLeadingSpaces(const ShortString &text);

// After a mouse-button word: a text value at RunPos is read, and true when the run has effects
// and the text is exactly "u" or "U" (the release position is meant). Any other word: false,
// nothing read.
bool ReadReleaseOption();

// After a cell of the media table: an optional from number and to number (each after a value
// start or a separator) replace the cell's range: cell becomes a heap text of the quoted file
// name and the numbers, which the caller frees after the statement (owned is then set). A
// separator with no from number behind it keeps the cell's own from (0 when it has none); a
// to that cannot be read repeats the from.
void ReadMediaRangeArgs(THeapShortString &cell, bool &owned);

// Scan mode: after the assignment sign (AssignOp) or the equals sign (CmdEqual), which is consumed,
// an item argument or an integer expression is passed over. Any other word: nothing moves.
void SkipAssignedArgument();

// The joystick number at RunPos (default 1; scan mode: 1). With bracket given, an opening
// bracket is accepted first and reported there, and the number is then an integer expression.
// A number outside 1..2 stops the run with the bad-parameter error. The run's device of that
// number (null when the run has none).
class TJoystickDevice;
TJoystickDevice *ReadJoystickArgument(bool *bracket);

// The transparency number of a drawn item is never overridden.
bool IsStepCountOverridden(int32_t &value, bool wasRead);

// ---- The numeric expression tree ----

// One token of the tree's expression, after moving one word on. nodeClass 15 for an operator or
// bracket (code; "<=", ">=" and "<>" folded into LessOrEqualOp, GreaterOrEqualOp and NotEqualOp), 0
// for a leaf whose first word stands at position and whose kind of computation is leafKind (15
// numeric operand, 2 condition or file value); the leaf is passed over (RunPos ends on its last
// word) and computed later at its position. savedRunPos and savedItemsLeft are the reader's place
// at the token. Gives 1 for a word that is no part of a numeric expression, otherwise the passed
// leaf's kind (0 for operators and brackets). passedValue is the leaf's value as the pass read
// it, with effects off.
TValueKind ReadNumericTreeToken(uint8_t mode, uint8_t &nodeClass, uint8_t &leafKind, TIconCode &code,
                                double &position, int32_t &savedRunPos, int32_t &savedItemsLeft,
                                double &passedValue);

// One operand at RunPos (the leaf of a tree), with the tree's mode; gives its kind.
TValueKind EvalNumericOperand(uint8_t mode, double &value);

// ---- Helpers called inside expressions ----

// Lets the step loop run the helper that was just called for a value, until it has returned
// (HelperCallDepth back where it was), then gives the helper's result. Raises ERunAborted as
// soon as the run stops.
TValueKind WaitForHelperReturn(double &value);
// A helper called for a value, with RunPos on the call icon: the helper runs to its return and
// its result is the value. In scan mode its number and local assignments are passed over (kind
// 0). RunPos ends on the call's last word. Nesting deeper than MaxHelperCallNesting stops the
// run with the call-depth error.
TValueKind EvalHelperCall(double &value);
// The helper-result statement, with RunPos on its assignment operator: the operator and the
// value after it become the pending result of the innermost helper called for a value.
void SetHelperResult(TIconCode code);
// The step loop pops the frame of a helper called for a value.
void EndHelperCallWait();

} // namespace tamrie
