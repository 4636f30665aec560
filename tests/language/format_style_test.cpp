/*
 * Checks how ParseFormatIntoStyle turns a format string into an output style, with and without
 * sample content. The table test starts from a deliberately filled style, so a field that parsing
 * forgets to reset shows up as a stale value. The other two tests follow effects beyond the format
 * itself: the shared output items and the clock.
 */
#include "language/format_style.h"

#include <string>

#include <gtest/gtest.h>

#include "support/fake_clock.h"

namespace tamrie {
namespace {

class FormatStyle : public ::testing::Test {
protected:
    TCurrent<TOutputBuffers>::Scoped buffers_;
};

// A style with every field away from what parsing sets.
TOutputStyle DirtyStyle(double value)
{
    TOutputStyle s;
    s.kind = 1;
    s.text = ShortString("old");
    s.value = value;
    s.width = 9;
    s.itemFontOn = 1;
    s.fontGiven = 1;
    s.packedItems = 0;
    s.itemFont = 77;
    s.size = 12;
    s.background = 5;
    s.alignment = 2;
    return s;
}

// format, withSample and value are the inputs; the remaining fields are what the parsed style must
// hold.
struct StyleCase {
    const char *format;
    bool withSample;
    double value;
    uint8_t kind;
    uint8_t alignment;
    const char *text;
    int32_t width;
};

TEST_F(FormatStyle, ParseFormatIntoStyle_SetsKindAlignmentAndFormattedText)
{
    // The first character may set the alignment: '+' gives 1, '>' gives 2, '<' or none gives 0.
    // The kind follows from '*' (5), '.' (6) or '&' (7), and is otherwise 4. A sample replaces the
    // given number, so 3.5 comes out as 1234567,89. Under "#" the value 2.7 becomes 2, cut and not
    // rounded up.
    const StyleCase cases[] = {
        {"", false, 3.5, 4, 0, "", 0},
        {"", true, 3.5, 4, 0, "", 0},
        {"@", false, 3.5, 4, 0, "", 0},
        {">@", true, 3.5, 4, 2, "TextText", 0},
        {"no kind at all", true, 3.5, 4, 0, "TextText", 0},
        {"+*", false, 3.5, 5, 1, "", 0},
        {"+*", true, 3.5, 5, 1, "", 1},
        {".#.00", false, 1.5, 6, 0, "1,50", 0},
        {">.#", false, 2.7, 6, 2, "2", 0},
        {"<.#.##", true, 3.5, 6, 0, "1234567,89", 0},
        {".", false, 42.0, 6, 0, "42", 0},
        // 1 March 2016 in days since 30 December 1899.
        {"+&dd/MM/yyyy", false, 42430.0, 7, 1, "01.03.2016", 0},
        {"y&yyyy", false, 42430.0, 7, 0, "2016", 0},
    };
    for (const StyleCase &c : cases) {
        // A new filled style per case keeps one case's result from hiding a missing reset in the
        // next.
        TOutputStyle s = DirtyStyle(c.value);
        ParseFormatIntoStyle(s, ShortString(c.format), c.withSample);
        SCOPED_TRACE(c.format);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.alignment, c.alignment);
        EXPECT_EQ(std::string(s.text.view()), c.text);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.itemFontOn, 0);
        EXPECT_EQ(s.fontGiven, 0);
        EXPECT_EQ(s.packedItems, 1);
        EXPECT_EQ(s.size, 39);
        EXPECT_EQ(s.background, 0);
        EXPECT_EQ(s.itemFont, 77) << "the item font is not the format's";
    }
}

TEST_F(FormatStyle, ParseFormatIntoStyle_ItemSampleFillsTheFirstTwoItems)
{
    // Start values other than 12 and 13 make both the untouched and the filled state visible. The
    // items live in the shared buffers, not in the style.
    OutputBuffers().OutputItems[0] = 1;
    OutputBuffers().OutputItems[1] = 2;
    TOutputStyle s;
    ParseFormatIntoStyle(s, ShortString("*"), false);
    EXPECT_EQ(OutputBuffers().OutputItems[0], 1) << "without a sample the items stay";
    ParseFormatIntoStyle(s, ShortString("*"), true);
    EXPECT_EQ(OutputBuffers().OutputItems[0], 12);
    EXPECT_EQ(OutputBuffers().OutputItems[1], 13);
}

TEST_F(FormatStyle, ParseFormatIntoStyle_DateSampleIsTheClocksNow)
{
    test::FakeClock clock;
    // The time must be set before parsing, which reads it for the sample.
    clock.setNow(QDateTime(QDate(2016, 3, 1), QTime(12, 5)));
    TOutputStyle s;
    s.value = 1.0;
    ParseFormatIntoStyle(s, ShortString("&yyyy-MM-dd H:mm"), true);
    EXPECT_EQ(std::string(s.text.view()), "2016-03-01 12:05");
    // The starting value 1.0 is overwritten. The time is a fraction of a day: 12:05 is 725 of 1440
    // minutes, about 0.5035.
    EXPECT_DOUBLE_EQ(s.value, 42430.0 + (12 * 60 + 5) / 1440.0);
}

} // namespace
} // namespace tamrie
