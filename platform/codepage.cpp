/*
 * Converts text between Unicode and two single-byte code pages. Bytes below 0x80 are ASCII and
 * pass unchanged; the upper half goes through a table of 128 code points per page. Decoding
 * indexes that table, and encoding searches a hash map built from the same table, so the two
 * directions cannot drift apart. UTF-8 to code page 1250 tries three roads in turn: a plain copy,
 * a direct decoder, then the detour through QString that accepts anything.
 */
#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace tamrie {
namespace {

// Unicode code points of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kCp1250 = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9
};

constexpr std::array<char16_t, 128> kCp852 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0
};

const std::array<char16_t, 128> &TableOf(CodePage cp)
{
    return cp == CodePage::Cp852 ? kCp852 : kCp1250;
}

// The maps are local statics, so the first call builds both of them, whichever page it asks for,
// and later calls only look up. The returned reference stays valid until the program ends.
const std::unordered_map<char16_t, char> &ReverseOf(CodePage cp)
{
    static const auto build = [](const std::array<char16_t, 128> &t) {
        std::unordered_map<char16_t, char> m;
        // Entry i belongs to byte 0x80 + i, so 0x20AC at index 0 of kCp1250 becomes byte 0x80.
        // emplace leaves an existing key alone, so for a repeated character the lowest byte would
        // win.
        for (int i = 0; i < 128; ++i)
            m.emplace(t[static_cast<size_t>(i)], static_cast<char>(0x80 + i));
        return m;
    };
    static const auto r1250 = build(kCp1250);
    static const auto r852 = build(kCp852);
    return cp == CodePage::Cp852 ? r852 : r1250;
}

} // namespace

QString DecodeCodePage(std::string_view bytes, CodePage cp)
{
    const auto &table = TableOf(cp);
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char ch : bytes) {
        // char may be signed, and a negative value would pass the test for ASCII. As unsigned,
        // byte 0x8A gives index 10, which in kCp1250 holds 0x0160.
        auto b = static_cast<unsigned char>(ch);
        out.append(QChar(b < 0x80 ? char16_t(b) : table[b - 0x80]));
    }
    return out;
}

std::string EncodeCodePage(const QString &text, CodePage cp)
{
    const auto &rev = ReverseOf(cp);
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    // The loop runs over UTF-16 units, so a character outside the basic plane, stored as two
    // surrogates, comes out as two '?'.
    for (QChar qc : text) {
        char16_t c = qc.unicode();
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        auto it = rev.find(c);
        out.push_back(it == rev.end() ? '?' : it->second);
    }
    return out;
}

namespace {

// Well-formed UTF-8 of one- to three-byte characters (no surrogate, byte order mark or
// noncharacter) straight into CP1250, as Qt's decoder and EncodeCodePage give it; false for
// anything else, which takes that road.
bool Utf8ToCp1250Directly(std::string_view utf8, std::string &out)
{
    const auto &reverse = ReverseOf(CodePage::Cp1250);
    // Each character gives one byte from at least one byte of input, so this room is enough.
    out.reserve(utf8.size());
    const auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    for (size_t i = 0; i < utf8.size();) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        char32_t c = 0;
        if (b0 < 0x80) {
            out.push_back(static_cast<char>(b0));
            ++i;
            continue;
        }
        if ((b0 & 0xE0) == 0xC0 && i + 1 < utf8.size() && continuation(static_cast<unsigned char>(utf8[i + 1]))) {
            // Bytes C5 A1 give (0x05 << 6) | 0x21 = 0x161, which the map turns into byte 0x9A.
            c = (char32_t(b0 & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            // Refuses a character written longer than needed: C1 81 would give 0x41, which has a
            // one-byte form.
            if (c < 0x80)
                return false;
            i += 2;
        } else if ((b0 & 0xF0) == 0xE0 && i + 2 < utf8.size() && continuation(static_cast<unsigned char>(utf8[i + 1])) &&
                   continuation(static_cast<unsigned char>(utf8[i + 2]))) {
            c = (char32_t(b0 & 0x0F) << 12) | (char32_t(static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFEFF || c >= 0xFFFE)
                return false;
            i += 3;
        } else {
            // A stray continuation byte, a sequence cut off by the end and a four-byte character
            // end here, with out already partly filled.
            return false;
        }
        const auto it = reverse.find(static_cast<char16_t>(c));
        out.push_back(it == reverse.end() ? '?' : it->second);
    }
    return true;
}

} // namespace

std::string Utf8ToCp1250(std::string_view utf8)
{
    // Plain ASCII is the same bytes in both (most of the program's own texts are).
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);
    // On failure the partly filled string is dropped and the whole text is converted again below.
    if (std::string direct; Utf8ToCp1250Directly(utf8, direct))
        return direct;
    // Qt puts U+FFFD in place of malformed sequences; the table lacks it, so they become '?'.
    return EncodeCodePage(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string Cp1250ToUtf8(std::string_view bytes)
{
    return DecodeCodePage(bytes).toStdString();
}

} // namespace tamrie
