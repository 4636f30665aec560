#include "core/project_package.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

#include "core/document.h"
#include "core/ui_text.h"
#include "core/zip_archive.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/state.h"

namespace tamrie {

QString FileNamePart(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString FolderPart(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.left(cut + 1);
}

namespace {

QString WithSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// ".EXT" in capitals (with its point), empty for a name without one.
QString UpperExtension(const QString &path)
{
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

QString ChangeExtension(const QString &path, const QString &ext)
{
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return FolderPart(path) + (dot < 0 ? name : name.left(dot)) + ext;
}

bool Excluded(const QString &name)
{
    const QString ext = UpperExtension(name);
    return ext == QLatin1String(".TZAP") || ext == QLatin1String(".ZIP") || ext == QLatin1String(".EXE");
}

constexpr int FindFiles = faReadOnly | faArchive | faDirectory;

void ListInside(const QString &folder, std::vector<QString> &out)
{
    for (const TFoundEntry &e : ListFolder(folder, QStringLiteral("*.*"), FindFiles)) {
        const QString path = folder + e.Name;
        if (e.Attributes & faDirectory) {
            if (e.Name.startsWith(QLatin1Char('.')))
                continue;
            out.push_back(path);
            ListInside(path + QLatin1Char('/'), out);
        } else if (!Excluded(e.Name)) {
            out.push_back(path);
        }
    }
}

QString ProgramFolderNative()
{
    return WithSlash(ResolvePath(Document().ProgramFolder));
}

QString UiText(int n) { return ToQString(GetUiText(n)); }

// More than any real project holds.
constexpr uint64_t PackageSizeCeiling = 512ull * 1024 * 1024;

} // namespace

std::vector<QString> ListProjectFiles()
{
    std::vector<QString> out;
    const TDocument &doc = Document();
    if (doc.ProgramName.empty())
        return out;
    const QString folder = ProgramFolderNative();
    const QString mask = ToQString(doc.ProgramName) + QStringLiteral("*.*");
    for (const TFoundEntry &e : ListFolder(folder, mask, FindFiles)) {
        const QString path = folder + e.Name;
        if (e.Attributes & faDirectory) {
            if (e.Name.startsWith(QLatin1Char('.')))
                continue;
            out.push_back(path);
            ListInside(path + QLatin1Char('/'), out);
        } else if (!Excluded(e.Name)) {
            out.push_back(path);
        }
    }
    return out;
}

std::string ProjectRelativeName(const QString &path)
{
    const QString folder = ProgramFolderNative();
    QString rest;
    if (!folder.isEmpty() && path.left(folder.size()).compare(folder, Qt::CaseInsensitive) == 0)
        rest = path.mid(folder.size());
    else
        rest = FileNamePart(path);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return EncodeCodePage(rest);
}

QString GetTempPathText() { return WithSlash(QDir::tempPath()); }

TPackResult PackProjectPackage(const QString &archiveName)
{
    TPackResult result;
    const QString archive = QFileInfo(ResolvePath(archiveName)).absoluteFilePath();
    const std::vector<QString> files = ListProjectFiles();
    // The package is written beside the old one and takes its place only when whole, so a
    // failed pack leaves the old package as it was. The name ends in ".zip", so no project list
    // ever takes a left-over for a project file.
    const QString partial = archive + QStringLiteral(".new.zip");
    QFile::remove(partial);
    TZipFile zip(partial, false);
    result.Status = zip.status();
    if (result.Status == ZipOk) {
        for (const QString &file : files) {
            // Folders are listed for the e-mail and upload lists; the archive holds files.
            if (QFileInfo(file).isDir())
                continue;
            // The archive itself is recognised by the file, not by the spelling of its name.
            if (QFileInfo(file).absoluteFilePath() == archive)
                continue;
            zip.AddFile(file, ProjectRelativeName(file), 9, ZipDeflated);
            if (zip.status() != ZipOk) {
                result.FailedFiles.push_back(file);
                if (result.Status == ZipOk)
                    result.Status = zip.status();
            } else {
                ++result.FilesPacked;
            }
        }
    }
    const int closed = zip.Close();
    if (result.Status == ZipOk && closed != ZipOk)
        result.Status = closed;
    if (result.Status == ZipOk && std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(archive).constData()) != 0)
        result.Status = ZipTargetFailed;
    if (result.Status != ZipOk)
        QFile::remove(partial);
    return result;
}

namespace {

// The folder of the last send; it goes with its package when replaced or released.
struct TSendingFolder {
    std::unique_ptr<QTemporaryDir> Folder;
};

QString Formatted(int text, const QString &value)
{
    QString out = UiText(text);
    out.replace(QStringLiteral("%s"), value);
    return out;
}

} // namespace

TSendingPackage PackProjectForSending()
{
    RemoveSendingFolder();
    TSendingPackage result;
    const QString name = ToQString(Document().ProgramName) + QStringLiteral(".tzap");
    const QString cannotPack = Formatted(3128, name);
    const QString temp = GetTempPathText();
    // A new folder of mode 0700 under a random name: no other user can read the project, nor
    // put a file of his own where the mail program will look.
    auto folder = std::make_unique<QTemporaryDir>(temp + QStringLiteral("tamrie-XXXXXX"));
    if (!folder->isValid()) {
        result.Failure = cannotPack + QLatin1Char('\n') + Formatted(3130, temp);
        return result;
    }
    const QString package = folder->filePath(name);
    const TPackResult packed = PackProjectPackage(package);
    if (!packed.ok()) {
        result.Failure = cannotPack;
        if (!packed.FailedFiles.empty())
            result.Failure += QLatin1Char('\n') +
                              Formatted(3129, DecodeCodePage(ProjectRelativeName(packed.FailedFiles.front())));
        return result;
    }
    Current<TSendingFolder>().Folder = std::move(folder);
    result.Path = package;
    return result;
}

void ReportSendingPackFailure(const TSendingPackage &package)
{
    ShowHostMessage(package.Failure, UiText(1), TMsgIcon::Error);
}

void RemoveSendingFolder() { Current<TSendingFolder>().Folder.reset(); }

uint64_t PackageSizeLimit(const QString &targetFolder)
{
    uint64_t limit = PackageSizeCeiling;
    const QStorageInfo disk(ResolvePath(targetFolder));
    if (disk.isValid() && disk.bytesAvailable() >= 0)
        limit = std::min(limit, static_cast<uint64_t>(disk.bytesAvailable()));
    // A file past the process's file-size limit would end the program half-way.
    rlimit files{};
    if (getrlimit(RLIMIT_FSIZE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        limit = std::min(limit, static_cast<uint64_t>(files.rlim_cur));
    return limit;
}

TUnpackResult UnpackProjectPackage(QString &path, const QString &targetFolder)
{
    const QString archive = path;
    const QString folder = WithSlash(targetFolder);
    path.clear();
    TUnzipFile unzip(archive);
    // An archive that cannot be opened has no entries: a package without a program. One whose
    // directory breaks off half-way, or whose entries do not hold what they declare, is
    // refused before anything is written.
    // A zip64 archive the reader fails on is not damaged: its form is one we do not read.
    const TUnpackResult refused = unzip.Zip64Form() ? TUnpackResult::Unsupported : TUnpackResult::Damaged;
    if (unzip.status() != ZipOk)
        return unzip.Count() > 0 || unzip.Zip64Form() ? refused : TUnpackResult::Unpacked;
    switch (unzip.CheckEntries(PackageSizeLimit(folder))) {
    case ZipOk: break;
    case ZipTooLarge: return TUnpackResult::TooLarge;
    default: return refused;
    }

    // Every entry as extraction will write it; an empty name is an entry it refuses.
    std::vector<QString> targets(static_cast<size_t>(unzip.Count()));
    for (int i = 0; i < unzip.Count(); ++i)
        targets[static_cast<size_t>(i)] = unzip.TargetPath(i, folder, true);

    const QString likeArchive = ChangeExtension(FileNamePart(archive), QStringLiteral(".TPR"));
    QString chosen;
    for (const QString &name : targets) {
        if (name.isEmpty() || name.endsWith(QLatin1Char('/')) || UpperExtension(name) != QLatin1String(".TPR"))
            continue;
        if (chosen.isEmpty() || FileNamePart(name).compare(likeArchive, Qt::CaseInsensitive) == 0)
            chosen = name;
    }

    // A link already lying in the folder would take an entry outside it, where nobody was asked
    // about anything: such a package is not written at all (and looked at again as each entry
    // is written, below).
    const QString root = ResolvePath(folder);
    const auto throughLink = [&](const QString &target) {
        return !target.isEmpty() && !NoLinkBelow(root, target.endsWith(QLatin1Char('/')) ? target.chopped(1) : target);
    };
    if (std::any_of(targets.begin(), targets.end(), throughLink)) {
        unzip.Close();
        return TUnpackResult::WriteFailed;
    }

    // Every entry is looked at before anything is written, so a Cancel leaves every file as it
    // was.
    bool overwrites = false;
    for (const QString &name : targets)
        if (!name.isEmpty() && !name.endsWith(QLatin1Char('/')) && QFileInfo::exists(name)) {
            overwrites = true;
            break;
        }
    if (overwrites) {
        QString project = FileNamePart(chosen.isEmpty() ? archive : chosen);
        const qsizetype dot = project.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            project.truncate(dot);
        TMessageRequest request;
        request.Caption = UiText(3115);
        request.Text = Formatted(3121, project);
        request.Buttons = TMsgButtons::OkCancel;
        request.Icon = TMsgIcon::Question;
        request.Kind = TQuestionKind::FileOperation;
        if (CurrentHost().Message(request) != TMsgAnswer::Ok) {
            unzip.Close();
            return TUnpackResult::Declined;
        }
    }

    // What this unpacking made, so that a package that fails half-way is taken back out. Files
    // it replaced keep their new, whole contents.
    std::vector<QString> madeFiles;
    std::vector<QString> madeFolders;
    const auto takeBack = [&] {
        unzip.Close();
        for (auto f = madeFiles.rbegin(); f != madeFiles.rend(); ++f)
            QFile::remove(*f);
        for (auto d = madeFolders.rbegin(); d != madeFolders.rend(); ++d)
            QDir().rmdir(*d);
    };
    for (int i = 0; i < unzip.Count(); ++i) {
        const QString &target = targets[static_cast<size_t>(i)];
        if (target.isEmpty())
            continue; // a name that leaves the folder is never written
        // The folders it makes, deepest first.
        std::vector<QString> newFolders;
        const QString made = target.endsWith(QLatin1Char('/')) ? target.chopped(1) : QFileInfo(target).path();
        for (QString up = made; up.size() > root.size() && !QFileInfo::exists(up); up = QFileInfo(up).path())
            newFolders.push_back(up);
        // A link put there since the look above.
        if (throughLink(target)) {
            takeBack();
            return TUnpackResult::WriteFailed;
        }
        const bool existed = QFileInfo::exists(target);
        unzip.ExtractTo(i, target, true);
        madeFolders.insert(madeFolders.end(), newFolders.rbegin(), newFolders.rend());
        if (unzip.status() != ZipOk) {
            const bool writeFailed = unzip.status() == ZipTargetFailed;
            takeBack();
            return writeFailed ? TUnpackResult::WriteFailed : refused;
        }
        if (!existed && !target.endsWith(QLatin1Char('/')))
            madeFiles.push_back(target);
    }
    unzip.Close();
    path = chosen;
    return TUnpackResult::Unpacked;
}

bool ResolveProjectPackage(const QString &fileName, QString &programPath, bool tryPacked, QString *refusal)
{
    if (refusal)
        refusal->clear();
    const QString ext = UpperExtension(fileName);
    const bool packed = ext == QLatin1String(".ZIP") || ext == QLatin1String(".TZAP");
    if (!packed && !(ext.isEmpty() && tryPacked)) {
        programPath = fileName;
        return true;
    }
    QString archive = fileName;
    if (ext.isEmpty()) {
        archive = fileName + QStringLiteral(".zip");
        if (!FileExists(archive))
            archive = fileName + QStringLiteral(".tzap");
    }
    if (!FileExists(archive)) {
        programPath = ChangeExtension(fileName, QStringLiteral(".tpr"));
        return true;
    }
    QString target = WithSlash(QFileInfo(ResolvePath(archive)).absolutePath());
    {
        QTemporaryFile probe(target + QStringLiteral("TMPXXXXXX"));
        if (!probe.open())
            target = GetTempPathText();
    }
    QString found = ResolvePath(archive);
    const TUnpackResult result = UnpackProjectPackage(found, target);
    if (result == TUnpackResult::Unpacked && !found.isEmpty()) {
        programPath = found;
        return true;
    }
    const QString name = FileNamePart(fileName);
    int text = 327;
    switch (result) {
    case TUnpackResult::Damaged: text = 3134; break;
    case TUnpackResult::TooLarge: text = 3135; break;
    case TUnpackResult::WriteFailed: text = 3136; break;
    case TUnpackResult::Unsupported: text = 3171; break;
    case TUnpackResult::Declined:
        // The person chose it; only a run nobody watches is told.
        if (refusal)
            *refusal = Formatted(3137, name);
        return false;
    }
    TMessageRequest request;
    request.Caption = UiText(13);
    request.Text = Formatted(text, name);
    request.Buttons = TMsgButtons::Ok;
    request.Icon = TMsgIcon::Error;
    if (refusal)
        *refusal = request.Text;
    CurrentHost().Message(request);
    return false;
}

} // namespace tamrie
