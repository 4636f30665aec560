/*
 * Turns words of the running program into values: number arguments, times and dates, areas and
 * label texts, along with the texts of item errors. The readers share one token position, RunPos,
 * and the current token in TokenState, so how far each one moves matters as much as what it
 * returns. Argument readers stop after the argument, while the date-time evaluators finish with
 * StepBack to rest on the last word they took. Parts of a time or date are read first, then
 * normalised, then encoded as days since 30 December 1899. With effects switched off, words are
 * still passed but clock and files are left alone.
 */
#include "interpreter/lookups.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/key_constants.h"
#include "core/shared_helpers.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "interpreter/file_arguments.h"
#include "interpreter/file_tree.h"
#include "interpreter/numbers.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_messages.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "runtime/coordinates.h"
#include "runtime/event_queue.h"
#include "runtime/text_values.h"

namespace tamrie {

namespace {

// Marks a coordinate left out. It is the largest int32, so computed coordinates are clamped to one
// less and cannot turn into the mark by accident.
constexpr int32_t NotGiven = 2147483647;

// C++ division rounds toward zero, so the quotient is lowered by one when the signs differ and
// something remains: -5 / 60 gives -1 here, not 0. Carry needs this to get a remainder that is not
// negative. b must not be 0.
int64_t FloorDiv64(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Moves the overflow of parts[i] (of size `size`) into parts[i - 1], borrowing when negative.
template <size_t N>
void Carry(std::array<int64_t, N> &parts, size_t i, int64_t size)
{
    // With size 60, a part of 135 becomes 15 and hands 2 up; a part of -5 becomes 55 and takes 1
    // away. Callers pass i of at least 1.
    const int64_t carry = FloorDiv64(parts[i], size);
    parts[i] -= carry * size;
    parts[i - 1] += carry;
}

ShortString NumberText(int64_t n) { return ShortString(std::to_string(n)); }

} // namespace

// ---- Number arguments ----

uint8_t ReadNumberArgument(uint8_t mode, bool allowTimes, double &value)
{
    // Returns 0 when no number was read, 1 for whole-number, time, date and text kinds, 2 for real
    // and date-time kinds, and 6 when a times icon followed. The value is written only on success,
    // so callers may preset a default in it.
    FetchToken();
    const TTokenClass tokenClass = TokenState().TokenClass;
    const TIconCode code = TokenState().TokenCode;
    double number = 0;
    TValueKind kind = KindNone;
    // The reading ends at the closing parenthesis; an operator after it is left to the caller.
    // Inside, the times icon is not allowed, whatever the caller asked for.
    if (tokenClass == TokenOpenParen) {
        NextToken();
        kind = ReadNumericExpression(mode, number, mode, 1, 1, false, -1);
        FetchToken();
        if (TokenState().TokenClass == TokenCloseParen) {
            NextToken();
        } else {
            // A missing closing parenthesis makes the whole argument bad, with the place where it
            // was expected kept as the number's position before ReportBadNumber runs.
            NumberState().NumberStartPos = RunPos();
            kind = KindBad;
        }
    } else if (tokenClass == TokenNumberPart || tokenClass == TokenNumeric || code == UnaryMinus || code == UnaryPlus ||
               code == FceReal || code == CmdNot || code == BitNot) {
        kind = ReadNumericExpression(mode, number, mode, 1, 1, allowTimes, -1);
        // The expression may leave RunPos moved without the token read there.
        FetchToken();
    } else {
        return 0;
    }

    uint8_t result = 0;
    switch (kind) {
    case KindInteger:
    case KindHours:
    case KindHoursMinutes:
    case KindHoursMinutesSeconds:
    case KindMilliseconds:
    case KindYear:
    case KindYearMonth:
    case KindYearMonthDay:
    case KindText:
        result = 1;
        break;
    case KindReal:
    case KindDateTime:
        result = 2;
        break;
    case KindBad:
        ReportBadNumber();
        return 0;
    default:
        return 0;
    }
    value = number;
    // The times icon is taken only after a good number, and 6 then replaces the 1 or 2, so the
    // caller no longer learns which kind of number it was.
    if (allowTimes && AcceptToken(TimesOp))
        return 6;
    return result;
}

bool ReadIntArgument(uint8_t mode, int32_t &value)
{
    double number = 0;
    if (ReadNumberArgument(mode, false, number) == 0)
        return false;
    // Code 0 is the one failure; real numbers are accepted too and cut to an integer.
    value = TruncSafe(number);
    return true;
}

void ReadOptionalIntArg(uint8_t mode, int32_t &value, int32_t defaultValue)
{
    if (!ReadIntArgument(mode, value))
        value = defaultValue;
}

bool CanFollowRepeatCount()
{
    FetchToken();
    TIconCode code = TokenState().TokenCode;
    // The end of the tokens carries no code of its own, so it is treated like the plus icon, which
    // is in the refused list below: the answer is false.
    if (code == 0 && TokenState().TokenClass == TokenEnd)
        code = PlusOp;
    // Codes are bank * 1000 + item. Anything outside the command bank may follow at once, so the
    // list below concerns command icons alone. Its ranges depend on the numeric order of the
    // constants; a renumbered icon can silently change sides.
    if (code / 1000 != CommandBank)
        return true;
    // CommandCodeBase + 143 has no word of its own; it goes with its neighbours.
    if ((code >= LineCommentIcon && code <= TimesOp) || code == BlockClose || code == PlusOp || code == MinusOp ||
        (code >= BlockCommentBegin && code <= RandomNumber) || code == NumberOfObject || code == CmdKbdInput ||
        (code >= ParenOpen && code <= AnimatedItemY) || (code >= DivideOp && code <= MouseY) || code == CmdDelta ||
        code == CommaSeparator || code == Time || code == Date || code == FileLength || code == FileCount ||
        (code >= DecimalPointIcon && code <= FceLn) || (code >= FcePowerFirst && code <= CommandCodeBase + 143) ||
        code == DateTime || code == EmptyField)
        return false;
    return true;
}

// ---- Items ----

TItemErrorText ItemErrorText(int32_t itemCode)
{
    TItemErrorText text;
    const int32_t item = itemCode % 1000;
    // The second test also catches zero and negative codes, whose remainder would pass the first.
    // Such codes name no item in a bank, so the number itself serves as the name.
    if (item > 150 || itemCode < 1) {
        text.Caption = GetUiText(2104) + NumberText(itemCode);
        text.Prefix = GetUiText(2242);
        text.Name = NumberText(itemCode);
        text.Suffix = GetUiText(2243);
        return text;
    }
    const int32_t bank = itemCode / 1000;
    ShortString extension;
    // Bank 7 gives .b07, bank 42 gives .b42, bank 103 gives .c03 and bank 142 gives .c42; from 200
    // on the number stands alone.
    if (bank < 10)
        extension = ".b0" + NumberText(bank);
    else if (bank < 100)
        extension = ".b" + NumberText(bank);
    else if (bank < 110)
        extension = ".c0" + NumberText(bank - 100);
    else if (bank < 200)
        extension = ".c" + NumberText(bank - 100);
    else
        extension = NumberText(bank);
    const TDocument &document = Document();
    ShortString name;
    if (!document.ProgramName.empty())
        name = ToShortString(ToQString(document.ProgramFolder + document.ProgramName).toLower());
    name += extension;
    // Item 0 stands for the bank as a whole: 12000 puts 12 in the caption under text 2105, while
    // 12005 puts the full code there under text 2104.
    text.Caption = item == 0 ? GetUiText(2105) + NumberText(bank) : GetUiText(2104) + NumberText(itemCode);
    text.Prefix = GetUiText(2240);
    text.Name = name;
    text.Suffix = GetUiText(2241);
    return text;
}

bool ItemErrorMessage(int32_t itemCode, bool askStop)
{
    const TItemErrorText text = ItemErrorText(itemCode);
    return RunMessageWithName(text.Prefix, text.Name, text.Suffix, askStop, text.Caption);
}

// Replaces a code that stands for something else, such as the pressed key or a numbered object,
// with the real item code, in place. The event queue may be absent; the key then counts as 0.
void ResolveConjureItem(TIconCode &code, int32_t number, bool *opaque)
{
    const tMessageQueue *queue = EventQueueState().EventQueue.get();
    const uint16_t key = queue ? queue->KeyCode() : 0;
    if (code == CmdKey) {
        // Indexes 75 to 77 of the key constants are the mouse buttons and map to consecutive codes
        // from MouseLeftButton; other indexes count from 201001, so index 4 becomes 201005. A key
        // not found leaves CmdKey unchanged.
        const int i = queue ? FindKeyConstant(key) : -1;
        if (i >= 75 && i <= 77)
            code = MouseLeftButton + (i - 75);
        else if (i >= 0)
            code = 201001 + i;
        return;
    }
    if (code == MouseAnyButton) {
        // A key that is none of the three buttons leaves the general code standing.
        code = key == 1 ? MouseLeftButton : key == 2 ? MouseRightButton : key == 4 ? MouseMiddleButton : MouseAnyButton;
        return;
    }
    if (code == AnyObject) {
        if (number < 0) {
            // INT32_MIN has no positive counterpart in int32, so it becomes INT32_MAX, whose
            // remainder 647 then raises the item error below. An ordinary -12005 becomes 12005
            // with opaque set. The flag is never cleared here, so the caller must start it at
            // false.
            number = number == INT32_MIN ? INT32_MAX : -number;
            if (opaque)
                *opaque = true;
        }
        if (number % 1000 > 150)
            throw EItemError(number);
        // Number 0 becomes code -1.
        code = number == 0 ? -1 : number;
        return;
    }
    const int32_t bank = code / 1000;
    // Ordinary items pass through unchanged; command icons and banks from 300 on cannot be
    // conjured, and the position steps back before the error is thrown.
    if (bank != CommandBank && bank < 300)
        return;
    StepBack();
    throw ESyntaxError(TUiText{2120});
}

// ---- Time and date values ----

bool IsLeapYear(int32_t year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

// The default case is February, so a month outside 1..12 would also get its length; callers bring
// the month into range first. 1900 gives 28 days for it, 2000 gives 29.
int32_t DaysInMonth(int32_t month, int32_t year)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    default:
        return IsLeapYear(year) ? 29 : 28;
    }
}

int32_t NormalizeTime(std::array<int64_t, 4> &parts)
{
    // hours, minutes, seconds, milliseconds: carry from the smallest part up.
    Carry(parts, 3, 1000);
    // Smaller parts must be carried before larger ones, as each carry changes the next part.
    // 23:59:75 becomes 23:60:15, then 24:00:15, and the hour wraps to 0; whole days are dropped.
    Carry(parts, 2, 60);
    Carry(parts, 1, 60);
    // The sign goes back as the return value, since EncodeTimeMs refuses negative hours.
    if (parts[0] < 0) {
        parts[0] = (-parts[0]) % 24;
        return -1;
    }
    parts[0] %= 24;
    return 1;
}

int32_t NormalizeDate(std::array<int64_t, 3> &parts)
{
    int64_t &year = parts[0];
    int64_t &month = parts[1];
    int64_t &day = parts[2];
    // Months are brought into 1..12 before their length is asked, so that day 0 of January is
    // the last day of December and not a February-sized step back.
    auto carryMonths = [&] {
        const int64_t carry = FloorDiv64(month - 1, 12);
        month -= carry * 12;
        year += carry;
    };
    // A day count far outside any month would take very long to walk; whole 400-year cycles
    // (146097 days) are taken off first, which leaves the same calendar date.
    carryMonths();
    if (day > 146097 || day < -146097) {
        // Day 300000 holds 2 cycles: 7806 days remain and the year grows by 800. Truncated
        // division leaves a negative day negative, for the loop below to walk back.
        const int64_t cycles = day / 146097;
        day -= cycles * 146097;
        year += cycles * 400;
    }
    for (;;) {
        // Month 14, day 31 of 2024 becomes February 31 of 2025; 28 days are taken off, giving
        // March 3, which fits and ends the loop.
        carryMonths();
        // The clamp keeps the conversion to int32 defined; it affects the leap-year question
        // alone, not the year itself.
        const auto y = static_cast<int32_t>(std::clamp<int64_t>(year, -2000000000, 2000000000));
        if (day > DaysInMonth(static_cast<int32_t>(month), y)) {
            day -= DaysInMonth(static_cast<int32_t>(month), y);
            ++month;
        } else if (day <= 0) {
            --month;
            // Stepping back from January gives month 0, which must become December of the year
            // before prior to asking for its length. Day 0 of January 2024 thus ends as 31
            // December 2023.
            carryMonths();
            day += DaysInMonth(static_cast<int32_t>(month),
                               static_cast<int32_t>(std::clamp<int64_t>(year, -2000000000, 2000000000)));
        } else {
            break;
        }
    }
    // EncodeDateDays accepts years from 1 on, so a year before that is made positive and the sign
    // returned separately; year 0 becomes 1 with sign -1.
    if (year <= 0) {
        year = year == 0 ? 1 : -year;
        return -1;
    }
    return 1;
}

bool EncodeDateDays(int64_t year, int64_t month, int64_t day, double &days)
{
    // The order matters: year and month are checked before they are narrowed and handed to
    // DaysInMonth. On failure days keeps its old value.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(static_cast<int32_t>(month), static_cast<int32_t>(year)))
        return false;
    const QDate date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    // Day 0 is 30 December 1899, so 1 January 1900 is 2 and earlier dates are negative.
    days = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
    return true;
}

bool EncodeTimeMs(int64_t hours, int64_t minutes, int64_t seconds, int64_t ms, double &msOfDay)
{
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 ||
        ms < 0 || ms > 999)
        return false;
    // 12:30:15 with no milliseconds gives 45015 * 1000 = 45015000.
    msOfDay = static_cast<double>(((hours * 60 + minutes) * 60 + seconds) * 1000 + ms);
    return true;
}

