#include "interpreter/waits.h"

#include "runtime/event_queue.h"
#include "runtime/program_timers.h"

namespace tamrie {

void CancelInputWait()
{
    TEventQueueState &s = EventQueueState();
    s.AwaitedEvents = 0;
    s.AwaitedKeys.clear();
    RemoveProgramTimer(-1);
}

} // namespace tamrie
