#include "interpreter/operands.h"

#include <cmath>

#include "core/run_flags.h"
#include "core/icon_codes.h"
#include "interpreter/math_functions.h"
#include "interpreter/numbers.h"
#include "interpreter/operands_parts.h"
#include "interpreter/point_colour.h"
#include "interpreter/value_box_entry.h"
#include "interpreter/run_errors.h"
#include "interpreter/helper_calls.h"
#include "interpreter/token_reader.h"
#include "language/number_text.h"
#include "runtime/argument_readers.h"
#include "runtime/arrays.h"
#include "runtime/event_queue.h"

namespace tamrie {

// One word on, as NextToken does.
void StepOver() { NextToken(); }

// A malformed operand: the error code and the word where the problem was found.
TValueKind Malformed(int32_t code)
{
    EvaluationErrors().ProgramErrorCode = code;
    NumberState().NumberStartPos = RunPos();
    return KindBad;
}

bool IsConstantCodeBank(int bank) { return bank == 202 || bank == 205 || bank == 208; }

bool IsPointSlot(int slot) { return slot >= 144 && slot <= 150; }

// A global variable that is no array and no point: its number, or kind 14 for a text.
TValueKind GlobalValue(double &value, TIconCode code, int32_t index)
{
    TVariableBlock *globals = GlobalVariables();
    value = 0;
    if (!globals)
        return ValueTypeOfBank(BankOf(code)) == TextType
                   ? KindText
                   : (ValueTypeOfBank(BankOf(code)) == RealType ? KindReal : KindInteger);
    TStringValue text;
    const TValueKind kind = ReadVariableValue(text, value, *globals, index, code);
    if (kind == KindText)
        value = 0;
    return kind;
}

// An array element (slots 121-135) of the globals or of the innermost helper's locals.
TValueKind ArrayValue(double &value, TIconCode code)
{
    TStringValue text;
    value = code;
    const TValueKind kind = EvalArrayElementValue(text, GlobalVariables(), CurrentLocals(), value);
    if (kind == KindText)
        value = 0;
    return kind;
}

namespace {

// One word back: RunPos - 1, RunItemsLeft + 1, and the word there read again.

// The indexed variable (slot 120): an index, bracketed or as an argument, then the element.
TValueKind IndexedValue(double &value, TIconCode code)
{
    StepOver();
    const bool bracket = AcceptToken(ParenOpen);
    int32_t index = 0;
    ReadInteger(0, index);
    TValueKind kind = KindInteger;
    if (Effects())
        kind = GlobalValue(value, code, index);
    if (bracket && !AcceptToken(ParenClose))
        kind = Malformed(4);
    StepBack();
    return kind;
}

// The length of a text (StrLen): of a text expression, or of one in brackets.
TValueKind TextLength(double &value)
{
    StepOver();
    TValueKind kind = KindInteger;
    value = 0;
    if (TokenState().TokenClass == TokenText) {
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        value = text.length();
        StringValueClear(text);
    } else if (TokenState().TokenCode == ParenOpen) {
        StepOver();
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        value = text.length();
        StringValueClear(text);
        if (TokenState().TokenCode == ParenClose)
            StepOver();
        else
            kind = Malformed(4);
    } else {
        StepOver();
    }
    StepBack();
    return kind;
}

// The sign in front of an operand: the number after it, negated for the minus sign.
TValueKind SignedValue(uint8_t mode, double &value, TIconCode code)
{
    StepOver();
    if (!IsValueStart(false))
        return KindBad;
    double number = 0;
    const uint8_t read = ReadNumberArgument(mode, false, number);
    value = code == UnaryMinus ? -number : number;
    StepBack();
    return read == 2 ? KindReal : KindInteger;
}

// The unit after an operand: a number followed by the time or date icon starts a time or a
// date composed with the words that follow.
TValueKind UnitSuffix(uint8_t mode, double &value, TValueKind kind)
{
    const TIconCode raw = ProgramBuffer().at(RunPos() + 1) & CodeMask;
    if (raw != TimeOf && raw != DateOf)
        return kind;
    StepOver();
    const TIconCode next = TokenState().TokenCode;
    if ((next == TimeOf || next == DateOf) && mode == 0) {
        // The composition ends on the last word of the unit it read.
        kind = ComposeDateTimeSuffix(value, std::trunc(value));
        StepOver();
        if (TokenState().TokenCode == TimeOf || TokenState().TokenCode == DateOf)
            kind = KindBad;
    }
    StepBack();
    return kind;
}

} // namespace

TValueKind ConstantValue(double &value, TIconCode code)
{
    const int bank = code / 1000;
    const int item = code % 1000;
    if (bank == 208 || bank < FirstNamedBank || bank > LastNamedBank) {
        NumberState().NumberStartPos = RunPos();
        return KindBad;
    }
    const ShortString text = IconEntryValue(Document().IconNames.entry(bank, item));
    ParseNumberText(value, text, false, 0);
    return bank == 202 ? KindInteger : KindReal;
}

TValueKind EvaluateOperand(uint8_t mode, double &value)
{
    FetchToken();
    const TIconCode code = TokenState().TokenCode;
    const TTokenClass cls = TokenState().TokenClass;
    const int bank = code / 1000;
    const int slot = code % 1000;
    const bool valueBank = bank >= FirstValueBank && bank <= LastValueBank;
    TValueKind kind = KindInteger;
    bool suppress = false;

    // The words a loop computes most come first; the order of the tests below keeps the
    // precedence of the value table, as no two of these groups share a word.
    if (cls == TokenNumberPart) {
        kind = ReadNumericLiteral(value);
    } else if (valueBank && !IsConstantCodeBank(bank) && !IsPointSlot(slot)) {
        if (IsArraySlot(slot))
            kind = ArrayValue(value, code);
        else if (bank == 204 || bank == 207)
            kind = ReadLocalValue(value);
        else if (slot == IndexedSlot)
            kind = IndexedValue(value, code);
        else
            kind = GlobalValue(value, code, 0);
    } else if (valueBank && IsConstantCodeBank(bank)) {
        kind = ConstantValue(value, code);
    } else if (IsMathFunctionCode(code)) {
        kind = EvalMathFunction(value);
    } else {
        switch (code) {
        case SystemError:
            value = EvaluationErrors().TrappedErrorNumber;
            break;
        case Num2DateTime:
            kind = EvalNumberToDateTime(value);
            break;
        case KbdCharCode:
        case KbdAscii:
            kind = EvalCharCode(value);
            break;
        case HelperResultInteger:
        case HelperResultReal:
            kind = EvalHelperCall(value);
            break;
        case ObjectCellX:
        case ObjectCellY:
        case ObjectPixelX:
        case ObjectPixelY:
            kind = ObjectCoordinate(value);
            break;
        case UnaryMinus:
        case UnaryPlus:
            kind = SignedValue(mode, value, code);
            break;
        case KbdEsc:
            value = EventQueueState().EscStopsRun ? 1 : 0;
            break;
        case KbdScanCode: {
            const tMessageQueue *queue = EventQueueState().EventQueue.get();
            value = 0;
            if (queue) {
                const uint8_t type = queue->LastEvent().type;
                if (type == 1 || type == 2)
                    value = queue->KeyFlags();
            }
            break;
        }
        case FceFunctionSet:
            kind = RealFunction(value);
            break;
        case DateTime:
            kind = EvalDateTimeValue(value);
            break;
        case StrLen:
            kind = TextLength(value);
            break;
        case CmdDelta:
            kind = Distance(value);
            break;
        case StrPos:
            kind = EvalStrPos(value);
            break;
        case MouseX:
        case MouseY:
            kind = MousePosition(value, code);
            break;
        case ShapePoint: {
            int32_t colour = 0;
            kind = ReadPointColour(colour);
            value = colour;
            break;
        }
        case CmdKbdInput:
            kind = ReadInputValue(value);
            if (Effects() && !RunFlags().RunActive)
                throw ERunAborted();
            break;
        case Files:
            kind = FileOperandValue(value);
            break;
        case FileLength:
        case FileCount:
            kind = ReadFileSizeValue(value);
            break;
        case NumberOfObject:
            kind = NumberOf(mode, value);
            break;
        case TamriesDirection:
            kind = DirectionValue(value);
            break;
        case RandomNumber:
            kind = EvalRandomNumber(value);
            break;
        case AnyObject:
        case AnimatedItemX:
        case AnimatedItemY:
        case Heap:
        case Time:
        case TimeOf:
        case Date:
        case DateOf:
        case Stopwatch:
            kind = OptionalArgumentFunction(mode, value, code, suppress);
            break;
        case TamriesX:
        case TamriesY:
            kind = CharacterCoordinate(value, code);
            break;
        default:
            return KindNone;
        }
    }
    if (suppress || kind == KindNone)
        return kind;
    return UnitSuffix(mode, value, kind);
}

} // namespace tamrie
