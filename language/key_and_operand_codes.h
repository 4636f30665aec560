// Small code tests that the interpreter and the describer share.
#pragma once

#include <cstdint>

#include "core/program_buffer.h"

namespace tamrie {

// CapsLock (20), NumLock (144) and ScrollLock (145): keys with a toggle state.
bool IsToggleKey(int32_t virtualKey);
// The mouse-button icons MouseLeftButton, MouseMiddleButton, MouseRightButton as the key
// constants 201076, 201077, 201078; every other code unchanged.
TIconCode MouseButtonToKeyCode(TIconCode code);
// The file-size values FileLength and FileCount.
bool IsFileSizeCode(TIconCode code);

} // namespace tamrie
