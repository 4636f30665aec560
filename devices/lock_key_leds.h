// The toggle state of the lock keys as the keyboards' lights show it: Linux lists every
// keyboard light in /sys/class/leds as "<device>::capslock", "::numlock" and "::scrolllock",
// each with a "brightness" file (0 off). A lock key is toggled when the light of any keyboard
// is on; with no light that can be read it is not toggled.
#pragma once

#include <cstdint>
#include <string>

#include "interpreter/key_state.h"

namespace tamrie {

class TLockKeyLeds : public TLockKeyService {
public:
    // folder: where the lights are listed (the system's /sys/class/leds; tests give their own).
    explicit TLockKeyLeds(std::string folder = "/sys/class/leds");
    // virtualKey: CapsLock 20, NumLock 144 or ScrollLock 145; any other key is not toggled.
    bool IsToggled(int32_t virtualKey) const override;

private:
    std::string folder_;
};

// Installs the lights of /sys/class/leds as the lock-key service of the process.
void InstallLockKeyLeds();

} // namespace tamrie
