/*
 * Keeps a stack of edit records and takes back the newest on request. A push notes the program's
 * modified mark as it stands, so it has to come before the edit changes that mark and, for a
 * deletion, before the cells go. Undo takes the last record off, reverses it by its kind, then
 * restores the mark, repaints and, after a replacement, calls the hook.
 */
#include "editor/undo_store.h"

#include <algorithm>

#include "core/document.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/program_file.h"
#include "editor/find_model.h"
#include "editor/program_edit.h"

namespace tamrie {

// The record is held by pointer, so the returned reference stays good while others are pushed,
// until this one is undone, cleared or dropped as the oldest.
TUndoNode &tUndo::push(TUndoKind kind)
{
    if (Count() >= MaxNodes)
        nodes_.erase(nodes_.begin());
    auto node = std::make_unique<TUndoNode>();
    node->Kind = kind;
    node->Modified = Document().ProgramModified;
    nodes_.push_back(std::move(node));
    return *nodes_.back();
}

void tUndo::PushDeletion(int32_t position, int32_t count)
{
    const TProgramBuffer &p = ProgramBuffer();
    // The position is limited first, then the count to what follows it: in a program of 10 cells,
    // position 8 and count 5 record 2 cells.
    position = std::clamp<int32_t>(position, 0, p.count);
    count = std::clamp<int32_t>(count, 0, p.count - position);
    TUndoNode &node = push(TUndoKind::Deletion);
    const TProgramViewState &view = ProgramViewState();
    node.Position = position;
    node.SelectionStart = view.SelectionFrom;
    node.SelectionEnd = view.SelectionTo;
    node.Cells.assign(p.words.begin() + position, p.words.begin() + position + count);
}

void tUndo::PushIndent(int32_t first, int32_t last, int32_t delta)
{
    TUndoNode &node = push(TUndoKind::Indentation);
    node.First = first;
    node.Last = last;
    node.Delta = delta;
}

TUndoNode *tUndo::PushReplacement(const TCodePattern &replaced, int32_t insertedLength)
{
    TUndoNode &node = push(TUndoKind::Replacement);
    node.Replaced = replaced;
    node.InsertedLength = insertedLength;
    return &node;
}

void tUndo::AddReplacementPosition(TUndoNode *node, int32_t position)
{
    // Each place goes in front, so Undo starts with the last one added. A replacement that changes
    // the length shifts what follows it, and going backwards meets each place where it was
    // recorded.
    if (node && node->Kind == TUndoKind::Replacement)
        node->Positions.insert(node->Positions.begin(), position);
}

void tUndo::PushMove(int32_t from, int32_t count, int32_t to)
{
    TUndoNode &node = push(TUndoKind::Move);
    node.Position = from;
    node.Delta = count;
    node.First = to;
}

namespace {

// Cuts the block out at First, closes the gap and opens one at Position. If A B of A B C D E moved
// to 3, the cells read C D E A B; C D E slides to the end and A B returns to 0.
void UndoMove(const TUndoNode &node)
{
    TProgramBuffer &p = ProgramBuffer();
    const int32_t n = node.Delta;
    if (n <= 0 || node.First < 0 || node.First + n > p.count || node.Position < 0 || node.Position + n > p.count)
        return;
    std::vector<TIconCode> cells(p.words.begin() + node.First, p.words.begin() + node.First + n);
    std::copy(p.words.begin() + node.First + n, p.words.begin() + p.count, p.words.begin() + node.First);
    const int32_t rest = p.count - n;
    std::copy_backward(p.words.begin() + node.Position, p.words.begin() + rest, p.words.begin() + rest + n);
    std::copy(cells.begin(), cells.end(), p.words.begin() + node.Position);
    ProgramViewState().clearSelection();
}

void UndoDeletion(const TUndoNode &node)
{
    TProgramBuffer &p = ProgramBuffer();
    const int32_t n = static_cast<int32_t>(node.Cells.size());
    // A deletion only gives back what it took, so this holds unless the program was replaced
    // behind the store's back; then nothing is put in rather than passing the limit.
    if (p.count + n > MaxProgramWords)
        return;
    const int32_t position = std::min<int32_t>(node.Position, p.count);
    // Copied from the back because the ranges overlap: with 10 cells, position 4 and 3 to return,
    // cells 4 to 9 go to 7 to 12 before 4 to 6 are filled.
    std::copy_backward(p.words.begin() + position, p.words.begin() + p.count, p.words.begin() + p.count + n);
    std::copy(node.Cells.begin(), node.Cells.end(), p.words.begin() + position);
    p.count = static_cast<int16_t>(p.count + n);
    TProgramViewState &view = ProgramViewState();
    view.SelectionFrom = static_cast<uint16_t>(node.SelectionStart);
    view.SelectionTo = static_cast<uint16_t>(node.SelectionEnd);
}

} // namespace

void tUndo::Undo()
{
    if (nodes_.empty())
        return;
    std::unique_ptr<TUndoNode> node = std::move(nodes_.back());
    nodes_.pop_back();
    switch (node->Kind) {
    case TUndoKind::Deletion:
        UndoDeletion(*node);
        break;
    case TUndoKind::Indentation:
        IndentLines(node->First, node->Last, -node->Delta, false);
        break;
    case TUndoKind::Replacement:
        for (int32_t position : node->Positions)
            ReplaceCellsAt(position, node->Replaced, node->InsertedLength);
        // The occurrence the find window holds may stand elsewhere now.
        FindState().NoCurrentMatch = true;
        break;
    case TUndoKind::Move: UndoMove(*node); break;
    }
    // Set after the switch, so the recorded mark wins over one set by the calls above.
    SetProgramModified(node->Modified);
    EditorServices().RepaintProgramView();
    if (node->Kind == TUndoKind::Replacement && OnReplacementUndone)
        OnReplacementUndone();
}

} // namespace tamrie
