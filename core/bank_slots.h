// The pictures of item banks in memory: one slot per bank in two tables, ProgramBanks (the
// banks programs use, 0..199 from files plus the command and value-icon banks 200..210) and
// SceneBanks (the banks of the Building page's scene). A slot is loaded on first use from the
// bank file beside the program or scene, else from the default file in the executable's
// folder, and bank 0 falls back to its built-in picture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/paper.h"
#include "platform/raster.h"
#include "platform/short_string.h"

namespace tamrie {

inline constexpr int ProgramBankCount = 211;
inline constexpr int SceneBankCount = 200;
inline constexpr int FileBankCount = 200;

// A command or value-icon slot (200..210) whose picture is a compiled-in sheet: the sheet is
// read into the picture when the picture is first wanted (core/command_banks.h).
struct TSlotSheet {
    std::string Name; // the sheet's resource; empty when the picture is no sheet kept this way
    // The command colour it is recoloured to (a missing sheet leaves the picture as it was);
    // none: read as it is, a missing sheet giving a black picture.
    std::optional<int32_t> Color;
    bool Read = false; // the picture holds it
    // The slot's count of writes when the sheet was asked for or read: while it is the same and
    // the picture is the one below, the slot shows exactly this sheet.
    uint64_t Writes = 0;
    const TRaster *Picture = nullptr;
    const QRgb *Pixels = nullptr;
};

struct TBankSlot {
    // The 585x290 picture in the standard palette; null while the bank is not loaded.
    std::unique_ptr<TRaster> Picture;
    // Per item (item n at index n-1): its transparent colour index, or 255 for none.
    TTransColorTable Transparency;
    // Per item the flag byte of the bank file.
    TItemFlagTable Flags;
    // Slots 200..210 only.
    TSlotSheet Sheet;

    TBankSlot() { reset(); }
    void reset()
    {
        Picture.reset();
        Transparency.fill(NoTransparency);
        Flags.fill(1);
        Sheet = TSlotSheet();
    }
};

using TBankTable = std::span<TBankSlot>;

// The selector of the operations below: true = ProgramBanks, false = SceneBanks.
inline constexpr bool ProgramTable = true;
inline constexpr bool SceneTable = false;

struct TBankState {
    std::array<TBankSlot, ProgramBankCount> ProgramBanks;
    std::array<TBankSlot, SceneBankCount> SceneBanks;
    // Index table*200 + bank (table 0 = scene, 1 = program): 1 when the picture came from the
    // file beside the program or scene, 0 when from the executable's folder.
    std::array<uint8_t, 2 * FileBankCount> OwnBankFlags{};
    // Program banks 0..199 whose files a run rewrote; the main window reloads exactly those
    // after the run and clears the marks.
    std::array<bool, FileBankCount> ChangedByRun{};
};

TBankTable ProgramBanks();
TBankTable SceneBanks();
std::array<bool, FileBankCount> &BanksChangedByRun();

// Whether 0 <= bank < 200 + 11*selector.
bool IsValidBank(bool selector, int bank);

// The current program's file name without folder and extension, or "prog" when it has none.
ShortString GetProgramBaseName();

// The base name the table's bank files start with: the program folder and program base name,
// or the scene folder and scene name.
ShortString BankBaseName(bool selector);

// True when the slot has a picture afterwards (a command or value-icon slot's sheet still to be
// read is read now).
bool EnsureBankLoaded(bool selector, int bank);
// The name the bank is shown under: "prog.b05", "tamrie.c12", "???.b00".
void BankFileName(bool selector, int bank, ShortString &name);
// Whether the bank can be loaded.
bool BankFileExists(bool selector, int bank, bool checkOwnFolder);
// Frees the pictures of slots 0..199; the command slots keep theirs.
void FreeBankBitmaps(TBankTable table);

} // namespace tamrie
