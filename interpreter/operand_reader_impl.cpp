#include "interpreter/operand_reader_impl.h"

#include "core/document.h"
#include "interpreter/conditions.h"
#include "interpreter/file_commands.h"
#include "interpreter/numbers.h"
#include "interpreter/operands.h"
#include "interpreter/run_errors.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "runtime/argument_readers.h"
#include "runtime/variables.h"

namespace tamrie {

int32_t &TInterpreterOperandReader::RunPos() { return TokenReaderState().RunPos; }

int32_t &TInterpreterOperandReader::RunItemsLeft() { return TokenReaderState().RunItemsLeft; }

TValueKind TInterpreterOperandReader::ReadNumericTreeToken(TExpValue &token)
{
    int32_t startPos = 0;
    int32_t startItemsLeft = 0;
    return ReadTreeToken(0, token, startPos, startItemsLeft);
}

TValueKind TInterpreterOperandReader::ReadTreeToken(uint8_t mode, TExpValue &token, int32_t &startPos,
                                                    int32_t &startItemsLeft)
{
    uint8_t nodeClass = 15;
    uint8_t leafKind = 0;
    TIconCode code = 0;
    double position = 0;
    double passedValue = 0;
    const TValueKind kind = tamrie::ReadNumericTreeToken(mode, nodeClass, leafKind, code, position, startPos,
                                                         startItemsLeft, passedValue);
    token.code = code;
    token.operatorFlag = nodeClass;
    token.leafKind = nodeClass == 0 ? leafKind : 0;
    token.value = nodeClass == 0 ? position : 0;
    if (nodeClass == 0 && EvaluationErrors().EffectsEnabled == 0) {
        // A tree read with effects off would compute the leaf exactly as the pass just did, and
        // a leaf that holds an expression would read its inner expression once more for every
        // level of nesting: the leaf keeps what the pass read instead, so passing over stays
        // linear in the program's words.
        token.leafKind = 0;
        token.value = passedValue;
        token.valueKind = kind;
    }
    return kind;
}

TValueKind TInterpreterOperandReader::EvalNumericOperand(uint8_t mode, double &value)
{
    return tamrie::EvalNumericOperand(mode, value);
}

TValueKind TInterpreterOperandReader::EvalConditionOperand(double &value)
{
    value = 0;
    FetchToken();
    if (TokenState().TokenCode == Files && IsFileReadAhead(true))
        return FileOperandValue(value);
    uint8_t truth = 0;
    const TValueKind kind = EvaluateConditionAtom(truth);
    value = truth;
    return kind;
}

void TInterpreterOperandReader::NextToken() { tamrie::NextToken(); }

TValueKind TInterpreterOperandReader::ReadNumericLiteral(int32_t pos, double &value, int32_t &lastPos)
{
    TTokenReaderState &r = TokenReaderState();
    r.RunPos = pos;
    r.RunItemsLeft = ProgramBuffer().count - pos;
    const TValueKind kind = tamrie::ReadNumericLiteral(value);
    lastPos = r.RunPos;
    return kind;
}

void InstallInterpreterOperandReader()
{
    OperandReaderSlot::install(&Current<TInterpreterReaderHolder>().Reader);
}

} // namespace tamrie
