/*
 * Moves the run's reading position over words that a statement passes by, and looks through the
 * program without moving. The passing functions keep RunPos and RunItemsLeft in step, so that
 * position and remaining length still describe the same range. The label searches read the program
 * buffer directly and leave the reader as it was. Taking a repeat count touches only the block
 * stack and the step loop's state.
 */
#include "interpreter/program_walk.h"

#include <QString>

#include <algorithm>
#include <climits>

#include "core/bank_slots.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "interpreter/blocks.h"
#include "interpreter/file_arguments.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/palette.h"
#include "runtime/text_output_state.h"

namespace tamrie {

int32_t PopRepeatCount()
{
    TBlockState &b = BlockState();
    TStepLoopState &s = StepLoopState();
    if (b.RepeatDepth > 0 && s.StatementRepeatState == 2) {
        // The depth goes down first because the top entry lies at RepeatDepth - 1. Clearing the
        // state makes a second call give 1 instead of popping an enclosing entry.
        b.RepeatDepth -= 1;
        s.StatementRepeatState = 0;
        return b.RepeatCount[static_cast<size_t>(b.RepeatDepth)];
    }
    return 1;
}

void SkipCommentedBlock()
{
    // A run's program has its comments removed; the editor's has not. Count nesting from the
    // start mark on and stop after its matching end (or at the end of the range).
    int depth = 0;
    TTokenReaderState &r = TokenReaderState();
    const TTokenState &t = TokenState();
    FetchToken();
    while (r.RunItemsLeft > 0 && t.TokenClass != TokenEnd) {
        // The walk begins on the start mark itself, which raises depth to 1. With one nested
        // comment depth runs 1, 2, 1, 0, and only the last end mark stops it.
        if (t.TokenCode == BlockCommentBegin)
            ++depth;
        else if (t.TokenCode == BlockCommentEnd && --depth <= 0) {
            NextToken();
            return;
        }
        NextToken();
    }
}

int32_t CountItemsToNextLabel(int32_t pos, bool inRange)
{
    const TProgramBuffer &program = ProgramBuffer();
    int32_t end = program.count;
    if (inRange && TokenReaderState().RunRangeEnd < end)
        end = TokenReaderState().RunRangeEnd;
    int32_t n = 0;
    // A negative pos counts from word 0, and a pos already on a label gives 0.
    for (int32_t p = pos < 0 ? 0 : pos; p < end && (program[p] & CodeMask) != HelperHeader; ++p)
        ++n;
    return n;
}

bool IsHelperLabelInRange()
{
    const TProgramBuffer &program = ProgramBuffer();
    int32_t n = program.count - 1;
    // The word at RunRangeEnd is looked at too, unlike in the count above: with 10 words and a
    // range end of 4, words 0 to 4 are tested. An empty program gives n = -1 and so false.
    if (TokenReaderState().RunRangeEnd < n)
        n = TokenReaderState().RunRangeEnd;
    for (int32_t p = 0; p <= n && p < program.count; ++p)
        if ((program[p] & CodeMask) == HelperHeader)
            return true;
    return false;
}

void PassLineEnds()
{
    TTokenReaderState &r = TokenReaderState();
    const TProgramBuffer &program = ProgramBuffer();
    while (r.RunItemsLeft > 0 && r.RunPos >= 0 && r.RunPos < program.count) {
        const TIconCode code = program[r.RunPos];
        // The command bank's only empty words are the two the dispatch also takes as empty.
        const bool empty = code / 1000 == CommandBank ? code == LiteralIcon || code == EmptyField || IsLineBreakCode(code)
                                                      : IsEmptyLiteral(code);
        if (!empty)
            break;
        r.RunPos += 1;
        r.RunItemsLeft -= 1;
    }
    FetchToken();
}

bool AcceptNotEqualPair()
{
    if (!AcceptToken(CmdLess))
        return false;
    if (AcceptToken(CmdGreater))
        return true;
    TTokenReaderState &r = TokenReaderState();
    // The '<' has been consumed by now, so both counters go back one word and the token is fetched
    // again for the caller.
    r.RunPos -= 1;
    r.RunItemsLeft += 1;
    FetchToken();
    return false;
}

} // namespace tamrie
