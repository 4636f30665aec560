// Value formats: the short texts that say how a number or a date and time is written
// ("<" left, "+" centre, ">" right; then "@" text, "*" items, "." number or "&" date and time,
// and the pattern). The locale values come from LocaleSettings().
#pragma once

#include <cstdint>
#include <string>

#include "platform/short_string.h"

namespace tamrie {

// The first "&" gives 7, "*" 5, "." 6, "@" 4; 4 when none occurs.
uint8_t GetFormatKind(const ShortString &format);

// A number (kind 6) or a date and time in days (kind 7) written by the format's pattern; any
// other kind gives an empty text.
ShortString ApplyValueFormat(const ShortString &format, double value);

// The clock's local date and time in days since 30 December 1899, the time of day as the
// fraction.
double NowInDays();

// The decimal digits of |value| truncated, with "0" in front up to width characters.
std::string ZeroPadNumber(double value, int width);

// The decimal text of the truncated value with its sign, with blanks in front up to width
// characters.
std::string SpacePadNumber(double value, int width);

// 10 raised to n by n multiplications; 1 for n of 0 or less. Past 10^18 the product wraps
// around 2^64 instead of overflowing.
int64_t PowerOfTen(int n);

// The decimal logarithm, and 10 raised to a real power.
double Log10(double x);
double Pow10(double x);

// The date after the locale's short date format ("d.m.yyyy" when that is empty), at most 20
// characters: runs of d, m, y (either case) give the day, month and year zero-padded to the
// run's length (a run of y the year's last digits, the whole year from four on), a run of "."
// the date separator as often, any other run itself.
ShortString FormatDateText(int year, int month, int day);

// x rounded to `digits` significant digits, halves to even: kind 0 when the value is whole at
// that precision, 15 when it is not, 2 (and 0) when the arithmetic fails.
uint8_t RoundToSignificantDigits(double &result, int digits, double x);

// The text of a value written without a format: kind 6 the general number form, kind 7 the
// short date and the long time (only the time when the day part is 0; empty when the value
// is no date). Other kinds give false and leave the text.
bool DefaultValueText(uint8_t kind, double value, ShortString &text);

} // namespace tamrie
