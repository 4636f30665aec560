/*
 * Walks the program cell by cell to count the uses of a value, to find them one after another and
 * to overwrite them in place. Counting and finding share one reading step, which turns the cell or
 * digit run at RunPos into a use with a start, a last cell and a value, then compare it with the
 * search target. Both follow helper headers and calls to know which helper a use belongs to. A
 * replacing caller alternates the find and replace steps, carrying the position and the search
 * state from one call to the next. ReadSearchValue and ScanIconAtSearchCursor work on the live
 * token state, while the other walking functions restore it through a guard.
 */
#include "editor/value_search.h"

#include <algorithm>
#include <cmath>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/shared_helpers.h"
#include "core/text_table.h"
#include "core/token_state.h"
#include "core/ui_text.h"
#include "interpreter/token_reader.h"
#include "language/describers.h"
#include "language/evaluation_errors.h"
#include "language/number_text.h"
#include "language/scanner.h"
#include "runtime/variables.h"

namespace tamrie {

TAMRIE_USES_TEXTS(6201, 6230)

namespace {

constexpr int CaptionTextBase = 4200; // UI text of slot n is 4200 + n

// The readers this file borrows move RunPos, the token state and the error numbers; the guard
// puts all of them back, so an editor search leaves no trace a run or a describer could see.
class TSearchCursorGuard {
public:
    TSearchCursorGuard()
        : reader_(TokenReaderState()), tokens_(TokenState()), errors_(EvaluationErrors())
    {
        // Cleared after the copies above were taken, so the destructor also brings back the
        // caller's value.
        TokenReaderState().RunSelectionOnly = 0;
    }
    ~TSearchCursorGuard()
    {
        TokenReaderState() = reader_;
        TokenState() = tokens_;
        EvaluationErrors() = errors_;
    }
    // A copied guard would put the saved state back a second time, possibly over a later one.
    TSearchCursorGuard(const TSearchCursorGuard &) = delete;
    TSearchCursorGuard &operator=(const TSearchCursorGuard &) = delete;

private:
    TTokenReaderState reader_;
    TTokenState tokens_;
    TEvaluationErrors errors_;
};

// The bits outside CodeMask are dropped, so the result can be compared with plain codes and split
// into bank and item.
TIconCode WordAt(int32_t position) { return ProgramBuffer().at(position) & CodeMask; }

// RunItemsLeft is set together with RunPos so that the two always add up to the program's count;
// setting RunPos alone would break that for the borrowed readers.
void MoveCursorTo(int32_t position)
{
    TTokenReaderState &r = TokenReaderState();
    r.RunPos = position;
    r.RunItemsLeft = ProgramBuffer().count - position;
}

// One cursor step and the scanner's reading of the new cell.
void StepCursor()
{
    MoveCursorTo(RunPos() + 1);
    ScanIconAtSearchCursor();
}

// A date or time is treated as a real number, and any kind that is not numeric becomes KindNone.
TValueKind NumberKindOf(TValueKind kind)
{
    if (kind == KindInteger || kind == KindReal)
        return kind;
    return kind == KindDateTime ? KindReal : KindNone;
}

// A use: one cell, or the digit icons of a number read from its first cell.
struct TOccurrence {
    int32_t start = 0;
    int32_t last = 0;
    bool number = false;
    TIconCode code = 0; // the token code of a one-cell use
    double value = 0.0;
    TValueKind kind = KindInteger;
    ShortString chars;