namespace {

// Reads the digits at text[i]; a part without digits is 0. Very long numbers stay large
// (they only have to fail the calendar test).
int64_t ReadDatePart(const ShortString &text, int &i)
{
    int64_t n = 0;
    while (i < text.length() && text[i] >= '0' && text[i] <= '9') {
        // Growth stops at ten digits, which cannot overflow int64, but the remaining digits are
        // still passed so that the next separator is found.
        if (n < 1000000000)
            n = n * 10 + (text[i] - '0');
        ++i;
    }
    return n;
}

bool IsTimeSeparator(char c) { return c == '&' || c == '.' || c == '/' || c == ':'; }

} // namespace

// A slash after the first number makes it a year; otherwise it is the hour. So 2024/3/15&12:30
// gives 45366 plus 0.5208, and 12:30 alone gives 0.5208. Empty text reads as hour 0 and yields the
// value 0. The value is written only on success.
TValueKind ParseDateTimeText(double &value, const ShortString &text)
{
    int i = 0;
    const int n = text.length();
    if (i < n && text[i] == '+')
        ++i;
    const int64_t first = ReadDatePart(text, i);
    double result = 0;
    std::array<int64_t, 4> time{0, 0, 0, 0};
    int timeParts = 0;
    if (i < n && text[i] == '/') {
        std::array<int64_t, 3> date{first, 0, 0};
        for (int part = 1; part < 3 && i < n && text[i] == '/'; ++part) {
            ++i;
            date[static_cast<size_t>(part)] = ReadDatePart(text, i);
        }
        // Unread date parts are still 0, so 2024/3 fails here for its day 0.
        if (!EncodeDateDays(date[0], date[1], date[2], result)) {
            EvaluationErrors().TrappedErrorNumber = -5;
            return KindBad;
        }
        // A dot may separate parts of a time but does not join a time to a date; after a date it
        // stays unread and makes the text bad at the end.
        if (i < n && (text[i] == '&' || text[i] == '/' || text[i] == ':')) {
            ++i;
            time[0] = ReadDatePart(text, i);
            timeParts = 1;
        }
    } else {
        time[0] = first;
        timeParts = 1;
    }
    if (timeParts > 0) {
        while (timeParts < 4 && i < n && IsTimeSeparator(text[i])) {
            ++i;
            time[static_cast<size_t>(timeParts++)] = ReadDatePart(text, i);
        }
        double ms = 0;
        if (!EncodeTimeMs(time[0], time[1], time[2], time[3], ms)) {
            EvaluationErrors().TrappedErrorNumber = -5;
            return KindBad;
        }
        result += ms / 86400000.0;
    }
    // Leftover characters, including a separator after the fourth time part, make the text bad
    // without setting an error number.
    if (i < n)
        return KindBad;
    value = result;
    return KindDateTime;
}

