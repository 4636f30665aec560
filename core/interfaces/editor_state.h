// The program editor's view and selection state that the document and the run read and reset.
// The editor's window draws from it and keeps it up to date; without a window it is plain data,
// so loading, closing and running a program behave the same in a test.
#pragma once

#include <cstdint>

#include "platform/state.h"

namespace tamrie {

struct TProgramViewState {
    // ProgramViewScrollState.
    int32_t TopLine = 0;    // first visible row
    int32_t TopCell = 0;    // index of the first cell of TopLine
    int32_t LeftColumn = 0; // first visible layout column
    // The view's size in cells (view height div 29 + 1, width div 39 + 1, each at least 2); the
    // window sets them when it is resized.
    int32_t VisibleRows = 2;
    int32_t VisibleColumns = 2;

    // ProgramSelection: the cells [SelectionFrom, SelectionTo); empty when from >= to.
    uint16_t SelectionFrom = 0;
    uint16_t SelectionTo = 0;

    bool hasSelection() const { return SelectionFrom < SelectionTo; }
    void clearSelection() { SelectionFrom = SelectionTo = 0; }

    // A program was loaded: the top line and left column stay, so the layout that follows can
    // scroll back to them; what depends on the old cells is dropped.
    void resetForLoad()
    {
        TopCell = 0;
        clearSelection();
    }
    // The program was closed: the view goes back to its start.
    void resetForClose()
    {
        TopLine = 0;
        TopCell = 0;
        LeftColumn = 0;
        clearSelection();
    }
};

inline TProgramViewState &ProgramViewState() { return Current<TProgramViewState>(); }

// The running drag of program words, as far as drawing needs it: the word that the drag image
// shows where a word with the drag tag PreparedDragTag is drawn. Whoever starts the drag sets it.
struct TDragRecord {
    int32_t ImageWord = 0;
};

inline TDragRecord &DragRecord() { return Current<TDragRecord>(); }

} // namespace tamrie
