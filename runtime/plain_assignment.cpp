// The steps taken at once write pairs of neighbouring fields at every step (the reader's position
// and its items left, a step's counts), which GCC's straight-line vectorizer packs into vector
// registers: the packing costs more instructions than the stores it stands for. This file is
// compiled without it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-tree-slp-vectorize")
#endif

#include "runtime/assignment.h"

#include "core/icon_codes.h"
#include "core/shared_helpers.h"
#include "runtime/arrays.h"
#include "interpreter/step_loop.h"
#include "runtime/watch_panel.h"
#include "interpreter/numbers.h"
#include "interpreter/kept_forms.h"
#include "interpreter/operator_routine.h"
#include "interpreter/run_errors.h"
#include "interpreter/conditions.h"
#include "interpreter/kept_condition.h"
#include "interpreter/switch_statement.h"
#include "interpreter/token_reader.h"
#include "interpreter/blocks.h"
#include "interpreter/program_walk.h"
#include "interpreter/statement_skip.h"
#include "interpreter/statement_routines.h"
#include "runtime/assignment_parts.h"

// Nearly every assignment a program carries out in its loops has one plain integer or real
// variable as its target and a number as its value. That form is recognised from the words
// themselves and carried out without the target list and the component reader; what it does
// is exactly what the general path does for it (the same readers for the value, the same store).
// So is an element of a one-dimensional numeric array whose index and value are short
// expressions, as in the loops that fill and update arrays. Anything else is left to the general
// path before anything has had an effect. The for loop's head, with a plain variable and numbers
// for its start, end and step, is read and carried out the same way.

namespace tamrie {

TKeptStepStates LookUpKeptStepStates()
{
    return {TokenReaderState(), TokenState(),   Document(),         NumberState(), KeptForms(),
            VariablesState(),   SwitchValueState(), EvaluationErrors(), StackBudget(), RunHost()};
}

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


// An element of a one-dimensional integer or real array, global or local.
bool IsNumericArray(TIconCode code)
{
    const uint32_t bank = static_cast<uint32_t>(code) / 1000u;
    return (bank == 203 || bank == 204 || bank == 206 || bank == 207) && IsArraySlot(SlotOf(code));
}

// The assignment operator at pos, as PlainAssignmentOperator reads it behind its variable.
int AssignmentOperatorAt(int32_t pos, int32_t end, int &words)
{
    const TProgramBuffer &program = ProgramBuffer();
    if (pos >= end)
        return -1;
    words = 1;
    switch (program[pos]) {
    case AssignOp:
        return OpAssign;
    case IncreaseOp:
        return OpAdd;
    case DecreaseOp:
        return OpSubtract;
    default:
        break;
    }
    const int op = ArithmeticOperatorOf(program[pos]);
    if (op < 0)
        return -1;
    if (pos + 1 >= end || program[pos + 1] != AssignOp)
        return -1;
    words = 2;
    return op;
}

// The reader moved back to pos, for the general path to read the statement anew.
bool LeaveTo(int32_t pos, int32_t left)
{
    TTokenReaderState &r = TokenReaderState();
    r.RunPos = pos;
    r.RunItemsLeft = left;
    FetchToken();
    return false;
}

// Whether the current word begins a numeric expression the short path may read; arrayFirst
// tells whether it is an array read, which only the direct computation may take (the general
// value reader reads an array without an index as all its elements). The general reader takes an
// array reference alone as the value unless an operator follows it, so a comparison or a shift
// behind it, which the direct computation would go on over, is left to the general path.
// ArrayOperandAhead for the commonest element, an array with a one-word index (a digit or a
// plain numeric variable) read over the whole program: whether an operator follows, and where the
// reference ends. False when the words are not of that form, for ArrayOperandAhead to tell.
bool OneWordIndexAhead(int32_t pos, bool &op, int32_t &end)
{
    const TTokenReaderState &r = TokenReaderState();
    const TProgramBuffer &program = ProgramBuffer();
    if (r.RunSelectionOnly != 0 || pos < 0 || pos + 4 >= program.count || program[pos + 1] != IndexOpen ||
        program[pos + 3] != IndexClose)
        return false;
    const TIconCode index = program[pos + 2];
    if (!(index >= DigitZero && index <= DigitIcon(9)) && !IsPlainNumericVariable(index))
        return false;
    // The word behind the reference, classified as FetchToken classifies a command.
    const uint32_t command = static_cast<uint32_t>(program[pos + 4]) - static_cast<uint32_t>(CommandCodeBase);
    if (command >= 1000u || CommandRunClasses[command] >= TokenStackLookAhead)
        return false;
    op = CommandRunClasses[command] == TokenOperator;
    end = pos + 4;
    return true;
}

// Whether the array reference at RunPos is one the short path may read as a value: an operator
// follows it, or it ends the value. Apart from BeginsNumber, which is on every short path.
[[gnu::noinline]] bool ArrayValueAhead()
{
    int32_t end = 0;
    bool op = false;
    if (!OneWordIndexAhead(TokenReaderState().RunPos, op, end))
        op = ArrayOperandAhead(&end);
    return op || FastEndsExpression(ProgramBuffer().at(end));
}

bool BeginsNumber(bool &arrayFirst)
{
    const TTokenState &t = TokenState();
    const uint8_t cls = t.TokenClass;
    arrayFirst = cls == TokenNumeric && IsVariableBank(BankOf(t.TokenCode)) && IsArraySlot(SlotOf(t.TokenCode));
    if (cls != TokenNumberPart && cls != TokenOperator && cls != TokenOpenParen && cls != TokenNumeric)
        return false;
    return !arrayFirst || ArrayValueAhead();
}

// A line end, a block end or the end of what is read, where an increase or a decrease without a
// value steps by 1: the general value reader reads no value there and moves nothing.
bool EndsStatement()
{
    const TTokenState &t = TokenState();
    return IsLineBreakCode(t.TokenCode) || t.TokenCode == BlockClose || t.TokenClass == TokenEnd;
}

// StoreNumberComponent for the commonest stores, a value given, added or taken away, into a cell
// no parameter links to, when the result fits the cell; anything else, a failing store
// included, is StoreNumberComponent's, which nothing here has changed for.
inline void StorePlainNumber(const TVariablesState &variables, void *cell, bool real, double v, int op)
{
    const uint8_t flags = real ? NodeReal : 0;
    if (variables.ParameterLinkCount == 0 && (op == OpAssign || op == OpAdd || op == OpSubtract)) {
        const double old = op == OpAssign ? 0 : CellValue(cell, flags);
        const double r = op == OpAssign ? v : (op == OpAdd ? old + v : old - v);
        if (PutNumber(cell, flags, r))
            return;
    }
    StoreNumberComponent(cell, flags, v, op, 0);
}

inline void StorePlainNumber(void *cell, bool real, double v, int op)
{
    StorePlainNumber(VariablesState(), cell, real, v, op);
}

// The value of a short-path assignment, read at the current word, and stored into cell with
// op. `general` lets the general value reader read what the direct computation does not: not
// when the target is an array element, as a helper called inside the value may rebuild the
// array. False (nothing read) when the value is left to the general path. `refresh` shows the
// stored value in the variables panel at once, as a statement does; a helper's binding shows its
// parameters after the last.
bool StorePlainValue(void *cell, bool real, int op, bool increment, bool general, bool refresh = true)
{
    TRunValueBuffer &buffer = RunValueBuffer();
    buffer.kind.clear();
    double v = 0;
    TValueKind kind = KindInteger;
    if (increment && general && EndsStatement()) {
        // An increase or a decrease without a value, the common `i ++`: the general value reader
        // finds no value at a statement's end, moves nothing and leaves the comparison format.
        SwitchValueState().ComparisonFormat = 'r';
        kind = KindNone;
    } else if (ReadShortNumber(v, kind))
        SwitchValueState().ComparisonFormat = 'r'; // as the comparison operand reader leaves it
    else if (general)
        kind = ReadValueOperand(v, buffer.texts[0]);
    else
        return false;
    if (kind == KindNone) {
        if (!increment) {
            StepBack();
            throw ESyntaxError(TUiText{2143});
        }
        // Increase and decrease without a value step by 1.
        v = 1.0;
    }
    // A text value gives a number target its first character, as the general reader leaves it.
    if (kind == KindText)
        buffer.kind = "s";
    StorePlainNumber(cell, real, v, op);
    if (refresh)
        RefreshWatchPanelNow();
    return true;
}

bool ExecutePlainElementAssignment()
{
    TTokenReaderState &r = TokenReaderState();
    const TProgramBuffer &program = ProgramBuffer();
    const int32_t pos = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    const int32_t end = ReadableEnd();
    if (pos < 0 || pos + 2 >= end || !IsNumericArray(program[pos]) || program[pos + 1] != IndexOpen)
        return false;
    const TIconCode code = program[pos];
    const int bank = BankOf(code);
    TVariableBlock *block = IsLocalBank(bank) ? CurrentLocals() : GlobalVariables();
    if (!block)
        return false;
    // The index, read as ReadIndexList reads a one-word list.
    r.RunPos = pos + 2;
    r.RunItemsLeft = left - 2;
    FetchToken();
    double index = 0;
    TValueKind indexKind = KindInteger;
    if (!ReadShortNumber(index, indexKind) || r.RunPos >= end || program[r.RunPos] != IndexClose)
        return LeaveTo(pos, left);
    const int32_t element = WrappingDecrement(TruncSafe(index));
    const TArrayDescriptor *array = ArrayDescriptorOf(*block, code);
    if (element < 0 || !array || DimensionCount(*array) != 1 || element >= array->count)
        return LeaveTo(pos, left);
    void *cell = ArrayElementAddress(*block, code, element);
    int words = 0;
    const int32_t opPos = r.RunPos + 1;
    const int op = cell ? AssignmentOperatorAt(opPos, end, words) : -1;
    if (op < 0)
        return LeaveTo(pos, left);
    r.RunPos = opPos + words;
    r.RunItemsLeft = left - (r.RunPos - pos);
    FetchToken();
    const TIconCode opIcon = program[opPos];
    bool arrayFirst = false;
    if (!BeginsNumber(arrayFirst) ||
        !StorePlainValue(cell, bank == 206 || bank == 207, op, opIcon == IncreaseOp || opIcon == DecreaseOp, false))
        return LeaveTo(pos, left);
    return true;
}

// A number the direct computation gives, at the current word, as the for loop's start, end and
// step readers would read it; false when they must read it (nothing has had an effect then).
bool ReadPlainForNumber(double &value)
{
    bool arrayFirst = false;
    TValueKind kind = KindInteger;
    return BeginsNumber(arrayFirst) && ReadShortNumber(value, kind);
}

// PlainAssignmentOperator, inline for the assignment statement's short path.
inline int PlainOperatorAt(int32_t pos, int &words)
{
    if (!NumberState().ShortPathsOn)
        return -1;
    const TProgramBuffer &program = ProgramBuffer();
    const int32_t end = ReadableEnd();
    if (pos < 0 || pos + 1 >= end || !IsPlainNumericVariable(program[pos]))
        return -1;
    return AssignmentOperatorAt(pos + 1, end, words);
}

// One round of a for head once its start, end and step are known: the variable takes the start
// in the first round and grows by the step after, and the loop goes on while the end is not
// passed in the step's direction.
bool StepForVariable(TVariableBlock &block, int bank, TIconCode variable, double start, double last,
                     double step)
{
    // As the start's reader and the end's reader leave them.
    RunValueBuffer().kind.clear();
    SwitchValueState().ComparisonFormat = 'r';
    void *cell = VariableSlotAddress(block, bank, SlotOf(variable));
    const bool real = bank == 206 || bank == 207;
    TForLoopState &loop = ForLoopState();
    if (loop.ForStartPending) {
        StorePlainNumber(cell, real, start, OpAssign);
    } else {
        StorePlainNumber(cell, real, step, OpAdd);
        loop.ForStartPending = 1;
    }
    const double value = CellValue(cell, real ? NodeReal : 0);
    RefreshWatchPanelNow();
    return last * step >= value * step;
}

} // namespace

