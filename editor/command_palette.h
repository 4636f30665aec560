// The command palette's rules without a window: its fixed table of 144 commands (9 rows of 16),
// the two icon sets of the first two rows by programming level, the glyphs some commands show
// there, the rows each level may show and the steps of the resize handle, the cell under a
// point; and the command picker's groups, size, placement, cell under a point and hints.
#pragma once

#include <QPoint>
#include <QSize>
#include <array>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <span>

#include "core/command_hints.h"
#include "core/program_buffer.h"
#include "platform/raster.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

inline constexpr int PaletteColumns = 16;
inline constexpr int PaletteRows = 9;
inline constexpr int PaletteCellWidth = 39;
inline constexpr int PaletteCellHeight = 29;
inline constexpr int PaletteWidth = PaletteColumns * PaletteCellWidth;   // 624
inline constexpr int PaletteHeight = PaletteRows * PaletteCellHeight;    // 261
// The bar under the palette that resizes it.
inline constexpr int PaletteHandleHeight = 10;

struct TCommandPaletteState {
    std::array<TIconCode, PaletteCellCount> Table{};
    int Level = 0; // 0 Beginner, 1 Advanced
    // Pick mode: the palette was enlarged to pick a command for the element menu's place; its
    // next left click inserts there, and the palette returns to PickRows.
    bool PickMode = false;
    int PickRows = 2;
    // The framed cell's pixel position (-1: none).
    QPoint Highlight{-1, -1};
    // Where in the view the element menu was opened (pick mode drops there).
    QPoint PickPoint;

    TCommandPaletteState();
};

inline TCommandPaletteState &CommandPalette() { return Current<TCommandPaletteState>(); }

// The fixed table, before a level's icon set overwrites its first 32 entries.
std::span<const TIconCode, PaletteCellCount> FixedPaletteTable();
// The 32 codes of a level's set.
std::span<const TIconCode, 32> PaletteIconSet(int level);
// The first two rows take the level's set.
void SelectPaletteIconSet(int level);

// The icon a command shows in the palette (a few show a glyph of their own).
TIconCode PaletteGlyphCode(TIconCode code);
// Draws the 9 x 16 cells of the table into target (made PaletteWidth x PaletteHeight).
void DrawCommandPalette(TRaster &target);

// The most rows a level shows: 2 Beginner, 9 Advanced.
int PaletteMaxRows(int level);
int LimitPaletteRows(int rows, int level);
// The height change of the handle dragged by dy pixels: nothing below 15, then a row per 29.
int PaletteResizeStep(int dy);
// The palette's new height for the handle dragged by dy from startHeight: whole rows, 0 to
// the level's maximum, and less while the program panel would have fewer than minRoom pixels.
int ResizedPaletteHeight(int startHeight, int dy, int level, int room);
// The palette index of a point of the palette picture, -1 off the cells.
int PaletteCellAt(QPoint point);

// The command picker.
inline constexpr int PickerGroupCount = 5;
std::span<const TIconCode> CommandPickerGroup(int group);
// 0 after a coordinate command, 1 in place of the bit operations, 2 after the inverse
// functions, 3 in place of the mouse icon, 4 in place of the while group; -1 for others.
int PickerGroupOfCode(TIconCode code);
// The picker's client size: a column per four members, four rows at most.
QSize PickerClientSize(int group);
// Its top-left in the parent for a point (x, y) of the parent: at the point, moved up so its
// bottom stays 40 pixels above the parent's bottom, never above the parent's top, and 14
// pixels above the clamped point.
QPoint PickerPlacement(QPoint point, int parentTop, int parentHeight, int pickerHeight);
// The member under a point of the picker, -1 for none.
int PickerMemberAt(int group, QPoint point);
// The status hint of a member.
void PickerHintText(int group, int member, ShortString &text);

} // namespace tamrie
