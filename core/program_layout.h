// Widths of program words in the editor, in pixels and 39-pixel cells. Comments and literals
// are drawn as boxes as wide as their text; every other word is a 39-pixel icon. Text width is
// measured on the program view's canvas in its font, "System".
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t

#include "core/program_buffer.h"
#include "platform/short_string.h"

namespace tamrie {

inline constexpr int IconCellWidth = 39;

// Width in pixels of a text (code page 1250) in the program view's font, through the one text
// measure (platform/fonts.h).
int ProgramTextWidth(const ShortString &text);

// 39 for a word with bit 24 set, for any word that is not a comment or literal, for a colour
// literal and for a text word without an entry; else the width of its text (a literal's
// without its kind character) + 47.
int IconPixelWidth(TIconCode word);
// Width of the text div 39 + 1.
int TextWidthInCells(const ShortString &text);

} // namespace tamrie
