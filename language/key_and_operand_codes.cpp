/*
 * Sorts single codes by comparison alone, without any state.
 */
#include "language/key_and_operand_codes.h"

#include "core/command_codes.h"

namespace tamrie {

bool IsToggleKey(int32_t virtualKey) { return virtualKey == 20 || virtualKey == 144 || virtualKey == 145; }

TIconCode MouseButtonToKeyCode(TIconCode code)
{
    // The subtraction relies on the three button codes being consecutive, in the order left,
    // middle, right.
    if (code >= MouseLeftButton && code <= MouseRightButton)
        return code - MouseLeftButton + 201076;
    return code;
}

bool IsFileSizeCode(TIconCode code) { return code == FileLength || code == FileCount; }

} // namespace tamrie
