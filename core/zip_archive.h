// Project packages: zip archives written file by file and read back entry by entry. No call
// raises; each leaves its result in status(). Entry names are code page 852 in the archive and
// code page 1250 with "\" separators in here, as the program's own paths. File and folder
// names go through the path layer like every stored path.
#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace tamrie {

inline constexpr int ZipOk = 0;
inline constexpr int ZipEndOfList = -100;    // no more entries
inline constexpr int ZipSourceFailed = -105; // a source file unreadable, or the archive not created
inline constexpr int ZipTargetFailed = -106; // the archive not opened, or a target not written
inline constexpr int ZipDeflated = 8;

// cp1250 <-> cp852 for entry names; an empty name stays empty.
std::string AnsiToOemName(const std::string &ansi);
std::string OemToAnsiName(const std::string &oem);

class TZipFile {
public:
    // Opens archiveName for writing (append: add to an existing archive).
    TZipFile(const QString &archiveName, bool append);
    // Closes the archive when Close was not called.
    ~TZipFile();
    TZipFile(const TZipFile &) = delete;
    TZipFile &operator=(const TZipFile &) = delete;

    // Adds the file sourceName as the entry nameInZip (cp1250, "\" or "/" separators).
    void AddFile(const QString &sourceName, const std::string &nameInZip, int level = 9, int method = ZipDeflated);
    // Writes the directory and closes; returns the status, which says whether the archive is
    // whole. Further calls return the same status.
    int Close();

    int status() const { return status_; }

private:
    void *zip_ = nullptr;
    int status_ = ZipOk;
};

struct TUnzipFileInfo {
    int index = 0;     // position in the archive's directory, 0-based
    std::string name;  // cp1250, "\" separators
    QDateTime date;    // from the entry's DOS date
};

class TUnzipFile {
public:
    explicit TUnzipFile(const QString &archiveName);
    ~TUnzipFile();
    TUnzipFile(const TUnzipFile &) = delete;
    TUnzipFile &operator=(const TUnzipFile &) = delete;

    int Count() const { return static_cast<int>(entries_.size()); }
    const TUnzipFileInfo &Items(int index) const { return entries_.at(static_cast<size_t>(index)); }
    // Writes entry index into targetFolder (withPaths: under the entry's own folders, made as
    // needed). A name that would land outside targetFolder is refused with ZipTargetFailed.
    void Extract(int index, const QString &targetFolder, bool withPaths);
    // Closes the archive; returns the status.
    int Close();

    int status() const { return status_; }

private:
    void ReadEntries();

    void *unz_ = nullptr;
    std::vector<TUnzipFileInfo> entries_;
    int status_ = ZipOk;
};

} // namespace tamrie
