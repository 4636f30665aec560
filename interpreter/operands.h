// One operand of a numeric expression turned into a number: digits and number literals, named
// constants, variables and array elements, and the built-in values, sensors and functions of
// the language. The numeric expression machinery calls it once for every operand; it never
// sees operators except a sign standing directly in front of an operand.
#pragma once

#include <cstdint>

#include "core/program_buffer.h"
#include "language/exp_tree.h"
#include "platform/state.h"

namespace tamrie {

// The rounding setting of the real function, kept for the whole process (not per run).
struct TOperandState {
    int32_t RoundPrecision = 0;
    uint8_t SignificantRounding = 0;
};

inline TOperandState &OperandState() { return Current<TOperandState>(); }

// The operand at RunPos, with mode 1 suppressing the date/time unit after it. Its kind: 0
// integer, 1 the word is no operand (value untouched), 2 bad (ProgramErrorCode and
// NumberStartPos say why and where), 14 text, 15 real, 16 date and time, or a time or date
// kind. RunPos ends on the operand's last word.
TValueKind EvaluateOperand(uint8_t mode, double &value);

// The real function (FceFunctionSet) at RunPos: the character's packed state, or a selector and x.
TValueKind RealFunction(double &value);

// Selector s of the real function on x (x of kind xKind): 15 or 0 by the selector, 2 for a
// selector outside 1..10 or an impossible operation.
TValueKind ComputeRealFunction(int32_t selector, double x, TValueKind xKind, double &value);

// The value of a named constant (banks 202, 205, 208): the number its icon-name entry holds;
// 0 for bank 202, 15 for 205; a text constant gives 2.
TValueKind ConstantValue(double &value, TIconCode code);

// The size icon FileLength (bytes) or the count icon FileCount (records, or folder entries) at
// RunPos: doubled, sub-folders count too; then a folder chain with the kind of entries and an
// attribute mask, or a file number with an optional record position (the bytes of the value there,
// or the fields of the record). RunPos ends on the last word read.
TValueKind ReadFileSizeValue(double &value);

// The file icon (Files) at RunPos as an operand: the record at the position after the file
// number, or whether the file exists. RunPos ends on the last word read.
TValueKind FileOperandValue(double &value);

} // namespace tamrie
