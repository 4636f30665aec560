/*
 * Collects stateless helpers for integers, real numbers, short strings, key names and version
 * texts. The version functions build on one another: ReadExeVersion supplies the compiled-in
 * numbers, GetVersionDigits joins three of them, and ProgramVersionTag puts the installation
 * identifier in front. TruncSafe and WrappingDecrement go through unsigned arithmetic to wrap at
 * 32 bits.
 */
#include "core/shared_helpers.h"

#include <cmath>

#include "core/number_format.h"
#include "core/ui_text.h"

TAMRIE_USES_TEXTS(3900, 3970)
TAMRIE_USES_TEXTS(3975, 3979)

namespace tamrie {

namespace {

// The version the program is built as; the build keeps it in step with the project.
constexpr TExeVersion BuiltVersion{3, 1, 5, 0};

} // namespace

int32_t ClampInt(int32_t value, int32_t low, int32_t high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t MaxInt(int32_t a, int32_t b) { return a > b ? a : b; }

void SwapInt(int32_t &a, int32_t &b)
{
    int32_t t = a;
    a = b;
    b = t;
}

int32_t TruncSafe(double x)
{
    // Converting NaN, an infinity or an out-of-range double to an integer is undefined, so these
    // are turned away before the cast.
    if (!std::isfinite(x))
        return 0;
    double t = std::trunc(x);
    // The 64-bit range is [-2^63, 2^63); anything outside has no truncation.
    if (t < -9223372036854775808.0 || t >= 9223372036854775808.0)
        return 0;
    auto wide = static_cast<int64_t>(t);
    // Keeps the low 32 bits: 4294967301.7 becomes 5 and 2147483648.0 becomes the lowest int32.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

int32_t WrappingDecrement(int32_t n) { return static_cast<int32_t>(static_cast<uint32_t>(n) - 1u); }

ShortString RealToText(double x) { return FormatRealWidth(10, 5, x); }

ShortString GetCommaField(const ShortString &text, int n)
{
    std::string_view rest = text.view();
    // Each pass drops one leading field; once the commas run out the rest stays empty, so "a,b"
    // gives "b" for n = 1 and nothing for n = 2. A negative n acts as 0.
    for (int i = 0; i < n; ++i) {
        auto comma = rest.find(',');
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    auto comma = rest.find(',');
    return ShortString(comma == std::string_view::npos ? rest : rest.substr(0, comma));
}

THeapShortString NewShortString(const ShortString &s)
{
    if (s.empty())
        return nullptr;
    return std::make_unique<ShortString>(s);
}

void FreeShortString(THeapShortString &p) { p.reset(); }

ShortString GetKeyName(int n)
{
    if ((n >= 0 && n <= 70) || (n >= 75 && n <= 79))
        return GetUiText(1900 + n);
    return ShortString("Unknown ");
}

TExeVersion ReadExeVersion() { return BuiltVersion; }

ShortString GetExeVersionText()
{
    TExeVersion v = ReadExeVersion();
    return ShortString(std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                       std::to_string(v.release) + "." + std::to_string(v.build));
}

ShortString GetVersionDigits()
{
    TExeVersion v = ReadExeVersion();
    return ShortString(std::to_string(v.major) + std::to_string(v.minor) + std::to_string(v.release));
}

std::string InstallationIdentifier(uint64_t installationValue)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Mixed first, so neighbouring values give unrelated identifiers.
    uint64_t v = installationValue;
    // Each mixing step can be undone, so different values stay different until only the remainder
    // modulo 36^7 is kept below. Changing a constant changes existing identifiers.
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
    v *= 0xc4ceb9fe1a85ec53ULL;
    v ^= v >> 33;
    std::string id(7, '0');
    // Filled from the right with base-36 digits, so a remainder of 37 gives 0000011 and 0 gives
    // 0000000.
    for (int i = 6; i >= 0; --i) {
        id[static_cast<size_t>(i)] = digits[v % 36];
        v /= 36;
    }
    return id;
}

ShortString ProgramVersionTag(uint64_t installationValue)
{
    return ShortString(InstallationIdentifier(installationValue) + "-") + GetVersionDigits();
}

} // namespace tamrie
