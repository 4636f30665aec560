// Walking the program's words where a statement passes over more than its own: repeat counts,
// line ends, block comments and helper labels.
#pragma once

#include <cstdint>

#include "core/icon_codes.h"
#include "interpreter/token_reader.h"

namespace tamrie {

// The count of a pending single-statement repeat, taken as the command's own repeat argument
// (the entry is popped); 1 when none is pending.
int32_t PopRepeatCount();
// From a block-comment start to its matching end (nesting counted).
void SkipCommentedBlock();
// Items from pos up to (not including) the next helper label, the end of the program or, with
// inRange, the end of the run block.
int32_t CountItemsToNextLabel(int32_t pos, bool inRange);
// A helper label stands among the first n + 1 items, n the smaller of count - 1 and the end of
// the run block.
bool IsHelperLabelInRange();
// SkipLineEnds from a word that may be empty: the walk over the empty words.
void PassLineEnds();
// A word the line-end walk may pass: a literal (empty or not, as its text says) or a line break.
inline bool MayBeEmptyWord(TIconCode code)
{
    return code / 1000 == CommandBank ? code == LiteralIcon || code == EmptyField || IsLineBreakCode(code)
                                      : IsLiteralCode(code);
}

// Passes empty literals and line breaks while items are left; ends with FetchToken.
// Most calls stand on a statement's first word already, which is only read: the walk is
// called where the word there may be empty, by the walk's own test.
inline void SkipLineEnds()
{
    const TTokenReaderState &r = TokenReaderState();
    const TProgramBuffer &program = ProgramBuffer();
    if (r.RunItemsLeft > 0 && r.RunPos >= 0 && r.RunPos < program.count) {
        if (MayBeEmptyWord(program[r.RunPos])) {
            PassLineEnds();
            return;
        }
    }
    FetchToken();
}
// '<' followed by '>': both accepted, true. '<' alone: the reader stays on it, false.
bool AcceptNotEqualPair();

} // namespace tamrie