bool PlainForLoopTest(bool &enter)
{
    if (!NumberState().ShortPathsOn || !Effects())
        return false;
    TTokenReaderState &r = TokenReaderState();
    const TProgramBuffer &program = ProgramBuffer();
    const int32_t pos = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    const int32_t end = ReadableEnd();
    const bool bracket = pos >= 0 && pos < end && program[pos] == ParenOpen;
    const int32_t at = bracket ? pos + 1 : pos;
    if (at < 0 || at + 1 >= end || !IsPlainNumericVariable(program[at]) ||
        (program[at + 1] != CommaSeparator && program[at + 1] != AssignOp))
        return false;
    const TIconCode code = program[at];
    const int bank = BankOf(code);
    TVariableBlock *block = IsLocalBank(bank) ? CurrentLocals() : GlobalVariables();
    if (!block)
        return false;
    r.RunPos = at + 2;
    r.RunItemsLeft = left - (at + 2 - pos);
    FetchToken();
    double start = 0, last = 0, step = 1;
    if (!ReadPlainForNumber(start) || !AcceptSeparator() || !ReadPlainForNumber(last))
        return LeaveTo(pos, left);
    if (AcceptSeparator() && !ReadPlainForNumber(step))
        return LeaveTo(pos, left);
    if (bracket && !AcceptToken(ParenClose))
        return LeaveTo(pos, left);
    enter = StepForVariable(*block, bank, code, start, last, step);
    return true;
}

namespace {

// The token FetchToken gives for the word at pos when it classifies the word by its code alone (a
// command of its inline classes or a numeric variable), which stays so while the program stands:
// class NoKeptToken where FetchToken reads the word each time.
void KeepTokenAt(int32_t pos, TIconCode &code, uint8_t &cls)
{
    const TProgramBuffer &program = ProgramBuffer();
    cls = TLoopHeadForm::NoKeptToken;
    if (pos < 0)
        return;
    // Past the program's last word (a helper that ends the program ends its last statement
    // there) the reader's full reading gives the end's token, as it does wherever a run reads the
    // whole program, the only runs the kept token is put in.
    if (pos >= program.count) {
        code = 0;
        cls = TokenEnd;
        return;
    }
    code = program[pos];
    cls = InlineTokenClass(code);
}

// FetchToken at the reader's word, kept by KeepTokenAt: outside a run block its token without
// reading the word.
inline void PutKeptToken(const TTokenReaderState &r, TTokenState &t, TIconCode code, uint8_t cls)
{
    if (cls != TLoopHeadForm::NoKeptToken && r.RunSelectionOnly == 0) {
        t.TokenCode = code;
        t.TokenClass = cls;
        return;
    }
    FetchToken();
}

// The parts of a kept for head that are no literal, computed from their readings as they are now;
// false where one gives no value (nothing has had an effect). Apart from RunKeptForHead, whose
// commonest heads are literals alone.
[[gnu::noinline]] bool ComputeKeptForParts(const TLoopHeadForm &form, std::array<double, 3> &parts)
{
    for (size_t i = 0; i < form.expressions; ++i) {
        TValueKind kind = KindInteger;
        if (!(form.literals & (1u << i)) && !ComputeKeptExpression(form.parts[i], parts[i], kind))
            return false;
    }
    return true;
}

// Keeps the for head at head from the readings of its first round, or marks it as one that is
// read each round: a plain variable, then start, end and perhaps step as PlainForLoopTest reads
// them, none beginning with an array, in brackets or not. A part not read yet (the loop's first
// entry, or a part the short path does not read) leaves it unmarked.
bool KeepForHead(int32_t head, TLoopHeadForm &form)
{
    TLoopHeadForm marker;
    marker.pos = head;
    const auto mark = [&] {
        form = marker;
        return false;
    };
    const TProgramBuffer &program = ProgramBuffer();
    const int32_t end = ReadableEnd();
    const int32_t pos = head + 1;
    const bool bracket = pos >= 0 && pos < end && program[pos] == ParenOpen;
    const int32_t at = bracket ? pos + 1 : pos;
    if (at < 0 || at + 1 >= end || !IsPlainNumericVariable(program[at]) ||
        (program[at + 1] != CommaSeparator && program[at + 1] != AssignOp))
        return mark();
    // The parts' places, from the readings there; each is copied once all are there.
    std::array<int32_t, 3> starts{};
    int parts = 0;
    int32_t next = at + 2;
    for (int i = 0; i < 3; ++i) {
        if (next >= end || IsNumericArray(program[next]))
            return mark();
        const TFastCacheEntry *e = CachedReadingAt(next);
        if (!e)
            return false;
        starts[static_cast<size_t>(i)] = next;
        parts = i + 1;
        next = e->pos + e->words - 1;
        const bool separator = next < end && program[next] == CommaSeparator;
        if (i == 0 && !separator)
            return mark();
        if (i == 2 || !separator)
            break;
        ++next;
    }
    if (bracket) {
        if (next >= end || program[next] != ParenClose)
            return mark();
        ++next;
    }
    TLoopHeadForm kept;
    kept.pos = head;
    kept.argumentsEnd = next;
    if (!PlainLoopBody(next, kept.bodyPos, kept.count))
        return mark();
    for (int i = 0; i < parts; ++i) {
        if (!KeptExpressionAt(starts[static_cast<size_t>(i)], kept.parts[static_cast<size_t>(i)]))
            return mark();
    }
    kept.expressions = static_cast<uint8_t>(parts);
    kept.variable = program[at];
    const int bank = BankOf(kept.variable);
    kept.local = IsLocalBank(bank);
    kept.real = bank == 206 || bank == 207;
    kept.cell = static_cast<uint16_t>(SlotOf(kept.variable) - 1);
    kept.lastOperand = kept.parts[static_cast<size_t>(parts - 1)].lastOperand;
    for (int i = 0; i < parts; ++i) {
        // A literal, which ComputeKeptExpression gives as it was read.
        const TFastCacheEntry &part = kept.parts[static_cast<size_t>(i)];
        if (part.shape == 1 && part.rpn[0].what == 0) {
            kept.literals = static_cast<uint8_t>(kept.literals | (1u << i));
            kept.values[static_cast<size_t>(i)] = part.rpn[0].value;
        }
    }
    const double step = kept.values[2];
    if (!kept.real && (kept.literals & 4u || parts < 3) && step == std::trunc(step) && std::fabs(step) <= INT32_MAX) {
        kept.wholeStep = true;
        kept.step = static_cast<int32_t>(step);
        kept.literalRound = kept.literals == (1u << parts) - 1u;
    }
    KeepTokenAt(kept.argumentsEnd, kept.argumentsCode, kept.argumentsClass);
    KeepTokenAt(kept.bodyPos, kept.bodyCode, kept.bodyClass);
    KeepTokenAt(head, kept.headCode, kept.headClass);
    kept.markWord = static_cast<uint8_t>(kept.cell >> 6);
    kept.markBit = uint64_t{1} << (kept.cell & 63);
    form = kept;
    return true;
}

} // namespace

