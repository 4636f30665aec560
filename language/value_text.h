// The kind of a value written in icons and its Polish text.
#pragma once

#include <cstdint>

#include "language/exp_tree.h"
#include "platform/short_string.h"

namespace tamrie {

// The kind of the value that starts at ScanPos, leaving ScanPos on its last icon. A number
// written with digit icons gives 0 or 15 (1 when it is no number) with its number in
// ScanValue; every other well-formed value 3, a malformed one 2.
TValueKind ClassifyValueAt();

// The text of the value from `start` up to the current ScanPos (not included), given the kind
// and number a reader gave it: a constant as its number, a bad value as "???" (marking
// ScanPos), anything else icon by icon. ScanPos is the same afterwards.
void RenderExpressionText(ShortString &text, TValueKind kind, int32_t start, double value);

// The name of the icon whose code is in TokenCode.
void CommandNameText(ShortString &text);

// The real-function value at ScanPos (FceFunctionSet): reads the selector and the second value
// and, with describe, writes their text. ScanPos ends behind the value. KindRunTime, or KindBad
// when a bracket opened before the selector is not closed.
TValueKind RealFunctionText(ShortString &text, bool describe);

// A whole number in decimal, its true value also at 2^32 and beyond.
ShortString WholeNumberText(double x);

} // namespace tamrie
