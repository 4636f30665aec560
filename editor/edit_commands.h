// The program editor's Edit commands and block commands: delete the selected block, copy or
// move it to the place a context menu was opened at, select all, arm a block or row
// selection, undo, indent whole rows, and the two places the view can return to (Back and the
// marked position of F6). Each command ends a pending inline edit first; after a change of
// cells it marks the program modified, recomputes the layout and repaints the view.
#pragma once

#include <cstdint>
#include <span>

namespace tamrie {

enum class TEditCommand {
    Undo,
    Delete,
    SelectBlock,
    SelectRows,
    SelectAll,
    JumpToMark,
    IndentRows,
    UnindentRows,
};

struct TEditCommandInfo {
    TEditCommand Command;
    // The menu caption's UI text (its status hint is the next text); -1 for a key without an
    // item.
    int CaptionText;
    // Shortcut in QKeySequence's portable form; empty for none.
    const char *Shortcut;
};

// Every command with its caption and shortcut, in Edit menu order; the main window builds its
// items from it.
std::span<const TEditCommandInfo> EditCommandTable();

// Who takes a block out: the Delete item and Cut ask (each its own question) before removing
// cells they do not show; clearing the program never asks.
enum class TDeleteSender { DeleteItem, Cut, ClearProgram };

void DeleteSelectedBlock(TDeleteSender sender);
// At the insert position the context menu remembered (with a line break first when it was
// opened below the last row). False when refused: the program would pass its limit, or the
// place lies inside the block.
bool CopyBlockHere();
bool MoveBlockHere();
void SelectAllCells();
// The next press in the view starts a selection (of whole rows with rows); a second call
// disarms it.
void ToggleBlockMode(bool rows);
void UndoLastEdit();
bool CanUndoLastEdit();
// F8: when the selection covers whole rows they are indented by delta, recorded for undo.
bool IndentSelectedRows(int32_t delta);
bool EditCommandEnabled(TEditCommand command);
// Runs a command of the table; false when it was not enabled.
bool RunEditCommand(TEditCommand command);

// The insert menu's comment and literal items: a new empty element at the insert position,
// then its in-place edit; a cancelled edit takes it out again. What opens an edit of the
// element already there.
enum class TTextElementItem { Edit = 0, Comment = 1, Literal = 2 };
// False when the program is full or every text key of the kind is taken.
bool InsertCommentOrLiteral(TTextElementItem item);

void SetBackPosition(int32_t row);
// The Back button: the view returns to the stored row, and the row it left becomes the next
// place to return to.
void ReturnToBackPosition();
void ShiftMarkedPosition(int32_t position, int32_t delta);
void JumpToMarkedPosition();

// The view shows cell index with room to its right and below.
void MakeIndexVisible(int32_t index);

} // namespace tamrie
