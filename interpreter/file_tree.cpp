#include "interpreter/file_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "core/file_confirm.h"
#include "core/run_flags.h"
#include "interpreter/file_arguments.h"
#include "interpreter/run_errors.h"
#include "interpreter/error_trapping.h"
#include "language/evaluation_errors.h"
#include "language/value_format.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/locale_settings.h"

namespace tamrie {

namespace {

constexpr int SearchAttributes = 55;
// Folder trees deeper than this are not followed (damaged file systems loop).
constexpr int MaxTreeDepth = 64;

ShortString Unquoted(const ShortString &text)
{
    ShortString t = text;
    if (!t.empty() && t[0] == '"')
        t = t.mid(1);
    if (!t.empty() && t[t.length() - 1] == '"')
        t = t.mid(0, t.length() - 1);
    return t;
}

// Quotes removed and a trailing separator dropped.
QString TreePath(const ShortString &path)
{
    ShortString p = Unquoted(path);
    while (p.length() > 1 && (p[p.length() - 1] == '\\' || p[p.length() - 1] == '/'))
        p = p.mid(0, p.length() - 1);
    return ToQString(p);
}

QString Join(const QString &folder, const QString &name) { return folder + "/" + name; }

// A walk goes down into real folders only: a link to a folder may lead outside the tree (a
// delete would empty a folder nobody named) or back into it (a walk without end).
bool WalksInto(const QString &folder) { return DirectoryExists(folder) && !IsSymbolicLink(folder); }

void FileError(int32_t number)
{
    EvaluationErrors().ProgramErrorCode = 12;
    RaiseOrRecordRuntimeError(number);
}

// The folder and pattern of a path that names no existing entry.
void SplitPattern(const QString &path, QString &folder, QString &pattern)
{
    QString p = path;
    p.replace('\\', '/');
    const int cut = p.lastIndexOf('/');
    folder = cut < 0 ? QString(".") : (cut == 0 ? QString("/") : p.left(cut));
    pattern = cut < 0 ? p : p.mid(cut + 1);
}

// A walk over a large tree takes long: one that a running program started stops at any entry
// when the person stops the run.
void StopCheck(bool stoppable)
{
    if (stoppable)
        PumpOrAbort();
}

int64_t SizeOf(const QString &path, bool withSubfolders, int32_t mask, int depth, bool stoppable)
{
    StopCheck(stoppable);
    if (DirectoryExists(path)) {
        if (depth > MaxTreeDepth)
            return 0;
        int64_t sum = 0;
        for (const TFoundEntry &e : ListFolder(path, "*", SearchAttributes)) {
            const QString child = Join(path, e.Name);
            if (e.Attributes & faDirectory) {
                if (withSubfolders && WalksInto(child))
                    sum += SizeOf(child, true, mask, depth + 1, stoppable);
            } else {
                sum += SizeOf(child, false, mask, depth + 1, stoppable);
            }
        }
        return sum;
    }
    const int attributes = GetFileAttributes(path);
    if (!AttributesMatch(attributes < 0 ? 0xFFFF : attributes, mask))
        return 0;
    QString folder, pattern;
    SplitPattern(path, folder, pattern);
    for (const TFoundEntry &e : ListFolder(folder, pattern, SearchAttributes))
        if (!(e.Attributes & faDirectory))
            return e.Size;
    return 0;
}

int32_t CountEntries(const QString &path, bool withSubfolders, int what, int32_t mask, int depth, bool stoppable)
{
    StopCheck(stoppable);
    const int attributes = GetFileAttributes(path);
    if (attributes >= 0 && (attributes & faDirectory)) {
        int32_t count = (what & 2) && AttributesMatch(attributes, mask) ? 1 : 0;
        if (depth > MaxTreeDepth)
            return count;
        for (const TFoundEntry &e : ListFolder(path, "*", SearchAttributes)) {
            const QString child = Join(path, e.Name);
            if (!(e.Attributes & faDirectory))
                count += CountEntries(child, withSubfolders, what, mask, depth + 1, stoppable);
            else if (!withSubfolders)
                count += (what & 2) ? 1 : 0;
            else if (WalksInto(child))
                count += CountEntries(child, true, what, mask, depth + 1, stoppable);
            else // a link to a folder counts as one folder, without what lies behind it
                count += (what & 2) && AttributesMatch(e.Attributes, mask) ? 1 : 0;
        }
        return count;
    }
    if (attributes < 0)
        return 0;
    return (what & 1) && AttributesMatch(attributes, mask) ? 1 : 0;
}

// A link goes as a link: what it points to stays as it was. It is matched by what it points to
// (a dangling one as a plain file); its own mode is never changed, as that would change the
// mode of what it points to.
void DeleteLink(const QString &path, int attributes, int32_t mask, bool noConfirm)
{
    if (!AttributesMatch(attributes < 0 ? faArchive : attributes, mask))
        return;
    if (!noConfirm && !ConfirmFileOperation(ToShortString(path), foDelete))
        return;
    DeleteFile(path);
}

void DeleteTreeAt(const QString &path, int32_t mask, bool noConfirm, int depth, bool stoppable)
{
    StopCheck(stoppable);
    if (depth > MaxTreeDepth)
        return;
    const int attributes = GetFileAttributes(path);
    if (IsSymbolicLink(path)) {
        DeleteLink(path, attributes, mask, noConfirm);
        return;
    }
    if (attributes >= 0 && (attributes & faDirectory)) {
        for (const TFoundEntry &e : ListFolder(path, "*", SearchAttributes))
            DeleteTreeAt(Join(path, e.Name), mask, noConfirm, depth + 1, stoppable);
        if (AttributesMatch(attributes, mask)) {
            try {
                DeleteEmptyFolder(ToShortString(path), noConfirm);
            } catch (const EProgramError &) {
                // Folders that cannot be removed stay; the rest of the tree is gone.
            }
        }
        return;
    }
    if (attributes < 0) {
        QString folder, pattern;
        SplitPattern(path, folder, pattern);
        if (pattern.isEmpty() || !DirectoryExists(folder))
            return;
        for (const TFoundEntry &e : ListFolder(folder, pattern, SearchAttributes))
            DeleteTreeAt(Join(folder, e.Name), mask, noConfirm, depth + 1, stoppable);
        return;
    }
    if (AttributesMatch(attributes, mask))
        DeleteFileConfirmed(ToShortString(path), noConfirm);
}

// Whether path is folder itself or lies inside it.
bool IsInside(const QString &path, const QString &folder)
{
    const QString a = QDir::cleanPath(QFileInfo(ResolvePath(path)).absoluteFilePath());
    const QString b = QDir::cleanPath(QFileInfo(ResolvePath(folder)).absoluteFilePath());
    return a == b || a.startsWith(b + "/");
}

// The copy of a link is a link to the same place: the tree copied holds what the tree holds,
// and a later walk over the copy is no more led outside than one over the tree. An entry already
// there is replaced as a file copy replaces one; a folder there cannot be, as for a file.
void CopyLinkAt(const QString &to, const QString &from, bool noConfirm)
{
    if (WalksInto(to)) {
        FileError(-102);
        return;
    }
    if (PathExists(to) || IsSymbolicLink(to)) {
        if (!noConfirm && !ConfirmFileOperation(ToShortString(to), foOverwrite))
            return;
        DeleteFile(to);
    }
    if (!CopySymbolicLink(from, to))
        FileError(-102);
}

void CopyTreeAt(const QString &target, const QString &source, int32_t mask, bool noConfirm, int depth,
                bool stoppable)
{
    StopCheck(stoppable);
    if (depth > MaxTreeDepth)
        return;
    const int attributes = GetFileAttributes(source);
    auto copyEntry = [&](const QString &folder, const TFoundEntry &e) {
        const QString from = Join(folder, e.Name);
        if (IsSymbolicLink(from)) {
            if (AttributesMatch(e.Attributes, mask))
                CopyLinkAt(Join(target, e.Name), from, noConfirm);
        } else if (e.Attributes & faDirectory) {
            const QString to = Join(target, e.Name);
            // A link already standing where the folder goes would take the copy elsewhere.
            if (IsSymbolicLink(to)) {
                FileError(-102);
                return;
            }
            if (AttributesMatch(e.Attributes, mask))
                ForceDirectories(to);
            CopyTreeAt(to, from, mask, noConfirm, depth + 1, stoppable);
        } else {
            CopyFileContents(ToShortString(Join(target, e.Name)), ToShortString(from), noConfirm);
        }
    };
    if (attributes >= 0 && (attributes & faDirectory)) {
        for (const TFoundEntry &e : ListFolder(source, "*", SearchAttributes))
            copyEntry(source, e);
        return;
    }
    if (attributes < 0) {
        QString folder, pattern;
        SplitPattern(source, folder, pattern);
        if (pattern.isEmpty() || !DirectoryExists(folder))
            return;
        for (const TFoundEntry &e : ListFolder(folder, pattern, SearchAttributes))
            copyEntry(folder, e);
        return;
    }
    if (AttributesMatch(attributes, mask))
        CopyFileContents(ToShortString(Join(target, QFileInfo(MapStoredPath(source)).fileName())),
                         ToShortString(source), noConfirm);
}

} // namespace

bool AttributesMatch(int32_t attributes, int32_t mask)
{
    const uint32_t a = static_cast<uint32_t>(attributes) & 0xFFFF;
    const uint32_t low = static_cast<uint32_t>(mask) & 0xFFFF;
    const uint32_t high = (static_cast<uint32_t>(mask) >> 16) & 0xFFFF;
    return ((((~a) ^ high) | low) & 0xFFFF) == 0xFFFF;
}

bool IsFolderEntry(int32_t attributes, bool wantFolder) { return ((attributes & faDirectory) != 0) == wantFolder; }

ShortString FileAttributesText(const ShortString &path)
{
    const int attributes = GetFileAttributes(TreePath(path));
    if (attributes < 0) {
        FileError(-106);
        return {};
    }
    ShortString text;
    for (int i = 0; i < 5; ++i)
        text += (attributes & AttributeLetterBits[i]) ? AttributeLetters[i] : '.';
    return text;
}

int64_t FolderSize(const ShortString &path, bool withSubfolders, int32_t mask)
{
    return SizeOf(TreePath(path), withSubfolders, mask, 0, RunFlags().RunActive);
}

int32_t CountFolderEntries(const ShortString &path, bool withSubfolders, int what, int32_t mask)
{
    return CountEntries(TreePath(path), withSubfolders, what, mask, 0, RunFlags().RunActive);
}

void DeleteFileConfirmed(const ShortString &path, bool noConfirm)
{
    const ShortString bare = Unquoted(path);
    if (!noConfirm && !ConfirmFileOperation(bare, foDelete))
        return;
    const QString p = ToQString(bare);
    SetFileAttributes(p, 0);
    DeleteFile(p);
}

void DeleteEmptyFolder(const ShortString &path, bool noConfirm)
{
    const QString p = TreePath(path);
    if (CountFolderEntries(ToShortString(p), false, 3, AnyAttributes) != 1)
        return;
    if (!noConfirm && !ConfirmFileOperation(ToShortString(p), foDelete))
        return;
    SetFileAttributes(p, 0);
    if (!RemoveDirectory(p))
        FileError(-105);
}

void DeleteTree(const ShortString &path, int32_t mask, bool noConfirm)
{
    DeleteTreeAt(TreePath(path), mask, noConfirm, 0, RunFlags().RunActive);
}

void CopyTree(const ShortString &target, const ShortString &source, int32_t mask, bool noConfirm)
{
    const QString to = TreePath(target);
    const QString from = TreePath(source);
    // A copy into the folder itself or below it would copy its own copies without end.
    if (DirectoryExists(from) && IsInside(to, from))
        RaiseCodedError(13);
    CopyTreeAt(to, from, mask, noConfirm, 0, RunFlags().RunActive);
}

void CopyFileContents(const ShortString &target, const ShortString &source, bool noConfirm)
{
    const QString to = ToQString(Unquoted(target));
    const QString from = ToQString(Unquoted(source));
    if (FileExists(to) && !noConfirm && !ConfirmFileOperation(Unquoted(target), foOverwrite))
        return;
    QFile in(ResolvePath(from));
    if (!FileExists(from) || !in.open(QIODevice::ReadOnly)) {
        FileError(-102);
        return;
    }
    if (IsInside(to, from) && QFileInfo(ResolvePath(to)).absoluteFilePath() == QFileInfo(ResolvePath(from)).absoluteFilePath())
        return; // a file copied onto itself is already there
    const int attributes = GetFileAttributes(from);
    const QDateTime date = GetFileDate(from);
    if (FileExists(to)) {
        SetFileAttributes(to, 0);
        DeleteFile(to);
    }
    QFile out(ResolvePath(to));
    if (!out.open(QIODevice::WriteOnly)) {
        FileError(-102);
        return;
    }
    char block[4096];
    bool ok = true;
    for (;;) {
        const int64_t got = in.read(block, sizeof block);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got > 0 && out.write(block, got) != got) {
            ok = false;
            break;
        }
        if (got < static_cast<int64_t>(sizeof block))
            break;
    }
    out.close();
    in.close();
    if (!ok) {
        FileError(-102);
        return;
    }
    if (date.isValid())
        SetFileDate(to, date);
    if (attributes >= 0)
        SetFileAttributes(to, attributes & ~faDirectory);
}

