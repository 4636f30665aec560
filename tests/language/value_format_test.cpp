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

struct ValueFormatTest : ::testing::Test {
    TCurrent<TLocaleSettings>::Scoped locale;
    ValueFormatTest()
    {
        locale->DecimalSeparator = ',';
        locale->ThousandSeparator = ' ';
    }
};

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
    return QDate(1899, 12, 30).daysTo(QDate(2016, 3, 5)) + (14 * 3600 + 7 * 60 + 9.25) / 86400.0;
}

TEST_F(ValueFormatTest, ApplyValueFormat_DateAndTimePatterns)
{
    locale->DateSeparator = '.';
    locale->TimeSeparator = ':';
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

TEST_F(ValueFormatTest, ApplyValueFormat_DateAloneUsesSystemForm)
{
    EXPECT_EQ(ApplyValueFormat(ShortString("&"), SampleDays()).str(), "05.03.2016 14:07:09");
    EXPECT_EQ(ApplyValueFormat(ShortString("&"), std::trunc(SampleDays())).str(), "05.03.2016");
}

TEST_F(ValueFormatTest, ApplyValueFormat_UndecodableValueUsesNow)
{
    test::FakeClock clock(0, QDateTime(QDate(2020, 7, 4), QTime(9, 30)));
    EXPECT_EQ(ApplyValueFormat(ShortString("&yyyy-MM-dd HH:mm"), std::nan("")).str(), "2020-07-04 09:30");
    EXPECT_EQ(ApplyValueFormat(ShortString("&yyyy"), 1e300).str(), "2020");
}

} // namespace
} // namespace tamrie
