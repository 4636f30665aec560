// Texts of positions written in icons: one position, and positions joined by operators.
#pragma once

#include "platform/short_string.h"

namespace tamrie {

// The position at ScanPos as one phrase or as " (X part, Y part)"; ScanPos ends behind it.
// With several, X and Y modifiers are read on after a Y modifier too.
void PositionText(ShortString &text, bool several);
// Positions joined by + - * / %, from ScanPos; ScanPos ends on the last icon taken.
void PositionExpressionText(ShortString &text, bool several);
// Whether the icon at ScanPos begins a position: a position icon, an XY form, a mouse icon, or
// a point or area variable.
bool IsPositionStart();

} // namespace tamrie
