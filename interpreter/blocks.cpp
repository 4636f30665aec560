#include "interpreter/blocks.h"
#include "interpreter/block_end_in_line.h"

#include <cmath>

#include "core/document.h"
#include "core/icon_codes.h"
#include "runtime/stack_statement.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "interpreter/program_walk.h"
#include "interpreter/statement_skip.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "core/token_state.h"
#include "interpreter/conditions.h"
#include "interpreter/lookups.h"
#include "interpreter/kept_forms.h"

namespace tamrie {

static_assert(RepeatWordUnknown == NotInlineClass);

namespace {

// A repeat count's product, kept inside int32 however many numbers are multiplied.
int32_t ClampedProduct(double product)
{
    if (!(product == product)) // NaN
        return 0;
    if (product >= 2147483647.0)
        return 2147483647;
    if (product <= -2147483647.0)
        return -2147483647;
    return static_cast<int32_t>(product);
}

} // namespace

bool PlainLoopBody(int32_t from, int32_t &bodyPos, int32_t &count)
{
    const TProgramBuffer &program = ProgramBuffer();
    const TTokenReaderState &r = TokenReaderState();
    const int32_t end = r.RunSelectionOnly != 0 && r.RunRangeEnd < program.count ? r.RunRangeEnd : program.count;
    int32_t q = from;
    const auto lineEnds = [&] {
        while (q >= 0 && q < end && program[q] == EndOfLine)
            ++q;
    };
    lineEnds();
    count = -1;
    if (q >= 0 && q < end && program[q] == BlockOpen) {
        count = 0;
        ++q;
        lineEnds();
    }
    if (q < 0 || q >= end)
        return false;
    const TIconCode code = program[q];
    if ((code & CodeMask) != code)
        return false;
    if (MayBeEmptyWord(code))
        return false;
    bodyPos = q;
    return true;
}

namespace {

// Keeps the counted repeat at start when its count is digits alone (no more than a double holds
// exactly, as the short path adds them up) and the word behind them a command that begins no
// value, may follow a count, and is neither a wait nor a product's sign: what BeginRepeat reads
// there is then the same in every round. 1 kept, -1 read each time.
int KeepRepeatStart(int32_t start, TKeptRepeatStart &kept)
{
    const TProgramBuffer &program = ProgramBuffer();
    TTokenReaderState &r = TokenReaderState();
    const int32_t end = r.RunSelectionOnly != 0 && r.RunRangeEnd < program.count ? r.RunRangeEnd : program.count;
    kept.pos = start;
    double whole = 0;
    int32_t q = start;
    while (q >= 0 && q < end && q - start < 15 && program[q] >= DigitZero && program[q] <= DigitNine) {
        whole = whole * 10.0 + static_cast<double>(program[q] - DigitZero);
        ++q;
    }
    if (q == start || q >= end || q - start >= 15)
        return -1;
    const TIconCode next = program[q];
    const uint32_t command = static_cast<uint32_t>(next) - static_cast<uint32_t>(CommandCodeBase);
    if (command >= 1000u)
        return -1;
    const uint8_t cls = CommandRunClasses[command];
    if (cls >= TokenStackLookAhead || cls == TokenNumberPart || cls == TokenOpenParen || cls == TokenNumeric ||
        next == UnaryMinus || next == UnaryPlus || next == TimeOf || next == DateOf || next == TimesOp ||
        next == CmdWaitTime)
        return -1;
    const int32_t pos = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    r.RunPos = q;
    r.RunItemsLeft = left - (q - pos);
    const bool follows = CanFollowRepeatCount();
    r.RunPos = pos;
    r.RunItemsLeft = left;
    FetchToken();
    if (!follows)
        return -1;
    kept.count = ClampedProduct(whole);
    kept.follower = q;
    kept.block = next == BlockOpen;
    const int32_t after = q + (kept.block ? 1 : 0);
    if (after < program.count) {
        kept.startCode = program[after];
        kept.startClass = InlineTokenClass(kept.startCode);
    }
    return 1;
}

// The counted repeat at statementStart, RunPos behind its first word, begun from its kept form as
// BeginRepeat begins it; false, with nothing done, where BeginRepeat must read it (none kept, a
// count of none, the repeat stack full).
bool RunKeptRepeatStart(int32_t statementStart)
{
    TTokenReaderState &r = TokenReaderState();
    if (r.RunPos != statementStart + 1 || !KeptReadingsComputable())
        return false;
    TKeptForms &forms = KeptForms();
    const TKeptRepeatStart *form =
        KeptFormAt(forms, forms.repeats, statementStart, TKeptKind::RepeatStart,
                   [statementStart](TKeptRepeatStart &made) { return KeepRepeatStart(statementStart, made); });
    TBlockState &b = BlockState();
    if (!form || form->count <= 0 || b.RepeatDepth >= MaxRepeatDepth)
        return false;
    CountKeptRound(forms, TKeptKind::RepeatStart);
    // The count's reading marks its start; the reader ends behind a block's bracket or on the
    // statement repeated.
    NumberState().NumberStartPos = statementStart;
    TStepLoopState &s = StepLoopState();
    s.CurrentCommand = form->count;
    const int32_t after = form->follower + (form->block ? 1 : 0);
    r.RunItemsLeft -= after - r.RunPos;
    r.RunPos = after;
    // The word there as FetchToken gives it, which the entry keeps for the jump back to it.
    uint8_t cls = RepeatWordUnknown;
    if (form->startClass != NotInlineClass && r.RunSelectionOnly == 0) {
        TTokenState &t = TokenState();
        t.TokenCode = form->startCode;
        t.TokenClass = form->startClass;
        cls = form->startClass;
    } else {
        FetchToken();
    }
    s.StatementRepeatState = form->block ? 0 : 3;
    PushRepeatEntry(b, form->count, r.RunPos, r.RunItemsLeft, form->block ? RepeatCountedBlock : RepeatSingleOrLoop,
                    cls, form->startCode);
    return true;
}

} // namespace

bool BeginRepeat(int32_t statementStart)
{
    if (RunKeptRepeatStart(statementStart))
        return false;
    TTokenState &t = TokenState();
    TStepLoopState &s = StepLoopState();
    TBlockState &b = BlockState();

    // Back onto the value that was fetched as the command.
    StepBack();
    const bool startsWithRealFunction = t.TokenCode == FceFunctionSet;
    double product = 1;
    bool timesSeen = false;
    while (IsValueStart(false)) {
        double value = 0;
        const uint8_t r = ReadNumberArgument(1, true, value);
        if (r == 0) {
            product = 1;
            break;
        }
        product *= std::trunc(value);
        if (r == 6) {
            timesSeen = true;
            FetchToken();
            while (RunItemsLeft() > 0 && (t.TokenCode == EmptyField || t.TokenCode == EndOfLine))
                NextToken();
        }
    }
    if (timesSeen)
        SkipLineEnds();
    FetchToken();

    const int32_t count = ClampedProduct(product);
    s.CurrentCommand = count;
    if (CanFollowRepeatCount()) {
        if (count > 0) {
            if (b.RepeatDepth >= MaxRepeatDepth) {
                RunPos() = statementStart;
                FetchToken();
                throw ERuntimeError(TUiText{2130});
            }
            if (t.TokenCode == CmdWaitTime) {
                b.WaitMultiplier = count;
                NextToken();
                return true;
            }
            uint8_t kind = RepeatSingleOrLoop;
            if (t.TokenCode == BlockOpen) {
                NextToken();
                s.StatementRepeatState = 0;
                kind = RepeatCountedBlock;
            } else {
                s.StatementRepeatState = 3;
            }
            PushRepeatEntry(count, RunPos(), RunItemsLeft(), kind);
        } else {
            SkipStatements();
        }
        return false;
    }
    // Nothing repeatable follows the number.
    const bool atEnd = RunItemsLeft() <= 0 || t.TokenClass == TokenEnd;
    if (count != EmptyField && !atEnd && !IsLineBreakCode(t.TokenCode) && !startsWithRealFunction) {
        RaiseCodedError(0);
    }
    return false;
}

// The word at the reader's position read as FetchToken reads it, where the push kept none.
[[gnu::noinline]] void block_end_detail::FetchSavedWord(const TBlockEndStates &states)
{
    FetchToken(states.reader, states.program, states.token);
}

TBlockEndStates LookUpBlockEndStates()
{
    return {BlockState(), StepLoopState(), TokenReaderState(), ProgramBuffer(), TokenState()};
}

void EndRepeatBlock(int32_t statementStart) { EndRepeatBlock(LookUpBlockEndStates(), statementStart); }

[[gnu::noinline]] void block_end_detail::EndRepeatBlockSlow(const TBlockEndStates &states, int32_t statementStart)
{
    TBlockState &b = states.blocks;
    TStepLoopState &s = states.loop;
    const TCallFrame *frame = TopCallFrame(b);
    if (b.RepeatDepth < 1 || (frame && frame->RepeatDepth >= b.RepeatDepth)) {
        RunPos() = statementStart;
        FetchToken();
        throw ERuntimeError(TUiText{2131});
    }
    const auto top = static_cast<size_t>(b.RepeatDepth - 1);
    const int32_t count = --b.RepeatCount[top];
    const uint8_t kind = b.RepeatKind[top];
    bool again = false;
    if (count != 0) {
        if (kind != RepeatPlainBlock)
            again = true;
        else if (AcceptToken(WhileAfterBlock))
            again = ConditionHolds();
    }
    if (again) {
        GoBackToRepeatStart(states, top, count, kind);
        return;
    }

    --b.RepeatDepth;
    if (s.InSwitch && s.SwitchDepth > 0) {
        auto topLevel = [&] { return s.SwitchStack[static_cast<size_t>(s.SwitchDepth - 1)]; };
        // Switches opened inside the finished block end with it.
        bool reached = topLevel() >= b.RepeatDepth;
        while (s.SwitchDepth > 0 && topLevel() > b.RepeatDepth)
            --s.SwitchDepth;
        if (reached) {
            // A case body that was a block: the switch of this level goes on only when another
            // case line follows, which the next step's switch continuation passes over.
            SkipLineEnds();
            const TIconCode next = RunItemsLeft() > 0 ? ProgramBuffer().at(RunPos()) : NoCommand;
            s.CaseMatched = next >= CmdEqual && next <= CmdGreater ? 1 : 0;
        }
    }
    if (s.CurrentCommand != LoopReentered)
        s.CurrentCommand = NoCommand;
}

void EndRepeatBlock(const TBlockEndStates &states, int32_t statementStart)
{
    EndRepeatBlockInLine(states, statementStart);
}

bool RunKeptBlockEnd() { return RunKeptBlockEnd(LookUpBlockEndStates()); }

bool RunKeptBlockEnd(const TBlockEndStates &states)
{
    TKeptForms &forms = KeptForms();
    if (!forms.on[static_cast<size_t>(TKeptKind::BlockEnd)])
        return false;
    TBlockState &b = states.blocks;
    const int32_t depth = b.RepeatDepth;
    if (depth <= HelperBaseDepth(b))
        return false;
    const auto top = static_cast<size_t>(depth - 1);
    const uint8_t kind = b.RepeatKind[top];
    const int32_t count = b.RepeatCount[top] - 1;
    if (count == 0 || kind == RepeatPlainBlock)
        return false;
    CountKeptRound(forms, TKeptKind::BlockEnd);
    b.RepeatCount[top] = count;
    GoBackToRepeatStart(states, top, count, kind);
    return true;
}

void InfinityLookAhead()
{
    TTokenState &t = TokenState();
    TStepLoopState &s = StepLoopState();
    const int32_t pos = RunPos();
    const int32_t left = RunItemsLeft();
    FetchToken();
    const TIconCode next = t.TokenCode;
    bool stack = next == AssignOp || next == IncreaseOp || next == DecreaseOp;
    if (!stack && (next == PlusOp || next == MinusOp || next == TimesOp || next == DivideOp || next == ModuloOp)) {
        NextToken();
        stack = t.TokenCode == AssignOp;
    }
    if (stack)
        s.CurrentCommand = Heap;
    else if (next == MediaWave || next == MediaMidi || next == CDSong)
        s.CurrentCommand = -next;
    RunPos() = pos;
    RunItemsLeft() = left;
    FetchToken();
}

void AdvanceCommand()
{
    TStepLoopState &s = StepLoopState();
    if (RunItemsLeft() > 0) {
        --RunItemsLeft();
        ++RunPos();
        s.CurrentCommand = ProgramBuffer().at(RunPos());
        FetchToken();
    } else {
        s.CurrentCommand = EmptyField;
        RunItemsLeft() = 0;
    }
}

void PeekCommand()
{
    TStepLoopState &s = StepLoopState();
    if (RunItemsLeft() > 0) {
        s.CurrentCommand = ProgramBuffer().at(RunPos());
    } else {
        s.CurrentCommand = EmptyField;
        RunItemsLeft() = 0;
    }
}

bool TryStackStatement()
{
    TStepLoopState &s = StepLoopState();
    if (s.CurrentCommand != Heap)
        return false;
    TTokenReaderState &r = TokenReaderState();
    const int32_t pos = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    FetchToken();
    if (bool declined = false; !ExecuteStackCommand(declined)) {
        // Not a stack statement (a stored value, a point or an area): the statement is the
        // value's, as every other value at the start of a statement is.
        r.RunPos = pos;
        r.RunItemsLeft = left;
        FetchToken();
        return false;
    }
    s.CurrentCommand = NoCommand;
    return true;
}

} // namespace tamrie
