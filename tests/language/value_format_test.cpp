/*
 * Checks how a number is turned into text by a format pattern, with padding, rounding and
 * default-text helpers tested beside it. A marker character in the pattern decides whether the
 * value is treated as a plain number or as a date counted in days. The fixture holds a scoped
 * locale whose separators appear in the expected texts, and tests that need other date settings
 * write them into that same locale. Most tests are tables run in a loop, with the pattern streamed
 * into the failure message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "language/value_format.h"
#include "platform/locale_settings.h"
#include "platform/state.h"
#include "support/fake_clock.h"

#include <QDate>

namespace tamrie {
namespace {

// gtest builds a new fixture for each test, so separators set inside one test start over in the
// next.
struct ValueFormatTest : ::testing::Test {
    TCurrent<TLocaleSettings>::Scoped locale;
    ValueFormatTest()
    {
        locale->DecimalSeparator = ',';
        locale->ThousandSeparator = ' ';
    }
};

// The leftmost marker decides: ">&." gives 7 because & comes before the dot, and "x@." gives 4
// although a dot follows. A pattern with no marker, even an empty one, also gives 4.
TEST_F(ValueFormatTest, GetFormatKind_FirstMarkerWins)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 4}, {"abc", 4}, {"@", 4}, {"*", 5}, {".#.##", 6}, {"&hh:mm", 7}, {"<.##", 6},
        {">&.", 7}, {"+*.", 5}, {"x@.", 4},
    };
    for (const auto &[format, kind] : cases)
        EXPECT_EQ(GetFormatKind(ShortString(format)), kind) << format;
}

TEST_F(ValueFormatTest, ApplyValueFormat_Numbers)
{
    struct Case {
        std::string format;
        double value;
        std::string text;
    };
    // ".#.##" keeps the separator when no decimals are left (1 gives "1,"), while ".#*##" drops
    // it. A pattern without decimals cuts the fraction, so 2.7 gives "2", but with decimals the
    // last place is rounded: -2.25 gives "-2,3". Grouping works on both sides of the separator.
    const std::vector<Case> cases = {
        {".#.##", 1, "1,"},
        {".#.##", 1.5, "1,5"},
        {".#*##", 1, "1"},
        {".#*##", 1.5, "1,5"},
        {".#", 2.7, "2"},
        {".0.00", 2.7, "2,70"},
        {".000", 7, "007"},
        {"<.0.0", -2.25, "-2,3"},
        {">.0.0", 1.96, "2,0"},
        {".#.###E+00", 0.00123, "0,123E-02"},
        {".0.00E+00", 12345, "1,23E+04"},
        {".0.0e0", 0, "0,0e0"},
        {".0.0E+00", 0, "0,0E+00"},
        {".#,##0", 1234567, "1 234 567"},
        {".#,##0.00", 1234567.891, "1 234 567,89"},
        {".0.000,000", 0.1234567, "0,123 457"},
        {".", 1234567.89012, "1234567,89012"},
        {".", 1e20, "1E20"},
        {".", -0.5, "-0,5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ApplyValueFormat(ShortString(c.format), c.value).str(), c.text) << c.format << " " << c.value;
}

// These patterns are of kinds 4 and 5, which yield an empty text even for an ordinary number.
TEST_F(ValueFormatTest, ApplyValueFormat_OtherKindsGiveNothing)
{
    EXPECT_EQ(ApplyValueFormat(ShortString("@"), 5), "");
    EXPECT_EQ(ApplyValueFormat(ShortString("*"), 5), "");
    EXPECT_EQ(ApplyValueFormat(ShortString(""), 5), "");
}

TEST_F(ValueFormatTest, ApplyValueFormat_NonFiniteNumberGivesNothing)
{
    EXPECT_EQ(ApplyValueFormat(ShortString(".0.00"), std::nan("")), "");
    EXPECT_EQ(ApplyValueFormat(ShortString("."), INFINITY), "");
}

// The width is a minimum, so 12345 is not cut to three digits. The sign is dropped, and zero still
// gives one digit at width 0.
TEST_F(ValueFormatTest, ZeroPadNumber_Table)
{
    EXPECT_EQ(ZeroPadNumber(5, 3), "005");
    EXPECT_EQ(ZeroPadNumber(-5, 3), "005");
    EXPECT_EQ(ZeroPadNumber(12345, 3), "12345");
    EXPECT_EQ(ZeroPadNumber(0, 0), "0");
}

// 2016-03-05 (a Saturday) 14:07:09.250 in days since 30 December 1899.
double SampleDays()
{
    // The time is the fraction of a day: 50829.25 seconds / 86400 is about 0.5883, added to 42434
    // whole days.
    return QDate(1899, 12, 30).daysTo(QDate(2016, 3, 5)) + (14 * 3600 + 7 * 60 + 9.25) / 86400.0;
}

TEST_F(ValueFormatTest, ApplyValueFormat_DateAndTimePatterns)
{
    // The / and : of a pattern are placeholders for these two separators, which is why
    // "yyyy/MM/dd" comes out with dots.
    locale->DateSeparator = '.';
    locale->TimeSeparator = ':';
    // Small hh runs on the 12-hour clock and HH on the 24-hour one. A digit after a letter sets
    // how many digits are shown: y3 gives "016", t4 gives "2500". Month and day names are indexed
    // from 0, with Sunday first, so March is 2 and Saturday is 6. An unclosed quote runs to the
    // end of the pattern.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"&yyyy/MM/dd", "2016.03.05"},
        {"&yy", "16"},
        {"&y", "6"},
        {"&y3", "016"},
        {"&MMM", "III"},
        {"&M", "3"},
        {"&MMMM", locale->LongMonthNames[2]},
        {"&MMMMM", locale->ShortMonthNames[2]},
        {"&ddd", locale->ShortDayNames[6]},
        {"&dddd", locale->LongDayNames[6]},
        {"&d", "5"},
        {"&hh:mm:ss", "02:07:09"},
        {"&HH", "14"},
        {"&t", "2"},
        {"&tt", "25"},
        {"&ttt", "250"},
        {"&t4", "2500"},
        {"&a", "pm"},
        {"&\"godz. \"H", "godz. 14"},
        {"&\"bez końca", "bez końca"},
        {">&H.mm", "14,07"},
        {"y&yyyy", "2016"},
    };
    for (const auto &[format, text] : cases)
        EXPECT_EQ(ApplyValueFormat(ShortString(format), SampleDays()).str(), text) << format;
}

// A letter before & asks for the whole value counted in that unit, not the clock part: 1.5 days
// are 36 hours or 2160 minutes. Whole days are cut, so d gives 1.
TEST_F(ValueFormatTest, ApplyValueFormat_UnitLetters)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"h&H", "36"}, {"m&m", "2160"}, {"s&s", "129600"}, {"t&t3", "129600000"}, {"d&d", "1"},
    };
    for (const auto &[format, text] : cases)
        EXPECT_EQ(ApplyValueFormat(ShortString(format), 1.5).str(), text) << format;
    // M counts months from the year 0.
    EXPECT_EQ(ApplyValueFormat(ShortString("M&M"), SampleDays()).str(), std::to_string(2016 * 12 + 3));
}

TEST_F(ValueFormatTest, ApplyValueFormat_MidnightIsHourZero)
{
    EXPECT_EQ(ApplyValueFormat(ShortString("&h"), 42000).str(), "0");
    EXPECT_EQ(ApplyValueFormat(ShortString("&h"), 42000.5).str(), "12");
    EXPECT_EQ(ApplyValueFormat(ShortString("&a"), 42000.25).str(), "am");
}

// A bare & shows date and time, and leaves the time out when the value has no fraction.
TEST_F(ValueFormatTest, ApplyValueFormat_DateAloneUsesSystemForm)
{
    EXPECT_EQ(ApplyValueFormat(ShortString("&"), SampleDays()).str(), "05.03.2016 14:07:09");
    EXPECT_EQ(ApplyValueFormat(ShortString("&"), std::trunc(SampleDays())).str(), "05.03.2016");
}

TEST_F(ValueFormatTest, ApplyValueFormat_UndecodableValueUsesNow)
{
    // The fake clock fixes the present moment, which replaces a value that cannot be a date. A
    // number pattern gives an empty text for NaN instead.
    test::FakeClock clock(0, QDateTime(QDate(2020, 7, 4), QTime(9, 30)));
    EXPECT_EQ(ApplyValueFormat(ShortString("&yyyy-MM-dd HH:mm"), std::nan("")).str(), "2020-07-04 09:30");
    EXPECT_EQ(ApplyValueFormat(ShortString("&yyyy"), 1e300).str(), "2020");
}

// Unlike in ZeroPadNumber, the sign stays and takes up one place of the width. Fractions are cut
// towards zero, so -5.7 gives "-5".
TEST_F(ValueFormatTest, SpacePadNumber_KeepsTheSign)
{
    EXPECT_EQ(SpacePadNumber(5, 3), "  5");
    EXPECT_EQ(SpacePadNumber(-5, 3), " -5");
    EXPECT_EQ(SpacePadNumber(-5.7, 0), "-5");
    EXPECT_EQ(SpacePadNumber(12345, 3), "12345");
}

// A negative exponent gives 1, just as 0 does, not a fraction.
TEST_F(ValueFormatTest, PowerOfTen_AndLogarithms)
{
    EXPECT_EQ(PowerOfTen(0), 1);
    EXPECT_EQ(PowerOfTen(-3), 1);
    EXPECT_EQ(PowerOfTen(3), 1000);
    EXPECT_EQ(PowerOfTen(18), 1000000000000000000);
    EXPECT_NEAR(Log10(1000), 3, 1e-12);
    EXPECT_NEAR(Pow10(2.5), 316.227766016838, 1e-9);
}

TEST_F(ValueFormatTest, FormatDateText_FollowsTheShortDateFormat)
{
    struct Case {
        std::string format;
        char separator;
        std::string text;
    };
    // Dots turn into the separator one by one, so "d..M" with a slash gives "5//1", while a dash
    // stays as written. Small mm means the month here too. An empty format falls back to day,
    // month and year without leading zeros.
    const std::vector<Case> cases = {
        {"dd.MM.yy", '.', "05.01.16"},
        {"", '.', "5.1.2016"},
        {"yyyy-mm-dd", '.', "2016-01-05"},
        {"d..M", '/', "5//1"},
        {"yyyyyy", '.', "002016"},
        {"y", '.', "6"},
    };
    for (const Case &c : cases) {
        locale->ShortDateFormat = c.format;
        locale->DateSeparator = c.separator;
        EXPECT_EQ(FormatDateText(2016, 1, 5).str(), c.text) << c.format;
    }
    // The result stops at 20 characters, however long the format is.
    locale->ShortDateFormat = std::string(30, 'x');
    EXPECT_EQ(FormatDateText(2016, 1, 5).length(), 20);
}

TEST_F(ValueFormatTest, RoundToSignificantDigits_Table)
{
    struct Case {
        double x;
        int digits;
        double result;
        int kind;
    };
    // Halves go to the even digit: 7.5 gives 8 but 6.5 gives 6. The returned kind is 15 when
    // rounding falls on the units or to their right, and 0 for zero or when it falls further left,
    // as with 1234.5 to 1200.
    const std::vector<Case> cases = {
        {0, 3, 0, 0},         {1234.5, 2, 1200, 0},  {7.5, 1, 8, 15},          {-7.5, 1, -8, 15},
        {0.01234, 2, 0.012, 15}, {6.5, 1, 6, 15},   {123456, 6, 123456, 15},  {0.125, 2, 0.12, 15},
        {123456, 5, 123460, 0},
    };
    for (const Case &c : cases) {
        double result = -1;
        EXPECT_EQ(RoundToSignificantDigits(result, c.digits, c.x), c.kind) << c.x << " " << c.digits;
        EXPECT_NEAR(result, c.result, 1e-12) << c.x << " " << c.digits;
    }
    // Starting from -1 shows that a failed rounding, reported as 2, still writes 0 to the result.
    double result = -1;
    EXPECT_EQ(RoundToSignificantDigits(result, 400, 5), 2);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(RoundToSignificantDigits(result, 2, std::nan("")), 2);
}

// A false return leaves the text untouched. For dates, a value below one day shows the time alone,
// and one out of range succeeds with an empty text, where ApplyValueFormat would use the present
// moment.
TEST_F(ValueFormatTest, DefaultValueText_NumbersAndDates)
{
    ShortString text("keep");
    EXPECT_FALSE(DefaultValueText(4, 1, text));
    EXPECT_EQ(text.str(), "keep");
    EXPECT_TRUE(DefaultValueText(6, 2.5, text));
    EXPECT_EQ(text.str(), "2,5");
    EXPECT_TRUE(DefaultValueText(7, SampleDays(), text));
    EXPECT_EQ(text.str(), "05.03.2016 14:07:09");
    EXPECT_TRUE(DefaultValueText(7, std::trunc(SampleDays()), text));
    EXPECT_EQ(text.str(), "05.03.2016");
    EXPECT_TRUE(DefaultValueText(7, 0.5, text));
    EXPECT_EQ(text.str(), "12:00:00");
    EXPECT_TRUE(DefaultValueText(7, 1e300, text));
    EXPECT_EQ(text.str(), "");
}

} // namespace
} // namespace tamrie
