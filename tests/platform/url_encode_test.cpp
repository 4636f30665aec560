/*
 * Checks the percent-encoding of text and the building of query strings. Text is encoded from its
 * Windows-1250 bytes; AddQueryParam joins encoded values into a query, and AppendQuery attaches
 * such a query to an address.
 */
#include "platform/url_encode.h"

#include <gtest/gtest.h>

namespace tamrie {
namespace {

struct EncodeCase {
    QString text;
    std::string encoded;
};

TEST(UrlEncodeTest, EncodesByteForByte)
{
    // The Polish letters show the code page: Ź is the single byte 8f, not the two bytes of UTF-8.
    // Hex digits are lower case and a space becomes a plus.
    const EncodeCase cases[] = {
        {"a b&c", "a+b%26c"},
        {QString::fromUtf8("ż"), "%bf"},
        {QString::fromUtf8("Źdźbło"), "%8fd%9fb%b3o"},
        {"AZaz09!'()*-._", "AZaz09!'()*-._"},
        {"a=b?c/d:e#f%", "a%3db%3fc%2fd%3ae%23f%25"},
        {"~\t\r\n", "%7e%09%0d%0a"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UrlEncode(c.text), c.encoded) << c.text.toStdString();
    // The length is given because a plain literal would end at its leading zero byte.
    EXPECT_EQ(UrlEncode(std::string_view("\x00\xff", 2)), "%00%ff");
}

TEST(UrlEncodeTest, SafeCharactersAreExactlyTheListedOnes)
{
    int safe = 0;
    for (int b = 0; b < 256; ++b)
        safe += IsUrlSafeChar(static_cast<char>(b)) ? 1 : 0;
    // Letters, digits and the eight marks !'()*-._ make 70.
    EXPECT_EQ(safe, 26 + 26 + 10 + 8);
    EXPECT_FALSE(IsUrlSafeChar('~'));
    EXPECT_FALSE(IsUrlSafeChar(' '));
}

TEST(UrlEncodeTest, QueryParametersJoinAndSkipEmptyValues)
{
    struct Case {
        std::string query, name, value, expected;
    };
    const Case cases[] = {
        {"", "Lang", "L08", "Lang=L08"},
        {"Lang=L08", "Target", "my www", "Lang=L08&Target=my+www"},
        {"Lang=L08", "Version", "", "Lang=L08"},
        {"", "Version", "", ""},
        {"a=1", "b", "x&y=z", "a=1&b=x%26y%3dz"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AddQueryParam(c.query, c.name, c.value), c.expected) << c.name;
}

TEST(UrlEncodeTest, AppendQueryUsesQuestionMarkOnce)
{
    struct Case {
        std::string url, query, expected;
    };
    // A bare trailing ? counts as a query already begun, so an & follows it.
    const Case cases[] = {
        {"http://h/dir", "b=2", "http://h/dir?b=2"},
        {"http://h/dir?a=1", "b=2", "http://h/dir?a=1&b=2"},
        {"http://h/dir?", "b=2", "http://h/dir?&b=2"},
        {"http://h/dir", "", "http://h/dir"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppendQuery(c.url, c.query), c.expected) << c.url;
}

} // namespace
} // namespace tamrie
