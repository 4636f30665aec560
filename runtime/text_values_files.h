// The text terms that come from files and from the person at the run: a file's record or its
// table entry, a file's attribute letters, the text typed into the value box and the name
// chosen in the file dialog. The text expression reader calls them with RunPos on the term's
// icon; each leaves RunPos behind the term.
#pragma once

namespace tamrie {

struct TStringValue;

// FFAtributes and a file number: the attribute letters of the file.
void FileAttributesTerm(TStringValue &term);
// Files: the record read at the position after the file number, or the file's table entry
// (its attribute letters when FFAtributes follows the number).
void FileTerm(TStringValue &term);
// CmdKbdInput: followed by Files the file dialog with its optional folder, filter, name and
// extension in brackets; otherwise (also after Num2Str) the text typed into the value box.
void InputTerm(TStringValue &term);

} // namespace tamrie
