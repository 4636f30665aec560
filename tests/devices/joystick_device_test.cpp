// The Linux joystick device: axes in the platform's 0..65534, the latest event of each axis
// counting, and a missing joystick read as (-1, -1).
#include <gtest/gtest.h>

#include <linux/joystick.h>

#include "devices/joystick_device.h"
#include "support/temp_dir.h"
#include "support/test_run.h"

namespace tamrie {
namespace {

// Gives the raw bytes a read from a joystick device would return. The empty braces zero the time
// field, and joining several results makes a file that plays the part of the device.
QByteArray Event(uint8_t type, uint8_t number, int16_t value)
{
    js_event e{};
    e.type = type;
    e.number = number;
    e.value = value;
    return QByteArray(reinterpret_cast<const char *>(&e), sizeof e);
}

TEST(JoystickDevice, Axis_MapsToThePlatformRange)
{
    // The mapping adds 32767, so 100 becomes 32867. The device's lowest value, -32768, would give
    // -1, which means a missing joystick, and is held at 0 instead.
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {-32767, 0}, {0, 32767}, {32767, 65534}, {-32768, 0}, {100, 32867},
    };
    for (const auto &[device, platform] : cases)
        EXPECT_EQ(MapJoystickAxis(device), platform) << device;
}

TEST(JoystickDevice, SecondJoystickMissing_ReadsMinusOneWhileTheFirstGivesItsAxes)
{
    test::TempDir dir;
    // Axis 0 is first reported as 0 with the init flag and later as 32767, which must win and read
    // as 65534. The button event between them also has number 0 and must not be taken for that
    // axis.
    dir.write("js0", Event(JS_EVENT_AXIS | JS_EVENT_INIT, 0, 0) + Event(JS_EVENT_AXIS, 1, -32767) +
                         Event(JS_EVENT_BUTTON, 0, 1) + Event(JS_EVENT_AXIS, 0, 32767));
    TLinuxJoystickService service(dir.pathStd());
    JoystickServiceSlot::Scoped install(service);
    int32_t x = 0, y = 0;
    {
        test::TTestRun run;
        ReadJoystickPosition(JoystickState().Joystick1.get(), x, y);
        EXPECT_EQ(x, 65534);
        EXPECT_EQ(y, 0);
        ReadJoystickPosition(JoystickState().Joystick2.get(), x, y);
        EXPECT_EQ(x, -1);
        EXPECT_EQ(y, -1);
    }
    // Between runs there is no joystick object.
    ReadJoystickPosition(JoystickState().Joystick1.get(), x, y);
    EXPECT_EQ(x, -1);
}

TEST(JoystickDevice, NoDeviceFolder_ReportsAnError)
{
    TLinuxJoystickService service("/nonexistent-folder");
    TJoystickInfo info;
    EXPECT_NE(service.ReadPosition(0, info), 0);
    EXPECT_NE(service.ReadPosition(5, info), 0);
}

} // namespace
} // namespace tamrie
