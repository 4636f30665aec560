// One program word drawn as a 39x29 icon: command icons from the two command sheets, key and
// value icons from their banks, item icons from the item banks, with the marks the program
// view asks for (joins, bracket colours by depth, error mark, chequered dimming, a cross and
// the transparency marker of items), and the component marks of value icons.
#pragma once

#include <QRect>
#include <array>
#include <cstdint>
#include <memory>

#include "core/icon_codes.h"
#include "core/small_font.h"
#include "platform/raster.h"
#include "platform/raster_draw.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// Palette colours of block brackets by nesting depth 0..15.
inline constexpr std::array<int, 16> BlockDepthColors = {3, 9, 4, 10, 6, 12, 8, 14, 5, 15, 1, 2, 0, 11, 7, 13};

// Bits of the flags word of a program word.
inline constexpr int JoinLeftFlag = 1;
inline constexpr int JoinRightFlag = 2;
inline constexpr int ErrorMarkFlag = 4;

struct TProgramWordState {
    // 78x29: left half a black-and-white chequer mask, right half a dark chequer. Loaded from
    // "CHESSBITMAP" on first use when empty.
    TRaster ChequerOverlay;
    // The small fonts that write on value icons: 3 (digits) and 1 (letters), made on first use.
    std::unique_ptr<tSmallFont> DigitFont;
    std::unique_ptr<tSmallFont> NameFont;
};

inline TProgramWordState &ProgramWords() { return Current<TProgramWordState>(); }
// The overlay, loaded when it is still empty.
const TRaster &ChequerOverlay();

// Draws a word at (left, top); returns 1, or the cells of a comment or literal box.
int DrawProgramWord(TCanvas &canvas, TIconCode code, int left, int top, int flags, bool chequered,
                    bool crossed, bool useProgramBanks);
int DrawProgramIcon(TCanvas &canvas, TIconCode code, int left, int top, int flags, bool chequered,
                    bool crossed);

// Icon `code` of the second command sheet as a silhouette in a colour word.
void DrawTintedIcon(TCanvas &canvas, QRect rect, TIconCode code, int32_t colour);

// The 7x7 transparency marker of an item icon; nothing for -1 or with ShowTransparent off.
void DrawColorMarker(TCanvas &canvas, int left, int top, int colourIndex);

// Bit i (0..3) set when comma-separated field i of the text is not empty.
unsigned FilledFieldMask(const ShortString &text);

// Grey marks on a value icon for the components that have an initial value.
void DrawVariableTypeMarks(TCanvas &canvas, int x, int y, TIconCode code, unsigned flags);

// A value icon (banks 202..210) with its user name and the number of its icon-name entry,
// drawn through `work` (39x29; a picture of its own when null) onto the canvas at (x, y), or
// with atItemCell at the icon's own cell.
void DrawNamedIcon(TCanvas &canvas, TRaster *work, int x, int y, const ShortString &name, TIconCode code,
                   bool atItemCell);

} // namespace tamrie
