#include "language/hint_exp_tree.h"

#include <cstdio>
#include <string>

#include "core/document.h"
#include "core/icon_name_table.h"
#include "core/shared_helpers.h"
#include "language/argument_text.h"
#include "language/num_exp_tree.h"
#include "language/operand_reader.h"
#include "language/scanner.h"
#include "language/stack_guard.h"
#include "core/token_state.h"
#include "language/value_text.h"

namespace tamrie {

namespace {

bool IsHintOperator(TIconCode code)
{
    switch (code) {
    case 200026: case 200037: case 200038: case 200039: case 200042: case 200043:
    case 200082: case 200086: case 200087: case 200142: case 200222: case 200223:
    case 200239: case 200240: case 200241: case 200242: case 200243: case 200244:
    case 200287: case 200288:
        return true;
    default:
        return false;
    }
}

// The text a value operand shows when it is no constant: the name of a value icon, else a
// placeholder (the statement renderers draw such operands from their icons instead).
ShortString OperandText(TIconCode code)
{
    const int bank = code / 1000;
    const int item = code % 1000;
    if (IsNamedIcon(bank, item)) {
        ShortString name = IconEntryName(Document().IconNames.entry(bank, item));
        if (!name.empty())
            return name;
    }
    return ShortString("<val>");
}

} // namespace

TValueKind ReadHintToken(ShortString &text, uint8_t &operatorFlag, int32_t &position, double &value,
                         int32_t &token)
{
    TTokenState &s = TokenState();
    s.ScanPos += 1;
    position = s.ScanPos;
    text.clear();
    operatorFlag = 15;
    value = 0;
    token = 0;
    if (StackLow()) {
        s.ScanPos += 1;
        return 1;
    }
    ScanIcon();
    TTokenClass cls = s.TokenClass;
    if (s.TokenCode == 200061)
        cls = 2;
    switch (cls) {
    case 0:
    case 15: {
        operatorFlag = 0;
        token = s.TokenCode;
        s.ScanValue = 0;
        TValueKind kind = ClassifyValueAt();
        value = s.ScanValue;
        if (kind == 3) {
            // The operand's own words, from its first icon to its last.
            const int32_t last = s.ScanPos;
            s.ScanPos = last + 1;
            RenderExpressionText(text, kind, position, 0);
            s.ScanPos = last;
            ScanIcon();
        }
        return kind;
    }
    case 2:
    case 4:
    case 6:
    case 21:
        operatorFlag = 0;
        token = s.TokenCode;
        PassConditionOperand();
        text = ShortString("<cond>");
        return 3;
    case 13:
    case 14:
        token = s.TokenCode;
        return 3;
    default:
        break;
    }
    const TIconCode code = s.TokenCode;
    if (code == 200083 || code == 200084) {
        const int32_t at = s.ScanPos;
        ScanNext();
        if (s.TokenCode == 200082) {
            token = code == 200083 ? LessOrEqualOp : GreaterOrEqualOp;
        } else if (code == 200083 && s.TokenCode == 200084) {
            token = NotEqualOp;
        } else {
            s.ScanPos = at;
            ScanIcon();
            token = code;
        }
        return 3;
    }
    if (IsHintOperator(code)) {
        token = code;
        return 3;
    }
    return 1;
}

ShortString tHintExpTree::ValueToText(const TExpValue *value)
{
    if (!value)
        return ShortString("???");
    switch (value->valueKind) {
    case 0:
        return WholeNumberText(value->value);
    case 1:
        return {};
    case 15:
        return RealToText(value->value);
    default:
        return value->text ? *value->text : ShortString("???");
    }
}

TExpValuePtr tHintExpTree::ReadToken(TQuotaCell &quota)
{
    quota = {};
    ShortString text;
    uint8_t flag = 15;
    int32_t position = 0;
    double value = 0;
    int32_t code = 0;
    TValueKind kind = ReadHintToken(text, flag, position, value, code);
    lastPosition_ = position;
    if (kind == 1)
        return nullptr;
    TExpValuePtr token = NewValue();
    token->code = code;
    token->operatorFlag = flag;
    token->value = value;
    token->valueKind = kind;
    if (flag == 0 && kind == 3)
        token->text = std::make_unique<ShortString>(text.empty() ? OperandText(code) : text);
    return token;
}

TExpValuePtr tHintExpTree::ApplyBinary(const TExpValue &op, const TExpValue *left, const TExpValue *right)
{
    TExpValuePtr result = NewValue();
    if (mode_ == 0)
        return result;
    if (!left || !right) {
        result->valueKind = 2;
        return result;
    }
    if (IsNumericKind(left->valueKind) && IsNumericKind(right->valueKind)) {
        const int item = op.code % 1000;
        const bool real = left->valueKind == 15 || right->valueKind == 15;
        TArithmeticFault fault = TArithmeticFault::None;
        double value = ComputeBinary(item, left->value, right->value, !real, fault);
        int64_t whole = 0;
        if (fault == TArithmeticFault::None && !real) {
            if (TruncToInt64(value, whole))
                value = static_cast<double>(whole);
            else
                fault = TArithmeticFault::Impossible;
        }
        const bool logical = item == 82 || item == 83 || item == 84 || item == 703 || item == 704 ||
                             item == 705 || item == 37 || item == 38 || item == 288;
        if (fault != TArithmeticFault::None) {
            result->valueKind = 2;
            result->value = 0;
        } else {
            result->valueKind = (real && !logical) ? 15 : 0;
            result->value = value;
        }
        return result;
    }
    const TOperatorInfo *info = FindOperator(op.code);
    ShortString text = ValueToText(left);
    text += ShortString(info ? info->spelling : " ");
    text += ValueToText(right);
    result->valueKind = 3;
    result->text = std::make_unique<ShortString>(text);
    return result;
}

TExpValuePtr tHintExpTree::ApplyUnary(const TExpValue &op, const TExpValue *operand)
{
    TExpValuePtr result = NewValue();
    if (mode_ == 0)
        return result;
    if (!operand) {
        result->valueKind = 2;
        return result;
    }
    if (IsNumericKind(operand->valueKind)) {
        TValueKind kind = operand->valueKind;
        double value = 0;
        ComputeUnary(op.code % 1000, operand->value, value, kind);
        result->valueKind = kind;
        result->value = kind == 2 ? 0 : value;
        return result;
    }
    const TOperatorInfo *info = FindOperator(op.code);
    ShortString text(info ? info->spelling : "");
    text += ValueToText(operand);
    result->valueKind = 3;
    result->text = std::make_unique<ShortString>(text);
    return result;
}

TValueKind ExpressionToText(ShortString &text, int maxLength, bool stopAtOperand, uint8_t mode,
                            double &value)
{
    TTokenState &s = TokenState();
    value = 0;
    TStackStep step;
    tHintExpTree tree(mode);
    s.ScanPos -= 1;
    TExpValuePtr result = tree.Parse(stopAtOperand);
    text = tree.ValueToText(result.get());
    text.truncate(maxLength);
    if (!result) {
        ScanNext();
        return 2;
    }
    if (tree.stopped())
        s.ScanPos += 1;
    else
        s.ScanPos = tree.lastPosition();
    value = result->value;
    return result->valueKind;
}

} // namespace tamrie
