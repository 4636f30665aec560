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
#include "interpreter/kept_forms.h"
#include "interpreter/kept_condition.h"
#include "interpreter/operator_routine.h"
#include "interpreter/run_state.h"
#include <cmath>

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

// The frame of the call whose arguments are bound counted, with the place behind the arguments
// and the words left to read there: the caller's place and repeat state kept for the return, and
// the word there where the call's form knew it (returnClass NotInlineClass where the return
// reads it).
[[gnu::always_inline]] inline void CountCallFrameAt(TBlockState &b, const TStepLoopState &s, int32_t returnPos,
                                                    int32_t itemsLeft, uint8_t callKind,
                                                    uint8_t returnClass = NotInlineClass, TIconCode returnCode = 0)
{
    TCallFrame &f = b.CallStack[b.CallDepth];
    f.ReturnPos = returnPos;
    f.ItemsLeft = itemsLeft;
    f.ReturnClass = returnClass;
    f.ReturnCode = returnCode;
    f.RepeatDepth = b.RepeatDepth;
    f.RepeatState = static_cast<uint8_t>(s.StatementRepeatState);
    f.CallKind = callKind;
    ++b.CallDepth;
    if (callKind != 0)
        ++b.ValueCallNesting;
}

// The same, RunPos behind the arguments.
[[gnu::always_inline]] inline void CountCallFrame(TBlockState &b, const TStepLoopState &s, const TTokenReaderState &r,
                                                  uint8_t callKind)
{
    CountCallFrameAt(b, s, r.RunPos, r.RunItemsLeft, callKind);
}

// The same, and the panel showing the new locals.
[[gnu::always_inline]] inline void PushCallFrame(TBlockState &b, TStepLoopState &s, const TTokenReaderState &r,
                                                 uint8_t callKind)
{
    CountCallFrame(b, s, r, callKind);
    RefreshWatchPanelNow();
}

// Whether a call of the kind may push its frame; the general path raises the depth error.
bool CallDepthAllows(const TBlockState &b, uint8_t callKind)
{
    return b.CallStack.size() >= static_cast<size_t>(MaxCallDepth) && b.CallDepth < MaxCallDepth &&
           (callKind == 0 || b.ValueCallNesting < MaxValueCallNesting);
}

// The word at pos and its class when FetchToken reads it inline, as the words of a program run
// as a whole are read: commands that look nowhere else and numeric variables. False for any
// other word (a literal, a comment, a word with display flags, one outside the program).
bool PlainWordAt(int32_t pos, TIconCode &code, TTokenClass &cls)
{
    const TProgramBuffer &program = ProgramBuffer();
    if (pos < 0 || pos >= program.count)
        return false;
    code = program[pos];
    const uint8_t inlineClass = InlineTokenClass(code);
    if (inlineClass == NotInlineClass)
        return false;
    cls = inlineClass;
    return true;
}

bool IsDigitWord(TIconCode code) { return code >= DigitZero && code <= DigitIcon(9); }

// The parameter form of the run's table at pos, made here when the binding has not made it yet:
// 1 with its index, 0 its number not read yet, -1 one the binding reads each time.
int ParameterFormAt(TKeptForms &forms, int32_t pos, uint32_t &index)
{
    const TKeptAssignmentForm *form = KeptFormAt(forms, forms.assignments, pos, TKeptKind::Parameter,
                                                 [pos](TKeptAssignmentForm &made) { return KeepPlainParameter(pos, made); });
    if (form) {
        index = static_cast<uint32_t>(form - forms.assignments.data());
        return 1;
    }
    return static_cast<uint32_t>(pos) < forms.entryCount && forms.entries[pos] == 0 ? 0 : -1;
}

