// The expression engine bound to the icons of the language: brackets, signs, prefix operators
// and the table of 25 operators with their priorities and text spellings; the rules by which
// value kinds combine; the arithmetic both program trees share.
#pragma once

#include <cstdint>

#include "core/command_codes.h"
#include "core/program_buffer.h"
#include "language/exp_tree.h"

namespace tamrie {

struct TOperatorInfo {
    TIconCode code;
    int priority;
    const char *spelling;
    bool prefix;
};

// The entry of an operator code; null for a code outside the table.
const TOperatorInfo *FindOperator(TIconCode code);
// 0 for "(" and every code outside the table.
int OperatorPriority(TIconCode code);

// Kinds that count as known constants when folding: all but 1, 2, 3 and 8 (and none above 16).
bool IsNumericKind(TValueKind kind);

TValueKind CombineValueKinds(TValueKind a, TValueKind b);
bool KindTakesPrecedence(TValueKind a, TValueKind b);
int32_t ArithmeticShiftRight32(int32_t value, int64_t count);
bool IsFormatOrFontCode(TIconCode code);
bool IsModifierKey(int32_t virtualKey);

// Why an operation could not be computed.
enum class TArithmeticFault : uint8_t { None, ZeroDivide, Impossible };

// Operator `item` (code mod 1000) on a and b by the numeric tree's rules; with integerDivide,
// "/" divides as 64-bit integers. Never raises: a division by zero, an overflow or a number
// that has no whole-number form give a fault and 0.
double ComputeBinary(int item, double a, double b, bool integerDivide, TArithmeticFault &fault);
// Trunc toward zero as a 64-bit integer; false when the number has none. Inline: every whole
// result of an expression passes here.
inline bool TruncToInt64(double x, int64_t &out)
{
    // -2^63 is exact as a double; 2^63 is the first value past the range (a NaN fails both).
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0))
        return false;
    out = static_cast<int64_t>(x);
    return true;
}

class tProgExpTree : public tExpTree {
protected:
    bool IsPrefix(TExpValue &token, bool convertSign) override;
    bool IsSign(const TExpValue &token) override;
    bool IsBinaryOperator(const TExpValue &token) override;
    bool IsOpenBracket(const TExpValue &token) override;
    bool IsCloseBracket(const TExpValue &token) override;
    bool IsOperand(const TExpValue &token) override;
    bool BindsTighter(const TExpValue &op, const TExpValue &parentOp) override;
    TExpValuePtr CopyValue(const TExpValue *value) override;
    void FreeValue(TExpValuePtr &value) override;
    bool TakeOperandQuota(const TExpValue &token, const TQuotaCell &cell, TQuotaCell &newCell) override;

    static TExpValuePtr NewValue() { return std::make_unique<TExpValue>(); }
};

} // namespace tamrie
