// The file and folder statements of a running program, and the values they give: folder
// chains with copy, move, rename, create and delete; copying, renaming and creating single
// files; attributes; file dates; resource-table cells. The statement table calls them.
#pragma once

#include <cstdint>

#include "core/program_buffer.h"
#include "language/exp_tree.h"
#include "platform/short_string.h"

namespace tamrie {

struct TStringValue;

// Statements.
void ExecuteFolderCommand();
void ExecuteFileAssignment(int32_t fileNo);
void SetFileAttributesOf(int32_t fileNo);
// A date icon as a statement, followed by the file icon, a file name and "=": the file's date
// (the time icon its time, the date icon its date, the date-time icon both). command becomes -1
// when it did; otherwise nothing was read.
void SetFileDate(TIconCode &command);
void SetTableCell();

// Values (RunPos on the icon that asks for them).
// The condition on the file icon: whether the file exists.
bool FileSlotExists();
// The file's date, or the part chosen by the number after it (RunPos behind the file number).
TValueKind ReadFileDatePart(double &value, int32_t fileNo, TIconCode dateIcon);
// The folder icon as a value: the number of sub-folders (files after the file icon).
TValueKind EvalFolderEntryCount(double &value);
// The table icon as a value: the cell's text.
void ReadTableCellText(TStringValue &text);
// column 0..5, row 0..199; RunPos on the first word of the reference.
void ReadTableCellRef(int32_t &column, int32_t &row);

// Scan forms.
bool IsFileReadAhead(bool advance);
void SkipFileSlotArgument();
void SkipTableCellRef();
void SkipFileAttributeStatement();
// The files statement that is not a file read (RunPos behind the files icon): every word the
// statement's execution would read, in the forms it tells apart, passed over.
void SkipFileWriteStatement();
void SkipNumberArgument();
void SkipTextExpression();
void SkipAssignmentTail();

} // namespace tamrie
