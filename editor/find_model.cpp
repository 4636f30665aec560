/*
 * Searches the program for a run of cells, or for text inside comments and literals, and replaces
 * found runs one by one or all together. TFindState carries the search from call to call: its
 * origin and last position decide where the next search starts, its current match what a
 * replacement acts on. FindNext first replaces the current match if asked and then moves to the
 * next one, while ReplaceAll lists the hits on the unchanged program and rebuilds it in one pass.
 * A non-empty search text takes the place of the cell pattern and rules out replacing. The
 * remaining functions edit patterns and supply codes to fill them.
 */
#include "editor/find_model.h"

#include <algorithm>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/program_file.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/interfaces/main_window_services.h"
#include "editor/program_clipboard.h"
#include "editor/program_edit.h"
#include "editor/program_fragment.h"
#include "editor/program_view_model.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace tamrie {

namespace {

// The pointer leads into the text table's own entry, so use it at once and do not keep it. Null
// means that the code has no text there.
const ShortString *TextOf(TIconCode code)
{
    const TTextEntry *entry = CurrentTextTable().find(TextKeyOf(code));
    return entry ? &entry->text : nullptr;
}

bool TextsEqual(TIconCode a, TIconCode b)
{
    const ShortString *ta = TextOf(a);
    const ShortString *tb = TextOf(b);
    // With at least one text absent, the pointers are equal only if both are null: two codes
    // without text are alike, one with and one without are not.
    if (!ta || !tb)
        return ta == tb;
    return ta->view() == tb->view();
}

// Reads pattern.Count cells from start without a bounds test, so the caller must make sure they
// lie in the program. An empty pattern would match anywhere; callers turn it away first.
bool MatchesAt(const TProgramBuffer &p, const TCodePattern &pattern, int32_t start)
{
    for (int32_t k = 0; k < pattern.Count; ++k)
        if (!CellsMatch(p, p[start + k], pattern.Codes[static_cast<size_t>(k)]))
            return false;
    return true;
}

// upperText must already be in upper case, as only the cell's text is converted here. A literal
// stored as its mark and "dom" is compared as "DOM", so the mark is never found.
bool TextCellMatches(TIconCode code, const QString &upperText)
{
    const bool literal = IsLiteralCode(code);
    if (!literal && !IsCommentCode(code))
        return false;
    const ShortString *text = TextOf(code);
    if (!text)
        return false;
    QString s = ToQString(*text);
    if (literal)
        s.remove(0, 1); // the kind mark
    return s.toUpper().contains(upperText);
}

// The occurrences a replace-all meets, in the order it meets them, on the unchanged program.
// Each search starts past the cells the previous replacement put in, so the hits are the
// occurrences of the program as it stands; the list is what the replacement loop will visit.
std::vector<int32_t> OccurrencesFrom(const TFindState &state)
{
    std::vector<int32_t> hits;
    const int32_t m = state.FindPattern.Count;
    int32_t last = state.LastPosition;
    // The match on show is replaced first. Forwards the search goes on behind its last cell: a
    // match at 10 of 3 cells gives last 12 and a next start at 13. Backwards last is 10 and the
    // next candidate ends at 9.
    if (!state.NoCurrentMatch) {
        hits.push_back(state.CurrentMatch);
        last = state.Forwards ? state.CurrentMatch + m - 1 : state.CurrentMatch;
    }
    // A copy, so listing the hits leaves the caller's search state alone.
    TFindState probe = state;
    for (;;) {
        probe.LastPosition = last;
        const int32_t hit = SearchProgram(probe, state.Forwards);
        if (hit < 0)
            break;
        hits.push_back(hit);
        // From the first hit on, the search has to continue from last. Another origin would start
        // at the same place again and find the same hit without end.
        probe.Origin = TFindOrigin::LastOccurrence;
        last = state.Forwards ? hit + m - 1 : hit;
    }
    return hits;
}

// The child may edit the program while the window is open: the current match counts only
// while its cells still are the find pattern; otherwise the next search finds one afresh.
void ForgetMovedMatch(TFindState &state)
{
    const TProgramBuffer &p = ProgramBuffer();
    const int32_t m = state.FindPattern.Count;
    // The range is tested before MatchesAt, which reads the cells without checking.
    if (!state.NoCurrentMatch &&
        (state.CurrentMatch < 0 || state.CurrentMatch + m > p.count || !MatchesAt(p, state.FindPattern, state.CurrentMatch)))
        state.NoCurrentMatch = true;
}

// a is the first cell of the hit and b its number of cells; the selection ends before a + b.
void ShowHit(int32_t a, int32_t b)
{
    int32_t column = 0, line = 0;
    ProgramLineAndColumn(a, column, line);
    ScrollProgramToLine(line);
    const TProgramViewState &view = ProgramViewState();
    // Scrolls sideways only if the hit's first column is out of view, counting the rightmost
    // column as out. With LeftColumn 10 and 20 visible columns, columns 10 to 28 stay and 29
    // scrolls.
    if (column < view.LeftColumn || column >= view.LeftColumn + view.VisibleColumns - 1)
        ScrollProgramToColumn(column);
    SetSelection(a, a + b);
    EditorServices().UpdateProgramScrollBars();
    EditorServices().RepaintProgramView();
}

void AfterChange()
{
    // Each replacement ends here. The layout depends on the cells, so it is redone before the
    // repaint.
    SetProgramModified(true);
    RecomputeProgramLayout();
    EditorServices().RepaintProgramView();
}

} // namespace

