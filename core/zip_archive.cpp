/*
 * Writes zip archives through minizip and unpacks them with checks of its own. TZipFile opens an
 * archive, adds files one at a time and completes it in Close. TUnzipFile lists the entries when
 * constructed, and its other methods address them by their index in that list; CheckEntries can
 * examine the whole archive before anything is unpacked, and ExtractTo hands one entry's raw data
 * to Inflate, which unpacks and verifies it. Names are in code page 852 with "/" inside the
 * archive, and in 1250 with "\" in the program. Outcomes are left in status_, where a later call
 * overwrites them.
 */
#include "core/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include "platform/codepage.h"
#include "platform/file_system.h"

namespace tamrie {

namespace {

constexpr int BlockSize = 1024;
constexpr size_t InputBlock = 16 * 1024;
constexpr size_t OutputBlock = 64 * 1024;
constexpr unsigned EncryptedFlag = 1;
// The fixed part of an entry's own header, before its name.
constexpr uint64_t LocalHeaderSize = 30;

zipFile Zip(void *p) { return static_cast<zipFile>(p); }
unzFile Unz(void *p) { return static_cast<unzFile>(p); }

// The steps of an entry name below the target folder. With paths, a name that would leave the
// target folder is refused: an absolute name, a drive letter, or a ".." step; empty and "."
// steps are dropped. Without paths only the file name counts.
bool SafeEntryParts(const std::string &name, bool withPaths, QStringList &parts)
{
    parts.clear();
    // ReadEntries has already turned "/" into "\", so one separator is enough here.
    QStringList steps = DecodeCodePage(name).split(QLatin1Char('\\'));
    // Splitting an empty name still gives one empty step, so last() has something to return.
    if (!withPaths)
        steps = QStringList{steps.last()};
    else if (name.empty() || name[0] == '\\' ||
             (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))))
        return false;
    // "a\.\b" gives the steps a and b, while "a\..\b" is refused even though it would end up
    // inside the folder.
    for (const QString &s : steps) {
        if (s == QLatin1String(".."))
            return false;
        if (s.isEmpty() || s == QLatin1String("."))
            continue;
        parts.append(s);
    }
    // A name with no steps left, such as ".", would mean the target folder itself and is refused.
    return !parts.isEmpty();
}

// 32-bit sizes and offsets, and 16-bit counts, that say the true value lies in a zip64 field.
constexpr uint32_t Zip64Mark = 0xFFFFFFFFu;
constexpr uint16_t Zip64CountMark = 0xFFFF;

// Reads size bytes, lowest first: 34 12 (hexadecimal) gives 0x1234. At most four bytes fit the
// result, and the caller must make sure that they lie within the array.
uint32_t Little(const QByteArray &bytes, qsizetype at, int size)
{
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

// Whether the archive ends in the zip64 form: its last end record marks its counts, size or
// offset as kept in a zip64 record, or a zip64 locator lies just before it.
bool EndsInZip64Form(const QString &native)
{
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An end record, the longest comment after it and a locator before it take 22 + 65535 + 20 =
    // 65577 bytes, so no more than that is read from the end of the file.
    constexpr qint64 EndRecord = 22, Locator = 20, LongestComment = 0xFFFF;
    const qint64 size = file.size();
    const qint64 span = std::min(size, EndRecord + LongestComment + Locator);
    if (span < EndRecord || !file.seek(size - span))
        return false;
    const QByteArray tail = file.read(span);
    // Searching backwards finds the last record first. Starting 22 bytes before the end keeps the
    // field reads below within the array.
    for (qsizetype i = tail.size() - EndRecord; i >= 0; --i) {
        if (tail[i] != 'P' || tail[i + 1] != 'K' || tail[i + 2] != 5 || tail[i + 3] != 6)
            continue;
        if (Little(tail, i + 8, 2) == Zip64CountMark || Little(tail, i + 10, 2) == Zip64CountMark ||
            Little(tail, i + 12, 4) == Zip64Mark || Little(tail, i + 16, 4) == Zip64Mark)
            return true;
        // The answer rests on this one record; the test of i keeps the locator's bytes from being
        // looked for before the start of the array.
        return i >= Locator && tail[i - Locator] == 'P' && tail[i - Locator + 1] == 'K' &&
               tail[i - Locator + 2] == 6 && tail[i - Locator + 3] == 7;
    }
    return false;
}

} // namespace

