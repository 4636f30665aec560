// The block end's commonest cases in line, for the block end the step loop takes right behind a
// helper's return; EndRepeatBlock (interpreter/blocks.h) is the same routine out of line.
#pragma once

#include "interpreter/blocks.h"
#include "interpreter/conditions.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "core/token_state.h"

namespace tamrie {

namespace block_end_detail {

// FetchToken at the word the repeat stack's entry goes back to, out of line.
void FetchSavedWord(const TBlockEndStates &states);
// The block end past its commonest cases: the block's last round, a block that may end with a
// condition, a block end with no block of its helper level open.
void EndRepeatBlockSlow(const TBlockEndStates &states, int32_t statementStart);

} // namespace block_end_detail

// The block end going back to the start of the block on top of the repeat stack (count, its
// rounds left, not 0) or to its loop's head: the for loop's next test steps its variable instead
// of starting it again, a loop's head pushes its entry again, a repeated single statement counts
// on.
[[gnu::always_inline]] inline void GoBackToRepeatStart(const TBlockEndStates &states, size_t top, int32_t count,
                                                       uint8_t kind)
{
    TBlockState &b = states.blocks;
    TStepLoopState &s = states.loop;
    TTokenReaderState &r = states.reader;
    r.RunPos = b.RepeatSavedPos[top];
    r.RunItemsLeft = b.RepeatSavedItemsLeft[top];
    // The word there, as FetchToken reads it, where the push kept it.
    if (const uint8_t cls = b.RepeatSavedClass[top]; cls != RepeatWordUnknown && r.RunSelectionOnly == 0) {
        states.token.TokenCode = b.RepeatSavedCode[top];
        states.token.TokenClass = cls;
    } else {
        block_end_detail::FetchSavedWord(states);
    }
    if (kind == RepeatForLoop)
        ForLoopState().ForStartPending = 0;
    if (count < 0) {
        --b.RepeatDepth;
        s.LoopHeadNext = true;
    } else if (s.StatementRepeatState > 0) {
        s.StatementRepeatState = 3;
    }
    s.CurrentCommand = LoopReentered;
}

// EndRepeatBlock in line: the commonest block end, one that goes back to its block's start or its
// loop's head, with the stack's entry its level's own, or the end of the block an if runs once.
[[gnu::always_inline]] inline void EndRepeatBlockInLine(const TBlockEndStates &states, int32_t statementStart)
{
    TBlockState &b = states.blocks;
    const int32_t depth = b.RepeatDepth;
    if (depth > HelperBaseDepth(b)) {
        const auto top = static_cast<size_t>(depth - 1);
        const int32_t count = b.RepeatCount[top] - 1;
        const uint8_t kind = b.RepeatKind[top];
        if (count != 0 && kind != RepeatPlainBlock) {
            b.RepeatCount[top] = count;
            GoBackToRepeatStart(states, top, count, kind);
            return;
        }
        // The end of the block an if runs once, outside a switch: the entry goes.
        TStepLoopState &s = states.loop;
        if (count == 0 && kind == RepeatIfBlock && !(s.InSwitch && s.SwitchDepth > 0)) {
            b.RepeatCount[top] = 0;
            b.RepeatDepth = depth - 1;
            if (s.CurrentCommand != LoopReentered)
                s.CurrentCommand = NoCommand;
            return;
        }
    }
    block_end_detail::EndRepeatBlockSlow(states, statementStart);
}

} // namespace tamrie
