/*
 * Maps stored Windows-style paths to native ones and does the file work on them with POSIX and Qt
 * calls. Most operations first call ResolvePath, which applies the root or current folder and then
 * matches each component against the disk without regard to case. Both folders live in the current
 * TFileSystemSettings, so a stored path can mean another file once either changes. Attributes are
 * put together from mode bits, the file name and an extended attribute. Saving goes through a
 * temporary file and a rename, and CopyFile is built on the same reader and writer.
 */
#include "platform/file_system.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/codepage.h"
#include "platform/state.h"

namespace tamrie {

namespace {

// H, S and A cannot live in the mode bits; they are kept in an extended attribute beside the
// file where the file system allows one.
constexpr const char *AttributeMark = "user.tamrie.attributes";

QByteArray Native(const QString &path) { return QFile::encodeName(path); }

bool StatPath(const QString &path, struct stat &st)
{
    return ::stat(Native(path).constData(), &st) == 0;
}

// The name of an entry of folder that equals name without regard to case: the exact spelling
// when it exists, else the first match in name order; empty when none.
QString FindEntry(const QString &folder, const QString &name)
{
    struct stat st;
    // stat follows links and fails on a dangling one; lstat still finds the link itself, so it can
    // be deleted or examined under its name.
    if (StatPath(folder + "/" + name, st) || ::lstat(Native(folder + "/" + name).constData(), &st) == 0)
        return name;
    // Every entry but "." and "..", read straight from the folder (no file information made,
    // nothing sorted): the first match in name order is the least of the matches.
    DIR *dir = ::opendir(Native(folder).constData());
    if (!dir)
        return {};
    QString first;
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        const QString entry = QFile::decodeName(e->d_name);
        // readdir returns entries in no fixed order, so the least name is kept to make the choice
        // repeatable: for "readme", "README" is taken before "Readme".
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (first.isEmpty() || entry.compare(first) < 0))
            first = entry;
    }
    ::closedir(dir);
    return first;
}

QString HomeFolder()
{
    QByteArray home = qgetenv("HOME");
    return home.isEmpty() ? QDir::homePath() : QFile::decodeName(home);
}

int ReadMark(const QString &path)
{
    char buf[16];
    // The value is stored without a terminating zero, so one byte of the buffer is held back for
    // it. A missing, empty or overlong value gives -1, which differs from 0, a mark with no bits
    // set.
    ssize_t n = ::getxattr(Native(path).constData(), AttributeMark, buf, sizeof buf - 1);
    if (n <= 0)
        return -1;
    buf[n] = 0;
    return std::atoi(buf) & (faHidden | faSysFile | faArchive);
}

