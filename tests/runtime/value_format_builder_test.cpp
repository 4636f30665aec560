/*
 * Checks the conversion between the controls of the format dialog and the format text they stand
 * for. BuildValueFormat goes from controls to text, starting with a character for the alignment
 * and one for the page. LoadValueFormat and ApplyNumberPattern go the other way and fill the
 * controls from a text. The builder may also correct the controls it is given, so a control can
 * have another value after the call than before it.
 */
#include "runtime/value_format_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamrie {
namespace {

TEST(ValueFormatBuilder, Defaults_GiveTheLeftAlignedNumberFormat)
{
    // Untouched controls give the number page: '<' for alignment 0 and '.' for numbers, followed
    // by the pattern.
    TValueFormatControls c;
    EXPECT_EQ(BuildValueFormat(c, TFormatSender::Other), "<.#,###.##E00");
    struct Case {
        int page;
        int alignment;
        const char *format;
    };
    // Alignment 1 is written '+' and 2 is written '>'. The page follows as '@' for texts, '*' for
    // items and '&' for date and time.
    const Case cases[] = {{TextFormatPage, 1, "+@"}, {ItemsFormatPage, 2, ">*"},
                          {DateTimeFormatPage, 0, "<&d/M/yy\" \"H:mm:ss"}};
    for (const Case &k : cases) {
        // Fresh controls for each case, because building can change them.
        TValueFormatControls d;
        d.Page = k.page;
        d.Alignment = k.alignment;
        EXPECT_EQ(BuildValueFormat(d, TFormatSender::Other), k.format);
    }
}

TEST(ValueFormatBuilder, NumberControls_BuildTheirPattern)
{
    struct Case {
        const char *name;
        int integerDigits;
        bool thousands, decimals;
        int decimalDigits;
        bool zeros, exponent;
        int exponentDigits;
        bool sign;
        const char *pattern;
    };
    // Integer digits become zeros counted from the right of the grouped pattern, so two give
    // "#,#00" and five give "00,000". With no digits and no grouping a single '#' is left.
    // Trailing zeros turn the decimal places from '#' into '0'.
    const Case cases[] = {
        {"two integer digits", 2, true, false, 0, false, false, 0, false, "#,#00"},
        {"five integer digits", 5, true, false, 0, false, false, 0, false, "00,000"},
        {"no digits, no grouping", 0, false, false, 0, false, false, 0, false, "#"},
        {"trailing zeros", 1, false, true, 3, true, false, 0, false, "0.000"},
        {"signed exponent", 0, false, true, 1, false, true, 3, true, "#.#E+000"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TValueFormatControls c;
        c.IntegerDigits = k.integerDigits;
        c.Thousands = k.thousands;
        c.Decimals = k.decimals;
        c.DecimalDigits = k.decimalDigits;
        c.TrailingZeros = k.zeros;
        c.Exponent = k.exponent;
        c.ExponentDigits = k.exponentDigits;
        c.ExponentSign = k.sign;
        // Alignment and page keep their defaults, so every result starts with "<." and the table
        // holds just the pattern.
        EXPECT_EQ(BuildValueFormat(c, TFormatSender::Other), std::string("<.") + k.pattern);
    }
}

TEST(ValueFormatBuilder, Thousandths_RaiseTheDecimalsOrAreTurnedOff)
{
    TValueFormatControls c;
    c.Exponent = false;
    c.Thousandths = true;
    // The sender decides which control gives way. When the thousandths box was the one changed,
    // the decimals are raised to the four places that the group after the third one needs.
    EXPECT_EQ(BuildValueFormat(c, TFormatSender::ThousandthsCheck), "<.#,###.###,#");
    EXPECT_EQ(c.DecimalDigits, 4);
    // With three decimals there is no fourth place to group. As another control is the sender, it
    // is now the thousandths flag that is cleared.
    c.DecimalDigits = 3;
    EXPECT_EQ(BuildValueFormat(c, TFormatSender::Other), "<.#,###.###");
    EXPECT_FALSE(c.Thousandths);
}

TEST(ValueFormatBuilder, Patterns_SetTheControlsAndComeBackTheSame)
{
    struct Case {
        const char *pattern;
        int integerDigits;
        bool thousands, decimals;
        int decimalDigits;
        bool zeros, thousandths, exponent;
        int exponentDigits;
        bool sign;
    };
    // In "#.###,#" the comma after the third decimal sets thousandths, and the places on both
    // sides of it count, which makes four decimals.
    const Case cases[] = {
        {"#.###,#", 0, false, true, 4, false, true, false, 0, false},
        {"#,###.##E00", 0, true, true, 2, false, false, true, 2, false},
        {"#,#00.000", 2, true, true, 3, true, false, false, 0, false},
        {"00,000", 5, true, false, 0, false, false, false, 0, false},
        {"#.###E+00", 0, false, true, 3, false, false, true, 2, true},
        {"0.0##", 1, false, true, 1, true, false, false, 0, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.pattern);
        TValueFormatControls c;
        // Applying a pattern does two things: it sets the controls and returns the whole format
        // text with the pattern as it was given.
        EXPECT_EQ(ApplyNumberPattern(c, k.pattern), std::string("<.") + k.pattern);
        EXPECT_EQ(c.IntegerDigits, k.integerDigits);
        EXPECT_EQ(c.Thousands, k.thousands);
        EXPECT_EQ(c.Decimals, k.decimals);
        // Without a decimal part the remaining decimal controls are left unchecked, as the pattern
        // says nothing about them.
        if (k.decimals) {
            EXPECT_EQ(c.DecimalDigits, k.decimalDigits);
            EXPECT_EQ(c.TrailingZeros, k.zeros);
            EXPECT_EQ(c.Thousandths, k.thousandths);
        }
        EXPECT_EQ(c.Exponent, k.exponent);
        if (k.exponent) {
            EXPECT_EQ(c.ExponentDigits, k.exponentDigits);
            EXPECT_EQ(c.ExponentSign, k.sign);
        }
        // Built again from the controls alone, the patterns the builder can make come back.
        if (std::string(k.pattern) != "0.0##") {
            EXPECT_EQ(BuildValueFormat(c, TFormatSender::Other), std::string("<.") + k.pattern);
        }
    }
}

TEST(ValueFormatBuilder, Unit_RemovesTheLettersOfLargerUnits)
{
    struct Case {
        int unit;
        const char *date;
        const char *time;
    };
    // Each step of the unit empties one more part: year, month, day, hours, minutes, seconds. The
    // separators stay, so unit 2 makes "d//" of the date and unit 5 leaves "::ss" of the time.
    const Case cases[] = {
        {0, "d/M/yyyy", "HH:mm:ss"}, {1, "d/M/", "HH:mm:ss"}, {2, "d//", "HH:mm:ss"},
        {3, "//", "HH:mm:ss"},       {4, "//", ":mm:ss"},    {5, "//", "::ss"},
        {6, "//", "::"},
    };
    for (const Case &k : cases) {
        TValueFormatControls c;
        c.Page = DateTimeFormatPage;
        c.DatePattern = "d/M/yyyy";
        c.TimePattern = "HH:mm:ss";
        ApplyFormatUnit(c, k.unit);
        EXPECT_EQ(c.DatePattern, k.date) << k.unit;
        EXPECT_EQ(c.TimePattern, k.time) << k.unit;
    }
}

TEST(ValueFormatBuilder, LoadValueFormat_SplitsDateSeparatorAndTime)
{
    struct Case {
        const char *format;
        int page, alignment;
        const char *date, *separator, *time;
    };
    // The quoted part between date and time is the separator and is stored without its quotes.
    // With no date there is no separator either. The text and items formats carry no date or time,
    // so those controls keep their defaults.
    const Case cases[] = {
        {">&d s", DateTimeFormatPage, 2, "d", " ", "s"},
        {"+h&dd/MM/yyyy\" o \"HH:mm", DateTimeFormatPage, 1, "dd/MM/yyyy", " o ", "HH:mm"},
        {"<&H:mm:ss", DateTimeFormatPage, 0, "", "", "H:mm:ss"},
        {"<@", TextFormatPage, 0, "d/M/yy", " ", "H:mm:ss"},
        {">*", ItemsFormatPage, 2, "d/M/yy", " ", "H:mm:ss"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.format);
        TValueFormatControls c;
        LoadValueFormat(c, k.format);
        EXPECT_EQ(c.Page, k.page);
        EXPECT_EQ(c.Alignment, k.alignment);
        EXPECT_EQ(c.DatePattern, k.date);
        EXPECT_EQ(c.Separator, k.separator);
        EXPECT_EQ(c.TimePattern, k.time);
        if (k.page == DateTimeFormatPage) {
            EXPECT_EQ(c.Date, std::string(k.date) != "");
            // A separator makes sense between two parts, so it is enabled only when both date and
            // time are present.
            EXPECT_EQ(c.SeparatorEnabled(), std::string(k.date) != "" && std::string(k.time) != "");
        }
    }
    TValueFormatControls n;
    LoadValueFormat(n, "+.#,#00.0##");
    EXPECT_EQ(n.Page, NumberFormatPage);
    // The pattern is kept word for word, although the digit controls alone could not produce its
    // optional decimals.
    EXPECT_EQ(n.Pattern, "#,#00.0##");
    EXPECT_EQ(n.IntegerDigits, 2);
}

} // namespace
} // namespace tamrie
