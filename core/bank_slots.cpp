/*
 * Tracks which bank pictures are in memory and where each came from. Callers pass a selector and a
 * bank number: EnsureBankLoaded checks the range, fills an empty slot and records the source in
 * OwnBankFlags, which BankFileName uses to choose the name shown. BankFileExists answers without
 * loading anything, and FreeBankBitmaps empties the file slots so that the next EnsureBankLoaded
 * goes back to the files.
 */
#include "core/bank_slots.h"

#include "core/bank_file.h"
#include "core/command_banks.h"
#include "core/document.h"
#include "core/scene_file.h"
#include "platform/codepage.h"

namespace tamrie {

namespace {

TBankState &Banks() { return Current<TBankState>(); }

ShortString LowerCase(const ShortString &s) { return ToShortString(ToQString(s).toLower()); }

} // namespace

TBankTable ProgramBanks() { return TBankTable(Banks().ProgramBanks); }
TBankTable SceneBanks() { return TBankTable(Banks().SceneBanks); }
std::array<bool, FileBankCount> &BanksChangedByRun() { return Banks().ChangedByRun; }

bool IsValidBank(bool selector, int bank) { return bank >= 0 && bank < FileBankCount + 11 * (selector ? 1 : 0); }

ShortString GetProgramBaseName()
{
    const ShortString &name = Document().ProgramName;
    return name.empty() ? ShortString("prog") : name;
}

ShortString BankBaseName(bool selector)
{
    if (selector)
        return Document().ProgramFolder + GetProgramBaseName();
    return SceneState().SceneFolder + SceneState().SceneName;
}

static TBankSlot &SlotOf(bool selector, int bank)
{
    return selector ? Banks().ProgramBanks[static_cast<size_t>(bank)] : Banks().SceneBanks[static_cast<size_t>(bank)];
}

bool EnsureBankLoaded(bool selector, int bank)
{
    if (!IsValidBank(selector, bank))
        return false;
    TBankSlot &slot = SlotOf(selector, bank);
    // The command and value-icon banks come from the built-in pictures only; there is no file
    // to look for.
    if (bank >= FileBankCount) {
        ReadDeferredCommandSheet(bank);
        return slot.Picture != nullptr;
    }
    // A picture already in the slot is kept without looking at the disk, so a changed file shows
    // only once that picture is dropped.
    if (slot.Picture)
        return true;
    const bool fromDefault = LoadBankBitmap(BankBaseName(selector), bank, slot);
    // Scene bank 5 has index 5, program bank 5 has index 205. The flag counts only while the slot
    // has a picture, which BankFileName checks first.
    Banks().OwnBankFlags[static_cast<size_t>((selector ? 1 : 0) * FileBankCount + bank)] = fromDefault ? 0 : 1;
    return slot.Picture != nullptr;
}

void BankFileName(bool selector, int bank, ShortString &name)
{
    if (bank < 0 || bank >= FileBankCount) {
        // Program banks 200..210 have no file and get an empty name; returning here keeps an
        // extension from being added.
        name = selector && bank < ProgramBankCount ? ShortString() : ShortString("???");
        return;
    }
    const TBankSlot &slot = SlotOf(selector, bank);
    if (!slot.Picture)
        name = ShortString("???");
    else if (Banks().OwnBankFlags[static_cast<size_t>((selector ? 1 : 0) * FileBankCount + bank)] == 1)
        name = LowerCase(GetProgramBaseName());
    else
        name = ShortString("tamrie");
    name += LowerCase(BankFileExtension(bank));
}

bool BankFileExists(bool selector, int bank, bool checkOwnFolder)
{
    if (!IsValidBank(selector, bank))
        return false;
    // Bank 0 always has its built-in picture to fall back on, so no file is needed.
    if (bank == 0 || bank >= FileBankCount || SlotOf(selector, bank).Picture)
        return true;
    const ShortString extension = BankFileExtension(bank);
    if (checkOwnFolder && BankFileExistsAt(BankBaseName(selector) + extension))
        return true;
    return BankFileExistsAt(DefaultBankBase() + extension);
}

void FreeBankBitmaps(TBankTable table)
{
    for (size_t bank = 0; bank < table.size() && bank < FileBankCount; ++bank)
        table[bank].Picture.reset();
}

} // namespace tamrie
