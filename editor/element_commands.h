// The commands on one element (cell) of the program, as the pop-up menus and F2 run them at the
// insert position: inserting an icon chosen from a bank, editing the element by its kind (the
// paired operators swap, colour literals go to the colour choice dialog, a font command's
// group to the font dialog), font groups, and Cut, Copy, Paste and Delete of the single cell.
// The windows of other parts are reached through hooks, so these run without widgets.
#pragma once

#include <cstdint>
#include <functional>

#include "core/program_buffer.h"
#include "platform/short_string.h"

namespace tamrie {

class TFormatConstantInsertion;

struct TElementCommandHooks {
    // The colour choice dialog: a new colour literal, a colour command icon, or -1.
    std::function<TIconCode(bool hasColour, int32_t colour, bool background, int kind)> ChooseColour;
    // Windows of other parts; unset while they are missing.
    std::function<void(int32_t index)> EditCommandElement;
    std::function<void(int32_t index)> EditFormatConstant;
    std::function<void(int32_t index)> EditVariableDefinition;
};
TElementCommandHooks &ElementCommandHooks();

// A code chosen in the item window goes in at the insert position (after a line break when the
// menu was opened below the last row and newLine is set). False when the program is full. A
// variable without a name is defined at once.
bool InsertBankIcon(TIconCode code, bool newLine);

// One cell put into the program at position through the command insertion buffer, with its
// undo; false when the program has no room.
bool InsertCellIntoProgram(int32_t position, TIconCode code);
// How the format dialog's new constant goes into the program: one cell through the insertion
// buffer. The main window installs it while the program editor exists.
TFormatConstantInsertion &ProgramFormatConstantInsertion();

// F2 and "Ed&ytuj..." on the element at index; false when nothing was done.
bool EditElement(int32_t index);
bool EditColourItem(int32_t index);

// The literals of a font group.
struct TFontGroup {
    ShortString Name;
    int Size = 10;
    ShortString Style; // B, I, U, S
    bool HasColour = false;
    int32_t Colour = 0xFFFFFF;
    int32_t End = 0; // the cell after the group
};
// Reads the group that follows the font command at position.
TFontGroup ReadFontGroup(int32_t position);

// The font dialog (through the host) for a new group at position (with the font command
// unless replacing) or for the group being replaced; the cells inserted, -1 when cancelled or
// refused.
int32_t InsertFontItems(int32_t position, bool replacing, const TFontGroup &start = {});
// The font command at position: its group is read, the font dialog starts with it, and the new
// group takes the old one's place, recorded as one edit for undo.
bool EditFontItems(int32_t position);

class TUserFontMenu;
// An item of the user-fonts menu: the font dialog (through the host) starts with the item's
// font; when confirmed the item shows the font, which the font list keeps under its number.
// Returns the number, 0 when cancelled.
int UserFontClick(TUserFontMenu &menu, int tag);
// The delete submenu's item: the font leaves the menu and the font list.
void DeleteUserFontClick(TUserFontMenu &menu, int tag);

// The element menu's own Cut, Copy, Paste and Delete of the cell at the insert position.
bool CopyElement();
bool CutElement();
bool PasteElement();
bool DeleteElement();

} // namespace tamrie