bool WriteMark(const QString &path, int attributes)
{
    // The mark is decimal text holding only the three bits the mode cannot express: hidden plus
    // archive is 2 + 32, stored as "34".
    QByteArray v = QByteArray::number(attributes & (faHidden | faSysFile | faArchive));
    return ::setxattr(Native(path).constData(), AttributeMark, v.constData(),
                      static_cast<size_t>(v.size()), 0) == 0;
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped; a call
// interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view bytes)
{
    const char *p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

QString ErrorText(const QString &path, int err)
{
    return path + ": " + QString::fromLocal8Bit(std::strerror(err));
}

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QString DriveRoot()
{
    const QString &root = Current<TFileSystemSettings>().DriveRoot;
    return root.isEmpty() ? HomeFolder() : root;
}

void SetDriveRoot(const QString &folder) { Current<TFileSystemSettings>().DriveRoot = folder; }

QString CurrentFolder()
{
    const QString &folder = Current<TFileSystemSettings>().CurrentFolder;
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

void SetCurrentFolder(const QString &folder) { Current<TFileSystemSettings>().CurrentFolder = folder; }

QString MapStoredPath(const QString &stored)
{
    QString p = stored;
    bool rooted = false;
    // The letter itself is dropped, so "C:" and "D:" lead to the same root, and "X:name" without a
    // separator counts as rooted too. With the root "/home/u", "C:\Hry\PROG.TPR" becomes
    // "/home/u/Hry/PROG.TPR".
    if (p.size() >= 2 && p[1] == ':' && p[0].isLetter() && p[0].unicode() < 128) {
        p = p.mid(2);
        rooted = true;
    } else if (p.startsWith('\\')) {
        rooted = true;
    }
    p.replace('\\', '/');
    if (rooted) {
        while (p.startsWith('/'))
            p.remove(0, 1);
        QString root = DriveRoot();
        // Trailing slashes go, except for a root of just "/", so that the join below puts exactly
        // one slash between root and path.
        while (root.size() > 1 && root.endsWith('/'))
            root.chop(1);
        return p.isEmpty() ? root : (root == "/" ? root + p : root + "/" + p);
    }
    return p;
}

QString MapStoredPath(const ShortString &stored) { return MapStoredPath(ToQString(stored)); }

QString ResolvePath(const QString &stored)
{
    QString p = MapStoredPath(stored);
    // An empty path means the current folder here. Callers for whom empty should mean "nothing"
    // must test for it first, as the short-string tests do.
    if (p.isEmpty())
        return CurrentFolder();
    if (!p.startsWith('/'))
        p = CurrentFolder() + "/" + p;
    const QStringList parts = p.split('/', Qt::SkipEmptyParts);
    QString result;
    // Once a component is missing, nothing below it can be matched, so the look-ups stop and the
    // remaining components keep their spelling.
    bool found = true;
    for (const QString &part : parts) {
        if (part == ".")
            continue;
        // ".." is worked out on the text: "/a/b" becomes "/a", even when b is a link to somewhere
        // else. At the root it has no effect, since result is then empty.
        if (part == "..") {
            int slash = result.lastIndexOf('/');
            result.truncate(slash < 0 ? 0 : slash);
            continue;
        }
        if (found) {
            QString e = FindEntry(result.isEmpty() ? QStringLiteral("/") : result, part);
            if (e.isEmpty()) {
                found = false;
                result += "/" + part;
            } else {
                result += "/" + e;
            }
        } else {
            result += "/" + part;
        }
    }
    return result.isEmpty() ? QStringLiteral("/") : result;
}

QString ResolvePath(const ShortString &stored) { return ResolvePath(ToQString(stored)); }

bool FileExists(const QString &stored)
{
    struct stat st;
    // stat follows links, so a link to a file counts as a file and a dangling link does not exist
    // for these three tests.
    return StatPath(ResolvePath(stored), st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const QString &stored)
{
    struct stat st;
    return StatPath(ResolvePath(stored), st) && S_ISDIR(st.st_mode);
}

bool PathExists(const QString &stored)
{
    struct stat st;
    return StatPath(ResolvePath(stored), st);
}

bool FileExistsShort(const ShortString &path) { return !path.empty() && FileExists(ToQString(path)); }
bool DirectoryExistsShort(const ShortString &path)
{
    // Without the test for empty, ResolvePath would supply the current folder and the answer would
    // be true.
    return !path.empty() && DirectoryExists(ToQString(path));
}

int ForceDirectories(const QString &stored)
{
    const QString path = ResolvePath(stored);
    const QStringList parts = path.split('/', Qt::SkipEmptyParts);
    QString current;
    for (const QString &part : parts) {
        current += "/" + part;
        struct stat st;
        if (StatPath(current, st)) {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
            continue;
        }
        // EEXIST is no failure, since another process may have made the folder after the check
        // above.
        if (::mkdir(Native(current).constData(), 0777) != 0 && errno != EEXIST)
            return errno;
    }
    return 0;
}

int ForceDirectoriesShort(const ShortString &path) { return ForceDirectories(ToQString(path)); }

ShortString RealFileName(const ShortString &path)
{
    if (path.empty())
        return path;
    const QString resolved = ResolvePath(path);
    struct stat st;
    if (!StatPath(resolved, st))
        return path;
    // The folder part as passed: everything up to the last separator of either kind.
    int cut = -1;
    // Walks back to the last separator; a colon counts only at index 1, after a drive letter. For
    // "C:\Hry\prog.tpr" cut is 6, so "C:\Hry\" is kept and the disk's spelling follows. Without a
    // separator cut stays -1 and the kept part is empty.
    for (int i = path.length() - 1; i >= 0; --i)
        if (path[i] == '\\' || path[i] == '/' || (i == 1 && path[i] == ':')) {
            cut = i;
            break;
        }
    const QString name = resolved.mid(resolved.lastIndexOf('/') + 1);
    return path.mid(0, cut + 1) + ToShortString(name);
}

int GetFileAttributes(const QString &stored)
{
    const QString path = ResolvePath(stored);
    struct stat st;
    if (!StatPath(path, st))
        return -1;
    int attr = 0;
    if (!(st.st_mode & S_IWUSR))
        attr |= faReadOnly;
    if (S_ISDIR(st.st_mode))
        attr |= faDirectory;
    // A mark of 0 counts as an answer and leaves the archive bit off; only a file with no mark at
    // all falls back to archive.
    int mark = ReadMark(path);
    if (mark >= 0)
        attr |= mark;
    else if (!S_ISDIR(st.st_mode))
        attr |= faArchive;
    // A leading dot hides the entry whatever the mark says, so clearing the hidden bit has no
    // visible effect on such a name.
    if (path.mid(path.lastIndexOf('/') + 1).startsWith('.'))
        attr |= faHidden;
    return attr;
}

bool SetFileAttributes(const QString &stored, int attributes)
{
    const QString path = ResolvePath(stored);
    struct stat st;
    if (!StatPath(path, st))
        return false;
    mode_t mode = st.st_mode & 07777;
    // Read-only takes the write bit from everyone, but clearing it gives it back to the owner
    // alone: 0664 becomes 0444 and then 0644.
    mode = (attributes & faReadOnly) ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH))
                                     : (mode | S_IWUSR);
    if (::chmod(Native(path).constData(), mode) != 0)
        return false;
    // Without room for the mark the letters that cannot be kept are lost; R and D still hold.
    WriteMark(path, attributes);
    return true;
}

bool IsReadOnly(const QString &stored)
{
    int a = GetFileAttributes(stored);
    // The value -1 for a missing file has every bit set, so without the first test it would read
    // as read-only.
    return a >= 0 && (a & faReadOnly);
}

QDateTime GetFileDate(const QString &stored)
{
    QFileInfo fi(ResolvePath(stored));
    if (!fi.exists())
        return {};
    return fi.lastModified().toLocalTime();
}

bool SetFileDate(const QString &stored, const QDateTime &localTime)
{
    if (!localTime.isValid())
        return false;
    const QString path = ResolvePath(stored);
    qint64 ms = localTime.toMSecsSinceEpoch();
    struct timespec times[2];
    // Leaves the last-access time as it is.
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    // Rounds down for times before 1970, because the nanoseconds must not be negative: -1500 ms
    // gives -2 seconds and 500000000 ns.
    times[1].tv_sec = static_cast<time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    times[1].tv_nsec = static_cast<long>((ms - static_cast<qint64>(times[1].tv_sec) * 1000) * 1000000);
    return ::utimensat(AT_FDCWD, Native(path).constData(), times, 0) == 0;
}

bool MatchesWildcard(const QString &name, const QString &pattern)
{
    if (pattern == "*" || pattern == "*.*")
        return true;
    QString pat = pattern;
    QString subject = name;
    // "name." stands for a name without an extension.
    if (pat.endsWith('.') && !pat.endsWith("*.")) {
        pat.chop(1);
        // "README." therefore matches "README" but not "README.TXT".
        if (subject.contains('.'))
            return false;
    } else if (pat.endsWith(".*")) {
        // "x.*" also matches "x".
        if (!subject.contains('.'))
            subject += '.';
    }
    // Iterative match with back-tracking on the last star.
    int s = 0, p = 0, star = -1, mark = 0;
    auto eq = [](QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); };
    while (s < subject.size()) {
        if (p < pat.size() && (pat[p] == '?' || (pat[p] != '*' && eq(pat[p], subject[s])))) {
            ++s;
            ++p;
        } else if (p < pat.size() && pat[p] == '*') {
            star = p++;
            mark = s;
        } else if (star >= 0) {
            // After a mismatch the last star swallows one more character and matching resumes
            // behind it. For "*b" on "abb" the star takes "a", then "ab", and the final "b" fits.
            // Earlier stars need no retry, since their shortest match leaves the most text for the
            // later ones.
            p = star + 1;
            s = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over at the end match the empty run.
    while (p < pat.size() && pat[p] == '*')
        ++p;
    return p == pat.size();
}

std::vector<TFoundEntry> ListFolder(const QString &storedFolder, const QString &pattern,
                                    int attributeFilter)
{
    std::vector<TFoundEntry> out;
    const QString folder = ResolvePath(storedFolder);
    QDir dir(folder);
    if (!dir.exists())
        return out;
    // The System flag also brings in dangling links and special files; the former are dropped
    // below when their attributes cannot be read.
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!MatchesWildcard(name, pattern))
            continue;
        const QString full = folder + "/" + name;
        int attr = GetFileAttributes(full);
        if (attr < 0)
            continue; // a dangling link
        // What remains are the special bits the filter lacks. A hidden folder (0x12) with a filter
        // of faDirectory (0x10) leaves 0x02 and is skipped.
        if (attr & (faHidden | faSysFile | faDirectory) & ~attributeFilter)
            continue;
        QFileInfo fi(full);
        out.push_back({name, attr, fi.isDir() ? 0 : fi.size(), fi.lastModified().toLocalTime()});
    }
    // Names that differ only in case fall back to an exact comparison, so their order is fixed
    // too.
    std::sort(out.begin(), out.end(), [](const TFoundEntry &a, const TFoundEntry &b) {
        int c = a.Name.compare(b.Name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.Name < b.Name;
    });
    return out;
}

bool ReadFileBytes(const QString &stored, std::string &out, QString *error, int64_t maxSize)
{
    // Cleared first, and again when reading breaks off, so a failed call leaves out empty.
    out.clear();
    const QString path = ResolvePath(stored);
    int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, ErrorText(path, errno));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        SetError(error, ErrorText(path, S_ISDIR(st.st_mode) ? EISDIR : errno));
        ::close(fd);
        return false;
    }
    // Refuses a large file before anything is read. The loop checks again, because a file may grow
    // meanwhile or report a size smaller than its content.
    if (st.st_size > maxSize) {
        SetError(error, ErrorText(path, EFBIG));
        ::close(fd);
        return false;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The text is made before close, which could change errno.
            SetError(error, ErrorText(path, errno));
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0)
            break;
        if (static_cast<int64_t>(out.size()) + n > maxSize) {
            SetError(error, ErrorText(path, EFBIG));
            ::close(fd);
            out.clear();
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool WriteFileReplacing(const QString &stored, std::string_view bytes, QString *error)
{
    QString path = ResolvePath(stored);
    // A link stays a link: the file it points to is replaced.
    struct stat link;
    if (::lstat(Native(path).constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // For a dangling link the canonical path is empty; path then stays the link itself, and
        // the rename replaces it.
        const QString target = QFileInfo(path).canonicalFilePath();
        if (!target.isEmpty())
            path = target;
    }
    struct stat old;
    const bool exists = StatPath(path, old);
    if (exists && S_ISDIR(old.st_mode)) {
        SetError(error, ErrorText(path, EISDIR));
        return false;
    }
    // The rename needs write permission on the folder only, so a read-only file would be replaced
    // without this test.
    if (exists && !(old.st_mode & S_IWUSR)) {
        SetError(error, ErrorText(path, EACCES));
        return false;
    }
    const int slash = path.lastIndexOf('/');
    // The temporary file must lie in the target's folder, since rename cannot cross file systems.
    const QString folder = slash <= 0 ? QStringLiteral("/") : path.left(slash);
    // A short name of its own, so that a target name near the length limit still fits.
    QByteArray tmpl = Native(folder + "/.tamrie-XXXXXX");
    // mkstemp writes the chosen name into tmpl, and later steps use it from there. The file starts
    // out private to its owner, hence the fchmod below.
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        SetError(error, ErrorText(path, errno));
        return false;
    }
    const QString tmpName = QFile::decodeName(tmpl);
    // Usable only while fd is open. The error number is passed by value, before close and unlink
    // can change errno.
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tmpl.constData());
        SetError(error, ErrorText(path, err));
        return false;
    };
    // A replaced file keeps its permissions; a new one gets the usual default, for example 0666
    // with umask 022 gives 0644. The umask can only be read by setting it, so it is put back at
    // once.
    mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~[] {
        mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }());
    if (::fchmod(fd, mode) != 0)
        return fail(errno);
    if (!WriteAll(fd, bytes))
        return fail(errno);
    // Flushed before the rename, so that after a crash the name does not stand for content that
    // never reached the disk.
    if (::fsync(fd) != 0)
        return fail(errno);
    if (exists) {
        // The rename puts a new file under the old name, so the mark has to be carried over
        // beforehand. Failure to write it does not stop the save.
        int mark = ReadMark(path);
        if (mark >= 0)
            WriteMark(tmpName, mark);
    }
    // A delayed write error may show up only here. fail is not used from now on, as it would close
    // the descriptor a second time.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpl.constData());
        SetError(error, ErrorText(path, err));
        return false;
    }
    // The rename swaps the files in one step: readers see either the old content or the new.
    if (::rename(tmpl.constData(), Native(path).constData()) != 0) {
        int err = errno;
        ::unlink(tmpl.constData());
        SetError(error, ErrorText(path, err));
        return false;
    }
    return true;
}

