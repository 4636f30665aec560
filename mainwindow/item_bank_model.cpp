/*
 * Holds the logic of a paged chooser of numbered items: its tabs, captions, hints, hit testing and
 * the chosen code. A cell's code is bank * 1000 + index + 1, so indexes count from 0 and items
 * from 1. Show fills the tabs from a tag and picks the current one, SelectTab moves between them,
 * and ChoiceAt turns a point into a code once Clicked is set. PrepareBankCommand stands apart and
 * fills the shared insert buffer and drag record with a command for a whole bank.
 */
#include "mainwindow/item_bank_model.h"

#include <algorithm>
#include <string>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/interfaces/editor_state.h"
#include "core/named_icon_bank.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "editor/program_edit.h"
#include "runtime/watch_panel.h"

namespace tamrie {

namespace {

ShortString Number(int n) { return ShortString(std::to_string(n)); }

// "Całkowite  stałe": the value type of a value bank followed by its kind.
ShortString ValueBankWords(int bank)
{
    // Each type has three kinds in a row: k = 4 gives texts 3057 and 3060. The bank must lie
    // between FirstValueBank and LastValueBank, which the callers test.
    const int k = bank - FirstValueBank;
    return GetUiText(3056 + k / 3) + GetUiText(3059 + k % 3);
}

// The part of a "short|long" text before or after its bar.
ShortString HintPart(const ShortString &text, bool longPart)
{
    const std::string_view v = text.view();
    const size_t bar = v.find('|');
    if (bar == std::string_view::npos)
        return text;
    return ShortString(longPart ? v.substr(bar + 1) : v.substr(0, bar));
}

} // namespace

// Takes a full code, not an index. The gap runs from the bank's last system item to 135, so bank
// 205 leaves 127 to 135 unused, besides items 148 and 150. Banks outside the switch have no unused
// cells, apart from KeysBank.
bool IsUnusedChooserCell(TIconCode code)
{
    const int bank = code / 1000;
    const int item = code % 1000;
    if (bank == KeysBank)
        return item >= 70;
    int lastSystem = 0;
    switch (bank) {
    case 202: lastSystem = 134; break;
    case 205: lastSystem = 126; break;
    case 208: lastSystem = 133; break;
    default: return false;
    }
    return (item > lastSystem && item < 136) || item == 148 || item == 150;
}

int ItemIndexAt(int x, int y)
{
    // Negative points need their own test: integer division rounds toward zero and would put x =
    // -1 into column 0.
    if (x < 0 || y < 0 || x >= ItemPageWidth || y >= ItemPageHeight)
        return -1;
    return x / ItemCellWidth + (y / ItemCellHeight) * ItemPageColumns;
}

ShortString ItemBankWindowCaption(bool special) { return HintPart(GetUiText(12), special); }

ShortString ItemBankTabText(int bank)
{
    if (bank > 200)
        return ShortString("Spec") + Number(bank - 200).view();
    return Number(bank);
}

ShortString ItemBankCaption(int bank)
{
    if (bank == KeysBank)
        return GetUiText(3055);
    if (bank >= FirstValueBank && bank <= LastValueBank)
        return ValueBankWords(bank);
    return GetUiText(3054);
}

ShortString ItemBankTabHint(int bank)
{
    // The leading bar leaves the short part of the hint empty, so the whole text counts as the
    // long part.
    if (bank == KeysBank)
        return ShortString("|") + GetUiText(3055);
    if (bank >= FirstValueBank && bank <= LastValueBank)
        return ShortString("|") + ValueBankWords(bank);
    std::string name;
    // The number is padded to two digits and the letter changes at 100: bank 7 gives "b07", 42
    // "b42", 105 "c05" and 142 "c42".
    if (bank < 10)
        name = "b0" + std::to_string(bank);
    else if (bank < 100)
        name = "b" + std::to_string(bank);
    else if (bank < 110)
        name = "c0" + std::to_string(bank - 100);
    else
        name = "c" + std::to_string(bank - 100);
    return ShortString("|") + GetUiText(3065) + std::string_view(name);
}

const char *ItemBankHelpKeyword(int bank)
{
    if (bank < 200)
        return "Objects";
    if (bank == KeysBank)
        return "CmdKey";
    if (IsConstantBank(bank))
        return "Constants";
    return "Variables";
}

bool IsEmptyItemCell(int bank, int index) { return IsUnusedChooserCell(bank * 1000 + index + 1); }

// An empty result means that the cell has no hint. In value banks a named entry shows its own
// text, an unnamed user constant shows nothing, and the others show their display name, with
// "=value" when a value is set.
ShortString ItemBankItemHint(int bank, int index, const TIconNameTable &names)
{
    if (index < 0 || index >= 150)
        return {};
    const int code = bank * 1000 + index + 1;
    ShortString hint = ShortString("|") + GetUiText(316) + Number(code).view();
    if (bank == KeysBank) {
        if (IsEmptyItemCell(bank, index) || index >= 71)
            return {};
        // The key's number is the item part of the code: index 4 shows 5.
        return hint + "  (" + GetUiText(325) + Number(code % 1000).view() + ")";
    }
    if (bank >= FirstValueBank && bank <= LastValueBank) {
        if (IsEmptyItemCell(bank, index))
            return {};
        const TIconNameEntry &entry = names.entry(bank, index + 1);
        if (!IconEntryName(entry).empty())
            return ShortString("|") + entry.text;
        if (IsConstantBank(bank) && IsUserValueIcon(code))
            return {};
        hint = ShortString("|") + VariableDisplayName(index + 1);
        const ShortString value = IconEntryValue(entry);
        if (!value.empty())
            hint = hint + "=" + value;
        return hint;
    }
    return hint;
}

void TItemBankModel::Show(int tag, const std::function<bool(int bank)> &bankExists)
{
    // The low 16 bits hold the start bank plus one, so 6 there means bank 5, and 0 gives -1, which
    // matches no tab.
    const int startBank = (tag & 0xFFFF) - 1;
    Special = (tag & SpecialBanksFlag) != 0;
    Tabs.clear();
    if (Special) {
        for (int bank = KeysBank; bank <= LastValueBank; ++bank)
            Tabs.push_back(bank);
    } else {
        for (int bank = 0; bank < 200; ++bank)
            if (bankExists(bank))
                Tabs.push_back(bank);
        // At least one tab must exist, or the clamp below would get an upper bound of -1.
        if (Tabs.empty())
            Tabs.push_back(0);
    }
    const auto found = std::find(Tabs.begin(), Tabs.end(), startBank);
    if (found != Tabs.end())
        CurrentTab = static_cast<int>(found - Tabs.begin());
    else
        CurrentTab = std::clamp(CurrentTab, 0, static_cast<int>(Tabs.size()) - 1);
    // The old cell marks and click belong to the previous page; until Clicked is set again,
    // ChoiceAt returns NothingChosen.
    HoverIndex = -1;
    HighlightIndex = -1;
    Clicked = false;
}

void TItemBankModel::SelectTab(int index)
{
    if (Tabs.empty())
        return;
    CurrentTab = std::clamp(index, 0, static_cast<int>(Tabs.size()) - 1);
    HoverIndex = -1;
    HighlightIndex = -1;
}

int TItemBankModel::ChoiceAt(int x, int y) const
{
    const int index = ItemIndexAt(x, y);
    if (!Clicked || index < 0 || IsEmptyItemCell(Bank(), index))
        return NothingChosen;
    // Index 4 in bank 12 gives 12005.
    return Bank() * 1000 + index + 1;
}

// Builds a two-part command: the bank picture, then a literal whose text is "0" and the bank
// number, "012" for bank 12. On false the insert buffer has been freed and the drag record is
// untouched.
bool PrepareBankCommand(int bank)
{
    TIconCode literal = LiteralIcon;
    if (!AllocateTextCode(literal)) {
        // A bank command without its number would drop a bare command into the program.
        InsertBufferFree();
        return false;
    }
    InsertBufferCreate(2);
    InsertBufferSet(0, BankPicture);
    // The last five digits of the literal's code pick its entry in the text table.
    TextTableEntry(literal % 100000).text = ShortString("0") + Number(bank).view();
    ProgramEditState().InsertBuffer[1] = literal;
    DragRecord().ImageWord = BankPicture;
    return true;
}

} // namespace tamrie
