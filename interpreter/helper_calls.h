// Helper calls: the call statement CmdCallHelper with a label value jumps to the helper whose label
// HelperHeader carries the same value, with a new call frame for its arguments and local variables.
// The return is the step loop's: when the helper's range ends, the frame is popped.
#pragma once

#include <cstdint>

namespace tamrie {

// The call statement (callKind 0) and a helper called for a value (callKind non-zero): reads
// the label value and the arguments behind the call icon, pushes the frame and moves the
// reader to the helper's first statement.
void CallHelper(uint8_t callKind);

} // namespace tamrie
