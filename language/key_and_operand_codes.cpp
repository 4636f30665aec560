#include "language/key_and_operand_codes.h"

namespace tamrie {

bool IsToggleKey(int32_t virtualKey) { return virtualKey == 20 || virtualKey == 144 || virtualKey == 145; }

TIconCode MouseButtonToKeyCode(TIconCode code)
{
    if (code >= 200102 && code <= 200104)
        return code - 200102 + 201076;
    return code;
}

bool IsFileSizeCode(TIconCode code) { return code == 200119 || code == 200121; }

} // namespace tamrie
