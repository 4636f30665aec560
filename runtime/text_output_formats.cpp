/*
 * Reads the format that may precede a value in an output statement and turns numbers, times and
 * dates into text by it. Reading takes two passes over the same icons: ReadValueKindArgs looks
 * ahead, sets the kind and rewinds, then ReadValueFormatArgs consumes the icons up to the end it
 * found and fills alignment, width and pattern. TOutputFormats joins the passes by keeping that
 * end position, so they must run in this order on one object. FormatOldKindText later builds the
 * text from the finished style. A pattern is a row of byte pairs, a letter and a count, shared by
 * the time and date writers.
 */
#include "runtime/text_output_formats.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/icon_codes.h"
#include "interpreter/token_reader.h"
#include "language/format_style.h"
#include "language/value_format.h"
#include "platform/locale_settings.h"
#include "runtime/text_output_state.h"
#include "runtime/text_values.h"

namespace tamrie {

namespace {
// Days from the calendar's day 0 (30 December 1899) to the Julian day count.
constexpr int64_t JulianDayOfDayZero = 2415019;

// Relies on the digit icons having consecutive codes, as does the subtraction of DigitZero further
// down.
bool IsDigitIcon(TIconCode code) { return code >= DigitZero && code <= DigitNine; }

int64_t Trunc64(double v)
{
    // NaN is the one value unequal to itself. It gives 0, and the clamp keeps huge values within
    // int64_t, where the cast would otherwise be undefined.
    if (!(v == v))
        return 0;
    return static_cast<int64_t>(std::clamp(std::trunc(v), -9.0e18, 9.0e18));
}

std::string Pad(int64_t n, int width, char pad)
{
    // Fills up but never shortens: 7 at width 2 is "07", 123 at width 2 stays "123".
    std::string digits = std::to_string(n);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width - static_cast<int>(digits.size())), pad);
    return digits;
}

int DecimalsOf(const ShortString &text)
{
    int d = 0;
    for (char c : text.view()) {
        if (c < '0' || c > '9')
            return d;
        // The limit of 18 keeps the power of ten within 64 bits. Reading stops at the first
        // character that is no digit, and an empty text means 0.
        d = std::min(d * 10 + (c - '0'), 18);
    }
    return d;
}

std::string JoinPieces(const std::vector<std::pair<char, std::string>> &pieces, char separator)
{
    const char decimal = LocaleSettings().DecimalSeparator;
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // The letter 'e' is set off by the decimal separator, so seconds and their fraction read
        // as one number.
        if (i > 0)
            out.push_back(pieces[i].first == 'e' ? decimal : separator);
        out += pieces[i].second;
    }
    return out;
}

std::string FormatTime(const TOutputStyle &style)
{
    const char sep = LocaleSettings().TimeSeparator;
    const int64_t t = std::llabs(Trunc64(style.value));
    // The value counts milliseconds and its sign is dropped: 3725250 splits into 1 hour, 2
    // minutes, 5 seconds and 250.
    int64_t h = (t / 3600000) % 24, m = (t / 60000) % 60, s = (t / 1000) % 60, z = t % 1000;
    // For a time, width selects the unit that absorbs the larger ones instead of a padding. The
    // example above gives 62 minutes for 2, 3725 seconds for 3 and all 3725250 milliseconds for 4.
    if (style.width == 2) {
        m += h * 60;
    } else if (style.width == 3) {
        s += (h * 60 + m) * 60;
    } else if (style.width == 4) {
        z = t;
    }
    const std::string_view pattern = style.text.view();
    if (pattern.empty())
        return Pad(h, 2, ' ') + sep + Pad(m, 2, '0') + sep + Pad(s, 2, '0');
    std::vector<std::pair<char, std::string>> pieces;
    // Takes the pattern two bytes at a time; a single byte left at the end is ignored. The top bit
    // of the count asks for no padding zeros, the low seven bits are the run length.
    for (size_t i = 0; i + 1 < pattern.size(); i += 2) {
        const char letter = pattern[i];
        const uint8_t count = static_cast<uint8_t>(pattern[i + 1]);
        const bool noZeros = (count & 0x80) != 0;
        const int n = count & 0x7F;
        const int64_t v = letter == 'b' ? h : letter == 'c' ? m : letter == 'd' ? s : z;
        std::string text;
        if (letter == 'e') {
            // Without zeros 250 becomes "25", and 0 keeps one "0".
            if (noZeros) {
                text = Pad(z % 1000, 3, '0');
                while (text.size() > 1 && text.back() == '0')
                    text.pop_back();
            } else if (n < 3) {
                // Fewer than three digits are rounded, not cut: 270 with n = 1 becomes 3.
                const double scaled = std::nearbyint(static_cast<double>(z) / std::pow(10.0, 3 - n));
                text = Pad(static_cast<int64_t>(scaled), n, '0');
            } else {
                // More than three digits are filled with zeros on the right: 250 with n = 5
                // becomes 25000.
                text = Pad(z * static_cast<int64_t>(std::pow(10.0, std::min(n - 3, 15))), n, '0');
            }
        } else if (letter == 'b' || letter == 'c' || letter == 'd') {
            // A run of one icon already means two digits, so 5 is written "05".
            text = noZeros ? std::to_string(v) : Pad(v, n + 1, '0');
        } else {
            continue;
        }
        pieces.emplace_back(letter, text);
    }
    return JoinPieces(pieces, sep);
}

