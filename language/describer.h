// What every describer shares: the kinds that carry a number, and the mark of a faulty piece.
#pragma once

#include "language/exp_tree.h"
#include "language/scanner.h"
#include "language/stack_guard.h"

namespace tamrie {

// Kinds for which a value reader leaves the value's number in ScanValue:
// 0, 4, 5, 6, 7, 9 to 16 (1, 2, 3, 8 and 17 and above carry none).
inline bool NumericKinds(TValueKind kind)
{
    switch (kind) {
    case KindInteger: case KindHours: case KindHoursMinutes: case KindHoursMinutesSeconds: case KindMilliseconds:
    case KindYear: case KindYearMonth: case KindYearMonthDay: case KindClockTime: case KindDate: case KindText:
    case KindReal: case KindDateTime:
        return true;
    default:
        return false;
    }
}

} // namespace tamrie
