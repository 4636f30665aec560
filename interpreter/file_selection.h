// The statements that choose which file the file commands use and how they ask: the file
// selection ("file = ...") and the file-size icons written as if a size could be assigned.
#pragma once

#include "core/program_buffer.h"

namespace tamrie {

// A statement that begins with the byte-size or record-count icon (code), RunPos behind it.
// False, with nothing moved, when no assignment operator follows its optional file number (the
// statement is something else). Otherwise the file number (default the current file) is
// checked (the coded error 10 outside 0..200), the operator and the value are read, and the
// statement is refused with the unexpected-command error: a file's size cannot be assigned.
bool FileSizeAssignment(TIconCode code);

// "file = ...", RunPos on the "=": the freeze icon with an optional number (default 1) turns
// the confirmation of file operations off (a number 0 turns it on again), the screen icon
// turns it on; otherwise an optional file icon and a file argument make that file the current
// one (the named file also becomes the file that number 201 names). A file outside 0..200 is
// the coded error 10. In scan mode RunPos only moves over the arguments.
void SelectCurrentFile();

} // namespace tamrie
