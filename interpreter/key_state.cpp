#include "interpreter/key_state.h"

#include "core/interfaces/run_host.h"
#include "interpreter/run_state.h"

namespace tamrie {

bool KeyHeld(int32_t virtualKey)
{
    return virtualKey >= 0 && virtualKey < KeyTableSize && RunState().KeyDownTable[static_cast<size_t>(virtualKey)] != 0;
}

bool AnyKeyHeld() { return RunState().HeldKeyCount > 0; }

bool AnyMouseButtonHeld() { return RunState().HeldButtonCount > 0; }

void MousePosition(int record, bool release, int32_t &x, int32_t &y)
{
    x = y = 0;
    if (record < 0 || record >= static_cast<int>(RunState().MousePositions.size()))
        return;
    const TMouseRecord &r = RunState().MousePositions[static_cast<size_t>(record)];
    x = release ? r.UpX : r.DownX;
    y = release ? r.UpY : r.DownY;
}

bool IsKeyToggled(int32_t virtualKey) { return RunHost().IsKeyToggled(virtualKey); }

} // namespace tamrie
