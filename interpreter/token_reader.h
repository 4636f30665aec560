// The interpreter's token reader: its only window onto the program. It reads the word at
// RunPos, translates comments, literals and two look-ahead cases into token codes and gives
// every token the interpreter's class (TokenCode and TokenClass of TokenState(), which the
// scanner writes too, with its own classes). It executes nothing and raises nothing.
//
// The interpreter's classes: 0 number part or number literal, 2 command that may also be a
// condition, 3 other command, separator, comment, empty or colour literal, 4 item or key,
// 6 position, 9 end of the program or of the run block, 12 empty field, 13 "(", 14 ")",
// 15 numeric value or function, 19 comparison, 21 text value, 22 operator.
//
// Conventions every reader keeps: after a reader returns, TokenCode and TokenClass describe
// the word at RunPos; a routine that moves RunPos by hand calls FetchToken before it returns;
// NextToken moves RunPos up and RunItemsLeft down together, and a step back undoes both.
#pragma once

#include <array>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/program_buffer.h"
#include "language/exp_tree.h"
#include "core/token_state.h"
#include "platform/state.h"

namespace tamrie {

struct TTokenReaderState {
    // Index of the current program word (0 = the first).
    int32_t RunPos = 0;
    // Words that may still be read in the current range (main program, helper body, run
    // block); 0 or less is the end of the range.
    int32_t RunItemsLeft = 0;
    // The run is limited to the selected block, which ends (exclusive) at RunRangeEnd.
    uint8_t RunSelectionOnly = 0;
    int32_t RunRangeEnd = 0;
    // The run's fast-forward line limit: 0, as every start from the main window sets it.
    int32_t FastForwardLines = 0;
};

inline TTokenReaderState &TokenReaderState() { return Current<TTokenReaderState>(); }
inline int32_t &RunPos() { return TokenReaderState().RunPos; }
inline int32_t &RunItemsLeft() { return TokenReaderState().RunItemsLeft; }

namespace token_reader_detail {
// Every word the inline reading leaves: literals, comments, item words, the look-aheads, the
// run block and the ends of the program.
void FetchTokenFull();
} // namespace token_reader_detail

// The class FetchToken gives the word code without looking anywhere else: a command's that
// depends on nothing around it, or a numeric variable's (banks 202 to 207: numbers, and points
// in slots 144 to 150); NotInlineClass for every other word, which the full reading classifies.
inline constexpr uint8_t NotInlineClass = 0xff;

[[gnu::always_inline]] inline uint8_t InlineTokenClass(TIconCode code)
{
    const uint32_t command = static_cast<uint32_t>(code) - static_cast<uint32_t>(CommandCodeBase);
    if (command < 1000u) {
        const uint8_t cls = CommandRunClasses[command];
        return cls < TokenStackLookAhead ? cls : NotInlineClass;
    }
    if (const uint32_t numeric = static_cast<uint32_t>(code) - 202000u; numeric < 6000u) {
        const uint32_t slot = numeric % 1000u;
        return slot >= 144 && slot <= 150 ? TokenPosition : TokenNumeric;
    }
    return NotInlineClass;
}

// Reads and classifies the word at RunPos. Moves nothing (the look-aheads put RunPos,
// RunItemsLeft back; the stack value's look-ahead leaves ScanPos where the scanner left it).
// Outside the program or past the run block: code 0, class 9.
//
// Every statement reads its words here many times over, so the common words (commands and
// numeric variables of a whole-program run) are classified inline.
// A caller that runs many statements may hand it the states it reads, looked up once.
[[gnu::always_inline]] inline void FetchToken(const TTokenReaderState &r, const TProgramBuffer &program,
                                              TTokenState &t)
{
    const int32_t pos = r.RunPos;
    if (pos >= 0 && pos < program.count && r.RunSelectionOnly == 0) {
        const TIconCode code = program[pos];
        if (const uint8_t cls = InlineTokenClass(code); cls != NotInlineClass) {
            t.TokenCode = code;
            t.TokenClass = cls;
            return;
        }
    }
    token_reader_detail::FetchTokenFull();
}

inline void FetchToken() { FetchToken(TokenReaderState(), ProgramBuffer(), TokenState()); }

// words back (RunPos - words, RunItemsLeft + words) and the token there.
inline void StepBack(int32_t words = 1)
{
    TTokenReaderState &r = TokenReaderState();
    r.RunPos -= words;
    r.RunItemsLeft += words;
    FetchToken();
}

// RunPos + 1, RunItemsLeft - 1, then FetchToken.
inline void NextToken()
{
    TTokenReaderState &r = TokenReaderState();
    r.RunPos += 1;
    r.RunItemsLeft -= 1;
    FetchToken();
}

// FetchToken; when the token is `code`, NextToken and true; otherwise false, nothing moved.
inline bool AcceptToken(TIconCode code)
{
    FetchToken();
    if (TokenState().TokenCode != code)
        return false;
    NextToken();
    return true;
}

// AcceptToken of the comma that separates arguments.
inline bool AcceptSeparator() { return AcceptToken(CommaSeparator); }

// The value of one literal-like word at RunPos (helper label numbers, constant operands):
// kind 14 text (the value is the word itself), 0 whole number, 15 real, 3 item (the code). A
// word that holds no such value gives kind 0 and value 0 and leaves RunPos; otherwise RunPos
// moves past it. TokenCode and TokenClass are then the scanner's reading of the word it
// started on; RunItemsLeft is the caller's to recompute.
TValueKind ReadLiteralValue(double &value);

} // namespace tamrie
