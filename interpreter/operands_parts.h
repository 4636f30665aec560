// The pieces the operand files share: the readers of the words of an operand and the operands
// that the dispatch of operands.cpp hands to operands_character.cpp and operands_functions.cpp.
#pragma once

#include <cstdint>

#include "core/program_buffer.h"
#include "language/exp_tree.h"

namespace tamrie {

void StepOver();
// A malformed operand: the error code and the word where the problem was found.
TValueKind Malformed(int32_t code);
bool IsConstantCodeBank(int bank);
bool IsPointSlot(int slot);
// A global variable that is no array and no point: its number, or kind 14 for a text.
TValueKind GlobalValue(double &value, TIconCode code, int32_t index);
// An array element (slots 121-135) of the globals or of the innermost helper's locals.
TValueKind ArrayValue(double &value, TIconCode code);

// The character and the scene.
TValueKind Distance(double &value);
TValueKind MousePosition(double &value, TIconCode code);
TValueKind ObjectCoordinate(double &value);
// The cell in front of the character: column and row from 0 (the operands' own reading of the
// direction: a direction outside 1..4 leaves the cell where the character stands).
void OperandCellAhead(int32_t &column, int32_t &row);
TValueKind DirectionValue(double &value);
TValueKind CharacterCoordinate(double &value, TIconCode code);

// The functions with one optional argument; suppress is set when the unit after the value must
// not be read.
TValueKind OptionalArgumentFunction(uint8_t mode, double &value, TIconCode code, bool &suppress);
// The number of the following word (NumberOfObject).
TValueKind NumberOf(uint8_t mode, double &value);

} // namespace tamrie