double DateTimeToValue(const QDateTime &time)
{
    if (!time.isValid())
        return 0;
    const QDate epoch(1899, 12, 30);
    const double days = static_cast<double>(epoch.daysTo(time.date()));
    return days + time.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime ValueToDateTime(double value)
{
    if (!(value == value) || value > 3e6 || value < -7e5)
        return {};
    const double whole = value >= 0 ? static_cast<double>(static_cast<int64_t>(value))
                                    : -static_cast<double>(static_cast<int64_t>(-value));
    const int64_t days = static_cast<int64_t>(whole);
    double fraction = value - whole;
    if (fraction < 0)
        fraction = -fraction;
    int ms = static_cast<int>(fraction * 86400000.0 + 0.5);
    if (ms >= 86400000)
        ms = 86400000 - 1;
    return QDateTime(QDate(1899, 12, 30).addDays(days), QTime::fromMSecsSinceStartOfDay(ms));
}

double FileDateTimeOfPath(const ShortString &path)
{
    if (!EvaluationErrors().EffectsEnabled)
        return 0;
    const QString p = TreePath(path);
    if (PathExists(p))
        return DateTimeToValue(GetFileDate(p));
    QString folder, pattern;
    SplitPattern(p, folder, pattern);
    for (const TFoundEntry &e : ListFolder(folder, pattern, SearchAttributes))
        return DateTimeToValue(e.Modified);
    return 0;
}

ShortString FormatDateTimeText(int maxLength, double dateTime)
{
    const QDateTime t = ValueToDateTime(dateTime);
    if (!t.isValid())
        return ShortString("???").mid(0, maxLength);
    const char sep = LocaleSettings().TimeSeparator;
    char clock[32];
    std::snprintf(clock, sizeof clock, " %2d%c%02d%c%02d", t.time().hour(), sep, t.time().minute(), sep,
                  t.time().second());
    ShortString text = FormatDateText(t.date().year(), t.date().month(), t.date().day()) + clock;
    return text.mid(0, maxLength);
}

} // namespace tamrie
