#include "runtime/assignment.h"

#include "interpreter/step_loop.h"
#include "runtime/watch_panel.h"
#include "interpreter/numbers.h"
#include "interpreter/run_errors.h"
#include "interpreter/switch_statement.h"
#include "interpreter/token_reader.h"
#include "runtime/assignment_parts.h"

// Nearly every assignment a program carries out in its loops has one plain integer or real
// variable as its target and a number as its value. That form is recognised from the words
// themselves and carried out without the target list and the component reader; what it does
// is exactly what the general path does for it (the same readers for the value, the same store).
// Anything else is left to the general path before anything has had an effect.

namespace tamrie {

namespace {

// The last word the reader may read (exclusive), as FetchToken bounds it.
int32_t ReadableEnd()
{
    const TTokenReaderState &r = TokenReaderState();
    const int32_t count = ProgramBuffer().count;
    return r.RunSelectionOnly != 0 && r.RunRangeEnd < count ? r.RunRangeEnd : count;
}

// A plain integer or real variable (slots before the indexed one), global or local.
bool IsPlainNumericVariable(TIconCode code)
{
    const uint32_t bank = static_cast<uint32_t>(code) / 1000u;
    const uint32_t slot = static_cast<uint32_t>(code) % 1000u;
    return (bank == 203 || bank == 204 || bank == 206 || bank == 207) && slot >= 1 && slot < IndexedSlot;
}

} // namespace

// The assignment operator behind a plain variable at pos: its TAssignOperator and how many words
// it takes, or -1 when the words there are not one (the general path decides what they are).
int PlainAssignmentOperator(int32_t pos, int &words)
{
    if (!NumberState().ShortPathsOn)
        return -1;
    const TProgramBuffer &program = ProgramBuffer();
    const int32_t end = ReadableEnd();
    if (pos < 0 || pos + 1 >= end || !IsPlainNumericVariable(program[pos]))
        return -1;
    words = 1;
    switch (program[pos + 1]) {
    case AssignOp:
        return OpAssign;
    case IncreaseOp:
        return OpAdd;
    case DecreaseOp:
        return OpSubtract;
    default:
        break;
    }
    const int op = ArithmeticOperatorOf(program[pos + 1]);
    if (op < 0)
        return -1;
    if (pos + 2 >= end || program[pos + 2] != AssignOp)
        return -1;
    words = 2;
    return op;
}

bool ExecutePlainAssignment()
{
    TTokenReaderState &r = TokenReaderState();
    const int32_t pos = r.RunPos;
    int words = 0;
    const int op = PlainAssignmentOperator(pos, words);
    if (op < 0)
        return false;
    const TIconCode code = ProgramBuffer()[pos];
    const int bank = BankOf(code);
    TVariableBlock *block = IsLocalBank(bank) ? CurrentLocals() : GlobalVariables();
    if (!block)
        return false;
    // The value must be a number: a word that begins a numeric expression and no array read
    // directly (the general path reads those, and points, areas and texts).
    const int32_t left = r.RunItemsLeft;
    r.RunPos = pos + 1 + words;
    r.RunItemsLeft = left - 1 - words;
    FetchToken();
    const TTokenState &t = TokenState();
    const uint8_t cls = t.TokenClass;
    const bool number = cls == TokenNumberPart || cls == TokenOperator || cls == TokenOpenParen ||
                        (cls == TokenNumeric && !(IsVariableCode(t.TokenCode) && IsArraySlot(SlotOf(t.TokenCode))));
    if (!number) {
        r.RunPos = pos;
        r.RunItemsLeft = left;
        FetchToken();
        return false;
    }
    const TIconCode opIcon = ProgramBuffer()[pos + 1];
    const bool increment = opIcon == IncreaseOp || opIcon == DecreaseOp;

    TRunValueBuffer &buffer = RunValueBuffer();
    buffer.kind.clear();
    double v = 0;
    TValueKind kind = KindInteger;
    if (ReadShortNumber(v, kind))
        SwitchValueState().ComparisonFormat = 'r'; // as the comparison operand reader leaves it
    else
        kind = ReadValueOperand(v, buffer.texts[0]);
    if (kind == KindNone) {
        if (!increment) {
            StepBack();
            throw ESyntaxError(TUiText{2143});
        }
        // Increase and decrease without a value step by 1.
        v = 1.0;
    }
    const bool real = bank == 206 || bank == 207;
    // A text value gives a number target its first character, as the general reader leaves it.
    if (kind == KindText)
        buffer.kind = "s";
    StoreNumberComponent(VariableSlotAddress(*block, bank, SlotOf(code)), real ? NodeReal : 0, v, op, 0);
    RefreshWatchPanelNow();
    return true;
}

} // namespace tamrie
