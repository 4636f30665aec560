/*
 * Turns a text into a double and tells by the returned kind how it was written. ParseNumberText
 * goes through the text once from the left, handing over to HexTextToNumber after a hexadecimal
 * prefix and to ParseDateTimeText when a date or time sign follows the leading digits. Failures
 * are also noted in the shared state behind EvaluationErrors(), and each ParseNumberText call
 * resets the trapped number there, so that number tells only of the latest parse.
 */
#include "language/number_text.h"

#include <cmath>

#include "interpreter/lookups.h"
#include "language/evaluation_errors.h"

namespace tamrie {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

uint8_t BadNumberText(double &value)
{
    TEvaluationErrors &errors = EvaluationErrors();
    errors.TrappedErrorNumber = -1;
    errors.ProgramErrorCode = 6;
    value = 0;
    return 2;
}

} // namespace

uint8_t HexTextToNumber(double &value, const ShortString &text)
{
    value = 0;
    for (int i = 0; i < text.length(); ++i) {
        char c = text[i];
        int digit;
        if (IsDigit(c))
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else {
            // value keeps what the digits before the bad character gave: "12G" leaves 18.
            EvaluationErrors().TrappedErrorNumber = -1;
            return 2;
        }
        value = value * 16 + digit;
    }
    return 0;
}

uint8_t ParseNumberText(double &value, const ShortString &text, bool allowComma, double defaultValue)
{
    EvaluationErrors().TrappedErrorNumber = 0;
    value = 0;
    if (text.empty()) {
        value = defaultValue;
        return 1;
    }
    const int n = text.length();
    int i = 0;
    double sign = 1;
    if (text[i] == '-') {
        sign = -1;
        ++i;
    } else if (text[i] == '+') {
        ++i;
    }
    // The sign does not change a hexadecimal value.
    if (i + 2 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        return HexTextToNumber(value, ShortString(text.view().substr(static_cast<size_t>(i + 2))));
    // A bare "$" or "0x" has no character behind it, fails both prefix tests and ends as a bad
    // text at the leftover check.
    if (i + 1 < n && text[i] == '$')
        return HexTextToNumber(value, ShortString(text.view().substr(static_cast<size_t>(i + 1))));

    uint8_t result = 0;
    double number = 0;
    while (i < n && IsDigit(text[i]))
        number = number * 10 + (text[i++] - '0');
    if (i < n && (text[i] == '.' || (allowComma && text[i] == ','))) {
        result = 15;
        ++i;
        double divisor = 10;
        while (i < n && IsDigit(text[i])) {
            number += (text[i++] - '0') / divisor;
            divisor *= 10;
        }
    } else if (i < n && sign > 0 && (text[i] == '&' || text[i] == '/' || text[i] == ':')) {
        // The whole text is a date or a time.
        return ParseDateTimeText(value, text);
    }
    double exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        result = 15;
        ++i;
        double exponentSign = 1;
        if (i < n && (text[i] == '-' || text[i] == '+'))
            exponentSign = text[i++] == '-' ? -1 : 1;
        while (i < n && IsDigit(text[i]))
            exponent = exponent * 10 + (text[i++] - '0');
        exponent *= exponentSign;
    }
    // Anything not taken by now makes the text bad. "-1/2" ends here at its slash, because a date
    // or time is not tried after a minus sign.
    if (i < n)
        return BadNumberText(value);
    number = sign * number * std::pow(10.0, exponent);
    // "1e400" overflows to infinity here and counts as a bad text.
    if (!std::isfinite(number))
        return BadNumberText(value);
    value = number;
    if (result == 0 && (number < -2147483648.0 || number > 2147483647.0))
        result = 15;
    return result;
}

} // namespace tamrie
