// The rules of the program view's pop-up menus and of the commands on one element (cell): the
// items of each menu with their captions, shortcuts and tags, which of them a cell shows and
// which can run now, what F2 does for each kind of element, the paired operators that F2
// swaps, and the user-fonts menu. Widget-free: the menus on screen are built from these tables.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/program_buffer.h"
#include "platform/short_string.h"

namespace tamrie {

// Insert, Selection and BlockHere: the items these menus get beyond the block commands of
// program_view_menus.h, which build them.
enum class TElementMenu { Element, Insert, Selection, BlockHere, Text, Button };

enum class TElementAction {
    // The "Wprowadź" submenu.
    PickCommand,
    InsertLiteral,
    InsertKey,
    InsertValueIcon,
    InsertItem,
    InsertComment,
    InsertHelper,
    InsertFont,
    // The rest.
    SelectBlock,
    SelectRows,
    CutElement,
    CopyElement,
    PasteElement,
    DeleteElement,
    ShowBank,
    DrawElement,
    ElementHelp,
    FindElement,
    EditElement,
    EditText,
    ShowElement,
    HelperProperties,
    PrintBlock,
    RunBlock,
    GrabButton,
    ButtonHelp,
};

struct TElementMenuItem {
    TElementAction Action;
    // Caption's UI text (string id - 2000); its status hint is the next text.
    int CaptionText;
    // QKeySequence's portable form; empty for none.
    const char *Shortcut;
    // The handler's tag (the bank kind of the insert items, the comment/literal kind).
    int Tag;
    // Inside the "Wprowadź" submenu.
    bool InInsertSubmenu;
    // A separator goes in front of the item.
    bool SeparatorBefore;
};

// The submenu's caption.
inline constexpr int InsertSubmenuText = 2958;

std::span<const TElementMenuItem> ElementMenuItems(TElementMenu menu);

// What a menu's items depend on when it opens.
struct TElementMenuContext {
    TIconCode Code = -1; // the element's code; -1 off the cells
    bool ClipboardHasBlock = false;
    bool HasSelection = false;
    // Windows of later work that the items open, when present.
    bool CanFind = false;
    bool CanEditCommandElement = false;
    bool CanShowElement = false;
    bool CanEditHelperProperties = false;
    bool CanEditVariableDefinition = false;
    bool CanEditFormatConstant = false;
    bool CanInsertHelper = false;
    bool CanPrint = false;
};

bool ElementItemVisible(const TElementMenuItem &item, const TElementMenuContext &context);
bool ElementItemEnabled(const TElementMenuItem &item, const TElementMenuContext &context);

// What editing an element (F2, "Ed&ytuj...") does for its code.
enum class TElementEdit {
    CommandElement, // the element edit window of commands with a plain argument
    FormatConstant, // the value format dialog on the next cell
    ColourItem,     // the colour choice dialog
    FontItems,      // the font dialog over the font group
    SwapOperator,   // the paired operator takes its place
    VariableDefinition,
};
TElementEdit ElementEditOf(TIconCode code);
// The operator that F2 puts in place of code (unary plus and minus, logical and bitwise and,
// or, not); -1 for other codes.
TIconCode PairedOperator(TIconCode code);
// Whether the element has properties to edit (the "Ed&ytuj..." item with F2) and whether it
// has a text to edit in place (the other "Ed&ytuj...").
bool HasElementProperties(TIconCode code);
bool HasEditableText(TIconCode code);
// The preview item ("&Pokaż") and the helper properties item.
bool HasElementPreview(TIconCode code);
bool HasHelperProperties(TIconCode code);

// The user-fonts menu ("&Czcionki"): the delete submenu first, one item per font, and while
// the menu has fewer than MaxUserFontItems items a last item that adds a font.
inline constexpr int MaxUserFontItems = 20;
inline constexpr int NewFontTag = -1;
inline constexpr int DeleteFontTag = -2;

struct TUserFontItem {
    int Tag = 0; // a font number, NewFontTag or DeleteFontTag
    ShortString Caption;
};

class TUserFontMenu {
public:
    // AddFontMenuItem: -1 the add item, -2 the delete submenu, else "&n. name"; a font also
    // gets its item in the delete submenu.
    void AddFontMenuItem(int number, const ShortString &fontName);
    // The add item (or font item) with this tag was confirmed with the font name: returns the
    // font's number, the one stored in the font list.
    int ConfirmFont(int tag, const ShortString &fontName);
    void DeleteFont(int tag);

    const std::vector<TUserFontItem> &Items() const { return items_; }
    const std::vector<TUserFontItem> &DeleteItems() const { return deleteItems_; }
    // The delete submenu can be opened while the menu has more than five items.
    bool DeleteSubmenuEnabled() const { return items_.size() > 5; }

private:
    static ShortString fontCaption(int number, const ShortString &name);
    std::vector<TUserFontItem> items_;
    std::vector<TUserFontItem> deleteItems_;
};

} // namespace tamrie
