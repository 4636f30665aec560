/*
 * Translates keys between Qt's codes and Windows virtual-key and scan codes, using fixed tables
 * searched from the top. QtKeyToWindows settles the virtual key first, then takes a scan code from
 * ScanCodeOfVirtualKey and replaces it with the event's native one where that is usable.
 * VirtualKeyToQtKey reads the same two Qt tables backwards, so the order of their rows matters.
 * Nothing here keeps state between calls.
 */
#include "platform/key_codes.h"

#include <QChar>
#include <QString>

namespace tamrie {

namespace {

// Several Qt keys may share a virtual key, and on the way back the first row wins: VK_TAB gives
// Qt::Key_Tab because that row stands before Qt::Key_Backtab, and VK_OEM_PLUS gives Qt::Key_Equal,
// not Qt::Key_Plus.
struct TQtVk {
    int qt;
    int vk;
};

// Keys whose Qt code does not already equal the virtual key (letters and digits do).
const TQtVk QtToVk[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR}, {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU}, {Qt::Key_Pause, VK_PAUSE}, {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP}, {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN}, {Qt::Key_Print, VK_SNAPSHOT}, {Qt::Key_SysReq, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Super_L, VK_LWIN}, {Qt::Key_Super_R, VK_RWIN}, {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL},
    // Punctuation, shifted or not, by the key that types it on a US keyboard.
    {Qt::Key_Semicolon, VK_OEM_1}, {Qt::Key_Colon, VK_OEM_1}, {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS}, {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2}, {Qt::Key_Question, VK_OEM_2}, {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3}, {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4}, {Qt::Key_Backslash, VK_OEM_5}, {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_QuoteDbl, VK_OEM_7},
    // Shifted digits.
    {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
};

// Keys of the numeric keypad (Qt reports them with KeypadModifier).
const TQtVk KeypadToVk[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD}, {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Return, VK_RETURN}, {Qt::Key_Clear, VK_CLEAR},
};

// Set-1 scan codes of a US keyboard by virtual key; 0x100 marks the extended (E0) keys.
struct TVkScan {
    int vk;
    int scan;
};
// One bit above the scan code's byte, so a single int carries both: 0x47 | Ext is 0x147, and
// masking gives back 0x47 and true.
constexpr int Ext = 0x100;
const TVkScan VkToScan[] = {
    {VK_ESCAPE, 0x01}, {'1', 0x02}, {'2', 0x03}, {'3', 0x04}, {'4', 0x05}, {'5', 0x06},
    {'6', 0x07}, {'7', 0x08}, {'8', 0x09}, {'9', 0x0A}, {'0', 0x0B}, {VK_OEM_MINUS, 0x0C},
    {VK_OEM_PLUS, 0x0D}, {VK_BACK, 0x0E}, {VK_TAB, 0x0F}, {'Q', 0x10}, {'W', 0x11},
    {'E', 0x12}, {'R', 0x13}, {'T', 0x14}, {'Y', 0x15}, {'U', 0x16}, {'I', 0x17}, {'O', 0x18},
    {'P', 0x19}, {VK_OEM_4, 0x1A}, {VK_OEM_6, 0x1B}, {VK_RETURN, 0x1C}, {VK_CONTROL, 0x1D},
    {'A', 0x1E}, {'S', 0x1F}, {'D', 0x20}, {'F', 0x21}, {'G', 0x22}, {'H', 0x23}, {'J', 0x24},
    {'K', 0x25}, {'L', 0x26}, {VK_OEM_1, 0x27}, {VK_OEM_7, 0x28}, {VK_OEM_3, 0x29},
    {VK_SHIFT, 0x2A}, {VK_OEM_5, 0x2B}, {'Z', 0x2C}, {'X', 0x2D}, {'C', 0x2E}, {'V', 0x2F},
    {'B', 0x30}, {'N', 0x31}, {'M', 0x32}, {VK_OEM_COMMA, 0x33}, {VK_OEM_PERIOD, 0x34},
    {VK_OEM_2, 0x35}, {VK_MULTIPLY, 0x37}, {VK_MENU, 0x38}, {VK_SPACE, 0x39},
    {VK_CAPITAL, 0x3A}, {VK_F1, 0x3B}, {VK_F1 + 1, 0x3C}, {VK_F1 + 2, 0x3D}, {VK_F1 + 3, 0x3E},
    {VK_F1 + 4, 0x3F}, {VK_F1 + 5, 0x40}, {VK_F1 + 6, 0x41}, {VK_F1 + 7, 0x42},
    {VK_F1 + 8, 0x43}, {VK_F1 + 9, 0x44}, {VK_PAUSE, 0x45}, {VK_NUMLOCK, 0x45 | Ext},
    {VK_SCROLL, 0x46}, {VK_NUMPAD0 + 7, 0x47}, {VK_NUMPAD0 + 8, 0x48}, {VK_NUMPAD0 + 9, 0x49},
    {VK_SUBTRACT, 0x4A}, {VK_NUMPAD0 + 4, 0x4B}, {VK_NUMPAD0 + 5, 0x4C},
    {VK_NUMPAD0 + 6, 0x4D}, {VK_ADD, 0x4E}, {VK_NUMPAD0 + 1, 0x4F}, {VK_NUMPAD0 + 2, 0x50},
    {VK_NUMPAD0 + 3, 0x51}, {VK_NUMPAD0, 0x52}, {VK_DECIMAL, 0x53}, {VK_OEM_102, 0x56},
    {VK_F1 + 10, 0x57}, {VK_F1 + 11, 0x58}, {VK_HOME, 0x47 | Ext}, {VK_UP, 0x48 | Ext},
    {VK_PRIOR, 0x49 | Ext}, {VK_LEFT, 0x4B | Ext}, {VK_RIGHT, 0x4D | Ext},
    {VK_END, 0x4F | Ext}, {VK_DOWN, 0x50 | Ext}, {VK_NEXT, 0x51 | Ext},
    {VK_INSERT, 0x52 | Ext}, {VK_DELETE, 0x53 | Ext}, {VK_DIVIDE, 0x35 | Ext},
    {VK_SNAPSHOT, 0x37 | Ext}, {VK_LWIN, 0x5B | Ext}, {VK_RWIN, 0x5C | Ext},
    {VK_APPS, 0x5D | Ext}, {VK_CLEAR, 0x4C},
};

// Linux key codes (evdev) of the keys whose set-1 code differs from the evdev code.
struct TEvdevScan {
    int evdev;
    int scan;
};
// QtKeyToWindows takes evdev codes below 0x59 as set-1 codes unchanged, so only higher ones have
// rows here.
const TEvdevScan EvdevExtended[] = {
    {96, 0x1C | Ext}, {97, 0x1D | Ext}, {98, 0x35 | Ext}, {99, 0x37 | Ext}, {100, 0x38 | Ext},
    {102, 0x47 | Ext}, {103, 0x48 | Ext}, {104, 0x49 | Ext}, {105, 0x4B | Ext},
    {106, 0x4D | Ext}, {107, 0x4F | Ext}, {108, 0x50 | Ext}, {109, 0x51 | Ext},
    {110, 0x52 | Ext}, {111, 0x53 | Ext}, {119, 0x45}, {125, 0x5B | Ext}, {126, 0x5C | Ext},
    {127, 0x5D | Ext},
};

// A letter of a national layout (ą, ł, ...) counts as the Latin letter of its key.
int BaseLetter(int qtKey)
{
    // Qt's codes for special keys start at 0x01000000; without the upper limit the cast to 16 bits
    // would cut them down to unrelated characters.
    if (qtKey < 0xC0 || qtKey > 0xFFFF)
        return 0;
    QChar c(static_cast<char16_t>(qtKey));
    switch (c.toUpper().unicode()) {
    case 0x0141: return 'L'; // Ł has no decomposition
    case 0x00D8: return 'O';
    default: break;
    }
    // Decomposition puts the plain letter first: Ą (0x0104) becomes A and a combining ogonek,
    // which gives 'A'. A character that does not begin with A to Z this way gives 0.
    QString d = c.toUpper().decomposition();
    if (!d.isEmpty() && d[0] >= 'A' && d[0] <= 'Z')
        return d[0].unicode();
    return 0;
}

} // namespace