namespace {

// The for head's form at head, made or looked up anew where the table does not hold it for the
// program as it stands (once per head, or every round of one read each time).
[[gnu::noinline]] const TLoopHeadForm *ForHeadFormMadeAt(TKeptForms &forms, int32_t head)
{
    return KeptFormAt(forms, forms.heads, head, TKeptKind::ForHead, [&](TLoopHeadForm &made) {
        return KeepForHead(head, made) ? 1 : made.pos == head ? -1 : 0;
    });
}

// A round of the kept for head past the commonest one: parts computed from their readings, the
// loop's first round, a store that is StorePlainNumber's.
[[gnu::noinline]] bool RunKeptForHeadRound(const TKeptStepStates &states, TBlockState &b, const TLoopHeadForm &form,
                                           TVariableBlock &block, int32_t head, int32_t items)
{
    TNumberState &numbers = states.numbers;
    TTokenReaderState &r = states.reader;
    TKeptForms &forms = states.forms;
    TVariablesState &variables = states.variables;
    // Start, end and step, each computed as its reader computes it every round but a literal.
    std::array<double, 3> parts = form.values;
    if (form.literals != (1u << form.expressions) - 1u && !ComputeKeptForParts(form, parts))
        return false;
    CountKeptRound(forms, TKeptKind::ForHead);
    // From here on as PlainForLoopTest and LoopEntry go on behind the head's arguments, and as
    // StepForVariable steps the variable there.
    numbers.NumberStartPos = form.lastOperand;
    r.RunItemsLeft = items - (form.argumentsEnd - (head + 1));
    r.RunPos = form.argumentsEnd;
    TTokenState &t = states.token;
    PutKeptToken(r, t, form.argumentsCode, form.argumentsClass);
    variables.RunValueBuffer.kind.clear();
    states.switchValues.ComparisonFormat = 'r';
    void *cell = NumericCellAddress(block, form.real, form.cell);
    const uint8_t flags = form.real ? NodeReal : 0;
    TForLoopState &loop = ForLoopState();
    const bool first = loop.ForStartPending != 0;
    const double v = first ? parts[0] : parts[2];
    // The commonest store, a number that fits into a cell no parameter links to, as
    // StorePlainNumber makes it; any other is StorePlainNumber's. A whole step added to a whole
    // number is exact in either arithmetic, and needs no truncation.
    bool stored = false;
    if (variables.ParameterLinkCount == 0) {
        if (!first && form.wholeStep) {
            auto &whole = *static_cast<TIntCell *>(cell);
            const int64_t next = int64_t{whole.value} + form.step;
            if (next >= INT32_MIN && next <= INT32_MAX) {
                whole.value = static_cast<int32_t>(next);
                whole.defined = 1;
                stored = true;
            }
        } else {
            stored = PutNumber(cell, flags, first ? v : CellValue(cell, flags) + v);
        }
    }
    if (!stored)
        StorePlainNumber(cell, form.real, v, first ? OpAssign : OpAdd);
    // Once stepped, the next round steps again (a store that raised has left it as it was).
    loop.ForStartPending = 1;
    const double value = CellValue(cell, flags);
    RefreshWatchPanelNow(states.host);
    if (!(parts[1] * parts[2] >= value * parts[2])) {
        SkipLineEnds();
        SkipStatements();
        return true;
    }
    PushRepeatEntry(b, form.count, head, items + 1, RepeatForLoop, form.headClass, form.headCode);
    r.RunItemsLeft = items - (form.bodyPos - (head + 1));
    r.RunPos = form.bodyPos;
    PutKeptToken(r, t, form.bodyCode, form.bodyClass);
    return true;
}

} // namespace

bool RunKeptForHead(const TKeptStepStates &states, TBlockState &b)
{
    // Asked first, as the parts are computed from their readings; it asks what the general path's
    // short path asks too (the short paths on, effects on).
    if (!KeptReadingsComputable(states.numbers, states.errors, states.budget))
        return false;
    TTokenReaderState &r = states.reader;
    const int32_t head = r.RunPos - 1;
    TKeptForms &forms = states.forms;
    const TLoopHeadForm *kept =
        KeptFormHeldAt(forms, forms.heads, head, TKeptKind::ForHead, states.document.ProgramRevision);
    if (!kept && !(kept = ForHeadFormMadeAt(forms, head)))
        return false;
    const TLoopHeadForm &form = *kept;
    const int32_t items = r.RunItemsLeft;
    if (items - (form.bodyPos - (head + 1)) < 1 || b.RepeatDepth >= MaxRepeatDepth)
        return false;
    TVariablesState &variables = states.variables;
    TVariableBlock *block = form.local ? CurrentLocals() : variables.GlobalVariables.get();
    if (!block)
        return false;
    // The commonest round, a whole-number variable stepped by a literal whole step towards a
    // literal end, as RunKeptForHeadRound carries it out: the step's sum fits, so nothing it does
    // may raise, and the reader is moved once, to where the round leaves it. The variables panel,
    // which reads the variables alone, is painted last.
    TForLoopState &loop = ForLoopState();
    if (form.literalRound && loop.ForStartPending == 0 && variables.ParameterLinkCount == 0) {
        // The cell as NumericCellAddress gives it, its mark set.
        block->intMarks.words[form.markWord] |= form.markBit;
        TIntCell &whole = block->ints[form.cell];
        const int64_t next = int64_t{whole.value} + form.step;
        if (next >= INT32_MIN && next <= INT32_MAX) {
            CountKeptRound(forms, TKeptKind::ForHead);
            states.numbers.NumberStartPos = form.lastOperand;
            variables.RunValueBuffer.kind.clear();
            states.switchValues.ComparisonFormat = 'r';
            whole.value = static_cast<int32_t>(next);
            whole.defined = 1;
            loop.ForStartPending = 1;
            TTokenState &t = states.token;
            const bool enter = form.values[1] * form.values[2] >= static_cast<double>(next) * form.values[2];
            if (enter) {
                PushRepeatEntry(b, form.count, head, items + 1, RepeatForLoop, form.headClass, form.headCode);
                r.RunItemsLeft = items - (form.bodyPos - (head + 1));
                r.RunPos = form.bodyPos;
                PutKeptToken(r, t, form.bodyCode, form.bodyClass);
            } else {
                r.RunItemsLeft = items - (form.argumentsEnd - (head + 1));
                r.RunPos = form.argumentsEnd;
                PutKeptToken(r, t, form.argumentsCode, form.argumentsClass);
            }
            // Asked in line, once a round as the general path's store asks: the panel is hidden
            // in most runs, and the question is most of what the round costs beyond its stores.
            if (states.host.WatchPanelShown()) [[unlikely]]
                RefreshShownWatchPanel(states.host);
            if (!enter) {
                SkipLineEnds();
                SkipStatements();
            }
            return true;
        }
    }
    return RunKeptForHeadRound(states, b, form, *block, head, items);
}

