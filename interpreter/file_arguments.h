// The arguments through which statements name files and folders: paths written as texts (with
// the program-folder and temporary-folder marks), folder chains built from folder icons, and
// attribute masks. Every path reaches the disk through the path layer (platform/file_system.h).
#pragma once

#include <optional>
#include <cstdint>

#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

struct TStringValue;

// Attribute letters R, H, S, A, D and their bits, in this order.
inline constexpr char AttributeLetters[] = "RHSAD";
inline constexpr int32_t AttributeLetterBits[5] = {1, 2, 4, 32, 16};
// The mask that every attribute word matches.
inline constexpr int32_t AnyAttributes = 65535;

// The file the file commands use by default and the named file kept for file number 201. They
// belong with the file selection of the file commands; kept here until those land.
struct TFileArgumentState {
    // 0-based file slot.
    int32_t CurrentFileNumber = 0;
    ShortString RememberedFileEntry;
};

inline TFileArgumentState &FileArgumentState() { return Current<TFileArgumentState>(); }

// The slot of a file named by a text rather than by its row of the resource table.
inline constexpr int32_t NamedFileSlot = 200;

// A file argument at RunPos: an optional "(" and minus sign, then a text (the named file, slot
// 200; a text ending in "?\" names a new temporary file with the rest as its prefix, "*\" alone
// the program file) or an optional table icon and a file number (1..200 a row of the file
// column, 0 the current file, 201 the file named by the last file selection; default the
// current file). Gives the 0-based slot, complemented (~slot) for the minus form (a minus sign
// or a negative number). A "(" without its ")" raises the coded syntax error 4.
int32_t ReadFileSlotArgument();

// Creates a new empty file with a unique name beginning with prefix in the temporary folder
// and gives its path; empty when none can be made (then the file error is reported, or
// recorded while errors are trapped).
ShortString MakeTempFileName(const ShortString &prefix);

// The system's temporary folder with a trailing separator.
ShortString GetTempFolder();

// A path as a statement names it, made absolute: a leading ":" (a picture cell's transparent
// mark) and a leading double quote are kept aside; "*\" at the start stands for the program's
// folder and "?\" for the temporary folder; with relativeToProgram a relative path is taken in
// the program's folder, otherwise in the current folder. A path holding a blank comes back in
// double quotes, and the ":" goes back in front.
ShortString ExpandPathArgument(const ShortString &path, bool relativeToProgram);

// The n-th (from 1) entry of the folder that is a folder (wantFolders) or a file, in the order
// the folder is listed: folder + "\" + name; empty for n below 1 or too few entries.
ShortString NthFolderEntry(const ShortString &folder, int32_t n, bool wantFolders);

// A folder chain at RunPos: folder icons, each with the number of a sub-folder of the folder
// before it or with a path text; with allowFile a file icon with the number of a file of the
// folder or a file name may follow. The path (without quotes) goes into path. Gives true for
// the minus form (a minus before an argument, or a negative number; each toggles it). The
// current folder is the same afterwards. A "(" without its ")" raises the coded syntax error 4.
bool ReadFolderPathArgument(TStringValue &path, bool allowFile);

// The attribute icon (FFAtributes) and a text of attribute letters: the low 16 bits of the mask
// mark the bits that do not matter, the high 16 bits the value each other bit must have. A
// letter sets that its bit must be set, "-" before a letter that it must be clear. Without the
// icon the mask matches everything.
int32_t ReadAttributeMask();

// A text expression at RunPos names the entry of file slot 200: its first 255 characters, none
// for an empty text.
void SetNamedFileEntry(std::optional<ShortString> &entry);

} // namespace tamrie
