/*
 * Decides what the element and block menus contain and how an element is edited, without touching
 * the program or any window. Fixed tables list the items of each menu; for a given code and
 * context ElementItemVisible says which of them appear and ElementItemEnabled which can be chosen.
 * Both rest on the same classification of codes that EditElement uses, so menu and command agree
 * on the kind of edit. TUserFontMenu separately keeps the user font items and the matching delete
 * items in step.
 */
#include "editor/element_menu_model.h"

#include <algorithm>
#include <string>

#include "core/command_codes.h"
#include "core/icon_codes.h"

namespace tamrie {

namespace {

using A = TElementAction;

// The "Wprowadź" submenu, shared by the element and insert menus. Tags: the bank kinds of the
// item window (0 items, 1 keys, 2 value icons) and the text kinds (1 comment, 2 literal).
#define TAMRIE_INSERT_SUBMENU                                                                      \
    {A::PickCommand, 2960, "", 0, true, false}, {A::InsertLiteral, 3008, "", 2, true, false},      \
        {A::InsertKey, 2968, "", 1, true, false}, {A::InsertValueIcon, 2970, "", 2, true, false},  \
        {A::InsertItem, 2964, "", 0, true, false}, {A::InsertComment, 2966, "", 1, true, false},   \
        {A::InsertHelper, 3000, "", 0, true, false}, {A::InsertFont, 3002, "", 0, true, false}

// The order here is the order of the menu. EditElement and EditText both carry F2;
// ElementItemVisible decides from the element's code which of them is shown.
constexpr TElementMenuItem ElementItems[] = {
    TAMRIE_INSERT_SUBMENU,
    {A::SelectBlock, 2532, "", 0, false, true},
    {A::SelectRows, 3014, "", 0, false, false},
    {A::CutElement, 192, "Ctrl+X", 0, false, true},
    {A::CopyElement, 194, "Ctrl+C", 0, false, false},
    {A::PasteElement, 196, "Ctrl+V", 0, false, false},
    {A::DeleteElement, 198, "Ctrl+Del", 0, false, false},
    {A::ShowBank, 2510, "", 0, false, true},
    {A::DrawElement, 258, "", 0, false, false},
    {A::ElementHelp, 2512, "", 0, false, false},
    {A::FindElement, 260, "", 0, false, false},
    {A::EditElement, 2536, "F2", 0, false, true},
    {A::EditText, 2534, "F2", 0, false, false},
    {A::ShowElement, 3102, "Space", 0, false, false},
    {A::HelperProperties, 4704, "", 0, false, false},
};

// The block menus' own items (selecting, the block's cut, copy, paste and delete, copying or
// moving it here, pasting here) are the block menus' (program_view_menus.h); these are the
// items the element commands add to them.
constexpr TElementMenuItem InsertItems[] = {
    TAMRIE_INSERT_SUBMENU,
    {A::FindElement, 260, "", 0, false, true},
};

constexpr TElementMenuItem SelectionItems[] = {
    {A::PrintBlock, 3308, "", 0, false, true},
    {A::RunBlock, 2984, "", 0, false, false},
    {A::FindElement, 260, "", 0, false, true},
};

constexpr TElementMenuItem BlockHereItems[] = {
    {A::PrintBlock, 3308, "", 0, false, true},
    {A::RunBlock, 2984, "", 0, false, false},
};

constexpr TElementMenuItem TextItems[] = {
    {A::EditText, 2534, "F2", 0, false, false},
};

constexpr TElementMenuItem ButtonItems[] = {
    {A::GrabButton, 3012, "", 0, false, false},
    {A::ButtonHelp, 4005, "", 0, false, false},
};

#undef TAMRIE_INSERT_SUBMENU

bool IsItemCode(TIconCode code) { return code >= 0 && code < CommandCodeBase; }
// Codes are bank * 1000 + item, so the + 999 takes in the whole of the last bank.
bool IsBankIcon(TIconCode code) { return code >= KeyConstantBank * 1000 && code <= LastValueBank * 1000 + 999; }

struct TSwap {
    TIconCode A, B;
};
// Each pair stands here once and is looked up in both directions. A new row is enough to make both
// codes editable, since PairedOperator, ElementEditOf and HasElementProperties all go by this
// table. A code may stand in one row only, as the first match wins.
constexpr TSwap Swaps[] = {
    {UnaryPlus, UnaryMinus},
    {CmdAnd, BitAnd},
    {CmdOr, BitOr},
    {CmdNot, BitNot},
};

// Used both for choosing the edit and for showing the edit item, so a code added here gets both.
// The list in HasElementPreview is a separate one and differs from it.
bool IsCommandElementCode(TIconCode code)
{
    switch (code) {
    case CmdPicture:
    case BankPicture:
    case BuildScene:
    case MediaWave:
    case MediaMidi:
    case AVIFiles:
    case AniIDDef:
    case Files:
    case Area:
        return true;
    default:
        return false;
    }
}

} // namespace

std::span<const TElementMenuItem> ElementMenuItems(TElementMenu menu)
{
    switch (menu) {
    case TElementMenu::Element: return ElementItems;
    case TElementMenu::Insert: return InsertItems;
    case TElementMenu::Selection: return SelectionItems;
    case TElementMenu::BlockHere: return BlockHereItems;
    case TElementMenu::Text: return TextItems;
    case TElementMenu::Button: return ButtonItems;
    }
    // A value outside the enumeration gives an empty menu.
    return {};
}

TIconCode PairedOperator(TIconCode code)
{
    for (const TSwap &s : Swaps) {
        if (code == s.A)
            return s.B;
        if (code == s.B)
            return s.A;
    }
    // The -1 also serves as the test for whether a code has a partner at all.
    return -1;
}

TElementEdit ElementEditOf(TIconCode code)
{
    code &= CodeMask;
    if (IsCommandElementCode(code))
        return TElementEdit::CommandElement;
    if (code == Format)
        return TElementEdit::FormatConstant;
    if (IsColourLiteral(code))
        return TElementEdit::ColourItem;
    if (code == OTFont)
        return TElementEdit::FontItems;
    if (PairedOperator(code) >= 0)
        return TElementEdit::SwapOperator;
    // This is what is left over, not a test: a code that fits nothing above ends here too. Whether
    // a code has anything to edit is for HasElementProperties to say, which ElementItemVisible
    // asks first.
    return TElementEdit::VariableDefinition;
}

bool HasElementProperties(TIconCode code)
{
    code &= CodeMask;
    if (IsNumeralIcon(code) || IsItemCode(code) || IsBankIcon(code) || IsColourLiteral(code) ||
        PairedOperator(code) >= 0 || IsCommandElementCode(code))
        return true;
    return code == Properties || code == Format || code == OTFont;
}

bool HasEditableText(TIconCode code)
{
    code &= CodeMask;
    // Colour literals are kept out because they are edited through the colour dialog, not as text.
    return IsTextCode(code) && !IsColourLiteral(code);
}

bool HasElementPreview(TIconCode code)
{
    switch (code & CodeMask) {
    case CmdPicture:
    case BuildScene:
    case BankPicture:
    case Area:
    case CmdCallHelper:
    case MediaWave:
    case MediaMidi:
    case CDSong:
    case AVIFiles:
        return true;
    default:
        return false;
    }
}

bool HasHelperProperties(TIconCode code)
{
    code &= CodeMask;
    return code == HelperHeader || code == CmdCallHelper;
}

bool ElementItemVisible(const TElementMenuItem &item, const TElementMenuContext &context)
{
    // Masking turns a negative code, which stands for no element, into a positive one. The two
    // edit items therefore also test the unmasked context.Code.
    const TIconCode code = context.Code & CodeMask;
    switch (item.Action) {
    // The font item is never shown: a font command gets its font through the font dialog
    // that its drop opens, not through this menu.
    case A::InsertFont: return false;
    case A::DrawElement: return IsItemCode(code);
    case A::ShowBank: return IsItemCode(code) || IsBankIcon(code);
    case A::EditElement: return context.Code >= 0 && HasElementProperties(code);
    case A::EditText: return context.Code >= 0 && HasEditableText(code);
    case A::ShowElement: return HasElementPreview(code);
    case A::HelperProperties: return HasHelperProperties(code);
    default: return true;
    }
}

bool ElementItemEnabled(const TElementMenuItem &item, const TElementMenuContext &context)
{
    const TIconCode code = context.Code & CodeMask;
    switch (item.Action) {
    case A::PasteElement:
        return context.ClipboardHasBlock;
    case A::FindElement: return context.CanFind;
    case A::ShowElement: return context.CanShowElement;
    case A::HelperProperties: return context.CanEditHelperProperties;
    case A::InsertHelper: return context.CanInsertHelper;
    case A::PrintBlock: return context.CanPrint && context.HasSelection;
    case A::RunBlock:
        return context.HasSelection;
    case A::EditElement:
        // The three kinds handled by windows of other parts depend on whether the context offers
        // those windows. Colours, fonts and operator swaps are handled by the element commands
        // themselves and stay enabled.
        switch (ElementEditOf(code)) {
        case TElementEdit::CommandElement: return context.CanEditCommandElement;
        case TElementEdit::FormatConstant: return context.CanEditFormatConstant;
        case TElementEdit::VariableDefinition: return context.CanEditVariableDefinition;
        default: return true;
        }
    default: return true;
    }
}

// User fonts ---------------------------------------------------------------------------------

ShortString TUserFontMenu::fontCaption(int number, const ShortString &name)
{
    // The ampersand marks the character after it as the menu's access key: number 4 with Sans
    // gives "&4. Sans".
    return ShortString("&" + std::to_string(number) + ". " + name.str());
}

void TUserFontMenu::AddFontMenuItem(int number, const ShortString &fontName)
{
    if (number == DeleteFontTag) {
        items_.push_back({DeleteFontTag, ShortString()});
        return;
    }
    if (number == NewFontTag) {
        items_.push_back({NewFontTag, ShortString()});
        return;
    }
    items_.push_back({number, fontCaption(number, fontName)});
    // The first fonts are the program's own and cannot be deleted.
    if (number > 3)
        deleteItems_.push_back({number, fontCaption(number, fontName)});
}

int TUserFontMenu::ConfirmFont(int tag, const ShortString &fontName)
{
    auto it = std::find_if(items_.begin(), items_.end(), [tag](const TUserFontItem &i) { return i.Tag == tag; });
    if (it == items_.end() || tag == DeleteFontTag)
        return 0;
    // A positive tag is a font already in the menu: it keeps its number, and its caption changes
    // in both lists.
    if (tag > 0) {
        it->Caption = fontCaption(tag, fontName);
        for (TUserFontItem &d : deleteItems_)
            if (d.Tag == tag)
                d.Caption = it->Caption;
        return tag;
    }
    // The first number no font holds, so a font added after a deletion never takes the place
    // of one still in the menu.
    int number = 1;
    // With fonts 1, 2, 3 and 5 in the menu the new one becomes 4.
    while (std::any_of(items_.begin(), items_.end(), [number](const TUserFontItem &i) { return i.Tag == number; }))
        ++number;
    // The add item itself turns into the new font and keeps its place; a fresh add item follows at
    // the end.
    it->Tag = number;
    it->Caption = fontCaption(number, fontName);
    if (number > 3)
        deleteItems_.push_back({number, it->Caption});
    // The limit counts every entry, the delete item included. This append comes last because it
    // may move the vector's storage, after which the iterator it could no longer be used.
    if (static_cast<int>(items_.size()) < MaxUserFontItems)
        items_.push_back({NewFontTag, ShortString()});
    return number;
}

void TUserFontMenu::DeleteFont(int tag)
{
    if (tag <= 3)
        return;
    // Compared with the size after erasing, so that a tag not found in the menu never brings back
    // the add item.
    const auto before = items_.size();
    std::erase_if(items_, [tag](const TUserFontItem &i) { return i.Tag == tag; });
    std::erase_if(deleteItems_, [tag](const TUserFontItem &i) { return i.Tag == tag; });
    // A full menu had no add item; with room again it gets one.
    if (items_.size() < before &&
        std::none_of(items_.begin(), items_.end(), [](const TUserFontItem &i) { return i.Tag == NewFontTag; }))
        items_.push_back({NewFontTag, ShortString()});
}

} // namespace tamrie