std::string FormatDate(const TOutputStyle &style)
{
    const char sep = LocaleSettings().DateSeparator;
    const int64_t days = std::llabs(Trunc64(style.value));
    // The cap on the day number bounds what QDate is given. Day 45292, for example, is 1 January
    // 2024.
    const QDate date = QDate::fromJulianDay(JulianDayOfDayZero + std::min<int64_t>(days, 1000000000));
    int64_t year = date.year(), month = date.month(), day = date.day();
    // As with times, width selects a unit: 2 counts months through all years (2024 * 12 + 1 =
    // 24289 for January 2024) and 3 shows the plain day number.
    if (style.width == 2) {
        month += year * 12;
    } else if (style.width == 3) {
        day = days;
    }
    const std::string_view pattern = style.text.view();
    if (pattern.empty())
        return std::string(FormatDateText(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)).view());
    std::vector<std::pair<char, std::string>> pieces;
    for (size_t i = 0; i + 1 < pattern.size(); i += 2) {
        const char letter = pattern[i];
        const int n = static_cast<uint8_t>(pattern[i + 1]) & 0x7F;
        std::string text;
        if (letter == 'b') {
            text = Pad(year, n + 1, '0');
            // Keeps the last n + 1 digits of the year: 2024 is "24" for n = 1 and "2024" for n =
            // 3.
            if (static_cast<int>(text.size()) > n + 1)
                text = text.substr(text.size() - static_cast<size_t>(n + 1));
        } else if (letter == 'c') {
            text = Pad(month, n + 1, '0');
        } else if (letter == 'd') {
            text = Pad(day, n + 1, '0');
        } else if (letter == 'e') {
            // Sunday is 1, as the calendar of the stored values counts.
            text = Pad(date.dayOfWeek() % 7 + 1, n, ' ');
        } else {
            continue;
        }
        pieces.emplace_back(letter, text);
    }
    return JoinPieces(pieces, sep);
}

} // namespace

std::string FormatOldKindText(TOutputStyle &style)
{
    std::string text;
    switch (style.kind) {
    case 0: {
        double v = style.value;
        if (v < 0) {
            text = "-";
            v = -v;
        }
        const int64_t t = Trunc64(v);
        // A decimals text makes the value a whole number of smallest units: 12345 with "2" is
        // split by 100 into 123 and 45, joined by the decimal separator. The width pads the part
        // in front alone, and a minus sign stands before the padding.
        if (style.text.length() > 0) {
            const int d = DecimalsOf(style.text);
            const int64_t p = PowerOfTen(d);
            text += SpacePadNumber(static_cast<double>(t / p), style.width);
            text.push_back(LocaleSettings().DecimalSeparator);
            text += Pad(t % p, d, '0');
        } else {
            text += SpacePadNumber(static_cast<double>(t), style.width);
        }
        break;
    }
    case 1:
    case 2:
        text = style.kind == OutputKindTime ? FormatTime(style) : FormatDate(style);
        // The kind changes after the text is built, so the text is unaffected; RenderOutputText
        // then no longer treats the result as a number.
        if (style.value < 0)
            style.kind = OutputKindBlank;
        break;
    case 3: {
        // Reserves the room a number would take, including separator and decimals: width 3 with
        // "2" gives 7 blanks. Zero decimals add one more because case 0 still writes a "0" behind
        // the separator.
        int64_t width = style.width;
        if (style.text.length() > 0) {
            const int d = DecimalsOf(style.text);
            width += d + 2 + (d == 0 ? 1 : 0);
        }
        text.assign(static_cast<size_t>(std::clamp<int64_t>(width, 0, 255)), ' ');
        break;
    }
    default:
        text = std::string(style.text.view());
        break;
    }
    return text;
}

