#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "language/value_format.h"
#include "platform/locale_settings.h"
#include "platform/state.h"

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

} // namespace
} // namespace tamrie
