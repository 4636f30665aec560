// Waiting for input and time, multi-level break and exit, the character's direction, the
// typed-character output and the mouse pointer. A wait never blocks the step loop: a wait
// statement only fills the input-wait set and the awaited keys (runtime/event_queue.h); the
// step loop makes no steps while the set is not empty, and an awaited event posted into the
// run's queue empties it again.
#pragma once

#include <cstdint>

namespace tamrie {

// Ends a wait: nothing is awaited any more and the wait timer (id -1) is removed.
void CancelInputWait();

} // namespace tamrie