// code has to be the current token's, since the class is taken from TokenState. The operators
// count as parts only once a KbdChar has been seen.
bool IsNumberPart(TIconCode code, bool afterKeyboardChar)
{
    if (IsDigitIcon(code))
        return true;
    if (TokenState().TokenClass == TokenNumeric && (code == CmdKbdInput || code / 1000 > 202))
        return true;
    if (afterKeyboardChar)
        return code == TimesOp || code == DivideOp || code == PlusOp || code == MinusOp || code == CmdAnd;
    return false;
}

namespace {

// A text value at the current token is a format text; the files icon is one only when the file
// is read as a value (otherwise it asks for the data file's text).
bool IsFormatTextStart()
{
    const TTokenState &t = TokenState();
    return t.TokenClass == TokenText && (t.TokenCode != Files || IsTextValueCode(t.TokenCode));
}

} // namespace

bool ReadValueKindArgs(TOutputStyle &style, int32_t &end)
{
    TTokenReaderState &r = TokenReaderState();
    const int32_t savedPos = r.RunPos, savedLeft = r.RunItemsLeft;
    // Saves the stopping point before rewinding, then fetches again so that TokenState matches
    // RunPos. All exits go through here, because the caller expects to stand at the start again.
    auto restore = [&] {
        end = r.RunPos;
        r.RunPos = savedPos;
        r.RunItemsLeft = savedLeft;
        FetchToken();
    };
    FetchToken();
    if (IsFormatTextStart()) {
        restore();
        return true;
    }
    bool signFound = false;
    if (TokenState().TokenCode == PlusOp || TokenState().TokenCode == MinusOp) {
        signFound = true;
        NextToken();
        // Two signs in a row are no format.
        if (TokenState().TokenCode == PlusOp || TokenState().TokenCode == MinusOp) {
            restore();
            return false;
        }
    }
    const TIconCode first = TokenState().TokenCode;
    if (first == KbdChar) {
        TextOutputState().ShowFileText = 0;
        NextToken();
        // Behind a KbdChar, a digit or anything that cannot continue a number makes this a
        // keyboard text; an operator or a numeric value goes on to the scan below.
        if (!IsNumberPart(TokenState().TokenCode, true) || IsDigitIcon(TokenState().TokenCode)) {
            style.kind = OutputKindText;
            restore();
            return true;
        }
    } else if (first == Files) {
        // RenderOutputText later uses this flag to write the data file's text instead of the
        // buffered value.
        TextOutputState().ShowFileText = 1;
        NextToken();
        restore();
        return true;
    } else if (first == CommaSeparator) {
        restore();
        return true;
    }
    bool keywordFound = false;
    bool afterKbd = first == KbdChar;
    // Scans keywords and number parts until something else appears; the last keyword decides the
    // kind. Digits without a keyword or a leading sign return false, as they may simply be the
    // value. The guard bounds the loop by the program's size.
    for (int guard = 0; guard < MaxProgramWords; ++guard) {
        const TIconCode code = TokenState().TokenCode;
        int kind = -1;
        switch (code) {
        case AnyObject: kind = 5; break;
        case NumberOfObject: kind = 0; break;
        case TimeOf: kind = 1; break;
        case DateOf: kind = 2; break;
        case DecimalPointIcon: kind = 6; break;
        case DateTime: kind = 7; break;
        case KbdChar: afterKbd = true; break;
        default:
            if (!IsNumberPart(code, afterKbd) || RunItemsLeft() <= 0) {
                restore();
                return keywordFound || signFound;
            }
            break;
        }
        if (kind >= 0) {
            style.kind = static_cast<uint8_t>(kind);
            keywordFound = true;
        }
        NextToken();
    }
    restore();
    return keywordFound || signFound;
}