// Keeps the call at callPos, of the kind given, from its words and its first readings: 1 kept,
// 0 not read yet (the label's reading is not there), -1 a call read each time (the label no
// number in digits, one the label table does not find, words read otherwise than inline).
// Parameters not kept are left to the general binding, which goes on from the first of them.
[[gnu::noinline]] int KeepHelperCall(int32_t callPos, uint8_t callKind, TKeptHelperCall &form)
{
    if (TokenReaderState().RunSelectionOnly != 0 || RunState().BlockRunInHelper != 0)
        return -1;
    form.callKind = callKind;
    const int32_t labelPos = callPos + 1;
    TIconCode code = 0;
    TTokenClass cls = 0;
    if (!PlainWordAt(labelPos, code, cls) || !IsDigitWord(code))
        return -1;
    if (!CachedReadingAt(labelPos))
        return 0;
    TFastCacheEntry label;
    if (!KeptExpressionAt(labelPos, label) || label.shape != 1 || label.rpn[0].what != 0)
        return -1;
    for (int i = 0; i + 1 < label.words; ++i) {
        if (!IsDigitWord(label.codes[static_cast<size_t>(i)]))
            return -1;
    }
    const double value = label.rpn[0].value;
    if (value != std::trunc(value) || std::fabs(value) >= 0x1p31)
        return -1;
    TCallLabel call;
    call.value.Kind = KindInteger;
    call.value.Value = value;
    const THelperStart *helper = TableHelperEntry(call);
    if (!helper)
        return -1;
    form.helper = *helper;
    form.labelLastOperand = label.lastOperand;
    form.labelEnd = label.pos + label.words - 1;

    // The words the binding passes over: a separator, an opening bracket, then the parameters.
    int32_t p = form.labelEnd;
    if (!PlainWordAt(p, code, cls))
        return -1;
    if (code == CommaSeparator && !PlainWordAt(++p, code, cls))
        return -1;
    form.bracket = cls == TokenOpenParen;
    if (form.bracket)
        ++p;
    form.firstArgument = p;
    TKeptForms &forms = KeptForms();
    for (;;) {
        if (!PlainWordAt(p, code, cls)) {
            form.rest = p;
            break;
        }
        if (!IsLocalBank(BankOf(code))) {
            // The arguments' end, where the closing bracket is expected.
            if (form.bracket && cls != TokenCloseParen) {
                form.rest = p;
                break;
            }
            form.returnPos = form.bracket ? p + 1 : p;
            break;
        }
        uint32_t index = 0;
        const int kept = form.parameters < TKeptHelperCall::MaxParameters && forms.on[static_cast<size_t>(TKeptKind::Parameter)]
                             ? ParameterFormAt(forms, p, index)
                             : -1;
        if (kept <= 0) {
            form.rest = p;
            break;
        }
        const TKeptAssignmentForm &parameterForm = forms.assignments[index];
        const TIconCode variable = parameterForm.head.variable;
        TKeptHelperCall::TParameter &parameter = form.parameterForms[form.parameters++];
        parameter.form = index;
        parameter.slot = static_cast<uint16_t>(SlotOf(variable));
        parameter.real = BankOf(variable) == 207;
        if (parameterForm.chain.links == 1) {
            parameter.globals = parameterForm.chain.globals;
            parameter.locals = parameterForm.chain.locals;
            parameter.operand = parameterForm.chain.link[0];
        } else {
            form.oneOperandValues = false;
        }
        form.parametersNumberStart = parameterForm.value.lastOperand;
        const size_t cell = parameter.slot - 1u;
        (parameter.real ? form.realSlots : form.intSlots)[cell >> 6] |= uint64_t(1) << (cell & 63);
        p = forms.assignments[index].head.end;
        if (PlainWordAt(p, code, cls) && code == CommaSeparator)
            ++p;
    }
    // The words the reader stands on behind the arguments and at the helper's first word.
    if (form.rest < 0 && PlainWordAt(form.returnPos, code, cls)) {
        form.returnWord = code;
        form.returnClass = cls;
    }
    if (PlainWordAt(form.helper.startPos, code, cls)) {
        form.entryWord = code;
        form.entryClass = cls;
    }
    return 1;
}

} // namespace

