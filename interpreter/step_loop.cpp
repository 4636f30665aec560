#include "interpreter/step_loop.h"

#include "platform/clock.h"
#include "runtime/event_queue.h"

namespace tamrie {

void InitStepLoopRunState()
{
    TStepLoopState &s = StepLoopState();
    s.CurrentCommand = NoCommand;
    s.RunStartTime = 0;
    s.RunClock = ReadRunClock();
    s.NextStepTime = static_cast<int32_t>(GetTickCount());
    s.InStepLoop = 0;
    s.HelperReturnPending = 0;
    s.EffectiveSpeed = 5;
    s.StatementRepeatState = 0;
    s.GraphicsFrozen = 0;
    s.RunEndPending = false;
}

void FreeStepLoopRunState()
{
    TStepLoopState &s = StepLoopState();
    s.CurrentCommand = NoCommand;
    s.StatementRepeatState = 0;
    s.HelperReturnPending = 0;
}

int32_t ReadRunClock()
{
    return static_cast<int32_t>(GetTickCount() - static_cast<uint32_t>(StepLoopState().RunStartTime));
}

void ResetStepTime()
{
    TStepLoopState &s = StepLoopState();
    s.NextStepTime = s.RunClock;
}

void DelayNextStep()
{
    TStepLoopState &s = StepLoopState();
    const int32_t speed = s.EffectiveSpeed < 0 ? 0 : (s.EffectiveSpeed > 10 ? 10 : s.EffectiveSpeed);
    s.NextStepTime = static_cast<int32_t>(static_cast<uint32_t>(s.NextStepTime) +
                                          static_cast<uint32_t>(StepDelays[static_cast<size_t>(speed)]));
}

void ScheduleNextStep()
{
    if (StepLoopState().EffectiveSpeed == 0)
        InputWaitSet() = WaitKeyPressed;
    else
        DelayNextStep();
}

} // namespace tamrie
