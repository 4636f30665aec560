/*
 * Turns the expression at ScanPos into a line of text, and into a number where its operands are
 * constants. ExpressionToText goes through RememberedReading to ReadExpression, which runs a
 * tHintExpTree; the parser then pulls tokens through ReadToken and combines them through
 * ApplyBinary and ApplyUnary. Text made by one operator becomes an operand of the next, so the
 * line grows from the leaves upwards. Reading works on the shared token state, so ScanPos must
 * stand on the first icon of the expression on entry.
 */
#include "language/hint_exp_tree.h"

#include <cstdio>
#include <string>

#include "core/document.h"
#include "core/icon_name_table.h"
#include "core/shared_helpers.h"
#include "language/argument_text.h"
#include "language/num_exp_tree.h"
#include "language/operand_reader.h"
#include "language/reading_memory.h"
#include "language/scanner.h"
#include "language/stack_guard.h"
#include "core/token_state.h"
#include "language/value_text.h"

namespace tamrie {

namespace {

bool IsHintOperator(TIconCode code)
{
    switch (code) {
    case TimesOp: case CmdAnd: case CmdOr: case CmdNot: case PlusOp: case MinusOp:
    case CmdEqual: case DivideOp: case ModuloOp: case FceReal: case UnaryMinus: case UnaryPlus:
    case BitAnd: case BitOr: case BitNot: case ShiftLeft: case ShiftRight: case ShiftRightLogical:
    case BitXor: case CmdExclusiveOr:
        return true;
    default:
        return false;
    }
}

// The text a value operand shows when it is no constant: the name of a value icon, else a
// placeholder (the statement renderers draw such operands from their icons instead).
ShortString OperandText(TIconCode code)
{
    // A code splits into a bank and an item by thousands: 201076 is item 76 of bank 201.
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
    // The step comes before the reading, so a caller starts with ScanPos one icon before the first
    // token.
    s.ScanPos += 1;
    position = s.ScanPos;
    text.clear();
    // 15 marks a token that is no operand; the operand cases below set it to 0.
    operatorFlag = 15;
    value = 0;
    token = 0;
    if (StackLow()) {
        s.ScanPos += 1;
        return KindNone;
    }
    ScanIcon();
    TTokenClass cls = s.TokenClass;
    // This code is read as a state query whatever class the scanner gave it, so that it takes the
    // path through PassConditionOperand.
    if (s.TokenCode == AniIDDef)
        cls = TokenStateQuery;
    switch (cls) {
    case TokenNumberPart:
    case TokenNumeric: {
        operatorFlag = 0;
        token = s.TokenCode;
        s.ScanValue = 0;
        TValueKind kind = ClassifyValueAt();
        value = s.ScanValue;
        if (kind == KindRunTime) {
            // The operand's own words, from its first icon to its last.
            const int32_t last = s.ScanPos;
            // The renderer gets the operand's start in position and finds ScanPos one behind its
            // last icon. Afterwards ScanPos goes back to the last icon and is scanned again, so
            // that the token state matches it and the next call steps on to the following token.
            s.ScanPos = last + 1;
            RenderExpressionText(text, kind, position, 0);
            s.ScanPos = last;
            ScanIcon();
        }
        return kind;
    }
    case TokenStateQuery:
    case TokenItem:
    case TokenPosition:
    case TokenText:
        operatorFlag = 0;
        token = s.TokenCode;
        PassConditionOperand();
        text = ShortString("<cond>");
        return KindRunTime;
    case TokenOpenParen:
    case TokenCloseParen:
        token = s.TokenCode;
        return KindRunTime;
    default:
        break;
    }
    const TIconCode code = s.TokenCode;
    // Comparisons of two icons become one token: "<" and "=" give LessOrEqualOp, "<" and ">" give
    // NotEqualOp. ScanPos then rests on the second icon. The order counts: ">" followed by "<" is
    // no pair, and the scan goes back to the first icon so that the second is read as a token of
    // its own.
    if (code == CmdLess || code == CmdGreater) {
        const int32_t at = s.ScanPos;
        ScanNext();
        if (s.TokenCode == CmdEqual) {
            token = code == CmdLess ? LessOrEqualOp : GreaterOrEqualOp;
        } else if (code == CmdLess && s.TokenCode == CmdGreater) {
            token = NotEqualOp;
        } else {
            s.ScanPos = at;
            ScanIcon();
            token = code;
        }
        return KindRunTime;
    }
    if (IsHintOperator(code)) {
        token = code;
        return KindRunTime;
    }
    // Any other icon ends the expression, as the null token that ReadToken makes of this kind.
    return KindNone;
}

ShortString tHintExpTree::ValueToText(const TExpValue *value)
{
    if (!value)
        return ShortString("???");
    switch (value->valueKind) {
    case KindInteger:
        return WholeNumberText(value->value);
    case KindNone:
        return {};
    case KindReal:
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
    // Stored before the test for the end, because ReadExpression needs the position of the very
    // token that ended the expression.
    lastPosition_ = position;
    if (kind == KindNone)
        return nullptr;
    TExpValuePtr token = NewValue();
    token->code = code;
    token->operatorFlag = flag;
    token->value = value;
    token->valueKind = kind;
    // Operators and brackets are of kind 3 as well, so the flag is tested too: they get no text
    // here, and their spelling is looked up when they are applied.
    if (flag == 0 && kind == KindRunTime)
        token->text = std::make_unique<ShortString>(text.empty() ? OperandText(code) : text);
    return token;
}

TExpValuePtr tHintExpTree::ApplyBinary(const TExpValue &op, const TExpValue *left, const TExpValue *right)
{
    TExpValuePtr result = NewValue();
    if (mode_ == 0)
        return result;
    if (!left || !right) {
        result->valueKind = KindBad;
        return result;
    }
    // Two numeric operands are folded into a constant; with any other kind on either side the
    // operator is written out as text.
    if (IsNumericKind(left->valueKind) && IsNumericKind(right->valueKind)) {
        const int item = op.code % 1000;
        const bool real = left->valueKind == KindReal || right->valueKind == KindReal;
        TArithmeticFault fault = TArithmeticFault::None;
        double value = ComputeBinary(item, left->value, right->value, !real, fault);
        int64_t whole = 0;
        // Without a real operand the result is cut to a whole number, so 3.5 would be kept as 3.
        // One that TruncToInt64 cannot convert counts as a fault and gives kind 2 with value 0.
        if (fault == TArithmeticFault::None && !real) {
            if (TruncToInt64(value, whole))
                value = static_cast<double>(whole);
            else
                fault = TArithmeticFault::Impossible;
        }
        const TIconCode word = CommandCodeBase + static_cast<TIconCode>(item);
        // Comparisons and logical operators answer with a truth value, so their result stays an
        // integer even over reals: 1.5 < 2.5 is shown as a whole number, while a sum of the two is
        // shown as a real.
        const bool logical = word == CmdEqual || word == CmdLess || word == CmdGreater || word == LessOrEqualOp ||
                             word == GreaterOrEqualOp || word == NotEqualOp || word == CmdAnd || word == CmdOr ||
                             word == CmdExclusiveOr;
        if (fault != TArithmeticFault::None) {
            result->valueKind = KindBad;
            result->value = 0;
        } else {
            result->valueKind = (real && !logical) ? KindReal : KindInteger;
            result->value = value;
        }
        return result;
    }
    // A constant side is rendered here, at the moment it meets one that is not: an integer 3
    // joined to "<cond>" gives "3", the operator's spelling and "<cond>" in one string.
    const TOperatorInfo *info = FindOperator(op.code);
    ShortString text = ValueToText(left);
    text += ShortString(info ? info->spelling : " ");
    text += ValueToText(right);
    result->valueKind = KindRunTime;
    result->text = std::make_unique<ShortString>(text);
    return result;
}

TExpValuePtr tHintExpTree::ApplyUnary(const TExpValue &op, const TExpValue *operand)
{
    TExpValuePtr result = NewValue();
    if (mode_ == 0)
        return result;
    if (!operand) {
        result->valueKind = KindBad;
        return result;
    }
    if (IsNumericKind(operand->valueKind)) {
        // The kind starts as the operand's and ComputeUnary changes it where the operator demands,
        // so a negated integer stays an integer and a negated real stays a real.
        TValueKind kind = operand->valueKind;
        double value = 0;
        ComputeUnary(op.code % 1000, operand->value, value, kind);
        result->valueKind = kind;
        result->value = kind == KindBad ? 0 : value;
        return result;
    }
    const TOperatorInfo *info = FindOperator(op.code);
    ShortString text(info ? info->spelling : "");
    text += ValueToText(operand);
    result->valueKind = KindRunTime;
    result->text = std::make_unique<ShortString>(text);
    return result;
}

namespace {

TValueKind ReadExpression(ShortString &text, int maxLength, bool stopAtOperand, uint8_t mode, double &value)
{
    TTokenState &s = TokenState();
    value = 0;
    TStackStep step;
    tHintExpTree tree(mode);
    // ReadHintToken moves on before it reads, so one step back makes the first token the icon at
    // the original ScanPos.
    s.ScanPos -= 1;
    TExpValuePtr result = tree.Parse(stopAtOperand);
    text = tree.ValueToText(result.get());
    text.truncate(maxLength);
    if (!result) {
        ScanNext();
        return KindBad;
    }
    // After a stop at an operand, ScanPos is still on the last icon of the expression and needs
    // one step more. Otherwise the token that ended the expression has already been read, perhaps
    // over several icons, and ScanPos returns to its first one.
    if (tree.stopped())
        s.ScanPos += 1;
    else
        s.ScanPos = tree.lastPosition();
    value = result->value;
    return result->valueKind;
}

} // namespace

TValueKind ExpressionToText(ShortString &text, int maxLength, bool stopAtOperand, uint8_t mode,
                            double &value)
{
    // The key holds the start position and each argument that shapes the result. A new parameter
    // that changes the text, kind or value must join it, or one reading could be taken for
    // another.
    const TReadingKey key{TReadingKind::Expression, TokenState().ScanPos, 0, maxLength, stopAtOperand ? 1 : 0, mode};
    return RememberedReading(key, text, value, [&](ShortString &out, double &number) {
        return ReadExpression(out, maxLength, stopAtOperand, mode, number);
    });
}

} // namespace tamrie
