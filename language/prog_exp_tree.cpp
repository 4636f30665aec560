/*
 * Holds the rules of program expressions: the operator table, the combining of value kinds, the
 * arithmetic, and the token tests by which tProgExpTree answers the tree engine. The table links
 * them, since an operator's code gives both its priority and its place as an operator.
 * ComputeBinary reports trouble through fault and returns 0, which is also an ordinary result, so
 * callers have to look at fault. No state is kept between calls; IsPrefix, however, may rewrite
 * the token it is given.
 */
#include "language/prog_exp_tree.h"

#include <cmath>
#include <limits>

namespace tamrie {

namespace {

// A higher priority binds tighter: in 2 + 3 * 4, TimesOp has 11 against 10 for PlusOp. ParenOpen
// is not listed and so gets 0, below every operator here.
constexpr TOperatorInfo Operators[] = {
    {UnaryPlus, 12, " +", true},            {UnaryMinus, 12, " -", true},           {FceReal, 12, "", true},
    {CmdNot, 12, " !!", true},              {BitNot, 12, " !", true},               {TimesOp, 11, " * ", false},
    {DivideOp, 11, " / ", false},           {ModuloOp, 11, " % ", false},           {PlusOp, 10, " + ", false},
    {MinusOp, 10, " - ", false},            {ShiftLeft, 9, " << ", false},          {ShiftRight, 9, " >> ", false},
    {ShiftRightLogical, 9, " >>> ", false}, {CmdLess, 8, " < ", false},             {CmdGreater, 8, " > ", false},
    {LessOrEqualOp, 8, " <= ", false},      {GreaterOrEqualOp, 8, " >= ", false},   {CmdEqual, 7, " = ", false},
    {NotEqualOp, 7, " <> ", false},         {BitAnd, 6, " & ", false},              {BitXor, 5, " ^ ", false},
    {BitOr, 4, " | ", false},               {CmdAnd, 3, " && ", false},             {CmdExclusiveOr, 2, " ^^ ", false},
    {CmdOr, 1, " || ", false},
};

// The low byte of the count as a signed number: 0-63 shift, 64-127 give 0, a negative byte
// shifts by the count mod 32.
bool ShiftCount(int64_t count, int &shift)
{
    // Only the low byte counts: 255 becomes -1 and shifts by 31, 256 becomes 0, and 100 lies in
    // the range that gives 0.
    int8_t low = static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint64_t>(count) & 0xFF));
    if (low < 0) {
        shift = low & 31;
        return true;
    }
    if (low >= 64)
        return false;
    shift = low;
    return true;
}

} // namespace

const TOperatorInfo *FindOperator(TIconCode code)
{
    for (const TOperatorInfo &op : Operators)
        if (op.code == code)
            return &op;
    return nullptr;
}

int OperatorPriority(TIconCode code)
{
    const TOperatorInfo *op = FindOperator(code);
    return op ? op->priority : 0;
}

bool IsNumericKind(TValueKind kind)
{
    return kind <= KindDateTime && kind != KindNone && kind != KindBad && kind != KindRunTime && kind != 8;
}

bool KindTakesPrecedence(TValueKind a, TValueKind) { return a != KindNone; }

TValueKind CombineValueKinds(TValueKind a, TValueKind b)
{
    if (a == KindBad || b == KindBad)
        return KindBad;
    auto timeKind = [](TValueKind k) { return k >= KindHours && k <= KindMilliseconds; };
    auto dateKind = [](TValueKind k) { return k >= KindYear && k <= KindYearMonthDay; };
    // A time part with a date part has no common unit, so the result is a plain whole number.
    if ((timeKind(a) && dateKind(b)) || (dateKind(a) && timeKind(b)))
        return KindInteger;
    // These general kinds give way to a more specific second kind: integer with hours gives hours,
    // integer with real gives real. Real and date-time hold their ground, and a missing second
    // kind changes nothing.
    if (a == KindInteger || a == KindText || a == KindReal || a == KindDateTime)
        return (a == KindReal || a == KindDateTime || b == KindNone) ? a : b;
    return KindTakesPrecedence(a, b) ? a : b;
}

int32_t ArithmeticShiftRight32(int32_t value, int64_t count)
{
    // The count is taken mod 32 and the sign is kept: -8 shifted by 33 moves one place and gives
    // -4.
    return value >> static_cast<int>(static_cast<uint64_t>(count) & 31);
}

bool IsFormatOrFontCode(TIconCode code) { return code == Format || code == OTFont; }

bool IsModifierKey(int32_t virtualKey) { return virtualKey >= 16 && virtualKey <= 18; }

