// Project packages: zip archives written file by file and read back entry by entry. No call
// raises; each leaves its result in status(). Entry names are code page 852 in the archive and
// code page 1250 with "\" separators in here, as the program's own paths. File and folder
// names go through the path layer like every stored path.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QIODevice;

namespace tamrie {

inline constexpr int ZipOk = 0;
inline constexpr int ZipEndOfList = -100;    // no more entries
inline constexpr int ZipSourceFailed = -105; // a source file unreadable, or the archive not created
inline constexpr int ZipTargetFailed = -106; // the archive not opened, or a target not written
// An entry whose directory record does not hold: its data overlaps another entry's or lies past
// the archive's end, it inflates to more or less than its declared size, or it is stored in a
// way we do not read (encrypted, or neither stored nor deflated).
inline constexpr int ZipBadEntry = -107;
inline constexpr int ZipTooLarge = -108; // the declared sizes add up past the limit
inline constexpr int ZipStored = 0;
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
    // What the directory declares.
    uint64_t compressedSize = 0;
    uint64_t size = 0; // unpacked
    uint32_t crc = 0;
    int method = 0;
    unsigned flags = 0;
};

class TUnzipFile {
public:
    explicit TUnzipFile(const QString &archiveName);
    ~TUnzipFile();
    TUnzipFile(const TUnzipFile &) = delete;
    TUnzipFile &operator=(const TUnzipFile &) = delete;

    int Count() const { return static_cast<int>(entries_.size()); }
    const TUnzipFileInfo &Items(int index) const { return entries_.at(static_cast<size_t>(index)); }
    // Checks the declared sizes of every entry before anything is unpacked: each entry's data
    // lies inside the archive, after its own header, and apart from every other entry's; its
    // method is one we read; the unpacked sizes add up to at most limit bytes. Gives (and keeps
    // as the status) ZipOk, ZipBadEntry, ZipTooLarge or the reader's error of a damaged header.
    int CheckEntries(uint64_t limit);
    // Where Extract writes entry index: the native path below targetFolder (withPaths: under
    // the entry's own folders), or empty for a name that would land outside targetFolder (an
    // absolute name, a drive letter, a ".." step) or names no file. A folder entry (a name
    // ending in "\") gives its folder, with a trailing "/".
    QString TargetPath(int index, const QString &targetFolder, bool withPaths) const;
    // Writes entry index to TargetPath (a folder entry makes its folder; with paths the
    // entry's folders are made as needed). A refused name gives ZipTargetFailed; an entry that
    // inflates past or short of its declared size gives ZipBadEntry and writes nothing. An
    // existing file is replaced only by a whole entry.
    void Extract(int index, const QString &targetFolder, bool withPaths);
    // The same with the entry's TargetPath already worked out.
    void ExtractTo(int index, const QString &target, bool withPaths);
    // Closes the archive; returns the status.
    int Close();
    // Whether the archive is in the zip64 form (its end records, or a directory record that
    // leaves its sizes to a zip64 field): the reader does not take such archives apart
    // reliably, so a refusal of one is said to be of its form, not of damage.
    bool Zip64Form() const { return zip64_; }

    int status() const { return status_; }

private:
    // The place of an entry's record in the directory, so that any entry is reached at once.
    struct Position {
        uint64_t inDirectory = 0;
        uint64_t number = 0;
        uint64_t nameLength = 0; // as stored, before it is cut or converted
    };
    void ReadEntries();
    bool GoTo(int index);
    int Inflate(const TUnzipFileInfo &entry, QIODevice &out);

    void *unz_ = nullptr;
    std::vector<TUnzipFileInfo> entries_;
    std::vector<Position> positions_;
    uint64_t archiveSize_ = 0;
    int status_ = ZipOk;
    bool zip64_ = false;
};

} // namespace tamrie