namespace {

// The date-time of a value (days since 30 December 1899, the time as the fraction): its
// calendar date and the milliseconds of its time of day. False when it names no day of the
// years 1..9999.
bool DecodeDateTime(double dateTime, QDate &date, int64_t &msOfDay)
{
    // Infinite and not-a-number values must be refused before the conversion to an integer. The
    // limit lies just beyond the last day of year 9999, which is 2958465.
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 3.0e6)
        return false;
    const double whole = std::trunc(dateTime);
    date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return false;
    // The fraction counts forward from midnight even for negative values: -1.25 is 06:00 on 29
    // December 1899. The limit below keeps a fraction that rounds up to a full day from giving
    // hour 24.
    msOfDay = std::llround(std::fabs(dateTime - whole) * 86400000.0);
    if (msOfDay >= 86400000)
        msOfDay = 86399999;
    return true;
}

double DateTimeOf(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

// The unit letter of the date-time icons: the first character of an optional unit text, '&'
// (the whole value) without one. An optional separator may stand before it.
char ReadUnitLetter()
{
    AcceptSeparator();
    const TTokenState &token = TokenState();
    // Files and Folders begin a path argument, not a unit, so they are left for the caller to
    // read.
    if (token.TokenClass != TokenText || token.TokenCode == Files || token.TokenCode == Folders)
        return '&';
    TStringValue unit;
    EvalStringExpression(unit, false, true, false);
    // An empty unit text gives a zero character, which both callers handle in their default case,
    // like the whole value.
    return unit.length() > 0 ? unit.chars[0] : '\0';
}

} // namespace