bool RunKeptForHead()
{
    // The states are looked up only for a head that may have a form.
    return KeptFormMayBeAt(KeptForms(), RunPos() - 1, TKeptKind::ForHead) &&
           RunKeptForHead(LookUpKeptStepStates(), BlockState());
}

// The assignment operator behind a plain variable at pos: its TAssignOperator and how many words
// it takes, or -1 when the words there are not one (the general path decides what they are).
int PlainAssignmentOperator(int32_t pos, int &words)
{
    return PlainOperatorAt(pos, words);
}

namespace {

// The variable of a kept form told apart once.
void KeepVariable(TKeptAssignmentForm &kept, TIconCode variable)
{
    const int bank = BankOf(variable);
    kept.local = IsLocalBank(bank);
    kept.real = bank == 206 || bank == 207;
    kept.cell = static_cast<uint16_t>(SlotOf(variable) - 1);
    kept.markWord = static_cast<uint8_t>(kept.cell >> 6);
    kept.markBit = uint64_t{1} << (kept.cell & 63);
}

// Whether a value beginning with the array at valuePos is one BeginsNumber gives to the short
// path whatever the round: an element with a one-word index, an operator behind it or the value
// ending there, which the words alone tell. Any other array value is read each time.
bool ArrayValueKeepable(int32_t valuePos)
{
    bool op = false;
    int32_t end = 0;
    return OneWordIndexAhead(valuePos, op, end) && (op || FastEndsExpression(ProgramBuffer().at(end)));
}

// Whether a reading of the short path may begin with code: a digit, a bracket or a numeric
// variable. Anything else is never kept.
bool MayBeginShortReading(TIconCode code)
{
    const uint32_t numeric = static_cast<uint32_t>(code) - 203000u;
    return (code >= DigitZero && code <= DigitIcon(9)) || code == ParenOpen ||
           (numeric < 5000u && numeric / 1000u != 2u && numeric % 1000u >= 1u);
}

// Keeps the assignment to an array element at pos (`array[index] op value`) as its words and
// the readings of its index and its value show them: 1 kept, 0 a reading not made yet, -1 words
// ExecutePlainElementAssignment does not carry out alone.
int KeepElementAssignment(int32_t pos, TKeptElementAssignment &kept)
{
    const TProgramBuffer &program = ProgramBuffer();
    const int32_t end = ReadableEnd();
    kept.pos = pos;
    if (pos < 0 || pos + 2 >= end || !IsNumericArray(program[pos]) || program[pos + 1] != IndexOpen ||
        !MayBeginShortReading(program[pos + 2]))
        return -1;
    const TFastCacheEntry *index = CachedReadingAt(pos + 2);
    if (!index)
        return 0;
    const int32_t close = index->pos + index->words - 1;
    if (close >= end || program[close] != IndexClose)
        return -1;
    int words = 0;
    const int op = AssignmentOperatorAt(close + 1, end, words);
    const int32_t valuePos = close + 1 + words;
    if (op < 0 || valuePos >= end || !MayBeginShortReading(program[valuePos]) ||
        (IsNumericArray(program[valuePos]) && !ArrayValueKeepable(valuePos)))
        return -1;
    if (!CachedReadingAt(valuePos))
        return 0;
    if (!KeptExpressionAt(pos + 2, kept.index) || !KeptExpressionAt(valuePos, kept.value))
        return -1;
    KeptChainOf(kept.index, kept.indexChain);
    KeptChainOf(kept.value, kept.valueChain);
    kept.array = program[pos];
    kept.end = kept.value.pos + kept.value.words - 1;
    kept.op = static_cast<int16_t>(op);
    return 1;
}

// Keeps the plain assignment at pos as its words and the value's reading show it: 1 kept, 0 its
// value not read yet (the next reading may keep it), -1 words of no plain assignment the short
// path carries out alone.
int KeepAssignment(int32_t pos, TKeptAssignmentForm &kept)
{
    int words = 0;
    const int op = PlainOperatorAt(pos, words);
    const TProgramBuffer &program = ProgramBuffer();
    TKeptAssignment &form = kept.head;
    form.pos = pos;
    // An array element's assignment is kept by its own kind, which the entry is left to.
    if (op < 0)
        return pos < program.count && IsNumericArray(program[pos]) ? 0 : -1;
    const int32_t valuePos = pos + 1 + words;
    const int32_t end = ReadableEnd();
    const TIconCode opIcon = program[pos + 1];
    const TIconCode after = valuePos < end ? program[valuePos] : NoCommand;
    if (opIcon == IncreaseOp || opIcon == DecreaseOp) {
        // By 1 where the statement ends behind the operator.
        if (after == EndOfLine || after == LineSplit || after == BlockClose) {
            form.end = valuePos;
            form.variable = program[pos];
            form.op = static_cast<int16_t>(op);
            KeepVariable(kept, form.variable);
            KeepTokenAt(form.end, form.endCode, form.endClass);
            return 1;
        }
    }
    if (valuePos >= end || (IsNumericArray(after) && !ArrayValueKeepable(valuePos)))
        return -1;
    if (!CachedReadingAt(valuePos))
        return 0;
    if (!KeptExpressionAt(valuePos, kept.value))
        return -1;
    KeptChainOf(kept.value, kept.chain);
    form.valuePos = valuePos;
    form.end = kept.value.pos + kept.value.words - 1;
    form.variable = program[pos];
    form.op = static_cast<int16_t>(op);
    KeepVariable(kept, form.variable);
    KeepTokenAt(form.end, form.endCode, form.endClass);
    return 1;
}

// The form of the kind at pos where the table holds one for the program as it stands: as
// KeptFormAt finds it, with the document the step looked up; KeptFormAt where not.
template <class T, class Keep>
[[gnu::noinline]] const T *KeptFormMadeAt(TKeptForms &forms, std::vector<T> &list, int32_t pos, TKeptKind kind,
                                          Keep keep)
{
    return KeptFormAt(forms, list, pos, kind, keep);
}
template <class T, class Keep>
[[gnu::always_inline]] inline const T *KeptFormWithStates(const TKeptStepStates &states, std::vector<T> &list,
                                                          int32_t pos, TKeptKind kind, Keep keep)
{
    TKeptForms &forms = states.forms;
    if (const T *held = KeptFormHeldAt(forms, list, pos, kind, states.document.ProgramRevision)) [[likely]]
        return held;
    // Made, looked up anew or refused: once per statement, or at every round of one read each time.
    return KeptFormMadeAt(forms, list, pos, kind, keep);
}

// KeptReadingsComputable where the short paths are known to be on.
[[gnu::always_inline]] inline bool KeptReadingsComputableNow(const TKeptStepStates &states)
{
    const TNumberState &numbers = states.numbers;
    const TStackBudget &budget = states.budget;
    return numbers.OperandOnlyRequest == 0 && states.errors.EffectsEnabled != 0 && budget.Depth < budget.Limit &&
           OperandReader() != nullptr;
}

// A kept assignment or binding at pos carried out into the block: the value computed again from
// its reading and stored as StorePlainValue stores it, the reader left where the statement's
// reading leaves it. False, with nothing done, where the general short path must read it. The
// reader stands on pos or, for a statement the step has fetched, right behind it. ShortPaths:
// whether the short paths are still to be asked for.
// blocks: the run's globals and the helper's locals, where the caller looked them up for a run of
// steps; null where the value's chain looks them up itself.
struct TKeptBlocks {
    TVariableBlock *globals;
    TVariableBlock *locals;
};

// A value that adds a remainder by a digit to a plain variable (`s + i % 7`, the commonest value of
// no shape), its chain's four links read with code of their own: the same operands in the same
// order, joined by the same operator routine as the chain's walk joins them; any other value is
// ComputeKeptShapedValueIn's.
[[gnu::always_inline]] inline bool ComputeKeptValueIn(const TKeptAssignmentForm &form, TEvaluationErrors &errors,
                                                      const TKeptBlocks &blocks, double &value, TValueKind &kind)
{
    using namespace kept_chain_detail;
    const TKeptChain &chain = form.chain;
    const TKeptChain::TLink &first = chain.link[0], &term = chain.link[1], &by = chain.link[2], &sum = chain.link[3];
    constexpr uint8_t termOfWhole = TKeptChain::OpenCases + 1, termOfLocalWhole = TKeptChain::OpenCases + 3;
    constexpr uint8_t remainderByDigit = TKeptChain::TermCases + TKeptChain::ModuloByLiteral * Sources;
    constexpr uint8_t closedBySum = TKeptChain::CloseCases + 1;
    static_assert(ChainCases[0] == PlusOp);
    if (chain.shape != 0 || chain.links != 4 || (term.dispatch != termOfWhole && term.dispatch != termOfLocalWhole) ||
        by.dispatch != remainderByDigit || sum.dispatch != closedBySum || first.source < 1 || first.source > 4)
        return ComputeKeptShapedValueIn(form.value, chain, errors, blocks.globals, blocks.locals, value, kind);
    TVariableBlock *const globals = blocks.globals, *const locals = blocks.locals;
    if ((chain.locals && !locals) || (chain.globals && !globals)) [[unlikely]]
        return false;
    double a = 0, t = 0;
    TValueKind ka = KindInteger, kt = KindInteger;
    WordBySource(first.source, first.value, first.cell, globals, locals, a, ka);
    if (term.dispatch == termOfWhole)
        Word<1>(term.value, term.cell, globals, locals, t, kt);
    else
        Word<3>(term.value, term.cell, globals, locals, t, kt);
    Apply<TKeptChain::ModuloByLiteral>(errors, by.op, t, kt, by.value, KindInteger);
    Apply<1>(errors, sum.op, a, ka, t, kt);
    value = a;
    kind = ka;
    return ka != KindBad;
}

template <bool ShortPaths = true, bool Guarded = true>
[[gnu::always_inline]] inline bool StoreKeptForm(const TKeptStepStates &states, const TKeptAssignmentForm &form,
                                                 TKeptKind kind, TVariableBlock &block, int32_t pos,
                                                 bool refresh, const TKeptBlocks *blocks = nullptr)
{
    (void)pos;
    const TKeptAssignment &kept = form.head;
    double v = 1.0;
    if (kept.valuePos >= 0) {
        TValueKind valueKind = KindInteger;
        if ((Guarded && ((ShortPaths && !states.numbers.ShortPathsOn) || !KeptReadingsComputableNow(states))) ||
            !(blocks ? ComputeKeptValueIn(form, states.errors, *blocks, v, valueKind)
                     : ComputeKeptShapedValue(form.value, form.chain, states.errors, states.variables, v,
                                              valueKind)))
            return false;
        states.numbers.NumberStartPos = form.value.lastOperand;
    } else if (Guarded && states.errors.EffectsEnabled == 0) {
        return false;
    }
    CountKeptRound(states.forms, kind);
    states.variables.RunValueBuffer.kind.clear();
    states.switchValues.ComparisonFormat = 'r';
    const int32_t end = kept.end;
    TTokenReaderState &r = states.reader;
    r.RunItemsLeft -= end - r.RunPos;
    r.RunPos = end;
    if (kept.endClass != NotInlineClass && r.RunSelectionOnly == 0) {
        states.token.TokenCode = kept.endCode;
        states.token.TokenClass = kept.endClass;
    } else {
        FetchToken(r, states.document.Program, states.token);
    }
    // The cell as NumericCellAddress gives it, its mark set.
    void *cell = nullptr;
    if (form.real) {
        block.realMarks.words[form.markWord] |= form.markBit;
        cell = &block.reals[form.cell];
    } else {
        block.intMarks.words[form.markWord] |= form.markBit;
        cell = &block.ints[form.cell];
    }
    StorePlainNumber(states.variables, cell, form.real, v, kept.op);
    if (refresh)
        RefreshWatchPanelNow(states.host);
    return true;
}

// The plain assignment at pos carried out as it was kept, the reader on pos or right behind it.
[[gnu::always_inline]] inline bool RunKeptAssignment(const TKeptStepStates &states, int32_t pos)
{
    if (pos < 0 || !states.numbers.ShortPathsOn)
        return false;
    const TKeptAssignmentForm *form =
        KeptFormWithStates(states, states.forms.assignments, pos, TKeptKind::Assignment,
                           [pos](TKeptAssignmentForm &made) { return KeepAssignment(pos, made); });
    if (!form)
        return false;
    TVariableBlock *block = form->local ? CurrentLocals() : states.variables.GlobalVariables.get();
    return block && StoreKeptForm<false>(states, *form, TKeptKind::Assignment, *block, pos, true);
}

} // namespace

