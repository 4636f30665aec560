// The icon scanner: the read-only look-ahead reader that every language service walks the
// program with. It classifies the word at ScanPos into TokenCode and TokenClass (the scanner's
// class numbering, see token_state.h) and offers the small readers and texts the describer and
// the renderer share. Nothing here changes the program or raises for bad program input.
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/program_buffer.h"
#include "language/exp_tree.h"
#include "core/token_state.h"
#include "platform/short_string.h"

namespace tamrie {

// A whole number read by ScanConstantNumber or ReadNumberIcons, and the kinds they give:
// 0 integer, 1 nothing there, 2 bad, 3 real (ReadNumberIcons), or what ParseNumberText gave a
// literal.
using TNumberKind = uint8_t;

// Classifies the word at ScanPos; ScanPos is unchanged. Outside the program: code 0, class 9.
void ScanIcon();
// ScanPos += 1, then ScanIcon.
void ScanNext();
// ScanIcon; when the token is `code` steps over it (and scans the next one) and gives true.
bool ScanAccept(TIconCode code);

// One value argument at ScanPos: a bracketed expression (rendered into ScanText), or a value
// or prefix-operator expression read with ReadValueAt; the value goes to ScanValue. Kind 1
// when no value stands here (ScanPos unchanged), 2 when it is bad (an unclosed bracket too).
TValueKind ScanValueArgument();

// A whole number written at ScanPos: digit icons or a literal (then ScanPos moves past it), a
// constant icon of bank 202 or 205 (its value, ScanPos moves on), else `defaultValue`, kind 0
// and ScanPos unchanged. A bad number puts ScanPos back where it was.
TNumberKind ScanConstantNumber(int32_t &value, int32_t defaultValue);

// Reads the coordinate modifiers (X, Y, x, y, xy, XY with their numbers) after an animation or
// drawing command. cellFlags[i] is 1 when that axis was given in cells. A modifier without a
// number leaves its coordinate as it was.
void ScanCoordinateModifiers(int32_t point[2], uint8_t cellFlags[2], int32_t &mask, bool forSize,
                             uint8_t &axes);

// Describer word n (string-table id n + 2580); n = 0 gives "0" without a lookup. A missing word
// raises EMissingText.
ShortString GetCommandWord(int n);

// " (" + the text of resource cell (column, row) + ")"; an empty cell gives " (???)".
ShortString BracketedCellText(int column, int row);

// The coordinates of area 1..200 in brackets: x, y when rectangle is 0, x1, y1, x2, y2 when it
// is 1; an unset coordinate is a single blank. A number outside 1..200 gives " (???)" and marks
// the scan position bad; an area that was never defined gives " (???)" alone.
ShortString AreaCoordinatesText(int32_t area, uint8_t rectangle);

// The right-hand side an assignment has when none is written: "???" for the item of AssignOp
// (the plain assignment), "1" for the increment, decrement and compound forms.
ShortString AssignmentOperandText(int32_t item);

// Records the scan position as the last faulty icon (a later mark replaces an earlier one).
void MarkBad();

// A number written with icons at ScanPos (digits, point, exponent) or a literal. The number is
// truncated to an integer (0 when it does not fit). Digits leave ScanPos on the number's last
// icon; a literal leaves it on the literal; with no number at all ScanPos ends one before
// where reading began.
TNumberKind ReadNumberIcons(int32_t &number);

} // namespace tamrie