namespace {

// The parts of a time or a date after its first, each written after the icon that separates it
// from the one before ("12 time 30 time 15" is 12:30:15). The separating icon at RunPos is
// passed; an icon with no part after it ends the value, and the icon after the last part the
// value can take is left where it stands. RunPos ends on the last word taken.
size_t ReadSeparatedParts(TIconCode icon, std::array<int64_t, 4> &parts, size_t count, size_t maxParts)
{
    // The first part is already in place, so callers start count at 1 and get the total back,
    // first part included.
    while (count < maxParts && TokenState().TokenCode == icon) {
        NextToken();
        int32_t n = 0;
        if (!ReadIntArgument(1, n))
            break;
        parts[count++] = n;
    }
    StepBack();
    return count;
}

// The milliseconds of a time or the whole days of a date made of `count` parts (missing ones
// are 0 for a time and 1 for a date), with its sign. False when it cannot be formed: with
// effects, the coded error 6 at the previous item.
bool FormTimeOrDate(bool isTime, const std::array<int64_t, 4> &read, size_t count, double &result)
{
    // The units differ: a time comes back in milliseconds, a date in days, so a caller adding them
    // must divide the time by 86400000. A date with the year alone means 1 January.
    bool formed = false;
    if (isTime) {
        std::array<int64_t, 4> parts = read;
        const int32_t sign = NormalizeTime(parts);
        double ms = 0;
        formed = EncodeTimeMs(parts[0], parts[1], parts[2], parts[3], ms);
        result = sign * ms;
    } else {
        std::array<int64_t, 3> date{read[0], count > 1 ? read[1] : 1, count > 2 ? read[2] : 1};
        const int32_t sign = NormalizeDate(date);
        double days = 0;
        formed = EncodeDateDays(date[0], date[1], date[2], days);
        result = sign * days;
    }
    // Without effects the failure is only returned, so the callers have to check it.
    if (!formed && EvaluationErrors().EffectsEnabled) {
        EvaluationErrors().ProgramErrorCode = 6;
        StepBack();
        throw ESyntaxError(TUiText{CodedErrorText});
    }
    return formed;
}

} // namespace

