// Where a value icon, or a number written with digit icons, is used in the program, and the
// change of those uses. The value icon dialog counts the uses of an icon by role (as a helper's
// label or not) and by helper; renaming an icon across the program finds the uses one after
// another within a scope and replaces each. A helper definition is HelperHeader followed by the
// helper's name; a call is CmdCallHelper followed by the called name and, optionally, arguments
// that set local variables of the called helper.
//
// The searches walk the program with the interpreter's reading position and token readers, so a
// number or an argument is read exactly as a run reads it. They save the whole reading and token
// state on entry and put it back on every exit: nothing a run or the scanner relies on moves.
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <vector>

#include "core/program_buffer.h"
#include "language/exp_tree.h"
#include "platform/short_string.h"

namespace tamrie {

// The walk of FindNextValueOccurrence between its calls. Before the first call a caller starts
// from the defaults.
struct TValueSearchState {
    // The name of the helper whose definition was passed last (-1 before the first one).
    int32_t enclosingLabel = -1;
    TValueKind enclosingKind = KindInteger;
    // The name of the helper called by the call being passed: -1 outside calls, -2 when the name
    // is only known when the program runs.
    int32_t callLabel = -1;
    TValueKind callKind = KindInteger;
    // The cursor stands where an argument of the call may start.
    bool atArgumentStart = false;
    // The position after the called name, later after the current argument.
    int32_t argumentEnd = 0;
};

// Uses of a value: not as a helper's label, and as a helper's label.
struct TRoleCounts {
    int32_t others = 0;
    int32_t labels = 0;
    int32_t total() const { return others + labels; }
    bool operator==(const TRoleCounts &) const = default;
};

struct TValueOccurrences {
    // The label of the helper that holds the counted position (-1 outside helpers).
    int32_t helperLabel = -1;
    TValueKind labelKind = KindInteger;
    TRoleCounts program;
    // The uses in the helper of helperLabel; {-1, -1} outside helpers.
    TRoleCounts helper{-1, -1};
    // How many helpers use the value.
    int32_t helperCount = 0;
};

// The caption of variable picture slot 1..30 (code mod 1000), cut to maxLen characters; empty
// for other slots.
ShortString DefaultVariableCaption(int maxLen, TIconCode code);

// The local variable banks 204, 207 and 210.
bool IsLocalValueCode(TIconCode code);

// The name (or value) that starts at RunPos, as a helper definition (atDefinition) or a call
// names a helper: value and kind (0 integer, 15 real, 1 not a number, 2 not readable in the
// editor with value -2, 3 an item with its code, 14 a text with the program word of the text
// constant or literal). RunPos is unchanged; endPos is the position after what was read.
TValueKind ReadSearchValue(int32_t &value, bool atDefinition, int32_t &endPos);
// The same at a position, keeping the whole reading state as it was.
TValueKind ReadSearchValueAt(int32_t position, int32_t &value, bool atDefinition, int32_t &endPos);

// The text a text name compares by: a text constant's value, a literal's text without its
// kind character; empty for other codes.
ShortString TextOfValueCode(TIconCode code);

// Two names are equal: never when either cannot be read or the kinds differ; numbers and items
// by value, texts by their texts (case-sensitive).
bool ValuesEqual(TValueKind kindA, TValueKind kindB, double a, double b);

// Counts the uses of code in the whole program by role and by helper, and finds the helper
// that holds index. A negative code counts the numbers equal to numberValue to three decimals.
TValueOccurrences CountValueOccurrences(TIconCode code, int32_t index, double numberValue = 0.0);

// The start of the next use of code from position on within the scope and roles, or -1 at the
// end of the program; position becomes where the walk stopped (the caller adds the change of
// length of a replacement to it before the next call). A negative code finds the numbers whose
// characters are numberText.
//   wholeProgram and beyondThis: every use; beyondThis alone: the uses in the helper named
//   labelValue/labelKind and its local variables set in calls of it; pendingLocalsOnly: the
//   local variables set in calls of helpers whose name is known only at run time.
int32_t FindNextValueOccurrence(TIconCode code, int32_t &position, int32_t labelValue, TValueKind labelKind,
                                bool wholeProgram, bool beyondThis, bool includeLabels, bool includeOthers,
                                bool pendingLocalsOnly, TValueSearchState &state,
                                const ShortString &numberText = {});

// Replaces the use at position (one icon, or the digit icons of a number) by one icon (code) or
// by the digit icons of text (an empty text removes the use). Returns the change of the
// program's length and moves position by it; nothing (0) outside the program or when the
// program would pass its limit.
int32_t ReplaceAt(int32_t &position, bool oldIsSingle, TIconCode code, const ShortString &text, bool newIsSingle);

// The number of cells of the number that starts at index, at least 1.
int32_t NumeralRunLength(int32_t index);

// Classifies the cell at RunPos with the scanner; ScanPos stays where it was.
void ScanIconAtSearchCursor();

} // namespace tamrie
