#include "interpreter/helper_calls.h"
#include "interpreter/helper_labels.h"
#include "runtime/text_values.h"
#include "runtime/data_files.h"
#include "language/evaluation_errors.h"
#include "interpreter/statement_skip.h"
#include "interpreter/positions.h"
#include "interpreter/numbers.h"

#include "core/document.h"
#include "core/icon_codes.h"
#include "interpreter/blocks.h"
#include "interpreter/lookups.h"
#include "interpreter/run_errors.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "core/token_state.h"
#include "runtime/variables.h"
#include "interpreter/switch_statement.h"
#include "runtime/assignment.h"
#include "runtime/watch_panel.h"

namespace tamrie {

namespace {

TCallLabel ReadCallLabel()
{
    TTokenState &t = TokenState();
    TCallLabel label;
    FetchToken();
    const TIconCode first = t.TokenCode;
    const bool itemWord = (first >= 0 && first / 1000 < CommandBank) || first == AnyObject;
    const TIconCode word = ProgramBuffer().at(RunPos());
    double value = 0;
    // The operand reader ends behind the label value, where the arguments begin.
    TValueKind kind = ReadComparisonOperand(value);
    if (itemWord && kind != KindText && kind != KindBad)
        kind = KindRunTime;
    if (kind == KindNone) {
        kind = KindInteger;
        value = 0;
    }
    label.value.Kind = kind;
    label.value.Value = value;
    if (kind == KindText) {
        label.text = LabelText(word);
        label.value.Value = word;
    }
    return label;
}

} // namespace

void CallHelper(uint8_t callKind)
{
    TBlockState &b = BlockState();
    TStepLoopState &s = StepLoopState();
    TTokenReaderState &r = TokenReaderState();
    const int32_t callPos = r.RunPos - 1;
    if (b.CallStack.size() < static_cast<size_t>(MaxCallDepth) || b.CallDepth >= MaxCallDepth ||
        (callKind != 0 && b.ValueCallNesting >= MaxValueCallNesting))
        throw ERuntimeError(TUiText{2132});

    const TCallLabel call = ReadCallLabel();
    BindHelperArguments();
    TCallFrame &f = b.CallStack[b.CallDepth];
    f.ReturnPos = r.RunPos;
    f.ItemsLeft = r.RunItemsLeft;
    f.RepeatDepth = b.RepeatDepth;
    f.RepeatState = static_cast<uint8_t>(s.StatementRepeatState);
    f.CallKind = callKind;
    ++b.CallDepth;
    if (callKind != 0)
        ++b.ValueCallNesting;
    RefreshWatchPanelNow();

    if (!FindCalledHelper(call)) {
        r.RunPos = callPos;
        FetchToken();
        throw ERuntimeError(TUiText{2133});
    }
    s.StatementRepeatState = 0;
    FetchToken();
}

namespace {

// A bad local: the run stops with code 2, scan mode only reports it.
TValueKind BadLocal()
{
    if (Effects())
        RaiseCodedError(2);
    return KindBad;
}

int32_t TruncatedIndex(double number)
{
    if (!std::isfinite(number) || number >= 2147483647.0 || number <= -2147483648.0)
        return 0;
    return static_cast<int32_t>(number);
}

} // namespace

TValueKind ReadLocalValue(double &value)
{
    FetchToken();
    const TIconCode code = TokenState().TokenCode;
    const int bank = BankOf(code);
    if (bank != 204 && bank != 207)
        return KindBad;
    TVariableBlock *locals = CurrentLocals();
    if (!locals)
        return BadLocal();
    int32_t index = 0;
    if (SlotOf(code) == IndexedSlot) {
        NextToken();
        double number = 0;
        if (AcceptToken(ParenOpen)) {
            ReadNumber(0, number);
            if (!AcceptToken(ParenClose))
                return BadLocal();
        } else {
            ReadNumber(0, number);
        }
        index = TruncatedIndex(number);
        StepBack();
    }
    value = ReadNumericVariable(*locals, code, index);
    return bank == 207 ? KindReal : KindInteger;
}

} // namespace tamrie
