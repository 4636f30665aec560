// The pictures of the key and value-icon banks (201-210) as the program view shows them: the
// compiled-in sheets, with the user's names, tag numbers and initial-value marks drawn onto the
// icons from the document's icon-name table, so every key, constant and variable icon shows its
// picture and its name.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/small_font.h"
#include "platform/raster.h"
#include "platform/state.h"

namespace tamrie {

// What a whole redraw of a value bank (item -2) drew from, and the picture it left: the same
// inputs on the same untouched picture give the same pixels, so the redraw is not repeated.
struct TNamedBankDrawing {
    bool Valid = false;
    bool KeptStartPicture = false; // drawn over the start picture (main window initialising)
    int32_t CommandColor = 0;
    std::string Names; // the bank's entries, each its tag and text
    const TRaster *Picture = nullptr;
    const QRgb *Pixels = nullptr;
    uint64_t Writes = 0; // CommandSlotWrites of the bank right after the redraw
};

struct TNamedIconBankState {
    // Font 4: one glyph per tag number 1..150, written under the name of a variable icon.
    std::unique_ptr<tSmallFont> TagFont;
    // Set while the main window initialises: the sheets it loaded at start stay, so a redraw
    // of a whole bank does not load them a second time.
    bool KeepStartPictures = false;
    // Banks 200..210 at index bank - 200.
    std::array<TNamedBankDrawing, 11> LastWholeRedraw;
};

inline TNamedIconBankState &NamedIconBanks() { return Current<TNamedIconBankState>(); }
// The tag font, made on first use.
const tSmallFont &TagFont();

// Whether the user can define the value icon: negative codes yes; variable banks items 31..119
// and 121..135; constant banks items up to 120 (bank 202 up to 105).
bool IsUserValueIcon(TIconCode code);

// Every slot of both bank tables empty (bank 100 keeps transparent colour 4 in both), program
// slots 201..210 with their start pictures ("BNKEX1BITMAP", then "BNKEX<n>BITMAPFULL"), then the
// command sheets and their comment-like cells.
void ResetBankTables();
void CommandBankPictures();

// Redraws a bank's picture in ProgramBanks with the names of the document's icon-name table:
// item -2 everything from the full picture, -1 everything from the normal picture, 1..150 that
// item only. Bank 201 and banks outside 200..210 are left alone.
void RedrawNamedIconBank(int bank, int item);
// RedrawNamedIconBank(bank, -2) for banks 201..210 (after the icon names were read), leaving
// out a bank whose picture is still exactly what its last whole redraw drew from the same
// names, picture kind and command colour: redrawing it would give the same pixels.
void RedrawNamedIconBanks();
// Forgets what the whole redraws drew, so the next RedrawNamedIconBanks draws every bank.
void ForgetNamedIconBankDrawings();

} // namespace tamrie
