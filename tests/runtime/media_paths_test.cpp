/*
 * Checks how ExpandPathPlaceholders puts the program or temp folder in place of a star or question
 * mark before a backslash, and how it cuts the result.
 */
#include "runtime/media_paths.h"

#include <gtest/gtest.h>

#include "interpreter/file_arguments.h"

namespace tamrie {
namespace {

TEST(ExpandPathPlaceholders, ReplacesTheFoldersAndKeepsDoubledOnesLiteral)
{
    const std::string temp(GetTempFolder().view());
    struct Case {
        const char *src;
        std::string expected;
    };
    const Case cases[] = {
        {"*\\a.txt", "/prog/a.txt"},
        {"?\\b.tmp", temp + "b.tmp"},
        {"-o *\\out.txt -t ?\\x", "-o /prog/out.txt -t " + temp + "x"},
        {"**\\a", "*\\a"},
        {"??\\a", "?\\a"},
        {"a*b?c\\", "a*b?c\\"},
        {"*", "*"},
        {"**", "**"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.src);
        EXPECT_EQ(ExpandPathPlaceholders(c.src, 1510, "/prog/"), c.expected);
    }
}

TEST(ExpandPathPlaceholders, CutsAtTheLimit)
{
    EXPECT_EQ(ExpandPathPlaceholders("abcdef", 4, "/p/"), "abcd");
    // The limit counts the expanded text: x and the first three characters of the folder make
    // four.
    EXPECT_EQ(ExpandPathPlaceholders("x*\\y", 4, "/long/folder/"), "x/lo");
}

} // namespace
} // namespace tamrie