bool CellsMatch(const TProgramBuffer &program, TIconCode a, TIconCode b)
{
    (void)program;
    const bool commentA = IsCommentCode(a), literalA = IsLiteralCode(a);
    const bool commentB = IsCommentCode(b), literalB = IsLiteralCode(b);
    // Unless both cells carry text, only the same code matches.
    if ((!commentA && !literalA) || (!commentB && !literalB))
        return a == b;
    if (commentA != commentB || literalA != literalB)
        return false;
    // Two comments, or two literals, with different codes still match when their texts are the
    // same, case included.
    return a == b || TextsEqual(a, b);
}

void ProgramLineAndColumn(int32_t index, int32_t &column, int32_t &line)
{
    const TProgramBuffer &p = ProgramBuffer();
    // An index past the end gives the place after the last cell. The walk starts at cell 0 every
    // time, so the cost grows with the index.
    const int32_t n = std::min<int32_t>(index, p.count);
    column = 0;
    line = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (IsLineEnd(i)) {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
}

// The result is the first cell to test and may be -1 or the cell count, for example after a hit at
// the edge; SearchFrom takes such a start as nothing found.
int32_t SearchStart(const TFindState &state, bool forwards)
{
    switch (state.Origin) {
    case TFindOrigin::LastOccurrence: return state.LastPosition + (forwards ? 1 : -1);
    case TFindOrigin::ThisPage: return ProgramViewState().TopCell;
    case TFindOrigin::Ends: break;
    }
    return forwards ? 0 : ProgramBuffer().count - 1;
}

// Start is included in the search. The result is the first cell of the match in both directions,
// or -1; a text hit is a single cell.
int32_t SearchFrom(const TProgramBuffer &p, const TCodePattern &pattern, const QString &text, int32_t start,
                   bool forwards)
{
    const int32_t n = p.count;
    if (!text.isEmpty()) {
        const QString upper = text.toUpper();
        for (int32_t i = start; i >= 0 && i < n; i += forwards ? 1 : -1)
            if (TextCellMatches(p[i], upper))
                return i;
        return -1;
    }
    const int32_t m = pattern.Count;
    // A start outside the program finds nothing, so a search from before the start or past
    // the end reaches the end of the program at once and asks whether to go on.
    if (m <= 0 || start < 0 || start >= n)
        return -1;
    if (forwards) {
        // Forwards start is the first cell of a candidate, which must fit in whole before the end.
        for (int32_t s = start; s + m <= n; ++s)
            if (MatchesAt(p, pattern, s))
                return s;
    } else {
        // Backwards start is the last cell of a candidate. With 3 codes and a start at 9 the first
        // test covers cells 7 to 9, the last one cells 0 to 2.
        for (int32_t e = start; e - m + 1 >= 0; --e)
            if (MatchesAt(p, pattern, e - m + 1))
                return e - m + 1;
    }
    return -1;
}

int32_t SearchProgram(const TFindState &state, bool forwards)
{
    return SearchFrom(ProgramBuffer(), state.FindPattern, state.Text, SearchStart(state, forwards), forwards);
}

void OpenFindAt(TFindState &state, int32_t index)
{
    const TProgramBuffer &p = ProgramBuffer();
    const TProgramViewState &view = ProgramViewState();
    auto takeFrom = [&](int32_t from, int32_t length) {
        state.PreviousPattern = state.FindPattern;
        // A selection longer than a pattern can hold is cut to its first MaxPatternCodes cells.
        state.FindPattern.Count = std::clamp(length, 0, MaxPatternCodes);
        for (int32_t k = 0; k < state.FindPattern.Count; ++k)
            state.FindPattern.Codes[static_cast<size_t>(k)] = p[from + k];
        // One before index, so that the first forward search starts at index itself.
        state.LastPosition = index - 1;
        state.Origin = TFindOrigin::LastOccurrence;
        state.Forwards = true;
    };
    if (view.hasSelection()) {
        const int32_t to = std::min<int32_t>(view.SelectionTo, p.count);
        takeFrom(view.SelectionFrom, to - view.SelectionFrom);
    } else if (index < 0 || index >= p.count) {
        // Off the cells there is nothing to take, so the find pattern of the last time stays.
        state.LastPosition = 0;
        state.PreviousPattern.Count = 0;
    } else {
        takeFrom(index, 1);
    }
    state.ReplaceMode = true;
    // FindNext replaces only a match already found, so the first replace after opening just looks
    // for one.
    state.NoCurrentMatch = true;
}

TFindResult FindNext(TFindState &state, bool reverse, bool replace)
{
    if (state.Text.isEmpty() && state.FindPattern.Count <= 0)
        return TFindResult::Nothing;
    // Reverse flips the stored direction for this call only; state.Forwards keeps its value.
    const bool forwards = state.Forwards != reverse;
    TProgramBuffer &p = ProgramBuffer();
    if (replace && state.Text.isEmpty())
        ForgetMovedMatch(state);
    if (replace && !state.NoCurrentMatch && state.ReplaceMode && state.Text.isEmpty()) {
        const int32_t m = state.FindPattern.Count;
        const int32_t r = state.ReplacePattern.Count;
        // Tested before anything changes, so a refused replacement leaves the program and the
        // current match as they were. Replacing 2 cells with 5 needs room for 3 more.
        if (p.count - m + r > MaxProgramWords) {
            ReportReplaceTooLong();
            return TFindResult::TooLong;
        }
        TUndoNode *node = ProgramEditState().Undo.PushReplacement(state.FindPattern, r);
        ReplaceCellsAt(state.CurrentMatch, state.ReplacePattern, m);
        // Moves from the last cell of the old match to the last cell of its replacement, so the
        // new cells are not searched. For a match at 10, 2 cells replaced with 5 turn 11 into 14
        // and the search goes on at 15. Backwards the position is the match's first cell, which
        // does not move.
        if (forwards)
            state.LastPosition += r - m;
        tUndo::AddReplacementPosition(node, state.CurrentMatch);
        AfterChange();
    }
    for (;;) {
        const int32_t hit = SearchProgram(state, forwards);
        if (hit >= 0) {
            const int32_t length = state.Text.isEmpty() ? state.FindPattern.Count : 1;
            state.CurrentMatch = hit;
            // The next search goes on from this cell: forwards the last one of the hit, backwards
            // the first, so hits do not overlap.
            state.LastPosition = forwards ? hit + length - 1 : hit;
            ShowHit(hit, length);
            state.Origin = TFindOrigin::LastOccurrence;
            state.NoCurrentMatch = false;
            return TFindResult::Found;
        }
        state.NoCurrentMatch = true;
        // A search with this origin began at the very edge of the program, so there is no other
        // part to offer.
        if (state.Origin == TFindOrigin::Ends) {
            ReportNotFound();
            return TFindResult::NotFound;
        }
        // The macro takes string ids, which are 2000 above the numbers for GetUiText: 4988 to 4991
        // are the texts 2988 to 2991 below.
        TAMRIE_USES_TEXTS(4988, 4991);
        const int answer = MainWindowServices().RunSaveChangesForm(GetUiText(forwards ? 2988 : 2989),
                                                                   GetUiText(forwards ? 2990 : 2991), true, false);
        if (answer != SaveChangesYes)
            return TFindResult::Declined;
        // Going on from the other end: the page's origin would start at the page again.
        state.Origin = TFindOrigin::LastOccurrence;
        // SearchStart adds one step to these, so the search resumes at cell 0 forwards and at the
        // last cell backwards.
        state.LastPosition = forwards ? -1 : p.count;
    }
}

// Returns the number of replacements, or -1 when the result would not fit, in which case the
// program is unchanged. A text search or an empty find pattern gives 0 without a message.
int32_t ReplaceAll(TFindState &state)
{
    if (state.FindPattern.Count <= 0 || !state.Text.isEmpty())
        return 0;
    TProgramBuffer &p = ProgramBuffer();
    const int32_t m = state.FindPattern.Count;
    const int32_t r = state.ReplacePattern.Count;
    // The current match heads the list of hits, so it must first be known still to hold the
    // pattern.
    ForgetMovedMatch(state);
    const std::vector<int32_t> hits = OccurrencesFrom(state);
    const int32_t n = static_cast<int32_t>(hits.size());
    // The final size is known before the first change, so it is all or nothing: 1000 cells with 10
    // hits of 2 cells replaced by 5 come to 1030. The product is taken in 64 bits.
    if (p.count + static_cast<int64_t>(n) * (r - m) > MaxProgramWords) {
        ReportReplaceTooLong();
        return -1;
    }
    if (n > 0) {
        TUndoNode *node = ProgramEditState().Undo.PushReplacement(state.FindPattern, r);
        // One pass over the program instead of moving its tail once per occurrence. The hits
        // do not overlap; in program order they are ascending forwards, descending backwards.
        std::vector<int32_t> ordered = hits;
        if (!state.Forwards)
            std::reverse(ordered.begin(), ordered.end());
        std::vector<TIconCode> out;
        out.reserve(static_cast<size_t>(p.count + n * std::max(r - m, 0)));
        int32_t from = 0;
        for (int32_t hit : ordered) {
            // Copies the untouched cells up to the hit, then the replacement, and skips the old
            // cells. With 10 cells, hits at 2 and 6 and 2 cells replaced by 1, cells 0-1, 4-5 and
            // 8-9 remain and the result has 8 cells.
            out.insert(out.end(), p.words.begin() + from, p.words.begin() + hit);
            out.insert(out.end(), state.ReplacePattern.Codes.begin(), state.ReplacePattern.Codes.begin() + r);
            from = hit + m;
        }
        out.insert(out.end(), p.words.begin() + from, p.words.begin() + p.count);
        std::copy(out.begin(), out.end(), p.words.begin());
        p.count = static_cast<int16_t>(out.size());
        // The positions as a replacement one at a time would have left them: forwards each
        // lies after the earlier ones' growth, backwards the later ones do not move it.
        for (int32_t i = 0; i < n; ++i) {
            // With hits at 2 and 6 and a shrink of one cell each, forwards the positions are 2 and
            // 5. Backwards they stay in the order met, 6 and then 2.
            const int32_t position = state.Forwards ? hits[static_cast<size_t>(i)] + i * (r - m) : hits[static_cast<size_t>(i)];
            tUndo::AddReplacementPosition(node, position);
        }
        // The selection's bounds refer to cells that have since moved or gone.
        ProgramViewState().clearSelection();
        EditorServices().SetSelection(0, 0);
        AfterChange();
    }
    state.NoCurrentMatch = true;
    ReportReplacedCount(n);
    return n;
}

// Returns how many codes went in. When room is short the tail of the new codes is dropped, never a
// code already in the pattern, and an index out of range goes to the nearer end.
int32_t PatternInsert(TCodePattern &pattern, int32_t index, const TIconCode *codes, int32_t n)
{
    const int32_t count = std::clamp(pattern.Count, 0, MaxPatternCodes);
    n = std::clamp(n, 0, MaxPatternCodes - count);
    index = std::clamp(index, 0, count);
    auto *first = pattern.Codes.data();
    // The tail moves right over itself, hence the copy from the back. With 3 codes, 2 new ones at
    // index 1 move codes 1-2 to 3-4. The new codes must not lie in this same pattern, because its
    // cells move before they are read.
    std::copy_backward(first + index, first + count, first + count + n);
    std::copy(codes, codes + n, first + index);
    pattern.Count = count + n;
    return n;
}

void PatternRemove(TCodePattern &pattern, int32_t index)
{
    // An index outside the pattern is ignored, which also covers an empty pattern.
    if (index < 0 || index >= pattern.Count)
        return;
    std::copy(pattern.Codes.begin() + index + 1, pattern.Codes.begin() + pattern.Count, pattern.Codes.begin() + index);
    --pattern.Count;
}

// A pair icon yields its opening code as the result and its closing code in closing. Other codes
// come back unchanged with closing 0, meaning that no second code follows.
TIconCode SplitPairedIcon(TIconCode code, TIconCode &closing)
{
    switch (code) {
    case BlockPair: closing = BlockClose; return BlockOpen;
    case ParenPair: closing = ParenClose; return ParenOpen;
    case BlockCommentPair: closing = BlockCommentEnd; return BlockCommentBegin;
    case IndexPair: closing = IndexClose; return IndexOpen;
    default: closing = 0; return code;
    }
}

// The selection comes before the clipboard, and at most max codes are returned. The result is
// empty when there is no selection and the clipboard holds no block that can be parsed.
std::vector<TIconCode> DroppedBlockCodes(int32_t max)
{
    const TProgramBuffer &p = ProgramBuffer();
    const TProgramViewState &view = ProgramViewState();
    std::vector<TIconCode> codes;
    if (view.hasSelection()) {
        const int32_t to = std::min<int32_t>(view.SelectionTo, p.count);
        for (int32_t i = view.SelectionFrom; i < to && static_cast<int32_t>(codes.size()) < max; ++i)
            codes.push_back(p[i]);
        return codes;
    }
    const std::optional<std::vector<uint8_t>> block = ProgramClipboardBlock();
    TProgramFragment fragment;
    if (!block || !ParseClipboardBlock(*block, fragment))
        return codes;
    codes = fragment.Codes;
    // The codes are mapped in place and cut to max only afterwards, as the call is given no length
    // for the array.
    MapFragmentCodes(fragment, codes.data());
    if (static_cast<int32_t>(codes.size()) > max)
        codes.resize(static_cast<size_t>(std::max(max, 0)));
    return codes;
}

// Gives the helper call command followed by the name's cells from nameFirst up to, but not
// including, nameEnd. Bounds outside the program are pulled in, and an empty name leaves the
// command alone.
std::vector<TIconCode> HelperCallCodes(int32_t nameFirst, int32_t nameEnd, int32_t max)
{
    const TProgramBuffer &p = ProgramBuffer();
    nameFirst = std::clamp<int32_t>(nameFirst, 0, p.count);
    nameEnd = std::clamp<int32_t>(nameEnd, nameFirst, p.count);
    // One more than the name, for the command in front. A name in cells 4 to 6 makes 4 codes; with
    // max 3 the last name cell is dropped.
    const int32_t n = std::clamp(std::min(nameEnd - nameFirst + 1, max), 0, MaxPatternCodes);
    std::vector<TIconCode> codes;
    if (n <= 0)
        return codes;
    codes.resize(static_cast<size_t>(n));
    codes[0] = CmdCallHelper;
    if (n > 1)
        CopyCodesWithNewTexts(p.words.data() + nameFirst, codes.data() + 1, n - 1);
    return codes;
}

void ReportNotFound()
{
    TMessageRequest r;
    r.Text = ToQString(GetUiText(4374));
    r.Caption = ToQString(GetUiText(4373));
    r.OwnBox = true;
    CurrentHost().Message(r);
}

void ReportReplacedCount(int32_t n)
{
    TMessageRequest r;
    // The count is appended to the text, and ReplaceAll reports 0 this way too when nothing
    // matched.
    r.Text = ToQString(GetUiText(4375)) + QString::number(n);
    r.Caption = ToQString(GetUiText(4350));
    CurrentHost().Message(r);
}

void ReportReplaceTooLong()
{
    TMessageRequest r;
    r.Text = ToQString(GetUiText(4376));
    r.Caption = ToQString(GetUiText(4350));
    r.Icon = TMsgIcon::Warning;
    r.OwnBox = true;
    CurrentHost().Message(r);
}

} // namespace tamrie
