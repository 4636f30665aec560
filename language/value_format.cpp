/*
 * Turns numbers and day counts into text, by a format pattern or in a default form.
 * ApplyValueFormat classes the format by its first marker, drops the alignment character and hands
 * the rest to the number or the date writer. DefaultValueText serves values without a format and
 * shares the general number form and the day decoding with those writers. Digits come from
 * ZeroPadNumber, which drops the sign, so a caller that needs a minus adds it itself. Separators
 * and names are read from LocaleSettings at each call, and nothing is kept between calls.
 */
#include "language/value_format.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <QDate>
#include <QTime>

#include "platform/clock.h"
#include "platform/locale_settings.h"

namespace tamrie {

namespace {

std::string WholeDigits(double v)
{
    // The largest finite double has 309 digits before the point, so 400 characters are enough.
    // Truncating first matters because %.0f alone rounds: 2.7 would give 3 instead of 2.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::trunc(std::fabs(v)));
    return buffer;
}

// The general number form: up to 15 significant digits, trailing zeros dropped, the
// scientific form for very large and very small values.
std::string GeneralNumberText(double value)
{
    if (!std::isfinite(value))
        return {};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text = buffer;
    std::string out;
    size_t e = text.find('E');
    std::string mantissa = e == std::string::npos ? text : text.substr(0, e);
    for (char &c : mantissa)
        if (c == '.')
            c = LocaleSettings().DecimalSeparator;
    out = mantissa;
    if (e != std::string::npos) {
        // "E+20" -> "E20", "E-06" -> "E-6".
        std::string exponent = text.substr(e + 1);
        bool minus = !exponent.empty() && exponent[0] == '-';
        size_t start = exponent.find_first_not_of("+-0");
        out += "E";
        if (minus)
            out += "-";
        out += start == std::string::npos ? "0" : exponent.substr(start);
    }
    return out;
}

// A separator before every group of three digits, counting from the right.
std::string GroupFromRight(const std::string &digits, char separator)
{
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // The test is on the digits still to come: in "1234567" it holds at i = 1 and i = 4,
        // giving 1,234,567. Leaving out i = 0 keeps a separator from leading a six-digit number.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// Splits the pattern at E or e, then at its point or star, and writes each part from the absolute
// value. The minus goes on last, so neither padding nor grouping counts it.
std::string FormatNumber(std::string pattern, double value)
{
    const TLocaleSettings &locale = LocaleSettings();
    if (pattern.empty())
        return GeneralNumberText(value);
    if (!std::isfinite(value))
        return {};
    const bool negative = value < 0;
    double v = std::fabs(value);

    std::string exponentText;
    size_t e = pattern.find_first_of("Ee");
    if (e != std::string::npos) {
        const std::string x = pattern.substr(e + 1);
        std::string text(1, pattern[e]);
        pattern = pattern.substr(0, e);
        size_t j = 0;
        bool plus = false;
        if (j < x.size() && x[j] == '+') {
            plus = true;
            ++j;
        } else if (j < x.size() && x[j] == '-') {
            ++j;
        }
        int minDigits = 0;
        // minDigits is the place of the last 0 in the run, so a # before it counts too: "E00" and
        // "E#0" both ask for two digits.
        for (int k = 1; j < x.size() && (x[j] == '#' || x[j] == '0'); ++j, ++k)
            if (x[j] == '0')
                minDigits = k;
        // Zero has no logarithm, so its exponent is written directly and v stays 0.
        if (v == 0) {
            text += plus ? "+" : "";
            text += ZeroPadNumber(0, minDigits);
        } else {
            const double logarithm = std::log10(v);
            // Truncation goes toward zero: 1500 has logarithm 3.176, giving exponent 3 and
            // mantissa 1.5, while 0.05 has -1.301, giving exponent -1 and mantissa 0.5.
            const double whole = std::trunc(logarithm);
            text += whole < 0 ? "-" : (plus ? "+" : "");
            text += ZeroPadNumber(whole, minDigits);
            v = std::pow(10.0, logarithm - whole);
        }
        exponentText = text;
    }

    std::string out;
    size_t marker = pattern.find('.');
    const bool star = marker == std::string::npos;
    if (star)
        marker = pattern.find('*');
    // Without a marker the value is truncated, not rounded: 1234.9 under "#,##0" becomes 1234. The
    // comma in fourth place from the end then groups it as 1,234, with the locale's separator.
    if (marker == std::string::npos) {
        int zeros = 0;
        for (char c : pattern)
            zeros += c == '0';
        out = ZeroPadNumber(v, zeros);
        if (pattern.size() >= 4 && pattern[pattern.size() - 4] == ',')
            out = GroupFromRight(out, locale.ThousandSeparator);
    } else {
        const std::string integerPart = pattern.substr(0, marker);
        const std::string fractionPart = pattern.substr(marker + 1);
        // A comma groups its part only when it stands exactly four places from the marker, as in
        // "#,##0.00". The size tests run first and keep both indexes inside the pattern.
        const bool groupInteger = marker + 1 > 4 && pattern[marker - 4] == ',';
        const bool groupFraction = marker + 4 < pattern.size() && pattern[marker + 4] == ',';
        int minInteger = 0;
        size_t firstZero = integerPart.find('0');
        if (firstZero != std::string::npos) {
            // Everything from the first 0 to the marker is a required digit, except the grouping
            // comma: "0,000" spans five characters but asks for four digits.
            minInteger = static_cast<int>(integerPart.size() - firstZero);
            if (groupInteger && minInteger > 3)
                minInteger -= 1;
        }
        size_t lastZero = fractionPart.rfind('0');
        int required = lastZero == std::string::npos ? 0 : static_cast<int>(lastZero) + 1;
        if (groupFraction && required > 3)
            required -= 1;
        // Each # after the last 0 allows one more digit: "0##" requires one and allows three.
        int maximum = required;
        for (size_t k = static_cast<size_t>(required); k < fractionPart.size(); ++k)
            maximum += fractionPart[k] == '#';
        double integer = std::trunc(v);
        std::string fraction;
        if (maximum > 0) {
            const int digits = maximum > 18 ? 18 : maximum;
            const double scale = std::pow(10.0, digits);
            // Halves round up, and a full fraction carries: 2.999 with two digits gives 99.9 +
            // 0.5, truncated to 100, which reaches the scale, so the fraction becomes 0 and the
            // integer 3.
            double f = std::trunc((v - integer) * scale + 0.5);
            if (f >= scale) {
                f = 0;
                integer += 1;
            }
            fraction = ZeroPadNumber(f, digits);
            while (static_cast<int>(fraction.size()) > required && fraction.back() == '0')
                fraction.pop_back();
        }
        std::string integerText = ZeroPadNumber(integer, minInteger);
        if (groupInteger)
            integerText = GroupFromRight(integerText, locale.ThousandSeparator);
        out = integerText;
        // Only a star pattern can lose its separator, and only for a whole value with no required
        // fraction digits. A point pattern writes the separator even when no digit follows.
        const bool hideFraction = star && required == 0 && v == std::trunc(v);
        if (!hideFraction) {
            out += locale.DecimalSeparator;
            if (groupFraction) {
                for (size_t k = 0; k < fraction.size(); ++k) {
                    if (k > 0 && k % 3 == 0)
                        out += locale.ThousandSeparator;
                    out += fraction[k];
                }
            } else {
                out += fraction;
            }
        }
    }
    out += exponentText;
    if (negative)
        out.insert(out.begin(), '-');
    return out;
}

// The fields are doubles because FormatDateTime also stores totals in them, such as all the
// milliseconds of a long period.
struct TDecodedTime {
    double year = 0, month = 0, day = 0, dayOfWeek = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Days since 30 December 1899 with the time of day as the fraction, as the programs store it.
bool DecodeDays(double value, QDate &date, QTime &time)
{
    // The range is checked before the cast below, so the day count always fits the integer type.
    if (!std::isfinite(value) || value < -693593.0 || value >= 2958466.0)
        return false;
    const double whole = std::trunc(value);
    date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    // The fraction counts forward from midnight even for negative values: -1.25 is 06:00 on 29
    // December 1899. Rounding can reach a full day, which is no valid QTime, so it is held at the
    // last millisecond.
    double ms = std::round(std::fabs(value - whole) * 86400000.0);
    if (ms > 86399999.0)
        ms = 86399999.0;
    time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
    return date.isValid() && time.isValid();
}

const char *const RomanMonths[12] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

// Clamps to 0..11, so a month zeroed by a unit letter, or a total of months, still gives a valid
// index into the name tables.
int MonthIndex(double month)
{
    int m = static_cast<int>(month) - 1;
    return m < 0 ? 0 : (m > 11 ? 11 : m);
}

// Reads an optional unit letter at i, an optional "&", and then the pattern. The unit letter turns
// that field into a total and zeroes the larger ones: "h&H:mm" writes 1.5 days as 36:00.
std::string FormatDateTime(const std::string &format, size_t i, double value)
{
    const TLocaleSettings &locale = LocaleSettings();
    QDate date;
    QTime time;
    // A value that is no date shows the present time instead, but the totals below are still
    // computed from the value itself.
    if (!DecodeDays(value, date, time)) {
        QDateTime now = LocalNow();
        date = now.date();
        time = now.time();
    }
    TDecodedTime t;
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    t.dayOfWeek = date.dayOfWeek() % 7 + 1; // 1 Sunday .. 7 Saturday
    t.hour = time.hour();
    t.minute = time.minute();
    t.second = time.second();
    t.millisecond = time.msec();
    if (i < format.size()) {
        const char unit = format[i];
        const double v = std::isfinite(value) ? value : 0;
        bool consumed = true;
        switch (unit) {
        case 'M':
            t.month = t.year * 12 + t.month;
            t.year = 0;
            break;
        case 'd':
            t.day = std::trunc(v);
            t.month = t.year = 0;
            break;
        case 'h':
            t.hour = std::trunc(v * 24);
            t.dayOfWeek = t.day = t.month = t.year = 0;
            break;
        case 'm':
            t.minute = std::trunc(v * 1440);
            t.hour = t.dayOfWeek = t.day = t.month = t.year = 0;
            break;
        case 's':
            t.second = std::trunc(v * 86400);
            t.minute = t.hour = t.dayOfWeek = t.day = t.month = t.year = 0;
            break;
        case 't':
            t = TDecodedTime();
            t.millisecond = std::trunc(v * 86400000);
            break;
        // The year is already the largest unit, so the letter is consumed and no field changes.
        case 'y':
            break;
        default:
            consumed = false;
        }
        if (consumed)
            ++i;
    }
    if (i < format.size() && format[i] == '&')
        ++i;
    // With no pattern left, the locale's short date is used, and the time is added only when it is
    // not midnight.
    if (i >= format.size()) {
        std::string text = date.toString(QString::fromStdString(locale.ShortDateFormat)).toStdString();
        if (time.msecsSinceStartOfDay() != 0)
            text += " " + time.toString(QString::fromStdString(locale.LongTimeFormat)).toStdString();
        return text;
    }
    std::string out;
    // The length is tested between items, so the last one may still carry the text past 255
    // characters.
    while (i < format.size() && out.size() < 255) {
        const char c = format[i];
        if (c == '"') {
            // A quote without a partner takes the rest of the format as literal text.
            size_t end = format.find('"', i + 1);
            out += format.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? format.size() : end + 1;
            continue;
        }
        if (std::string("yMdhHmst").find(c) == std::string::npos) {
            if (c == 'a')
                out += std::fmod(t.hour, 24) >= 12 ? "pm" : "am";
            else if (c == '/')
                out += locale.DateSeparator;
            else if (c == ':')
                out += locale.TimeSeparator;
            else if (c == '.')
                out += locale.DecimalSeparator;
            else
                out += c;
            ++i;
            continue;
        }
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        i += run;
        int width = static_cast<int>(run);
        // A single letter may carry its width as a number, so "H2" equals "HH". The month and day
        // names depend on the run and not on the width: "M3" is a padded number, "MMM" a Roman
        // numeral. The bound on digits keeps the width at 9999 or less.
        if (run == 1) {
            int digits = 0;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9' && digits < 1000) {
                digits = digits * 10 + (format[i] - '0');
                ++i;
            }
            width = digits < 1 ? 1 : digits;
        }
        switch (c) {
        case 'y': {
            // Padding guarantees at least width digits, so the cut cannot start before the text:
            // 2024 gives 24 for a width of 2.
            std::string year = ZeroPadNumber(t.year, width);
            out += year.substr(year.size() - static_cast<size_t>(width));
            break;
        }
        case 'M':
            if (run == 3)
                out += RomanMonths[MonthIndex(t.month)];
            else if (run == 4)
                out += locale.LongMonthNames[static_cast<size_t>(MonthIndex(t.month))];
            else if (run == 5)
                out += locale.ShortMonthNames[static_cast<size_t>(MonthIndex(t.month))];
            else
                out += ZeroPadNumber(t.month, width);
            break;
        case 'd':
            if (run == 3 || run == 4) {
                int d = static_cast<int>(t.dayOfWeek) - 1;
                size_t index = static_cast<size_t>(d < 0 ? 0 : (d > 6 ? 6 : d));
                out += run == 3 ? locale.ShortDayNames[index] : locale.LongDayNames[index];
            } else {
                out += ZeroPadNumber(t.day, width);
            }
            break;
        case 'h': {
            // Noon is written as 12 but midnight as 0, and the remainder also copes with an hour
            // total above 24.
            double h = std::fmod(t.hour, 24) == 12 ? 12 : std::fmod(t.hour, 12);
            out += ZeroPadNumber(h, width);
            break;
        }
        case 'H':
            out += ZeroPadNumber(t.hour, width);
            break;
        case 'm':
            out += ZeroPadNumber(t.minute, width);
            break;
        case 's':
            out += ZeroPadNumber(t.second, width);
            break;
        case 't': {
            // Widths below 3 cut the milliseconds and larger ones extend them: 345 gives 34 for
            // width 2 and 3450 for width 4. A huge width overflows the power, and then three
            // digits are written.
            double f = width < 3 ? std::trunc(t.millisecond / std::pow(10.0, 3 - width))
                                 : t.millisecond * std::pow(10.0, width - 3);
            out += std::isfinite(f) ? ZeroPadNumber(f, width) : ZeroPadNumber(t.millisecond, 3);
            break;
        }
        default:
            break;
        }
    }
    return out;
}

} // namespace

double NowInDays()
{
    // The clock is read once, so the date and the time belong to the same moment even around
    // midnight.
    const QDateTime now = LocalNow();
    const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(now.date()));
    return days + now.time().msecsSinceStartOfDay() / 86400000.0;
}

// Pads but never cuts: a number longer than width comes back whole.
std::string ZeroPadNumber(double value, int width)
{
    std::string digits = WholeDigits(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return digits;
}

std::string SpacePadNumber(double value, int width)
{
    std::string digits = WholeDigits(value);
    // Comparing with -1 rather than 0 keeps -0.5, which truncates to 0, from becoming "-0".
    if (value <= -1)
        digits.insert(0, 1, '-');
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
    return digits;
}

int64_t PowerOfTen(int n)
{
    // The product is unsigned because signed overflow is undefined in C++, while unsigned
    // arithmetic wraps.
    uint64_t result = 1;
    for (int i = 0; i < n; ++i)
        result *= 10;
    return static_cast<int64_t>(result);
}

// This quotient can differ in its last bits from std::log10, and RoundToSignificantDigits
// truncates and floors it, so exchanging one for the other can change results at powers of ten.
double Log10(double x) { return std::log(x) / std::log(10.0); }

double Pow10(double x) { return std::pow(10.0, x); }

ShortString FormatDateText(int year, int month, int day)
{
    const TLocaleSettings &locale = LocaleSettings();
    const std::string format = locale.ShortDateFormat.empty() ? std::string("d.m.yyyy") : locale.ShortDateFormat;
    std::string out;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        size_t n = 1;
        while (i + n < format.size() && format[i + n] == c)
            ++n;
        const int width = static_cast<int>(n);
        switch (c) {
        case 'd': case 'D':
            out += ZeroPadNumber(day, width);
            break;
        case 'm': case 'M':
            out += ZeroPadNumber(month, width);
            break;
        case 'y': case 'Y': {
            std::string digits = ZeroPadNumber(year, width);
            // Only runs shorter than four cut the year: 2024 gives 24 for "yy".
            if (n < 4 && digits.size() > n)
                digits = digits.substr(digits.size() - n);
            out += digits;
            break;
        }
        case '.':
            out.append(n, locale.DateSeparator);
            break;
        default:
            out.append(format, i, n);
            break;
        }
        i += n;
    }
    if (out.size() > 20)
        out.resize(20);
    return ShortString(out);
}

// Scales x so that the wanted digits stand before the point, rounds, and scales back: 1234.5 to
// three digits becomes 123.45, then 123, then 1230. result stays 0 on each failing path.
uint8_t RoundToSignificantDigits(double &result, int digits, double x)
{
    result = 0;
    if (x == 0)
        return 0;
    if (!std::isfinite(x))
        return 2;
    const double sign = x < 0 ? -1 : 1;
    const double a = std::fabs(x);
    const double logarithm = Log10(a);
    const double e = std::trunc(logarithm);
    // The kind depends on magnitude alone: with three digits, 12 gives 15 and 1234 gives 0.
    const uint8_t kind = e < digits ? 15 : 0;
    // Flooring, unlike the truncation above, keeps all digits of small values: 0.0123 has
    // logarithm -1.91, so p is 4 for three digits and scaled is 123.
    const double p = digits - 1 - std::floor(logarithm);
    const double scaled = a * std::pow(10.0, p);
    // A 64-bit integer holds the rounded digits; anything beyond is a failed conversion.
    if (!std::isfinite(scaled) || scaled >= 9.2e18)
        return 2;
    const double rounded = std::nearbyint(scaled); // the default rounding: halves to even
    const double value = sign * rounded / std::pow(10.0, p);
    if (!std::isfinite(value))
        return 2;
    result = value;
    return kind;
}

bool DefaultValueText(uint8_t kind, double value, ShortString &text)
{
    if (kind == 6) {
        text = ShortString(GeneralNumberText(value));
        return true;
    }
    if (kind != 7)
        return false;
    const TLocaleSettings &locale = LocaleSettings();
    QDate date;
    QTime time;
    // Unlike FormatDateTime, this does not fall back to the clock; the kind is still handled, so
    // the answer is true with an empty text.
    if (!DecodeDays(value, date, time)) {
        text.clear();
        return true;
    }
    const QString longTime = QString::fromStdString(locale.LongTimeFormat);
    if (std::trunc(value) == 0) {
        text = ShortString(time.toString(longTime).toStdString());
        return true;
    }
    std::string out = date.toString(QString::fromStdString(locale.ShortDateFormat)).toStdString();
    if (time.msecsSinceStartOfDay() != 0)
        out += " " + time.toString(longTime).toStdString();
    text = ShortString(out);
    return true;
}

// The first marker decides, so a point inside a date pattern such as "&d.M" does not make it a
// number format.
uint8_t GetFormatKind(const ShortString &format)
{
    for (int i = 0; i < format.length(); ++i) {
        switch (format[i]) {
        case '&': return 7;
        case '*': return 5;
        case '.': return 6;
        case '@': return 4;
        default: break;
        }
    }
    return 4;
}

ShortString ApplyValueFormat(const ShortString &format, double value)
{
    const uint8_t kind = GetFormatKind(format);
    std::string text(format.view());
    size_t i = 0;
    if (i < text.size() && (text[i] == '<' || text[i] == '+' || text[i] == '>'))
        ++i;
    // Only one point right after the alignment is dropped as the marker; a later one belongs to
    // the pattern. ".0.00" leaves "0.00", which writes 3.14159 with two decimals.
    if (kind == 6) {
        if (i < text.size() && text[i] == '.')
            ++i;
        return ShortString(FormatNumber(text.substr(i), value));
    }
    if (kind == 7)
        return ShortString(FormatDateTime(text, i, value));
    return {};
}

} // namespace tamrie