    bool covers(int32_t index) const { return start <= index && index <= last; }
};

// Reads the use at the cursor; the cursor ends on its last cell, classified there.
TOccurrence ReadOccurrence()
{
    TOccurrence o;
    o.start = RunPos();
    ScanIconAtSearchCursor();
    // ReadNumericLiteral leaves RunPos on the last digit cell, not after it. Digits in cells 10 to
    // 12 give start 10, last 12 and three characters, and the caller steps on to 13.
    if (IsNumeralIcon(WordAt(o.start))) {
        o.number = true;
        double value = 0.0;
        o.kind = NumberKindOf(ReadNumericLiteral(value));
        o.value = value;
        o.last = std::max(RunPos(), o.start);
        MoveCursorTo(o.last);
        for (int32_t i = o.start; i <= o.last; ++i)
            o.chars.append(NumeralIconChar(WordAt(i)));
        // The literal reader has moved the token state, so the last digit is classified again;
        // callers test the token class and code right after this function.
        ScanIconAtSearchCursor();
    } else {
        o.code = TokenState().TokenCode;
        o.value = o.code;
        o.last = o.start;
    }
    return o;
}

// What is searched for: one icon by its code, or a number (a negative code) by its value to
// three decimals (counting) or by its characters (finding).
struct TSearchTarget {
    TIconCode code;
    double numberValue = 0.0;
    ShortString numberText;
    bool byCharacters = false;

