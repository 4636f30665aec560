// What the conditions and values read of the keyboard and the mouse: keys held down, the lock
// keys' toggle state and the remembered mouse positions. The run window keeps the tables (it
// sees every press and release); these are the readers.
#pragma once

#include <cstdint>

#include "platform/service_slot.h"

namespace tamrie {

// The virtual key is held down.
bool KeyHeld(int32_t virtualKey);
// Some key or mouse button is held down.
bool AnyKeyHeld();
// Some mouse button is held down.
bool AnyMouseButtonHeld();
// The remembered position of a mouse record (0 left, 1 middle, 2 right button, 3 the pointer,
// 4 any button), where it was pressed or, with release, released; scene pixels.
void MousePosition(int record, bool release, int32_t &x, int32_t &y);
// The toggle state of a lock key as the system reports it.
bool IsKeyToggled(int32_t virtualKey);

// Where the run window learns the lock keys' toggle state; without a device no lock key is
// toggled.
class TLockKeyService {
public:
    virtual ~TLockKeyService() = default;
    // virtualKey: CapsLock 20, NumLock 144 or ScrollLock 145.
    virtual bool IsToggled(int32_t virtualKey) const
    {
        (void)virtualKey;
        return false;
    }
};
using LockKeyServiceSlot = TServiceSlot<TLockKeyService>;

// The event value of a mouse button's virtual key: the key in the low 16 bits and the button
// number (left 1, middle 2, right 3, keys 5..8 give 4..7) from bit 24 on; other values keep
// their low 16 bits only.
int32_t MapEventKind(int32_t vk);

} // namespace tamrie
