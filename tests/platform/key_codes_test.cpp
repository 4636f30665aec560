/*
 * Checks the translation of Qt keys to Windows virtual keys, with scan code and extended flag, and
 * the simpler way back. Without a native code the scan code follows from the Qt key and its
 * modifiers. When an X11 key code is passed as the third argument, it decides which physical key
 * was pressed. Packed joins the three values into one integer.
 */
#include "platform/key_codes.h"

#include <gtest/gtest.h>

namespace tamrie {
namespace {

TEST(KeyCodesTest, QtKeysBecomeWindowsKeys)
{
    const auto none = Qt::NoModifier;
    // The keypad modifier tells twin keys apart. Enter is extended on the keypad and Return is
    // not, while Home is plain on the keypad and the arrows outside it are extended. With it, 5
    // becomes 101 instead of the character '5'.
    const auto pad = Qt::KeypadModifier;
    // A shifted symbol is traced back to its key, so an exclamation mark gives the same codes as
    // 1.
    struct Case {
        int qt;
        Qt::KeyboardModifiers mods;
        int vk, scan;
        bool ext;
    } cases[] = {
        {Qt::Key_A, none, 'A', 0x1E, false},
        {Qt::Key_Z, Qt::ShiftModifier, 'Z', 0x2C, false},
        {Qt::Key_1, none, '1', 0x02, false},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1', 0x02, false},
        {Qt::Key_Escape, none, 27, 0x01, false},
        {Qt::Key_Return, none, 13, 0x1C, false},
        {Qt::Key_Enter, pad, 13, 0x1C, true},
        {Qt::Key_Space, none, 32, 0x39, false},
        {Qt::Key_Backspace, none, 8, 0x0E, false},
        {Qt::Key_Left, none, 37, 0x4B, true},
        {Qt::Key_Up, none, 38, 0x48, true},
        {Qt::Key_Home, pad, 36, 0x47, false},
        {Qt::Key_Delete, none, 46, 0x53, true},
        {Qt::Key_PageDown, none, 34, 0x51, true},
        {Qt::Key_F1, none, 112, 0x3B, false},
        {Qt::Key_F12, none, 123, 0x58, false},
        {Qt::Key_5, pad, 101, 0x4C, false},
        {Qt::Key_Asterisk, pad, 106, 0x37, false},
        {Qt::Key_Slash, pad, 111, 0x35, true},
        {Qt::Key_Shift, Qt::ShiftModifier, 16, 0x2A, false},
        {Qt::Key_Control, none, 17, 0x1D, false},
        {Qt::Key_Alt, none, 18, 0x38, false},
        {Qt::Key_CapsLock, none, 20, 0x3A, false},
        {Qt::Key_NumLock, none, 144, 0x45, true},
        {Qt::Key_Pause, none, 19, 0x45, false},
        {Qt::Key_Minus, none, 189, 0x0C, false},
        {Qt::Key_Comma, none, 188, 0x33, false},
        {0x104, none, 'A', 0x1E, false}, // Ą typed with AltGr on the Polish layout
        {0x141, none, 'L', 0x26, false}, // Ł
        {Qt::Key_unknown, none, 0, 0, false},
    };
    for (const Case &c : cases) {
        TWinKey k = QtKeyToWindows(c.qt, c.mods);
        EXPECT_EQ(k.VirtualKey, c.vk) << std::hex << c.qt;
        EXPECT_EQ(k.ScanCode, c.scan) << std::hex << c.qt;
        EXPECT_EQ(k.Extended, c.ext) << std::hex << c.qt;
    }
}

TEST(KeyCodesTest, NativeScanCodeDecidesRightHandKeys)
{
    // X11 key codes are the Linux codes + 8: right Ctrl 97, right Alt 100, left Ctrl 29.
    TWinKey rctrl = QtKeyToWindows(Qt::Key_Control, Qt::ControlModifier, 97 + 8);
    // Left and right Ctrl share virtual key 17 and scan code 0x1D; only the extended flag
    // separates them.
    EXPECT_EQ(rctrl.VirtualKey, 17);
    EXPECT_EQ(rctrl.ScanCode, 0x1D);
    EXPECT_TRUE(rctrl.Extended);
    TWinKey ralt = QtKeyToWindows(Qt::Key_AltGr, Qt::NoModifier, 100 + 8);
    // AltGr has no virtual key of its own here and reports as Alt, 18.
    EXPECT_EQ(ralt.VirtualKey, 18);
    EXPECT_TRUE(ralt.Extended);
    TWinKey lctrl = QtKeyToWindows(Qt::Key_Control, Qt::ControlModifier, 29 + 8);
    // Key and modifiers are the same as for the right Ctrl above, so the difference comes from the
    // native code alone.
    EXPECT_FALSE(lctrl.Extended);
    // A Polish layout's letter keeps the scan code of the key pressed.
    TWinKey y = QtKeyToWindows(Qt::Key_Z, Qt::NoModifier, 21 + 8);
    EXPECT_EQ(y.VirtualKey, 'Z');
    // Without a native code Z has scan code 0x2C, which is 44. Here 29 - 8 = 21 wins, while the
    // virtual key still follows the letter.
    EXPECT_EQ(y.ScanCode, 21);
}

TEST(KeyCodesTest, PackedKeyData)
{
    TWinKey up = QtKeyToWindows(Qt::Key_Up, Qt::NoModifier);
    // The virtual key sits in the low bits, the scan code starts at bit 16 and the extended flag
    // is bit 24: 0x26, 0x48 and 1 give 0x01480026.
    EXPECT_EQ(up.Packed(), 38 | (0x48 << 16) | (1 << 24));
    EXPECT_EQ(QtKeyToWindows(Qt::Key_A, Qt::NoModifier).Packed(), 65 | (0x1E << 16));
}

TEST(KeyCodesTest, VirtualKeysBackToQt)
{
    // The way back loses detail, since only the virtual key goes in: 13 gives Return and never the
    // keypad Enter, and keypad 0, which is 96, gives the plain digit. Codes with no Qt key, such
    // as 0 and 250, give Key_unknown.
    struct Case {
        int vk, qt;
    } cases[] = {{'A', Qt::Key_A}, {'7', Qt::Key_7}, {13, Qt::Key_Return}, {27, Qt::Key_Escape},
                 {37, Qt::Key_Left}, {112, Qt::Key_F1}, {123, Qt::Key_F12}, {96, Qt::Key_0},
                 {106, Qt::Key_Asterisk}, {16, Qt::Key_Shift}, {0, Qt::Key_unknown},
                 {250, Qt::Key_unknown}};
    for (const Case &c : cases)
        EXPECT_EQ(VirtualKeyToQtKey(c.vk), c.qt) << c.vk;
}

} // namespace
} // namespace tamrie
