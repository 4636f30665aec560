// What the numeric expression tree needs of the interpreter: its reading position, its token
// reader for numeric expressions and the evaluation of single operands. The interpreter
// installs its implementation in OperandReaderSlot(); tests install a double.
#pragma once

#include <cstdint>

#include "interpreter/run_errors.h" // ERunAborted passes through the expression trees
#include "language/exp_tree.h"
#include "platform/service_slot.h"

namespace tamrie {

class IOperandReader {
public:
    virtual ~IOperandReader() = default;

    // The interpreter's reading position and the count of words from it to the end.
    virtual int32_t &RunPos() = 0;
    virtual int32_t &RunItemsLeft() = 0;
    // Moves the reading position on by one and reads one token of a numeric expression into
    // `token`: an operator or bracket (operatorFlag not 0, comparison pairs already folded), or
    // an operand (operatorFlag 0) whose leafKind says how it is computed (15 a numeric operand,
    // 2 a condition or file value) and whose value is the program position of its first icon,
    // the reading position then standing on its last icon. Gives the token's kind; 1 ends the
    // expression.
    virtual TValueKind ReadNumericTreeToken(TExpValue &token) = 0;
    // The same for a tree read with mode (passed on to the operands it passes over), giving
    // also the reading position and the count of words left at the token's first word: where
    // the tree puts the reading position back when the token ends the expression. The first
    // form, with the position after the token, serves readers that know of no modes.
    virtual TValueKind ReadTreeToken(uint8_t mode, TExpValue &token, int32_t &startPos, int32_t &startItemsLeft)
    {
        (void)mode;
        const TValueKind kind = ReadNumericTreeToken(token);
        startPos = RunPos();
        startItemsLeft = RunItemsLeft();
        return kind;
    }
    // The numeric operand at RunPos, with the tree's mode.
    virtual TValueKind EvalNumericOperand(uint8_t mode, double &value) = 0;
    // The condition or file value at RunPos: a file value's number, or a condition's truth as
    // 1 or 0.
    virtual TValueKind EvalConditionOperand(double &value) = 0;
    // Moves the reading position one word on.
    virtual void NextToken() = 0;
    // A number written with digit icons or a number literal at program position `pos`, read as
    // the interpreter reads it: 0 integer, 15 real, 1 not a number. lastPos gets the position of
    // the number's last icon.
    virtual TValueKind ReadNumericLiteral(int32_t pos, double &value, int32_t &lastPos) = 0;
};

// The interpreter installs its reader; nullptr while none is.
using OperandReaderSlot = TServiceSlot<IOperandReader>;
inline IOperandReader *OperandReader() { return OperandReaderSlot::current(); }

} // namespace tamrie