namespace {

// The cell of the element of a one-dimensional numeric array that index addresses, as
// ExecutePlainElementAssignment finds it (the array's descriptor, its one dimension and the
// element's address); null where it takes none.
[[gnu::always_inline]] inline void *KeptElementCell(TVariableBlock &block, bool real, size_t which, double index)
{
    const int32_t element = KeptIndexBelow(index);
    const auto cell = [element](auto &a) __attribute__((always_inline)) -> void * {
        // One dimension: the first size given, the second not.
        if (element < 0 || a.sizes[0] <= 0 || (MaxArrayDimensions > 1 && a.sizes[1] > 0) || element >= a.count ||
            static_cast<size_t>(element) >= a.elements.size())
            return nullptr;
        return &a.elements[static_cast<size_t>(element)];
    };
    return real ? cell(block.realArrays[which]) : cell(block.intArrays[which]);
}

[[gnu::noinline]] bool RunKeptElementAssignment(const TKeptStepStates &states)
{
    TTokenReaderState &r = states.reader;
    const int32_t pos = r.RunPos;
    if (pos < 0 || !states.numbers.ShortPathsOn)
        return false;
    TKeptForms &forms = states.forms;
    const TKeptElementAssignment *form =
        KeptFormWithStates(states, forms.elements, pos, TKeptKind::ElementAssignment,
                           [pos](TKeptElementAssignment &made) { return KeepElementAssignment(pos, made); });
    if (!form || !KeptReadingsComputableNow(states))
        return false;
    const TIconCode code = form->array;
    const int bank = BankOf(code);
    TVariableBlock *block = IsLocalBank(bank) ? CurrentLocals() : states.variables.GlobalVariables.get();
    if (!block)
        return false;
    // The index, the element it addresses in the array as it is now, then the value: where any
    // of them is not what ExecutePlainElementAssignment takes, it reads the statement (nothing
    // has had an effect yet).
    double index = 0;
    TValueKind indexKind = KindInteger;
    if (!ComputeKeptShapedValue(form->index, form->indexChain, states.errors, states.variables, index, indexKind))
        return false;
    const bool real = bank == 206 || bank == 207;
    void *cell = KeptElementCell(*block, real, static_cast<size_t>(SlotOf(code) - FirstArraySlot), index);
    double v = 0;
    TValueKind valueKind = KindInteger;
    if (!cell || !ComputeKeptShapedValue(form->value, form->valueChain, states.errors, states.variables, v, valueKind))
        return false;
    CountKeptRound(forms, TKeptKind::ElementAssignment);
    states.numbers.NumberStartPos = form->value.lastOperand;
    states.variables.RunValueBuffer.kind.clear();
    states.switchValues.ComparisonFormat = 'r';
    r.RunItemsLeft -= form->end - pos;
    r.RunPos = form->end;
    FetchToken(r, states.document.Program, states.token);
    StorePlainNumber(states.variables, cell, real, v, form->op);
    RefreshWatchPanelNow(states.host);
    return true;
}

} // namespace

bool RunKeptElementAssignment()
{
    return KeptFormMayBeAt(KeptForms(), RunPos(), TKeptKind::ElementAssignment) &&
           RunKeptElementAssignment(LookUpKeptStepStates());
}

