#include "core/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <array>
#include <cctype>
#include <cstring>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include "platform/codepage.h"
#include "platform/file_system.h"

namespace tamrie {

namespace {

constexpr int BlockSize = 1024;

zipFile Zip(void *p) { return static_cast<zipFile>(p); }
unzFile Unz(void *p) { return static_cast<unzFile>(p); }

// The steps of an entry name below the target folder. With paths, a name that would leave the
// target folder is refused: an absolute name, a drive letter, or a ".." step; empty and "."
// steps are dropped. Without paths only the file name counts.
bool SafeEntryParts(const std::string &name, bool withPaths, QStringList &parts)
{
    parts.clear();
    QStringList steps = DecodeCodePage(name).split(QLatin1Char('\\'));
    if (!withPaths)
        steps = QStringList{steps.last()};
    else if (name.empty() || name[0] == '\\' ||
             (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))))
        return false;
    for (const QString &s : steps) {
        if (s == QLatin1String(".."))
            return false;
        if (s.isEmpty() || s == QLatin1String("."))
            continue;
        parts.append(s);
    }
    return !parts.isEmpty();
}

} // namespace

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
    zip_ = zipOpen(path.constData(), append ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
    status_ = zip_ ? ZipOk : ZipSourceFailed;
}

TZipFile::~TZipFile() { Close(); }

void TZipFile::AddFile(const QString &sourceName, const std::string &nameInZip, int level, int method)
{
    if (!zip_) {
        status_ = ZipSourceFailed;
        return;
    }
    zip_fileinfo info;
    std::memset(&info, 0, sizeof info);
    const QString sourcePath = ResolvePath(sourceName);
    const QDateTime age = QFileInfo(sourcePath).lastModified();
    if (age.isValid()) {
        const QDate d = age.date();
        const QTime t = age.time();
        info.tmz_date.tm_year = static_cast<uInt>(d.year());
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
    status_ = r != ZipOk ? r : closed;
}

int TZipFile::Close()
{
    if (zip_) {
        status_ = zipClose(Zip(zip_), nullptr);
        zip_ = nullptr;
    }
    return status_;
}

TUnzipFile::TUnzipFile(const QString &archiveName)
{
    const QByteArray path = QFile::encodeName(ResolvePath(archiveName));
    unz_ = unzOpen(path.constData());
    if (!unz_) {
        status_ = ZipTargetFailed;
        return;
    }
    ReadEntries();
}

TUnzipFile::~TUnzipFile() { Close(); }

void TUnzipFile::ReadEntries()
{
    entries_.clear();
    status_ = unzGoToFirstFile(Unz(unz_));
    while (status_ == UNZ_OK) {
        unz_file_info info;
        std::array<char, BlockSize + 1> name{};
        const int r = unzGetCurrentFileInfo(Unz(unz_), &info, name.data(), BlockSize, nullptr, 0, nullptr, 0);
        if (r != UNZ_OK) {
            status_ = r;
            break;
        }
        TUnzipFileInfo e;
        e.index = Count();
        e.name = OemToAnsiName(std::string(name.data(), strnlen(name.data(), BlockSize)));
        for (char &c : e.name)
            if (c == '/')
                c = '\\';
        const tm_unz &d = info.tmu_date;
        e.date = QDateTime(QDate(static_cast<int>(d.tm_year), static_cast<int>(d.tm_mon) + 1, static_cast<int>(d.tm_mday)),
                           QTime(static_cast<int>(d.tm_hour), static_cast<int>(d.tm_min), static_cast<int>(d.tm_sec)));
        entries_.push_back(std::move(e));
        status_ = unzGoToNextFile(Unz(unz_));
    }
    if (status_ == UNZ_END_OF_LIST_OF_FILE)
        status_ = ZipOk;
}

void TUnzipFile::Extract(int index, const QString &targetFolder, bool withPaths)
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
    int r = unzGoToFirstFile(Unz(unz_));
    int steps = entry.index;
    while (r == UNZ_OK && steps > 0) {
        r = unzGoToNextFile(Unz(unz_));
        --steps;
    }
    if (r != UNZ_OK || steps > 0) {
        status_ = ZipEndOfList;
        return;
    }

    QStringList parts;
    if (!SafeEntryParts(entry.name, withPaths, parts)) {
        status_ = ZipTargetFailed;
        return;
    }
    QString folder = ResolvePath(targetFolder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString fileName = parts.takeLast();
    if (withPaths && !parts.isEmpty()) {
        folder += parts.join(QLatin1Char('/')) + QLatin1Char('/');
        if (!QDir().mkpath(folder)) {
            status_ = ZipTargetFailed;
            return;
        }
    }
    const QString target = folder + fileName;

    r = unzOpenCurrentFile(Unz(unz_));
    if (r != UNZ_OK) {
        status_ = r;
        return;
    }
    // Written beside the target and renamed over it when whole, so a failed entry leaves no
    // half file and an existing file as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        unzCloseCurrentFile(Unz(unz_));
        status_ = ZipTargetFailed;
        return;
    }
    std::array<char, BlockSize> block;
    int status = ZipOk;
    for (;;) {
        const int n = unzReadCurrentFile(Unz(unz_), block.data(), BlockSize);
        if (n < 0) {
            status = -n;
            break;
        }
        if (n == 0)
            break;
        if (out.write(block.data(), n) != n) {
            status = ZipTargetFailed;
            break;
        }
    }
    // A damaged entry is only found out by its checksum, when the whole entry has been read.
    const int closed = unzCloseCurrentFile(Unz(unz_));
    if (status == ZipOk && closed != UNZ_OK)
        status = closed;
    if (status == ZipOk && !out.commit())
        status = ZipTargetFailed;
    if (status != ZipOk) {
        out.cancelWriting();
    } else if (entry.date.isValid()) {
        QFile written(target);
        if (written.open(QIODevice::ReadWrite))
            written.setFileTime(entry.date, QFileDevice::FileModificationTime);
    }
    status_ = status;
}

int TUnzipFile::Close()
{
    entries_.clear();
    if (unz_) {
        status_ = unzClose(Unz(unz_));
        unz_ = nullptr;
    }
    return status_;
}

} // namespace tamrie