    bool matches(const TOccurrence &o) const
    {
        if (code >= 0)
            return !o.number && o.code == code;
        if (!o.number)
            return false;
        if (byCharacters)
            return o.chars == numberText;
        // Both sides are cut, not rounded: 1.2345 and 1.2349 both become 1234 and match, while
        // 1.2339 becomes 1233 and does not.
        return std::trunc(o.value * 1000.0) == std::trunc(numberValue * 1000.0);
    }
};

// The uses of every helper, added up under the helper's name.
struct TTallyEntry {
    int32_t label;
    TValueKind kind;
    TRoleCounts counts;
};

// A negative label has no entry: -1 stands for code before the first helper and -2 for a called
// name known only in a run. Names are matched with ValuesEqual, so two different literals with the
// same text share one entry.
void AddToTally(std::vector<TTallyEntry> &tally, int32_t label, TValueKind kind, const TRoleCounts &counts)
{
    if (label < 0)
        return;
    for (TTallyEntry &e : tally) {
        if (ValuesEqual(e.kind, kind, e.label, label)) {
            e.counts.others += counts.others;
            e.counts.labels += counts.labels;
            return;
        }
    }
    tally.push_back({label, kind, counts});
}

bool AtProgramEnd() { return TokenState().TokenClass == TokenEnd; }

} // namespace

ShortString DefaultVariableCaption(int maxLen, TIconCode code)
{
    // The bank is ignored: code 202007 gives slot 7 and UI text 4207.
    const int slot = code % 1000;
    if (slot < 1 || slot > 30 || maxLen <= 0)
        return {};
    ShortString caption = GetUiText(CaptionTextBase + slot);
    return caption.length() > maxLen ? ShortString(caption.view().substr(0, static_cast<size_t>(maxLen))) : caption;
}

bool IsLocalValueCode(TIconCode code) { return IsLocalBank(code / 1000); }

// ScanIcon reads at ScanPos, so the two positions trade places for the call. The second swap
// returns the old ScanPos, and the classification stays behind in TokenState for the caller.
void ScanIconAtSearchCursor()
{
    TTokenState &t = TokenState();
    std::swap(t.ScanPos, TokenReaderState().RunPos);
    ScanIcon();
    std::swap(t.ScanPos, TokenReaderState().RunPos);
}

// Reads the first token, picks the kind from it, then looks at the token behind it to see whether
// the name is a longer expression. The cursor goes back to the start before every return, so the
// caller must use endPos to get past the name.
TValueKind ReadSearchValue(int32_t &value, bool atDefinition, int32_t &endPos)
{
    FetchToken();
    TTokenState &t = TokenState();
    const int32_t start = RunPos();
    const TIconCode word = WordAt(start);
    const int bank = word / 1000;
    value = 0;
    TValueKind kind = KindInteger;
    endPos = start;

    // SkipArgumentAt advances the position it is given; the maximum keeps endPos from falling
    // before the start.
    auto skipWholeArgument = [&] {
        int32_t p = start;
        SkipArgumentAt(p);
        endPos = std::max(p, start);
    };

    if (t.TokenClass == TokenNumberPart) {
        double number = 0.0;
        kind = NumberKindOf(ReadNumericLiteral(number));
        value = TruncSafe(number);
        NextToken();
    } else if (bank == 202 || bank == 205) {
        // The number comes from the icon's entry in the name table: 202003 is item 3 of bank 202.
        // An icon without a name is parsed as an empty text.
        double number = 0.0;
        const int item = word % 1000;
        const ShortString text = IsNamedIcon(bank, item) ? IconEntryValue(Document().IconNames.entry(bank, item))
                                                         : ShortString();
        kind = ParseNumberText(number, text, false, 0.0);
        value = TruncSafe(number);
        NextToken();
    } else if ((t.TokenCode == LiteralIcon && bank >= FirstLiteralBank) || word == LiteralIcon || bank == 208) {
        // The value is the program word, not the text; ValuesEqual looks the text up when two
        // names are compared.
        value = word;
        kind = KindText;
        NextToken();
    } else {
        const TTokenClass cls = t.TokenClass;
        // An item is complete in one cell, so what follows it is not examined and the end is
        // simply start + 1.
        if (word >= 0 && word < CommandCodeBase && cls != TokenEnd) {
            value = word;
            endPos = start + 1;
            MoveCursorTo(start);
            return KindRunTime;
        }
        // An expression has no value before a run. In a call it yields -2 and KindBad with endPos
        // behind the whole argument; at a definition it reads as the integer 0 and endPos stays at
        // the start.
        if (cls == TokenNumeric || cls == TokenOpenParen || cls == TokenOperator || cls == TokenText) {
            if (atDefinition) {
                value = 0;
                kind = KindInteger;
            } else {
                value = -2;
                kind = KindBad;
                skipWholeArgument();
            }
        }
        MoveCursorTo(start);
        FetchToken();
        return kind;
    }
    // In a call, a value followed by an operator is just the first part of an expression, such as
    // 5 + 1, so the value read above is discarded. At a definition the name ends after its first
    // value.
    if (!atDefinition && t.TokenClass == TokenOperator) {
        value = -2;
        kind = KindBad;
        skipWholeArgument();
    } else {
        endPos = RunPos();
    }
    MoveCursorTo(start);
    FetchToken();
    return kind;
}

TValueKind ReadSearchValueAt(int32_t position, int32_t &value, bool atDefinition, int32_t &endPos)
{
    TSearchCursorGuard guard;
    MoveCursorTo(position);
    return ReadSearchValue(value, atDefinition, endPos);
}

ShortString TextOfValueCode(TIconCode code)
{
    const int bank = code / 1000;
    if (bank == 208) {
        const int item = code % 1000;
        return IsNamedIcon(bank, item) ? IconEntryValue(Document().IconNames.entry(bank, item)) : ShortString();
    }
    if (code < FirstLiteralBank * 1000)
        return {};
    // A query must not grow the table: a literal without a text reads as empty.
    const TTextEntry *entry = CurrentTextTable().find(TextKeyOf(code));
    // The empty text must be ruled out first, because the kind character is cut off below.
    if (entry == nullptr || entry->text.empty())
        return {};
    return ShortString(entry->text.view().substr(1));
}

// Kinds are compared before values, so the integer 5 and the real 5 are different names. Program
// words of texts survive the trip through double, which holds every 32-bit integer exactly. Kinds
// not listed in the switch are never equal, even to themselves.
bool ValuesEqual(TValueKind kindA, TValueKind kindB, double a, double b)
{
    if (kindA == KindBad || kindB == KindBad || kindA != kindB)
        return false;
    switch (kindA) {
    case KindInteger:
    case KindRunTime:
    case KindReal:
        return a == b;
    case KindText:
        return TextOfValueCode(TruncSafe(a)) == TextOfValueCode(TruncSafe(b));
    default:
        return false;
    }
}

// One pass over the program with two running counts: current for the helper whose definition is
// being passed, and called for the local variables set in a call. Each is moved into the tally
// when its part ends, and the helper holding index is looked up there after the walk.
TValueOccurrences CountValueOccurrences(TIconCode code, int32_t index, double numberValue)
{
    TSearchCursorGuard guard;
    const TSearchTarget target{code, numberValue, {}, false};
    TValueOccurrences r;
    int32_t currentLabel = -1;
    TValueKind currentKind = KindInteger;
    TRoleCounts current, called;
    std::vector<TTallyEntry> tally;

    auto countOrdinary = [&](const TOccurrence &o) {
        if (o.covers(index)) {
            r.helperLabel = currentLabel;
            r.labelKind = currentKind;
        }
        if (target.matches(o)) {
            ++current.others;
            ++r.program.others;
        }
    };
    // Uses in a called name are credited to the calling helper, since currentLabel and current
    // still belong to it.
    auto countLabel = [&](const TOccurrence &o) {
        if (o.covers(index)) {
            r.helperLabel = currentLabel;
            r.labelKind = currentKind;
        }
        if (target.matches(o)) {
            ++current.labels;
            ++r.program.labels;
        }
    };
    // Every use from the cursor up to end, each counted by count; the cursor ends at end.
    auto countUpTo = [&](int32_t end, auto &&count) {
        while (RunPos() < end) {
            const TOccurrence o = ReadOccurrence();
            if (AtProgramEnd())
                break;
            count(o);
            MoveCursorTo(RunPos() + 1);
        }
        // A number may reach beyond end, so the cursor never moves backwards here. The new cell is
        // classified because the argument loop tests its token code next.
        MoveCursorTo(std::max(RunPos(), end));
        ScanIconAtSearchCursor();
    };

    MoveCursorTo(0);
    TOccurrence o = ReadOccurrence();
    while (!AtProgramEnd()) {
        countOrdinary(o);
        const TIconCode token = TokenState().TokenCode;
        if (token == HelperHeader) {
            StepCursor();
            // The counts of the previous helper must be stored before currentLabel is overwritten
            // with the new name.
            AddToTally(tally, currentLabel, currentKind, current);
            current = {};
            if (IsNumeralIcon(WordAt(RunPos()))) {
                const TOccurrence name = ReadOccurrence();
                currentLabel = TruncSafe(name.value);
                currentKind = name.kind;
                countLabel(name);
            } else {
                int32_t end = 0;
                // The cursor is still on the name afterwards, so the same cell is read again as a
                // label use, already under the new helper.
                currentKind = ReadSearchValue(currentLabel, true, end);
                const TOccurrence name = ReadOccurrence();
                MoveCursorTo(name.start);
                countLabel(name);
            }
            MoveCursorTo(RunPos() + 1);
        } else if (token == CmdCallHelper) {
            StepCursor();
            called = {};
            int32_t calledLabel = -1, end = 0;
            const TValueKind calledKind = ReadSearchValue(calledLabel, false, end);
            countUpTo(end, countLabel);
            // Each pass takes one argument: the local variable counts for the called helper, its
            // value for the caller. With the variable in cell 20, AssignOp in 21 and a one-cell
            // value in 22, the comma is in 23 and the next variable is looked for in 24.
            while (!AtProgramEnd() && IsLocalValueCode(TokenState().TokenCode)) {
                const TOccurrence local = ReadOccurrence();
                if (local.covers(index)) {
                    r.helperLabel = calledLabel;
                    r.labelKind = calledKind;
                }
                if (target.matches(local)) {
                    ++called.others;
                    ++r.program.others;
                }
                MoveCursorTo(RunPos() + 1);
                if (WordAt(RunPos()) == AssignOp)
                    MoveCursorTo(RunPos() + 1);
                int32_t valueEnd = RunPos();
                SkipArgumentAt(valueEnd);
                countUpTo(std::max(valueEnd, RunPos()), countOrdinary);
                if (WordAt(RunPos()) == CommaSeparator)
                    MoveCursorTo(RunPos() + 1);
                ScanIconAtSearchCursor();
            }
            // For a name known only in a run the label is -2 and these counts are dropped here,
            // though the program totals already include them.
            AddToTally(tally, calledLabel, calledKind, called);
            o = ReadOccurrence();
            // The next use has been read already; falling through would read again from the last
            // cell of a number and count its last digit as a number of its own.
            continue;
        } else {
            MoveCursorTo(RunPos() + 1);
        }
        o = ReadOccurrence();
    }
    // No header follows the last helper, so its counts are stored here.
    AddToTally(tally, currentLabel, currentKind, current);

    bool helperSet = false;
    for (const TTallyEntry &e : tally) {
        if (!helperSet && r.helperLabel >= 0 && ValuesEqual(e.kind, r.labelKind, e.label, r.helperLabel)) {
            r.helper = e.counts;
            helperSet = true;
        }
        // Helpers are also tallied when they do not use the value, so entries without uses are
        // left out of the number.
        if (e.counts.total() > 0)
            ++r.helperCount;
    }
    return r;
}

// Each pass reads one use, tests it, then updates the state from its token and moves on. The token
// of a match is processed too before the loop ends, so position is already past the match: a
// number in cells 10 to 12 returns 10 and leaves position at 13.
int32_t FindNextValueOccurrence(TIconCode code, int32_t &position, int32_t labelValue, TValueKind labelKind,
                                bool wholeProgram, bool beyondThis, bool includeLabels, bool includeOthers,
                                bool pendingLocalsOnly, TValueSearchState &state, const ShortString &numberText)
{
    TSearchCursorGuard guard;
    const TSearchTarget target{code, 0.0, numberText, true};
    TValueSearchState &s = state;
    bool inCallName = false;
    int32_t recorded = -1;

    auto consider = [&](const TOccurrence &o) {
        if (!target.matches(o))
            return;
        const bool local = !o.number && IsLocalValueCode(o.code);
        bool inScope = false;
        // Without pendingLocalsOnly and beyondThis nothing is in scope, and the walk runs to the
        // end of the program.
        if (pendingLocalsOnly) {
            inScope = s.callLabel == -2 && s.atArgumentStart && local;
        } else if (beyondThis && wholeProgram) {
            inScope = true;
        } else if (beyondThis) {
            // A local variable at an argument start belongs to the called helper. When helper 3
            // calls helper 5 and sets a local, that use is found for label 5, while uses in the
            // assigned value are found for label 3.
            if (s.callLabel >= 0 && s.atArgumentStart && local)
                inScope = labelValue >= 0 && ValuesEqual(s.callKind, labelKind, labelValue, s.callLabel);
            else
                inScope = ValuesEqual(s.enclosingKind, labelKind, labelValue, s.enclosingLabel) &&
                          (s.callLabel == -1 || !s.atArgumentStart);
        }
        if (inScope && ((includeLabels && inCallName) || (includeOthers && !inCallName)))
            recorded = o.start;
    };

    MoveCursorTo(std::max(position, 0));
    while (recorded < 0) {
        const TOccurrence o = ReadOccurrence();
        consider(o);
        const TIconCode token = TokenState().TokenCode;
        if (AtProgramEnd())
            break;
        if (token == CmdCallHelper) {
            MoveCursorTo(RunPos() + 1);
            // The cursor stays on the called name, so the following passes read its cells as uses,
            // with inCallName marking them as labels.
            s.callKind = ReadSearchValue(s.callLabel, false, s.argumentEnd);
            ScanIconAtSearchCursor();
            s.atArgumentStart = false;
            inCallName = true;
        } else if (token == HelperHeader) {
            s.callLabel = -1;
            StepCursor();
            if (IsNumeralIcon(WordAt(RunPos()))) {
                const TOccurrence name = ReadOccurrence();
                s.enclosingLabel = TruncSafe(name.value);
                s.enclosingKind = name.kind;
                s.argumentEnd = RunPos();
                if (recorded < 0)
                    consider(name);
                MoveCursorTo(RunPos() + 1);
            } else {
                // The name itself is not skipped: the next pass reads it as a use, with the new
                // helper already set as the enclosing one.
                s.enclosingKind = ReadSearchValue(s.enclosingLabel, false, s.argumentEnd);
            }
        } else if (token == EndOfLine) {
            // A call ends with its line, so a local variable on the next line belongs to the
            // enclosing helper again.
            s.callLabel = -1;
            MoveCursorTo(RunPos() + 1);
        } else if (s.callLabel != -1 && s.atArgumentStart && IsLocalValueCode(token)) {
            StepCursor();
            if (WordAt(RunPos()) == AssignOp)
                MoveCursorTo(RunPos() + 1);
            const int32_t valueStart = RunPos();
            int32_t valueEnd = valueStart;
            SkipArgumentAt(valueEnd);
            valueEnd = std::max(valueEnd, valueStart);
            // The end includes the comma. With a value in cells 20 and 21 and a comma in 22 it is
            // 23, and the step that brings the cursor to 23 marks a new argument start.
            s.argumentEnd = valueEnd + (WordAt(valueEnd) == CommaSeparator ? 1 : 0);
            // The cursor returns to the value, since the uses inside it still have to be tested
            // one by one.
            MoveCursorTo(valueStart);
            s.atArgumentStart = false;
        } else if (s.callLabel == -1) {
            MoveCursorTo(RunPos() + 1);
        } else {
            MoveCursorTo(RunPos() + 1);
            s.atArgumentStart = RunPos() >= s.argumentEnd;
        }
        // Here argumentEnd is still the position after the called name, so the label role ends as
        // soon as the cursor reaches it.
        inCallName = inCallName && RunPos() < s.argumentEnd;
    }
    position = RunPos();
    return recorded;
}

int32_t NumeralRunLength(int32_t index)
{
    TSearchCursorGuard guard;
    MoveCursorTo(index);
    double value = 0.0;
    // A cell that does not start a number counts as one cell, which lets a caller step over it.
    if (ReadNumericLiteral(value) == KindNone)
        return 1;
    return std::max(RunPos() - index + 1, 1);
}

int32_t ReplaceAt(int32_t &position, bool oldIsSingle, TIconCode code, const ShortString &text, bool newIsSingle)
{
    TProgramBuffer &p = ProgramBuffer();
    if (position < 0 || position >= p.count)
        return 0;
    if (oldIsSingle && newIsSingle) {
        p[position] = code;
        return 0;
    }
    // The old number is measured before anything moves, and its length is limited to the cells
    // left in the program.
    const int32_t oldLength = oldIsSingle ? 1 : std::min(NumeralRunLength(position), p.count - position);
    const int32_t newLength = newIsSingle ? 1 : text.length();
    const int32_t delta = newLength - oldLength;
    // Checked before the first write, so a replacement that does not fit leaves the program
    // untouched.
    if (p.count + delta > MaxProgramWords)
        return 0;
    auto words = p.words.begin();
    // The two ranges overlap, so the direction matters: a shrinking program is copied from the
    // front, a growing one from the back. Replacing one icon in cell 10 by three digits moves cell
    // 11 to 13, and copying from the front would overwrite cells not yet moved.
    if (delta < 0)
        std::copy(words + position + oldLength, words + p.count, words + position + newLength);
    else if (delta > 0)
        std::copy_backward(words + position + oldLength, words + p.count, words + p.count + delta);
    p.count = static_cast<int16_t>(p.count + delta);
    if (newIsSingle) {
        p[position] = code;
    } else {
        for (int32_t i = 0; i < newLength; ++i)
            p[position + i] = CharToNumeralIcon(text[static_cast<size_t>(i)]);
    }
    // The position shifts by the change of length, not to the end of the new text: from cell 10,
    // one icon replaced by three digits gives 12, and three digits replaced by one icon give 8.
    position += delta;
    return delta;
}

} // namespace tamrie
