// Query texts of the online service: the encoding of values and the joining of parameters. Texts
// are the program's code page 1250 bytes, so a value is encoded byte for byte as the service
// expects it.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tamrie {

// A-Z, a-z, 0-9 and ! ' ( ) * - . _ stay as they are in a query value.
bool IsUrlSafeChar(char c);

// Safe characters stay, a blank becomes "+", every other byte "%" and two lower-case hex digits.
std::string UrlEncode(std::string_view bytes);
// The same for a text of the user interface, written in code page 1250 first.
std::string UrlEncode(const QString &text);

// query with name=value added (value encoded); unchanged when the value is empty.
std::string AddQueryParam(const std::string &query, std::string_view name, std::string_view value);

// url + "?" + query, or url + "&" + query when url holds a "?" already; unchanged for an empty
// query.
std::string AppendQuery(const std::string &url, const std::string &query);

} // namespace tamrie
