// Small routines every subsystem uses: integer helpers, a guarded real-to-integer conversion,
// real-to-text and comma fields, heap short strings, key names and the version texts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/short_string.h"

namespace tamrie {

// low when value < low, else high when value > high (the low test comes first).
int32_t ClampInt(int32_t value, int32_t low, int32_t high);
int32_t MinInt(int32_t a, int32_t b);
int32_t MaxInt(int32_t a, int32_t b);
void SwapInt(int32_t &a, int32_t &b);

// x truncated toward zero, the low 32 bits of the 64-bit truncation; 0 for a value that has
// no 64-bit truncation (not a number, infinite, out of range). Never raises.
int32_t TruncSafe(double x);

// n - 1 in the same 32-bit word arithmetic as TruncSafe: the lowest int32 (what a number from
// 2^31 on truncates to) gives the highest, which lies outside every index and position range.
int32_t WrappingDecrement(int32_t n);

// FormatRealWidth with width 10 and 5 decimals.
ShortString RealToText(double x);

// Field n (from 0) of a comma-separated text, without the commas; empty past the last field.
ShortString GetCommaField(const ShortString &text, int n);

// A heap short string: null stands for the empty text.
using THeapShortString = std::unique_ptr<ShortString>;
THeapShortString NewShortString(const ShortString &s);
void FreeShortString(THeapShortString &p);

// The name of key constant n (code 201001 + n): UI text 1900 + n for 0..70 and 75..79,
// "Unknown " for every other n.
ShortString GetKeyName(int n);

struct TExeVersion {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t release = 0;
    uint16_t build = 0;
};

// The program's version numbers (fixed when it is built).
TExeVersion ReadExeVersion();
// "major.minor.release.build".
ShortString GetExeVersionText();
// major, minor and release written one after another ("315").
ShortString GetVersionDigits();
// The installation identifier (7 capital letters and digits), "-", GetVersionDigits. The
// identifier is derived only from the random value given, never from anything of the machine.
ShortString ProgramVersionTag(uint64_t installationValue);
// The 7-character identifier of an installation value.
std::string InstallationIdentifier(uint64_t installationValue);

} // namespace tamrie
