// Code pages at the edges. Texts inside the engine are code page 1250 bytes, zip entry names are
// code page 852; Qt 6 has neither codec, so the tables are ours.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/short_string.h"

namespace tamrie {

enum class CodePage { Cp1250, Cp852 };

// Bytes to Unicode. Bytes the code page leaves undefined map to the matching C1 control
// (U+0080..U+009F), as Windows does, so that every byte survives a round trip.
QString DecodeCodePage(std::string_view bytes, CodePage cp = CodePage::Cp1250);
// Unicode to bytes; a character the code page lacks becomes '?'.
std::string EncodeCodePage(const QString &text, CodePage cp = CodePage::Cp1250);

inline QString ToQString(const ShortString &s) { return DecodeCodePage(s.view()); }
// Cut to 255 bytes after conversion.
inline ShortString ToShortString(const QString &s) { return ShortString(EncodeCodePage(s)); }
// UTF-8 (source code, the string table file) to code page 1250 bytes.
std::string Utf8ToCp1250(std::string_view utf8);
std::string Cp1250ToUtf8(std::string_view bytes);

} // namespace tamrie
