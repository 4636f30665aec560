// The program editor's many-step undo: a stack of records, each reversing one edit of the
// program: a deletion of cells, an indentation of rows, or a replacement of a word sequence at
// a list of places (find and replace, the picture editor's sequences). Block operations that
// use the one-step undelete store clear it. Every record keeps the modified mark as it was, so
// undoing every edit made since a save leaves the program unmodified again.
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/program_buffer.h"
#include "editor/code_pattern.h"

namespace tamrie {

enum class TUndoKind : uint8_t { Deletion = 1, Indentation = 2, Replacement = 3, Move = 4 };

struct TUndoNode {
    TUndoKind Kind = TUndoKind::Deletion;
    bool Modified = false;

    // Deletion: where the cells were and the selection at the time. The cells are kept whole:
    // their number is never cut to 16 bits, so a deletion of any size comes back exactly.
    int32_t Position = 0;
    int32_t SelectionStart = 0;
    int32_t SelectionEnd = 0;
    std::vector<TIconCode> Cells;

    // Indentation: the rows [First, Last] were indented by Delta.
    int32_t First = 0;
    int32_t Last = 0;
    int32_t Delta = 0;

    // Replacement: Replaced stood where InsertedLength cells now stand, at every position
    // (newest first).
    std::vector<int32_t> Positions;
    TCodePattern Replaced;
    int32_t InsertedLength = 0;

    // Move: the Delta cells that stood at Position now stand at First.
};

class tUndo {
public:
    // Keeps the newest records; older ones are forgotten, so a long session cannot grow the
    // store without end.
    static constexpr int MaxNodes = 1000;

    // Copies count cells from position, with the selection, before they are removed.
    void PushDeletion(int32_t position, int32_t count);
    void PushIndent(int32_t first, int32_t last, int32_t delta);
    TUndoNode *PushReplacement(const TCodePattern &replaced, int32_t insertedLength);
    // Ignored for records of other kinds.
    static void AddReplacementPosition(TUndoNode *node, int32_t position);
    // A block of count cells moved from `from` to where it now starts, `to`: one step.
    void PushMove(int32_t from, int32_t count, int32_t to);

    // Reverses and forgets the newest record; nothing when there is none.
    void Undo();
    bool CanUndo() const { return !nodes_.empty(); }
    void Clear() { nodes_.clear(); }
    int32_t Count() const { return static_cast<int32_t>(nodes_.size()); }

    // After a replacement is undone: the find window's current occurrence is forgotten (its
    // cells may have moved) and the window's buttons follow. Set by the main window.
    std::function<void()> OnReplacementUndone;

private:
    TUndoNode &push(TUndoKind kind);

    std::vector<std::unique_ptr<TUndoNode>> nodes_; // oldest first
};

} // namespace tamrie
