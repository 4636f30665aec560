// The program clipboard: blocks of cells on the system clipboard under a MIME type of our own
// ("Tamrie Program"), so two running copies exchange blocks, and the Edit commands that use it:
// copy, cut, paste at a place and paste over the selection.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tamrie {

// The clipboard format's MIME type.
QString ProgramClipboardMimeType();

// Hands a fragment image to the clipboard (in its block); false when there is no clipboard.
bool WriteProgramClipboard(const std::vector<uint8_t> &fragment);
bool ProgramClipboardHasBlock();
// The clipboard's block, when it holds one.
std::optional<std::vector<uint8_t>> ProgramClipboardBlock();

// Pastes the clipboard's block at position (a line break first when asked) and returns the
// cells inserted, 0 when nothing was. A damaged or foreign block, or one whose names find no
// free slot, is refused with a message; no block, or one too big for the program, silently.
int32_t ReadProgramClipboard(int32_t position, bool lineBreakFirst);
// The same, telling whether a line break went in first.
int32_t ReadProgramClipboard(int32_t position, bool lineBreakFirst, bool &lineBreak);

// Copy and Cut of the selection (Cut deletes only once the block is on the clipboard).
bool CopySelectedBlock();
bool CutSelectedBlock();
// The block-here menu's Paste: at the context menu's insert position.
bool PasteBlockHere();
// The selection menu's Paste: the selection gives way to the clipboard block. The block is
// read first, so a refused paste leaves the selection where it was.
bool PasteOverSelection();

} // namespace tamrie
