// Small readers and lookups that many statements share: the number-argument readers, the
// message of an item or bank error, the item a conjure places, the repeat-count test, time and
// date values built from numbers, the area assignment relative to the character, and the
// values of helper labels.
#pragma once

#include <array>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/program_buffer.h"
#include "core/resource_table.h"
#include "language/exp_tree.h"
#include "platform/short_string.h"

namespace tamrie {

// ---- Number arguments ----

// A number argument at RunPos: "(" an expression ")" or a plain number; value keeps what it
// held unless a number was read. 0 nothing read, 1 a whole number (also times, dates and
// texts), 2 a real or date-time, 6 a number followed by the times icon when allowTimes (a
// repeat count). A bad number is reported (raised, or recorded while errors are trapped) and
// gives 0; a missing ")" is reported at the place it was expected.
uint8_t ReadNumberArgument(uint8_t mode, bool allowTimes, double &value);
// The integer part of the number argument read; false (value unchanged) when none stands there.
bool ReadIntArgument(uint8_t mode, int32_t &value);
// ReadIntArgument, or defaultValue when no number stands there.
void ReadOptionalIntArg(uint8_t mode, int32_t &value, int32_t defaultValue);

// Whether the word at RunPos (which stays) may follow a number that is to count repeats of the
// next statement: false for line ends, digits, arithmetic operators, brackets and the value
// words that would make the number part of an expression.
bool CanFollowRepeatCount();

// ---- Items ----

// The caption, and the three parts of the text, of the message for an item code whose item or
// bank is missing.
struct TItemErrorText {
    ShortString Caption;
    ShortString Prefix;
    ShortString Name;
    ShortString Suffix;
};
TItemErrorText ItemErrorText(int32_t itemCode);
// Shows that message with the question whether to stop the program; gives the answer.
bool ItemErrorMessage(int32_t itemCode, bool askStop);

// The item argument of a conjure, turned into an item code: the key or mouse button of the
// last input event for the key and mouse icons; `number` for the any-item icon (0 gives -1, an
// empty cell; a negative number its size, and opaque is set); other item codes stay. Raises
// EItemError for an item part above 150 and the unexpected-command error for commands and
// texts (stepping one word back).
void ResolveConjureItem(TIconCode &code, int32_t number, bool *opaque = nullptr);

// ---- Time and date values ----

bool IsLeapYear(int32_t year);
// 30 for April, June, September and November; 28 or 29 for February, and for month 0 and
// months above 12; 31 otherwise.
int32_t DaysInMonth(int32_t month, int32_t year);

// parts = hours, minutes, seconds, milliseconds. Carries (and borrows) into the next larger
// part, hours modulo 24. Gives -1 for a negative time (the parts then hold its size), else 1.
int32_t NormalizeTime(std::array<int64_t, 4> &parts);
// parts = year, month, day. Days outside their month move into the months around it, months
// outside 1..12 into the years. Gives -1 for a year of 0 or below (the year then holds its
// size, at least 1), else 1.
int32_t NormalizeDate(std::array<int64_t, 3> &parts);

// Days since 30 December 1899 of a valid calendar date (year 1..9999); false otherwise.
bool EncodeDateDays(int64_t year, int64_t month, int64_t day, double &days);
// Milliseconds of a valid time of day (hours 0..23, minutes and seconds 0..59, ms 0..999).
bool EncodeTimeMs(int64_t hours, int64_t minutes, int64_t seconds, int64_t ms, double &msOfDay);

// A date "year/month/day", a time "hours:minutes:seconds:ms" (parts also joined by "&", "." or
// "/"), or a date and then a time after "&", "/" or ":". Kind 16 and days since 30 December 1899
// (with the time as a fraction of the day); kind 2 for text left over or for a date or time
// that does not exist (then the trapped error number is -5).
TValueKind ParseDateTimeText(double &value, const ShortString &text);

// The time icon (TimeOf) or date icon (DateOf) after a number `first`; RunPos stands on the
// icon. Further numbers each followed by the same icon give the minutes, seconds and
// milliseconds of a time (kinds 4-7 by the count of parts: value in milliseconds) or the month
// and day of a date (kinds 9-11: whole days); a date followed by the time or date-time icon and
// a time becomes a date-time (16). RunPos ends on the last icon that belongs to the value.
TValueKind ComposeDateTimeSuffix(double &value, double first);

// The value of the date-time icon (DateTime) at RunPos: now, a number, or a part of it chosen by
// a unit letter. RunPos ends on the value's last word.
TValueKind EvalDateTimeValue(double &value);
// The number-to-date-time icon (Num2DateTime) at RunPos: a number of the unit chosen by a unit
// letter turned into days. RunPos ends on the value's last word.
TValueKind EvalNumberToDateTime(double &value);

// ---- Areas ----

// The area statement with RunPos on its operator (areaNo >= 0) or on the area number (areaNo
// negative: the number is read, default 1): =, += or -= and up to two positions change area
// areaNo of table. "=" with both corners sets them (widened to whole cells unless the area came
// in pixels), "=" with one point moves the area there; += and -= move its corners by the values.
// A number outside 1..200 raises EAreaError, another operator the unexpected-command error.
// Gives the area number.
int32_t ExecuteAreaAssignment(int32_t areaNo, TAreaList &table);
// Scan mode: an assignment, increase or decrease operator and two position expressions.
void SkipAreaAssignment();

// Widens an area given by cells to its cells' far corners: the larger x gets 38 and the larger
// y 28 more; a coordinate that is not given (2147483647) stays.
void ExtendRectToCellCorners(int32_t &x1, int32_t &y1, int32_t &x2, int32_t &y2);

// ---- Helper labels ----

// The value after a helper label: integer 0, item code 3, text 14 (Value holds the text's
// word) or real 15.
struct TLabelValue {
    TValueKind Kind = KindInteger;
    double Value = 0.0;
};

// The text a label compares by: a literal's text without its kind character, or the value
// part of a value icon's name entry.
ShortString LabelText(TIconCode code);
// Whether a call's value a finds the label of value b.
bool LabelValuesEqual(const TLabelValue &a, const TLabelValue &b);

} // namespace tamrie
