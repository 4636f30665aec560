/*
 * Checks the Polish defaults of the current locale settings, and that a change made inside a
 * Scoped object ends with it. Names are stored as code page 1250 bytes, so most are converted to
 * UTF-8 before they are compared with literals.
 */
#include "platform/locale_settings.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/state.h"

namespace tamrie {
namespace {

TEST(LocaleSettingsTest, PolishValues)
{
    TCurrent<TLocaleSettings>::Scoped fresh;
    // Taken after the Scoped object is in place, so the reference is to the fresh settings.
    const TLocaleSettings &l = LocaleSettings();
    EXPECT_EQ(l.DecimalSeparator, ',');
    // 0xA0 is the no-break space. Where char is signed it would compare as -96 without the cast.
    EXPECT_EQ(static_cast<unsigned char>(l.ThousandSeparator), 0xA0);
    EXPECT_EQ(l.DateSeparator, '.');
    EXPECT_EQ(l.TimeSeparator, ':');
    EXPECT_EQ(l.ShortDateFormat, "dd.MM.yyyy");
    EXPECT_EQ(l.LongDateFormat, "d MMMM yyyy");
    EXPECT_EQ(l.ShortTimeFormat, "HH:mm");
    EXPECT_EQ(l.LongTimeFormat, "HH:mm:ss");
    EXPECT_EQ(Cp1250ToUtf8(l.LongMonthNames[0]), "styczeń");
    EXPECT_EQ(Cp1250ToUtf8(l.LongMonthNames[9]), "październik");
    EXPECT_EQ(Cp1250ToUtf8(l.LongMonthNames[11]), "grudzień");
    EXPECT_EQ(Cp1250ToUtf8(l.ShortMonthNames[9]), "paź");
    // Days count from Sunday at 0, so Wednesday is 3.
    EXPECT_EQ(Cp1250ToUtf8(l.LongDayNames[0]), "niedziela");
    EXPECT_EQ(Cp1250ToUtf8(l.LongDayNames[1]), "poniedziałek");
    EXPECT_EQ(Cp1250ToUtf8(l.ShortDayNames[3]), "Śr");
    // Code page 1250 bytes, not UTF-8.
    EXPECT_EQ(l.LongMonthNames[0], "stycze\xF1");
}

TEST(LocaleSettingsTest, TestsMayOverrideAndGetPolishBack)
{
    {
        TCurrent<TLocaleSettings>::Scoped fresh;
        LocaleSettings().DecimalSeparator = '.';
        EXPECT_EQ(LocaleSettings().DecimalSeparator, '.');
    }
    TCurrent<TLocaleSettings>::Scoped again;
    EXPECT_EQ(LocaleSettings().DecimalSeparator, ',');
}

} // namespace
} // namespace tamrie
