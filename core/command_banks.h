// The pictures of the command and value-icon banks: program slots 200..210 and the second
// command sheet come from compiled-in pictures, their icon backgrounds recoloured to the
// user's command colour, and the comment-like icons redrawn over the comment background.
#pragma once

#include <QPoint>
#include <array>
#include <cstdint>
#include <optional>

#include "core/command_codes.h"
#include "platform/raster.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

inline constexpr int CommandSheetWidth = 585;
inline constexpr int CommandSheetHeight = 290;
inline constexpr int CommandCellWidth = 39;
inline constexpr int CommandCellHeight = 29;

// The codes the second command sheet pictures, one cell each; the codes up to
// CommandCodeBase + 150 are the picture of program slot 200. A cell of the sheet is a picture,
// not one command word.
inline constexpr TIconCode SecondSheetFirstCode = CommandCodeBase + 151;
inline constexpr TIconCode SecondSheetLastCode = CommandCodeBase + 300;

struct TCommandSheetState {
    // The icons SecondSheetFirstCode..SecondSheetLastCode.
    TRaster SecondCommandSheet;
    // Per program slot 200..210, how often its picture was written: a picture kept aside as
    // drawn is still the one in the slot while its count is the same.
    std::array<uint64_t, 11> SlotWrites{};
    // Sheets read into slots 201..210 when they were wanted.
    uint64_t DeferredReads = 0;
};

inline TCommandSheetState &CommandSheets() { return Current<TCommandSheetState>(); }
inline TRaster &SecondCommandSheet() { return CommandSheets().SecondCommandSheet; }

// Every write into the picture of program slot 200..210 is counted: whoever draws into one,
// replaces it or hands it to a drawing routine says so here (other banks are ignored).
void NoteCommandSlotWritten(int bank);
// The same for a picture that may be one of those slots' (found by its address).
void NoteCommandSlotWritten(const TRaster &picture);
uint64_t CommandSlotWrites(int bank);
// The picture of program slot 200..210 to write into (its write counted), made empty when the
// slot has none; a sheet still to be read is read first.
TRaster &CommandSlotPicture(int bank);

// Program slot 201..210 takes the compiled-in sheet `resourceName` as its picture: with a colour,
// recoloured to it as LoadCommandBanks recolours (a missing sheet leaves the picture as it was),
// without, as it is (a missing sheet gives a black picture). The sheet is read when the picture
// is first wanted (CommandSlotPicture, EnsureBankLoaded), as most slots are never drawn in a
// session; the slot counts a write now. A slot that still shows exactly that sheet is left as it
// is. The picture object stays the same one.
void DeferCommandSlotSheet(int bank, const ShortString &resourceName, std::optional<int32_t> color);
// Reads the sheet a slot is still to read; true when it read one.
bool ReadDeferredCommandSheet(int bank);
// How many deferred sheets were read so far.
uint64_t DeferredCommandSheetReads();

// The top-left corner of the cell of icon n (1-based, counted per sheet of 150).
QPoint CommandCellOrigin(int n);

// Draws a picture in the standard palette into target (made 585x290) with the user's
// command colour: with the default colour the target is the picture itself, otherwise every
// pixel of the default command colour takes the user's colour.
void ApplyCommandColor(TRaster &target, const TRaster &source);

// Loads one command-bank picture into target, recoloured. scratch holds the picture on the
// way (and may be left empty). A missing picture leaves target as it was.
void LoadCommandBankBitmap(TRaster &target, TRaster &scratch, const ShortString &resourceName);

// index -1: program slot 200 and the second command sheet; 200..210: that program slot from
// "BNKEX<index-200>BITMAP". Other indexes do nothing.
void LoadCommandBanks(int index);

// The cell of command `code` copied from source to target over the comment background
// colour, the default command colour of the source becoming that background.
void DrawBankCellFrom(TRaster &target, const TRaster &source, int code);

// Redraws the comment-like icons of both command sheets over the comment background colour.
void LoadEditorBankCells();

// LoadCommandBanks(-1) followed by LoadEditorBankCells, giving the same pictures with each
// sheet decoded once.
void LoadCommandSheetsWithCommentCells();

} // namespace tamrie