namespace {

// The word a call's form kept for where the reader now stands, or the reader's own reading of it.
[[gnu::always_inline]] inline void KeptTokenAt(TIconCode code, uint8_t cls, const TTokenReaderState &r,
                                              const TProgramBuffer &program, TTokenState &t)
{
    if (cls != TKeptHelperCall::NoKeptWord) [[likely]] {
        t.TokenCode = code;
        t.TokenClass = cls;
        return;
    }
    FetchToken(r, program, t);
}

// A parameter's value of one operand computed as ComputeKeptChain computes a chain of one link
// (its blocks asked for as it asks for them), without the chain's loop: globals and locals are
// the run's globals and the caller's locals, null where there are none.
[[gnu::always_inline]] inline bool OneOperandValue(const TKeptHelperCall::TParameter &parameter,
                                                   TVariableBlock *globals, TVariableBlock *locals, double &v)
{
    if ((parameter.globals && !globals) || (parameter.locals && !locals)) [[unlikely]]
        return false;
    TValueKind kind = KindInteger;
    return kept_chain_detail::FirstOperand(parameter.operand, globals, locals, v, kind);
}

// The caller's locals, which a parameter's value reads: the innermost frame's block.
[[gnu::always_inline]] inline TVariableBlock *CallerLocals(const TBlockState &b)
{
    return b.CallDepth > 0 ? b.CallStack[b.CallDepth - 1u].Locals : nullptr;
}

// A parameter's value of more than one operand. An argument is as short as a condition most often
// (`k + 1`): its chain is written out as a condition's is, the same computation as
// ComputeKeptValue's, in the binding's loop for arguments of more than one operand, apart from
// the loop for the commonest, of one operand each.
[[gnu::always_inline]] inline bool ComputeKeptParameter(const TKeptAssignmentForm &kept,
                                                        TEvaluationErrors &errors, TVariablesState &variables,
                                                        double &v)
{
    TValueKind kind = KindInteger;
    return ComputeKeptCondition(kept.value, kept.chain, errors, variables, v, kind);
}

// The kept parameters computed in their order and stored into the block, and the readings' marks
// as the last of them leaves them; false where one gives no value that fits.
[[gnu::always_inline]] inline bool BindKeptParameters(TKeptForms &forms, const TKeptHelperCall &form,
                                                      TVariableBlock &locals, const TBlockState &b,
                                                      TVariablesState &variables, TNumberState &numbers,
                                                      TEvaluationErrors &errors)
{
    const size_t n = form.parameters;
    if (form.oneOperandValues) [[likely]] {
        TVariableBlock *const globals = variables.GlobalVariables.get();
        TVariableBlock *const callerLocals = CallerLocals(b);
        for (size_t i = 0; i < n; ++i) {
            const TKeptHelperCall::TParameter &parameter = form.parameterForms[i];
            double v = 0;
            if (!OneOperandValue(parameter, globals, callerLocals, v) ||
                !PutNumber(NumericCellAddress(locals, parameter.real, parameter.slot - 1u),
                           parameter.real ? NodeReal : 0, v)) [[unlikely]]
                return false;
        }
    } else {
        // Where one is of more than one operand, each is computed from its own form.
        for (size_t i = 0; i < n; ++i) {
            const TKeptHelperCall::TParameter &parameter = form.parameterForms[i];
            const TKeptAssignmentForm &kept = forms.assignments[parameter.form];
            double v = 0;
            if (!(kept.chain.links == 1
                      ? OneOperandValue(parameter, variables.GlobalVariables.get(), CallerLocals(b), v)
                      : ComputeKeptParameter(kept, errors, variables, v)) ||
                !PutNumber(NumericCellAddress(locals, parameter.real, parameter.slot - 1u),
                           parameter.real ? NodeReal : 0, v))
                return false;
        }
    }
    forms.rounds[static_cast<size_t>(TKeptKind::Parameter)] += n;
    numbers.NumberStartPos = form.parametersNumberStart;
    variables.RunValueBuffer.kind.clear();
    return true;
}

// The kept parameters bound at once into the block the frame kept from its last call, when each
// value the kept readings give fits its local and no link is alive: the block made a new one, then
// each value computed in its order and stored. Each computation reads only the caller's variables
// and the globals, never this block, which is out of sight until the frame is pushed; so where
// one gives no value that fits, false, and the binding that goes one parameter after another
// empties the block again and makes the same computations to the same results.
[[gnu::always_inline]] inline bool BindKeptParametersAtOnce(TKeptForms &forms, const TKeptHelperCall &form,
                                                            TCallFrame &frame, const TBlockState &b,
                                                            TVariablesState &variables, TNumberState &numbers,
                                                            TEvaluationErrors &errors)
{
    TVariableBlock *const locals = frame.Locals;
    if (!locals || frame.ParameterLinks || variables.ParameterLinkCount != 0 ||
        !forms.on[static_cast<size_t>(TKeptKind::Parameter)]) [[unlikely]]
        return false;
    // The cells the stores give a value again need no emptying first.
    RenewVariableBlockBut(*locals, form.intSlots, form.realSlots);
    if (form.parameters == 0)
        return true;
    return BindKeptParameters(forms, form, *locals, b, variables, numbers, errors);
}

// The reader moved to pos with the words it passes over counted, from origin, where it stood
// behind the call word with left words to read.
inline void MoveCallReaderTo(TTokenReaderState &r, int32_t origin, int32_t left, int32_t pos)
{
    r.RunItemsLeft = left - (pos - origin);
    r.RunPos = pos;
}

// The binding as it goes, the reader behind the call word: the block made a new one (a new block
// may fail for want of memory, at the word behind the label), then one kept parameter after
// another, and the general binding from the first word the form does not keep. The reader ends
// behind the arguments.
[[gnu::noinline]] void BindKeptCallAsItGoes(TKeptForms &forms, const TKeptHelperCall &form,
                                           const TKeptStepStates &states, TCallFrame &frame)
{
    TTokenReaderState &r = states.reader;
    const int32_t origin = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    const auto moveTo = [&](int32_t pos) { MoveCallReaderTo(r, origin, left, pos); };
    TNumberState &numbers = states.numbers;
    TVariablesState &variables = states.variables;
    const TProgramBuffer &program = states.document.Program;
    moveTo(form.labelEnd);
    if (!frame.Locals)
        FetchToken(r, program, states.token);
    AttachFreshLocals(frame);
    int32_t rest = form.rest;
    if (!forms.on[static_cast<size_t>(TKeptKind::Parameter)] && form.parameters > 0) {
        rest = form.firstArgument;
    } else {
        for (size_t i = 0; i < form.parameters; ++i) {
            const TKeptAssignmentForm &parameter = forms.assignments[form.parameterForms[i].form];
            double v = 0;
            TValueKind kind = KindInteger;
            // A value the kept reading gives none for now (a fault) is the general binding's,
            // from this parameter on.
            if (!ComputeKeptValue(parameter.value, parameter.chain, states.errors, variables, v, kind)) {
                rest = parameter.head.pos;
                break;
            }
            CountKeptRound(forms, TKeptKind::Parameter);
            numbers.NumberStartPos = parameter.value.lastOperand;
            variables.RunValueBuffer.kind.clear();
            moveTo(parameter.head.end);
            StoreKeptParameter(parameter, *frame.Locals, v);
        }
    }
    if (rest >= 0) {
        moveTo(rest);
        BindArgumentsFrom(frame, form.bracket);
    } else {
        moveTo(form.returnPos);
        KeptTokenAt(form.returnWord, form.returnClass, r, program, states.token);
    }
}

// After the kept parameters bound at once: the general binding from the first word the form does
// not keep.
[[gnu::noinline]] void BindRestOfKeptCall(const TKeptHelperCall &form, TTokenReaderState &r, TCallFrame &frame)
{
    MoveCallReaderTo(r, r.RunPos, r.RunItemsLeft, form.rest);
    BindArgumentsFrom(frame, form.bracket);
}

// The call's form where KeptFormAt finds or makes it, past the look-up of a form the table holds.
[[gnu::noinline]] const TKeptHelperCall *KeptCallAt(TKeptForms &forms, int32_t callPos, uint8_t callKind)
{
    return KeptFormAt(forms, forms.calls, callPos, TKeptKind::HelperCall,
                      [&](TKeptHelperCall &made) { return KeepHelperCall(callPos, callKind, made); });
}

// Whether a call of the kind may push its frame, as CallDepthAllows asks, for a call carried out
// from its kept form: the call stack is made with room for every frame and never resized.
[[gnu::always_inline]] inline bool KeptCallDepthAllows(const TBlockState &b, uint8_t callKind)
{
    return b.CallDepth < MaxCallDepth && (callKind == 0 || b.ValueCallNesting < MaxValueCallNesting);
}

// The call at RunPos - 1 carried out from its form kept, the table's, where nothing refuses it.
[[gnu::always_inline]] inline bool RunKeptCall(const TKeptHelperCall *kept, uint8_t callKind,
                                               const TKeptStepStates &states, TBlockState &b, TStepLoopState &s,
                                               int8_t &panelShown)
{
    TTokenReaderState &r = states.reader;
    const int32_t origin = r.RunPos;
    TKeptForms &forms = states.forms;
    if (!kept || kept->callKind != callKind || r.RunSelectionOnly != 0 || !KeptCallDepthAllows(b, callKind) ||
        !KeptReadingsComputable(states.numbers, states.errors, states.budget)) [[unlikely]]
        return false;
    const TKeptHelperCall &form = *kept;
    CountKeptRound(forms, TKeptKind::HelperCall);
    // The label as its reading leaves the number's start and the comparison's record format.
    TNumberState &numbers = states.numbers;
    const TProgramBuffer &program = states.document.Program;
    states.switchValues.ComparisonFormat = 'r';
    numbers.NumberStartPos = form.labelLastOperand;
    TCallFrame &frame = b.CallStack[b.CallDepth];
    bool general = false;
    const bool atOnce = BindKeptParametersAtOnce(forms, form, frame, b, states.variables, numbers, states.errors);
    if (atOnce && form.rest < 0) [[likely]] {
        // The kept parameters end the arguments: the reader would stand behind them only for the
        // frame to take its place, and the word there only until the helper's first word is read,
        // which gives the token its code and class whatever it is. A word the reader reads in
        // full is read there still, for what its reading leaves besides.
        const int32_t left = r.RunItemsLeft - (form.returnPos - origin);
        if (form.returnClass == TKeptHelperCall::NoKeptWord) [[unlikely]] {
            r.RunPos = form.returnPos;
            r.RunItemsLeft = left;
            FetchToken(r, program, states.token);
        }
        CountCallFrameAt(b, s, form.returnPos, left, callKind, form.returnClass, form.returnWord);
    } else {
        if (atOnce)
            BindRestOfKeptCall(form, r, frame);
        else
            BindKeptCallAsItGoes(forms, form, states, frame);
        CountCallFrame(b, s, r, callKind);
        // A binding that went the general way tells nothing of the panel.
        general = true;
    }
    EnterHelperAt(form.helper, r, states.errors, states.token);
    s.StatementRepeatState = 0;
    KeptTokenAt(form.entryWord, form.entryClass, r, program, states.token);
    // The panel reads the variables and the frames alone: it shows the new locals as it would
    // before the reader moved into the helper.
    const bool shown = states.host.WatchPanelShown();
    if (shown)
        RefreshShownWatchPanel(states.host);
    panelShown = general ? -1 : shown ? 1 : 0;
    return true;
}

} // namespace

