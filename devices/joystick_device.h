// The joysticks of the Linux joystick device (/dev/input/js0 and js1): the first two axes of
// each, mapped from the device's -32767..32767 to the platform's 0..65534. A joystick that is
// missing or unplugged reports an error, which the run reads as (-1, -1).
#pragma once

#include <array>
#include <string>

#include "interpreter/joystick.h"

namespace tamrie {

// The device's axis value in the platform's range.
int32_t MapJoystickAxis(int32_t deviceValue);

class TLinuxJoystickService : public TJoystickService {
public:
    // folder: where the js devices are (the system's /dev/input; tests give their own).
    explicit TLinuxJoystickService(std::string folder = "/dev/input");
    ~TLinuxJoystickService() override;
    int ReadPosition(int32_t deviceId, TJoystickInfo &info) override;

private:
    struct TDevice {
        int fd = -1;
        int32_t x = 32767;
        int32_t y = 32767;
    };
    bool Open(TDevice &d, int32_t id);
    void Close(TDevice &d);
    std::string folder_;
    std::array<TDevice, 2> devices_{};
};

// Installs the Linux joystick service for the process.
void InstallJoystickDevice();

} // namespace tamrie
