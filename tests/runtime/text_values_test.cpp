/*
 * Checks the basic operations on text values: clearing, resizing, joining, cutting, searching,
 * comparing and changing case. A text value holds bytes together with a defined flag and edit
 * fields, and the operations work on zero-based byte positions. Many cases pass positions or
 * lengths out of range, since the operations clamp or ignore them instead of failing. Several
 * calls use one value as both source and target, which the operations must allow.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "runtime/text_values.h"

namespace tamrie {
namespace {

// Takes the bytes as they are, without a change of code page, so a test with Polish letters
// converts them first.
TStringValue Text(const std::string &s)
{
    TStringValue v;
    StringValueFromView(v, s);
    return v;
}

TEST(TextValue, EmptyTemplate_IsDefinedWithoutEditPosition)
{
    TStringValue v = Text("abc");
    // Each field gets a value other than the cleared one, so that the checks below see the clear
    // reset it.
    v.editPosition = 2;
    v.forward = 0;
    v.defined = 0;
    StringValueClear(v);
    EXPECT_EQ(v.defined, 1);
    EXPECT_EQ(v.length(), 0);
    EXPECT_EQ(v.editPosition, -1);
    EXPECT_EQ(v.forward, 1);
}

TEST(TextValue, SetLength_IsClampedAndZeroFilled)
{
    TStringValue v;
    StringValueSetLength(v, 5);
    // The added length is filled with zero bytes, which count as characters of the value.
    EXPECT_EQ(v.chars, std::string(5, '\0'));
    // A length over the maximum is cut to it and a negative one becomes 0; neither raises an
    // error.
    StringValueSetLength(v, 70000);
    EXPECT_EQ(v.length(), MaxStringValueLength);
    StringValueSetLength(v, -3);
    EXPECT_EQ(v.length(), 0);
}

TEST(TextValue, CharAccess_OutsideTheTextReadsZeroAndWritesNothing)
{
    TStringValue v = Text("abc");
    EXPECT_EQ(StringValueCharAt(v, 1), 'b');
    EXPECT_EQ(StringValueCharAt(v, -1), 0);
    EXPECT_EQ(StringValueCharAt(v, 3), 0);
    StringValueSetChar(v, 0, 'X');
    // Position 3 is just past the last character of "abc". Writing there does not append, so the
    // text keeps its length.
    StringValueSetChar(v, 3, 'Y');
    StringValueSetChar(v, 9, 'Z');
    EXPECT_EQ(v.chars, "Xbc");
}

TEST(TextValue, Concat_IsCutAtTheLongestText)
{
    TStringValue a = Text(std::string(40000, 'a'));
    TStringValue b = Text(std::string(40000, 'b'));
    StringValueConcat(a, b);
    // The sum would be 80000 bytes. The first text stays whole and the second loses its last
    // 14475, which the two characters around position 40000 confirm.
    EXPECT_EQ(a.length(), 65525);
    EXPECT_EQ(a.chars[39999], 'a');
    EXPECT_EQ(a.chars[40000], 'b');
    // A value joined to itself.
    TStringValue c = Text("xy");
    // Here the source grows while it is being appended, so the operation must not run on into the
    // bytes it has just added.
    StringValueConcat(c, c);
    EXPECT_EQ(c.chars, "xyxy");
}

TEST(TextValue, Assign_CopiesAndResetsTheEditFields)
{
    TStringValue src = Text("hello");
    TStringValue dst = Text("x");
    dst.editPosition = 0;
    StringValueAssign(dst, src);
    EXPECT_EQ(dst.chars, "hello");
    EXPECT_EQ(dst.editPosition, -1);
    // Assigning a value to itself must not empty the target before the source is read.
    StringValueAssign(dst, dst);
    EXPECT_EQ(dst.chars, "hello");
}

TEST(TextValue, ShortConversion_CutsAt255AndStopsAtNul)
{
    TStringValue v = Text(std::string(300, 'q'));
    // A short string keeps its length in one byte, so 255 characters is the most it can hold.
    EXPECT_EQ(StringValueToShort(v).length(), 255);
    TStringValue withNul;
    const char bytes[] = {'a', 'b', '\0', 'c'};
    // The explicit count keeps the zero byte and the 'c' after it in the value. It is the
    // conversion to a short string that stops at the zero, giving "ab".
    StringValueFromBytes(withNul, bytes, 4);
    EXPECT_EQ(withNul.length(), 4);
    EXPECT_EQ(StringValueToShort(withNul), "ab");
    TStringValue back;
    StringValueFromShort(back, ShortString("xyz"));
    EXPECT_EQ(back.chars, "xyz");
}

TEST(TextValue, ToBytes_CopiesAtMostOneRecordBuffer)
{
    TStringValue v = Text(std::string(5000, 'r'));
    std::string buffer(StringValueByteLimit, '\0');
    EXPECT_EQ(StringValueToBytes(buffer.data(), v), StringValueByteLimit);
    EXPECT_EQ(StringValueToBytes(buffer.data(), Text("ab")), 2);
    // The second call writes just the two bytes of "ab" and no terminator, so the third byte is
    // still an 'r' from the first call.
    EXPECT_EQ(buffer.substr(0, 3), "abr");
}

// Both ends of the range are zero-based and belong to it, so 1 to 3 of "ABCDE" takes "BCD".
struct RangeCase {
    const char *src;
    int32_t from, to;
    const char *substring;
    const char *deleted;
};

TEST(TextValue, SubstringAndDeleteRange_Table)
{
    // A reversed range reads its characters backwards but deletes the same ones: 3 to 1 gives
    // "DCB" and leaves "AE". A range partly outside is trimmed, -5 to 1 giving "AB", while one
    // wholly outside such as -2 to -1 takes nothing rather than the nearest character.
    const RangeCase cases[] = {
        {"ABCDE", 1, 3, "BCD", "AE"},
        {"ABCDE", 3, 1, "DCB", "AE"},
        {"ABC", 2, 0, "CBA", ""},
        {"ABCDE", -5, 1, "AB", "CDE"},
        {"ABCDE", 3, 99, "DE", "ABC"},
        {"ABCDE", -2, -1, "", "ABCDE"},
        {"ABCDE", 5, 8, "", "ABCDE"},
        {"", 0, 0, "", ""},
    };
    for (const RangeCase &c : cases) {
        TStringValue out;
        StringValueSubstring(out, Text(c.src), c.from, c.to);
        EXPECT_EQ(out.chars, c.substring) << c.src << " " << c.from << ".." << c.to;
        // The same target is used again, so the operation must replace what the substring left in
        // it.
        StringValueDeleteRange(out, Text(c.src), c.from, c.to);
        EXPECT_EQ(out.chars, c.deleted) << c.src << " " << c.from << ".." << c.to;
    }
}

TEST(TextValue, Insert_ClampsThePosition)
{
    struct Case {
        const char *src;
        int32_t pos;
        const char *result;
    } cases[] = {{"", 3, "xy"}, {"abc", 0, "xyabc"}, {"abc", 1, "axybc"}, {"abc", 3, "abcxy"},
                 {"abc", 10, "abcxy"}, {"abc", -4, "xyabc"}};
    for (const Case &c : cases) {
        TStringValue out;
        StringValueInsert(out, Text(c.src), c.pos, Text("xy"));
        EXPECT_EQ(out.chars, c.result) << c.src << " at " << c.pos;
    }
    TStringValue big = Text(std::string(65520, 'a'));
    // The value is both source and target. 65520 and 10 bytes make 65530, five over the limit, and
    // the cut falls on the end of the old text, so the inserted digits stay whole.
    StringValueInsert(big, big, 0, Text("0123456789"));
    EXPECT_EQ(big.length(), 65525);
    EXPECT_EQ(big.chars.substr(0, 10), "0123456789");
}

TEST(TextValue, Find_Table)
{
    // The sign of n gives the direction and its size which occurrence is wanted, so -2 is the
    // second one going back; n of 0 finds nothing. In "abcabc" the last "bc" covers 4 and 5: going
    // back from 5 finds it, while from 4 it does not fit and the one at 1 is found.
    struct Case {
        const char *text, *pattern;
        int32_t start, n, found;
    } cases[] = {
        {"aaaa", "aa", 0, 2, 2},      // occurrences do not overlap
        {"aaaa", "aa", 0, 3, -1},
        {"abcabc", "bc", 0, 1, 1},
        {"abcabc", "bc", 2, 1, 4},
        {"abcabc", "bc", 5, -1, 4},   // backward: the match may end at start
        {"abcabc", "bc", 4, -1, 1},
        {"abcabc", "bc", 5, -2, 1},
        {"ab", "abc", 0, 1, -1},      // pattern longer than the text
        {"abc", "b", 0, 0, -1},
        {"", "a", 0, 1, -1},
        {"abc", "", 0, 1, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StringValueFind(Text(c.text), Text(c.pattern), c.start, c.n), c.found)
            << c.text << " / " << c.pattern << " from " << c.start << " n " << c.n;
}

TEST(TextValue, Remove_TakesTheFirstOccurrenceInTheDirection)
{
    TStringValue out;
    // A start of -1 means the end of the text where the search begins: the front when going
    // forward, the back when going backward.
    StringValueRemove(out, Text("abXabX"), -1, Text("X"), true);
    EXPECT_EQ(out.chars, "ababX");
    StringValueRemove(out, Text("abXabX"), -1, Text("X"), false);
    EXPECT_EQ(out.chars, "abXab");
    // Going forward from 3 passes over the 'X' at 2, so the one at 5 is removed.
    StringValueRemove(out, Text("abXabX"), 3, Text("X"), true);
    EXPECT_EQ(out.chars, "abXab");
    StringValueRemove(out, Text("abc"), -1, Text("z"), true);
    EXPECT_EQ(out.chars, "abc");
}

TEST(TextValue, Compare_IsByteOrderUpToNul)
{
    EXPECT_EQ(StringValueCompare(Text("abc"), Text("abc")), 0);
    EXPECT_LT(StringValueCompare(Text("abc"), Text("abd")), 0);
    EXPECT_GT(StringValueCompare(Text("b"), Text("abc")), 0);
    // An empty text sorts before one with characters.
    EXPECT_LT(StringValueCompare(Text(""), Text("a")), 0);
    // Bytes above 127 sort after ASCII.
    EXPECT_GT(StringValueCompare(Text("\xB9"), Text("z")), 0);
    TStringValue withNul;
    const char bytes[] = {'a', '\0', 'z'};
    StringValueFromBytes(withNul, bytes, 3);
    // The values differ in length, but comparing stops at the zero byte, so the 'z' after it has
    // no effect.
    EXPECT_EQ(StringValueCompare(withNul, Text("a")), 0);
}

TEST(TextValue, CaseConversion_CoversPolishLetters)
{
    // The letters are single bytes in this code page, so changing case works byte by byte. The
    // blanks, the digit and the exclamation mark must come through unchanged.
    TStringValue v = Text(Utf8ToCp1250("zażółć gęślą jaźń 1!"));
    StringValueUpperCase(v);
    EXPECT_EQ(Cp1250ToUtf8(v.chars), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ 1!");
    StringValueLowerCase(v);
    EXPECT_EQ(Cp1250ToUtf8(v.chars), "zażółć gęślą jaźń 1!");
}

} // namespace
} // namespace tamrie