bool RunKeptHelperCall(uint8_t callKind, const TKeptStepStates &states, TBlockState &b, TStepLoopState &s)
{
    const uint32_t callPos = static_cast<uint32_t>(states.reader.RunPos - 1);
    TKeptForms &forms = states.forms;
    // KeptFormAt's look-up for a form the table holds, with the document the step looked up.
    const TKeptHelperCall *kept = nullptr;
    if (callPos < forms.entryCount && KeptEntryKind(forms.entries[callPos]) == TKeptKind::HelperCall &&
        forms.revision == states.document.ProgramRevision && forms.on[static_cast<size_t>(TKeptKind::HelperCall)])
        [[likely]]
        kept = &forms.calls[KeptEntryIndex(forms.entries[callPos])];
    else
        kept = KeptCallAt(forms, static_cast<int32_t>(callPos), callKind);
    int8_t panelShown = -1;
    return RunKeptCall(kept, callKind, states, b, s, panelShown);
}

bool RunKeptCallStatement(const TKeptStepStates &states, TBlockState &b, TStepLoopState &s, int8_t &panelShown)
{
    const TKeptForms &forms = states.forms;
    // The rest of KeptFormAt's look-up: the step found a call's form in the table at the call word.
    if (forms.revision == states.document.ProgramRevision && forms.on[static_cast<size_t>(TKeptKind::HelperCall)])
        [[likely]]
        return RunKeptCall(&forms.calls[KeptEntryIndex(forms.entries[states.reader.RunPos - 1])], 0, states, b, s,
                           panelShown);
    panelShown = -1;
    return RunKeptHelperCall(0, states, b, s);
}

bool RunKeptCallStatement(const TKeptStepStates &states, TBlockState &b, TStepLoopState &s)
{
    int8_t panelShown = -1;
    return RunKeptCallStatement(states, b, s, panelShown);
}

bool RunKeptHelperCall(uint8_t callKind)
{
    // The states are looked up only for a call that may have a form.
    return KeptFormMayBeAt(KeptForms(), RunPos() - 1, TKeptKind::HelperCall) &&
           RunKeptHelperCall(callKind, LookUpKeptStepStates(), BlockState(), StepLoopState());
}

void CallHelper(uint8_t callKind)
{
    if (RunKeptHelperCall(callKind))
        return;
    TBlockState &b = BlockState();
    TTokenReaderState &r = TokenReaderState();
    const int32_t callPos = r.RunPos - 1;
    if (!CallDepthAllows(b, callKind))
        throw ERuntimeError(TUiText{2132});

    const TCallLabel call = ReadCallLabel();
    BindHelperArguments();
    TStepLoopState &s = StepLoopState();
    PushCallFrame(b, s, r, callKind);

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
