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

inline bool InRunRange(const TTokenReaderState &r, int32_t pos, int32_t count)
{
    return pos >= 0 && pos < count && !(r.RunSelectionOnly != 0 && pos >= r.RunRangeEnd);
}

void ClassifyLiteral(TTokenState &t, TIconCode code)
{
    t.TokenCode = LiteralIcon;
    const ShortString &text = TextTableEntry(TextKeyOf(code)).text;
    if (text.empty()) {
        t.TokenClass = 3;
        return;
    }
    switch (text[0]) {
    case '"':
        t.TokenClass = 21;
        break;
    case 'C': case 'R': case 'T':
        t.TokenCode = TextColourLiteral;
        t.TokenClass = 3;
        break;
    case 'c': case 'r': case 't':
        t.TokenCode = BackColourLiteral;
        t.TokenClass = 3;
        break;
    default:
        t.TokenClass = 0;
        break;
    }
}

// The stack value takes the class of the value behind its stack number, as the scanner reads it.
void ClassifyStackValue(TTokenState &t, int32_t runPos)
{
    t.ScanPos = runPos + 1;
    ScanValueArgument();
    ScanIcon();
    const TTokenClass cls = t.TokenClass;
    t.TokenClass = cls == 15 || cls == 6 || cls == 21 ? cls : 15;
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
        t.TokenClass = 9;
        return;
    }
    // The display flags above bit 23 are no part of the code (a run's compacted program has
    // none; the editor's program may).
    const TIconCode code = program[pos] & CodeMask;
    t.TokenCode = code;
    const int32_t bank = code / 1000;
    if (bank == CommandBank) {
        const uint8_t cls = CommandRunClasses[static_cast<size_t>(code - CommandBank * 1000)];
        if (cls < TokenStackLookAhead) {
            t.TokenClass = cls;
        } else if (cls == TokenStackLookAhead) {
            ClassifyStackValue(t, pos);
        } else {
            // Keyboard input reads a text when a file or text value follows it.
            const int32_t next = pos + 1;
            bool text = false;
            if (InRunRange(r, next, program.count)) {
                const TIconCode following = program[next] & CodeMask;
                text = following == 200116 || following == 200146;
            }
            t.TokenClass = text ? 21 : 15;
        }
        return;
    }
    if (bank < CommandBank || bank == KeyConstantBank) {
        t.TokenClass = 4;
    } else if (bank <= 207) {
        const int32_t slot = code % 1000;
        t.TokenClass = slot >= 144 && slot <= 150 ? 6 : 15;
    } else if (bank <= LastValueBank) {
        t.TokenClass = 21;
    } else if (bank < FirstCommentBank) {
        t.TokenClass = 3;
    } else if (bank < FirstLiteralBank) {
        t.TokenCode = EndOfLine;
        t.TokenClass = 3;
    } else {
        ClassifyLiteral(t, code);
    }
}

TValueKind ReadLiteralValue(double &value)
{
    TTokenReaderState &r = TokenReaderState();
    TTokenState &t = TokenState();
    const TProgramBuffer &program = ProgramBuffer();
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
            return 0;
        r.RunPos += 1;
        const char first = (*text)[0];
        if (first == '"') {
            value = word;
            return 14;
        }
        double number = 0;
        if (first == '.') {
            ParseNumberText(number, ShortString(text->view().substr(1)), false, 0);
            value = number;
            return 15;
        }
        ParseNumberText(number, *text, false, 0);
        value = TruncSafe(number);
        return 0;
    }

    const int32_t bank = word / 1000;
    if (t.TokenClass == 21 && IsConstantBank(bank)) {
        value = word;
        r.RunPos += 1;
        return 14;
    }
    if (bank == 202 || bank == 205) {
        const int32_t slot = word % 1000;
        if (IsNamedIcon(bank, slot)) {
            double number = 0;
            ParseNumberText(number, IconEntryValue(Document().IconNames.entry(bank, slot)), false, 0);
            value = number;
        }
        r.RunPos += 1;
        return bank == 202 ? 0 : 15;
    }
    if (IsNumeralIcon(word)) {
        IOperandReader *reader = OperandReader();
        if (reader == nullptr)
            return 0;
        int32_t lastPos = r.RunPos;
        const TValueKind kind = reader->ReadNumericLiteral(r.RunPos, value, lastPos);
        r.RunPos = lastPos + 1;
        return kind;
    }
    if (bank < CommandBank && t.TokenClass != 9) {
        value = word;
        r.RunPos += 1;
        return 3;
    }
    return 0;
}

} // namespace tamrie
