/*
 * Works out where the program's shipped files and the user's settings live, and keeps saved files
 * out of the shipped folder. A folder fixed in the current TAppPaths wins; otherwise the program
 * folder is searched for from the executable and the data folder is built from the environment.
 * Nothing is cached, so each call looks again and a changed setting takes effect at once.
 */
#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/state.h"

namespace tamrie {

namespace {

QString WithSlash(QString folder)
{
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

} // namespace

QString ProgramFolderForExecutable(const QString &exeDir)
{
    QDir dir(exeDir);
    const QString installed = dir.absoluteFilePath("../share/tamrie");
    if (QFileInfo(installed).isDir())
        return WithSlash(QDir::cleanPath(installed));
    // A build folder: walk up looking for the source tree's CMakeCache entry.
    QDir up(exeDir);
    // Looks in exeDir and up to three folders above it: from /s/build/bin that is /s/build/bin,
    // /s/build, /s and /. A cache whose source folder no longer exists is passed over and the
    // climb goes on.
    for (int i = 0; i < 4; ++i) {
        QFile cache(up.absoluteFilePath("CMakeCache.txt"));
        if (cache.open(QIODevice::ReadOnly)) {
            while (!cache.atEnd()) {
                QByteArray line = cache.readLine().trimmed();
                if (line.startsWith("CMAKE_HOME_DIRECTORY:INTERNAL=")) {
                    // Cuts at the first '=', so a path that itself contains '=' stays whole.
                    QString src = QString::fromUtf8(line.mid(line.indexOf('=') + 1));
                    if (QFileInfo(src).isDir())
                        return WithSlash(QDir::cleanPath(src));
                }
            }
        }
        if (!up.cdUp())
            break;
    }
    return WithSlash(QDir::cleanPath(exeDir));
}

QString ProgramFolder()
{
    const QString &fixed = Current<TAppPaths>().ProgramFolder;
    if (!fixed.isEmpty())
        return WithSlash(fixed);
    QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                  : QDir::currentPath();
    return ProgramFolderForExecutable(exeDir);
}

QString DataFolder()
{
    const QString &fixed = Current<TAppPaths>().DataFolder;
    if (!fixed.isEmpty())
        return WithSlash(fixed);
    QString base = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    // A relative XDG_DATA_HOME is ignored like an unset one; otherwise the folder would depend on
    // the current directory.
    if (base.isEmpty() || !base.startsWith('/')) {
        QString home = QFile::decodeName(qgetenv("HOME"));
        if (home.isEmpty())
            home = QDir::homePath();
        base = home + "/.local/share";
    }
    return WithSlash(base) + "Qel Systems/Qel Tamrie 3/";
}

QString SettingsPath() { return DataFolder() + "TAMRIE.INI"; }

ShortString ProgramFolderShort() { return ToShortString(ProgramFolder()); }
ShortString DataFolderShort() { return ToShortString(DataFolder()); }
ShortString SettingsPathShort() { return ToShortString(SettingsPath()); }

namespace {

// The absolute path with its longest existing part spelled as the file system has it (links
// followed), so two names of one place compare equal.
QString RealPath(const QString &path)
{
    // cleanPath removes a trailing slash, without which fileName() would be empty and the climb
    // below would lose a part.
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QString rest;
    // Moves missing parts into rest until an existing folder is found. If /a/link points to /b,
    // /a/link/new/x.txt gathers "/new/x.txt" and becomes /b/new/x.txt. The root is its own parent,
    // which ends the loop.
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            return QDir::cleanPath(path);
        rest = '/' + info.fileName() + rest;
        info = QFileInfo(parent);
    }
    return QDir::cleanPath(info.canonicalFilePath() + rest);
}

} // namespace

bool LiesInProgramFolder(const QString &stored)
{
    if (stored.isEmpty())
        return false;
    const QString folder = RealPath(ProgramFolder());
    const QString path = RealPath(ResolvePath(stored));
    // The slash is added before comparing so that /opt/tamrie2 does not count as lying in
    // /opt/tamrie.
    return path == folder || path.startsWith(WithSlash(folder));
}

QString SaveDialogFolder(const QString &folder)
{
    if (!LiesInProgramFolder(folder))
        return folder;
    QDir().mkpath(DataFolder());
    return DataFolder();
}

void SetProgramFolder(const QString &folder) { Current<TAppPaths>().ProgramFolder = folder; }
void SetDataFolder(const QString &folder) { Current<TAppPaths>().DataFolder = folder; }

} // namespace tamrie
