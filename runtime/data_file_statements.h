// The file statement and the file values of a running program: record positions read from the
// program, the write of one record or field, the record read as a value, file lengths.
#pragma once

#include <cstdint>

#include "language/exp_tree.h"
#include "platform/short_string.h"

namespace tamrie {

// Position arguments after a file number: record, field and offset (each from 1, separated by
// separators) and, with fewer than three and allowCharPos, a character position in "[ ]". While
// effects are on the slot is positioned there (positioning may not extend the file when
// readOnly). restSize is the size of the format's letters after the field when the positioning
// extended the file; the slot's format is narrowed to the addressed field. Gives the number of
// arguments (one less for a one-letter format with two or more).
int32_t ReadRecordPositionArgs(int32_t n, int32_t &restSize, int32_t &charPos, int32_t &given,
                               bool allowCharPos, bool readOnly);

// "Files n [position] op value" with RunPos behind the file number.
void ExecuteFileCommand(int32_t n);

// A file read as a value, RunPos on the file number: the record at the position given (kind 14
// text, 15 real, 0 integer; a text is in RunValueBuffer; RunPos ends on the last argument) or,
// without a position, whether the file exists; the time, date or date-time icon right after the
// number gives the file's date or a part of it. format and given tell the caller the slot's
// format and the position arguments read; with none RunPos ends behind the value.
TValueKind EvalFileValue(double &value, ShortString &format, int32_t &given);
// The length of a file in records (or bytes after NumberOfObject), of the part before the position (or
// the whole file after AnyObject); RunPos on the file number.
int32_t EvalFileLength();

// The record at the position of the file last read as a value, as one line in its format: B,
// I, L and W right-aligned in 4, 8, 12 and 7 characters, S and T a blank and the characters up
// to a zero, R its real text, other characters themselves. The file's position stays; a missing
// file, and scan mode, give the empty text.
ShortString FormatFileRecordText();

} // namespace tamrie
