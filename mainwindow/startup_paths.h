// The first steps of the program's start: its folders and its settings.
#pragma once

#include <QString>

namespace tamrie {

// UI texts from 2000 on; the data folder is created when missing. Returns the result of
// creating it (0 = it exists), which the start goes on without.
int InitPaths();
class TIniFile;

// Settings from the program folder's TAMRIE.INI when it has one, then from the data folder's:
// the start's own reading of it when given (so the file is read once), else read here.
void LoadSettings(const TIniFile *dataFolderFile = nullptr);

} // namespace tamrie
