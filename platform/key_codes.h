// Keys as Windows numbers them: programs store and compare virtual-key codes and scan codes, so
// Qt's key events are turned into those numbers by our own tables (a US keyboard's layout for the
// scan codes when the event carries none).
#pragma once

#include <Qt>
#include <cstdint>

namespace tamrie {

struct TWinKey {
    int VirtualKey = 0; // 0 = a key without a Windows code
    int ScanCode = 0;   // set-1 scan code, 0..255
    bool Extended = false;
    // The key data of a key event: bits 0-15 the virtual key, 16-23 the scan code, bit 24 the
    // extended flag.
    int32_t Packed() const
    {
        return (VirtualKey & 0xFFFF) | ((ScanCode & 0xFF) << 16) | (Extended ? 1 << 24 : 0);
    }
};

// Virtual-key codes used by name in the program.
enum TVirtualKey : int {
    VK_LBUTTON = 1, VK_RBUTTON = 2, VK_MBUTTON = 4, VK_BACK = 8, VK_TAB = 9, VK_CLEAR = 12,
    VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18, VK_PAUSE = 19, VK_CAPITAL = 20,
    VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
    VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_SNAPSHOT = 44, VK_INSERT = 45,
    VK_DELETE = 46, VK_LWIN = 91, VK_RWIN = 92, VK_APPS = 93, VK_NUMPAD0 = 96, VK_MULTIPLY = 106,
    VK_ADD = 107, VK_SUBTRACT = 109, VK_DECIMAL = 110, VK_DIVIDE = 111, VK_F1 = 112,
    VK_F12 = 123, VK_F24 = 135, VK_NUMLOCK = 144, VK_SCROLL = 145, VK_OEM_1 = 186,
    VK_OEM_PLUS = 187, VK_OEM_COMMA = 188, VK_OEM_MINUS = 189, VK_OEM_PERIOD = 190,
    VK_OEM_2 = 191, VK_OEM_3 = 192, VK_OEM_4 = 219, VK_OEM_5 = 220, VK_OEM_6 = 221,
    VK_OEM_7 = 222, VK_OEM_102 = 226,
};

// The Windows key of a Qt key event. nativeScanCode is the event's X11/Wayland key code
// (evdev code + 8) or 0 when unknown; when known it decides the scan code and the extended flag
// (so right Ctrl and Alt come out as such), else they come from the virtual key.
TWinKey QtKeyToWindows(int qtKey, Qt::KeyboardModifiers modifiers, uint32_t nativeScanCode = 0);
// The scan code and extended flag a US keyboard gives the virtual key (0, false when none).
TWinKey ScanCodeOfVirtualKey(int virtualKey);
// Back: the Qt key of a virtual key (Qt::Key_unknown when none).
int VirtualKeyToQtKey(int virtualKey);

} // namespace tamrie
