#include "interpreter/waits.h"

#include "interpreter/run_errors.h"
#include "runtime/event_queue.h"
#include "runtime/program_timers.h"

namespace tamrie {

void InitWaitRunState() { WaitState() = TWaitState(); }
void FreeWaitRunState() { WaitState() = TWaitState(); }

void CancelInputWait()
{
    TEventQueueState &s = EventQueueState();
    s.AwaitedEvents = 0;
    s.AwaitedKeys.clear();
    RemoveProgramTimer(-1);
}

void RaiseNeedsPerson()
{
    CancelInputWait();
    throw ERuntimeError(TUiText{2290});
}

} // namespace tamrie
