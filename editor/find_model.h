// The rules of the find and replace window without the window: the three patterns, the search
// for an icon sequence or for a text in comments and literals, forwards or backwards from the
// start, the last occurrence or the page shown, and replacing one occurrence or all of them
// with one undo step. The window draws the strips and calls these.
#pragma once

#include <QString>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <vector>

#include "core/program_buffer.h"
#include "editor/code_pattern.h"
#include "platform/state.h"

namespace tamrie {

enum class TFindOrigin : int { Ends = 0, LastOccurrence = 1, ThisPage = 2 };

struct TFindState {
    TCodePattern FindPattern;
    TCodePattern ReplacePattern;
    // The find pattern before a selection or a clicked element took its place.
    TCodePattern PreviousPattern;
    // Text to look for in comments and literals; when not empty it rules over the pattern.
    QString Text;
    bool Forwards = true;
    TFindOrigin Origin = TFindOrigin::Ends;
    bool ReplaceMode = false;
    bool NoCurrentMatch = true;
    int32_t LastPosition = 0;
    int32_t CurrentMatch = 0;
    // The name of a helper dragged as a call out of the helpers window: [first, end).
    int32_t HelperNameFirst = -1;
    int32_t HelperNameEnd = -1;
};

inline TFindState &FindState() { return Current<TFindState>(); }

// Two cells are the same for the search: equal codes, or two comments or two literals with the
// same text (case counts). A comment never equals a literal.
bool CellsMatch(const TProgramBuffer &program, TIconCode a, TIconCode b);

// Where a program index stands in the view: columns count cells, a helper header starts a row.
void ProgramLineAndColumn(int32_t index, int32_t &column, int32_t &line);

// Where a search with the state's origin starts.
int32_t SearchStart(const TFindState &state, bool forwards);
// One search from start in the direction; the index of the hit (the lowest cell of the
// occurrence) or -1. Text mode when text is not empty.
int32_t SearchFrom(const TProgramBuffer &program, const TCodePattern &pattern, const QString &text, int32_t start,
                   bool forwards);
// The search of the window's state (its origin, direction, text and pattern).
int32_t SearchProgram(const TFindState &state, bool forwards);

// The window's opening: a selection or the element at index becomes the find pattern.
void OpenFindAt(TFindState &state, int32_t index);

enum class TFindResult { Nothing, Found, NotFound, Declined, TooLong };
// The Find button (and F3, Shift+F3 with reverse): replaces the current occurrence first when
// replace is true and one is current; then searches, asking at an end of the program whether
// to go on from the other end. A hit is selected and scrolled into view.
TFindResult FindNext(TFindState &state, bool reverse, bool replace);

// The All button: every occurrence from the current one on is replaced; one undo step takes
// them all back. Refused whole, before anything changes, when the program would grow past its
// limit. Returns the number replaced, or -1 when refused.
int32_t ReplaceAll(TFindState &state);

// Puts up to n codes into the pattern at index (clamped into it), as many as there is room
// for; returns how many went in.
int32_t PatternInsert(TCodePattern &pattern, int32_t index, const TIconCode *codes, int32_t n);
void PatternRemove(TCodePattern &pattern, int32_t index);
// A paired icon dropped into a strip goes in as its opening end; closing gets the other end
// (the drop then starts a drag of it), or 0 for an icon that is no pair.
TIconCode SplitPairedIcon(TIconCode code, TIconCode &closing);
// The cells a dropped program block brings into a strip: the selection, or with none the
// block on the clipboard, read into a buffer of its own so the program is never touched.
std::vector<TIconCode> DroppedBlockCodes(int32_t max);
// A call of the helper whose name occupies [nameFirst, nameEnd) of the program: the call
// icon and copies of the name cells, comments and literals with texts of their own.
std::vector<TIconCode> HelperCallCodes(int32_t nameFirst, int32_t nameEnd, int32_t max);

// The window's reports (messages through the host).
void ReportNotFound();
void ReportReplacedCount(int32_t n);
void ReportReplaceTooLong();

} // namespace tamrie
