/*
 * Translates between the settings in TValueFormatControls and a format text, in both directions.
 * BuildValueFormat writes an alignment sign followed by the part for the current page, and
 * LoadValueFormat splits such a text back into fields. A changed pattern or unit first adjusts the
 * fields and then goes through BuildValueFormat. The struct is the only state, and building can
 * change it too, so a caller that displays it has to show it again afterwards.
 */
#include "runtime/value_format_builder.h"

#include <algorithm>
#include <cstddef>

#include "language/value_format.h"

namespace tamrie {

namespace {

std::string Repeat(int n, char c) { return std::string(static_cast<size_t>(std::max(0, n)), c); }

// Puts the integer, decimal and exponent parts together from left to right. It may also correct
// DecimalDigits or Thousandths in c.
std::string NumberPatternOf(TValueFormatControls &c, TFormatSender sender)
{
    // Thousandths need at least four decimals unless the zeros are kept.
    if (c.DecimalDigits < 4 && !c.TrailingZeros && c.Thousandths) {
        // The sender decides which setting gives way: a click on the thousandths check with 2
        // decimals raises them to 4, while lowering the decimals to 2 clears the check.
        if (sender == TFormatSender::ThousandthsCheck)
            c.DecimalDigits = 4;
        else
            c.Thousandths = false;
    }
    std::string integer = Repeat(c.IntegerDigits, '0');
    if (c.Thousands) {
        // Four characters are needed so that one stands before the comma: two digits give "00",
        // then "##00", then "#,#00".
        while (integer.size() < 4)
            integer.insert(integer.begin(), '#');
        integer.insert(integer.size() - 3, ",");
    }
    if (integer.empty())
        integer = "#";
    std::string pattern = integer;
    if (c.Decimals) {
        std::string decimals = Repeat(c.DecimalDigits, c.TrailingZeros ? '0' : '#');
        // The comma goes behind the third decimal and needs a fourth after it: two kept zeros give
        // "00", then "00##", then "00#,#".
        if (c.Thousandths) {
            while (decimals.size() < 4)
                decimals.push_back('#');
            decimals.insert(3, ",");
        }
        pattern += "." + decimals;
    }
    if (c.Exponent)
        pattern += std::string("E") + (c.ExponentSign ? "+" : "") + Repeat(c.ExponentDigits, '0');
    return pattern;
}

// Other characters stay, separators included: "d/M/yy" without "y" becomes "d/M/".
void RemoveLetters(std::string &text, const std::string &letters)
{
    text.erase(std::remove_if(text.begin(), text.end(),
                              [&](char ch) { return letters.find(ch) != std::string::npos; }),
               text.end());
}

} // namespace

std::string BuildValueFormat(TValueFormatControls &c, TFormatSender sender)
{
    static const char Alignments[] = {'<', '+', '>'};
    std::string text(1, Alignments[std::clamp(c.Alignment, 0, 2)]);
    switch (c.Page) {
    case TextFormatPage:
        text += "@";
        break;
    case ItemsFormatPage:
        text += "*";
        break;
    case NumberFormatPage:
        // For the pattern combo c.Pattern is taken as it is, otherwise the text being typed would
        // be replaced by a rebuilt one.
        if (sender != TFormatSender::PatternCombo)
            c.Pattern = NumberPatternOf(c, sender);
        text += "." + c.Pattern;
        break;
    case DateTimeFormatPage: {
        // Years have no letter. Months and minutes differ only in case, so the case must be kept.
        static const char *Units[] = {"", "M", "d", "h", "m", "s", "t"};
        text += Units[std::clamp(c.Unit, 0, 6)];
        text += "&";
        if (c.Date)
            text += c.DatePattern;
        // The quotes keep letters in the separator from being read as date or time letters. The
        // default fields give <&d/M/yy" "H:mm:ss on this page.
        if (c.Date && c.Time)
            text += "\"" + c.Separator + "\"";
        if (c.Time)
            text += c.TimePattern;
        break;
    }
    default:
        break;
    }
    return text;
}

// Works from the end of the pattern: the exponent is cut off first, then the decimals, and what is
// left is the integer part. A part that is missing is switched off, but its digit count stays for
// when it is switched on again.
std::string ApplyNumberPattern(TValueFormatControls &c, const std::string &pattern)
{
    c.Pattern = pattern;
    std::string rest = pattern;
    const size_t e = rest.find_first_of("Ee");
    if (e != std::string::npos) {
        const std::string exponent = rest.substr(e + 1);
        c.Exponent = true;
        c.ExponentSign = !exponent.empty() && exponent[0] == '+';
        // Only zeros count as exponent digits, so "+00" gives the sign and 2.
        c.ExponentDigits = static_cast<int>(std::count(exponent.begin(), exponent.end(), '0'));
        rest = rest.substr(0, e);
    } else {
        c.Exponent = false;
    }
    size_t marker = rest.find('.');
    if (marker == std::string::npos)
        marker = rest.find('*');
    std::string integer = rest;
    if (marker != std::string::npos) {
        const std::string f = rest.substr(marker + 1);
        integer = rest.substr(0, marker);
        c.Decimals = true;
        const bool grouping = f.size() > 3 && f[3] == ',';
        // Positions count from 1; 0 when there is no "0".
        const size_t last = f.find_last_of('0');
        // The grouping comma takes up a position and is subtracted: in "00#,0" the last zero is at
        // position 5, which gives 4 decimals.
        int z = last == std::string::npos ? 0 : static_cast<int>(last) + 1;
        if (grouping && z > 3)
            --z;
        const size_t from = z > 0 ? static_cast<size_t>(z - 1) : 0;
        const int h = static_cast<int>(std::count(f.begin() + static_cast<std::ptrdiff_t>(std::min(from, f.size())), f.end(), '#'));
        c.TrailingZeros = z > 0;
        // '#' places count only when there is no zero: "###,#" gives 4 decimals without trailing
        // zeros, "0##" gives 1 with them.
        c.DecimalDigits = z > 0 ? z : z + h;
        c.Thousandths = grouping;
    } else {
        c.Decimals = false;
    }
    // The thousands comma stands before the last three characters, as the formatter reads it.
    const bool grouping = integer.size() > 3 && integer[integer.size() - 4] == ',';
    const size_t first = integer.find('0');
    // Digits run from the first zero to the end, less the comma if it lies between them: "#,#00"
    // gives 2, "0,000" gives 5 - 1 = 4.
    int n = first == std::string::npos ? 0 : static_cast<int>(integer.size() - first);
    if (grouping && n > 3)
        --n;
    c.Thousands = grouping;
    c.IntegerDigits = n;
    // Keeps the counts within the range of the dialog's spin boxes; c.Pattern still holds a longer
    // pattern in full.
    c.DecimalDigits = std::clamp(c.DecimalDigits, 0, 9);
    c.IntegerDigits = std::clamp(c.IntegerDigits, 0, 9);
    c.ExponentDigits = std::clamp(c.ExponentDigits, 0, 9);
    return BuildValueFormat(c, TFormatSender::PatternCombo);
}

std::string ApplyFormatUnit(TValueFormatControls &c, int unit)
{
    // The tests below add up: unit 3 takes y, M and d out of the date pattern, and unit 4 also
    // takes the hours out of the time pattern. Going back to a larger unit does not bring letters
    // back.
    c.Unit = std::clamp(unit, 0, 6);
    if (c.Unit > 0)
        RemoveLetters(c.DatePattern, "y");
    if (c.Unit > 1)
        RemoveLetters(c.DatePattern, "M");
    if (c.Unit > 2)
        RemoveLetters(c.DatePattern, "d");
    if (c.Unit > 3)
        RemoveLetters(c.TimePattern, "hH");
    if (c.Unit > 4)
        RemoveLetters(c.TimePattern, "m");
    if (c.Unit > 5)
        RemoveLetters(c.TimePattern, "s");
    return BuildValueFormat(c, TFormatSender::Other);
}

void LoadValueFormat(TValueFormatControls &c, const std::string &format)
{
    // An empty text changes nothing, and a text without an alignment sign keeps the alignment c
    // already has.
    if (format.empty())
        return;
    if (format[0] == '+')
        c.Alignment = 1;
    else if (format[0] == '<')
        c.Alignment = 0;
    else if (format[0] == '>')
        c.Alignment = 2;
    switch (GetFormatKind(ShortString(format))) {
    case 5:
        c.Page = ItemsFormatPage;
        return;
    case 6: {
        c.Page = NumberFormatPage;
        // The pattern is all that follows the first dot: "<.#,###.##E00" gives "#,###.##E00".
        ApplyNumberPattern(c, format.substr(format.find('.') + 1));
        return;
    }
    case 7: {
        c.Page = DateTimeFormatPage;
        // For d/M/yy" "H:mm:ss the date ends at 6 and the time starts at 9, and the quoted blank
        // between them becomes the separator.
        const std::string part = format.substr(format.find('&') + 1);
        // The date ends at its last letter outside double quotes; the time starts at the first
        // time letter after it.
        size_t dateEnd = 0;
        bool quoted = false;
        for (size_t i = 0; i < part.size(); ++i) {
            if (part[i] == '"')
                quoted = !quoted;
            else if (!quoted && std::string("yMdw").find(part[i]) != std::string::npos)
                dateEnd = i + 1;
        }
        size_t timeStart = part.size();
        // Starting outside quotes is right here, because dateEnd lies directly behind an unquoted
        // letter or at the beginning.
        quoted = false;
        for (size_t i = dateEnd; i < part.size(); ++i) {
            if (part[i] == '"')
                quoted = !quoted;
            else if (!quoted && std::string("hHmst").find(part[i]) != std::string::npos) {
                timeStart = i;
                break;
            }
        }
        // Without a time letter everything behind the date lands here and the time is switched off
        // below.
        std::string separator = part.substr(dateEnd, timeStart - dateEnd);
        if (separator.size() >= 2 && separator.front() == '"' && separator.back() == '"')
            separator = separator.substr(1, separator.size() - 2);
        c.DatePattern = part.substr(0, dateEnd);
        c.Separator = separator;
        c.TimePattern = part.substr(timeStart);
        c.Date = !c.DatePattern.empty();
        c.Time = !c.TimePattern.empty();
        return;
    }
    default:
        c.Page = TextFormatPage;
        return;
    }
}

} // namespace tamrie
