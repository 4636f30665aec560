#include "core/project_package.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>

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

bool UnpackProjectPackage(QString &path, const QString &targetFolder)
{
    const QString archive = path;
    const QString folder = WithSlash(targetFolder);
    TUnzipFile unzip(archive);
    const QString likeArchive = ChangeExtension(FileNamePart(archive), QStringLiteral(".TPR"));

    QString chosen;
    for (int i = 0; i < unzip.Count(); ++i) {
        QString name = folder + DecodeCodePage(unzip.Items(i).name);
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (UpperExtension(name) != QLatin1String(".TPR"))
            continue;
        if (chosen.isEmpty() || FileNamePart(name).compare(likeArchive, Qt::CaseInsensitive) == 0)
            chosen = name;
    }

    // Every entry is looked at before anything is written, so a Cancel leaves every file as it
    // was.
    bool overwrites = false;
    for (int i = 0; i < unzip.Count() && !overwrites; ++i) {
        QString name = folder + DecodeCodePage(unzip.Items(i).name);
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        overwrites = FileExists(name);
    }
    if (overwrites) {
        QString project = FileNamePart(chosen.isEmpty() ? archive : chosen);
        const qsizetype dot = project.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            project.truncate(dot);
        TMessageRequest request;
        request.Caption = UiText(3115);
        request.Text = UiText(3121).replace(QStringLiteral("%s"), project);
        request.Buttons = TMsgButtons::OkCancel;
        request.Icon = TMsgIcon::Question;
        request.Kind = TQuestionKind::FileOperation;
        if (CurrentHost().Message(request) != TMsgAnswer::Ok) {
            unzip.Close();
            path.clear();
            return false;
        }
    }
    for (int i = 0; i < unzip.Count(); ++i)
        unzip.Extract(i, folder, true);
    unzip.Close();
    path = chosen;
    return true;
}

bool ResolveProjectPackage(const QString &fileName, QString &programPath, bool tryPacked)
{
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
    if (!UnpackProjectPackage(found, target))
        return false;
    if (!found.isEmpty()) {
        programPath = found;
        return true;
    }
    TMessageRequest request;
    request.Caption = UiText(13);
    request.Text = UiText(327).replace(QStringLiteral("%s"), FileNamePart(fileName));
    request.Buttons = TMsgButtons::Ok;
    request.Icon = TMsgIcon::Error;
    CurrentHost().Message(request);
    return false;
}

} // namespace tamrie
