// Small texts of values and arguments that the describers and the statement renderer share,
// and the walker over one operand of a condition.
#pragma once

#include <cstdint>

#include "core/program_buffer.h"
#include "language/exp_tree.h"
#include "platform/short_string.h"

namespace tamrie {

// Milliseconds as seconds: 1230 gives "1.23 s", 2000 "2 s"; a negative count "???" (marking
// ScanPos).
void MillisecondsText(int32_t milliseconds, ShortString &text);
// A text holding a whole number of milliseconds as MillisecondsText; any other text unchanged.
void SecondsTextFromText(const ShortString &source, ShortString &text);
// Every run of blanks becomes one blank.
void CollapseSpaces(ShortString &text);
// The name of value icon (bank, item) with its component prefix and "(value)" when the entry
// has one; empty for an icon without a name.
void VariableNameText(ShortString &text, int item, int bank);
// The name of value icon `code` with the index that follows it in the program (ScanPos stands
// on the icon and ends on the last icon of the index).
void ValueIconNameText(ShortString &text, TIconCode code);
// The index part of a name: "[i]" for item 120, the entry's name and "[i]" for arrays 121-135,
// "xy[i]" for 148, "xyxy[i]" for 150.
void IndexSuffixText(ShortString &text, int item, const ShortString &index, int bank);
// " (prog.S07) " for number 7 and letter "S"; a number outside 0..99 gives "(???)".
void NumberedFileText(int32_t number, const ShortString &letter, ShortString &text);
// The list of assignment targets at ScanPos, ScanPos ending on the icon after it. Gives the
// kind of the last target: 0 none, 1 numbers, 2 points, 4 areas. With strict, a list mixing
// kinds becomes "???" (marking ScanPos).
uint8_t AssignmentTargetsText(ShortString &text, bool strict);
// An assignment at ScanPos (targets, operator, right side) as "targets = ..."; an operator
// that is no assignment gives "???", marks ScanPos and puts ScanPos back where it began.
void AssignmentStatementText(ShortString &text);
// The value a key constant or mouse icon stands for, as text.
void KeyConstantValueText(TIconCode code, ShortString &text);
// Moves ScanPos over one operand of a condition, leaving it on the operand's last icon: 0 well
// formed, 1 nothing read (the nesting budget is spent), 2 bad.
uint8_t PassConditionOperand();
// A digit icon (not the point, exponent or literal), keyboard input, or a numeric variable.
bool IsNumberLikeToken(TIconCode marker);
// Whether the value at ScanPos is written as a formatted number, and of which kind (0 plain,
// 1 time, 2 date, 5 item, 6 real, 7 date and time). ScanPos is unchanged.
bool ValueFormatKind(uint8_t &formatKind);

} // namespace tamrie
