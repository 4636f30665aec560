#include "interpreter/step_loop.h"

#include <exception>

#include "core/run_flags.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/run_host.h"
#include "interpreter/animated_items.h"
#include "interpreter/blocks.h"
#include "interpreter/block_end_in_line.h"
#include "interpreter/character.h"
#include "interpreter/conditions.h"
#include "interpreter/dispatch.h"
#include "interpreter/helper_calls.h"
#include "interpreter/statement_skip.h"
#include "runtime/variables.h"
#include "interpreter/run.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/statement_routines.h"
#include "interpreter/input_caret.h"
#include "interpreter/kept_forms.h"
#include "interpreter/token_reader.h"
#include "interpreter/numbers.h"
#include "interpreter/switch_statement.h"
#include "interpreter/waits.h"
#include "language/evaluation_errors.h"
#include "language/stack_guard.h"
#include "platform/clock.h"
#include "runtime/event_queue.h"
#include "interpreter/error_handler.h"
#include "runtime/argument_readers.h"
#include "runtime/assignment.h"
#include "runtime/watch_panel.h"

namespace tamrie {

namespace {

// Step due: the run clock has reached NextStepTime. The difference is taken in 32 bits so
// that a tick count that wraps (after about 49 days of uptime) does not stop the run.
inline bool StepDue(const TStepLoopState &s)
{
    return static_cast<int32_t>(static_cast<uint32_t>(s.RunClock) - static_cast<uint32_t>(s.NextStepTime)) >= 0;
}

// LoopHead: the step ended on a block end that jumped back to its loop's head. Still: done by a
// line end, a block end or a kept form, none of which waits, schedules a step, moves the
// character, starts an animation, ends the run or lets events in, so the slice's gates stand as
// they stood before the step.
// Returned: a Still step that was a call statement's return, whose next step may be taken by
// StepAfterReturn.
enum class TStepOutcome : uint8_t { Done, HelperReturned, RangeEnded, LoopHead, Still, Returned };

// The states every step looks at, looked up once a slice: they belong to the run, which ends only
// after its outermost slice has unwound.
struct TSliceStates {
    TStepLoopState &loop = StepLoopState();
    TBlockState &blocks = BlockState();
    TTokenReaderState &reader = TokenReaderState();
    TWaitState &waits = WaitState();
    const TCharacterState &character = CharacterState();
    const TAnimatedItemState &animation = AnimatedItemState();
    const TRunFlags &flags = RunFlags();
    const uint16_t &awaited = InputWaitSet();
    TKeptForms &kept = KeptForms();
    // As LookUpKeptStepStates and LookUpBlockEndStates give them, looked up here in line and the
    // block end's from the ones above: a slice of short steps pays for every look-up.
    const TKeptStepStates keptStep{reader,           TokenState(),       Document(),         NumberState(), kept,
                                   VariablesState(), SwitchValueState(), EvaluationErrors(), StackBudget(), RunHost()};
    const TBlockEndStates blockEnd{blocks, loop, reader, keptStep.document.Program, keptStep.token};
};

// The innermost open block is a plain one, whose end may test a condition behind it, which may
// call a helper for a value: its slices let events in.
inline bool PlainBlockOnTop(const TBlockState &b)
{
    return b.RepeatDepth > 0 && b.RepeatKind[static_cast<size_t>(b.RepeatDepth - 1)] == RepeatPlainBlock;
}

// End of the range: a helper returns, or the program ends. In line where a call statement's
// kept lines ran into it, out of line elsewhere.
[[gnu::always_inline]] inline TStepOutcome EndOfRangeIn(const TSliceStates &states)
{
    TBlockState &b = states.blocks;
    TStepLoopState &s = states.loop;
    TTokenReaderState &r = states.reader;
    r.RunItemsLeft = 0;
    // A call statement's return moves nothing the slice's gates look at; it may give back the
    // caller's countdown or an exit still leaving levels, which the next fetch must meet.
    const auto statementReturn = [](const TStepLoopState &s, const TWaitState &w) {
        return s.DispatchShortcuts && s.StatementRepeatState == 0 && !w.BreakPending && !w.ExitPending
                   ? TStepOutcome::Still
                   : TStepOutcome::Done;
    };
    // Out of line, what the return of a helper in a loop never meets: the frame's block or links
    // given back, a helper called for a value, the end of the program.
    const auto returnGivingBack = [statementReturn](const TSliceStates &states, TCallFrame &f)
                                      __attribute__((noinline)) {
        TBlockState &b = states.blocks;
        TStepLoopState &s = states.loop;
        FetchToken(states.reader, states.keptStep.document.Program, states.keptStep.token);
        FreeReturnedFrameVariables(b, f);
        if (f.CallKind != 0) {
            if (b.ValueCallNesting > 0)
                --b.ValueCallNesting;
            EndHelperCallWait();
            s.HelperReturnPending = 1;
            return TStepOutcome::HelperReturned;
        }
        return statementReturn(s, states.waits);
    };
    const auto endOfProgram = [](const TSliceStates &states) __attribute__((noinline)) {
        if (!states.waits.ExitPending && states.blocks.RepeatDepth > 0)
            throw ERuntimeError(TUiText{2136});
        RequestRunEnd();
        return TStepOutcome::RangeEnded;
    };
    if (RunState().BlockRunInHelper || b.CallDepth == 0) [[unlikely]]
        return endOfProgram(states);
    --b.CallDepth;
    TCallFrame &f = b.CallStack[b.CallDepth];
    if (b.RepeatDepth > f.RepeatDepth)
        throw ERuntimeError(TUiText{2136});
    r.RunPos = f.ReturnPos;
    r.RunItemsLeft = f.ItemsLeft;
    b.RepeatDepth = f.RepeatDepth;
    s.StatementRepeatState = f.RepeatState;
    if (f.CallKind != 0 || !ReturnedFrameKeepsAll(b, f)) [[unlikely]]
        return returnGivingBack(states, f);
    // The outcome is told before the caller's word is read, which changes nothing it asks, so
    // that the reading is the step's last work; the word the call's kept form knew is not read.
    const TStepOutcome outcome = statementReturn(s, states.waits);
    if (f.ReturnClass != NotInlineClass) [[likely]] {
        states.keptStep.token.TokenCode = f.ReturnCode;
        states.keptStep.token.TokenClass = f.ReturnClass;
    } else {
        FetchToken(r, states.keptStep.document.Program, states.keptStep.token);
    }
    return outcome;
}

[[gnu::noinline]] TStepOutcome EndOfRange(const TSliceStates &states) { return EndOfRangeIn(states); }

// An else met as a statement, as its row carries it out: the pass over its statement, which
// leaves the slice's gates as they stood where its kept form made it.
[[gnu::noinline]] TStepOutcome ElseStep(const TSliceStates &states)
{
    const bool kept = ElseStatement(states.keptStep);
    states.loop.CurrentCommand = NoCommand;
    return kept ? TStepOutcome::Still : TStepOutcome::Done;
}

// The statement behind a kept if, which is the if's step's own: a block end, a line end, or what
// RunKeptIfStatement carries out (a block's bracket, a kept assignment), or the chain from it.
[[gnu::always_inline]] inline TStepOutcome StatementBehindKeptIf(const TSliceStates &states, TStepContext &ctx)
{
    TStepLoopState &s = states.loop;
    if (s.CurrentCommand == BlockClose) {
        // The block end's row, which goes back from its kept form where it can.
        const bool plain = PlainBlockOnTop(states.blocks);
        if (!RunKeptBlockEnd(states.blockEnd))
            EndRepeatBlock(states.blockEnd, ctx.StatementStart);
        return s.LoopHeadNext ? TStepOutcome::LoopHead : plain ? TStepOutcome::Done : TStepOutcome::Still;
    }
    switch (RunKeptIfStatement(ctx, states.keptStep, states.blockEnd, s)) {
    case TStatementOutcome::Done:
        s.CurrentCommand = NoCommand;
        return TStepOutcome::Still;
    case TStatementOutcome::Kept:
        break;
    default:
        if (s.CurrentCommand == EndOfLine) {
            s.CurrentCommand = NoCommand;
            return TStepOutcome::Still;
        }
        ContinueDispatch(ctx);
        break;
    }
    return s.LoopHeadNext ? TStepOutcome::LoopHead : TStepOutcome::Done;
}

// The statement whose first word the step has fetched (ctx.StatementStart on it), outside a
// switch and a repeated single statement's countdown, with the shortcuts on: as for the line end,
// a block end and a statement carried out from its kept form go straight to their routines, past
// the dispatch chain, which would come to the same routine.
[[gnu::always_inline]] inline TStepOutcome RunFetchedStatement(const TSliceStates &states, TStepContext &ctx)
{
    TStepLoopState &s = states.loop;
    if (s.CurrentCommand == BlockClose) {
        // The block end's own routine, which costs no more than its kept form here, where the
        // dispatch is passed by already.
        const bool plain = PlainBlockOnTop(states.blocks);
        EndRepeatBlock(states.blockEnd, ctx.StatementStart);
        return s.LoopHeadNext ? TStepOutcome::LoopHead : plain ? TStepOutcome::Done : TStepOutcome::Still;
    }
    // The table's entry for the statement, read once: the kind it holds tells which form to try.
    const TKeptForms &kept = states.kept;
    const int32_t start = ctx.StatementStart;
    const uint32_t entry = static_cast<uint32_t>(start) < kept.entryCount ? kept.entries[start] : 0u;
    switch (KeptEntryKind(entry)) {
    case TKeptKind::Assignment:
    case TKeptKind::ElementAssignment:
        if (RunKeptAssignmentStatement(states.keptStep, KeptEntryKind(entry) == TKeptKind::ElementAssignment)) {
            s.CurrentCommand = NoCommand;
            return TStepOutcome::Still;
        }
        break;
    case TKeptKind::If:
        // A kept if, as its row carries it out: the dispatch before the row does nothing here.
        if (s.CurrentCommand == CmdIf) {
            const TKeptIfOutcome outcome = RunKeptIf(ctx, states.keptStep, s.CurrentCommand, &states.blocks);
            if (outcome == TKeptIfOutcome::Fetched)
                return StatementBehindKeptIf(states, ctx);
            if (outcome == TKeptIfOutcome::BlockBegun)
                return TStepOutcome::Still;
        }
        break;
    case TKeptKind::WhileHead:
    case TKeptKind::ForHead:
        // A loop's head, as its row carries it out from its kept form (a head the step after its
        // block end left to this one, at the slice's end): into the body it computed its parts
        // from variables alone, and leaves the slice's gates as they stood.
        if (s.CurrentCommand == (KeptEntryKind(entry) == TKeptKind::WhileHead ? WhileCycle : ForCycle)) {
            TBlockState &b = states.blocks;
            const int32_t depth = b.RepeatDepth;
            if (s.CurrentCommand == WhileCycle ? RunKeptWhileHead(states.keptStep, b) : RunKeptForHead(states.keptStep, b)) {
                s.CurrentCommand = NoCommand;
                return b.RepeatDepth > depth ? TStepOutcome::Still : TStepOutcome::Done;
            }
        }
        break;
    case TKeptKind::HelperCall:
        // The reader stands behind the call word, as the call's row finds it.
        if (RunKeptCallStatement(states.keptStep, states.blocks, s)) {
            s.CurrentCommand = NoCommand;
            return TStepOutcome::Still;
        }
        break;
    default:
        if (s.CurrentCommand == CmdElse)
            return ElseStep(states);
        break;
    }
    DispatchStatement(ctx, false);
    return s.LoopHeadNext ? TStepOutcome::LoopHead : TStepOutcome::Done;
}

// One statement: the fetch with its synthesized block ends, then the dispatch. AfterStill: the
// step before was a Still one, which leaves no repeated single statement's countdown (every
// Still step began without one and starts none) and no break or exit to carry out.
template <bool AfterStill>
[[gnu::always_inline]] inline TStepOutcome FetchAndRun(const TSliceStates &states)
{
    TStepLoopState &s = states.loop;
    TBlockState &b = states.blocks;
    TTokenReaderState &r = states.reader;
    const bool noCountdown = AfterStill || s.StatementRepeatState == 0;
    // After a Still step nothing below moves the reader before the fetch: the items are read once.
    const int32_t items = r.RunItemsLeft;

    if (!(items > 0 || (!AfterStill && s.StatementRepeatState == 2)) && RangeMayEnd())
        return EndOfRange(states);
    for (;;) {
        const int32_t base = HelperBaseDepth(b);
        if (b.RepeatDepth > base) {
            int32_t &count = b.RepeatCount[static_cast<size_t>(b.RepeatDepth - 1)];
            if (count <= -2 && s.CurrentCommand != LoopReentered) {
                s.CurrentCommand = BlockClose;
                TStepContext ctx;
                ctx.StatementStart = r.RunPos;
                // The end of a loop's one-statement body, as the dispatch would carry it out.
                if (noCountdown && s.DispatchShortcuts && RunKeptBlockEnd(states.blockEnd))
                    return s.LoopHeadNext ? TStepOutcome::LoopHead : TStepOutcome::Still;
                DispatchStatement(ctx, true);
                return s.LoopHeadNext ? TStepOutcome::LoopHead : TStepOutcome::Done;
            }
            if (count < 0)
                --count;
        }
        if (!AfterStill && s.StatementRepeatState == 2) {
            s.CurrentCommand = BlockClose;
            TStepContext ctx;
            ctx.StatementStart = r.RunPos;
            DispatchStatement(ctx, true);
            return s.LoopHeadNext ? TStepOutcome::LoopHead : TStepOutcome::Done;
        }
        if ((AfterStill ? items : r.RunItemsLeft) < 1)
            return EndOfRange(states);
        if constexpr (AfterStill)
            break;
        TWaitState &ws = states.waits;
        if (ws.BreakPending) {
            ExecuteBreak();
            continue;
        }
        if (ws.ExitPending) {
            ExecuteExit();
            continue;
        }
        break;
    }
    const TProgramBuffer &program = states.keptStep.document.Program;
    s.CurrentCommand = program.at(r.RunPos);
    ++r.RunPos;
    --r.RunItemsLeft;
    bool infinityAs00 = false;
    if (s.CurrentCommand == DigitZero && r.RunItemsLeft > 0 && program.at(r.RunPos) == DigitZero) {
        ++r.RunPos;
        --r.RunItemsLeft;
        s.CurrentCommand = CmdInfinity;
        infinityAs00 = true;
    }
    // A line end is a statement that does nothing. Outside a switch and a repeated single
    // statement's countdown, which the dispatch looks at first, it is done here.
    if (s.CurrentCommand == EndOfLine && noCountdown && s.InSwitch == 0 && s.DispatchShortcuts) {
        s.CurrentCommand = NoCommand;
        return TStepOutcome::Still;
    }
    // The step's context is made once the line end, which needs none, is passed.
    TStepContext ctx;
    ctx.InfinityAs00 = infinityAs00;
    ctx.StatementStart = r.RunPos - (infinityAs00 ? 2 : 1);
    if (noCountdown && s.InSwitch == 0 && s.DispatchShortcuts)
        return RunFetchedStatement(states, ctx);
    DispatchStatement(ctx, false);
    return s.LoopHeadNext ? TStepOutcome::LoopHead : TStepOutcome::Done;
}

// FetchAndRun after a Still step, out of line for the words the fetch of StillStep leaves to it.
[[gnu::noinline]] TStepOutcome FetchAndRunAfterStill(const TSliceStates &states)
{
    return FetchAndRun<true>(states);
}

// Whether the words behind a kept assignment that ends at end begin steps RunKeptAssignmentSteps
// takes: a block end, or a line end with a block end, a kept assignment, a kept if or a kept
// else behind it.
[[gnu::always_inline]] inline bool KeptStepsBehind(const TKeptForms &kept, const TProgramBuffer &program,
                                                  const TTokenReaderState &r, const TBlockState &b, int32_t end)
{
    if (r.RunItemsLeft < 1 || static_cast<uint32_t>(end) >= static_cast<uint32_t>(program.count))
        return false;
    // The end of a plain block is the step loop's.
    const auto loopEnd = [&b] {
        return b.RepeatDepth > HelperBaseDepth(b) &&
               b.RepeatKind[static_cast<size_t>(b.RepeatDepth - 1)] != RepeatPlainBlock;
    };
    const TIconCode word = program[end];
    if (word == BlockClose)
        return loopEnd();
    if (word != EndOfLine || r.RunItemsLeft < 2 || static_cast<uint32_t>(end + 1) >= static_cast<uint32_t>(program.count))
        return false;
    if (program[end + 1] == BlockClose)
        return loopEnd();
    if (static_cast<uint32_t>(end + 1) >= kept.entryCount)
        return false;
    const TKeptKind kind = KeptEntryKind(kept.entries[end + 1]);
    return kind == TKeptKind::Assignment || kind == TKeptKind::ElementAssignment || kind == TKeptKind::If ||
           kind == TKeptKind::ElsePass;
}

// Whether the words at pos begin a step the steps taken at once take themselves: a line end, a
// block end or a kept assignment, if or else.
[[gnu::always_inline]] inline bool KeptStepAt(const TKeptForms &kept, const TProgramBuffer &program, int32_t pos)
{
    if (static_cast<uint32_t>(pos) >= static_cast<uint32_t>(program.count))
        return false;
    if (program[pos] == EndOfLine || program[pos] == BlockClose)
        return true;
    if (static_cast<uint32_t>(pos) >= kept.entryCount)
        return false;
    const TKeptKind kind = KeptEntryKind(kept.entries[pos]);
    return kind == TKeptKind::Assignment || kind == TKeptKind::ElementAssignment || kind == TKeptKind::If ||
           kind == TKeptKind::ElsePass;
}

// Whether the word code at pos begins a step the steps taken at once in a block take themselves,
// with more behind it than what the step's own path takes as cheaply: a plain assignment with no
// such steps behind it (but a loop's one statement), a line end with a kept call behind it, or a
// block end whose block does not go on with such a step costs less the step's own way than the
// entry into the steps taken at once.
[[gnu::always_inline]] inline bool KeptStepsBeginAt(const TKeptForms &kept, const TProgramBuffer &program,
                                                   const TTokenReaderState &r, const TBlockState &b,
                                                   TIconCode code, int32_t pos, bool counting)
{
    if (code == BlockClose) {
        // A counted block's end goes back to its first statement, a loop's to its head, which
        // goes on with its body's first statement.
        const auto top = static_cast<size_t>(b.RepeatDepth - 1);
        const int32_t back = b.RepeatSavedPos[top];
        if (b.RepeatKind[top] == RepeatCountedBlock)
            return KeptStepAt(kept, program, back);
        if (static_cast<uint32_t>(back) >= kept.entryCount)
            return true;
        const uint32_t head = kept.entries[back];
        const TKeptKind kind = KeptEntryKind(head);
        if ((kind != TKeptKind::ForHead && kind != TKeptKind::WhileHead) || KeptEntryIndex(head) >= kept.heads.size())
            return true;
        return KeptStepAt(kept, program, kept.heads[KeptEntryIndex(head)].bodyPos);
    }
    if (code == EndOfLine) {
        const int32_t next = pos + 1;
        return static_cast<uint32_t>(next) >= kept.entryCount ||
               KeptEntryKind(kept.entries[next]) != TKeptKind::HelperCall;
    }
    if (static_cast<uint32_t>(pos) >= kept.entryCount)
        return false;
    const uint32_t entry = kept.entries[pos];
    const TKeptKind kind = KeptEntryKind(entry);
    // Which steps the entry's form has behind it only decides the way: the table may be one the
    // steps taken at once will not use (another revision), so the index is only checked.
    if (kind == TKeptKind::Assignment)
        return counting || KeptEntryIndex(entry) >= kept.assignments.size() ||
               KeptStepsBehind(kept, program, r, b, kept.assignments[KeptEntryIndex(entry)].head.end);
    return kind == TKeptKind::ElementAssignment || kind == TKeptKind::If || kind == TKeptKind::ElsePass;
}

// The statement a kept if among the steps taken at once fetched behind its condition, left to the
// step loop to carry out in the if's step (ctx on it).
[[gnu::noinline]] TStepOutcome StatementBehindIfTakenAtOnce(const TSliceStates &states, TStepContext &ctx)
{
    return StatementBehindKeptIf(states, ctx);
}

// The step's outcome from how the steps taken at once ended.
[[gnu::always_inline]] inline TStepOutcome StepsTakenOutcome(const TSliceStates &states, TStepsTaken taken,
                                                            TStepContext &ctx)
{
    switch (taken) {
    case TStepsTaken::Still:
        return TStepOutcome::Still;
    case TStepsTaken::Done:
        return TStepOutcome::Done;
    case TStepsTaken::LoopHead:
        return TStepOutcome::LoopHead;
    case TStepsTaken::BehindIf:
        break;
    }
    return StatementBehindIfTakenAtOnce(states, ctx);
}

// FetchAndRunAfterStill with no items left: a helper's return, as the fetch begins it, goes
// straight to the range's end where no synthesized end is due, without the fetch's routine
// (InLine: with the range's end in line).
template <bool InLine = false>
[[gnu::always_inline]] inline TStepOutcome RangeEndAfterStill(const TSliceStates &states)
{
    if (RangeMayEnd(states.blocks)) {
        const TStepOutcome outcome = InLine ? EndOfRangeIn(states) : EndOfRange(states);
        return outcome == TStepOutcome::Still ? TStepOutcome::Returned : outcome;
    }
    return FetchAndRunAfterStill(states);
}

// A call statement whose form the table holds, fetched by a step right after a Still one (ctx on
// its first word): carried out from its form as its row carries it out, then the helper's lines
// of kept assignments behind its first line end and, where they end the helper's range, its
// return, each a step of its own taken as the step loop would take it while the slice has room.
// The helper's level opens no block and the call changes nothing the slice's gates look at.
[[gnu::always_inline]] inline TStepOutcome CallStatementAtOnce(const TSliceStates &states, TStepContext &ctx,
                                                               int &steps)
{
    TStepLoopState &s = states.loop;
    TBlockState &b = states.blocks;
    int8_t panelShown = -1;
    if (!RunKeptCallStatement(states.keptStep, b, s, panelShown)) [[unlikely]] {
        DispatchStatement(ctx, false);
        return s.LoopHeadNext ? TStepOutcome::LoopHead : TStepOutcome::Done;
    }
    s.CurrentCommand = NoCommand;
    // The lines behind a call found in the table go on from what the call looked up.
    if (panelShown >= 0) [[likely]]
        RunKeptHelperLines(states.keptStep, steps, StepsPerSlice, s.StepsDone, s.CurrentCommand,
                           b.CallStack[b.CallDepth - 1u].Locals, panelShown != 0);
    else
        RunKeptAssignmentSteps(states.keptStep,
                               {steps, StepsPerSlice, s.StepsDone, s.CurrentCommand, b, false, false, &ctx});
    if (states.reader.RunItemsLeft > 0 || steps + 1 >= StepsPerSlice) [[unlikely]]
        return TStepOutcome::Still;
    ++s.StepsDone;
    ++steps;
    return RangeEndAfterStill<true>(states);
}

// A step right after a Still one, which left the slice's gates, the walk and the animation as
// they stood, and no countdown of a repeated single statement. A line end and a statement
// whose first word is no digit 0 (which may begin the infinity of two) are fetched here with
// only the tests that can still apply; a switch, the range's end and a reader off the program
// go to FetchAndRun. steps: the slice's steps begun, this one among them, for the steps a kept
// form takes at once.
[[gnu::always_inline]] inline TStepOutcome StillStep(const TSliceStates &states, int &steps)
{
    TStepLoopState &s = states.loop;
    TBlockState &b = states.blocks;
    TTokenReaderState &r = states.reader;
    const TProgramBuffer &program = states.keptStep.document.Program;
    const int32_t pos = r.RunPos;
    const int32_t depth = b.RepeatDepth;
    if (r.RunItemsLeft < 1 || static_cast<uint32_t>(pos) >= static_cast<uint32_t>(program.count) ||
        s.InSwitch != 0 || !s.DispatchShortcuts) [[unlikely]]
        return r.RunItemsLeft < 1 ? RangeEndAfterStill(states) : FetchAndRunAfterStill(states);
    const TIconCode code = program[pos];
    if (code == DigitZero) [[unlikely]]
        return FetchAndRunAfterStill(states);
    // A loop over one statement counts the statements fetched: its second fetch is the end of its
    // body, which its kept form carries out where it can, as FetchAndRun does.
    int32_t *count = nullptr;
    const bool blocksOpen = depth > HelperBaseDepth(b);
    if (blocksOpen) {
        count = &b.RepeatCount[static_cast<size_t>(depth - 1)];
        if (*count >= 0) {
            count = nullptr;
        } else if (*count <= -2 && s.CurrentCommand != LoopReentered) {
            s.CurrentCommand = BlockClose;
            if (RunKeptBlockEnd(states.blockEnd))
                return s.LoopHeadNext ? TStepOutcome::LoopHead : TStepOutcome::Still;
            TStepContext ctx;
            ctx.StatementStart = pos;
            DispatchStatement(ctx, true);
            return s.LoopHeadNext ? TStepOutcome::LoopHead : TStepOutcome::Done;
        }
    }
    const bool counting = count != nullptr;
    const TKeptForms &kept = states.kept;
    TStepContext ctx;
    // In a block, a line end, a block end or a kept assignment, if or else, with the steps behind
    // it the slice has room for, is taken at once with them: this step is begun there again, and
    // given back where not even the first is taken. A slice's first step mostly is one of them.
    // A call statement is none of them.
    if (blocksOpen && code != CmdCallHelper && KeptStepsBeginAt(kept, program, r, b, code, pos, counting)) {
        --steps;
        --s.StepsDone;
        const int from = steps;
        const TStepsTaken taken = RunKeptAssignmentSteps(
            states.keptStep, {steps, StepsPerSlice, s.StepsDone, s.CurrentCommand, b, true, counting, &ctx});
        if (steps != from)
            return StepsTakenOutcome(states, taken, ctx);
        ++steps;
        ++s.StepsDone;
    }
    if (counting)
        --*count;
    r.RunPos = pos + 1;
    --r.RunItemsLeft;
    if (code == EndOfLine) {
        s.CurrentCommand = NoCommand;
        // A kept call statement behind the line end is fetched at once, as the next step after a
        // Still one fetches it: the line end moved nothing that step looks at.
        const int32_t next = pos + 1;
        if (!counting && steps + 1 < StepsPerSlice && r.RunItemsLeft > 0 &&
            static_cast<uint32_t>(next) < static_cast<uint32_t>(program.count) &&
            static_cast<uint32_t>(next) < kept.entryCount &&
            KeptEntryKind(kept.entries[next]) == TKeptKind::HelperCall && program[next] != DigitZero) {
            ++s.StepsDone;
            ++steps;
            r.RunPos = next + 1;
            --r.RunItemsLeft;
            s.CurrentCommand = program[next];
            ctx.StatementStart = next;
            return CallStatementAtOnce(states, ctx, steps);
        }
        return TStepOutcome::Still;
    }
    s.CurrentCommand = code;
    ctx.StatementStart = pos;
    // A plain assignment, with the line ends and plain assignments behind it the slice has room
    // for; the dispatch where it must be read.
    if (static_cast<uint32_t>(pos) < kept.entryCount && KeptEntryKind(kept.entries[pos]) == TKeptKind::Assignment) {
        if (!RunKeptAssignmentStatement(states.keptStep, false)) {
            DispatchStatement(ctx, false);
            return s.LoopHeadNext ? TStepOutcome::LoopHead : TStepOutcome::Done;
        }
        s.CurrentCommand = NoCommand;
        const int32_t end = r.RunPos;
        // Behind a loop's one statement the next step is the end of its body, whatever the word;
        // elsewhere the steps are taken at once where more than a line end is to be had.
        if (steps + 1 >= StepsPerSlice || (!counting && !KeptStepsBehind(kept, program, r, b, end)))
            return TStepOutcome::Still;
        return StepsTakenOutcome(
            states,
            RunKeptAssignmentSteps(states.keptStep,
                                   {steps, StepsPerSlice, s.StepsDone, s.CurrentCommand, b, blocksOpen, counting, &ctx}),
            ctx);
    }
    if (static_cast<uint32_t>(pos) < kept.entryCount && KeptEntryKind(kept.entries[pos]) == TKeptKind::HelperCall)
        return CallStatementAtOnce(states, ctx, steps);
    return RunFetchedStatement(states, ctx);
}

// How the step after a loop's block end went: not taken here, taken, or taken by the head's
// kept form into the loop's body, which leaves the slice's gates as they stood.
enum class THeadAtOnce : uint8_t { NotTaken, Taken, TakenStill };

// The step after a block end that jumped back to the head of a while or for loop. The head is
// fetched and carried out here, as the fetch and the dispatch would carry it out, leaving out the
// tests that cannot apply: the block end moved neither the character nor an animation, left
// items to read and the slice's gates as they were. NotTaken, with nothing done, where a test that
// could apply is left: a repeated single statement's countdown, a break or exit still leaving
// levels, the switch continuation of this level, or another word at the head. The next step then
// does it the general way.
// The loop's head at RunPos (code, a while or a for word) fetched and carried out as the fetch
// and the dispatch would carry it out, once what RunLoopHeadAtOnce asks has let it through.
[[gnu::always_inline]] inline THeadAtOnce TakeLoopHead(const TSliceStates &states, TIconCode code)
{
    TStepLoopState &s = states.loop;
    TTokenReaderState &r = states.reader;
    TBlockState &b = states.blocks;
    // The fetch: the enclosing loop over one statement counts the statement fetched.
    if (b.RepeatDepth > HelperBaseDepth(b)) {
        int32_t &count = b.RepeatCount[static_cast<size_t>(b.RepeatDepth - 1)];
        if (count < 0)
            --count;
    }
    s.CurrentCommand = code;
    ++r.RunPos;
    --r.RunItemsLeft;
    // A head carried out from its kept form into the body computed its parts from variables
    // alone; one that reads them anew may call a helper for a value, whose slices let events in,
    // and one that ends the loop passes over the body.
    const int32_t depth = b.RepeatDepth;
    if (code == WhileCycle ? RunKeptWhileHead(states.keptStep, states.blocks) : RunKeptForHead(states.keptStep, states.blocks)) {
        s.CurrentCommand = NoCommand;
        return b.RepeatDepth > depth ? THeadAtOnce::TakenStill : THeadAtOnce::Taken;
    }
    // The kept form was asked already: the head is read from its words.
    TStepContext ctx;
    ctx.StatementStart = r.RunPos - 1;
    ReadLoopHead(ctx, code);
    s.CurrentCommand = NoCommand;
    return THeadAtOnce::Taken;
}

// The word at the reader where it is a loop's head, NoCommand otherwise.
[[gnu::always_inline]] inline TIconCode LoopHeadWordAt(const TTokenReaderState &r, const TProgramBuffer &program)
{
    const TIconCode code = r.RunPos >= 0 && r.RunPos < program.count ? program[r.RunPos] : NoCommand;
    return code == WhileCycle || code == ForCycle ? code : NoCommand;
}

THeadAtOnce RunLoopHeadAtOnce(const TSliceStates &states)
{
    if (states.loop.CurrentCommand != LoopReentered)
        return THeadAtOnce::NotTaken;
    TStepLoopState &s = states.loop;
    TTokenReaderState &r = states.reader;
    const TIconCode code = LoopHeadWordAt(r, states.keptStep.document.Program);
    if (code == NoCommand)
        return THeadAtOnce::NotTaken;
    TBlockState &b = states.blocks;
    if (!s.DispatchShortcuts || s.StatementRepeatState != 0 || states.waits.BreakPending ||
        states.waits.ExitPending || r.RunItemsLeft < 1)
        return THeadAtOnce::NotTaken;
    if (s.InSwitch && s.SwitchDepth > 0 && s.SwitchStack[static_cast<size_t>(s.SwitchDepth - 1)] == b.RepeatDepth)
        return THeadAtOnce::NotTaken;
    const TCharacterState &c = states.character;
    if (CharacterMovePending(c) || c.ConjurePhase > 0 || states.animation.RunningAnimItem >= 0)
        return THeadAtOnce::NotTaken;
    return TakeLoopHead(states, code);
}

// The step after a call statement's return that came after a Still step, as StillStep takes it
// (steps: the slice's steps begun, this one among them). A helper called in a loop most often
// returns onto the end of the loop's block or of its one statement's body: that block end is
// carried out here, past the fetch's tests for other words, and where it goes back to a while or
// for head, the head too while the slice has room, as the step loop takes it at once. Any other
// word is StillStep's.
[[gnu::always_inline]] inline TStepOutcome StepAfterReturn(const TSliceStates &states, int &steps)
{
    TStepLoopState &s = states.loop;
    TBlockState &b = states.blocks;
    TTokenReaderState &r = states.reader;
    const TProgramBuffer &program = states.keptStep.document.Program;
    const int32_t pos = r.RunPos;
    const int32_t depth = b.RepeatDepth;
    if (r.RunItemsLeft < 1 || static_cast<uint32_t>(pos) >= static_cast<uint32_t>(program.count) || s.InSwitch != 0 ||
        !s.DispatchShortcuts) [[unlikely]]
        return StillStep(states, steps);
    bool plain = false;
    const bool blocksOpen = depth > HelperBaseDepth(b);
    const int32_t count = blocksOpen ? b.RepeatCount[static_cast<size_t>(depth - 1)] : 0;
    if (count <= -2 && s.CurrentCommand != LoopReentered) {
        // The end of a loop's one-statement body, whatever the word.
        s.CurrentCommand = BlockClose;
        if (!RunKeptBlockEnd(states.blockEnd))
            return StillStep(states, steps);
    } else if (program[pos] == BlockClose && count >= 0) {
        // The block end's own routine, in line, as the fetch hands it on.
        r.RunPos = pos + 1;
        --r.RunItemsLeft;
        s.CurrentCommand = BlockClose;
        plain = PlainBlockOnTop(b);
        EndRepeatBlockInLine(states.blockEnd, pos);
    } else {
        return StillStep(states, steps);
    }
    if (!s.LoopHeadNext)
        return plain ? TStepOutcome::Done : TStepOutcome::Still;
    // A plain block's end may have tested a condition behind it: the step loop asks its gates.
    if (plain)
        return TStepOutcome::LoopHead;
    // The head, which the step loop would take at once. The return was a Still step with no
    // break, exit or countdown pending, and the block end gave none: what RunLoopHeadAtOnce asks
    // besides stands as it stood when the step loop let the Still steps through.
    const TIconCode code = LoopHeadWordAt(r, program);
    if (steps + 1 >= StepsPerSlice || code == NoCommand || s.CurrentCommand != LoopReentered || r.RunItemsLeft < 1)
        return TStepOutcome::LoopHead;
    ++s.StepsDone;
    s.LoopHeadNext = false;
    const THeadAtOnce head = TakeLoopHead(states, code);
    ++steps;
    return head == THeadAtOnce::TakenStill ? TStepOutcome::Still : TStepOutcome::Done;
}

// steps: as for StillStep, which may take more steps at once.
TStepOutcome OneStep(const TSliceStates &states, int &steps)
{
    // Most steps are statements: the walk, the cloud and the animation are looked at here
    // before their routines are called.
    const TCharacterState &c = states.character;
    const bool moving = CharacterMovePending(c) || c.ConjurePhase > 0;
    if (moving && AdvanceCharacter())
        return TStepOutcome::Done;
    const bool animating = states.animation.RunningAnimItem >= 0;
    if (animating && AdvanceAnimation())
        return TStepOutcome::Done;
    // With no countdown of a repeated single statement and no break or exit to carry out, the
    // fetch is the one behind a Still step (a slice's first step mostly is one): it takes the
    // same short way, and the kept forms behind it the steps the slice has room for.
    const TStepLoopState &s = states.loop;
    if (!moving && !animating && s.StatementRepeatState == 0 && !states.waits.BreakPending &&
        !states.waits.ExitPending)
        return StillStep(states, steps);
    const TStepOutcome outcome = FetchAndRun<false>(states);
    // A walk or an animation that let this step through may take the next one.
    return outcome == TStepOutcome::Still && (moving || animating) ? TStepOutcome::Done : outcome;
}

// The slice proper, inside the protected region. False when a helper called for a value has
// returned: the slice ends at once, without painting and with InStepLoop left set.
bool RunSlice()
{
    TStepLoopState &s = StepLoopState();
    if (RunState().DuplicateLabelResult != -1) {
        const int32_t v = RunState().DuplicateLabelResult;
        RunState().DuplicateLabelResult = -1;
        RunPos() = v < 0 ? -v : v;
        RaiseCodedError(v < 0 ? 16 : 15);
    }
    if (InputWaitSet() != 0) {
        ResetStepTime();
        if (CharacterState().CharacterShown && s.EffectiveSpeed != 10) {
            const TSceneRecord &scene = RunSceneRecord();
            InvalidateCell(scene.column - 1, scene.row - 1);
        }
    }
    // The caret is drawn again at the end of the slice, so that it blinks.
    if (InputCaretShown())
        InvalidateInputCaret();

    const TSliceStates states;
    TRunHost &host = states.keptStep.host;
    int steps = 0;
    while (steps < StepsPerSlice && StepDue(s) && states.awaited == 0 && states.flags.RunActive &&
           !host.PauseButtonDown()) {
        TStepOutcome outcome = OneStep(states, steps);
        ++s.StepsDone;
        for (;;) {
            // The gates stand as they stood: the next statement is fetched at once while the
            // slice has room.
            while (outcome == TStepOutcome::Still && steps + 1 < StepsPerSlice) {
                ++steps;
                outcome = StillStep(states, steps);
                ++s.StepsDone;
            }
            if (outcome == TStepOutcome::Done || outcome == TStepOutcome::Still) [[likely]]
                break;
            if (outcome == TStepOutcome::Returned) {
                // A Still step: the next is taken at once while the slice has room.
                if (steps + 1 >= StepsPerSlice)
                    break;
                ++steps;
                outcome = StepAfterReturn(states, steps);
                ++s.StepsDone;
                continue;
            }
            if (outcome == TStepOutcome::HelperReturned)
                return false;
            // The loop's head is the next step: it is taken at once when the slice has room.
            s.LoopHeadNext = false;
            if (outcome != TStepOutcome::LoopHead || steps + 1 >= StepsPerSlice)
                break;
            const THeadAtOnce head = RunLoopHeadAtOnce(states);
            if (head == THeadAtOnce::NotTaken)
                break;
            ++s.StepsDone;
            ++steps;
            if (head != THeadAtOnce::TakenStill)
                break;
            outcome = TStepOutcome::Still;
        }
        ++steps;
    }
    if (InputWaitSet() != 0 && InputCaretShown())
        InvalidateInputCaret();
    // A slice that drew nothing has nothing to flush: the flush is not called for it.
    if (!s.GraphicsFrozen && !RunSceneState().DirtyRect.isEmpty())
        FlushScene();
    return true;
}

// NextStepDueIn, in line after every slice.
[[gnu::always_inline]] inline int32_t StepDueIn(const TStepLoopState &s)
{
    if (!RunFlags().RunActive || InputWaitSet() != 0)
        return -1;
    // The run clock only moves on: a step due by the time the slice read at its start is due now,
    // without reading the clock again.
    if (static_cast<int32_t>(static_cast<uint32_t>(s.NextStepTime) - static_cast<uint32_t>(s.RunClock)) <= 0)
        return 0;
    const int32_t ahead =
        static_cast<int32_t>(static_cast<uint32_t>(s.NextStepTime) - static_cast<uint32_t>(ReadRunClock()));
    return ahead > 0 ? ahead : 0;
}

// After a slice: when the next step is due, so the window neither spins nor sleeps too long.
void TellHostWhenDue(const TStepLoopState &s)
{
    const int32_t ahead = StepDueIn(s);
    if (ahead >= 0)
        RunHost().ScheduleNextStep(ahead);
}

// Where RunPos stands when an error is raised, for the handler and the error record.
void RecordError(const char *cls, const std::string &text)
{
    TStepLoopState &s = StepLoopState();
    s.LastErrorClass = cls;
    s.LastErrorText = text;
    s.LastErrorPos = RunPos();
}

const char *ClassNameOf(const EProgramError &e)
{
    if (dynamic_cast<const ESyntaxError *>(&e))
        return "ESyntaxError";
    if (dynamic_cast<const ERuntimeError *>(&e))
        return "ERuntimeError";
    if (dynamic_cast<const EStoppedByUser *>(&e))
        return "EStoppedByUser";
    if (dynamic_cast<const EMediaFileNotFound *>(&e))
        return "EMediaFileNotFound";
    if (dynamic_cast<const EMediaError *>(&e))
        return "EMediaError";
    if (dynamic_cast<const EItemError *>(&e))
        return "EItemError";
    if (dynamic_cast<const EAreaError *>(&e))
        return "EAreaError";
    if (dynamic_cast<const EPictureFileNotFound *>(&e))
        return "EPictureFileNotFound";
    if (dynamic_cast<const EPictureError *>(&e))
        return "EPictureError";
    if (dynamic_cast<const EStackFileError *>(&e))
        return "EStackFileError";
    if (dynamic_cast<const ESceneFileError *>(&e))
        return "ESceneFileError";
    if (dynamic_cast<const EFileCreateError *>(&e))
        return "EFileCreateError";
    if (dynamic_cast<const ERecoverableError *>(&e))
        return "ERecoverableError";
    return "EProgramError";
}

// Hands one error to the run's error handler; nothing escapes from here. The run has ended
// unless the error was a recoverable one the run goes on after.
void HandleError(std::exception_ptr error, bool recoverable)
{
    try {
        RunErrorHandler(error);
    } catch (...) {
        RunHost().CloseRunWindow();
    }
    if (!recoverable)
        RunFlags().RunActive = false;
}

// The exception that ended a slice. Inside a nested slice (a helper called for a value) a
// fatal error is kept for the outermost slice and the run is stopped, so that the waits above
// unwind first and nothing of the run is freed under them; the outermost slice then hands it
// to the error handler. Recoverable errors are handled where they happen (the run may go on).
void HandleSliceError(std::exception_ptr error)
{
    TStepLoopState &s = StepLoopState();
    bool recoverable = false;
    try {
        std::rethrow_exception(error);
    } catch (const ERunAborted &) {
        if (s.DeferredError && s.SliceNesting == 1) {
            std::exception_ptr deferred = s.DeferredError;
            s.DeferredError = nullptr;
            RunPos() = s.DeferredErrorPos;
            RunFlags().RunActive = true;
            HandleError(deferred, false);
            return;
        }
        if (s.SliceNesting > 1)
            return;
    } catch (const EProgramError &e) {
        RecordError(ClassNameOf(e), e.what());
        recoverable = dynamic_cast<const ERecoverableError *>(&e) != nullptr;
    } catch (const std::exception &e) {
        RecordError("internal", e.what());
    } catch (...) {
        RecordError("internal", "");
    }
    if (s.SliceNesting > 1 && !recoverable) {
        if (!s.DeferredError) {
            s.DeferredError = error;
            s.DeferredErrorPos = RunPos();
        }
        RunFlags().RunActive = false;
        return;
    }
    HandleError(error, recoverable);
}

// After the outermost slice: the window closes once the run has ended.
void FinishPendingRunEnd()
{
    TStepLoopState &s = StepLoopState();
    if (!s.RunEndPending)
        return;
    s.RunEndPending = false;
    try {
        RunHost().CloseRunWindow();
    } catch (...) {
    }
}

} // namespace

void RequestRunEnd()
{
    RunFlags().RunActive = false;
    StepLoopState().RunEndPending = true;
}

int32_t NextStepDueIn() { return StepDueIn(StepLoopState()); }

int32_t ReadRunClock()
{
    return static_cast<int32_t>(GetTickCount() - static_cast<uint32_t>(StepLoopState().RunStartTime));
}

void ResetStepTime()
{
    TStepLoopState &s = StepLoopState();
    s.NextStepTime = s.RunClock;
}

void DelayNextStep()
{
    TStepLoopState &s = StepLoopState();
    const int32_t speed = s.EffectiveSpeed < 0 ? 0 : (s.EffectiveSpeed > 10 ? 10 : s.EffectiveSpeed);
    s.NextStepTime = static_cast<int32_t>(static_cast<uint32_t>(s.NextStepTime) +
                                          static_cast<uint32_t>(StepDelays[static_cast<size_t>(speed)]));
}

void ScheduleNextStep()
{
    if (StepLoopState().EffectiveSpeed == 0) {
        // At speed 0 every step waits for a key, which nobody presses in the unattended mode.
        if (RunFlags().UnattendedMode)
            RaiseNeedsPerson();
        InputWaitSet() = 1u << 1;
    } else {
        DelayNextStep();
    }
}

void StepLoop()
{
    TStepLoopState &s = StepLoopState();
    try {
        if (!RunFlags().RunActive || s.HelperReturnPending || WatchPanelState().Painting || RunHost().PauseButtonDown())
            return;
        if (!RunFlags().WatchPanelShown) {
            RunFlags().WatchPanelShown = true;
            RefreshWatchPanelNow();
        }
        s.RunClock = ReadRunClock();
        if (s.InStepLoop)
            return;
    } catch (...) {
        return;
    }
    s.InStepLoop = 1;
    ++s.SliceNesting;
    bool clearGuard = true;
    try {
        clearGuard = RunSlice();
    } catch (...) {
        HandleSliceError(std::current_exception());
    }
    --s.SliceNesting;
    if (clearGuard)
        s.InStepLoop = 0;
    if (s.SliceNesting == 0)
        FinishPendingRunEnd();
    else
        return;
    TellHostWhenDue(s);
    EndDeferredRun();
}

} // namespace tamrie