bool IsSymbolicLink(const QString &stored)
{
    struct stat st;
    return ::lstat(Native(ResolvePath(stored)).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool CopySymbolicLink(const QString &fromStored, const QString &toStored)
{
    const QByteArray from = Native(ResolvePath(fromStored));
    std::vector<char> target(4096);
    for (;;) {
        const ssize_t n = ::readlink(from.constData(), target.data(), target.size());
        if (n < 0)
            return false;
        // readlink cuts a long target without notice and adds no zero, so only a result shorter
        // than the buffer is known to be whole. Otherwise the buffer doubles from 4096 bytes up to
        // 1 MiB.
        if (static_cast<size_t>(n) < target.size()) {
            target[static_cast<size_t>(n)] = 0;
            break;
        }
        if (target.size() >= (size_t(1) << 20))
            return false;
        target.resize(target.size() * 2);
    }
    return ::symlink(target.data(), Native(ResolvePath(toStored)).constData()) == 0;
}

bool NoLinkBelow(const QString &folder, const QString &path)
{
    QString root = folder;
    while (root.size() > 1 && root.endsWith('/'))
        root.chop(1);
    // The added slash keeps "/a/bc" from counting as lying below "/a/b".
    if (!path.startsWith(root == "/" ? root : root + "/"))
        return false;
    const QStringList steps = path.mid(root.size()).split('/', Qt::SkipEmptyParts);
    // The starting folder itself may be a link; only the steps below it are held to the rule.
    int fd = ::open(Native(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT; // nothing below a missing folder exists yet
    bool clear = true;
    for (qsizetype i = 0; i < steps.size() && clear; ++i) {
        const QByteArray step = Native(steps[i]);
        // Refused because ".." would climb back out of the folder.
        if (step == "." || step == "..") {
            clear = false;
            break;
        }
        // The last step is examined but not opened, so it may be a file of any kind or not exist
        // yet.
        if (i + 1 == steps.size()) {
            struct stat st;
            if (::fstatat(fd, step.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                clear = !S_ISLNK(st.st_mode);
            else
                clear = errno == ENOENT;
            break;
        }
        // Each folder is opened relative to the descriptor of the one before, so the steps already
        // checked are not walked again by name.
        const int next = ::openat(fd, step.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            // ENOENT: the rest is made later; ELOOP: a link; ENOTDIR: a file where a folder goes
            // (the write fails there by itself, but no further step can be looked at).
            clear = errno == ENOENT;
            break;
        }
        ::close(fd);
        fd = next;
    }
    ::close(fd);
    return clear;
}

bool DeleteFile(const QString &stored)
{
    const QString path = ResolvePath(stored);
    struct stat st;
    // lstat looks at the entry itself, so a link is removed without touching its target, even when
    // that is a folder.
    if (::lstat(Native(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    // As on Windows, a read-only file is not deleted; callers clear the attribute first.
    if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))
        return false;
    return ::unlink(Native(path).constData()) == 0;
}

bool RemoveDirectory(const QString &stored)
{
    return ::rmdir(Native(ResolvePath(stored)).constData()) == 0;
}

bool RenameFile(const QString &fromStored, const QString &toStored)
{
    const QString from = ResolvePath(fromStored);
    const QString to = ResolvePath(toStored);
    struct stat st;
    if (!StatPath(from, st))
        return false;
    // A change of letter case only is a rename of the same entry.
    if (StatPath(to, st) && from != to)
        return false;
    // In that case the resolved name is the old spelling, so the new one must come from the path
    // as it was passed.
    const QString target = (from == to) ? MapStoredPath(toStored) : to;
    const QString absTarget = target.startsWith('/') ? target : CurrentFolder() + "/" + target;
    // Keep the resolved folder, the name as asked for.
    const QString finalTarget = to.left(to.lastIndexOf('/') + 1) + absTarget.mid(absTarget.lastIndexOf('/') + 1);
    return ::rename(Native(from).constData(), Native(finalTarget).constData()) == 0;
}

bool CopyFile(const QString &fromStored, const QString &toStored, bool failIfExists)
{
    const QString to = ResolvePath(toStored);
    struct stat st;
    if (StatPath(to, st) && (failIfExists || S_ISDIR(st.st_mode)))
        return false;
    std::string bytes;
    // The whole file is held in memory, and the reader's default limit of 1 GiB applies to copies
    // too.
    if (!ReadFileBytes(fromStored, bytes))
        return false;
    if (StatPath(to, st) && !(st.st_mode & S_IWUSR))
        return false;
    // Only the bytes are copied: an existing target keeps its own permissions and mark, and a new
    // one gets the defaults rather than the source's.
    return WriteFileReplacing(to, bytes);
}

} // namespace tamrie
