// The one path layer between stored paths and the disk. Programs, scenes and settings keep
// Windows paths ("C:\Hry\PROG.TPR", "\OBRAZKY\a.bmp", "Dane\x.txt"); every file access in the
// program goes through here so that such paths work on Linux:
// - "\" becomes "/";
// - a drive letter ("X:\" or "X:") and a leading "\" resolve against one root folder of our own
//   (DriveRoot(), by default the user's home folder), never against "/";
// - a path that begins with "/" is absolute as it stands; any other path is relative to the
//   current folder (CurrentFolder());
// - an existing file or folder is found regardless of letter case in every component (projects
//   made on Windows mix PROG.B05 and prog.b05); when two names differ only in case, the exact
//   spelling wins; a name that does not exist keeps the spelling asked for.
// Paths held as ShortString are code page 1250 bytes; QString paths are the same text decoded.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/short_string.h"

namespace tamrie {

// The folder that drive letters and a leading "\" stand for. Empty means the user's home folder
// (HOME at the moment of the call).
struct TFileSystemSettings {
    QString DriveRoot;
    // The current folder of a run (see CurrentFolder); empty when none is set.
    QString CurrentFolder;
};
QString DriveRoot();
void SetDriveRoot(const QString &folder);

// The folder that relative paths start from. A run keeps its own here: it starts in its
// program's folder and a folder statement moves it, while the process's current folder, which
// the windows and the command line rely on, is never changed. Without one set, the process's
// current folder. SetCurrentFolder takes an absolute native path; an empty one clears it.
QString CurrentFolder();
void SetCurrentFolder(const QString &folder);

// The stored path in native form, spelled as given: separators turned and the root applied; no
// look-up on disk. A relative path stays relative.
QString MapStoredPath(const QString &stored);
QString MapStoredPath(const ShortString &stored);

// The absolute native path of the stored path with every existing component spelled as it is on
// disk (see above). Components from the first one that does not exist on keep their spelling.
QString ResolvePath(const QString &stored);
QString ResolvePath(const ShortString &stored);

bool FileExists(const QString &stored);      // an existing file (not a folder)
bool DirectoryExists(const QString &stored); // an existing folder
bool PathExists(const QString &stored);      // either
// The platform's file and folder tests on a short string.
bool FileExistsShort(const ShortString &path);
bool DirectoryExistsShort(const ShortString &path);

// Creates the folder and all its missing parents, parents first. 0 on success, else the error
// number (errno) of the folder whose creation failed.
int ForceDirectories(const QString &stored);
int ForceDirectoriesShort(const ShortString &path);

// The path whose file-name part is replaced by the name as the disk stores it (its own letter
// case); the folder part stays as it was passed; unchanged when nothing is found.
ShortString RealFileName(const ShortString &path);

// Windows attribute bits, as programs store and compare them.
enum TFileAttribute : int {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
};
// The attributes of an existing file or folder, or -1 when it does not exist.
// R is the owner-write bit (checked by us: the tests run as root, who may write anyway). H is a
// name beginning with "." or a hidden mark kept beside the file; S and A are kept beside the file
// where the file system allows (extended attributes); without such a mark a file reads as A.
int GetFileAttributes(const QString &stored);
// Sets R, H, S, A (D is ignored). False when the file is missing or the change failed.
bool SetFileAttributes(const QString &stored, int attributes);
bool IsReadOnly(const QString &stored);

// Last-write time in local time; invalid when the file is missing.
QDateTime GetFileDate(const QString &stored);
bool SetFileDate(const QString &stored, const QDateTime &localTime);

// One entry of a folder listing.
struct TFoundEntry {
    QString Name; // as stored on disk
    int Attributes = 0;
    int64_t Size = 0;
    QDateTime Modified;
};
// Windows wildcard match, without regard to letter case: "*" any run, "?" one character, "*.*"
// every name (also names without a dot), a pattern ending in "." matches names without an
// extension.
bool MatchesWildcard(const QString &name, const QString &pattern);
// The entries of the folder that match the pattern, in case-insensitive name order, without "."
// and "..". As the platform's find-first does, plain files (and read-only, archive ones) are
// always listed; hidden, system and folder entries only when attributeFilter holds their bit.
std::vector<TFoundEntry> ListFolder(const QString &storedFolder, const QString &pattern = "*",
                                    int attributeFilter = faReadOnly | faHidden | faSysFile |
                                                          faDirectory | faArchive);

// Reads a whole file. False (and a reason) when it cannot be read; files above maxSize bytes
// are refused rather than read in part.
bool ReadFileBytes(const QString &stored, std::string &out, QString *error = nullptr,
                   int64_t maxSize = int64_t(1) << 30);

// Replaces (or creates) a file holding user data: the bytes go to a temporary file beside the
// target, are flushed to disk and renamed over the target. On any failure the reason is given,
// the temporary file is removed and the old file stays exactly as it was. A read-only target
// (see GetFileAttributes) is refused, as Windows refuses it. The folder must exist.
bool WriteFileReplacing(const QString &stored, std::string_view bytes, QString *error = nullptr);

// Whether the entry itself is a symbolic link (it is not followed; a dangling link is one too).
// Walks over folder trees ask this before they go down into a folder: a link leads anywhere.
bool IsSymbolicLink(const QString &stored);
// Makes toStored a link holding what the link fromStored holds (a copy of the link, not of what
// it points to). False when fromStored is no link or toStored cannot be made; an existing
// toStored is never replaced.
bool CopySymbolicLink(const QString &fromStored, const QString &toStored);
// Whether the native path below the native folder reaches its last step without passing
// through a symbolic link: every folder on the way is opened without following links, and the
// last step, where it exists, is no link. Steps that do not exist yet pass (whatever is made
// there later is a real folder or file). False also when path does not lie below folder.
bool NoLinkBelow(const QString &folder, const QString &path);

bool DeleteFile(const QString &stored);          // a file, not a folder; refused when read-only
bool RemoveDirectory(const QString &stored);     // an empty folder
bool RenameFile(const QString &fromStored, const QString &toStored); // fails when the target exists
// Copies a file's bytes; with failIfExists an existing target is left alone and false returned.
bool CopyFile(const QString &fromStored, const QString &toStored, bool failIfExists);

} // namespace tamrie
