#include "editor/program_view_menus.h"

#include "core/interfaces/editor_state.h"
#include "core/ui_text.h"
#include "editor/edit_commands.h"
#include "editor/program_clipboard.h"

namespace tamrie {

namespace {

TAMRIE_USES_TEXTS(4500, 4505);

using I = TViewMenuItem;

constexpr TViewMenuItemInfo InsertItems[] = {
    {I::SelectBlock, 2532, "", false},
    {I::SelectRows, 3014, "", false},
    {I::PasteHere, 2504, "Ctrl+V", true},
};

constexpr TViewMenuItemInfo SelectionItems[] = {
    {I::SelectBlock, 2532, "", false},   {I::SelectRows, 3014, "", false},
    {I::Cut, 192, "Ctrl+X", true},       {I::Copy, 194, "Ctrl+C", false},
    {I::PasteOverSelection, 196, "Ctrl+V", false}, {I::Delete, 198, "Ctrl+Del", false},
};

constexpr TViewMenuItemInfo BlockHereItems[] = {
    {I::SelectBlock, 2532, "", false},
    {I::SelectRows, 3014, "", false},
    {I::CopyBlockHere, 2500, "", true},
    {I::MoveBlockHere, 2502, "", false},
    {I::PasteHere, 2504, "Ctrl+V", false},
};

} // namespace

std::span<const TViewMenuItemInfo> ViewMenuItems(TViewMenu menu)
{
    switch (menu) {
    case TViewMenu::Insert: return InsertItems;
    case TViewMenu::Selection: return SelectionItems;
    case TViewMenu::BlockHere: return BlockHereItems;
    }
    return {};
}

bool ViewMenuItemEnabled(TViewMenuItem item)
{
    const bool selection = ProgramViewState().hasSelection();
    switch (item) {
    case I::SelectBlock:
    case I::SelectRows: return true;
    case I::Cut:
    case I::Copy:
    case I::Delete:
    case I::CopyBlockHere:
    case I::MoveBlockHere: return selection;
    case I::PasteOverSelection:
    case I::PasteHere: return ProgramClipboardHasBlock();
    }
    return false;
}

bool RunViewMenuItem(TViewMenuItem item)
{
    if (!ViewMenuItemEnabled(item))
        return false;
    switch (item) {
    case I::SelectBlock: ToggleBlockMode(false); return true;
    case I::SelectRows: ToggleBlockMode(true); return true;
    case I::Cut: return CutSelectedBlock();
    case I::Copy: return CopySelectedBlock();
    case I::PasteOverSelection: return PasteOverSelection();
    case I::Delete: DeleteSelectedBlock(TDeleteSender::DeleteItem); return true;
    case I::CopyBlockHere: return CopyBlockHere();
    case I::MoveBlockHere: return MoveBlockHere();
    case I::PasteHere: return PasteBlockHere();
    }
    return false;
}

} // namespace tamrie
