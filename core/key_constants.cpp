#include "core/key_constants.h"

#include <cstddef>

namespace tamrie {

const std::array<uint8_t, 80> KeyConstantTable = {
    // A .. Z
    65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87,
    88, 89, 90,
    // Num Lock, Scroll Lock, Caps Lock
    144, 145, 20,
    // 0 .. 9
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57,
    // up, down, left, right
    38, 40, 37, 39,
    // Insert, Delete, Home, End, Page Down, Page Up
    45, 46, 36, 35, 34, 33,
    // Space, Backspace, Esc, Enter, Pause
    32, 8, 27, 13, 19,
    // Shift, Ctrl, Alt
    16, 17, 18,
    // F1 .. F12
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
    // Pause again (lookups stop at the first one), then spare entries
    19, 32, 32, 32, 32, 32,
    // left, middle, right mouse button
    1, 4, 2,
    // spare
    32, 32};

int FindKeyConstant(int virtualKey)
{
    for (std::size_t i = 0; i < KeyConstantTable.size(); ++i)
        if (KeyConstantTable[i] == virtualKey)
            return static_cast<int>(i);
    return -1;
}

bool IsNonCharacterKey(uint16_t key)
{
    return key == 1 || key == 2 || key == 4 || (key >= 33 && key <= 40) || key == 45 ||
           key == 46 || (key >= 112 && key <= 123);
}

} // namespace tamrie
