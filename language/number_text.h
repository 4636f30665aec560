// Number texts: typed input, texts turned into numbers, named constants and literal texts.
#pragma once

#include <cstdint>

#include "platform/short_string.h"

namespace tamrie {

// Kinds as TValueKind: 0 whole number, 1 empty text (the default was used), 2 bad, 15 real,
// 16 date and time. A sign, then hexadecimal ("0x", "$"), or digits with an optional fraction
// ("." or, with allowComma, ",") and exponent. A whole number outside the 32-bit range is real.
// Digits followed by "&", "/" or ":" (without a minus sign) make the whole text a date or time.
// Resets the trapped error number; a bad text sets it to -1 and the program error code to 6.
uint8_t ParseNumberText(double &value, const ShortString &text, bool allowComma, double defaultValue);

// Hexadecimal digits in either case; 0 (an empty text is 0), or 2 with the trapped error number
// -1 at the first other character.
uint8_t HexTextToNumber(double &value, const ShortString &text);

} // namespace tamrie
