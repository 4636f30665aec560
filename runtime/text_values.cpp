#include "runtime/text_values.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <QString>

#include "platform/codepage.h"

namespace tamrie {

namespace {

std::string_view UpToNul(const TStringValue &value)
{
    std::string_view v = value.view();
    size_t nul = v.find('\0');
    return nul == std::string_view::npos ? v : v.substr(0, nul);
}

// Cuts to the longest text a value holds.
std::string_view Capped(std::string_view text)
{
    return text.size() > static_cast<size_t>(MaxStringValueLength)
               ? text.substr(0, static_cast<size_t>(MaxStringValueLength))
               : text;
}

void ResetFields(TStringValue &value)
{
    value.defined = 1;
    value.editPosition = -1;
    value.forward = 1;
}

// Sets the value to text, which may point into the value itself.
void SetText(TStringValue &value, std::string_view text)
{
    ResetFields(value);
    text = Capped(text);
    if (text.data() >= value.chars.data() && text.data() < value.chars.data() + value.chars.size()) {
        std::string copy(text);
        value.chars.swap(copy);
        return;
    }
    value.chars.assign(text.data(), text.size());
}

struct TCaseTables {
    std::array<uint8_t, 256> upper{};
    std::array<uint8_t, 256> lower{};
    TCaseTables()
    {
        for (int b = 0; b < 256; ++b) {
            upper[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
            lower[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
            if (b < 128) {
                if (b >= 'a' && b <= 'z')
                    upper[static_cast<size_t>(b)] = static_cast<uint8_t>(b - 32);
                if (b >= 'A' && b <= 'Z')
                    lower[static_cast<size_t>(b)] = static_cast<uint8_t>(b + 32);
                continue;
            }
            char byte = static_cast<char>(b);
            QString ch = DecodeCodePage(std::string_view(&byte, 1));
            if (ch.size() != 1)
                continue;
            for (int which = 0; which < 2; ++which) {
                QChar mapped = which == 0 ? ch[0].toUpper() : ch[0].toLower();
                if (mapped == ch[0])
                    continue;
                std::string back = EncodeCodePage(QString(mapped));
                // Only letters whose other case the code page holds change.
                if (back.size() == 1 && back[0] != '?' && DecodeCodePage(back) == QString(mapped))
                    (which == 0 ? upper : lower)[static_cast<size_t>(b)] = static_cast<uint8_t>(back[0]);
            }
        }
    }
};

const TCaseTables &CaseTables()
{
    static const TCaseTables tables;
    return tables;
}

} // namespace

void StringValueClear(TStringValue &value)
{
    ResetFields(value);
    value.chars.clear();
}

void StringValueSetLength(TStringValue &value, int32_t n)
{
    ResetFields(value);
    n = std::clamp(n, 0, MaxStringValueLength);
    value.chars.assign(static_cast<size_t>(n), '\0');
}

uint8_t StringValueCharAt(const TStringValue &value, int32_t pos)
{
    if (pos < 0 || pos >= value.length())
        return 0;
    return static_cast<uint8_t>(value.chars[static_cast<size_t>(pos)]);
}

void StringValueSetChar(TStringValue &value, int32_t pos, uint8_t ch)
{
    if (pos < 0 || pos > value.length())
        return;
    // pos = length is the place of the ending NUL, which stays.
    if (pos < value.length())
        value.chars[static_cast<size_t>(pos)] = static_cast<char>(ch);
}

void StringValueAssign(TStringValue &dst, const TStringValue &src)
{
    if (&dst == &src) {
        ResetFields(dst);
        return;
    }
    SetText(dst, src.view());
}

void StringValueFromShort(TStringValue &value, const ShortString &text) { SetText(value, text.view()); }

ShortString StringValueToShort(const TStringValue &value) { return ShortString(UpToNul(value)); }

void StringValueFromView(TStringValue &value, std::string_view text) { SetText(value, text); }

void StringValueConcat(TStringValue &dst, const TStringValue &src)
{
    ResetFields(dst);
    size_t room = static_cast<size_t>(MaxStringValueLength) - std::min(dst.chars.size(), size_t(MaxStringValueLength));
    size_t n = std::min(room, src.chars.size());
    if (&dst == &src) {
        dst.chars.append(dst.chars.substr(0, n));
        return;
    }
    dst.chars.append(src.chars.data(), n);
}

void StringValueFromBytes(TStringValue &value, const void *bytes, int32_t n)
{
    n = std::clamp(n, 0, MaxStringValueLength);
    SetText(value, std::string_view(static_cast<const char *>(bytes), bytes ? static_cast<size_t>(n) : 0));
}

int32_t StringValueToBytes(void *buffer, const TStringValue &value)
{
    int32_t n = std::min(value.length(), StringValueByteLimit);
    if (n > 0)
        std::memcpy(buffer, value.chars.data(), static_cast<size_t>(n));
    return n;
}

void StringValueSubstring(TStringValue &dst, const TStringValue &src, int32_t from, int32_t to)
{
    int32_t len = src.length();
    if (len == 0 || (from < 0 && to < 0) || (from >= len && to >= len)) {
        StringValueClear(dst);
        return;
    }
    from = std::clamp(from, 0, len - 1);
    to = std::clamp(to, 0, len - 1);
    std::string part;
    if (from <= to) {
        part.assign(src.chars, static_cast<size_t>(from), static_cast<size_t>(to - from + 1));
    } else {
        part.reserve(static_cast<size_t>(from - to + 1));
        for (int32_t i = from; i >= to; --i)
            part.push_back(src.chars[static_cast<size_t>(i)]);
    }
    ResetFields(dst);
    dst.chars.swap(part);
}

void StringValueDeleteRange(TStringValue &dst, const TStringValue &src, int32_t from, int32_t to)
{
    int32_t len = src.length();
    if ((from < 0 && to < 0) || (from >= len && to >= len) || len == 0) {
        StringValueAssign(dst, src);
        return;
    }
    int32_t lo = std::clamp(std::min(from, to), 0, len - 1);
    int32_t hi = std::clamp(std::max(from, to), 0, len - 1);
    std::string result = src.chars;
    result.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo + 1));
    ResetFields(dst);
    dst.chars.swap(result);
}

void StringValueInsert(TStringValue &dst, const TStringValue &src, int32_t pos, const TStringValue &insert)
{
    pos = std::clamp(pos, 0, src.length());
    std::string result;
    result.reserve(src.chars.size() + insert.chars.size());
    result.append(src.chars, 0, static_cast<size_t>(pos));
    result.append(insert.chars);
    result.append(src.chars, static_cast<size_t>(pos));
    if (result.size() > static_cast<size_t>(MaxStringValueLength))
        result.resize(static_cast<size_t>(MaxStringValueLength));
    ResetFields(dst);
    dst.chars.swap(result);
}

int32_t StringValueFind(const TStringValue &string, const TStringValue &pattern, int32_t start, int32_t n)
{
    const int32_t len = string.length();
    const int32_t m = pattern.length();
    if (n == 0 || len == 0 || m == 0 || m > len)
        return -1;
    std::string_view text = string.view();
    std::string_view pat = pattern.view();
    if (n > 0) {
        int32_t from = std::max(start, 0);
        int32_t found = -1;
        for (int32_t k = 0; k < n; ++k) {
            if (from > len - m)
                return -1;
            size_t p = text.find(pat, static_cast<size_t>(from));
            if (p == std::string_view::npos)
                return -1;
            found = static_cast<int32_t>(p);
            from = found + m;
        }
        return found;
    }
    // Backward: the match may end at `start` at the latest.
    int32_t lastEnd = std::min(start < 0 ? len - 1 : start, len - 1);
    int32_t found = -1;
    for (int32_t k = 0; k < -n; ++k) {
        int32_t latestStart = lastEnd - m + 1;
        if (latestStart < 0)
            return -1;
        size_t p = text.rfind(pat, static_cast<size_t>(latestStart));
        if (p == std::string_view::npos)
            return -1;
        found = static_cast<int32_t>(p);
        lastEnd = found - 1;
    }
    return found;
}

void StringValueRemove(TStringValue &dst, const TStringValue &src, int32_t start, const TStringValue &pattern,
                       bool forward)
{
    if (start < 0)
        start = forward ? 0 : src.length() - 1;
    int32_t at = StringValueFind(src, pattern, start, forward ? 1 : -1);
    if (at < 0) {
        StringValueAssign(dst, src);
        return;
    }
    StringValueDeleteRange(dst, src, at, at + pattern.length() - 1);
}

int StringValueCompare(const TStringValue &a, const TStringValue &b)
{
    std::string_view x = UpToNul(a);
    std::string_view y = UpToNul(b);
    int c = x.compare(y); // char_traits<char> compares as unsigned bytes
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void StringValueUpperCase(TStringValue &value)
{
    const auto &t = CaseTables().upper;
    for (char &c : value.chars)
        c = static_cast<char>(t[static_cast<uint8_t>(c)]);
}

void StringValueLowerCase(TStringValue &value)
{
    const auto &t = CaseTables().lower;
    for (char &c : value.chars)
        c = static_cast<char>(t[static_cast<uint8_t>(c)]);
}

} // namespace tamrie
