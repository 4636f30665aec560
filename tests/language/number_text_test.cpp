/*
 * Checks how decimal, hexadecimal, date and time texts become numbers. The parsers return a kind
 * and pass the value back through a reference: 0 is a whole number, 15 a real one, 16 a date or
 * time, 1 an empty text and 2 a text that is no number. Failures are also recorded in the shared
 * evaluation errors, so the tests look at the kind, the value and the error state together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/evaluation_errors.h"
#include "language/number_text.h"

#include <QDate>

namespace tamrie {
namespace {

struct NumberTextTest : ::testing::Test {
    TCurrent<TEvaluationErrors>::Scoped errors;
};

TEST_F(NumberTextTest, ParseNumberText_Table)
{
    struct Case {
        std::string text;
        bool allowComma;
        double value;
        int kind;
    };
    // Whole numbers keep kind 0 within the signed 32-bit range: 2147483647 does, 2147483648 turns
    // real, and on the negative side the change comes one later, at -2147483649. The minus of
    // "-$10" has no effect on the result, 16.
    const std::vector<Case> cases = {
        {"-12", false, -12, 0},
        {"+7", false, 7, 0},
        {"1,5", true, 1.5, 15},
        {"1.25", false, 1.25, 15},
        {"2e3", false, 2000, 15},
        {"5E-1", false, 0.5, 15},
        {"0x1F", false, 31, 0},
        {"$1f", false, 31, 0},
        {"-$10", false, 16, 0},
        {"2147483647", false, 2147483647.0, 0},
        {"2147483648", false, 2147483648.0, 15},
        {"-2147483648", false, -2147483648.0, 0},
        {"-2147483649", false, -2147483649.0, 15},
        {"-", false, 0, 0},
        // "0x" alone is no hexadecimal prefix: the "x" is left over.
        {"0x", false, 0, 2},
    };
    for (const Case &c : cases) {
        // The start value is no expected result, so a parser that leaves value unwritten is
        // noticed.
        double value = -99;
        EXPECT_EQ(ParseNumberText(value, ShortString(c.text), c.allowComma, 0), c.kind) << c.text;
        if (c.kind != 2) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, c.kind == 2 ? -1 : 0) << c.text;
    }
}

TEST_F(NumberTextTest, ParseNumberText_BadTextSetsErrorCodes)
{
    // Four ways to fail: letters left over, a comma while allowComma is false, an exponent too
    // large for a double, and a trailing space.
    for (const char *text : {"12ab", "1,5", "1e999", "3 "}) {
        EvaluationErrors() = {};
        double value = -99;
        EXPECT_EQ(ParseNumberText(value, ShortString(text), false, 0), 2) << text;
        EXPECT_EQ(value, 0) << text;
        EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, -1) << text;
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 6) << text;
    }
}

TEST_F(NumberTextTest, ParseNumberText_EmptyTextGivesDefault)
{
    // A number left from an earlier failure, to show that an empty text clears it as well as
    // giving the default.
    EvaluationErrors().TrappedErrorNumber = -3;
    double value = 0;
    EXPECT_EQ(ParseNumberText(value, ShortString(""), false, 42.5), 1);
    EXPECT_EQ(value, 42.5);
    EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, 0);
}

TEST_F(NumberTextTest, ParseNumberText_NegativeDateLikeTextIsNoNumber)
{
    double value = 0;
    // The minus rules out the date reading, while a leading plus is accepted for a time, as
    // "+6&15" shows in the next test.
    EXPECT_EQ(ParseNumberText(value, ShortString("-1/2"), false, 0), 2);
}

TEST_F(NumberTextTest, ParseNumberText_DatesAndTimes)
{
    struct Case {
        std::string text;
        double value;
        int kind;
    };
    // Days since 30 December 1899, the time of day as the fraction.
    const double march5 = QDate(1899, 12, 30).daysTo(QDate(2016, 3, 5));
    // Half a day plus 30 of 1440 minutes makes 12:30 about 0.5208; "+6&15" is 6 hours 15 minutes,
    // 0.25 + 15/1440. Month 13 and a leftover letter are refused.
    const std::vector<Case> cases = {
        {"2016/3/5", march5, 16},
        {"2016/3/5&12:30", march5 + 0.5 + 30.0 / 1440, 16},
        {"12:30", 0.5 + 30.0 / 1440, 16},
        {"+6&15", 0.25 + 15.0 / 1440, 16},
        {"2016/13/5", 0, 2},
        {"12:30x", 0, 2},
    };
    for (const Case &c : cases) {
        EvaluationErrors() = {};
        double value = -99;
        EXPECT_EQ(ParseNumberText(value, ShortString(c.text), false, 0), c.kind) << c.text;
        if (c.kind == 16) {
            EXPECT_NEAR(value, c.value, 1e-9) << c.text;
        }
    }
}

TEST_F(NumberTextTest, HexTextToNumber_Table)
{
    struct Case {
        std::string text;
        double value;
        int kind;
    };
    // Unlike ParseNumberText, an empty text is 0 with kind 0, and a value beyond 32 bits, such as
    // 100000000 (2 to the 32nd), keeps kind 0.
    const std::vector<Case> cases = {
        {"", 0, 0}, {"ff", 255, 0}, {"7FFFFFFF", 2147483647.0, 0}, {"100000000", 4294967296.0, 0},
        {"1G", 0, 2},
    };
    for (const Case &c : cases) {
        EvaluationErrors() = {};
        double value = -1;
        EXPECT_EQ(HexTextToNumber(value, ShortString(c.text)), c.kind) << c.text;
        if (c.kind == 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, c.kind == 2 ? -1 : 0) << c.text;
    }
}

} // namespace
} // namespace tamrie
