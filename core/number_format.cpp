#include "core/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tamrie {

namespace {

// Longest field built here; a short string holds no more anyway.
constexpr int MaxField = 255;

int ClampField(int width) { return width < 0 ? 0 : (width > MaxField ? MaxField : width); }

std::string PadLeft(std::string s, int width)
{
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

std::string NonFinite(double x)
{
    if (std::isnan(x))
        return "Nan";
    return x < 0 ? "-Inf" : "+Inf";
}

std::string TrimLeadingBlanks(const std::string &s)
{
    size_t i = s.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : s.substr(i);
}

} // namespace

ShortString FormatRealScientific(int width, double x)
{
    width = ClampField(width);
    if (!std::isfinite(x))
        return ShortString(PadLeft(NonFinite(x), width));
    int digits = width - 8;
    if (digits < 2)
        digits = 2;
    if (digits > 18)
        digits = 18;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", digits - 1, std::fabs(x));
    std::string s(buf);
    auto e = s.find('E');
    std::string mantissa = s.substr(0, e);
    int exponent = std::atoi(s.c_str() + e + 1);
    char expBuf[16];
    std::snprintf(expBuf, sizeof expBuf, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
    std::string out = std::string(1, std::signbit(x) ? '-' : ' ') + mantissa + expBuf;
    return ShortString(PadLeft(out, width));
}

ShortString FormatRealFixedForm(int width, int decimals, double x)
{
    width = ClampField(width);
    if (decimals < 0)
        decimals = 0;
    if (decimals > MaxField)
        decimals = MaxField;
    if (!std::isfinite(x) || std::fabs(x) >= 1e36)
        return FormatRealScientific(width, x);
    std::string s(static_cast<size_t>(decimals) + 64, '\0');
    int n = std::snprintf(s.data(), s.size(), "%.*f", decimals, x);
    s.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return ShortString(PadLeft(s, width));
}

ShortString FormatRealTrimmed(int width, int decimals, double x)
{
    if (x == 0)
        return ShortString("0");
    double l = std::log10(std::fabs(x));
    // A value that is not a number has no order of magnitude: the scientific form, as kept.
    if (std::isnan(l))
        return FormatRealScientific(width, x);
    std::string s;
    if (l >= 5 || l <= -4) {
        s = FormatRealScientific(width, x).str();
    } else {
        s = FormatRealFixedForm(width, decimals, x).str();
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0')
                s.pop_back();
            if (!s.empty() && s.back() == '.')
                s.pop_back();
        }
    }
    return ShortString(TrimLeadingBlanks(s));
}

ShortString FormatRealWidth(int width, int decimals, double x) { return FormatRealTrimmed(width, decimals, x); }

ShortString FormatRealFixed(int intWidth, const ShortString &decimalsText, double x)
{
    int decimals = 0;
    {
        std::string t = decimalsText.str();
        char *end = nullptr;
        long v = t.empty() ? 0 : std::strtol(t.c_str(), &end, 10);
        if (!t.empty() && end && *end == '\0' && v >= 0 && v <= MaxField)
            decimals = static_cast<int>(v);
    }
    int width = intWidth + decimals + (decimalsText.empty() ? 0 : 1);
    if (width == 0)
        return FormatRealTrimmed(10, 5, x);
    return FormatRealFixedForm(width, decimals, x);
}

} // namespace tamrie
