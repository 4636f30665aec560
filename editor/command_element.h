// The command elements that refer to an outside element through their argument (a scene, a
// bank, a picture file): reading the argument, and writing a new reference back after the
// element was edited elsewhere. The windows that do the editing are the main window's.
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/program_buffer.h"
#include "platform/short_string.h"

namespace tamrie {

// The value argument at position: its value class (0 for a plain number), the value, and the
// last cell of the argument (position - 1 when there is none).
int EvalConstantArgAt(double &value, int32_t position, int32_t &argEnd);

// The text argument at position: a named text constant's value or a '"' literal's text; empty
// for anything else.
ShortString TextArgAt(int32_t position);

// The bank a file is to the program: its own bank file of that extension, or the default one
// (defaultBase + extension) while the program has no own file of that extension; -1 otherwise.
int32_t BankNumberOfFile(const ShortString &name, const ShortString &defaultBase);

// The picture editor saved `savedFile`: a bank command of its bank, or else a picture command
// naming the file, goes in at index. False when nothing went in.
bool InsertPictureCommand(int32_t index, const ShortString &savedFile, const ShortString &defaultBase);

// The scene command with the scene's number waits in the insertion buffer for a drag.
void PrepareSceneCommand(int sceneNumber);

} // namespace tamrie
