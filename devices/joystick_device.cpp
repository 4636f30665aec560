#include "devices/joystick_device.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/joystick.h>
#include <unistd.h>

namespace tamrie {

int32_t MapJoystickAxis(int32_t deviceValue)
{
    if (deviceValue < -32767)
        deviceValue = -32767;
    if (deviceValue > 32767)
        deviceValue = 32767;
    return deviceValue + 32767;
}

TLinuxJoystickService::TLinuxJoystickService(std::string folder) : folder_(std::move(folder)) {}

TLinuxJoystickService::~TLinuxJoystickService()
{
    for (TDevice &d : devices_)
        Close(d);
}

bool TLinuxJoystickService::Open(TDevice &d, int32_t id)
{
    if (d.fd >= 0)
        return true;
    const std::string path = folder_ + "/js" + std::to_string(id);
    d.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    d.x = 32767;
    d.y = 32767;
    return d.fd >= 0;
}

void TLinuxJoystickService::Close(TDevice &d)
{
    if (d.fd >= 0)
        ::close(d.fd);
    d.fd = -1;
}

int TLinuxJoystickService::ReadPosition(int32_t deviceId, TJoystickInfo &info)
{
    if (deviceId < 0 || deviceId >= static_cast<int32_t>(devices_.size()))
        return 1;
    TDevice &d = devices_[static_cast<size_t>(deviceId)];
    if (!Open(d, deviceId))
        return 1;
    // Every event that arrived since the last reading; the latest axis values count.
    for (;;) {
        js_event e{};
        const ssize_t n = ::read(d.fd, &e, sizeof e);
        if (n == static_cast<ssize_t>(sizeof e)) {
            if ((e.type & ~JS_EVENT_INIT) == JS_EVENT_AXIS) {
                if (e.number == 0)
                    d.x = MapJoystickAxis(e.value);
                else if (e.number == 1)
                    d.y = MapJoystickAxis(e.value);
            }
            continue;
        }
        // Nothing more waiting (a device file read to its end gives 0).
        if (n == 0 || (n < 0 && (errno == EAGAIN || errno == EINTR)))
            break;
        // Unplugged (or a short read of a file that is not a joystick): no position.
        Close(d);
        return 1;
    }
    info.x = d.x;
    info.y = d.y;
    return 0;
}

void InstallJoystickDevice()
{
    static TLinuxJoystickService service;
    JoystickServiceSlot::install(&service);
}

} // namespace tamrie
