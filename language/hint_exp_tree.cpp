#include "language/hint_exp_tree.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>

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
        return KindNone;
    }
    ScanIcon();
    TTokenClass cls = s.TokenClass;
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
    lastPosition_ = position;
    if (kind == KindNone)
        return nullptr;
    TExpValuePtr token = NewValue();
    token->code = code;
    token->operatorFlag = flag;
    token->value = value;
    token->valueKind = kind;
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
    if (IsNumericKind(left->valueKind) && IsNumericKind(right->valueKind)) {
        const int item = op.code % 1000;
        const bool real = left->valueKind == KindReal || right->valueKind == KindReal;
        TArithmeticFault fault = TArithmeticFault::None;
        double value = ComputeBinary(item, left->value, right->value, !real, fault);
        int64_t whole = 0;
        if (fault == TArithmeticFault::None && !real) {
            if (TruncToInt64(value, whole))
                value = static_cast<double>(whole);
            else
                fault = TArithmeticFault::Impossible;
        }
        const TIconCode word = CommandCodeBase + static_cast<TIconCode>(item);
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

// One expression read inside the outermost reading: what it gave and what it left in the
// token state. An operand is passed over and then rendered, and each does it for the operands
// nested in it, so without remembering, a reading would take time exponential in the nesting.
struct TRememberedReading {
    ShortString text;
    TValueKind kind = KindNone;
    double value = 0;
    // How much deeper than its start the reading went.
    int32_t depthUsed = 0;
    TTokenState after;
    // Which fields the reading changed: only those are given back.
    bool scanValue = false, scanText = false, valueText = false, firstBad = false, lastKind = false,
         rangeEnd = false;
};

struct TReadingKey {
    int32_t pos;
    int32_t maxLength;
    bool stopAtOperand;
    uint8_t mode;
    bool operator==(const TReadingKey &) const = default;
};

struct TReadingKeyHash {
    size_t operator()(const TReadingKey &k) const
    {
        return std::hash<int64_t>()((int64_t(k.pos) << 20) ^ (int64_t(k.maxLength) << 2) ^ (k.stopAtOperand ? 2 : 0) ^
                                    k.mode);
    }
};

struct TExpressionReadings {
    // Readings nested in the outermost one; the program cannot change while it lasts.
    int32_t Nesting = 0;
    std::unordered_map<TReadingKey, TRememberedReading, TReadingKeyHash> Readings;
};

TExpressionReadings &ExpressionReadings() { return Current<TExpressionReadings>(); }

TRememberedReading Remember(const TTokenState &before, const TTokenState &after)
{
    TRememberedReading r;
    r.after = after;
    r.scanValue = after.ScanValue != before.ScanValue;
    r.scanText = after.ScanText != before.ScanText;
    r.valueText = after.ValueText != before.ValueText;
    r.firstBad = after.FirstBadPos != before.FirstBadPos;
    r.lastKind = after.LastValueKind != before.LastValueKind;
    r.rangeEnd = after.TargetEndsWithRange != before.TargetEndsWithRange;
    return r;
}

void GiveBack(const TRememberedReading &r, TTokenState &s)
{
    s.TokenCode = r.after.TokenCode;
    s.TokenClass = r.after.TokenClass;
    s.ScanPos = r.after.ScanPos;
    if (r.scanValue)
        s.ScanValue = r.after.ScanValue;
    if (r.scanText)
        s.ScanText = r.after.ScanText;
    if (r.valueText)
        s.ValueText = r.after.ValueText;
    if (r.firstBad)
        s.FirstBadPos = r.after.FirstBadPos;
    if (r.lastKind)
        s.LastValueKind = r.after.LastValueKind;
    if (r.rangeEnd)
        s.TargetEndsWithRange = r.after.TargetEndsWithRange;
}

// Keeps count of the readings nested in each other, and forgets what they read when the
// outermost one ends.
class TReadingNest {
public:
    TReadingNest(TExpressionReadings &memo, TStackBudget &budget)
        : memo_(memo), budget_(budget), deepestBefore_(budget.Deepest)
    {
        ++memo_.Nesting;
        budget_.Deepest = budget_.Depth;
    }
    ~TReadingNest()
    {
        budget_.Deepest = std::max(budget_.Deepest, deepestBefore_);
        if (--memo_.Nesting == 0)
            memo_.Readings.clear();
    }
    TReadingNest(const TReadingNest &) = delete;
    TReadingNest &operator=(const TReadingNest &) = delete;

private:
    TExpressionReadings &memo_;
    TStackBudget &budget_;
    int32_t deepestBefore_;
};

TValueKind ReadExpression(ShortString &text, int maxLength, bool stopAtOperand, uint8_t mode, double &value)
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
        return KindBad;
    }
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
    TTokenState &s = TokenState();
    TStackBudget &budget = StackBudget();
    TExpressionReadings &memo = ExpressionReadings();
    const bool remember = ExpressionReadingOptions().Remember;
    const TReadingKey key{s.ScanPos, maxLength, stopAtOperand, mode};
    if (remember && memo.Nesting > 0) {
        const auto found = memo.Readings.find(key);
        // Only where the nesting budget cannot run out on the way does it read the same again.
        if (found != memo.Readings.end() && budget.Depth + found->second.depthUsed < budget.Limit) {
            GiveBack(found->second, s);
            // The readings around this one went as deep as it did the first time.
            budget.Deepest = std::max(budget.Deepest, budget.Depth + found->second.depthUsed);
            text = found->second.text;
            value = found->second.value;
            return found->second.kind;
        }
    }
    const TTokenState before = s;
    const int32_t spentBefore = budget.SpentCount;
    const int32_t start = budget.Depth;
    const TReadingNest nest(memo, budget);
    const TValueKind kind = ReadExpression(text, maxLength, stopAtOperand, mode, value);
    // A reading cut short by the spent budget would read further from a shallower place.
    if (remember && budget.SpentCount == spentBefore && memo.Nesting > 1) {
        TRememberedReading r = Remember(before, s);
        r.text = text;
        r.kind = kind;
        r.value = value;
        r.depthUsed = budget.Deepest - start;
        memo.Readings.insert_or_assign(key, std::move(r));
    }
    return kind;
}

} // namespace tamrie