// Expects the current token to be the icon after the first number; TimeOf makes it a time, any
// other icon a date.
TValueKind ComposeDateTimeSuffix(double &value, double first)
{
    const TIconCode icon = TokenState().TokenCode;
    const bool isTime = icon == TimeOf;
    std::array<int64_t, 4> parts{TruncSafe(first), 0, 0, 0};
    const size_t count = ReadSeparatedParts(icon, parts, 1, isTime ? 4 : 3);
    // Times of one to four parts give kinds 4 to 7, dates of one to three parts 9 to 11. The
    // numbering of TValueKind has to keep this order.
    TValueKind kind = static_cast<TValueKind>((isTime ? 3 : 8) + count);
    double result = 0;
    if (!FormTimeOrDate(isTime, parts, count, result)) {
        value = 0;
        return KindBad;
    }

    if (!isTime) {
        // A time joined to the date by the time or date-time icon: that icon, the hours and the
        // time's own parts.
        NextToken();
        // Looks one word past the date; if no joining icon stands there, the step back below
        // undoes the move.
        const TIconCode joiner = TokenState().TokenCode;
        std::array<int64_t, 4> time{0, 0, 0, 0};
        int32_t hours = 0;
        if (joiner == TimeOf || joiner == DateTime) {
            NextToken();
            if (ReadIntArgument(1, hours)) {
                time[0] = hours;
                const size_t timeParts = ReadSeparatedParts(TimeOf, time, 1, 4);
                double ms = 0;
                if (!FormTimeOrDate(true, time, timeParts, ms)) {
                    value = 0;
                    return KindBad;
                }
                result += ms / 86400000.0;
                kind = KindDateTime;
            } else {
                // A joining icon without hours ends the value: the date at midnight.
                StepBack();
                kind = KindDateTime;
            }
        } else {
            StepBack();
        }
    }
    value = result;
    return kind;
}

