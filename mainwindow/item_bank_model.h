// The rules of the item bank window without the window: which tabs a show offers, the caption,
// hints and help keyword of a bank, the cell under the mouse, the cells that hold nothing, the
// choice protocol of the window's tag and the bank command it prepares for the program.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core/program_buffer.h"
#include "platform/short_string.h"

namespace tamrie {

struct TIconNameTable;

inline constexpr int ItemPageWidth = 585;
inline constexpr int ItemPageHeight = 290;
inline constexpr int ItemCellWidth = 39;
inline constexpr int ItemCellHeight = 29;
inline constexpr int ItemPageColumns = 15;
// Added to a caller's start tag for the special banks (keys and value icons).
inline constexpr int SpecialBanksFlag = 65536;
inline constexpr int KeysBank = 201;
// The window's answer when nothing was chosen.
inline constexpr int NothingChosen = -1;

// Cells of the keys and constant banks that hold no icon: the window shows them empty and
// ignores clicks on them.
bool IsUnusedChooserCell(TIconCode code);

// The 0-based item index under a point of the page, -1 outside it.
int ItemIndexAt(int x, int y);

// The window's caption: the short part of its text for item banks, the long part for the
// special banks.
ShortString ItemBankWindowCaption(bool special);
// "7" for an item bank, "Spec3" for bank 203.
ShortString ItemBankTabText(int bank);
// The page's caption: "Przedmioty", "Klawisze", or the value type and kind of a value bank.
ShortString ItemBankCaption(int bank);
// The hint over a tab: "|Bank b07", "|Bank c12", "|Klawisze", or the value type and kind.
ShortString ItemBankTabHint(int bank);
// The help keyword of the page: "Objects", "CmdKey", "Constants" or "Variables".
const char *ItemBankHelpKeyword(int bank);

// Whether the page shows nothing at item `index` (0-based) of the bank.
bool IsEmptyItemCell(int bank, int index);
// The hint over item `index` (0-based) of a bank; an empty text clears the hint.
ShortString ItemBankItemHint(int bank, int index, const TIconNameTable &names);

// The tabs of one show and the state that survives between shows.
struct TItemBankModel {
    std::vector<int> Tabs; // bank number of each tab, in tab order
    int CurrentTab = 0;
    int HoverIndex = -1;
    int HighlightIndex = -1;
    bool Clicked = false;
    bool Special = false;
    // Entry protocol: (bank + 1), plus SpecialBanksFlag for the keys and value icons; 0 keeps
    // the tab shown last. bankExists tells which item banks 0..199 have a file.
    void Show(int tag, const std::function<bool(int bank)> &bankExists);
    int Bank() const { return Tabs.empty() ? 0 : Tabs[static_cast<size_t>(CurrentTab)]; }
    bool ItemBankShown() const { return Bank() < 200; }
    void SelectTab(int index);
    void PreviousTab() { SelectTab(CurrentTab - 1); }
    void NextTab() { SelectTab(CurrentTab + 1); }
    // The code a press on the page chooses: bank * 1000 + index + 1, or NothingChosen outside
    // the page, on a cell that holds nothing or without a press in this window first.
    int ChoiceAt(int x, int y) const;
};

// The bank command the bank button hands to the program: the bank-picture command and an integer
// literal of the bank number, put into the editor's insertion buffer, with the drag window's
// picture the bank command's. False, with the buffer left empty, when no literal text is left.
bool PrepareBankCommand(int bank);

} // namespace tamrie
