// The two joysticks a running program can read as points. The platform's joystick service is
// reached through JoystickServiceSlot; the default has no device, so every joystick reads as
// (-1, -1). Both joystick objects exist from the start of a run to its end.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/service_slot.h"
#include "platform/state.h"

namespace tamrie {

class EJoystickError : public std::runtime_error {
public:
    EJoystickError() : std::runtime_error("") {}
};

// The raw axis values of a joystick.
struct TJoystickInfo {
    int32_t x = 0;
    int32_t y = 0;
};

// What the platform offers: 0 and the axes, or a non-zero error code (no device, unplugged).
class TJoystickService {
public:
    virtual ~TJoystickService() = default;
    virtual int ReadPosition(int32_t deviceId, TJoystickInfo &info)
    {
        (void)deviceId;
        (void)info;
        return 1;
    }
};

using JoystickServiceSlot = TServiceSlot<TJoystickService>;

class TJoystickDevice {
public:
    explicit TJoystickDevice(int32_t id) : id_(id) {}
    int32_t id() const { return id_; }

private:
    int32_t id_;
};

struct TJoystickState {
    std::unique_ptr<TJoystickDevice> Joystick1;
    std::unique_ptr<TJoystickDevice> Joystick2;
};

inline TJoystickState &JoystickState() { return Current<TJoystickState>(); }


// Raises EJoystickError when the platform reports an error.
void ReadRawJoystickInfo(const TJoystickDevice &device, TJoystickInfo &info);
// The axes, or (-1, -1) when the joystick cannot be read (also without a device object).
// Never raises.
void ReadJoystickPosition(const TJoystickDevice *device, int32_t &x, int32_t &y);

} // namespace tamrie
