/*
 * Evaluates expressions to numbers while reading them through the operand reader. EvaluateNumber
 * runs a tNumExpTree: ReadToken fetches tokens, EvaluateLeaf computes operands that so far hold
 * just a program position, and ApplyBinary and ApplyUnary combine the values. Failures travel
 * upwards as kind 2, and arithmetic faults are also noted in the shared evaluation errors. Tokens
 * and leaves use the same reader, so its position and its count of remaining items must be kept in
 * step.
 */
#include "language/num_exp_tree.h"

#include "core/document.h"
#include "core/shared_helpers.h"
#include "language/evaluation_errors.h"
#include "language/operand_reader.h"
#include "language/stack_guard.h"

namespace tamrie {

// The caller passes the operand's kind in kind; signs and unlisted items leave it as it is. The
// result is false just for a BitNot whose operand does not convert to 64 bits, with value 0 and
// kind 2. Otherwise BitNot of 5 gives -6.
bool ComputeUnary(int item, double operand, double &value, TValueKind &kind)
{
    switch (CommandCodeBase + static_cast<TIconCode>(item)) {
    case CmdNot:
        value = operand == 0 ? 1 : 0;
        kind = KindInteger;
        return true;
    case PlusOp:
    case UnaryPlus:
        value = operand;
        return true;
    case MinusOp:
    case UnaryMinus:
        value = -operand;
        return true;
    case FceReal:
        value = operand;
        kind = KindReal;
        return true;
    case BitNot: {
        int64_t x = 0;
        if (!TruncToInt64(operand, x)) {
            value = 0;
            kind = KindBad;
            return false;
        }
        value = static_cast<double>(~x);
        kind = KindInteger;
        return true;
    }
    default:
        value = operand;
        return true;
    }
}

TExpValuePtr tNumExpTree::ApplyBinary(const TExpValue &op, const TExpValue *left, const TExpValue *right)
{
    TEvaluationErrors &errors = EvaluationErrors();
    // Cleared before each binary operator, so that a trapped number found afterwards belongs to
    // this one.
    if (errors.EffectsEnabled)
        errors.TrappedErrorNumber = 0;
    TExpValuePtr result = NewValue();
    if (effects_ == 0)
        return result;
    if (!left || !right) {
        result->valueKind = KindBad;
        return result;
    }
    TArithmeticFault fault = TArithmeticFault::None;
    double value = ComputeBinary(op.code % 1000, left->value, right->value, false, fault);
    const TValueKind a = left->valueKind;
    const TValueKind b = right->valueKind;
    TValueKind kind;
    if (a == KindBad || b == KindBad) {
        // The order of these tests matters. A bad side wins over everything. Two sides that are
        // each of kind 1 or 16 give a date and time, but kind 16 with an integer falls to the next
        // test and gives a real. Other pairs go to CombineValueKinds and are cut to whole numbers,
        // so 3.5 becomes 3.
        kind = KindBad;
    } else if ((a == KindNone || a == KindDateTime) && (b == KindNone || b == KindDateTime)) {
        kind = KindDateTime;
    } else if (a == KindReal || a == KindDateTime || b == KindReal || b == KindDateTime) {
        kind = KindReal;
    } else {
        kind = CombineValueKinds(a, b);
        int64_t whole = 0;
        if (fault == TArithmeticFault::None) {
            if (TruncToInt64(value, whole))
                value = static_cast<double>(whole);
            else
                fault = TArithmeticFault::Impossible;
        }
    }
    // A fault overrides the kind chosen above. Division by zero sets error code 1 and trapped
    // number -2, other faults 6 and -3; the error code is set even when effects are disabled.
    if (fault != TArithmeticFault::None) {
        const bool zero = fault == TArithmeticFault::ZeroDivide;
        errors.ProgramErrorCode = zero ? 1 : 6;
        if (errors.EffectsEnabled)
            errors.TrappedErrorNumber = zero ? -2 : -3;
        result->valueKind = KindBad;
        result->value = 0;
        return result;
    }
    result->valueKind = kind;
    result->value = value;
    return result;
}

TExpValuePtr tNumExpTree::ApplyUnary(const TExpValue &op, const TExpValue *operand)
{
    TExpValuePtr result = NewValue();
    if (!operand) {
        result->valueKind = KindBad;
        return result;
    }
    TValueKind kind = operand->valueKind;
    double value = 0;
    // The returned flag can be ignored, because a failure already shows in kind and value.
    ComputeUnary(op.code % 1000, operand->value, value, kind);
    result->valueKind = kind;
    result->value = value;
    return result;
}

bool tNumExpTree::IsShortCircuit(const TExpValue &op) { return op.code == CmdAnd || op.code == CmdOr; }

bool tNumExpTree::ShortCircuitDecides(const TExpValue &op, const TExpValue &left)
{
    // "And" is settled by a left side of 0, "or" by one of exactly 1; a left side of 5 does not
    // settle an "or".
    return (op.code == CmdAnd && left.value == 0) || (op.code == CmdOr && left.value == 1);
}

TExpValuePtr tNumExpTree::ReadToken(TQuotaCell &quota)
{
    quota = {};
    IOperandReader *reader = OperandReader();
    if (!reader)
        return nullptr;
    TExpValuePtr token = NewValue();
    // A token that ends the expression (an operand standing right after an operand, perhaps of
    // several words) leaves the reading position on its first word.
    TValueKind kind = reader->ReadTreeToken(mode_, *token, savedRunPos_, savedItemsLeft_);
    if (kind == KindNone)
        return nullptr;
    return token;
}

ShortString tNumExpTree::ValueToText(const TExpValue *value)
{
    return value ? RealToText(value->value) : ShortString("???");
}

void tNumExpTree::EvaluateLeaf(TExpValue &value)
{
    // Kind 0 means the value is final. It is set again at the end, so a second call does nothing.
    if (value.leafKind == 0)
        return;
    IOperandReader *reader = OperandReader();
    if (!reader)
        return;
    // Computing a leaf moves the reader to another place in the program; the destructor takes it
    // back even when the evaluation throws.
    struct Restore {
        IOperandReader &r;
        int32_t pos;
        int32_t left;
        ~Restore()
        {
            r.RunPos() = pos;
            r.RunItemsLeft() = left;
        }
    } restore{*reader, reader->RunPos(), reader->RunItemsLeft()};
    // Until it is computed, the leaf's value is a program position, so it must be read before the
    // number replaces it. In a program of 100 icons, a leaf at 40 has 60 items left.
    reader->RunPos() = TruncSafe(value.value);
    reader->RunItemsLeft() = ProgramBuffer().count - reader->RunPos();
    double number = 0;
    if (value.leafKind == 15)
        value.valueKind = reader->EvalNumericOperand(mode_, number);
    else
        value.valueKind = reader->EvalConditionOperand(number);
    value.value = number;
    value.leafKind = 0;
}

TValueKind EvaluateNumber(uint8_t mode, double &value, bool stopAtOperand, bool effects)
{
    value = 0;
    IOperandReader *reader = OperandReader();
    if (!reader)
        return KindBad;
    if (StackLow()) {
        // Nested deeper than the budget allows: the expression cannot be read here.
        reader->NextToken();
        return KindBad;
    }
    TStackStep step;
    tNumExpTree tree(effects ? 1 : 0, mode);
    // Starts one icon early, as the hint tree does. Position and remaining items move in opposite
    // directions, so their sum stays the same here and in the step forward below.
    reader->RunPos() -= 1;
    reader->RunItemsLeft() += 1;
    try {
        TExpValuePtr result = tree.Parse(stopAtOperand);
        if (!result) {
            reader->NextToken();
            return KindBad;
        }
        // A stop at an operand needs one step on; any other end resumes at the position saved by
        // ReadToken for the token that ended the expression.
        if (tree.stopped()) {
            reader->RunPos() += 1;
            reader->RunItemsLeft() -= 1;
        } else {
            reader->RunPos() = tree.savedRunPos();
            reader->RunItemsLeft() = tree.savedItemsLeft();
        }
        value = result->value;
        return result->valueKind;
    } catch (const ERunAborted &) {
        // An aborted run has to reach the caller, so it is not turned into a bad value like the
        // exceptions below.
        throw;
    } catch (const std::exception &) {
        EvaluationErrors().ProgramErrorCode = 6;
        reader->NextToken();
        value = 0;
        return KindBad;
    }
}

} // namespace tamrie
