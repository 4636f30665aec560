// The project package: the project's files in one zip archive under project-relative names, and
// the way a package given to the program (on the command line, in the open dialog, handed over
// by a second copy) is unpacked and which of its program files is opened. The project is the
// document's ProgramFolder + ProgramName.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/short_string.h"

namespace tamrie {

// The project's files as absolute native paths, in the order found: in the program folder every
// file and folder whose name begins with the program name (letter case aside), inside such a
// folder everything, recursively. Hidden and system files, folders beginning with "." and files
// ending ".TZAP", ".ZIP" or ".EXE" are left out. Empty without a program name.
std::vector<QString> ListProjectFiles();

// The entry name of a project file: the path without the program folder when it lies inside it
// (letter case aside), else its bare file name; code page 1250 with "\" between folders.
std::string ProjectRelativeName(const QString &path);

// The system's folder for temporary files, with a trailing "/"; empty when there is none.
QString GetTempPathText();

// What packing the project found.
struct TPackResult {
    // The zip wrapper's first failing status (ZipOk when the archive is whole).
    int Status = 0;
    // The files that could not be packed (native paths).
    std::vector<QString> FailedFiles;
    int FilesPacked = 0;
    bool ok() const { return Status == 0; }
};

// Writes a new archive (not appended to) holding every project file except the archive itself,
// deflated at level 9. A file that cannot be read, or an archive that cannot be written, makes
// the result fail: a broken package is never taken for a good one.
TPackResult PackProjectPackage(const QString &archiveName);

// What unpacking a package came to.
enum class TUnpackResult {
    Unpacked,    // path names the program file chosen, or is empty when the package holds none
    Declined,    // the person did not let it overwrite the files already there
    Damaged,     // entries that do not hold what the archive's directory declares
    TooLarge,    // more than PackageSizeLimit
    WriteFailed, // a file could not be written
    Unsupported, // an archive of a form the reader does not take apart (zip64)
};

// The most a package may unpack to in targetFolder: more than any real project holds (512 MB),
// less when the disk has less room or the process may not write so large a file.
uint64_t PackageSizeLimit(const QString &targetFolder);

// The package a send hands on (the e-mail, the upload): the program's name + ".tzap" in a folder
// of its own inside the user's temporary folder, open to the user alone and named so that no
// one can guess it, because the mail program reads the file after xdg-email has returned. Each
// send's folder replaces the one before (that one is removed). Path is empty and Failure says
// why when the package could not be made; nothing is left behind then.
struct TSendingPackage {
    QString Path;
    QString Failure;
    bool ok() const { return !Path.isEmpty(); }
};
TSendingPackage PackProjectForSending();
// Tells the person why a send's package could not be made.
void ReportSendingPackFailure(const TSendingPackage &package);
// Removes the last send's folder with its package (the upload is done, Tamrie ends).
void RemoveSendingFolder();

// Unpacks the archive path into targetFolder and gives back in path the program file chosen in
// it (empty when it holds none). The archive's declared sizes are checked before anything is
// written; a refused package, or one that fails half-way, leaves no file of its own behind.
// The program is chosen among the entries that are written, by the names they are written
// under: the first ".TPR" entry, replaced by a later one named like the archive. Before the
// first entry that would overwrite an existing file the person is asked once (OK / Cancel).
TUnpackResult UnpackProjectPackage(QString &path, const QString &targetFolder);

// Turns a name given to the program into the program file to open. ".ZIP" and ".TZAP" names (and,
// with tryPacked, names without an extension: name.zip, else name.tzap) are unpacked beside the
// archive (or into the temporary folder when that folder cannot be written); a missing archive
// opens name + ".tpr" instead. A package without a program file, or one refused, is reported.
// False when nothing should be opened; then refusal (when given) receives the message shown, or
// for a declined overwrite the words that say so (shown to nobody, as the person chose it).
bool ResolveProjectPackage(const QString &fileName, QString &programPath, bool tryPacked,
                           QString *refusal = nullptr);

// The file-name part and the folder part (with its last separator) of a stored or native
// path; both separators count.
QString FileNamePart(const QString &path);
QString FolderPart(const QString &path);

} // namespace tamrie