// Converts by way of Unicode. Separators are left as they are; AddFile swaps them itself.
std::string AnsiToOemName(const std::string &ansi)
{
    if (ansi.empty())
        return {};
    return EncodeCodePage(DecodeCodePage(ansi, CodePage::Cp1250), CodePage::Cp852);
}

std::string OemToAnsiName(const std::string &oem)
{
    if (oem.empty())
        return {};
    return EncodeCodePage(DecodeCodePage(oem, CodePage::Cp852), CodePage::Cp1250);
}

TZipFile::TZipFile(const QString &archiveName, bool append)
{
    const QByteArray path = QFile::encodeName(ResolvePath(archiveName));
    // APPEND_STATUS_CREATE starts the archive anew, APPEND_STATUS_ADDINZIP keeps the entries of an
    // existing one and adds to them.
    zip_ = zipOpen(path.constData(), append ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
    status_ = zip_ ? ZipOk : ZipSourceFailed;
}

// The result of Close is lost here, so a caller who needs to know whether the archive was
// completed must call Close first.
TZipFile::~TZipFile() { Close(); }

// Each call sets status_ afresh, so the outcome must be read before the next file is added.
void TZipFile::AddFile(const QString &sourceName, const std::string &nameInZip, int level, int method)
{
    if (!zip_) {
        status_ = ZipSourceFailed;
        return;
    }
    zip_fileinfo info;
    // dosDate has to be zero for minizip to take the time from tmz_date.
    std::memset(&info, 0, sizeof info);
    const QString sourcePath = ResolvePath(sourceName);
    const QDateTime age = QFileInfo(sourcePath).lastModified();
    if (age.isValid()) {
        const QDate d = age.date();
        const QTime t = age.time();
        info.tmz_date.tm_year = static_cast<uInt>(d.year());
        // QDate counts months from 1 and minizip from 0: March is 3 here and stored as 2.
        info.tmz_date.tm_mon = static_cast<uInt>(d.month() - 1);
        info.tmz_date.tm_mday = static_cast<uInt>(d.day());
        info.tmz_date.tm_hour = static_cast<uInt>(t.hour());
        info.tmz_date.tm_min = static_cast<uInt>(t.minute());
        info.tmz_date.tm_sec = static_cast<uInt>(t.second());
    }
    // Zip readers everywhere expect "/" between folders; reading turns it back into "\".
    std::string stored = AnsiToOemName(nameInZip);
    for (char &c : stored)
        if (c == '\\')
            c = '/';
    int r = zipOpenNewFileInZip(Zip(zip_), stored.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, level);
    if (r != ZIP_OK) {
        status_ = r;
        return;
    }
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        zipCloseFileInZip(Zip(zip_));
        status_ = ZipSourceFailed;
        return;
    }
    std::array<char, BlockSize> block;
    r = ZipOk;
    for (;;) {
        const qint64 n = source.read(block.data(), BlockSize);
        if (n < 0) {
            r = ZipSourceFailed;
            break;
        }
        if (n == 0)
            break;
        const int w = zipWriteInFileInZip(Zip(zip_), block.data(), static_cast<unsigned>(n));
        if (w != ZIP_OK) {
            r = w;
            break;
        }
    }
    source.close();
    const int closed = zipCloseFileInZip(Zip(zip_));
    // The entry is closed after a failed copy too, but the copy's error is the one reported.
    status_ = r != ZipOk ? r : closed;
}

int TZipFile::Close()
{
    if (zip_) {
        // zipClose writes the archive's directory, without which the entries cannot be listed.
        // Clearing the handle lets a second Close, such as the destructor's, do nothing but return
        // the status.
        status_ = zipClose(Zip(zip_), nullptr);
        zip_ = nullptr;
    }
    return status_;
}

TUnzipFile::TUnzipFile(const QString &archiveName)
{
    const QString native = ResolvePath(archiveName);
    const QByteArray path = QFile::encodeName(native);
    // This looks at the file's end record; ReadEntries can still set zip64_ later because of a
    // single entry.
    zip64_ = EndsInZip64Form(native);
    unz_ = unzOpen64(path.constData());
    if (!unz_) {
        status_ = ZipTargetFailed;
        return;
    }
    archiveSize_ = static_cast<uint64_t>(std::max<qint64>(0, QFileInfo(native).size()));
    ReadEntries();
}

TUnzipFile::~TUnzipFile() { Close(); }

