// The interpreter's side of the numeric expression tree: its reading position, its token
// reader and the computation of operand leaves, over the interpreter's token reader.
#pragma once

#include "language/operand_reader.h"

namespace tamrie {

class TInterpreterOperandReader final : public IOperandReader {
public:
    int32_t &RunPos() override;
    int32_t &RunItemsLeft() override;
    TValueKind ReadNumericTreeToken(TExpValue &token) override;
    TValueKind ReadTreeToken(uint8_t mode, TExpValue &token, int32_t &startPos, int32_t &startItemsLeft) override;
    TValueKind EvalNumericOperand(uint8_t mode, double &value) override;
    TValueKind EvalConditionOperand(double &value) override;
    void NextToken() override;
    TValueKind ReadNumericLiteral(int32_t pos, double &value, int32_t &lastPos) override;
};

struct TInterpreterReaderHolder {
    TInterpreterOperandReader Reader;
};

// Makes the interpreter's reader the one the numeric tree and the describers use.
void InstallInterpreterOperandReader();


} // namespace tamrie
