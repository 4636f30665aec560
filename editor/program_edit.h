// The editing core of the program editor: the insertion buffer through which dialogs, macros,
// the picture editor's sequences and the palette put words into the program, the one-step
// undelete and uninsert store, the many-step undo store, and the primitive cell operations
// (insert, delete, indent) that keep the selection in step. They work on the document's
// program and the view state (core/interfaces/editor_state.h); after a change the caller
// recomputes the layout and repaints the view.
#pragma once

#include <QRect>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <vector>

#include "core/program_buffer.h"
#include "editor/macros.h"
#include "editor/undo_store.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// The record that undoes the last renaming of a value icon: the icon's old and new code, the
// saved names, and the program positions it changed (newest first).
struct TRenameUndo {
    bool Active = false;
    TIconCode OldCode = -1; // -2: a number stood there (OldNumberText), -1: none
    TIconCode NewCode = -1;
    ShortString OldEntryOfOld; // the entries of both codes before the change
    ShortString OldEntryOfNew;
    ShortString OldNumberText;
    std::vector<int32_t> Positions;
    // The program as the renaming left it: the positions hold only while it is unchanged.
    std::vector<TIconCode> ProgramAfter;
};

// The one-step undo of the last in-place text edit: the element and its text before it.
struct TTextEditUndo {
    bool Active = false;
    TIconCode Code = 0;
    ShortString OldText;
};

struct TProgramEditState {
    std::vector<TIconCode> InsertBuffer;

    // The cells removed by the last block delete or move, and the cells added by the last
    // block move or copy: one Undo takes both back. Allocated by InitProgramEditorState.
    std::vector<TIconCode> UndeleteBuffer;
    int32_t UndeleteCount = 0;
    int32_t UndeletePosition = 0;
    int32_t UninsertCount = 0;
    int32_t UninsertPosition = 0;
    int32_t UndoTopCell = 0;

    tUndo Undo;
    tMacros Macros;
    TRenameUndo RenameUndo;
    TTextEditUndo TextUndo;
    // The sort command left the value icons ordered by name (cleared for every program).
    bool ValueIconsSortedByName = false;

    // The program row the Back button returns to (-1: none).
    int32_t BackPosition = -1;
    // Where F6 jumps: -1 the first helper label, beyond the program its end.
    int32_t MarkedPosition = -1;
    int32_t MarkedColumn = 0;
};

inline TProgramEditState &ProgramEditState() { return Current<TProgramEditState>(); }

// Selection [0, 0), an undelete buffer of MaxProgramWords cells, both counts and UndoTopCell
// cleared, the chequer overlay loaded.
void InitProgramEditorState();
void FreeProgramEditorState();

// Another program was opened, loaded or closed: nothing that undoes, returns to or drags the
// cells of the old one survives.
void ResetProgramEditState();

void RenameUndoCreate();
void RenameUndoClear();
void RenameUndoAddPosition(int32_t position);
// After a committed in-place edit of a comment or literal.
void RecordTextEditUndo(TIconCode code, const ShortString &oldText);
// Puts the edited element's old text back.
void UndoTextEdit();

// Stores the selection and tells the window (Cut, Copy and Delete follow it).
void SetSelection(int32_t from, int32_t to);

void InsertBufferInit();
void InsertBufferFree();
void InsertBufferCreate(int32_t count);
// A comment or literal first gets a fresh text entry holding a copy of its text; an index
// outside the buffer is ignored.
void InsertBufferSet(int32_t index, TIconCode code);
void InsertBufferAppend(TIconCode code);
// Moves the `existing` words of the array right by n = min(buffer count, capacity) and puts
// the first n buffer words in front; returns n.
int32_t InsertBufferCopyTo(TIconCode *array, int32_t capacity, int32_t existing);
// Puts the buffer into the program at position (limited to the count) and returns how many
// words went in: the buffer count for an empty buffer or a negative position (nothing done),
// 0 when the program would pass MaxProgramWords. The buffer stays filled.
int32_t InsertBufferIntoProgram(int32_t position);

// Removes up to count cells at position (clamped into the program), optionally recording them
// for undo; the selection closes up with them.
void DeleteCells(int32_t position, int32_t count, bool recordUndo);
// Indents the rows that start in [first, last] by delta empty fields (delta < 0 takes away at
// most the rows' common indentation). Rows that begin with a helper label stay as they are.
void IndentLines(int32_t first, int32_t last, int32_t delta, bool recordUndo);
// After a drop: rows [first, last] take the indentation the row above asks for.
void AutoIndentRows(int32_t first, int32_t last);
// The selected rows as a rectangle in view pixels (see the definition for each edge).
QRect SelectionBounds();
bool IsWholeLineRange(int32_t first, int32_t last);
bool IsLineBreakCell(TIconCode code);

// The number of leading empty fields of the row that starts at index.
int32_t LeadingEmptyFields(int32_t index);

// The find window's replace: oldLength cells at position give way to the pattern (no undo).
void ReplaceCellsAt(int32_t position, const TCodePattern &pattern, int32_t oldLength);

} // namespace tamrie
