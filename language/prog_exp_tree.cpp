#include "language/prog_exp_tree.h"

#include <cmath>
#include <limits>

namespace tamrie {

namespace {

constexpr TOperatorInfo Operators[] = {
    {200223, 12, " +", true},     {200222, 12, " -", true},    {200142, 12, "", true},
    {200039, 12, " !!", true},    {200241, 12, " !", true},    {200026, 11, " * ", false},
    {200086, 11, " / ", false},   {200087, 11, " % ", false},  {200042, 10, " + ", false},
    {200043, 10, " - ", false},   {200242, 9, " << ", false},  {200243, 9, " >> ", false},
    {200244, 9, " >>> ", false},  {200083, 8, " < ", false},   {200084, 8, " > ", false},
    {200703, 8, " <= ", false},   {200704, 8, " >= ", false},  {200082, 7, " = ", false},
    {200705, 7, " <> ", false},   {200239, 6, " & ", false},   {200287, 5, " ^ ", false},
    {200240, 4, " | ", false},    {200037, 3, " && ", false},  {200288, 2, " ^^ ", false},
    {200038, 1, " || ", false},
};

// The low byte of the count as a signed number: 0-63 shift, 64-127 give 0, a negative byte
// shifts by the count mod 32.
bool ShiftCount(int64_t count, int &shift)
{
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

bool IsNumericKind(TValueKind kind) { return kind <= 16 && kind != 1 && kind != 2 && kind != 3 && kind != 8; }

bool KindTakesPrecedence(TValueKind a, TValueKind) { return a != 1; }

TValueKind CombineValueKinds(TValueKind a, TValueKind b)
{
    if (a == 2 || b == 2)
        return 2;
    auto timeKind = [](TValueKind k) { return k >= 4 && k <= 7; };
    auto dateKind = [](TValueKind k) { return k >= 9 && k <= 11; };
    if ((timeKind(a) && dateKind(b)) || (dateKind(a) && timeKind(b)))
        return 0;
    if (a == 0 || a == 14 || a == 15 || a == 16)
        return (a == 15 || a == 16 || b == 1) ? a : b;
    return KindTakesPrecedence(a, b) ? a : b;
}

int32_t ArithmeticShiftRight32(int32_t value, int64_t count)
{
    return value >> static_cast<int>(static_cast<uint64_t>(count) & 31);
}

bool IsFormatOrFontCode(TIconCode code) { return code == 200079 || code == 200130; }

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
    auto truncBoth = [&]() { return TruncToInt64(a, x) && TruncToInt64(b, y); };
    switch (item) {
    case 26:
        return finite(a * b);
    case 42:
        return finite(a + b);
    case 43:
        return finite(a - b);
    case 86:
        if (integerDivide) {
            if (!truncBoth() || y == 0)
                return impossible();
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
    case 87:
        if (!truncBoth() || y == 0)
            return impossible();
        if (y == -1)
            return 0.0; // also keeps the smallest 64-bit number from overflowing
        return static_cast<double>(x % y);
    case 239:
    case 240:
    case 287:
        if (!truncBoth())
            return impossible();
        return static_cast<double>(item == 239 ? (x & y) : item == 240 ? (x | y) : (x ^ y));
    case 242:
    case 244: {
        if (!truncBoth())
            return impossible();
        int shift = 0;
        if (!ShiftCount(y, shift))
            return 0.0;
        uint64_t bits = static_cast<uint64_t>(x);
        bits = item == 242 ? bits << shift : bits >> shift;
        return static_cast<double>(static_cast<int64_t>(bits));
    }
    case 243:
        if (!truncBoth())
            return impossible();
        return ArithmeticShiftRight32(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(x))), y);
    case 82:
        return a == b ? 1 : 0;
    case 83:
        return a < b ? 1 : 0;
    case 84:
        return a > b ? 1 : 0;
    case 703:
        return a <= b ? 1 : 0;
    case 704:
        return a >= b ? 1 : 0;
    case 705:
        return a != b ? 1 : 0;
    case 37:
        return (a != 0 && b != 0) ? 1 : 0;
    case 38:
        return (a != 0 || b != 0) ? 1 : 0;
    case 288:
        return ((a != 0) != (b != 0)) ? 1 : 0;
    default:
        return 0.0; // a prefix operator standing between two operands
    }
}

bool tProgExpTree::IsPrefix(TExpValue &token, bool convertSign)
{
    switch (token.code) {
    case 200042:
    case 200043:
        if (convertSign)
            token.code = token.code == 200042 ? 200223 : 200222;
        return true;
    case 200223:
    case 200222:
    case 200039:
    case 200241:
    case 200142:
    case 200068:
        return true;
    default:
        return false;
    }
}

bool tProgExpTree::IsSign(const TExpValue &token) { return token.code == 200042 || token.code == 200043; }
bool tProgExpTree::IsBinaryOperator(const TExpValue &token) { return FindOperator(token.code) != nullptr; }
bool tProgExpTree::IsOpenBracket(const TExpValue &token) { return token.code == 200068; }
bool tProgExpTree::IsCloseBracket(const TExpValue &token) { return token.code == 200069; }
bool tProgExpTree::IsOperand(const TExpValue &token) { return token.operatorFlag == 0; }

bool tProgExpTree::BindsTighter(const TExpValue &op, const TExpValue &parentOp)
{
    return OperatorPriority(op.code) > OperatorPriority(parentOp.code);
}

TExpValuePtr tProgExpTree::CopyValue(const TExpValue *value)
{
    return value ? std::make_unique<TExpValue>(*value) : nullptr;
}

void tProgExpTree::FreeValue(TExpValuePtr &value) { value.reset(); }

bool tProgExpTree::TakeOperandQuota(const TExpValue &token, const TQuotaCell &cell, TQuotaCell &newCell)
{
    newCell = cell;
    if (token.quotaClass >= cell.size() || cell[token.quotaClass] == 0)
        return false;
    newCell[token.quotaClass] = static_cast<uint8_t>(cell[token.quotaClass] - 1);
    return true;
}

} // namespace tamrie
