// The lock keys read from a folder laid out as /sys/class/leds: one light per keyboard and
// lock key, its "brightness" 0 when off.
#include <gtest/gtest.h>

#include <QDir>

#include "devices/lock_key_leds.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

void Light(const test::TempDir &dir, const QString &name, const QByteArray &brightness)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(name));
    dir.write(name + "/brightness", brightness);
}

TEST(LockKeyLeds, EachLockKey_FollowsItsOwnLight)
{
    test::TempDir dir;
    Light(dir, "input3::capslock", "1\n");
    Light(dir, "input3::numlock", "0\n");
    Light(dir, "input3::scrolllock", "0\n");
    Light(dir, "input3::kana", "1\n");
    Light(dir, "phy0-led", "255\n");
    const TLockKeyLeds leds(dir.pathStd());
    const std::pair<int32_t, bool> cases[] = {
        {20, true}, {144, false}, {145, false}, {65, false}, {0, false}, {-1, false},
    };
    for (const auto &[key, toggled] : cases)
        EXPECT_EQ(leds.IsToggled(key), toggled) << key;
}

TEST(LockKeyLeds, AnyKeyboardsLightOn_CountsAsToggled)
{
    test::TempDir dir;
    Light(dir, "input3::numlock", "0\n");
    Light(dir, "input7::numlock", "1\n");
    EXPECT_TRUE(TLockKeyLeds(dir.pathStd()).IsToggled(144));
}

TEST(LockKeyLeds, NoLightThatCanBeRead_IsNotToggled)
{
    test::TempDir dir;
    // A light without its brightness, one whose brightness is no number, and a bare name.
    ASSERT_TRUE(QDir(dir.path()).mkpath("input3::capslock"));
    Light(dir, "input4::capslock", "on\n");
    dir.write("::capslock", "1");
    EXPECT_FALSE(TLockKeyLeds(dir.pathStd()).IsToggled(20));
    EXPECT_FALSE(TLockKeyLeds(dir.pathStd() + "/missing").IsToggled(20));
}

} // namespace
} // namespace tamrie