// Scan codes may be shared: VK_CLEAR and VK_NUMPAD0 + 5 both give 0x4C. A key without a row, such
// as VK_F1 + 12, keeps its virtual key and gets scan code 0.
TWinKey ScanCodeOfVirtualKey(int virtualKey)
{
    for (const TVkScan &e : VkToScan)
        if (e.vk == virtualKey)
            return {virtualKey, e.scan & 0xFF, (e.scan & Ext) != 0};
    return {virtualKey, 0, false};
}

TWinKey QtKeyToWindows(int qtKey, Qt::KeyboardModifiers modifiers, uint32_t nativeScanCode)
{
    int vk = 0;
    // The keypad goes first because its keys carry the same Qt codes as the main ones: Qt::Key_7
    // becomes 96 + 7 = 103 with the modifier and '7' without it. A key not settled here, such as
    // Qt::Key_Home, leaves vk at 0 and falls through to the general rules.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            vk = VK_NUMPAD0 + (qtKey - Qt::Key_0);
        for (const TQtVk &e : KeypadToVk)
            if (!vk && e.qt == qtKey)
                vk = e.vk;
    }
    if (!vk) {
        if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
            vk = qtKey;
        else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
            vk = VK_F1 + (qtKey - Qt::Key_F1);
        else
            for (const TQtVk &e : QtToVk)
                if (e.qt == qtKey) {
                    vk = e.vk;
                    break;
                }
        // Tried last, so a national letter cannot displace a tabled key. If this gives 0 too, the
        // scan code can still come from the native code below.
        if (!vk)
            vk = BaseLetter(qtKey);
    }
    TWinKey key = ScanCodeOfVirtualKey(vk);
    key.VirtualKey = vk;
    // Keypad navigation keys with Num Lock off: the keypad's codes, not the extended ones.
    if ((modifiers & Qt::KeypadModifier) && key.Extended && vk >= VK_PRIOR && vk <= VK_DELETE)
        key.Extended = false;
    // Both Enter keys share VK_RETURN and scan code 0x1C; the extended flag alone tells them
    // apart.
    if (vk == VK_RETURN && (modifiers & Qt::KeypadModifier))
        key.Extended = true;
    // Native codes 9 to 263 give evdev 1 to 255. For example 105 gives 97, whose row is 0x1D |
    // Ext, the right Ctrl. Where no set-1 code is found, scan is 0 and the values from the virtual
    // key stand.
    if (nativeScanCode > 8 && nativeScanCode < 8 + 256) {
        int evdev = static_cast<int>(nativeScanCode) - 8;
        int scan = evdev < 0x59 ? evdev : 0;
        for (const TEvdevScan &e : EvdevExtended)
            if (e.evdev == evdev)
                scan = e.scan;
        if (scan) {
            key.ScanCode = scan & 0xFF;
            key.Extended = (scan & Ext) != 0;
        }
    }
    return key;
}

// The way back loses the keypad: VK_NUMPAD0 + 7 gives Qt::Key_7, the same as '7', so a caller who
// needs the difference must keep it separately.
int VirtualKeyToQtKey(int virtualKey)
{
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return virtualKey;
    if (virtualKey >= VK_F1 && virtualKey <= VK_F24)
        return Qt::Key_F1 + (virtualKey - VK_F1);
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9)
        return Qt::Key_0 + (virtualKey - VK_NUMPAD0);
    // VK_RETURN is left to the second table, which gives Qt::Key_Return; here the Qt::Key_Enter
    // row would match first.
    for (const TQtVk &e : KeypadToVk)
        if (e.vk == virtualKey && virtualKey != VK_RETURN && virtualKey != VK_CLEAR)
            return e.qt;
    for (const TQtVk &e : QtToVk)
        if (e.vk == virtualKey)
            return e.qt;
    return Qt::Key_unknown;
}

} // namespace tamrie
