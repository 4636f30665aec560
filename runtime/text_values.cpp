/*
 * Implements the operations on length-counted byte texts and the evaluator that turns program
 * tokens into such texts. Most editing operations build their result apart and then swap it in, so
 * source and destination may be the same value. EvalStringExpression loops over ReadTerm, passes
 * each term through EvalStringIndexing and joins the results; terms can nest by calling back into
 * it. The readers share the token position, so each must leave it just where the next one expects
 * it. While Effects() is false tokens are still consumed, but errors raised here are not thrown
 * and several lookups are skipped.
 */
#include "runtime/text_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <QString>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/resource_table.h"
#include "core/shared_helpers.h"
#include "core/text_table.h"
#include "interpreter/step_loop.h"
#include "interpreter/numbers.h"
#include "interpreter/output_argument.h"
#include "interpreter/run_errors.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "language/stack_guard.h"
#include "platform/codepage.h"
#include "runtime/arrays.h"
#include "interpreter/file_arguments.h"
#include "interpreter/file_commands.h"
#include "interpreter/lookups.h"
#include "language/value_format.h"
#include "interpreter/run_scene.h"
#include "platform/raster.h"
#include "runtime/event_queue.h"
#include "runtime/text_output.h"
#include "runtime/text_output_formats.h"
#include "runtime/text_values_files.h"
#include "runtime/variable_files.h"
#include "runtime/variables.h"
#include "runtime/stack_statement.h"

