#include "fuzz/fuzz_targets.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/bank_file.h"
#include "core/bank_slots.h"
#include "core/bmp_file.h"
#include "core/document.h"
#include "core/program_file.h"
#include "core/scene.h"
#include "core/scene_file.h"
#include "core/scene_preview.h"
#include "core/settings.h"
#include "core/zip_archive.h"
#include "editor/program_fragment.h"
#include "mainwindow/server_form.h"
#include "paint/picture_clipboard.h"
#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "runtime/picture_files.h"
#include "runtime/variable_files.h"

namespace tamrie::fuzz {

namespace {

std::string Bytes(const uint8_t *data, size_t size) { return {reinterpret_cast<const char *>(data), size}; }

// A finding must stop the fuzzer even in a build without sanitizers.
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// One folder for the files the readers that take a file name are given; it lives as long as
// the process.
const QTemporaryDir &Scratch()
{
    static const QTemporaryDir dir;
    Require(dir.isValid());
    return dir;
}

// The bytes written as the file `name` of the scratch folder; its path.
QString WriteScratch(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = Scratch().filePath(name);
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Require(file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) == static_cast<qint64>(size));
    return path;
}

ShortString Short(const QString &path) { return ToShortString(path); }

QByteArray ReadWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void ProgramFile(const uint8_t *data, size_t size)
{
    TCurrent<TDocument>::Scoped document;
    TProgramLoadNotes notes;
    // A date after every legacy fix-up, so that the bytes alone decide what is loaded.
    LoadProgramBytes(Bytes(data, size), QDateTime(QDate(2020, 1, 1), QTime(12, 0)), &notes);
    Require(Document().Program.count <= 32000);
}

void VariableFile(const uint8_t *data, size_t size)
{
    std::vector<TVarFileRecord> records;
    if (!DecodeVariableFile(Bytes(data, size), records))
        return;
    std::vector<TVarFileRecord> again;
    Require(DecodeVariableFile(BlockVariableStream(EncodeVariableRecords(records)), again));
    Require(again.size() == records.size());
}

void BankFile(const uint8_t *data, size_t size)
{
    const QString path = WriteScratch(QStringLiteral("fuzz.B01"), data, size);
    for (int mode = 0; mode <= 2; ++mode) {
        TPaper paper;
        try {
            ReadBankFile(paper, Short(path), mode, [] { return 0; });
        } catch (const EImageFileError &) {
        }
        Require(paper.Picture.width() == BankWidth && paper.Picture.height() == BankHeight);
    }
    TBankSlot slot;
    LoadBankBitmap(Short(Scratch().filePath(QStringLiteral("fuzz"))), 1, slot);
    if (slot.Picture)
        Require(slot.Picture->width() == BankWidth && slot.Picture->height() == BankHeight);
}

void BmpFile(const uint8_t *data, size_t size)
{
    const QString path = WriteScratch(QStringLiteral("fuzz.bmp"), data, size);
    TPaper paper;
    try {
        ImportBmpIntoPaper(paper, Short(path), true);
    } catch (const EImageFileError &) {
    }
    Require(paper.Picture.width() == BankWidth && paper.Picture.height() == BankHeight);
    TLoadedPicture picture;
    if (LoadPictureFile(Short(path), picture) == TPictureLoadResult::Ok)
        Require(picture.Picture.width() <= MaxPictureSide && picture.Picture.height() <= MaxPictureSide);
}

void SceneFile(const uint8_t *data, size_t size)
{
    TCurrent<TDocument>::Scoped document;
    const QString path = WriteScratch(QStringLiteral("fuzz.S01"), data, size);
    TSceneRecord record;
    if (ReadSceneFile(Short(path).view(), record) == TSceneFileResult::Ok) {
        for (TIconCode cell : record.cells)
            Require(cell == EmptySceneCell || (cell >= 0 && cell < 200000));
    }
    TRaster canvas;
    try {
        Require(LoadScenePreview(Short(path), canvas));
        Require(canvas.width() == SceneColumns * BankItemWidth && canvas.height() == SceneRows * BankItemHeight);
    } catch (const EScenePreviewNotFound &) {
    }
}

void SettingsFile(const uint8_t *data, size_t size)
{
    const QString path = WriteScratch(QStringLiteral("fuzz.ini"), data, size);
    const ShortString folder("/opt/tamrie/");
    TSettings first;
    ReadSettings(first, TIniFile(path), folder);
    // What was read, written and read again is what was read.
    const QString written = Scratch().filePath(QStringLiteral("written.ini"));
    const QString again = Scratch().filePath(QStringLiteral("again.ini"));
    QFile::remove(written);
    QFile::remove(again);
    {
        TIniFile file(written);
        WriteSettings(file, first, folder);
    }
    TSettings second;
    ReadSettings(second, TIniFile(written), folder);
    {
        TIniFile file(again);
        WriteSettings(file, second, folder);
    }
    Require(ReadWhole(written) == ReadWhole(again));
}

void ZipPackage(const uint8_t *data, size_t size)
{
    const QString path = WriteScratch(QStringLiteral("fuzz.zip"), data, size);
    // The target lies one folder deep, so that an entry that climbs out of it is seen.
    QDir box(Scratch().filePath(QStringLiteral("box")));
    box.removeRecursively();
    Require(QDir().mkpath(box.filePath(QStringLiteral("target"))));
    {
        TUnzipFile archive(path);
        for (int i = 0; i < archive.Count(); ++i) {
            Require(archive.Items(i).index == i);
            archive.Extract(i, box.filePath(QStringLiteral("target")), true);
            archive.Extract(i, box.filePath(QStringLiteral("target")), false);
        }
        archive.Close();
    }
    const QStringList outside = box.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    Require(outside == QStringList{QStringLiteral("target")});
    QDirIterator inside(box.filePath(QStringLiteral("target")), QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                       QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
    while (inside.hasNext()) {
        inside.next();
        // Links could lead out of the target; an archive never makes one.
        Require(!inside.fileInfo().isSymLink());
    }
    box.removeRecursively();
}

void ProgramClipboard(const uint8_t *data, size_t size)
{
    TCurrent<TDocument>::Scoped document;
    TProgramFragment fragment;
    if (!ParseClipboardBlock(std::span<const uint8_t>(data, size), fragment))
        return;
    Require(fragment.Codes.size() <= static_cast<size_t>(MaxProgramWords));
    if (!FragmentFitsProgram(fragment))
        return;
    // The room the paste writes into.
    ProgramBuffer().count = static_cast<int16_t>(fragment.Codes.size());
    InsertFragment(fragment, 0);
}

void ClipboardItem(const uint8_t *data, size_t size)
{
    const QByteArray block(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<TClipboardItem> item = DecodeItemBlock(block);
    if (item)
        Require(item->Picture.width() == BankItemWidth && item->Picture.height() == BankItemHeight);
}

void ServerForm(const uint8_t *data, size_t size)
{
    TFormDescription form;
    const TFormParse result = ParseFormDescription(Bytes(data, size), form);
    Require(result == TFormParse::NoItems || result == TFormParse::Items || result == TFormParse::SyntaxError);
    Require(form.Items.size() <= MaxFormItems);
    for (const TFormItem &item : form.Items) {
        Require(item.MaxLen <= MaxFormMaxLen && item.Lines <= MaxFormLines);
        for (bool withValues : {false, true})
            Require(SplitFormList(item.List, withValues).size() <= MaxFormListEntries + 1);
    }
}

} // namespace tamrie::fuzz