bool ExecutePlainAssignment()
{
    TTokenReaderState &r = TokenReaderState();
    const int32_t pos = r.RunPos;
    if (KeptFormMayBeAt(KeptForms(), pos, TKeptKind::Assignment) && RunKeptAssignment(LookUpKeptStepStates(), pos))
        return true;
    int words = 0;
    const int op = PlainOperatorAt(pos, words);
    if (op < 0)
        return NumberState().ShortPathsOn && (RunKeptElementAssignment() || ExecutePlainElementAssignment());
    const TIconCode code = ProgramBuffer()[pos];
    const int bank = BankOf(code);
    TVariableBlock *block = IsLocalBank(bank) ? CurrentLocals() : GlobalVariables();
    if (!block)
        return false;
    // The value must be a number: a word that begins a numeric expression (the general path
    // reads points, areas and texts).
    const int32_t left = r.RunItemsLeft;
    r.RunPos = pos + 1 + words;
    r.RunItemsLeft = left - 1 - words;
    FetchToken();
    bool arrayFirst = false;
    const TIconCode opIcon = ProgramBuffer()[pos + 1];
    if (!BeginsNumber(arrayFirst) && !((opIcon == IncreaseOp || opIcon == DecreaseOp) && EndsStatement()))
        return LeaveTo(pos, left);
    if (!StorePlainValue(VariableSlotAddress(*block, bank, SlotOf(code)), bank == 206 || bank == 207, op,
                         opIcon == IncreaseOp || opIcon == DecreaseOp, !arrayFirst))
        return LeaveTo(pos, left);
    return true;
}

bool RunKeptAssignmentStatement(const TKeptStepStates &states, bool element)
{
    // As the variable statement of the dispatch reads it: from the variable's own word.
    TTokenReaderState &r = states.reader;
    if (!element)
        return RunKeptAssignment(states, r.RunPos - 1);
    --r.RunPos;
    ++r.RunItemsLeft;
    if (RunKeptElementAssignment(states))
        return true;
    ++r.RunPos;
    --r.RunItemsLeft;
    return false;
}

namespace {

// The word an entry of the repeat stack goes back to, as the jump back leaves the token there.
[[gnu::always_inline]] inline void PutSavedWord(const TKeptStepStates &states, const TBlockState &b, size_t top)
{
    const uint8_t cls = b.RepeatSavedClass[top];
    if (cls != RepeatWordUnknown && states.reader.RunSelectionOnly == 0) {
        states.token.TokenCode = b.RepeatSavedCode[top];
        states.token.TokenClass = cls;
    } else {
        FetchToken(states.reader, states.document.Program, states.token);
    }
}

} // namespace

