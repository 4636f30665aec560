// The locale values the program formats with: fixed Polish values, never the machine's, so a
// program writes the same text everywhere. Texts are code page 1250 bytes. Tests may install
// other values with TCurrent<TLocaleSettings>::Scoped and change fields.
#pragma once

#include <array>
#include <string>

namespace tamrie {

struct TLocaleSettings {
    TLocaleSettings(); // the Polish values

    char DecimalSeparator;
    char ThousandSeparator; // a no-break space (0xA0 in code page 1250)
    char DateSeparator;
    char TimeSeparator;
    std::string ShortDateFormat;
    std::string LongDateFormat;
    std::string ShortTimeFormat;
    std::string LongTimeFormat;
    // Index 0 is January.
    std::array<std::string, 12> LongMonthNames;
    std::array<std::string, 12> ShortMonthNames;
    // Index 0 is Sunday, as the platform counts days of the week.
    std::array<std::string, 7> LongDayNames;
    std::array<std::string, 7> ShortDayNames;
};

TLocaleSettings &LocaleSettings(); // Current<TLocaleSettings>()

} // namespace tamrie
