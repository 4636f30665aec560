// A stand-in for the interpreter's side of the numeric tree, over the document's program:
// digits (with a decimal point) are numeric operands, CmdHide is a condition that holds and
// CmdUnhide one that does not; the operator icons of the table and the brackets are tokens, the
// comparison pairs folded. It counts the operands it computes.
#pragma once

#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "language/operand_reader.h"
#include "language/prog_exp_tree.h"

namespace tamrie {

class OperandReaderDouble : public IOperandReader {
public:
    int32_t pos = 0;
    int32_t itemsLeft = 0;
    std::vector<int32_t> computed; // positions of the operands computed, in order
    bool abortOnCondition = false;

    int32_t &RunPos() override { return pos; }
    int32_t &RunItemsLeft() override { return itemsLeft; }

    void Start(int32_t at)
    {
        pos = at;
        itemsLeft = ProgramBuffer().count - at;
    }

    TValueKind ReadNumericTreeToken(TExpValue &token) override
    {
        NextToken();
        TIconCode code = ProgramBuffer().at(pos) & 0xFFFFFF;
        token.code = code;
        if (IsNumberIcon(code)) {
            token.operatorFlag = 0;
            token.leafKind = 15;
            token.value = pos;
            while (IsNumberIcon(ProgramBuffer().at(pos + 1)))
                NextToken();
            return 15;
        }
        if (code == CmdHide || code == CmdUnhide) {
            token.operatorFlag = 0;
            token.leafKind = 2;
            token.value = pos;
            return 2;
        }
        if (code == ParenOpen || code == ParenClose)
            return 3;
        if (code == CmdLess || code == CmdGreater) {
            TIconCode next = ProgramBuffer().at(pos + 1);
            if (next == CmdEqual || (code == CmdLess && next == CmdGreater)) {
                token.code = next == CmdEqual ? (code == CmdLess ? LessOrEqualOp : GreaterOrEqualOp) : NotEqualOp;
                NextToken();
            }
            return 3;
        }
        return FindOperator(code) ? 3 : 1;
    }

    TValueKind EvalNumericOperand(uint8_t, double &value) override
    {
        computed.push_back(pos);
        int32_t last = pos;
        TValueKind kind = ReadNumericLiteral(pos, value, last);
        pos = last;
        return kind;
    }

    TValueKind EvalConditionOperand(double &value) override
    {
        computed.push_back(pos);
        if (abortOnCondition)
            throw ERunAborted();
        value = ProgramBuffer().at(pos) == CmdHide ? 1 : 0;
        return KindInteger;
    }

    void NextToken() override
    {
        pos += 1;
        itemsLeft -= 1;
    }

    TValueKind ReadNumericLiteral(int32_t at, double &value, int32_t &lastPos) override
    {
        value = 0;
        TValueKind kind = KindInteger;
        double divisor = 0;
        int32_t i = at;
        for (; IsNumberIcon(ProgramBuffer().at(i)); ++i) {
            TIconCode c = ProgramBuffer().at(i);
            if (c == DecimalPointIcon) {
                kind = KindReal;
                divisor = 10;
            } else if (divisor > 0) {
                value += (c - DigitZero) / divisor;
                divisor *= 10;
            } else {
                value = value * 10 + (c - DigitZero);
            }
        }
        lastPos = i - 1;
        return i == at ? KindNone : kind;
    }

private:
    static bool IsNumberIcon(TIconCode c) { return (c >= DigitZero && c <= DigitNine) || c == DecimalPointIcon; }
};

} // namespace tamrie
