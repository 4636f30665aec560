// Real numbers as texts, in the forms programs show and store: a fixed form with trailing
// zeros trimmed, and a scientific form "d.dddE+dddd" for very large and very small values.
#pragma once

#include "platform/short_string.h"

namespace tamrie {

// The scientific form in a field of width w: blanks to fill w, the sign ("-" or a blank), one
// digit, ".", n - 1 more digits (n = w - 8, from 2 to 18), "E", the exponent's sign and four
// digits.
ShortString FormatRealScientific(int width, double x);
// The fixed form, right-aligned in width with that many decimals, untrimmed; values of 10^36
// and above (or not finite) take the scientific form.
ShortString FormatRealFixedForm(int width, int decimals, double x);

// "0" for 0; the scientific form when log10 |x| >= 5 or <= -4; else the fixed form with
// trailing zeros (then a trailing ".") removed. Leading blanks are removed.
ShortString FormatRealTrimmed(int width, int decimals, double x);
// The editor's name for the same routine; RealToText uses it with width 10 and 5 decimals.
ShortString FormatRealWidth(int width, int decimals, double x);
// decimals := the integer in decimalsText (0 when it is none); width := intWidth + decimals
// (+ 1 when decimalsText is not empty). Width 0 gives FormatRealTrimmed (10, 5), any other
// width the untrimmed fixed form.
ShortString FormatRealFixed(int intWidth, const ShortString &decimalsText, double x);

} // namespace tamrie
