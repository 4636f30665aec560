/*
 * Reads joystick axes through the platform's service slot, reporting a failure either as an
 * exception or as (-1, -1).
 */
#include "interpreter/joystick.h"

namespace tamrie {

void ReadRawJoystickInfo(const TJoystickDevice &device, TJoystickInfo &info)
{
    if (JoystickServiceSlot::get().ReadPosition(device.id(), info) != 0)
        throw EJoystickError();
}

void ReadJoystickPosition(const TJoystickDevice *device, int32_t &x, int32_t &y)
{
    // Set before the null test, so that the early return leaves them too.
    x = -1;
    y = -1;
    if (device == nullptr)
        return;
    try {
        TJoystickInfo info;
        ReadRawJoystickInfo(*device, info);
        x = info.x;
        y = info.y;
    } catch (...) {
        x = -1;
        y = -1;
    }
}

} // namespace tamrie