TValueKind EvalDateTimeValue(double &value)
{
    const bool effects = EvaluationErrors().EffectsEnabled != 0;
    NextToken();
    const char letter = ReadUnitLetter();
    FetchToken();
    // The present moment is the default; a path or a number that follows replaces it.
    double dateTime = effects ? DateTimeOf(LocalNow()) : 0;
    const TIconCode code = TokenState().TokenCode;
    if (code == Files || code == Folders) {
        NextToken();
        TStringValue path;
        EvalStringExpression(path, false, false, false);
        if (effects)
            dateTime = FileDateTimeOfPath(ExpandPathArgument(StringValueToShort(path), false));
    } else if (IsValueStart(false)) {
        // The result is ignored on purpose of the default: when no number is read, dateTime keeps
        // the present moment.
        ReadNumberArgument(0, false, dateTime);
    }
    StepBack();
    if (!effects) {
        value = 0;
        return KindInteger;
    }

    // The date and time halves are split off before decoding, so they also work for values outside
    // the calendar. The time half of a negative value is negative.
    if (letter == '/') {
        value = std::trunc(dateTime);
        return KindDateTime;
    }
    if (letter == ':') {
        value = dateTime - std::trunc(dateTime);
        return KindDateTime;
    }
    QDate date;
    int64_t ms = 0;
    // The switch runs even after a failed decode: a unit letter then ends as KindBad below, while
    // the default case still returns the whole value.
    const bool decoded = DecodeDateTime(dateTime, date, ms);
    const int64_t hour = ms / 3600000;
    int64_t part = 0;
    switch (letter) {
    case 'H': part = hour; break;
    // Hour 15 gives 3; hours 0 and 12 stay as they are.
    case 'h': part = hour > 12 ? hour - 12 : hour; break;
    case 'm': part = ms / 60000 % 60; break;
    case 's': part = ms / 1000 % 60; break;
    case 't': part = ms % 1000; break;
    case 'M': part = date.month(); break;
    case 'd': part = date.day(); break;
    case 'y': part = date.year(); break;
    case 'a': part = hour >= 12 ? 1 : 0; break;
    // Qt counts Monday as 1 and Sunday as 7; this makes Sunday 1, Monday 2 and Saturday 7.
    case 'w': part = date.dayOfWeek() % 7 + 1; break;
    default:
        value = dateTime;
        return KindDateTime;
    }
    if (!decoded) {
        value = 0;
        return KindBad;
    }
    value = static_cast<double>(part);
    return KindInteger;
}

