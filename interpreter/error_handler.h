// The handler of the errors that end a step-loop slice. Recoverable errors ask whether to stop
// (the run goes on unless the answer is yes, or at once when errors are trapped); fatal errors
// restore the editor's program, point the program view at the faulty item, make it blink while
// the message is shown and close the run window. ERunAborted only closes the window. Any other
// exception ends the run like a fatal error, with a message, so no failure passes silently.
#pragma once

#include <exception>

namespace tamrie {

// Called by the step loop with the error that ended its slice (with RunPos where it was raised).
// Never raises.
void RunErrorHandler(std::exception_ptr error);

} // namespace tamrie
