// Value formats: the short texts that say how a number or a date and time is written
// ("<" left, "+" centre, ">" right; then "@" text, "*" items, "." number or "&" date and time,
// and the pattern). The locale values come from LocaleSettings().
#pragma once

#include <cstdint>
#include <string>

#include "platform/short_string.h"

namespace tamrie {

// The first "&" gives 7, "*" 5, "." 6, "@" 4; 4 when none occurs.
uint8_t GetFormatKind(const ShortString &format);

// A number (kind 6) or a date and time in days (kind 7) written by the format's pattern; any
// other kind gives an empty text.
ShortString ApplyValueFormat(const ShortString &format, double value);

// The decimal digits of |value| truncated, with "0" in front up to width characters.
std::string ZeroPadNumber(double value, int width);

} // namespace tamrie
