/*
 * Reads the arguments that many statements share, and feeds the numeric expression tree with
 * tokens and leaf values. The tree works in two passes: ReadNumericTreeToken passes over a leaf
 * with effects off and records its position, and the leaf is computed from there later. A helper
 * called for a value runs inside a nested wait: WaitForHelperReturn raises the shared call depth,
 * SetHelperResult leaves kind and value in the same state, and EndHelperCallWait lowers the depth,
 * which lets the wait finish.
 */
#include "runtime/argument_readers.h"

#include <string>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/run_host.h"
#include "core/run_flags.h"
#include "core/resource_table.h"
#include "interpreter/conditions.h"
#include "interpreter/file_commands.h"
#include "interpreter/helper_calls.h"
#include "interpreter/joystick.h"
#include "interpreter/numbers.h"
#include "interpreter/operands.h"
#include "interpreter/statement_skip.h"
#include "interpreter/switch_statement.h"
#include "interpreter/waits.h"
#include "runtime/assignment.h"
#include "runtime/event_queue.h"
#include "interpreter/run_errors.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "runtime/text_values.h"

namespace tamrie {

namespace {

// The less and greater icons are not listed because ReadNumericTreeToken folds them before it asks
// here; "and" and "or" get here only after its look-ahead for a comparison.
bool IsTreeOperator(TIconCode code)
{
    switch (code) {
    case TimesOp:
    case CmdAnd:
    case CmdOr:
    case CmdNot:
    case PlusOp:
    case MinusOp:
    case CmdEqual:
    case DivideOp:
    case ModuloOp:
    case FceReal:
    case UnaryMinus:
    case UnaryPlus:
    case BitAnd:
    case BitOr:
    case BitNot:
    case ShiftLeft:
    case ShiftRight:
    case ShiftRightLogical:
    case BitXor:
    case CmdExclusiveOr:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- Small readers ----

void ReadOptionalInt(uint8_t mode, int32_t &value, int32_t defaultValue)
{
    if (ReadInteger(mode, value) == 0)
        value = defaultValue;
}

bool ReadIntArg(int32_t &value, bool useArgumentReader)
{
    if (useArgumentReader)
        return ReadIntArgument(0, value);
    return ReadInteger(0, value) != 0;
}

void ReadIntArgDefault(int32_t &value, bool useArgumentReader, int32_t defaultValue)
{
    if (!ReadIntArg(value, useArgumentReader))
        value = defaultValue;
}

ShortString TrimLeadingSpaces(const ShortString &text)
{
    int i = 0;
    while (i < text.length() && text[i] == ' ')
        ++i;
    // For a text of blanks only, i equals the length and mid gives an empty text.
    return text.mid(i);
}

bool ReadReleaseOption()
{
    FetchToken();
    if (TokenState().TokenClass != TokenText)
        return false;
    TStringValue text;
    EvalStringExpression(text, false, false, false);
    // In scan mode the text is still read, so the reader moves past it, but the answer stays
    // false.
    const bool release = EvaluationErrors().EffectsEnabled != 0 && (text.view() == "u" || text.view() == "U");
    StringValueClear(text);
    return release;
}

void ReadMediaRangeArgs(THeapShortString &cell, bool &owned)
{
    FetchToken();
    if (!IsValueStart(false) && !AcceptSeparator())
        return;
    int32_t cellFrom = -1;
    int32_t cellTo = -1;
    ShortString fileName;
    ParseMediaCell(cell ? *cell : ShortString(), cellFrom, cellTo, fileName);
    int32_t from = 0;
    if (!ReadIntArgument(0, from))
        from = cellFrom >= 0 ? cellFrom : 0;
    // File a.avi with from 10 gives "a.avi" 10, quotes included; a to of 20 then adds a blank and
    // 20.
    ShortString text = ShortString("\"") + fileName + "\" " + ShortString(std::to_string(from));
    FetchToken();
    if (IsValueStart(false) || AcceptSeparator()) {
        int32_t to = from;
        if (!ReadIntArgument(0, to))
            to = from;
        text += ShortString(" " + std::to_string(to));
    }
    // Only a text marked as owned is freed. One that is not owned belongs to its holder, so the
    // pointer is merely replaced.
    if (owned)
        FreeShortString(cell);
    owned = true;
    cell = NewShortString(text);
}

void SkipAssignedArgument()
{
    FetchToken();
    if (TokenState().TokenCode != AssignOp && TokenState().TokenCode != CmdEqual)
        return;
    NextToken();
    // An item is not an integer expression and needs its own skipper.
    if (TokenState().TokenClass == TokenItem)
        SkipItemArgument();
    else
        SkipIntegerExpression(0);
}

TJoystickDevice *ReadJoystickArgument(bool *bracket)
{
    bool useArgumentReader = true;
    if (bracket) {
        *bracket = AcceptToken(ParenOpen);
        // Once the opening bracket is consumed, a plain integer read is enough. The closing
        // bracket is left for the caller, who learns from *bracket that one is due.
        useArgumentReader = !*bracket;
    }
    int32_t n = 1;
    ReadIntArgDefault(n, useArgumentReader, 1);
    // A scan need not yield a real number, so 1 is put in its place and the range check below
    // cannot stop the scan.
    if (!Effects())
        n = 1;
    if (n < 1 || n > 2) {
        EvaluationErrors().ProgramErrorCode = 20;
        throw ESyntaxError(TUiText{CodedErrorText});
    }
    TJoystickState &joysticks = JoystickState();
    return n == 1 ? joysticks.Joystick1.get() : joysticks.Joystick2.get();
}

bool IsStepCountOverridden(int32_t &value, bool wasRead)
{
    (void)value;
    (void)wasRead;
    return false;
}

// ---- The numeric expression tree ----

namespace {

// A file value or a condition atom inside a number, passed over in scan mode: the tree computes
// it at its position later. Its kind says whether it could be read; value is what the pass read.
TValueKind PassConditionOperand(double &value)
{
    const TEffectsOff scan;
    if (TokenState().TokenCode == Files && IsFileReadAhead(true))
        return FileOperandValue(value);
    uint8_t truth = 0;
    const TValueKind kind = EvaluateConditionAtom(truth);
    value = truth;
    return kind;
}

} // namespace

TValueKind ReadNumericTreeToken(uint8_t mode, uint8_t &nodeClass, uint8_t &leafKind, TIconCode &code,
                                double &position, int32_t &savedRunPos, int32_t &savedItemsLeft,
                                double &passedValue)
{
    passedValue = 0;
    NextToken();
    // The place is saved before a leaf is passed over, so the caller can return to the token
    // itself and not to the leaf's end.
    savedRunPos = RunPos();
    savedItemsLeft = RunItemsLeft();
    nodeClass = 15;
    const TTokenState &token = TokenState();
    switch (token.TokenClass) {
    case TokenNumberPart:
    case TokenNumeric: {
        nodeClass = 0;
        code = token.TokenCode;
        // The position is kept in a double, which holds every 32-bit integer exactly.
        position = RunPos();
        leafKind = 15;
        // The leaf is only passed over now; the tree computes it at its position later.
        const TEffectsOff scan;
        return EvalNumericOperand(mode, passedValue);
    }
    case TokenStateQuery:
    case TokenItem:
    case TokenPosition:
    case TokenText:
        nodeClass = 0;
        code = token.TokenCode;
        position = RunPos();
        leafKind = 2;
        return PassConditionOperand(passedValue);
    case TokenOpenParen:
    case TokenCloseParen:
        code = token.TokenCode;
        return KindInteger;
    default:
        break;
    }
    code = token.TokenCode;
    // A second word is read ahead to fold the pair. "<" with ">" becomes NotEqualOp and both words
    // stay consumed; if the two do not form one operator, StepBack returns the second word. ">"
    // followed by "<" is not folded.
    if (code == CmdLess || code == CmdGreater) {
        const TIconCode first = code;
        NextToken();
        const TIconCode second = TokenState().TokenCode;
        if (second == CmdEqual)
            code = first == CmdLess ? LessOrEqualOp : GreaterOrEqualOp;
        else if (first == CmdLess && second == CmdGreater)
            code = NotEqualOp;
        else
            StepBack();
        return KindInteger;
    }
    if (code == CmdAnd || code == CmdOr) {
        // "and" or "or" before a comparison joins case comparisons ("> 1 and < 5"); no number
        // can stand on its right, so the expression ends before it.
        NextToken();
        const bool comparisonFollows = TokenState().TokenClass == TokenComparison;
        // The look-ahead is undone whatever it found, so the reader stands on the "and" or "or"
        // again.
        StepBack();
        if (comparisonFollows)
            return KindNone;
    }
    if (IsTreeOperator(code))
        return KindInteger;
    return KindNone;
}

TValueKind EvalNumericOperand(uint8_t mode, double &value)
{
    // The operand is read with the tree's mode, so that a number read for a time or date part
    // (mode 1) does not take the unit icons behind it as its own.
    NumberState().OperandOnlyRequest = 1;
    const TValueKind kind = ReadNumericExpression(mode, value, 0, 1, 1, false, -1);
    NumberState().OperandOnlyRequest = 0;
    return kind;
}

// ---- Helpers called inside expressions ----

TValueKind WaitForHelperReturn(double &value)
{
    THelperCallState &helpers = HelperCallState();
    TStepLoopState &loop = StepLoopState();
    // The depth before the call identifies this wait. From depth 2 the count goes to 3, and a
    // further helper called inside takes it to 4; this wait ends only when it is back at 2 or
    // lower.
    const int32_t depth = helpers.HelperCallDepth;
    helpers.HelperCallDepth = depth + 1;
    const uint8_t sliceWasRunning = loop.InStepLoop;
    // The calling statement is itself running inside a slice. The flag is lowered so that the step
    // loop can work for the helper during the wait.
    loop.InStepLoop = 0;
    const bool returned = RunHost().WaitUntil(
        [&] { return HelperCallState().HelperCallDepth <= depth || !RunFlags().RunActive; });
    // The statement that called the helper goes on inside the slice that was running.
    loop.InStepLoop = sliceWasRunning;
    // The wait also ends when the run stops. There is no result to use then, so the exception
    // abandons the calling expression.
    if (!returned || !RunFlags().RunActive || helpers.HelperCallDepth > depth)
        throw ERunAborted();
    // All nesting levels share these result fields, so they are read at once, before another
    // helper call can overwrite them.
    value = helpers.HelperResultValue;
    loop.HelperReturnPending = 0;
    return helpers.HelperResultKind;
}

TValueKind EvalHelperCall(double &value)
{
    NextToken();
    TValueKind kind = KindInteger;
    if (Effects()) {
        // Every level keeps an expression and a nested event loop on the machine stack.
        if (HelperCallState().HelperCallDepth >= MaxHelperCallNesting)
            throw ERuntimeError(TUiText{2132});
        CallHelper(1);
        kind = WaitForHelperReturn(value);
    } else {
        // No helper runs in scan mode; the arguments and local assignments are only passed over,
        // and the value is an integer 0.
        SkipArguments(1);
        SkipLocalAssignments();
        value = 0;
    }
    StepBack();
    return kind;
}

void SetHelperResult(TIconCode code)
{
    (void)code;
    ReadAssignmentOperator();
    THelperCallState &helpers = HelperCallState();
    double value = 0;
    // If the operand itself calls a helper, that call writes these same fields. Storing after the
    // read makes this statement's result the one that remains.
    helpers.HelperResultKind = ReadComparisonOperand(value);
    helpers.HelperResultValue = value;
}

void EndHelperCallWait()
{
    THelperCallState &helpers = HelperCallState();
    // With no call waiting the count stays at 0, so a surplus call cannot make it negative.
    if (helpers.HelperCallDepth > 0)
        --helpers.HelperCallDepth;
}

} // namespace tamrie
