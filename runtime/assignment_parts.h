// The pieces the files of the assignment statement share: its targets (assignment_targets.cpp),
// its value and store (assignment.cpp) and the short path of the plain assignment
// (plain_assignment.cpp).
#pragma once

#include <cstdint>

#include "core/command_codes.h"
#include "core/program_buffer.h"
#include "language/exp_tree.h"
#include "runtime/assignment.h"
#include "runtime/variables.h"

namespace tamrie {

// Long statements let window messages in this often (targets stored, range elements made).
inline constexpr int64_t StoresPerPump = 256;

bool IsVariableCode(TIconCode code);
// Fills node from a plain or compound slot of block; gives the component count.
int SetSlotNode(TVariableBlock &block, TVariableNode &node, TIconCode code);
// The operator of an arithmetic icon that an "=" follows in a compound assignment ("+ ="),
// -1 for any other word.
inline int ArithmeticOperatorOf(TIconCode code)
{
    switch (code) {
    case PlusOp:
        return OpAdd;
    case MinusOp:
        return OpSubtract;
    case TimesOp:
        return OpMultiply;
    case DivideOp:
        return OpDivide;
    case ModuloOp:
        return OpRemainder;
    default:
        return -1;
    }
}
// Whether the array reference at RunPos (icon and index list) is followed by an operator, so
// that it is part of a numeric expression; end, when given, is where the reference ends.
// Nothing moves.
bool ArrayOperandAhead(int32_t *end = nullptr);
// One operand of a value: a number, or a text (into text; the value is its first character).
// Kind 1 when no value stands here.
TValueKind ReadValueOperand(double &value, TStringValue &text);

} // namespace tamrie
