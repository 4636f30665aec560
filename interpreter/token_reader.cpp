/*
 * Classifies the program word at RunPos when the inline reading leaves it, and turns literal-like
 * words into values. FetchTokenFull sorts a word by its bank, the code divided by 1000, and writes
 * TokenCode and TokenClass without moving RunPos. ReadLiteralValue lets the scanner read the word
 * first and then steps RunPos past a word it can use. Both write the same token state, so a caller
 * that needs the interpreter's class after ReadLiteralValue must fetch the token again.
 */
#include "interpreter/token_reader.h"

#include <array>
#include <initializer_list>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/shared_helpers.h"
#include "core/text_table.h"
#include "language/number_text.h"
#include "language/operand_reader.h"
#include "language/scanner.h"

namespace tamrie {

namespace {

// With a selection the end is exclusive: for RunRangeEnd 40, position 39 is read and 40 is not.
// Without one, RunRangeEnd is ignored.
inline bool InRunRange(const TTokenReaderState &r, int32_t pos, int32_t count)
{
    return pos >= 0 && pos < count && !(r.RunSelectionOnly != 0 && pos >= r.RunRangeEnd);
}

// The first character of the literal's text decides, and case matters: an upper-case letter gives
// a text colour, the same letter in lower case a back colour.
void ClassifyLiteral(TTokenState &t, TIconCode code)
{
    t.TokenCode = LiteralIcon;
    const ShortString &text = TextTableEntry(TextKeyOf(code)).text;
    if (text.empty()) {
        t.TokenClass = TokenCommand;
        return;
    }
    switch (text[0]) {
    case '"':
        t.TokenClass = TokenText;
        break;
    case 'C': case 'R': case 'T':
        t.TokenCode = TextColourLiteral;
        t.TokenClass = TokenCommand;
        break;
    case 'c': case 'r': case 't':
        t.TokenCode = BackColourLiteral;
        t.TokenClass = TokenCommand;
        break;
    default:
        t.TokenClass = TokenNumberPart;
        break;
    }
}

// The stack value takes the class of the value behind its stack number, as the scanner reads it.
void ClassifyStackValue(TTokenState &t, int32_t runPos)
{
    // The scanner works from ScanPos, so RunPos stays on the stack word while the stack number is
    // passed and the value behind it read.
    t.ScanPos = runPos + 1;
    ScanValueArgument();
    ScanIcon();
    const TTokenClass cls = t.TokenClass;
    t.TokenClass = cls == TokenNumeric || cls == TokenPosition || cls == TokenText ? cls : TokenNumeric;
    // The scan overwrote the token with the word behind, so the stack value's own code is put back
    // last.
    t.TokenCode = Heap;
}

} // namespace


void token_reader_detail::FetchTokenFull()
{
    const TTokenReaderState &r = TokenReaderState();
    TTokenState &t = TokenState();
    const TProgramBuffer &program = ProgramBuffer();
    const int32_t pos = r.RunPos;
    if (!InRunRange(r, pos, program.count)) {
        t.TokenCode = 0;
        t.TokenClass = TokenEnd;
        return;
    }
    // The display flags above bit 23 are no part of the code (a run's compacted program has
    // none; the editor's program may).
    const TIconCode code = program[pos] & CodeMask;
    t.TokenCode = code;
    const int32_t bank = code / 1000;
    if (bank == CommandBank) {
        const uint8_t cls = CommandRunClasses[static_cast<size_t>(code - CommandBank * 1000)];
        // Classes below TokenStackLookAhead are final; the others mark words whose class depends
        // on what follows.
        if (cls < TokenStackLookAhead) {
            t.TokenClass = cls;
        } else if (cls == TokenStackLookAhead) {
            ClassifyStackValue(t, pos);
        } else {
            // Keyboard input reads a text when a file or text value follows it.
            const int32_t next = pos + 1;
            bool text = false;
            // A word outside the run range does not count, so keyboard input at the end of a
            // selected block stays numeric.
            if (InRunRange(r, next, program.count)) {
                const TIconCode following = program[next] & CodeMask;
                text = following == Files || following == Num2Str;
            }
            t.TokenClass = text ? TokenText : TokenNumeric;
        }
        return;
    }
    // The order of these tests matters: each upper bound relies on the lower banks being taken
    // already.
    if (bank < CommandBank || bank == KeyConstantBank) {
        t.TokenClass = TokenItem;
    } else if (bank <= 207) {
        // Example: 203147 is slot 147 of bank 203 and so a position, while 203151 is numeric.
        const int32_t slot = code % 1000;
        t.TokenClass = slot >= 144 && slot <= 150 ? TokenPosition : TokenNumeric;
    } else if (bank <= LastValueBank) {
        t.TokenClass = TokenText;
    } else if (bank < FirstCommentBank) {
        t.TokenClass = TokenCommand;
    } else if (bank < FirstLiteralBank) {
        // A comment reads as a line end, so code that tests for EndOfLine needs no case for
        // comments.
        t.TokenCode = EndOfLine;
        t.TokenClass = TokenCommand;
    } else {
        ClassifyLiteral(t, code);
    }
}

TValueKind ReadLiteralValue(double &value)
{
    TTokenReaderState &r = TokenReaderState();
    TTokenState &t = TokenState();
    const TProgramBuffer &program = ProgramBuffer();
    // Set first, so that the early returns below hand back 0 with KindInteger.
    value = 0;
    t.ScanPos = r.RunPos;
    ScanIcon();
    const bool inside = r.RunPos >= 0 && r.RunPos < program.count;
    const TIconCode word = inside ? program[r.RunPos] & CodeMask : 0;

    if (t.TokenCode == LiteralIcon) {
        const ShortString *text = nullptr;
        if (word / 1000 >= FirstLiteralBank)
            text = &TextTableEntry(TextKeyOf(word)).text;
        if (text == nullptr || text->empty())
            return KindInteger;
        r.RunPos += 1;
        const char first = (*text)[0];
        if (first == '"') {
            value = word;
            return KindText;
        }
        double number = 0;
        // A leading point marks a real and is not part of the number: ".2.5" gives 2.5 as
        // KindReal, "12" gives 12 as KindInteger.
        if (first == '.') {
            ParseNumberText(number, ShortString(text->view().substr(1)), false, 0);
            value = number;
            return KindReal;
        }
        ParseNumberText(number, *text, false, 0);
        value = TruncSafe(number);
        return KindInteger;
    }

    const int32_t bank = word / 1000;
    if (t.TokenClass == TokenText && IsConstantBank(bank)) {
        value = word;
        r.RunPos += 1;
        return KindText;
    }
    if (bank == 202 || bank == 205) {
        const int32_t slot = word % 1000;
        // A constant without a name gives 0, but keeps its bank's kind and is still passed.
        if (IsNamedIcon(bank, slot)) {
            double number = 0;
            ParseNumberText(number, IconEntryValue(Document().IconNames.entry(bank, slot)), false, 0);
            value = number;
        }
        r.RunPos += 1;
        return bank == 202 ? KindInteger : KindReal;
    }
    if (IsNumeralIcon(word)) {
        IOperandReader *reader = OperandReader();
        if (reader == nullptr)
            return KindInteger;
        // The reader reports the last word of the numeral, so RunPos goes one beyond it.
        int32_t lastPos = r.RunPos;
        const TValueKind kind = reader->ReadNumericLiteral(r.RunPos, value, lastPos);
        r.RunPos = lastPos + 1;
        return kind;
    }
    // Outside the program word is 0, which also lies below CommandBank; the class test keeps the
    // end from being returned as an item.
    if (bank < CommandBank && t.TokenClass != TokenEnd) {
        value = word;
        r.RunPos += 1;
        return KindRunTime;
    }
    return KindInteger;
}

} // namespace tamrie
