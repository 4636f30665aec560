// Texts of positions written in icons: one position, and positions joined by operators.
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t

#include "core/program_buffer.h"
#include "platform/short_string.h"

namespace tamrie {

// The position at ScanPos as one phrase or as " (X part, Y part)"; ScanPos ends behind it.
// With several, X and Y modifiers are read on after a Y modifier too.
void PositionText(ShortString &text, bool several);
// Positions joined by + - * / %, from ScanPos; ScanPos ends on the last icon taken.
void PositionExpressionText(ShortString &text, bool several);
// The same, with ScanPos ending on the first icon after the positions.
void PositionExpressionTextPast(ShortString &text, bool several);
// The area or positions at ScanPos that a command with head `code` works on (a picture CmdPicture
// puts " w " before its positions and may add a resize mark and a picture piece); ScanPos
// ends on the first icon not taken.
void AreaOrPictureText(TIconCode code, ShortString &text);
// Whether the icon at ScanPos begins a position: a position icon, an XY form, a mouse icon, or
// a point or area variable.
bool IsPositionStart();

} // namespace tamrie
