#include "runtime/argument_readers.h"

#include "core/neighbours/run_host.h"
#include "core/neighbours/shared_flags.h"
#include "interpreter/run_errors.h"
#include "interpreter/step_loop.h"

namespace tamrie {

void InitHelperCallRunState() { HelperCallState() = THelperCallState(); }
void FreeHelperCallRunState() { HelperCallState() = THelperCallState(); }

// ---- Small readers ----

ShortString TrimLeadingSpaces(const ShortString &text)
{
    int i = 0;
    while (i < text.length() && text[i] == ' ')
        ++i;
    return text.mid(i);
}

bool IsStepCountOverridden(int32_t &value, bool wasRead)
{
    (void)value;
    (void)wasRead;
    return false;
}

// ---- Helpers called inside expressions ----

TValueKind WaitForHelperReturn(double &value)
{
    THelperCallState &helpers = HelperCallState();
    TStepLoopState &loop = StepLoopState();
    const int32_t depth = helpers.HelperCallDepth;
    helpers.HelperCallDepth = depth + 1;
    const uint8_t sliceWasRunning = loop.InStepLoop;
    loop.InStepLoop = 0;
    const bool returned = RunHost().WaitUntil(
        [&] { return HelperCallState().HelperCallDepth <= depth || !RunFlags().RunActive; });
    // The statement that called the helper goes on inside the slice that was running.
    loop.InStepLoop = sliceWasRunning;
    if (!returned || !RunFlags().RunActive || helpers.HelperCallDepth > depth)
        throw ERunAborted();
    value = helpers.HelperResultValue;
    loop.HelperReturnPending = 0;
    return helpers.HelperResultKind;
}

void EndHelperCallWait()
{
    THelperCallState &helpers = HelperCallState();
    if (helpers.HelperCallDepth > 0)
        --helpers.HelperCallDepth;
}

} // namespace tamrie
