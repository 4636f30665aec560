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

// Marks in the command table for the two words that need a look-ahead.
constexpr uint8_t StackLookAhead = 100;
constexpr uint8_t InputLookAhead = 101;

// The class of every word of the command bank (200000 + slot). Built in reverse order of the
// reader's tests, so that where a code stands in several lists the earlier test wins.
constexpr std::array<uint8_t, 1000> MakeCommandClasses()
{
    std::array<uint8_t, 1000> t{};
    for (auto &c : t)
        c = 3;
    auto set = [&t](std::initializer_list<int> list, uint8_t cls) {
        for (int s : list)
            t[static_cast<size_t>(s)] = cls;
    };
    auto range = [&t](int first, int last, uint8_t cls) {
        for (int s = first; s <= last; ++s)
            t[static_cast<size_t>(s)] = cls;
    };
    // Items and keys.
    set({45, 147, 209}, 4);
    // Empty field.
    set({201}, 12);
    // Numeric values and functions, with the mathematical functions.
    set({52, 53, 59, 88, 89, 92, 109, 117, 119, 121, 127, 137, 145, 149, 214, 216, 231, 232, 234,
         235, 252, 253, 269, 272, 284, 289, 133, 134, 136, 138, 139, 260, 261, 262},
        15);
    range(70, 73, 15);
    range(112, 115, 15);
    set({60}, InputLookAhead);
    // Text values.
    set({118, 120, 122, 146, 148, 215, 283, 285, 286}, 21);
    // A file value.
    set({116}, 21);
    // Comparisons.
    set({82, 83, 84}, 19);
    // Commands that can also stand as a condition.
    range(4, 12, 2);
    set({54, 55, 56, 61, 97, 100, 108}, 2);
    // Positions.
    set({40, 41, 74, 75, 99, 236, 237, 238}, 6);
    range(101, 107, 6);
    set({91}, StackLookAhead);
    // Operators.
    set({26, 37, 38, 39, 42, 43, 86, 87, 142, 222, 223, 239, 240, 241, 287, 288}, 22);
    // Brackets.
    set({68}, 13);
    set({69}, 14);
    // Number parts.
    range(16, 25, 0);
    set({131, 132}, 0);
    return t;
}

const std::array<uint8_t, 1000> &CommandClasses = token_reader_detail::CommandTokenClasses;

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
    t.TokenCode = StackValueIcon;
}

} // namespace

const std::array<uint8_t, 1000> token_reader_detail::CommandTokenClasses = MakeCommandClasses();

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
        const uint8_t cls = CommandClasses[static_cast<size_t>(code - CommandBank * 1000)];
        if (cls < StackLookAhead) {
            t.TokenClass = cls;
        } else if (cls == StackLookAhead) {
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