TValueKind EvalNumberToDateTime(double &value)
{
    NextToken();
    const char letter = ReadUnitLetter();
    double n = 0;
    ReadNumberArgument(0, false, n);
    StepBack();
    // Converts a count of units into days: 36 hours become 1.5. Months count as 30 days and years
    // as 360, so twelve months equal one year. Letter case tells months from minutes.
    switch (letter) {
    case 'H':
    case 'h': value = n / 24; break;
    case 'M': value = n * 30; break;
    case 'm': value = n / 1440; break;
    case 's': value = n / 86400; break;
    case 't': value = n / 86400000; break;
    case 'y': value = n * 360; break;
    default: value = n; break;
    }
    return KindDateTime;
}

// ---- Areas ----

namespace {

// a + d kept inside int32; a coordinate that is not given stays so.
int32_t MovedCoordinate(int32_t a, int64_t d)
{
    if (a == NotGiven)
        return a;
    return static_cast<int32_t>(std::clamp<int64_t>(a + d, INT32_MIN, NotGiven - 1));
}

} // namespace

int32_t ExecuteAreaAssignment(int32_t areaNo, TAreaList &table)
{
    int32_t n = areaNo;
    // A negative areaNo means that the number stands in the program and is read here, with 1 when
    // none is given.
    if (n < 0) {
        n = 1;
        if (!ReadIntArgument(0, n))
            n = 1;
    }
    if (n < 1 || n > AreaCount)
        throw EAreaError(n);
    FetchToken();
    const TIconCode op = TokenState().TokenCode;
    if (op != AssignOp && op != IncreaseOp && op != DecreaseOp)
        throw ESyntaxError(TUiText{2120});
    NextToken();

    int32_t aheadX = 0, aheadY = 0, ownX = 0, ownY = 0;
    GetCellAheadPosition(aheadX, aheadY);
    GetCharacterCellPosition(ownX, ownY);
    int32_t x1 = aheadX, y1 = aheadY, x2 = aheadX, y2 = aheadY;
    // A count above 2 means that the second corner was given too; whatever is left out starts from
    // the position ahead.
    const int count = ReadAreaArgsInt(0, x1, y1, x2, y2, aheadX, aheadY, ownX, ownY);
    const bool bothCorners = count > 2;

    TAreaRecord &area = table[static_cast<size_t>(n - 1)];
    if (op == AssignOp && bothCorners) {
        // Cell positions name the cell's first corner, so the far side is pushed out to take in
        // the whole last cell.
        if (!CoordinateState().AreaInPixels)
            ExtendRectToCellCorners(x1, y1, x2, y2);
        area.x1 = x1;
        area.y1 = y1;
        area.x2 = x2;
        area.y2 = y2;
    } else if (op == AssignOp) {
        // The area keeps its size; its first corner goes to the point.
        const int64_t dx = static_cast<int64_t>(x1) - (area.x1 == NotGiven ? 0 : area.x1);
        const int64_t dy = static_cast<int64_t>(y1) - (area.y1 == NotGiven ? 0 : area.y1);
        area.x1 = x1;
        area.y1 = y1;
        area.x2 = MovedCoordinate(area.x2, dx);
        area.y2 = MovedCoordinate(area.y2, dy);
    } else {
        const int64_t sign = op == IncreaseOp ? 1 : -1;
        const int64_t d1x = sign * x1, d1y = sign * y1;
        // One point moves both corners alike and keeps the size; two points move each corner by
        // its own amount. From 100 to 200, increased by 10 and 30, the area becomes 110 to 230.
        const int64_t d2x = bothCorners ? sign * x2 : d1x;
        const int64_t d2y = bothCorners ? sign * y2 : d1y;
        area.x1 = MovedCoordinate(area.x1, d1x);
        area.y1 = MovedCoordinate(area.y1, d1y);
        area.x2 = MovedCoordinate(area.x2, d2x);
        area.y2 = MovedCoordinate(area.y2, d2y);
    }
    area.defined = 1;
    return n;
}

