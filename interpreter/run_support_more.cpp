/*
 * Works on the interpreter's shared token reader to fetch a local variable's number, to pass over
 * a statement that begins with a position, and to rename the entry of file slot 200. The first two
 * read ahead with NextToken and return through StepBack, so the current token matches RunPos again
 * afterwards. Reading a local fails through BadLocal, which raises only when effects are on.
 */
#include "interpreter/run_support_more.h"

#include <cmath>

#include "interpreter/blocks.h"
#include "interpreter/numbers.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/statement_skip.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "runtime/assignment.h"
#include "runtime/data_files.h"
#include "runtime/text_values.h"
#include "runtime/variables.h"

namespace tamrie {

namespace {

constexpr int32_t NamedFileSlot = 200;

// One word back: RunPos - 1, RunItemsLeft + 1, and the word there read again.
void StepBack(int32_t words)
{
    TTokenReaderState &r = TokenReaderState();
    // Position and remaining count move in opposite directions, so their sum, the end of the
    // items, stays the same.
    r.RunPos -= words;
    r.RunItemsLeft += words;
    FetchToken();
}

// A bad local: the run stops with code 2, scan mode only reports it.
TValueKind BadLocal()
{
    if (Effects())
        RaiseCodedError(2);
    return KindBad;
}

int32_t TruncatedIndex(double number)
{
    // The cast is undefined outside the int32_t range, so NaN, infinities and such values become
    // index 0; 3.9 gives 3 and -3.9 gives -3.
    if (!std::isfinite(number) || number >= 2147483647.0 || number <= -2147483648.0)
        return 0;
    return static_cast<int32_t>(number);
}

} // namespace

TValueKind ReadLocalValue(double &value)
{
    FetchToken();
    // Copied because reading an index replaces the current token, while the variable's own code is
    // needed at the end.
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
        StepBack(1);
    }
    value = ReadNumericVariable(*locals, code, index);
    return bank == 207 ? KindReal : KindInteger;
}

void SkipCoordinatesCommand(TIconCode code)
{
    NextToken();
    if (TokenState().TokenCode == Screen) {
        NextToken();
        if (IsAssignmentAhead()) {
            SkipVariableReference(false);
            ReadAssignmentOperator();
            SkipArguments(code == PixelsPrefix || code == CellsPrefix ? 2 : 1);
            return;
        }
        // Without an assignment, Screen belongs to the position expression, so both words read
        // ahead are given back and measuring starts at code.
        StepBack(2);
    } else {
        StepBack(1);
    }
    MeasurePositionExpression();
}

void SetNamedFileEntry(std::optional<ShortString> &entry)
{
    TStringValue text;
    EvalStringExpression(text, false, false, false);
    if (text.chars.empty())
        entry.reset();
    else
        entry = ShortString(text.view().substr(0, 255));
    // The next access reads the newly named file, not the block cached from the last one.
    FileSlot(NamedFileSlot).Stale = 1;
}

} // namespace tamrie
