/*
 * Checks the integer, text and number helpers, largely by running tables of input and expected
 * result. The loops stream the input into the failure message, so a failing row names itself. Some
 * helpers are checked together: TruncSafe feeds WrappingDecrement, and the version digits end the
 * program version tag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "core/number_format.h"
#include "core/shared_helpers.h"
#include "platform/codepage.h"

using namespace tamrie;

// The last two rows have lo above hi. The value is tested against lo first, so 5 with lo 10 and hi
// 1 gives 10; testing hi first would give 1.
TEST(SharedHelpers, ClampInt_LowTestComesFirst)
{
    struct { int v, lo, hi, r; } cases[] = {
        {5, 1, 10, 5}, {-3, 1, 10, 1}, {30, 1, 10, 10}, {5, 10, 1, 10}, {0, 10, 1, 10},
    };
    for (auto c : cases)
        EXPECT_EQ(ClampInt(c.v, c.lo, c.hi), c.r) << c.v << " " << c.lo << " " << c.hi;
    EXPECT_EQ(MinInt(3, -4), -4);
    EXPECT_EQ(MaxInt(3, -4), 3);
    int32_t a = 1, b = 2;
    SwapInt(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(SharedHelpers, TruncSafe_Table)
{
    // Values within 64 bits keep their low 32 bits: 4294967301 is 2^32 + 5 and gives 5. Infinity,
    // NaN and 1e300 do not fit and give 0.
    struct { double x; int32_t r; } cases[] = {
        {-2.7, -2},
        {2.7, 2},
        {4294967301.0, 5},
        {2147483648.0, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<double>::infinity(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::nan(""), 0},
        {1e300, 0},
        {-9223372036854775808.0, 0},
    };
    for (auto c : cases)
        EXPECT_EQ(TruncSafe(c.x), c.r) << c.x;
}

TEST(SharedHelpers, WrappingDecrement_TheLowestWordGivesTheHighest)
{
    // A plain n - 1 on the lowest int32_t is undefined in C++, so the wrap to 2147483647 has to be
    // made on purpose.
    constexpr int32_t Lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t Highest = std::numeric_limits<int32_t>::max();
    struct { int32_t n; int32_t r; } cases[] = {
        {1, 0}, {0, -1}, {-5, -6}, {Highest, Highest - 1}, {Lowest, Highest},
        // A number of 2^31 as an index or position, after TruncSafe.
        {TruncSafe(2147483648.0), Highest},
    };
    for (auto c : cases)
        EXPECT_EQ(WrappingDecrement(c.n), c.r) << c.n;
}

TEST(SharedHelpers, GetCommaField_Table)
{
    // Fields count from 0. Field 3 of "ab,cd,ef" lies past the end and gives the same empty text
    // as the real empty field 1 of "a,,b".
    struct { const char *text; int n; const char *field; } cases[] = {
        {"ab,cd,ef", 0, "ab"}, {"ab,cd,ef", 1, "cd"}, {"ab,cd,ef", 2, "ef"}, {"ab,cd,ef", 3, ""},
        {",x", 0, ""},         {",x", 1, "x"},        {"", 0, ""},           {"abc", 0, "abc"},
        {"a,,b", 1, ""},       {"a,,b", 2, "b"},
    };
    for (auto c : cases)
        EXPECT_EQ(GetCommaField(ShortString(c.text), c.n).str(), c.field) << c.text << " " << c.n;
}

TEST(SharedHelpers, HeapShortString_NullForEmpty)
{
    EXPECT_EQ(NewShortString(ShortString()), nullptr);
    THeapShortString p = NewShortString(ShortString("abc"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->str(), "abc");
    FreeShortString(p);
    EXPECT_EQ(p, nullptr);
    FreeShortString(p); // freeing null is harmless
}

TEST(SharedHelpers, GetKeyName_Table)
{
    // Blanks at the start or end belong to the names. Numbers in gaps, such as 71 or 80, and
    // negative ones give "Unknown " with its blank.
    struct { int n; const char *utf8; } cases[] = {
        {0, "A"},
        {25, "Z"},
        {26, "Num Lock"},
        {29, "0"},
        {39, "strzałka do góry"},
        {40, "strzałka na dół"},
        {49, "Space"},
        {57, "F1"},
        {68, "F12"},
        {69, " dowolny klawisz lub przycisk myszy"},
        {70, "znak"},
        {71, "Unknown "},
        {72, "Unknown "},
        {74, "Unknown "},
        {75, "lewy przycisk myszy "},
        {76, "środkowy przycisk myszy "},
        {79, " żaden przycisk myszy"},
        {80, "Unknown "},
        {-1, "Unknown "},
    };
    for (auto c : cases)
        EXPECT_EQ(ToQString(GetKeyName(c.n)), QString::fromUtf8(c.utf8)) << c.n;
}

TEST(SharedHelpers, VersionTexts)
{
    // These numbers change with the program's version. The digits text leaves out the fourth
    // number.
    TExeVersion v = ReadExeVersion();
    EXPECT_EQ(v.major, 3);
    EXPECT_EQ(v.minor, 1);
    EXPECT_EQ(v.release, 5);
    EXPECT_EQ(GetExeVersionText().str(), "3.1.5.0");
    EXPECT_EQ(GetVersionDigits().str(), "315");
}

TEST(SharedHelpers, ProgramVersionTag_SevenCapitalsOrDigitsThenVersion)
{
    std::set<std::string> seen;
    for (uint64_t value : {0ULL, 1ULL, 2ULL, 0xFFFFFFFFFFFFFFFFULL, 123456789ULL}) {
        std::string tag = ProgramVersionTag(value).str();
        // 7 identifier characters and the 4 of "-315" make 11. This must stop the test on failure,
        // since the indexing and substr(7) below need that length.
        ASSERT_EQ(tag.size(), 11u) << tag;
        for (int i = 0; i < 7; ++i)
            EXPECT_TRUE((tag[i] >= 'A' && tag[i] <= 'Z') || (tag[i] >= '0' && tag[i] <= '9')) << tag;
        EXPECT_EQ(tag.substr(7), "-315");
        EXPECT_EQ(tag.substr(0, 7), InstallationIdentifier(value));
        seen.insert(tag);
    }
    EXPECT_EQ(seen.size(), 5u); // different installations, different identifiers
    EXPECT_EQ(ProgramVersionTag(42).str(), ProgramVersionTag(42).str());
}

TEST(NumberFormat, FormatRealTrimmed_Table)
{
    // 99999 and 0.001 stay plain, while 100000 and 0.0001 take the exponent form. Trailing zeros
    // go together with a bare point, so 12.000001 becomes "12".
    struct { double x; const char *text; } cases[] = {
        {2.5, "2.5"},          {100, "100"},          {0.00001, "1.0E-0005"}, {123456, "1.2E+0005"},
        {0, "0"},              {-2.5, "-2.5"},        {-123456, "-1.2E+0005"}, {99999, "99999"},
        {100000, "1.0E+0005"}, {0.001, "0.001"},      {0.0001, "1.0E-0004"},   {1.0 / 3, "0.33333"},
        {0.000015, "1.5E-0005"}, {12.000001, "12"},
    };
    for (auto c : cases)
        EXPECT_EQ(FormatRealTrimmed(10, 5, c.x).str(), c.text) << c.x;
    EXPECT_EQ(RealToText(2.5).str(), "2.5");
    EXPECT_EQ(FormatRealWidth(10, 5, 123456).str(), "1.2E+0005");
}

TEST(NumberFormat, FormatRealTrimmed_NotANumberKeepsBlanks)
{
    EXPECT_EQ(FormatRealTrimmed(10, 5, std::nan("")).str(), "       Nan");
    EXPECT_EQ(FormatRealTrimmed(10, 5, std::numeric_limits<double>::infinity()).str(), "+Inf");
}

TEST(NumberFormat, FormatRealScientific_WidthGivesDigits)
{
    // The mantissa gets width - 8 digits but at least 2, so width 12 gives the 4 digits of 1.235.
    // Sign, point and the six characters of the exponent take the other 8 places.
    EXPECT_EQ(FormatRealScientific(10, 123456).str(), " 1.2E+0005");
    EXPECT_EQ(FormatRealScientific(12, 123456).str(), " 1.235E+0005");
    EXPECT_EQ(FormatRealScientific(4, 5).str(), " 5.0E+0000");  // at least 2 digits
    EXPECT_EQ(FormatRealScientific(14, -0.5).str(), "-5.00000E-0001");
    EXPECT_EQ(FormatRealScientific(10, 9.99e7).str(), " 1.0E+0008");
}

TEST(NumberFormat, FormatRealFixed_Table)
{
    // The first argument counts the places before the point: 3 + 1 + 2 gives width 6.
    EXPECT_EQ(FormatRealFixed(3, ShortString("2"), 3.14159).str(), "  3.14");
    EXPECT_EQ(FormatRealFixed(0, ShortString(""), 3.14159).str(), RealToText(3.14159).str());
    EXPECT_EQ(FormatRealFixed(4, ShortString(""), 3.6).str(), "   4");
    EXPECT_EQ(FormatRealFixed(2, ShortString("x"), 1.5).str(), "  2"); // "x" is no number: 0 decimals
    // 1e40 is too large for the fixed form and falls back to the scientific one, with width 1 + 1
    // + 1 = 3.
    EXPECT_EQ(FormatRealFixed(1, ShortString("1"), 1e40).str(), FormatRealScientific(3, 1e40).str());
}