namespace {

// The steps behind a kept assignment inside a block of the current helper level.
TStepsTaken RunKeptSteps(const TKeptStepStates &states, TStepRoom room)
{
    TTokenReaderState &r = states.reader;
    TKeptForms &forms = states.forms;
    TBlockState &b = room.blocks;
    const TProgramBuffer &program = states.document.Program;
    // What a kept form looks at before it computes holds for every statement here once it holds
    // for the first: none of these steps changes it.
    if (!states.numbers.ShortPathsOn || !KeptReadingsComputableNow(states) ||
        forms.revision != states.document.ProgramRevision || !forms.on[static_cast<size_t>(TKeptKind::Assignment)])
        return TStepsTaken::Still;
    const bool blockEnds = forms.on[static_cast<size_t>(TKeptKind::BlockEnd)];
    // Nor does any of them call a helper, return from one or show the variables panel, which is
    // asked once, at the first store.
    const int32_t base = HelperBaseDepth(b);
    int8_t panel = -1;
    // Nor does any declare a variable: the blocks the kept assignments read and store into are
    // looked up once.
    const TKeptBlocks blocks{states.variables.GlobalVariables.get(), CurrentLocals()};
    // The counts and the current command are kept here and given back however the steps end (a
    // fault unwinds through them too): nothing these steps run asks for them, and a store into a
    // variable would have them read again from the step loop's state at every step.
    struct TCounts {
        TStepRoom &room;
        int steps;
        uint64_t stepsDone;
        TIconCode currentCommand;
        ~TCounts()
        {
            room.steps = steps;
            room.stepsDone = stepsDone;
            room.currentCommand = currentCommand;
        }
    } counts{room, room.steps, room.stepsDone, room.currentCommand};
    const int limit = room.limit;
    // Each pass takes one step, as the step after a Still one fetches it: the step before is
    // counted done once the next has begun.
    // They hold nothing of their own: the lambdas that use them hold the counts, and a call
    // through one that is not inline then reads the counts where they are, not through a
    // reference held in a lambda of its own.
    const auto begin = [](TCounts &c, TIconCode command) __attribute__((always_inline)) {
        ++c.stepsDone;
        ++c.steps;
        c.currentCommand = command;
    };
    const auto unbegin = [](TCounts &c, TIconCode command) __attribute__((always_inline)) {
        --c.steps;
        --c.stepsDone;
        c.currentCommand = command;
    };
    // The block end of the loop whose entry is on top, with its count once the end is counted,
    // going back to the loop's head and the head taken at once behind it, as the step loop takes
    // it: NotTaken where the head is no while or for word (nothing done), otherwise how the steps
    // go on (Taken: the body entered). own: the block end is a step of its own, begun here;
    // otherwise it is the statement behind a kept if, whose step it ends.
    enum class THead : uint8_t { NotTaken, Taken, Done, LoopHead };
    // It holds copies of what it reads and keeps of its own, so that the steps' own values stay
    // in registers: the blocks, the last head whose form it found (its place and the form's index
    // in the list, which stays while the run lasts) and whether the variables panel is shown
    // (-1 not asked yet).
    auto backToHead = [&, blocks, formAt = int32_t{-1}, formIndex = size_t{0},
                       shown = int8_t{-1}](size_t top, int32_t count, bool own) mutable __attribute__((noinline)) {
        const uint8_t kind = b.RepeatKind[top];
        const int32_t headPos = b.RepeatSavedPos[top];
        if ((kind != RepeatForLoop && kind != RepeatSingleOrLoop) ||
            static_cast<uint32_t>(headPos) >= static_cast<uint32_t>(program.count))
            return THead::NotTaken;
        const TIconCode head = program[headPos];
        if (head != WhileCycle && head != ForCycle)
            return THead::NotTaken;
        const int32_t depth = b.RepeatDepth;
        if (own)
            begin(counts, BlockClose);
        CountKeptRound(forms, TKeptKind::BlockEnd);
        const int32_t saved = b.RepeatSavedItemsLeft[top];
        // The loop around this one, when it is one over one statement, counts the head's fetch.
        int32_t *around = nullptr;
        if (depth - 1 > base && b.RepeatCount[top - 1] < 0)
            around = &b.RepeatCount[top - 1];
        // The head's round that enters the body again, taken on the entry the block end leaves:
        // the jump back would pop the entry and the head push it again with the same place and
        // items, so only what the push writes anew is written, and the reader is moved once, to
        // the body. It is taken where the jump back and the head would read no word (the words
        // kept, no run block), from the head's kept form as its own routine runs it; any other
        // round (a head with no form, a loop passed over, a for round past the commonest one)
        // goes the way below, which pops the entry and calls the head's routine.
        // unkept: the condition gave no value, and the head is left to its words; passed: the
        // condition is false, and the loop is passed over.
        const TLoopHeadForm *form = nullptr;
        bool unkept = false, passed = false;
        if (counts.steps + 1 < limit && saved >= 1 && b.RepeatSavedClass[top] != RepeatWordUnknown &&
            r.RunSelectionOnly == 0) {
            // A head's entry in the table, once it holds a form, is never written again, and the
            // program's revision and the kinds' switches stay as the first step found them.
            if (headPos == formAt) {
                form = &forms.heads[formIndex];
            } else if ((form = KeptFormHeldAt(forms, forms.heads, headPos,
                                              head == WhileCycle ? TKeptKind::WhileHead : TKeptKind::ForHead,
                                              states.document.ProgramRevision))) {
                formAt = headPos;
                formIndex = static_cast<size_t>(form - forms.heads.data());
            }
            // The items the head's routine finds: those behind the while or for word.
            const int32_t items = saved - 1;
            if (form && form->bodyClass != TLoopHeadForm::NoKeptToken &&
                items - (form->bodyPos - (headPos + 1)) >= 1) {
                bool enter = false;
                TIntCell *whole = nullptr;
                int32_t next = 0;
                if (head == WhileCycle) {
                    // What the head's routine asks before it computes held at the first step.
                    bool truth = false;
                    unkept = !KeptConditionTruth(form->parts[0], form->chain, states.errors, states.variables, truth,
                                                 kept_condition_detail::TBlocksAtHand{blocks.globals, blocks.locals});
                    enter = truth && !unkept;
                    passed = !truth && !unkept;
                } else if (form->literalRound && kind == RepeatForLoop && states.variables.ParameterLinkCount == 0) {
                    // RunKeptForHead's commonest round, the start left pending by this jump back.
                    if (TVariableBlock *block = form->local ? blocks.locals : blocks.globals) {
                        whole = &block->ints[form->cell];
                        const int64_t sum = int64_t{whole->value} + form->step;
                        if (sum >= INT32_MIN && sum <= INT32_MAX) {
                            next = static_cast<int32_t>(sum);
                            enter = form->values[1] * form->values[2] >= static_cast<double>(next) * form->values[2];
                            if (enter)
                                block->intMarks.words[form->markWord] |= form->markBit;
                        }
                    }
                }
                if (enter) {
                    begin(counts, head);
                    if (around)
                        --*around;
                    if (head == WhileCycle) {
                        CountKeptRound(forms, TKeptKind::WhileHead);
                        states.numbers.NumberStartPos = form->parts[0].lastOperand;
                        if (kind == RepeatForLoop)
                            ForLoopState().ForStartPending = 0;
                        b.RepeatKind[top] = RepeatSingleOrLoop;
                    } else {
                        CountKeptRound(forms, TKeptKind::ForHead);
                        states.numbers.NumberStartPos = form->lastOperand;
                        states.variables.RunValueBuffer.kind.clear();
                        states.switchValues.ComparisonFormat = 'r';
                        whole->value = next;
                        whole->defined = 1;
                        ForLoopState().ForStartPending = 1;
                    }
                    b.RepeatCount[top] = form->count;
                    b.RepeatSavedClass[top] = form->headClass;
                    b.RepeatSavedCode[top] = form->headCode;
                    r.RunItemsLeft = items - (form->bodyPos - (headPos + 1));
                    r.RunPos = form->bodyPos;
                    states.token.TokenCode = form->bodyCode;
                    states.token.TokenClass = form->bodyClass;
                    // Painted once a round, as RunKeptForHead paints it; whether it is shown is
                    // asked once, as the stores ask it.
                    if (head == ForCycle && shown != 0 && (shown > 0 || (shown = states.host.WatchPanelShown()) > 0))
                        [[unlikely]]
                        RefreshShownWatchPanel(states.host);
                    counts.currentCommand = NoCommand;
                    return THead::Taken;
                }
            }
        }
        b.RepeatCount[top] = count;
        r.RunPos = headPos;
        r.RunItemsLeft = saved;
        PutSavedWord(states, b, top);
        if (kind == RepeatForLoop)
            ForLoopState().ForStartPending = 0;
        b.RepeatDepth = depth - 1;
        counts.currentCommand = LoopReentered;
        // The head, fetched as the step loop fetches it at once behind the block end.
        if (unkept || counts.steps + 1 >= limit || r.RunItemsLeft < 1)
            return THead::LoopHead;
        begin(counts, head);
        if (around)
            --*around;
        r.RunPos = headPos + 1;
        --r.RunItemsLeft;
        if (passed) {
            PassKeptWhileLoop(states, *form, r.RunItemsLeft);
        } else if (!(head == WhileCycle ? RunKeptWhileHead(states, b) : RunKeptForHead(states, b))) {
            // Read from its words by the step loop, which fetches it anew.
            r.RunPos = headPos;
            ++r.RunItemsLeft;
            if (around)
                ++*around;
            unbegin(counts, LoopReentered);
            return THead::LoopHead;
        }
        counts.currentCommand = NoCommand;
        // A head that passes over its body ends the run of Still steps.
        return b.RepeatDepth < depth ? THead::Done : THead::Taken;
    };
    // The block end the reader is on (own, a step of its own begun here) or behind (the statement
    // behind a kept if), in EndRepeatBlock's commonest cases: a counted block with rounds left, the
    // block an if runs once, or the block of a while or for loop whose head is the next step.
    // NotTaken, with nothing done, where the step loop takes it.
    const auto blockEnd = [&](bool own) __attribute__((always_inline)) {
        const int32_t depth = b.RepeatDepth;
        if (!blockEnds || depth <= base)
            return THead::NotTaken;
        const auto top = static_cast<size_t>(depth - 1);
        const int32_t count = b.RepeatCount[top];
        const uint8_t kind = b.RepeatKind[top];
        if (kind == RepeatCountedBlock && count >= 2) {
            if (own)
                begin(counts, BlockClose);
            CountKeptRound(forms, TKeptKind::BlockEnd);
            b.RepeatCount[top] = count - 1;
            r.RunPos = b.RepeatSavedPos[top];
            r.RunItemsLeft = b.RepeatSavedItemsLeft[top];
            PutSavedWord(states, b, top);
            counts.currentCommand = LoopReentered;
            return THead::Taken;
        }
        if (kind == RepeatIfBlock && count == 1) {
            // Its one round is over: the entry goes, and the reader goes on behind the bracket.
            if (own) {
                begin(counts, BlockClose);
                ++r.RunPos;
                --r.RunItemsLeft;
            }
            CountKeptRound(forms, TKeptKind::BlockEnd);
            b.RepeatCount[top] = 0;
            b.RepeatDepth = depth - 1;
            counts.currentCommand = NoCommand;
            return THead::Taken;
        }
        return count == 0 ? backToHead(top, -1, own) : THead::NotTaken;
    };
    // Whether the entry on top is a loop over one statement, which counts the statements fetched:
    // its second fetch is the end of its body. Asked again where a step changes the entry on top.
    bool counting = room.counting;
    const auto topCounts = [&b, base] {
        return b.RepeatDepth > base && b.RepeatCount[static_cast<size_t>(b.RepeatDepth - 1)] < 0;
    };
    // The context of the statement a kept if fetched behind its condition (RunKeptIf writes it).
    TStepContext behind;
    while (counts.steps + 1 < limit) {
        const int32_t at = r.RunPos;
        if (r.RunItemsLeft < 1 || static_cast<uint32_t>(at) >= static_cast<uint32_t>(program.count))
            break;
        const TIconCode word = program[at];
        int32_t *countdown = nullptr;
        THead head = THead::NotTaken;
        if (counting) {
            const auto top = static_cast<size_t>(b.RepeatDepth - 1);
            int32_t &count = b.RepeatCount[top];
            if (count <= -2 && counts.currentCommand != LoopReentered) {
                if (!blockEnds || (head = backToHead(top, count - 1, true)) == THead::NotTaken)
                    break;
            } else {
                countdown = &count;
            }
        } else if (word == BlockClose && (head = blockEnd(true)) == THead::NotTaken) {
            break;
        }
        switch (head) {
        case THead::NotTaken:
            break;
        case THead::Taken:
            counting = topCounts();
            continue;
        case THead::Done:
            return TStepsTaken::Done;
        case THead::LoopHead:
            return TStepsTaken::LoopHead;
        }
        if (word == EndOfLine) {
            begin(counts, EndOfLine);
            if (countdown)
                --*countdown;
            r.RunPos = at + 1;
            --r.RunItemsLeft;
            counts.currentCommand = NoCommand;
            continue;
        }
        uint32_t entry = static_cast<uint32_t>(at) < forms.entryCount ? forms.entries[at] : 0u;
        TKeptKind kind = KeptEntryKind(entry);
        // The kinds these steps take, as a mask over the kinds: one test for all four.
        constexpr uint32_t taken = 1u << static_cast<unsigned>(TKeptKind::Assignment) |
                                   1u << static_cast<unsigned>(TKeptKind::ElementAssignment) |
                                   1u << static_cast<unsigned>(TKeptKind::If) |
                                   1u << static_cast<unsigned>(TKeptKind::ElsePass);
        static_assert(KeptKindCount <= 32);
        if (static_cast<unsigned>(kind) >= 32u || !((taken >> static_cast<unsigned>(kind)) & 1u))
            break;
        // The statement's first word fetched, as the step fetches it.
        const TIconCode before = counts.currentCommand;
        begin(counts, word);
        if (countdown)
            --*countdown;
        r.RunPos = at + 1;
        --r.RunItemsLeft;
        // Where the statement is a kept if's, the one behind its condition, carried out in its step.
        int32_t storeAt = at;
        bool behindIf = false;
        if (kind == TKeptKind::If) {
            const TKeptIfOutcome outcome =
                forms.on[static_cast<size_t>(TKeptKind::If)]
                    ? RunKeptIf(behind, states, forms.ifs[KeptEntryIndex(entry)], counts.currentCommand, &b)
                    : TKeptIfOutcome::NotKept;
            if (outcome == TKeptIfOutcome::BlockBegun) {
                counting = false;
                continue;
            }
            if (outcome == TKeptIfOutcome::Fetched) {
                const TIconCode next = counts.currentCommand;
                if (next == BlockClose) {
                    switch (blockEnd(false)) {
                    case THead::NotTaken:
                        break;
                    case THead::Taken:
                        counting = topCounts();
                        continue;
                    case THead::Done:
                        return TStepsTaken::Done;
                    case THead::LoopHead:
                        return TStepsTaken::LoopHead;
                    }
                } else if (next == EndOfLine) {
                    counts.currentCommand = NoCommand;
                    continue;
                }
                storeAt = behind.StatementStart;
                entry = static_cast<uint32_t>(storeAt) < forms.entryCount ? forms.entries[storeAt] : 0u;
                kind = KeptEntryKind(entry);
                behindIf = true;
            }
        }
        bool done = false;
        if (kind == TKeptKind::Assignment) {
            const TKeptAssignmentForm &form = forms.assignments[KeptEntryIndex(entry)];
            TVariableBlock *block = form.local ? blocks.locals : blocks.globals;
            done = block && StoreKeptForm<false, false>(states, form, TKeptKind::Assignment, *block, storeAt,
                                                        panel != 0 && (panel > 0 || (panel = states.host.WatchPanelShown()) > 0),
                                                        &blocks);
        } else if (kind == TKeptKind::ElementAssignment) {
            done = RunKeptAssignmentStatement(states, true);
        } else if (kind == TKeptKind::ElsePass && !behindIf) {
            done = RunKeptElse(states);
        }
        if (!done) {
            // The if's step goes on in the step loop with the statement behind its condition.
            if (behindIf) {
                *room.behindIf = behind;
                return TStepsTaken::BehindIf;
            }
            // Nothing done: the next step fetches it again.
            r.RunPos = at;
            ++r.RunItemsLeft;
            if (countdown)
                ++*countdown;
            unbegin(counts, before);
            break;
        }
        counts.currentCommand = NoCommand;
    }
    return TStepsTaken::Still;
}

// Outside any block of its helper level the steps are lines of assignments: each line end with
// the kept plain assignment behind it, while the slice has room for both, with nothing kept
// across the steps (a helper's body of a few lines pays for no more than it takes). locals: the
// helper's block where the caller knows it (BehindCall), refresh: whether each store asks for
// the variables panel.
template <bool BehindCall>
[[gnu::always_inline]] inline void KeptAssignmentLines(const TKeptStepStates &states, int &steps, int limit,
                                                      uint64_t &stepsDone, TIconCode &currentCommand,
                                                      TVariableBlock *locals, bool refresh)
{
    TTokenReaderState &r = states.reader;
    TKeptForms &forms = states.forms;
    const TProgramBuffer &program = states.document.Program;
    while (steps + 2 < limit) {
        const int32_t eol = r.RunPos;
        const int32_t next = eol + 1;
        if (r.RunItemsLeft < 2 || static_cast<uint32_t>(next) >= static_cast<uint32_t>(program.count) ||
            program[eol] != EndOfLine || static_cast<uint32_t>(next) >= forms.entryCount ||
            KeptEntryKind(forms.entries[next]) != TKeptKind::Assignment)
            break;
        // The line end's step, once the statement's step is done.
        ++stepsDone;
        ++steps;
        r.RunPos = next;
        --r.RunItemsLeft;
        currentCommand = NoCommand;
        ++stepsDone;
        // The next statement's step: its first word fetched, as the step fetches it.
        ++steps;
        currentCommand = program[next];
        ++r.RunPos;
        --r.RunItemsLeft;
        const TKeptAssignmentForm &form = forms.assignments[KeptEntryIndex(forms.entries[next])];
        TVariableBlock *block =
            form.local ? (BehindCall ? locals : CurrentLocals()) : states.variables.GlobalVariables.get();
        if (!block || !StoreKeptForm<false, false>(states, form, TKeptKind::Assignment, *block, next, refresh)) {
            // Nothing done: the next step fetches it again, right behind the line end's.
            --steps;
            --stepsDone;
            --r.RunPos;
            ++r.RunItemsLeft;
            currentCommand = NoCommand;
            return;
        }
        currentCommand = NoCommand;
    }
}

void RunKeptAssignmentLines(const TKeptStepStates &states, TStepRoom room)
{
    TKeptForms &forms = states.forms;
    if (!states.numbers.ShortPathsOn || !KeptReadingsComputableNow(states) ||
        forms.revision != states.document.ProgramRevision || !forms.on[static_cast<size_t>(TKeptKind::Assignment)])
        return;
    KeptAssignmentLines<false>(states, room.steps, room.limit, room.stepsDone, room.currentCommand, nullptr, true);
}

} // namespace

