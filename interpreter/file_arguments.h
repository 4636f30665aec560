// The arguments through which statements name files and folders: paths written as texts (with
// the program-folder and temporary-folder marks), folder chains built from folder icons, and
// attribute masks. Every path reaches the disk through the path layer (platform/file_system.h).
#pragma once

#include <cstdint>

#include "platform/short_string.h"

namespace tamrie {

// Attribute letters R, H, S, A, D and their bits, in this order.
inline constexpr char AttributeLetters[] = "RHSAD";
inline constexpr int32_t AttributeLetterBits[5] = {1, 2, 4, 32, 16};
// The mask that every attribute word matches.
inline constexpr int32_t AnyAttributes = 65535;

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

} // namespace tamrie