// Fills entries_ and positions_ in step, so one index serves both. When reading fails part way,
// the entries found so far stay listed and status_ holds the error.
void TUnzipFile::ReadEntries()
{
    entries_.clear();
    positions_.clear();
    status_ = unzGoToFirstFile(Unz(unz_));
    while (status_ == UNZ_OK) {
        unz_file_info64 info;
        std::array<char, BlockSize + 1> name{};
        const int r = unzGetCurrentFileInfo64(Unz(unz_), &info, name.data(), BlockSize, nullptr, 0, nullptr, 0);
        unz64_file_pos pos;
        if (r == UNZ_OK && unzGetFilePos64(Unz(unz_), &pos) != UNZ_OK)
            status_ = UNZ_INTERNALERROR;
        if (r != UNZ_OK) {
            status_ = r;
            break;
        }
        if (status_ != UNZ_OK)
            break;
        TUnzipFileInfo e;
        e.index = Count();
        // minizip writes no closing zero when a name fills the buffer, hence the bounded length; a
        // longer name is cut at 1024 bytes.
        e.name = OemToAnsiName(std::string(name.data(), strnlen(name.data(), BlockSize)));
        for (char &c : e.name)
            if (c == '/')
                c = '\\';
        const tm_unz &d = info.tmu_date;
        // minizip's months start at 0. An impossible date, such as 31 February, gives an invalid
        // QDateTime, and ExtractTo then leaves the file's time alone.
        e.date = QDateTime(QDate(static_cast<int>(d.tm_year), static_cast<int>(d.tm_mon) + 1, static_cast<int>(d.tm_mday)),
                           QTime(static_cast<int>(d.tm_hour), static_cast<int>(d.tm_min), static_cast<int>(d.tm_sec)));
        e.compressedSize = info.compressed_size;
        e.size = info.uncompressed_size;
        if (e.compressedSize == Zip64Mark || e.size == Zip64Mark || unzGetOffset64(Unz(unz_)) == Zip64Mark)
            zip64_ = true;
        e.crc = static_cast<uint32_t>(info.crc);
        e.method = static_cast<int>(info.compression_method);
        e.flags = static_cast<unsigned>(info.flag);
        entries_.push_back(std::move(e));
        // The name length is the full one from the directory, not that of the cut name, as
        // CheckEntries measures the entry's header with it.
        positions_.push_back({pos.pos_in_zip_directory, pos.num_of_file, info.size_filename});
        status_ = unzGoToNextFile(Unz(unz_));
    }
    // Reaching the end of the list is how the loop finishes normally, so it becomes success.
    if (status_ == UNZ_END_OF_LIST_OF_FILE)
        status_ = ZipOk;
}

// Makes the entry minizip's current one by its saved directory position, without a search by name.
// The index is not checked here; callers pass only indexes within the list.
bool TUnzipFile::GoTo(int index)
{
    const Position &p = positions_[static_cast<size_t>(index)];
    unz64_file_pos pos;
    pos.pos_in_zip_directory = p.inDirectory;
    pos.num_of_file = p.number;
    return unzGoToFilePos64(Unz(unz_), &pos) == UNZ_OK;
}

// Reads each entry's header without unpacking any data. Exceeding the limit is only remembered
// during the loop, so a bad entry found later is reported in preference to ZipTooLarge.
int TUnzipFile::CheckEntries(uint64_t limit)
{
    if (!unz_)
        return status_ = ZipTargetFailed;
    // From the first byte of each entry's header to the end of its data.
    std::vector<std::pair<uint64_t, uint64_t>> spans;
    spans.reserve(entries_.size());
    uint64_t total = 0;
    bool tooLarge = false;
    for (int i = 0; i < Count(); ++i) {
        const TUnzipFileInfo &e = entries_[static_cast<size_t>(i)];
        // Stored data is the file byte for byte, so two different sizes cannot both be true.
        if ((e.flags & EncryptedFlag) || (e.method != ZipStored && e.method != ZipDeflated) ||
            (e.method == ZipStored && e.compressedSize != e.size))
            return status_ = ZipBadEntry;
        if (!GoTo(i))
            return status_ = ZipBadEntry;
        // Opened raw, only the entry's own header is read: where its data begins.
        int method = 0, level = 0;
        const int r = unzOpenCurrentFile2(Unz(unz_), &method, &level, 1);
        if (r != UNZ_OK)
            return status_ = r;
        const uint64_t data = unzGetCurrentFileZStreamPos64(Unz(unz_));
        unzCloseCurrentFile(Unz(unz_));
        // A 9-byte name makes this 39; with data beginning at 139 the span starts at 100.
        const uint64_t header = LocalHeaderSize + positions_[static_cast<size_t>(i)].nameLength;
        // The numbers are unsigned: the first two tests keep data - header and archiveSize_ -
        // compressedSize from wrapping round to huge values.
        if (data < header || e.compressedSize > archiveSize_ || data > archiveSize_ - e.compressedSize)
            return status_ = ZipBadEntry;
        spans.emplace_back(data - header, data + e.compressedSize);
        // Comparing with what is left of the limit avoids a sum that could overflow. With a limit
        // of 100 and a total of 70, a size of 30 still fits and 31 does not; the one that does not
        // fit is left out of total, which so never passes the limit.
        if (e.size > limit - std::min(limit, total))
            tooLarge = true;
        else
            total += e.size;
    }
    std::sort(spans.begin(), spans.end());
    // Once sorted by start, any overlap shows between two neighbours. Spans 100 to 200 and 200 to
    // 300 only touch and pass; a second start of 199 fails.
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].second)
            return status_ = ZipBadEntry;
    return status_ = tooLarge ? ZipTooLarge : ZipOk;
}

