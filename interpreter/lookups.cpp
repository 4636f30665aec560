#include "interpreter/lookups.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/key_constants.h"
#include "core/shared_helpers.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "interpreter/run_errors.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/codepage.h"
#include "runtime/event_queue.h"

namespace tamrie {

namespace {

constexpr int32_t NotGiven = 2147483647;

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
    const int64_t carry = FloorDiv64(parts[i], size);
    parts[i] -= carry * size;
    parts[i - 1] += carry;
}

TTokenState &Token() { return TokenState(); }

void StepBack()
{
    RunPos() -= 1;
    RunItemsLeft() += 1;
    FetchToken();
}

ShortString NumberText(int64_t n) { return ShortString(std::to_string(n)); }

} // namespace

// ---- Number arguments ----

bool CanFollowRepeatCount()
{
    FetchToken();
    TIconCode code = Token().TokenCode;
    if (code == 0 && Token().TokenClass == 9)
        code = 200042;
    if (code / 1000 != 200)
        return true;
    const int item = code % 1000;
    if ((item >= 14 && item <= 26) || item == 28 || item == 42 || item == 43 ||
        (item >= 50 && item <= 53) || item == 59 || item == 60 || (item >= 68 && item <= 73) ||
        (item >= 86 && item <= 89) || item == 109 || item == 110 || item == 112 || item == 114 ||
        item == 119 || item == 121 || (item >= 131 && item <= 139) ||
        (item >= 141 && item <= 143) || item == 149 || item == 201)
        return false;
    return true;
}

// ---- Items ----

TItemErrorText ItemErrorText(int32_t itemCode)
{
    TItemErrorText text;
    const int32_t item = itemCode % 1000;
    if (item > 150 || itemCode < 1) {
        text.Caption = GetUiText(2104) + NumberText(itemCode);
        text.Prefix = GetUiText(2242);
        text.Name = NumberText(itemCode);
        text.Suffix = GetUiText(2243);
        return text;
    }
    const int32_t bank = itemCode / 1000;
    ShortString extension;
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
    text.Caption = item == 0 ? GetUiText(2105) + NumberText(bank) : GetUiText(2104) + NumberText(itemCode);
    text.Prefix = GetUiText(2240);
    text.Name = name;
    text.Suffix = GetUiText(2241);
    return text;
}

void ResolveConjureItem(TIconCode &code, int32_t number, bool *opaque)
{
    const tMessageQueue *queue = EventQueueState().EventQueue.get();
    const uint16_t key = queue ? queue->KeyCode() : 0;
    if (code == 200147) {
        const int i = queue ? FindKeyConstant(key) : -1;
        if (i >= 75 && i <= 77)
            code = 200102 + (i - 75);
        else if (i >= 0)
            code = 201001 + i;
        return;
    }
    if (code == 200105) {
        code = key == 1 ? 200102 : key == 2 ? 200104 : key == 4 ? 200103 : 200105;
        return;
    }
    if (code == 200045) {
        if (number < 0) {
            number = number == INT32_MIN ? INT32_MAX : -number;
            if (opaque)
                *opaque = true;
        }
        if (number % 1000 > 150)
            throw EItemError(number);
        code = number == 0 ? -1 : number;
        return;
    }
    const int32_t bank = code / 1000;
    if (bank != 200 && bank < 300)
        return;
    StepBack();
    throw ESyntaxError(TUiText{2120});
}

// ---- Time and date values ----

bool IsLeapYear(int32_t year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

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
    Carry(parts, 2, 60);
    Carry(parts, 1, 60);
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
        const int64_t cycles = day / 146097;
        day -= cycles * 146097;
        year += cycles * 400;
    }
    for (;;) {
        carryMonths();
        const auto y = static_cast<int32_t>(std::clamp<int64_t>(year, -2000000000, 2000000000));
        if (day > DaysInMonth(static_cast<int32_t>(month), y)) {
            day -= DaysInMonth(static_cast<int32_t>(month), y);
            ++month;
        } else if (day <= 0) {
            --month;
            carryMonths();
            day += DaysInMonth(static_cast<int32_t>(month),
                               static_cast<int32_t>(std::clamp<int64_t>(year, -2000000000, 2000000000)));
        } else {
            break;
        }
    }
    if (year <= 0) {
        year = year == 0 ? 1 : -year;
        return -1;
    }
    return 1;
}

bool EncodeDateDays(int64_t year, int64_t month, int64_t day, double &days)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(static_cast<int32_t>(month), static_cast<int32_t>(year)))
        return false;
    const QDate date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    days = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
    return true;
}

bool EncodeTimeMs(int64_t hours, int64_t minutes, int64_t seconds, int64_t ms, double &msOfDay)
{
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 ||
        ms < 0 || ms > 999)
        return false;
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
        if (n < 1000000000)
            n = n * 10 + (text[i] - '0');
        ++i;
    }
    return n;
}

bool IsTimeSeparator(char c) { return c == '&' || c == '.' || c == '/' || c == ':'; }

} // namespace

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
        if (!EncodeDateDays(date[0], date[1], date[2], result)) {
            EvaluationErrors().TrappedErrorNumber = -5;
            return 2;
        }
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
            return 2;
        }
        result += ms / 86400000.0;
    }
    if (i < n)
        return 2;
    value = result;
    return 16;
}

// ---- Areas ----

void ExtendRectToCellCorners(int32_t &x1, int32_t &y1, int32_t &x2, int32_t &y2)
{
    int32_t &x = x1 > x2 ? x1 : x2;
    if (x != NotGiven)
        x += 38;
    int32_t &y = y1 > y2 ? y1 : y2;
    if (y != NotGiven)
        y += 28;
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
    return {};
}

bool LabelValuesEqual(const TLabelValue &a, const TLabelValue &b)
{
    switch (a.Kind) {
    case 0:
        if (b.Kind == 0)
            return a.Value == b.Value;
        return b.Kind == 15 && std::trunc(b.Value) == a.Value;
    case 3:
        return b.Kind == 3 && a.Value == b.Value;
    case 14:
        if (b.Kind != 14)
            return false;
        return LabelText(static_cast<TIconCode>(a.Value)) == LabelText(static_cast<TIconCode>(b.Value));
    case 15:
        if (b.Kind == 0)
            return std::trunc(a.Value) == b.Value;
        return b.Kind == 15 && a.Value == b.Value;
    default:
        return false;
    }
}

} // namespace tamrie
