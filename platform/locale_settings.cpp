/*
 * Fills the locale record with fixed Polish values and gives access to the current one. Separators
 * and date patterns are set directly, while month and day names start as UTF-8 literals and are
 * converted in the constructor.
 */
#include "platform/locale_settings.h"

#include "platform/codepage.h"
#include "platform/state.h"

namespace tamrie {

TLocaleSettings::TLocaleSettings()
    : DecimalSeparator(','),
      ThousandSeparator('\xA0'),
      DateSeparator('.'),
      TimeSeparator(':'),
      ShortDateFormat("dd.MM.yyyy"),
      LongDateFormat("d MMMM yyyy"),
      ShortTimeFormat("HH:mm"),
      LongTimeFormat("HH:mm:ss")
{
    static const char *const longMonths[12] = {
        "styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec",
        "lipiec", "sierpień", "wrzesień", "październik", "listopad", "grudzień"};
    static const char *const shortMonths[12] = {"sty", "lut", "mar", "kwi", "maj", "cze",
                                                "lip", "sie", "wrz", "paź", "lis", "gru"};
    static const char *const longDays[7] = {"niedziela", "poniedziałek", "wtorek", "środa",
                                            "czwartek", "piątek", "sobota"};
    static const char *const shortDays[7] = {"N", "Pn", "Wt", "Śr", "Cz", "Pt", "So"};
    // The conversion leaves one byte per character: "styczeń" takes 8 bytes in UTF-8 and 7
    // afterwards, so code that counts bytes in these names counts letters.
    for (size_t i = 0; i < 12; ++i) {
        LongMonthNames[i] = Utf8ToCp1250(longMonths[i]);
        ShortMonthNames[i] = Utf8ToCp1250(shortMonths[i]);
    }
    for (size_t i = 0; i < 7; ++i) {
        LongDayNames[i] = Utf8ToCp1250(longDays[i]);
        ShortDayNames[i] = Utf8ToCp1250(shortDays[i]);
    }
}

TLocaleSettings &LocaleSettings() { return Current<TLocaleSettings>(); }

} // namespace tamrie