namespace tamrie {

namespace {

// A value may hold NUL bytes inside its counted length. Comparison and conversion to a short
// string stop at the first one, so "ab", NUL, "c" counts as "ab" there, while searching, cutting
// and joining work on the full length.
std::string_view UpToNul(const TStringValue &value)
{
    std::string_view v = value.view();
    size_t nul = v.find('\0');
    return nul == std::string_view::npos ? v : v.substr(0, nul);
}

// Cuts to the longest text a value holds.
std::string_view Capped(std::string_view text)
{
    return text.size() > static_cast<size_t>(MaxStringValueLength)
               ? text.substr(0, static_cast<size_t>(MaxStringValueLength))
               : text;
}

// Goes with replacing or extending the content: the old edit position and direction mean nothing
// for a new text. StringValueSetChar and the case functions change bytes in place and leave these
// fields alone.
void ResetFields(TStringValue &value)
{
    value.defined = 1;
    value.editPosition = -1;
    value.forward = 1;
}

// Sets the value to text, which may point into the value itself.
void SetText(TStringValue &value, std::string_view text)
{
    ResetFields(value);
    text = Capped(text);
    // The source lies in the value's own buffer, so it is copied out before that buffer is
    // replaced. The pointer test finds this also for a view that begins in the middle of the text.
    if (text.data() >= value.chars.data() && text.data() < value.chars.data() + value.chars.size()) {
        std::string copy(text);
        value.chars.swap(copy);
        return;
    }
    value.chars.assign(text.data(), text.size());
}

// Byte-to-byte case maps. Every entry starts as its own byte, so a byte without a usable
// counterpart maps to itself and a text never changes length. ASCII goes by arithmetic: 'a' is 97
// and 97 - 32 gives 65, 'A'.
struct TCaseTables {
    std::array<uint8_t, 256> upper{};
    std::array<uint8_t, 256> lower{};
    TCaseTables()
    {
        for (int b = 0; b < 256; ++b) {
            upper[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
            lower[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
            if (b < 128) {
                if (b >= 'a' && b <= 'z')
                    upper[static_cast<size_t>(b)] = static_cast<uint8_t>(b - 32);
                if (b >= 'A' && b <= 'Z')
                    lower[static_cast<size_t>(b)] = static_cast<uint8_t>(b + 32);
                continue;
            }
            // Bytes from 128 up depend on the code page, so they go through Unicode and back. A
            // byte that does not decode to exactly one character keeps its identity mapping.
            char byte = static_cast<char>(b);
            QString ch = DecodeCodePage(std::string_view(&byte, 1));
            if (ch.size() != 1)
                continue;
            for (int which = 0; which < 2; ++which) {
                QChar mapped = which == 0 ? ch[0].toUpper() : ch[0].toLower();
                if (mapped == ch[0])
                    continue;
                std::string back = EncodeCodePage(QString(mapped));
                // Only letters whose other case the code page holds change.
                if (back.size() == 1 && back[0] != '?' && DecodeCodePage(back) == QString(mapped))
                    (which == 0 ? upper : lower)[static_cast<size_t>(b)] = static_cast<uint8_t>(back[0]);
            }
        }
    }
};

// Built on the first call and kept for the rest of the run; the code page that is in force at that
// moment decides the upper half of the tables.
const TCaseTables &CaseTables()
{
    static const TCaseTables tables;
    return tables;
}

} // namespace

void StringValueClear(TStringValue &value)
{
    ResetFields(value);
    value.chars.clear();
}

// Gives n NUL bytes, not an empty text: length() is n, though a comparison sees nothing before the
// first NUL. A negative n gives length 0, and one above the maximum is cut to it.
void StringValueSetLength(TStringValue &value, int32_t n)
{
    ResetFields(value);
    n = std::clamp(n, 0, MaxStringValueLength);
    value.chars.assign(static_cast<size_t>(n), '\0');
}

// Positions count from 0. The result 0 means either a position outside the text or a stored NUL,
// so a caller that must tell them apart has to check the length.
uint8_t StringValueCharAt(const TStringValue &value, int32_t pos)
{
    if (pos < 0 || pos >= value.length())
        return 0;
    return static_cast<uint8_t>(value.chars[static_cast<size_t>(pos)]);
}

// Overwrites only; it never lengthens the text, and positions outside it are ignored.
void StringValueSetChar(TStringValue &value, int32_t pos, uint8_t ch)
{
    if (pos < 0 || pos > value.length())
        return;
    // pos = length is the place of the ending NUL, which stays.
    if (pos < value.length())
        value.chars[static_cast<size_t>(pos)] = static_cast<char>(ch);
}

void StringValueAssign(TStringValue &dst, const TStringValue &src)
{
    // Assigning a value to itself keeps the text but still resets the edit fields, as any other
    // assignment does.
    if (&dst == &src) {
        ResetFields(dst);
        return;
    }
    SetText(dst, src.view());
}

void StringValueFromShort(TStringValue &value, const ShortString &text) { SetText(value, text.view()); }

ShortString StringValueToShort(const TStringValue &value) { return ShortString(UpToNul(value)); }

void StringValueFromView(TStringValue &value, std::string_view text) { SetText(value, text); }

// Appends as much of src as fits under the maximum and drops the rest silently: with room for 3
// more bytes, "abcdef" adds "abc".
void StringValueConcat(TStringValue &dst, const TStringValue &src)
{
    ResetFields(dst);
    size_t room = static_cast<size_t>(MaxStringValueLength) - std::min(dst.chars.size(), size_t(MaxStringValueLength));
    size_t n = std::min(room, src.chars.size());
    if (&dst == &src) {
        // Appending a value to itself takes a separate copy of the first n bytes, because the
        // append may move the buffer it would be reading from.
        dst.chars.append(dst.chars.substr(0, n));
        return;
    }
    dst.chars.append(src.chars.data(), n);
}

void StringValueFromBytes(TStringValue &value, const void *bytes, int32_t n)
{
    n = std::clamp(n, 0, MaxStringValueLength);
    // A null pointer gives the empty text whatever n says, and a negative n has already become 0.
    SetText(value, std::string_view(static_cast<const char *>(bytes), bytes ? static_cast<size_t>(n) : 0));
}

// Copies at most StringValueByteLimit bytes, adds no ending NUL and returns the number copied. The
// buffer must have room for the smaller of that limit and the text's length.
int32_t StringValueToBytes(void *buffer, const TStringValue &value)
{
    int32_t n = std::min(value.length(), StringValueByteLimit);
    if (n > 0)
        std::memcpy(buffer, value.chars.data(), static_cast<size_t>(n));
    return n;
}

// Both ends count from 0 and are included. When from is greater than to, the piece comes out
// reversed: "abcd" from 3 to 1 gives "dcb".
void StringValueSubstring(TStringValue &dst, const TStringValue &src, int32_t from, int32_t to)
{
    int32_t len = src.length();
    // Two ends beyond the same side select nothing. This must be tested before the clamping, which
    // would otherwise turn such a range into the first or last character.
    if (len == 0 || (from < 0 && to < 0) || (from >= len && to >= len)) {
        StringValueClear(dst);
        return;
    }
    from = std::clamp(from, 0, len - 1);
    to = std::clamp(to, 0, len - 1);
    std::string part;
    if (from <= to) {
        part.assign(src.chars, static_cast<size_t>(from), static_cast<size_t>(to - from + 1));
    } else {
        part.reserve(static_cast<size_t>(from - to + 1));
        for (int32_t i = from; i >= to; --i)
            part.push_back(src.chars[static_cast<size_t>(i)]);
    }
    ResetFields(dst);
    dst.chars.swap(part);
}

// The ends may come in either order: "abcd" without 2 to 1 or 1 to 2 gives "ad". A range wholly
// outside the text removes nothing, while one that is partly outside is clamped to the text.
void StringValueDeleteRange(TStringValue &dst, const TStringValue &src, int32_t from, int32_t to)
{
    int32_t len = src.length();
    if ((from < 0 && to < 0) || (from >= len && to >= len) || len == 0) {
        StringValueAssign(dst, src);
        return;
    }
    int32_t lo = std::clamp(std::min(from, to), 0, len - 1);
    int32_t hi = std::clamp(std::max(from, to), 0, len - 1);
    std::string result = src.chars;
    result.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo + 1));
    ResetFields(dst);
    dst.chars.swap(result);
}

// Inserts before position pos, counted from 0, so pos equal to the length appends. A result above
// the maximum loses its tail, which can be the end of src rather than of the inserted text.
void StringValueInsert(TStringValue &dst, const TStringValue &src, int32_t pos, const TStringValue &insert)
{
    pos = std::clamp(pos, 0, src.length());
    std::string result;
    result.reserve(src.chars.size() + insert.chars.size());
    result.append(src.chars, 0, static_cast<size_t>(pos));
    result.append(insert.chars);
    result.append(src.chars, static_cast<size_t>(pos));
    if (result.size() > static_cast<size_t>(MaxStringValueLength))
        result.resize(static_cast<size_t>(MaxStringValueLength));
    ResetFields(dst);
    dst.chars.swap(result);
}

// Finds the n-th match from start, forward for positive n and backward for negative n, and returns
// its position from 0, or -1. Matches do not overlap: "aa" in "aaaa" with n = 2 gives 2. An n of 0
// and an empty text or pattern find nothing.
int32_t StringValueFind(const TStringValue &string, const TStringValue &pattern, int32_t start, int32_t n)
{
    const int32_t len = string.length();
    const int32_t m = pattern.length();
    if (n == 0 || len == 0 || m == 0 || m > len)
        return -1;
    std::string_view text = string.view();
    std::string_view pat = pattern.view();
    if (n > 0) {
        int32_t from = std::max(start, 0);
        int32_t found = -1;
        for (int32_t k = 0; k < n; ++k) {
            if (from > len - m)
                return -1;
            size_t p = text.find(pat, static_cast<size_t>(from));
            if (p == std::string_view::npos)
                return -1;
            found = static_cast<int32_t>(p);
            // Continuing behind the whole match, not one character further, is what keeps the
            // counted matches apart.
            from = found + m;
        }
        return found;
    }
    // Backward: the match may end at `start` at the latest.
    int32_t lastEnd = std::min(start < 0 ? len - 1 : start, len - 1);
    int32_t found = -1;
    // Counted in 64 bits: the lowest int32 has no negation in 32. Each step moves back by at
    // least one character, so a count beyond the text's length ends at the start.
    for (int64_t k = 0; k < -int64_t{n}; ++k) {
        int32_t latestStart = lastEnd - m + 1;
        if (latestStart < 0)
            return -1;
        size_t p = text.rfind(pat, static_cast<size_t>(latestStart));
        if (p == std::string_view::npos)
            return -1;
        found = static_cast<int32_t>(p);
        // The next match must end before this one begins. In "abab" the match at 2 sets lastEnd to
        // 1, so n = -2 goes on to the match at 0.
        lastEnd = found - 1;
    }
    return found;
}

// Removes a single occurrence, the nearest one in the given direction; without a match dst becomes
// a copy of src. A negative start means the end where the search begins: the first character going
// forward, the last going backward.
void StringValueRemove(TStringValue &dst, const TStringValue &src, int32_t start, const TStringValue &pattern,
                       bool forward)
{
    if (start < 0)
        start = forward ? 0 : src.length() - 1;
    int32_t at = StringValueFind(src, pattern, start, forward ? 1 : -1);
    if (at < 0) {
        StringValueAssign(dst, src);
        return;
    }
    StringValueDeleteRange(dst, src, at, at + pattern.length() - 1);
}

// Returns exactly -1, 0 or 1. A text that is the beginning of the other sorts first, so "ab" comes
// before "abc".
int StringValueCompare(const TStringValue &a, const TStringValue &b)
{
    std::string_view x = UpToNul(a);
    std::string_view y = UpToNul(b);
    int c = x.compare(y); // char_traits<char> compares as unsigned bytes
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void StringValueUpperCase(TStringValue &value)
{
    const auto &t = CaseTables().upper;
    for (char &c : value.chars)
        c = static_cast<char>(t[static_cast<uint8_t>(c)]);
}

void StringValueLowerCase(TStringValue &value)
{
    const auto &t = CaseTables().lower;
    for (char &c : value.chars)
        c = static_cast<char>(t[static_cast<uint8_t>(c)]);
}

} // namespace tamrie

// ---------------------------------------------------------------------------------------------
// Text expressions
// ---------------------------------------------------------------------------------------------

namespace tamrie {

namespace {

// Compared only with the word after Stopwatch inside Num2Str, where it asks for the timer's name
// instead of a number.
constexpr TIconCode TimerNameConstant = 208131;

// The code is stored before the throw because the exception carries only the general coded-error
// text; the number tells the errors apart.
[[noreturn]] void CodedError(int32_t code)
{
    EvaluationErrors().ProgramErrorCode = code;
    throw ESyntaxError(TUiText{CodedErrorText});
}

// "(" text ")" after upper case, lower case and Num2Str.
void ReadBracketedText(TStringValue &term)
{
    // The brackets are optional. Whether one was opened is passed on, since it changes how the
    // expression treats a plus sign, and only an opened bracket must be closed.
    const bool paren = AcceptToken(ParenOpen);
    EvalStringExpression(term, paren, false, false);
    if (paren && !AcceptToken(ParenClose)) {
        EvaluationErrors().ProgramErrorCode = 4;
        if (Effects())
            throw ESyntaxError(TUiText{CodedErrorText});
    }
}

// The one-character text of code abs(n rem 256); code 0 gives the empty text.
void CharacterText(TStringValue &term, int64_t n)
{
    // The remainder keeps the sign of n, so abs is needed: 321 and -65 both give 65, which is "A".
    const auto code = static_cast<uint8_t>(std::abs(n % 256));
    if (code == 0) {
        StringValueClear(term);
        return;
    }
    const char c = static_cast<char>(code);
    StringValueFromView(term, std::string_view(&c, 1));
}

// The queue may not exist; callers test the pointer before using it.
tMessageQueue *Queue() { return EventQueueState().EventQueue.get(); }

// The output kind of a number's value kind: 1 time, 2 date, 4 text, 6 real, 7 date and time,
// 0 an integer in the digit format.
uint8_t NumberTextKind(TValueKind kind)
{
    // As the output argument's kinds, except that an integer keeps the digit format.
    return kind == KindInteger ? 0 : OutputStyleKindOf(kind);
}

void LiteralText(TStringValue &term)
{
    // Takes the word at RunPos, so the caller moves past the literal only after this call.
    const TIconCode word = ProgramBuffer().at(RunPos());
    const ShortString &text = CurrentTextTable().entry(TextKeyOf(word)).text;
    StringValueFromShort(term, text.mid(1));
}

// Reads one term at RunPos into term; false when no term stands there (nothing consumed).
bool ReadTerm(TStringValue &term)
{
    FetchToken();
    // Copied because reading the arguments moves TokenState on, while the cases below still ask
    // which icon began the term.
    const TIconCode code = TokenState().TokenCode;
    const uint8_t cls = TokenState().TokenClass;
    const int bank = code / 1000;
    // Clearing first lets a term that is present but yields nothing, such as a row out of range,
    // count as the empty text and still return true.
    StringValueClear(term);
    switch (code) {
    case StrToUpper:
    case StrToLower:
        NextToken();
        ReadBracketedText(term);
        if (code == StrToUpper)
            StringValueUpperCase(term);
        else
            StringValueLowerCase(term);
        return true;
    case Heap: {
        NextToken();
        int32_t n = 0;
        ReadIntArgument(0, n);
        FetchToken();
        double number = 0;
        // A stack item that is not a text gives the empty text.
        if (EvalStackVariable(term, n, number) != KindText)
            StringValueClear(term);
        NextToken();
        return true;
    }
    case Events: {
        NextToken();
        if (tMessageQueue *q = Queue()) {
            const uint8_t type = q->LastEvent().type;
            // Types 1 to 4 give the letters D, U, C and T, so type 3 gives "C". Another type, a
            // type 4 event with value -1, or a missing queue gives the empty text.
            if (type >= 1 && type <= 4 && !(type == 4 && q->LastEvent().value == -1)) {
                const char letter = "DUCT"[type - 1];
                StringValueFromView(term, std::string_view(&letter, 1));
            }
        }
        return true;
    }
    case MultimediaTable:
        ReadTableCellText(term);
        return true;
    case Folders:
        ReadFolderPathArgument(term, true);
        return true;
    case FFAtributes:
        FileAttributesTerm(term);
        return true;
    case Files:
        FileTerm(term);
        return true;
    case CmdKbdInput:
        InputTerm(term);
        return true;
    case MediaWave:
    case MediaMidi:
    case CmdPicture:
    case Area:
    case AVIFiles: {
        NextToken();
        int32_t row = 1;
        ReadElementNumber(row, 1);
        // Programs count rows from 1 and the table from 0, so row 5 reads index 4. A row outside 1
        // to 200 leaves the text empty.
        if (Effects() && row >= 1 && row <= 200) {
            const int column =
                code == MediaWave ? 2 : code == MediaMidi ? 3 : code == CmdPicture ? 4 : code == Area ? 0 : 5;
            StringValueFromShort(term, CellText(Document().ResourceTable, column, row - 1));
        }
        return true;
    }
    case Num2Str: {
        NextToken();
        FetchToken();
        if (TokenState().TokenClass == TokenText || TokenState().TokenCode == ParenOpen) {
            if (TokenState().TokenCode == ParenOpen) {
                // "(" followed by a text: the bracketed text; otherwise a number in brackets.
                const TTokenReaderState saved = TokenReaderState();
                NextToken();
                const bool text = TokenState().TokenClass == TokenText;
                TokenReaderState() = saved;
                FetchToken();
                if (text) {
                    ReadBracketedText(term);
                    return true;
                }
            } else {
                ReadBracketedText(term);
                return true;
            }
        }
        // Both words are consumed even when there is no queue or no effects, so reading goes on at
        // the right place with an empty text.
        if (TokenState().TokenCode == Stopwatch && ProgramBuffer().at(RunPos() + 1) == TimerNameConstant) {
            NextToken();
            NextToken();
            if (tMessageQueue *q = Queue(); q && Effects())
                StringValueFromView(term, q->TimerName());
            return true;
        }
        NumberToText(term);
        return true;
    }
    case KbdChar:
    case KbdCode2Char: {
        NextToken();
        double n = 0;
        if (ReadNumber(0, n) != 0) {
            // The clamp comes before the conversion because a double beyond the integer range has
            // no defined result there. 321.7 is cut to 321 and gives code 65. Without a number the
            // queue's last character code is used instead.
            CharacterText(term, static_cast<int64_t>(std::trunc(std::clamp(n, -2147483648.0, 2147483647.0))));
        } else if (tMessageQueue *q = Queue()) {
            CharacterText(term, q->CharCode());
        }
        return true;
    }
    default:
        break;
    }
    if (code == LiteralIcon && cls == TokenText) {
        LiteralText(term);
        NextToken();
        return true;
    }
    if (bank == 208) {
        const int slot = code % 1000;
        // The code splits into bank and slot, so 208131 is slot 131. A slot outside 1 to 150 gives
        // the empty text, but its token is consumed all the same.
        if (slot >= 1 && slot <= 150)
            StringValueFromShort(term, IconEntryValue(Document().IconNames.entry(bank, slot)));
        NextToken();
        return true;
    }
    if (bank == 209 || bank == 210) {
        TStringValue *v = ReadStringVariableReference(GlobalVariables(), CurrentLocals(), false);
        if (!v) {
            // Steps back so that the error is raised with the position at the reference. Without
            // effects the token is passed again and the term stays empty.
            StepBack();
            if (Effects())
                CodedError(21);
            NextToken();
            return true;
        }
        StringValueAssign(term, *v);
        return true;
    }
    return false;
}

} // namespace

// Joins terms until a token cannot continue the text. The value is cleared before anything is
// read, so it must not be a variable that the expression itself still refers to.
void EvalStringExpression(TStringValue &value, bool inParentheses, bool singleTerm, bool stopAtFolder)
{
    StringValueClear(value);
    // Each nested text (upper case, lower case, bracketed text) takes a step of the budget the
    // numeric trees use, so thousands of nested words end the run with an error, not the stack.
    if (StackLow()) {
        if (Effects())
            CodedError(3);
        // One token is passed so that a caller looping over tokens still advances when the
        // evaluation is given up.
        NextToken();
        return;
    }
    TStackStep step;
    TStringValue term;
    bool first = true;
    for (;;) {
        // The first term goes straight into the value: a text built by appends is copied once
        // less per statement.
        TStringValue &target = first ? value : term;
        if (!ReadTerm(target))
            break;
        // The same object may serve as result and source, because the source is copied before the
        // result is stored.
        const TValueKind indexed = EvalStringIndexing(target, target);
        if (indexed == 2) {
            if (Effects())
                throw ESyntaxError(TUiText{CodedErrorText});
            break;
        }
        if (!first)
            StringValueConcat(value, term);
        first = false;
        FetchToken();
        const TIconCode code = TokenState().TokenCode;
        // Texts standing side by side join without an operator: "ab" followed by "cd" gives
        // "abcd".
        if (TokenState().TokenClass == TokenText) {
            // In a folder chain the folder and file icons start the chain's next link.
            if (singleTerm || (stopAtFolder && (code == Folders || code == Files)))
                break;
            continue;
        }
        // Outside brackets a plus sign is only a joint and is skipped; inside brackets it ends the
        // expression.
        if (!inParentheses && code == PlusOp) {
            NextToken();
            continue;
        }
        break;
    }
    value.defined = 1;
}

// Builds a new text from the comma-separated items in index brackets. A number picks one
// character, an interval a piece, and a text item is inserted as it is. KindNone means that no
// index bracket stood there; in that case and for KindBad the value is untouched.
TValueKind EvalStringIndexing(TStringValue &value, const TStringValue &source)
{
    FetchToken();
    if (TokenState().TokenCode != IndexOpen)
        return KindNone;
    NextToken();
    TStringValue result;
    TStringValue piece;
    TStringValue src;
    // Every item selects from this unchanged copy, never from the result as built so far.
    StringValueAssign(src, source);
    const int32_t length = src.length();
    for (;;) {
        FetchToken();
        if (TokenState().TokenClass == TokenText) {
            TStringValue text;
            EvalStringExpression(text, true, false, false);
            StringValueConcat(result, text);
        } else {
            int32_t a = 0;
            ReadElementNumber(a, 0);
            int32_t b = a;
            if (AcceptToken(CmdInterval))
                ReadElementNumber(b, length + 1);
            // Programs count characters from 1, StringValueSubstring from 0. For "abcd" the
            // interval 4 to 2 becomes 3 to 1 and gives "dcb"; a single 0 becomes -1 and selects
            // nothing.
            StringValueSubstring(piece, src, WrappingDecrement(a), WrappingDecrement(b));
            StringValueConcat(result, piece);
        }
        if (!AcceptToken(CommaSeparator))
            break;
    }
    if (!AcceptToken(IndexClose)) {
        EvaluationErrors().ProgramErrorCode = 4;
        return KindBad;
    }
    StringValueAssign(value, result);
    return KindText;
}

// Reads the sought text, the searched text and an optional start and direction, all in brackets.
// The position counts from 1, with 0 for no match. The direction is also the match count: "b" in
// "abcb" gives 2, and with direction 2 it gives 4.
TValueKind EvalStrPos(double &position)
{
    NextToken();
    if (TokenState().TokenClass != TokenOpenParen) {
        EvaluationErrors().ProgramErrorCode = 5;
        // The position of the offending token is recorded before stepping back, since StepBack
        // moves RunPos.
        NumberState().NumberStartPos = RunPos();
        StepBack();
        return KindBad;
    }
    NextToken();
    TStringValue sought, searched;
    EvalStringExpression(sought, true, false, false);
    AcceptSeparator();
    EvalStringExpression(searched, true, false, false);
    int32_t start = 0;
    bool startGiven = false;
    int32_t direction = 1;
    if (AcceptSeparator()) {
        int32_t v = 0;
        if (ReadInteger(0, v) != 0) {
            start = WrappingDecrement(v);
            startGiven = true;
        }
        if (AcceptSeparator()) {
            if (ReadInteger(0, v) != 0)
                direction = v;
        }
    }
    FetchToken();
    // The closing bracket is checked but not consumed; it is still the current token on success.
    if (TokenState().TokenClass != TokenCloseParen) {
        EvaluationErrors().ProgramErrorCode = 4;
        NumberState().NumberStartPos = RunPos();
        StepBack();
        return KindBad;
    }
    // A backward search without a given start begins at the last character; the default of 0 would
    // allow only a match ending at the first one.
    if (direction < 0 && !startGiven)
        start = searched.length() - 1;
    // Adding 1 turns the position into one counted from 1 and the -1 of a failed search into 0.
    position = Effects() ? StringValueFind(searched, sought, start, direction) + 1 : 0;
    return KindInteger;
}

// Reads a number with an optional format and stores the text that an output of it would show. All
// tokens are read before the check for effects, so the reader ends at the same place whether or
// not a text is made.
void NumberToText(TStringValue &value)
{
    const bool paren = AcceptToken(ParenOpen);
    double number = 0;
    const TValueKind kind = ReadNumericExpression(0, number, 0, 1, 1, false);
    TOutputStyle style;
    // The same size that TOutputStyleDefaults starts with.
    style.size = 39;
    style.value = number;
    style.kind = NumberTextKind(kind);
    FetchToken();
    bool formatted = false;
    if (TokenState().TokenCode == Format) {
        NextToken();
        int32_t end = 0;
        if (ReadValueKindArgs(style, end)) {
            ReadValueFormatArgs(style, kind == KindNone, end);
            formatted = true;
        } else {
            // Looking for the value kind leaves RunPos in place, so one step back returns Format
            // to whoever reads next.
            StepBack();
        }
    }
    // Tested after the format, which therefore belongs inside the brackets.
    if (paren && !AcceptToken(ParenClose)) {
        EvaluationErrors().ProgramErrorCode = 4;
        if (Effects())
            throw ESyntaxError(TUiText{CodedErrorText});
    }
    StringValueClear(value);
    if (!Effects() || kind == KindNone || kind == KindBad)
        return;
    if (!formatted) {
        ShortString text;
        if (DefaultValueText(style.kind, style.value, text))
            style.text = text;
    }
    // Rendered without drawing, on an area the size of the scene: only the text is made.
    TRaster none;
    int32_t x = 0, y = 0;
    RenderOutputText(none, style, x, false, false, 0, SceneHeight, SceneWidth, y);
    StringValueFromShort(value, style.text);
}

// Returns the variable's own text, not a copy, so writing through the pointer changes the variable
// and the caller must not free it. Bank 209 is looked up in globals and other banks in locals. The
// result can be null, and create decides whether a missing indexed element is added.
TStringValue *ReadStringVariableReference(TVariableBlock *globals, TVariableBlock *locals, bool create)
{
    FetchToken();
    const TIconCode code = TokenState().TokenCode;
    const int bank = code / 1000;
    const int slot = code % 1000;
    TVariableBlock *block = (bank == 209) ? globals : locals;
    NextToken();
    if (!block) {
        if (Effects()) {
            EvaluationErrors().ProgramErrorCode = 2;
            throw ESyntaxError(TUiText{CodedErrorText});
        }
        return nullptr;
    }
    if (IsIndexedSlot(slot)) {
        int32_t index = 0;
        ReadElementNumber(index, 0);
        TIndexedElement e = create ? FindOrAddIndexedElement(*block, TextType, slot, index)
                                   : FindIndexedElement(*block, TextType, slot, index);
        return static_cast<TStringValue *>(e.components[0]);
    }
    if (IsArraySlot(slot)) {
        // The variable's token was already passed above; ReadArrayReference starts from it again.
        StepBack();
        TArrayReference ref;
        if (!ReadArrayReference(ref, globals, locals))
            return nullptr;
        return static_cast<TStringValue *>(ref.first);
    }
    if (slot < 1 || slot > VariableSlots)
        return nullptr;
    // The slot is marked on reads as well, because the pointer handed out can be written through.
    block->textMarks.mark(static_cast<size_t>(slot - 1));
    TStringValue &own = block->texts[static_cast<size_t>(slot - 1)];
    // These slots are joined from others at each reference, so a text stored in them lasts only
    // until the next one. Slot 144 joins 136 and 137: "a" and "b" give "a, b". Slot 149 joins 140
    // to 143; the empty row belongs to 148, which is an ordinary slot here.
    if ((slot >= 144 && slot <= 147) || slot == 149) {
        static const int parts[6][4] = {{136, 137}, {138, 139}, {140, 141}, {142, 143}, {}, {140, 141, 142, 143}};
        const int *p = parts[slot - 144];
        const int n = slot == 149 ? 4 : 2;
        TStringValue joined;
        for (int k = 0; k < n; ++k) {
            if (k > 0)
                joined.chars.append(", ");
            joined.chars.append(block->texts[static_cast<size_t>(p[k] - 1)].chars);
        }
        if (joined.chars.size() > static_cast<size_t>(MaxStringValueLength))
            joined.chars.resize(static_cast<size_t>(MaxStringValueLength));
        // The assignment would set the flag to 1; a joined slot keeps the state it had before.
        const uint8_t defined = own.defined;
        StringValueAssign(own, joined);
        own.defined = defined;
    }
    return &own;
}

// Tells from the icon code whether a text value begins here, without consuming tokens. Literals
// are decided by their own kind, and banks 208 to 210 always count as text.
bool IsTextValueCode(TIconCode code)
{
    if (IsLiteralCode(code))
        return IsStringLiteral(code);
    const int bank = code / 1000;
    if (bank >= 208 && bank <= 210)
        return true;
    switch (code) {
    case KbdChar:
    case Events:
    case KbdCharCode:
    case KbdCode2Char:
    case KbdAscii:
    case StrToUpper:
    case StrToLower:
    case MultimediaTable:
    case Folders:
    case FFAtributes:
    case Num2Str:
        return true;
    case Files:
        return IsFileReadAhead(false);
    case CmdKbdInput: {
        // Input counts as text only when Files or Num2Str follows; the word is masked so that only
        // its icon code is compared.
        const TIconCode next = ProgramBuffer().at(RunPos()) & CodeMask;
        return RunItemsLeft() > 0 && (next == Files || next == Num2Str);
    }
    default:
        return false;
    }
}

} // namespace tamrie