void ReadValueFormatArgs(TOutputStyle &style, bool noValue, int32_t end)
{
    FetchToken();
    // A format given as text replaces the whole icon form, so nothing below applies to it.
    if (IsFormatTextStart()) {
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        ParseFormatIntoStyle(style, ShortString(text.view()), false);
        StringValueClear(text);
        return;
    }
    style.alignment = 0;
    if (TokenState().TokenCode == MinusOp) {
        style.alignment = 2;
        NextToken();
    } else if (TokenState().TokenCode == PlusOp) {
        style.alignment = 1;
        NextToken();
    }
    int32_t width = 0;
    // The first digit icon is the width, one digit at most; the later ones form the pattern.
    if (IsDigitIcon(TokenState().TokenCode)) {
        width = TokenState().TokenCode - DigitZero;
        NextToken();
    }
    std::string pattern;
    int decimals = 0;
    bool afterMinus = false;
    while (RunPos() < end && RunItemsLeft() > 0) {
        const TIconCode code = TokenState().TokenCode;
        if (code == MinusOp) {
            // The minus waits for the next run of digits, even across other icons, and sets the
            // top bit of that run's count.
            afterMinus = true;
            NextToken();
            continue;
        }
        if (!IsDigitIcon(code)) {
            NextToken();
            continue;
        }
        const int d = code - DigitZero;
        int run = 0;
        // Equal digits make one pair: the icons 1, 2, 2 give 'b' with 1 and 'c' with 2, and
        // decimals becomes 3. The limit of 127 keeps the count clear of the top bit.
        while (RunPos() < end && TokenState().TokenCode == code && run < 127) {
            ++run;
            NextToken();
        }
        decimals += run;
        if (pattern.size() + 2 <= 255) {
            pattern.push_back(static_cast<char>('a' + d));
            pattern.push_back(static_cast<char>(run | (afterMinus ? 0x80 : 0)));
        }
        afterMinus = false;
    }
    while (RunPos() < end && RunItemsLeft() > 0)
        NextToken();

    // Items take nothing from the pattern and keep the width they had; the icons still had to be
    // consumed.
    if (style.kind == OutputKindItems)
        return;
    width = std::clamp(width, 0, 100);
    // For numbers just the total of digit icons matters, stored as text for DecimalsOf; times and
    // dates keep the pairs.
    if (style.kind == OutputKindOldNumber || style.kind == OutputKindNumber)
        style.text = pattern.empty() ? ShortString() : ShortString(std::to_string(std::min(decimals, 10)));
    else
        style.text = ShortString(pattern);
    // Without a value, -1 makes FormatOldKindText turn a time or date into a blank kind, while an
    // old number becomes blank right here.
    if (noValue) {
        if (style.kind != OutputKindOldNumber) {
            width = std::clamp(width, 0, 10);
            style.value = -1;
        } else {
            style.kind = OutputKindBlank;
        }
    } else if (style.kind != OutputKindOldNumber) {
        width = std::clamp(width, 0, 10);
    }
    style.width = width;
    if (style.kind == OutputKindNumber) {
        // A number of the new kind is written as it is formatted: the decimals fixed by the
        // pattern, else the general form, padded to the width.
        ShortString text;
        if (!pattern.empty()) {
            char buf[64];
            // With the value clamped to 1e18 and ten decimals at most, the result has 31
            // characters at the longest and fits the buffer. 3.14159 with two decimals and width 6
            // ends as "3.14" behind two spaces.
            std::snprintf(buf, sizeof buf, "%.*f", std::min(decimals, 10), std::clamp(style.value, -1e18, 1e18));
            std::string fixed(buf);
            std::replace(fixed.begin(), fixed.end(), '.', LocaleSettings().DecimalSeparator);
            text = ShortString(fixed);
        } else {
            DefaultValueText(6, style.value, text);
        }
        std::string padded(text.view());
        if (static_cast<int>(padded.size()) < width)
            padded.insert(0, static_cast<size_t>(width - static_cast<int>(padded.size())), ' ');
        style.text = ShortString(padded);
    }
}

bool TOutputFormats::ReadValueKindArgs(TOutputStyle &style, bool &end)
{
    // The flag just reports true; the real end position stays in end_ for ReadValueFormatArgs.
    end = true;
    return tamrie::ReadValueKindArgs(style, end_);
}

void TOutputFormats::ReadValueFormatArgs(TOutputStyle &style, TValueKind valueKind, bool end)
{
    (void)end;
    tamrie::ReadValueFormatArgs(style, valueKind == KindNone, end_);
}

void TOutputFormats::DefaultValueText(TOutputStyle &style)
{
    ShortString text;
    // The style's text is replaced only when the formatter reports success; otherwise it stays as
    // it was.
    if (tamrie::DefaultValueText(style.kind, style.value, text))
        style.text = text;
}

} // namespace tamrie
