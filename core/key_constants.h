// The key constants of the language (codes 201001 .. 201080) and the keys they stand for.
#pragma once

#include <array>
#include <cstdint>

namespace tamrie {

// Entry i is the virtual key of key constant 201001 + i.
extern const std::array<uint8_t, 80> KeyConstantTable;

// The first entry of KeyConstantTable holding the key, or -1.
int FindKeyConstant(int virtualKey);
// Keys without a character: the mouse buttons, PgUp .. the arrows, Insert, Delete, F1 .. F12.
bool IsNonCharacterKey(uint16_t key);

} // namespace tamrie