void SkipAreaAssignment()
{
    FetchToken();
    const TIconCode op = TokenState().TokenCode;
    // Where ExecuteAreaAssignment throws for a missing operator, this returns quietly; otherwise
    // it passes two position expressions and changes no area.
    if (op != AssignOp && op != IncreaseOp && op != DecreaseOp)
        return;
    NextToken();
    MeasurePositionExpression();
    MeasurePositionExpression();
}

void ExtendRectToCellCorners(int32_t &x1, int32_t &y1, int32_t &x2, int32_t &y2)
{
    // Kept below the "not given" value, so that a far corner near the end of the range does not
    // wrap round.
    int32_t &x = x1 > x2 ? x1 : x2;
    // Whichever corner holds the larger value grows, so the corners may come in any order: 0 and
    // 76 become 0 and 114. A coordinate not given is the largest, so that axis then stays
    // unchanged.
    if (x != NotGiven)
        x = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(x) + 38, NotGiven - 1));
    int32_t &y = y1 > y2 ? y1 : y2;
    if (y != NotGiven)
        y = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(y) + 28, NotGiven - 1));
}

// ---- Helper labels ----

ShortString LabelText(TIconCode code)
{
    if (IsTextCode(code))
        return TextTableEntry(TextKeyOf(code)).text.mid(1);
    const int bank = code / 1000;
    const int item = code % 1000;
    if (IsNamedIcon(bank, item))
        return IconEntryValue(Document().IconNames.entry(bank, item));
    // Codes with neither a text nor a name give an empty text, so LabelValuesEqual finds two such
    // text labels equal.
    return {};
}

bool LabelValuesEqual(const TLabelValue &a, const TLabelValue &b)
{
    switch (a.Kind) {
    case KindInteger:
        if (b.Kind == KindInteger)
            return a.Value == b.Value;
        // An integer matches a real by its whole part: 3 equals 3.7. Two reals must match exactly,
        // so 3.2 and 3.7 both equal 3 but not each other.
        return b.Kind == KindReal && std::trunc(b.Value) == a.Value;
    case KindRunTime:
        return b.Kind == KindRunTime && a.Value == b.Value;
    case KindText:
        if (b.Kind != KindText)
            return false;
        // The texts are compared, not the codes, so different codes with the same text match.
        return LabelText(static_cast<TIconCode>(a.Value)) == LabelText(static_cast<TIconCode>(b.Value));
    case KindReal:
        if (b.Kind == KindInteger)
            return std::trunc(a.Value) == b.Value;
        return b.Kind == KindReal && a.Value == b.Value;
    default:
        // Kinds without a case here, date-times among them, equal nothing, not even themselves.
        return false;
    }
}

} // namespace tamrie
