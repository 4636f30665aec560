/*
 * Answers whether keys and buttons are held, and where the mouse was, from the tables in RunState;
 * the lock keys are asked of RunHost. It also packs a virtual key with its button number into one
 * event value.
 */
#include "interpreter/key_state.h"

#include "core/interfaces/run_host.h"
#include "interpreter/run_state.h"

namespace tamrie {

bool KeyHeld(int32_t virtualKey)
{
    // The range is tested first because the key is then used as an index.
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

int32_t MapEventKind(int32_t vk)
{
    int32_t button = 0;
    switch (vk) {
    case 1: button = 1; break;
    case 4: button = 2; break;
    case 2: button = 3; break;
    case 5: button = 4; break;
    case 6: button = 5; break;
    case 7: button = 6; break;
    case 8: button = 7; break;
    default: break;
    }
    // Virtual key 2 gives 2 + 3 * 16777216 = 50331650.
    return (vk & 0xFFFF) + button * 16777216;
}

} // namespace tamrie
