// The dispatch chain: a command is looked up in the rows of the statement table stage by stage,
// and between the stages the chain's general rules (a variable as a statement, a repeat count, a
// text as a statement) take what no earlier row did.
#include "interpreter/dispatch.h"

#include "core/icon_codes.h"
#include "interpreter/blocks.h"
#include "interpreter/positions.h"
#include "interpreter/program_walk.h"
#include "interpreter/run_state.h"
#include "interpreter/statement_routines.h"
#include "interpreter/statement_table.h"
#include "interpreter/token_reader.h"
#include "runtime/text_output.h"
#include "runtime/text_values.h"

namespace tamrie {

namespace {

using enum TStatementOutcome;
using enum TChainStage;

// What the chain does after the row of its stage.
enum class TChainStep : uint8_t { GoOn, End, Restart, Again };

TChainStep RunRow(TChainStage stage, TStatementCall &call)
{
    const TStatementRow *row = FindStatement(call.Code);
    if (!row || row->Stage != stage || !row->Execute)
        return TChainStep::GoOn;
    switch (row->Execute(call)) {
    case Done:
        StepLoopState().CurrentCommand = NoCommand;
        return TChainStep::End;
    case Kept:
        return TChainStep::End;
    case Declined:
        break;
    case Again:
        return TChainStep::Again;
    case Restart:
        return TChainStep::Restart;
    }
    return TChainStep::GoOn;
}

// One pass of the chain. True: the if or else statement fetched the next command, and the
// chain starts again from its top.
bool RunChain(TStepContext &ctx)
{
    TStepLoopState &s = StepLoopState();
    TStatementCall call{ctx, s.CurrentCommand};
    const TIconCode first = call.Code;
    if (first == NoCommand || first == LoopReentered)
        return false;
    // Commands are never literals; only the two words of the command bank that stand for an
    // empty one are looked at.
    if ((first / 1000 == CommandBank) ? (first == LiteralIcon || first == EmptyField)
                                      : (IsLiteralCode(first) && IsEmptyLiteral(first))) {
        s.CurrentCommand = NoCommand;
        return false;
    }

    for (;;) {
        const TChainStep step = RunRow(BeforeValues, call);
        if (step == TChainStep::End)
            return false;
        if (step == TChainStep::Restart)
            return true;
        if (step == TChainStep::GoOn)
            break;
    }

    const TIconCode cc = call.Code;
    const int bank = cc / 1000;
    if (bank >= 202 && bank <= 210 && !IsConstantBank(bank)) {
        if (VariableStatement(cc)) {
            s.CurrentCommand = NoCommand;
            return false;
        }
    }
    if (StartsRepeatCount(cc)) {
        if (BeginRepeat(ctx.StatementStart)) {
            TimedWait(BlockState().WaitMultiplier, true);
            BlockState().WaitMultiplier = 1;
        }
        if (s.CurrentCommand != LoopReentered)
            s.CurrentCommand = NoCommand;
        return false;
    }
    if (RunRow(BeforeText, call) == TChainStep::End)
        return false;
    if (!call.Prefixed && IsTextValueCode(cc)) {
        // A text as a statement is written in front of the character.
        StepBack();
        TOutputCursor &cursor = RunState().OutputCursor;
        GetCellAheadPosition(cursor.X, cursor.Y);
        cursor.Shown = 0;
        ExecuteOutTextCommand();
        s.CurrentCommand = NoCommand;
        return false;
    }
    if (RunRow(BeforeConjure, call) == TChainStep::End)
        return false;
    FallThrough(ctx, cc, call.Prefixed, call.MinusPrefix);
    s.CurrentCommand = NoCommand;
    return false;
}

// The switch continuation: inside an open switch of this level every statement is read anew
// behind its line ends, and a case without a match closes the switch.
void SwitchContinuation()
{
    if (!StepLoopState().InSwitch || StepLoopState().SwitchDepth <= 0 ||
        StepLoopState().SwitchStack[static_cast<size_t>(StepLoopState().SwitchDepth - 1)] != BlockState().RepeatDepth)
        return;
    TStepLoopState &s = StepLoopState();
    if (!StepLoopState().CaseMatched) {
        --StepLoopState().SwitchDepth;
        if (StepLoopState().SwitchDepth == 0)
            StepLoopState().InSwitch = 0;
    }
    StepLoopState().CaseMatched = (StepLoopState().CaseMatched && StepLoopState().InSwitch) ? 1 : 0;
    StepBack();
    SkipLineEnds();
    if (RunItemsLeft() <= 0) {
        RunItemsLeft() = 0;
        s.CurrentCommand = NoCommand;
        return;
    }
    s.CurrentCommand = ProgramBuffer().at(RunPos());
    ++RunPos();
    --RunItemsLeft();
    StepLoopState().CaseMatched = 0;
}

} // namespace

void DispatchStatement(TStepContext &ctx, bool synthesized)
{
    TStepLoopState &s = StepLoopState();
    if (s.StatementRepeatState > 0)
        --s.StatementRepeatState;
    if (!synthesized)
        SwitchContinuation();
    ctx.FollowsIf = false;
    while (RunChain(ctx)) {
    }
}

void ContinueDispatch(TStepContext &ctx)
{
    while (RunChain(ctx)) {
    }
}

} // namespace tamrie
