// The command elements that refer to an outside element through their argument (a scene, a
// bank, a picture file): reading the argument, and writing a new reference back after the
// element was edited elsewhere. The windows that do the editing are the main window's.
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <vector>

#include "core/program_buffer.h"
#include "platform/short_string.h"

namespace tamrie {

// The value argument at position: its value class (0 for a plain number), the value, and the
// last cell of the argument (position - 1 when there is none).
int EvalConstantArgAt(double &value, int32_t position, int32_t &argEnd);

// The text argument at position: a named text constant's value or a '"' literal's text; empty
// for anything else. TextCellAt gives it as it stands, TextArgAt as the file name it resolves to.
ShortString TextCellAt(int32_t position);
ShortString TextArgAt(int32_t position);

// The bank a file is to the program: its own bank file of that extension, or the default one
// (defaultBase + extension) while the program has no own file of that extension; -1 otherwise.
int32_t BankNumberOfFile(const ShortString &name, const ShortString &defaultBase);

// The picture editor saved `savedFile`: a bank command of its bank, or else a picture command
// naming the file, goes in at index. False when nothing went in.
bool InsertPictureCommand(int32_t index, const ShortString &savedFile, const ShortString &defaultBase);

// What Show does for the command element at index: a picture, scene or bank file or an area
// goes to the value preview, a helper call jumps to the helper's definitions, a sound, music
// or CD track is played (or everything playing stops), a video plays in the resource table.
struct TElementPreview {
    enum class TKind { Nothing, Picture, Area, Helper, Wave, Midi, CdTrack, Video };
    TKind Kind = TKind::Nothing;
    // The resource-table cell (or the text argument, written as a cell) to show or play.
    ShortString File;
    // The area (1-200) or the CD track (1 and up).
    int32_t Number = 0;
    // The definitions (200047) of the called helper, in program order.
    std::vector<int32_t> Definitions;
};
TElementPreview CommandElementPreview(int32_t index);

// The scene command with the scene's number waits in the insertion buffer for a drag.
void PrepareSceneCommand(int sceneNumber);

} // namespace tamrie