// An empty result means that the entry has no place to go: a bad index, a refused name, or a
// folder entry when paths are not wanted.
QString TUnzipFile::TargetPath(int index, const QString &targetFolder, bool withPaths) const
{
    if (index < 0 || index >= Count())
        return {};
    const std::string &name = entries_[static_cast<size_t>(index)].name;
    const bool folderEntry = !name.empty() && name.back() == '\\';
    if (folderEntry && !withPaths)
        return {};
    QStringList parts;
    if (!SafeEntryParts(name, withPaths, parts))
        return {};
    QString folder = ResolvePath(targetFolder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The closing "/" tells ExtractTo to make a folder: "a\b\" below /out becomes /out/a/b/.
    return folder + parts.join(QLatin1Char('/')) + (folderEntry ? QStringLiteral("/") : QString());
}

// Needs the entry already opened raw, as ExtractTo does. It returns its result without touching
// status_, and after a failure out may hold part of the data, which the caller must discard.
int TUnzipFile::Inflate(const TUnzipFileInfo &entry, QIODevice &out)
{
    // The entry is read raw and inflated here, so that an entry whose data holds more than the
    // directory declares is found out instead of being cut short.
    z_stream stream{};
    const bool deflated = entry.method == ZipDeflated;
    // Negative window bits select bare deflate data, since a zip entry carries no zlib header or
    // trailer.
    if (deflated && inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return UNZ_INTERNALERROR;
    std::vector<char> in(InputBlock);
    std::vector<char> unpacked(OutputBlock);
    uint64_t written = 0;
    uLong crc = crc32(0, Z_NULL, 0);
    // Stored data has no end mark to wait for; its length is checked against the declared size
    // instead.
    bool ended = !deflated;
    int status = ZipOk;
    const auto take = [&](const char *bytes, size_t n) {
        // written never exceeds entry.size, so the subtraction cannot wrap. With 100 bytes
        // declared and 90 written, a piece of 11 is refused before any of it reaches the file.
        if (n > entry.size - written) {
            status = ZipBadEntry;
            return;
        }
        written += n;
        crc = crc32(crc, reinterpret_cast<const Bytef *>(bytes), static_cast<uInt>(n));
        if (out.write(bytes, static_cast<qint64>(n)) != static_cast<qint64>(n))
            status = ZipTargetFailed;
    };
    while (status == ZipOk) {
        const int n = unzReadCurrentFile(Unz(unz_), in.data(), static_cast<unsigned>(in.size()));
        if (n < 0) {
            status = -n;
            break;
        }
        if (n == 0)
            break;
        if (!deflated) {
            take(in.data(), static_cast<size_t>(n));
            continue;
        }
        if (ended)
            continue; // bytes after the end of the stream are not part of the file
        stream.next_in = reinterpret_cast<Bytef *>(in.data());
        stream.avail_in = static_cast<uInt>(n);
        // A full output buffer may mean that inflate holds more, even with all input used, so the
        // loop runs again in that case too.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(unpacked.data());
            stream.avail_out = static_cast<uInt>(unpacked.size());
            const int r = inflate(&stream, Z_NO_FLUSH);
            if (r == Z_STREAM_END)
                ended = true;
            else if (r == Z_BUF_ERROR)
                break; // needs the next block
            else if (r != Z_OK)
                status = ZipBadEntry;
            take(unpacked.data(), unpacked.size() - stream.avail_out);
        } while (status == ZipOk && !ended && (stream.avail_in > 0 || stream.avail_out == 0));
    }
    if (deflated)
        inflateEnd(&stream);
    // Catches data that stops early: the deflate stream must have reached its end and the byte
    // count must match exactly.
    if (status == ZipOk && (!ended || written != entry.size))
        status = ZipBadEntry;
    if (status == ZipOk && static_cast<uint32_t>(crc) != entry.crc)
        status = UNZ_CRCERROR;
    return status;
}

void TUnzipFile::Extract(int index, const QString &targetFolder, bool withPaths)
{
    // For a closed archive or a bad index the target is left empty; ExtractTo tests those two
    // cases before the target and so reports the real cause.
    ExtractTo(index, unz_ && index >= 0 && index < Count() ? TargetPath(index, targetFolder, withPaths) : QString(),
              withPaths);
}

// The target is used as given, whatever the entry's name; withPaths only decides whether the
// missing folders above the file are made.
void TUnzipFile::ExtractTo(int index, const QString &target, bool withPaths)
{
    if (!unz_) {
        status_ = ZipTargetFailed;
        return;
    }
    if (index < 0 || index >= Count()) {
        status_ = ZipEndOfList;
        return;
    }
    const TUnzipFileInfo &entry = entries_[static_cast<size_t>(index)];
    if (!GoTo(index)) {
        status_ = ZipEndOfList;
        return;
    }
    if (target.isEmpty()) {
        status_ = ZipTargetFailed;
        return;
    }
    if (target.endsWith(QLatin1Char('/'))) {
        status_ = QDir().mkpath(target) ? ZipOk : ZipTargetFailed;
        return;
    }
    if ((entry.flags & EncryptedFlag) || (entry.method != ZipStored && entry.method != ZipDeflated)) {
        status_ = ZipBadEntry;
        return;
    }
    if (withPaths && !QDir().mkpath(QFileInfo(target).path())) {
        status_ = ZipTargetFailed;
        return;
    }

    int method = 0, level = 0;
    // The last argument opens the entry raw, so that Inflate gets the bytes as they lie in the
    // archive.
    const int r = unzOpenCurrentFile2(Unz(unz_), &method, &level, 1);
    if (r != UNZ_OK) {
        status_ = r;
        return;
    }
    // An existing file is replaced only by a whole entry: written beside it and renamed over
    // it. A new file is written in place (thousands of entries would otherwise wait for the
    // disk once each) and removed again when the entry fails.
    const bool replaces = QFileInfo::exists(target);
    QSaveFile replacement(target);
    QFile created(target);
    QFileDevice &out = replaces ? static_cast<QFileDevice &>(replacement) : created;
    // NewOnly makes the open fail if a file has appeared at the target since the test above,
    // instead of overwriting it.
    if (!(replaces ? replacement.open(QIODevice::WriteOnly) : created.open(QIODevice::WriteOnly | QIODevice::NewOnly))) {
        unzCloseCurrentFile(Unz(unz_));
        status_ = ZipTargetFailed;
        return;
    }
    int status = Inflate(entry, out);
    // Closed after a failure as well; the close error counts only when Inflate reported none.
    const int closed = unzCloseCurrentFile(Unz(unz_));
    if (status == ZipOk && closed != UNZ_OK)
        status = closed;
    if (replaces) {
        // Until commit succeeds, the old file keeps its content under its name.
        if (status == ZipOk && !replacement.commit())
            status = ZipTargetFailed;
        if (status != ZipOk)
            replacement.cancelWriting();
    } else {
        // Buffered bytes may fail to reach the disk only now, for instance when it is full, so
        // both the flush and the close are checked before the file counts as whole.
        if (status == ZipOk && !created.flush())
            status = ZipTargetFailed;
        created.close();
        if (status == ZipOk && created.error() != QFileDevice::NoError)
            status = ZipTargetFailed;
        if (status != ZipOk)
            created.remove();
    }
    // The time is set last, because writing the data would change it again. Failing to set it does
    // not make the extraction fail.
    if (status == ZipOk && entry.date.isValid()) {
        QFile written(target);
        if (written.open(QIODevice::ReadWrite))
            written.setFileTime(entry.date, QFileDevice::FileModificationTime);
    }
    status_ = status;
}

// Afterwards CheckEntries and ExtractTo report ZipTargetFailed, as the handle is null. A repeated
// call just returns the kept status.
int TUnzipFile::Close()
{
    entries_.clear();
    positions_.clear();
    if (unz_) {
        status_ = unzClose(Unz(unz_));
        unz_ = nullptr;
    }
    return status_;
}

} // namespace tamrie
