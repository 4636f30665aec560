// Readers that many statements of the run-time library share: optional numbers with defaults,
// the release option of the mouse buttons, the range after a media cell, the token reader and
// leaf evaluator of the numeric expression tree, and the wait that runs a helper called inside
// an expression.
#pragma once

#include <cstdint>

#include "language/exp_tree.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// The state of helpers called inside expressions.
struct THelperCallState {
    // Helper calls inside expressions still waiting for their helper's return.
    int32_t HelperCallDepth = 0;
    // What the helper-result statement gave the innermost waiting call.
    TValueKind HelperResultKind = 1;
    double HelperResultValue = 0.0;
};

inline THelperCallState &HelperCallState() { return Current<THelperCallState>(); }

// How deep helpers called inside expressions may nest. Each level keeps a statement, its
// expression and a nested event loop on the machine stack; past this the call is refused with
// the call-depth error instead of running out of stack.
inline constexpr int32_t MaxHelperCallNesting = 64;

// Start of a run: no helper call waits, no result is pending.
void InitHelperCallRunState();
void FreeHelperCallRunState();

// ---- Small readers ----

// The text without its leading blanks (character 32 only).
ShortString TrimLeadingSpaces(const ShortString &text);

// The transparency number of a drawn item is never overridden.
bool IsStepCountOverridden(int32_t &value, bool wasRead);

// ---- Helpers called inside expressions ----

// Lets the step loop run the helper that was just called for a value, until it has returned
// (HelperCallDepth back where it was), then gives the helper's result. Raises ERunAborted as
// soon as the run stops.
TValueKind WaitForHelperReturn(double &value);
// The step loop pops the frame of a helper called for a value.
void EndHelperCallWait();

} // namespace tamrie
