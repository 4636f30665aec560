#include "interpreter/key_state.h"

#include "core/neighbours/run_host.h"
#include "interpreter/run_errors.h"
#include "language/evaluation_errors.h"

namespace tamrie {

namespace {

// The held-key tables and the mouse positions are the run state's.
[[noreturn]] void MissingRunState()
{
    // waits for the run state's key tables and mouse positions
    EvaluationErrors().ProgramErrorCode = 8;
    throw ESyntaxError(TUiText{CodedErrorText});
}

} // namespace

bool KeyHeld(int32_t virtualKey)
{
    (void)virtualKey;
    MissingRunState();
}

bool AnyKeyHeld() { MissingRunState(); }

bool AnyMouseButtonHeld() { MissingRunState(); }

void MousePosition(int record, bool release, int32_t &x, int32_t &y)
{
    (void)record, (void)release;
    x = y = 0;
    MissingRunState();
}

bool IsKeyToggled(int32_t virtualKey) { return RunHost().IsKeyToggled(virtualKey); }

} // namespace tamrie
