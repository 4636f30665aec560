#include "interpreter/helper_calls.h"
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
#include "interpreter/program_walk.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "core/token_state.h"
#include "runtime/variables.h"
#include "interpreter/switch_statement.h"
#include "runtime/assignment.h"
#include "runtime/watch_panel.h"

namespace tamrie {

namespace {

// The label value a call asks for.
struct TCallLabel {
    TLabelValue value;
    // For a text label: the text the helper's label must hold.
    ShortString text;
};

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

bool LabelMatches(const TCallLabel &call, const TLabelValue &label)
{
    if (call.value.Kind == KindText)
        return label.Kind == KindText && LabelText(static_cast<TIconCode>(label.Value)) == call.text;
    return LabelValuesEqual(call.value, label);
}

// The whole program is searched, comments left out; true with RunPos behind the label value.
bool FindHelperLabel(const TCallLabel &call)
{
    TTokenReaderState &r = TokenReaderState();
    const TProgramBuffer &program = ProgramBuffer();
    const uint8_t selectionOnly = r.RunSelectionOnly;
    r.RunSelectionOnly = 0;
    bool found = false;
    int32_t commentDepth = 0;
    bool lineComment = false;
    for (int32_t p = 0; p < program.count && !found; ++p) {
        const TIconCode w = program.at(p) & CodeMask;
        if (lineComment) {
            if (IsLineEnd(p))
                lineComment = false;
            continue;
        }
        if (w == BlockCommentBegin) {
            ++commentDepth;
            continue;
        }
        if (w == BlockCommentEnd) {
            if (commentDepth > 0)
                --commentDepth;
            continue;
        }
        if (commentDepth > 0)
            continue;
        if (w == LineCommentIcon) {
            lineComment = !IsLineEnd(p);
            continue;
        }
        if (w != HelperHeader)
            continue;
        r.RunPos = p + 1;
        TLabelValue label;
        double value = 0;
        label.Kind = ReadLiteralValue(value);
        label.Value = value;
        if (label.Kind == KindBad) {
            r.RunSelectionOnly = selectionOnly;
            throw ERuntimeError(TUiText{2122});
        }
        if (LabelMatches(call, label))
            found = true;
        else
            p = r.RunPos > p ? r.RunPos - 1 : p;
    }
    r.RunSelectionOnly = selectionOnly;
    return found;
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

    if (!FindHelperLabel(call)) {
        r.RunPos = callPos;
        FetchToken();
        throw ERuntimeError(TUiText{2133});
    }
    r.RunItemsLeft = CountItemsToNextLabel(r.RunPos, false);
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
