/*
 * Turns values into query text byte by byte and joins them, first into name=value pairs and then
 * onto a url. A QString goes through the code page first, so an accented letter becomes one escape
 * instead of the two that UTF-8 would give.
 */
#include "platform/url_encode.h"

#include "platform/codepage.h"

namespace tamrie {

bool IsUrlSafeChar(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!': case '\'': case '(': case ')': case '*': case '-': case '.': case '_': return true;
    default: return false;
    }
}

std::string UrlEncode(std::string_view bytes)
{
    static const char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        if (IsUrlSafeChar(c)) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            // Going through unsigned char keeps the shift from going negative: byte 0xE1 gives the
            // digits e and 1.
            const auto b = static_cast<unsigned char>(c);
            out += '%';
            out += Hex[b >> 4];
            out += Hex[b & 15];
        }
    }
    return out;
}

std::string UrlEncode(const QString &text) { return UrlEncode(EncodeCodePage(text)); }

std::string AddQueryParam(const std::string &query, std::string_view name, std::string_view value)
{
    if (value.empty())
        return query;
    // Only the value is encoded; the name must already be fit for a query.
    std::string pair = std::string(name) + "=" + UrlEncode(value);
    return query.empty() ? pair : query + "&" + pair;
}

std::string AppendQuery(const std::string &url, const std::string &query)
{
    if (query.empty())
        return url;
    return url + (url.find('?') == std::string::npos ? "?" : "&") + query;
}

} // namespace tamrie