double ComputeBinary(int item, double a, double b, bool integerDivide, TArithmeticFault &fault)
{
    fault = TArithmeticFault::None;
    auto impossible = [&fault]() {
        fault = TArithmeticFault::Impossible;
        return 0.0;
    };
    auto finite = [&](double r) { return std::isfinite(r) ? r : impossible(); };
    int64_t x = 0, y = 0;
    // Fractions are dropped before whole-number work, so 7.9 % 2.9 is computed as 7 % 2 = 1. It
    // fails for a NaN or a number outside the 64-bit range.
    auto truncBoth = [&]() { return TruncToInt64(a, x) && TruncToInt64(b, y); };
    // The operator as its whole word of the command bank.
    const TIconCode op = CommandCodeBase + static_cast<TIconCode>(item);
    switch (op) {
    case TimesOp:
        return finite(a * b);
    case PlusOp:
        return finite(a + b);
    case MinusOp:
        return finite(a - b);
    case DivideOp:
        if (integerDivide) {
            // A whole division by zero is reported as Impossible; ZeroDivide comes only from the
            // real division below.
            if (!truncBoth() || y == 0)
                return impossible();
            // The quotient would be 2^63, one past the largest 64-bit number, and the C++ division
            // would be undefined.
            if (x == std::numeric_limits<int64_t>::min() && y == -1)
                return impossible();
            return static_cast<double>(x / y);
        }
        if (b == 0) {
            // 0 / 0 is an invalid operation, not a division by zero.
            if (a == 0 || std::isnan(a))
                return impossible();
            fault = TArithmeticFault::ZeroDivide;
            return 0.0;
        }
        return finite(a / b);
    case ModuloOp:
        if (!truncBoth() || y == 0)
            return impossible();
        if (y == -1)
            return 0.0; // also keeps the smallest 64-bit number from overflowing
        // The remainder takes the sign of the left operand: -7 % 3 gives -1.
        return static_cast<double>(x % y);
    case BitAnd:
    case BitOr:
    case BitXor:
        if (!truncBoth())
            return impossible();
        return static_cast<double>(op == BitAnd ? (x & y) : op == BitOr ? (x | y) : (x ^ y));
    case ShiftLeft:
    case ShiftRightLogical: {
        if (!truncBoth())
            return impossible();
        int shift = 0;
        if (!ShiftCount(y, shift))
            return 0.0;
        // Shifting unsigned bits makes ">>>" fill with zeros from the left: -1 >>> 60 gives 15.
        uint64_t bits = static_cast<uint64_t>(x);
        bits = op == ShiftLeft ? bits << shift : bits >> shift;
        return static_cast<double>(static_cast<int64_t>(bits));
    }
    case ShiftRight:
        if (!truncBoth())
            return impossible();
        // Unlike the other two shifts, this one works on the low 32 bits of x: 4294967304 is cut
        // to 8, and shifted by 1 gives 4.
        return ArithmeticShiftRight32(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(x))), y);
    case CmdEqual:
        return a == b ? 1 : 0;
    case CmdLess:
        return a < b ? 1 : 0;
    case CmdGreater:
        return a > b ? 1 : 0;
    case LessOrEqualOp:
        return a <= b ? 1 : 0;
    case GreaterOrEqualOp:
        return a >= b ? 1 : 0;
    case NotEqualOp:
        return a != b ? 1 : 0;
    case CmdAnd:
        return (a != 0 && b != 0) ? 1 : 0;
    case CmdOr:
        return (a != 0 || b != 0) ? 1 : 0;
    case CmdExclusiveOr:
        return ((a != 0) != (b != 0)) ? 1 : 0;
    default:
        return 0.0; // a prefix operator standing between two operands
    }
}

bool tProgExpTree::IsPrefix(TExpValue &token, bool convertSign)
{
    switch (token.code) {
    case PlusOp:
    case MinusOp:
        // Turning the sign into its unary code raises its priority from 10 to 12. The token itself
        // changes, so later lookups see the unary operator.
        if (convertSign)
            token.code = token.code == PlusOp ? UnaryPlus : UnaryMinus;
        return true;
    case UnaryPlus:
    case UnaryMinus:
    case CmdNot:
    case BitNot:
    case FceReal:
    case ParenOpen:
        return true;
    default:
        return false;
    }
}

bool tProgExpTree::IsSign(const TExpValue &token) { return token.code == PlusOp || token.code == MinusOp; }
// The prefix operators of the table pass this test as well; between two operands ComputeBinary
// gives 0 for them.
bool tProgExpTree::IsBinaryOperator(const TExpValue &token) { return FindOperator(token.code) != nullptr; }
bool tProgExpTree::IsOpenBracket(const TExpValue &token) { return token.code == ParenOpen; }
bool tProgExpTree::IsCloseBracket(const TExpValue &token) { return token.code == ParenClose; }
bool tProgExpTree::IsOperand(const TExpValue &token) { return token.operatorFlag == 0; }

bool tProgExpTree::BindsTighter(const TExpValue &op, const TExpValue &parentOp)
{
    // The comparison is strict, so operators of equal priority, such as plus and minus, do not
    // bind tighter than each other.
    return OperatorPriority(op.code) > OperatorPriority(parentOp.code);
}

TExpValuePtr tProgExpTree::CopyValue(const TExpValue *value)
{
    // The copy is separate and belongs to the caller; null stays null.
    return value ? std::make_unique<TExpValue>(*value) : nullptr;
}

void tProgExpTree::FreeValue(TExpValuePtr &value) { value.reset(); }

bool tProgExpTree::TakeOperandQuota(const TExpValue &token, const TQuotaCell &cell, TQuotaCell &newCell)
{
    newCell = cell;
    // The range test has to come before the indexing. On failure newCell is an unchanged copy of
    // cell.
    if (token.quotaClass >= cell.size() || cell[token.quotaClass] == 0)
        return false;
    // Only the copy is charged: a count of 2 becomes 1 in newCell, while cell still says 2.
    newCell[token.quotaClass] = static_cast<uint8_t>(cell[token.quotaClass] - 1);
    return true;
}

} // namespace tamrie
