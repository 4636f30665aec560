#include "mainwindow/startup_paths.h"

#include "core/settings.h"
#include "core/ui_text.h"
#include "platform/app_paths.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"

namespace tamrie {

int InitPaths()
{
    UiTextBase = 2000;
    return ForceDirectories(DataFolder());
}

void LoadSettings(const TIniFile *dataFolderFile)
{
    // The old copy in the Windows folder has no counterpart here: there is nothing to migrate.
    const QString own = ProgramFolder() + QStringLiteral("TAMRIE.INI");
    if (FileExists(own)) {
        TIniFile file(own);
        ReadSettings(Settings(), file, ProgramFolderShort());
    }
    if (dataFolderFile) {
        ReadSettings(Settings(), *dataFolderFile, ProgramFolderShort());
        return;
    }
    TIniFile file(SettingsPath());
    ReadSettings(Settings(), file, ProgramFolderShort());
}

} // namespace tamrie
