// Finding the helper a call asks for: the whole program is searched, comments left out, for the
// first helper label (HelperHeader) whose value equals the call's. Reading the labels on the way
// leaves traces (the error numbers a literal's text reading resets, the scanner's position), and
// a bad label on the way stops the search with the bad-expression error.
//
// A helper called in a loop would walk the program at every call, so a run keeps a table of its
// labels: made at the first call, it gives each label's value, where its helper starts, how many
// words the helper has and the traces the search leaves when it ends there. The table is made
// again when the program changes (its revision or its length). A search the table cannot end
// (a bad label first, or no helper of that value) walks the program, so its error is the walk's.
#pragma once

#include <cstdint>
#include <vector>

#include "core/token_state.h"
#include "interpreter/lookups.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// The label value a call asks for.
struct TCallLabel {
    TLabelValue value;
    // For a text label: the text the helper's label must hold.
    ShortString text;
};

// Where a search that ends at a helper's label leaves the run.
struct THelperStart {
    // The helper's first word (behind the label value) and its words up to the next label or
    // the end of the program.
    int32_t startPos = 0;
    int32_t items = 0;
    // What the search leaves when it ends at this label: the scanner's position and, where
    // reading this label or one before it set them, the two error numbers.
    int32_t scanPos = 0;
    bool setsErrorCode = false;
    bool setsTrapped = false;
    int32_t errorCode = 0;
    int32_t trapped = 0;
};

// One helper label of the program, as the search reads it.
struct THelperLabel {
    TLabelValue value;
    // Of a text label, the text it compares by.
    ShortString text;
    THelperStart entry;
};

struct THelperLabelState {
    // The labels in program order, up to and including the first bad one.
    std::vector<THelperLabel> Labels;
    bool EndsWithBadLabel = false;
    // The program the table was made for.
    bool Made = false;
    uint32_t ProgramRevision = 0;
    int32_t ProgramCount = 0;
    // Off, every call walks the program (the tests compare the two ways).
    bool TableOn = true;
};

inline THelperLabelState &HelperLabelState() { return Current<THelperLabelState>(); }

// Finds the helper of the call: true with RunPos on its first word and RunItemsLeft its word
// count; false when no label has the value, with the reader where the search left it. A bad
// label before the match raises the bad-expression error there.
bool FindCalledHelper(const TCallLabel &call);

// Where FindCalledHelper would leave the run for the call by the label table, the table made
// first when it does not fit the program; null where the table cannot end the search (it is off,
// a bad label comes first, or no label has the value) and the search walks the program.
const THelperStart *TableHelperEntry(const TCallLabel &call);

// The run left where a search ends at the entry: the error numbers and the scanner's position
// as the search leaves them, the reader on the helper's first word with its words to read.
inline void EnterHelperAt(const THelperStart &entry, TTokenReaderState &r, TEvaluationErrors &errors, TTokenState &t)
{
    if (entry.setsErrorCode) [[unlikely]]
        errors.ProgramErrorCode = entry.errorCode;
    if (entry.setsTrapped) [[unlikely]]
        errors.TrappedErrorNumber = entry.trapped;
    t.ScanPos = entry.scanPos;
    r.RunPos = entry.startPos;
    r.RunItemsLeft = entry.items;
}
inline void EnterHelperAt(const THelperStart &entry, TTokenReaderState &r)
{
    EnterHelperAt(entry, r, EvaluationErrors(), TokenState());
}

} // namespace tamrie
