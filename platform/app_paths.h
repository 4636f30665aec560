// The program's folders. The "program folder" (the executable's folder on Windows) is the
// installed data folder: share/tamrie beside bin/, or the source tree when the program runs from
// a build folder. The "data folder" holds the user's settings: $XDG_DATA_HOME (default
// ~/.local/share) + "/Qel Systems/Qel Tamrie 3". Folders are returned with a trailing "/", as the
// program builds paths by appending names to them.
#pragma once

#include <QString>

#include "platform/short_string.h"

namespace tamrie {

struct TAppPaths {
    QString ProgramFolder; // empty = found from the executable
    QString DataFolder;    // empty = found from the environment
};

// The installed data folder (see above), with a trailing "/".
QString ProgramFolder();
// $XDG_DATA_HOME/Qel Systems/Qel Tamrie 3/ (not created here).
QString DataFolder();
// The data folder's TAMRIE.INI.
QString SettingsPath();

ShortString ProgramFolderShort();
ShortString DataFolderShort();
ShortString SettingsPathShort();

// Whether a stored path names the installed data folder or something in it. What is saved there
// is not the user's: the next install puts the shipped files back.
bool LiesInProgramFolder(const QString &stored);
// The folder a save dialog opens in for a file of the given folder: the user's data folder
// (made when missing) instead of the installed one, else the folder itself.
QString SaveDialogFolder(const QString &folder);

// Fixes the folders (tests, start-up); an empty text goes back to finding them.
void SetProgramFolder(const QString &folder);
void SetDataFolder(const QString &folder);

// The program folder for an executable in exeDir: exeDir/../share/tamrie when it exists, else
// the source tree when exeDir lies in a build folder of it, else exeDir itself.
QString ProgramFolderForExecutable(const QString &exeDir);

} // namespace tamrie