void RunKeptHelperLines(const TKeptStepStates &states, int &steps, int limit, uint64_t &stepsDone,
                        TIconCode &currentCommand, TVariableBlock *locals, bool panelShown)
{
    // The call asked what the lines would ask before they compute, but whether they are kept.
    if (!states.forms.on[static_cast<size_t>(TKeptKind::Assignment)])
        return;
    KeptAssignmentLines<true>(states, steps, limit, stepsDone, currentCommand, locals, panelShown);
}

TStepsTaken RunKeptAssignmentSteps(const TKeptStepStates &states, TStepRoom room)
{
    if (!room.blocksOpen) {
        RunKeptAssignmentLines(states, room);
        return TStepsTaken::Still;
    }
    return RunKeptSteps(states, room);
}

int KeepPlainParameter(int32_t pos, TKeptAssignmentForm &kept)
{
    const TProgramBuffer &program = ProgramBuffer();
    const int32_t end = ReadableEnd();
    kept.head.pos = pos;
    if (pos < 0 || pos + 2 >= end || !IsPlainNumericVariable(program[pos]) || !IsLocalBank(BankOf(program[pos])) ||
        (program[pos + 1] != AssignOp && program[pos + 1] != CmdEqual) || IsNumericArray(program[pos + 2]))
        return -1;
    if (!CachedReadingAt(pos + 2))
        return 0;
    if (!KeptExpressionAt(pos + 2, kept.value))
        return -1;
    KeptChainOf(kept.value, kept.chain);
    kept.head.valuePos = pos + 2;
    kept.head.end = kept.value.pos + kept.value.words - 1;
    kept.head.variable = program[pos];
    kept.head.op = OpAssign;
    KeepVariable(kept, kept.head.variable);
    return 1;
}

void StoreKeptParameter(const TKeptAssignmentForm &form, TVariableBlock &locals, double v)
{
    // The local was told apart when the form was kept.
    void *cell = NumericCellAddress(locals, form.real, form.cell);
    const bool real = form.real;
    // The commonest store, a number that fits into a cell no parameter links to, needs no token;
    // any other is StorePlainNumber's, which may report at the reader's word.
    if (LinkCount() == 0 && PutNumber(cell, real ? NodeReal : 0, v))
        return;
    FetchToken();
    StorePlainNumber(cell, real, v, OpAssign);
}

bool BindPlainParameter(TVariableBlock &locals)
{
    if (!NumberState().ShortPathsOn)
        return false;
    TTokenReaderState &r = TokenReaderState();
    const TProgramBuffer &program = ProgramBuffer();
    const int32_t pos = r.RunPos;
    TKeptForms &forms = KeptForms();
    if (const TKeptAssignmentForm *form = KeptFormAt(forms, forms.assignments, pos, TKeptKind::Parameter,
                                                        [pos](TKeptAssignmentForm &made) { return KeepPlainParameter(pos, made); });
        form && StoreKeptForm(LookUpKeptStepStates(), *form, TKeptKind::Parameter, locals, pos, false))
        return true;
    const int32_t left = r.RunItemsLeft;
    if (pos < 0 || pos + 2 >= ReadableEnd())
        return false;
    const TIconCode code = program[pos];
    const int bank = BankOf(code);
    if (!IsPlainNumericVariable(code) || !IsLocalBank(bank) ||
        (program[pos + 1] != AssignOp && program[pos + 1] != CmdEqual))
        return false;
    r.RunPos = pos + 2;
    r.RunItemsLeft = left - 2;
    FetchToken();
    // Only a number the direct computation gives: the binding refuses a missing value with its
    // own message, which the general path gives.
    bool arrayFirst = false;
    if (!BeginsNumber(arrayFirst) ||
        !StorePlainValue(VariableSlotAddress(locals, bank, SlotOf(code)), bank == 207, OpAssign, false, false, false))
        return LeaveTo(pos, left);
    return true;
}

} // namespace tamrie
