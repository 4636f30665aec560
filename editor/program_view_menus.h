// The program view's pop-up menus for blocks, without a window: the insert menu (a right
// click beside the cells with nothing selected), the selection menu (a right click in the
// selection) and the block-here menu (a right click outside it), as far as their items are
// the editor's block commands: arming a block or row selection, cut, copy, paste over the
// selection, delete, copying or moving the block to the place clicked, and pasting there.
#pragma once

#include <span>

namespace tamrie {

enum class TViewMenu { Insert, Selection, BlockHere };

enum class TViewMenuItem {
    SelectBlock,
    SelectRows,
    Cut,
    Copy,
    PasteOverSelection,
    Delete,
    CopyBlockHere,
    MoveBlockHere,
    PasteHere,
};

struct TViewMenuItemInfo {
    TViewMenuItem Item;
    // The caption's UI text; its status hint is the next text.
    int CaptionText;
    const char *Shortcut;
    // A separator goes before it.
    bool SeparatorBefore;
};

std::span<const TViewMenuItemInfo> ViewMenuItems(TViewMenu menu);
// The paste items need a block on the clipboard, the block items a selection.
bool ViewMenuItemEnabled(TViewMenuItem item);
// Carries out an item at the context menu's insert position; false when nothing was done.
bool RunViewMenuItem(TViewMenuItem item);

} // namespace tamrie
