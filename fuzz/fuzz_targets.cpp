#include "fuzz/fuzz_targets.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/bank_file.h"
#include "core/bank_slots.h"
#include "core/bmp_file.h"
#include "core/document.h"
#include "core/program_file.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "core/scene_file.h"
#include "core/scene_preview.h"
#include "core/settings.h"
#include "core/project_package.h"
#include "core/zip_archive.h"
#include "editor/command_palette.h"
#include "editor/program_fragment.h"
#include "interpreter/file_arguments.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "language/evaluation_errors.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menu_model.h"
#include "mainwindow/server_form.h"
#include "paint/picture_clipboard.h"
#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "runtime/data_file_services.h"
#include "runtime/data_files.h"
#include "runtime/picture_files.h"
#include "runtime/variable_files.h"
#include "runtime/variables.h"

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

    // The start-up's own keys, within their limits: the recent list and the window's place.
    const TIniFile file(path);
    const std::vector<std::pair<std::string, std::string>> history = file.ReadSectionValues("History");
    const int count = file.ReadInteger("History", "Count", DefaultHistoryCount);
    const std::vector<ShortString> recent = RecentListFromHistory(history, count);
    Require(recent.size() <= history.size() && recent.size() <= static_cast<size_t>(std::max(count, 0)));
    for (const auto &[w, h] : {std::pair{800, 600}, std::pair{1920, 1080}, std::pair{1, 1}}) {
        const TMainPlacement p = ReadMainPlacement(file, w, h);
        Require(p.Width >= 0 && p.Width <= w && p.Height >= 0 && p.Height <= std::max(0, h - 20));
        Require(p.Left >= 30 - p.Width && p.Left <= std::max(30 - p.Width, w - 30));
        Require(p.Top >= 0 && p.Top <= std::max(0, h - 50));
        Require(p.CommandPanelLevel >= 0 && p.CommandPanelLevel <= 2);
        Require(LimitPaletteRows(p.CommandPanelRows, p.CommandPanelLevel) <= 9);
    }
}

namespace {

// Every file below folder (links too) and the bytes they hold.
uint64_t BytesBelow(const QString &folder, int &files)
{
    uint64_t bytes = 0;
    files = 0;
    QDirIterator inside(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
    while (inside.hasNext()) {
        inside.next();
        // Links could lead out of the target; an archive never makes one.
        Require(!inside.fileInfo().isSymLink());
        if (inside.fileInfo().isFile()) {
            ++files;
            bytes += static_cast<uint64_t>(inside.fileInfo().size());
        }
    }
    return bytes;
}

} // namespace

void ZipPackage(const uint8_t *data, size_t size)
{
    const QString path = WriteScratch(QStringLiteral("fuzz.zip"), data, size);
    // The targets lie one folder deep, so that an entry that climbs out of them is seen.
    QDir box(Scratch().filePath(QStringLiteral("box")));
    box.removeRecursively();
    const QString target = box.filePath(QStringLiteral("target"));
    const QString flat = box.filePath(QStringLiteral("flat"));
    Require(QDir().mkpath(target) && QDir().mkpath(flat));
    const uint64_t limit = PackageSizeLimit(target);

    // Unpacked as the program unpacks a package it is given: a refused one leaves nothing, an
    // accepted one no more than its directory declares, and the program chosen is one written.
    uint64_t declared = 0;
    bool accepted = false;
    {
        TUnzipFile archive(path);
        for (int i = 0; i < archive.Count(); ++i)
            Require(archive.Items(i).index == i);
        accepted = archive.Count() > 0 && archive.status() == ZipOk && archive.CheckEntries(limit) == ZipOk;
        for (int i = 0; accepted && i < archive.Count(); ++i)
            declared += archive.Items(i).size;
        Require(!accepted || declared <= limit);
    }
    QString program = path;
    const TUnpackResult result = UnpackProjectPackage(program, target);
    int files = 0;
    const uint64_t written = BytesBelow(target, files);
    if (result == TUnpackResult::Unpacked) {
        Require(written <= declared);
        Require(program.isEmpty() || (program.startsWith(target + QLatin1Char('/')) && QFileInfo(program).isFile()));
    } else {
        Require(result != TUnpackResult::Declined); // nothing was there to overwrite
        Require(files == 0 && program.isEmpty());
    }

    // Entry by entry through the wrapper, without their folders, once the directory holds.
    if (accepted) {
        TUnzipFile archive(path);
        for (int i = 0; i < archive.Count(); ++i)
            archive.Extract(i, flat, false);
        archive.Close();
        Require(BytesBelow(flat, files) <= declared);
    }
    const QStringList outside = box.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    Require(outside == (QStringList{QStringLiteral("flat"), QStringLiteral("target")}));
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


namespace {

// The run state the data-file readers use, fresh for one input: a running program whose
// folder is the scratch folder and whose first file entry names the data file.
struct TDataFileRun {
    TCurrent<TDocument>::Scoped document;
    TCurrent<TEvaluationErrors>::Scoped errors;
    TCurrent<TDataFileState>::Scoped files;
    TCurrent<TRecordPosCacheState>::Scoped cache;
    TCurrent<TFileArgumentState>::Scoped fileArguments;
    TCurrent<TRunState>::Scoped runState;
    TCurrent<TVariablesState>::Scoped variables;
    TCurrent<TRunFlags>::Scoped flags;

    explicit TDataFileRun(const std::string &format)
    {
        EvaluationErrors().EffectsEnabled = 1;
        RunFlags().RunActive = true;
        Document().ProgramFolder = Short(Scratch().path() + QStringLiteral("/"));
        Document().ResourceTable.cell(ColumnFiles, 0) = ShortString("fuzz.dat " + format);
    }
};

// The format letters a first line of the bytes gives, without what would end the entry's
// format early (blanks, quotes, control bytes); the rest of the bytes is the file. Bytes without
// such a line are a text file.
std::string SplitDataFileInput(const std::string &bytes, std::string &file)
{
    const size_t end = bytes.find('\n');
    if (end == std::string::npos || end > MaxFormatLength) {
        file = bytes;
        return {};
    }
    std::string format;
    for (size_t i = 0; i < end; ++i) {
        const auto c = static_cast<uint8_t>(bytes[i]);
        if (c > ' ' && c != '"' && c != 0x7f)
            format += static_cast<char>(c);
    }
    file = bytes.substr(end + 1);
    return format;
}

bool HasFieldLetter(const ShortString &format)
{
    for (int i = 0; i < format.length(); ++i)
        if (std::strchr("BIWLRST", std::toupper(static_cast<uint8_t>(format[i]))))
            return true;
    return false;
}

} // namespace

void DataFile(const uint8_t *data, size_t size)
{
    std::string file;
    const std::string format = SplitDataFileInput(Bytes(data, size), file);
    const QString path = WriteScratch(QStringLiteral("fuzz.dat"), reinterpret_cast<const uint8_t *>(file.data()),
                                      file.size());
    TDataFileRun run(format);
    const auto fileSize = static_cast<int32_t>(file.size());
    const ShortString letters = FileSlot(0).Format;
    try {
        Require(CountFileRecords(0, false, true) == fileSize);
        const int32_t count = CountFileRecords(0, true, true);
        Require(count >= 0 && count <= std::max(fileSize, 1));

        // Walking record by record ends at the end, each record moving the position on.
        SeekFileRecord(0, 0, 0, 0);
        for (int32_t walked = 0; !IsFileAtEnd(0); ++walked) {
            Require(walked <= fileSize);
            const int32_t before = FileSlot(0).Position;
            int32_t length = 0;
            ReadFileRecordNumber(0, length);
            Require(RunValueBuffer().texts[0].chars.size() <= static_cast<size_t>(FileBlockSize));
            if (FileSlot(0).Position <= before)
                break;
        }
        // And field by field, as a program reading typed values does.
        ResetFileSlot(0);
        for (int32_t walked = 0; !IsFileAtEnd(0) && walked <= fileSize; ++walked) {
            const int32_t before = FileSlot(0).Position;
            for (int i = 0; i < letters.length(); ++i)
                ReadTypedFileValueText(0, static_cast<uint8_t>(letters[i]));
            Require(RunValueBuffer().texts[0].chars.size() <= static_cast<size_t>(MaxFieldText));
            if (FileSlot(0).Position <= before)
                break;
        }

        // Far records by read-only positioning stay inside the file and leave it as it was.
        ResetFileSlot(0);
        FileSlot(0).ReadOnlyPositioning = 1;
        const int32_t records[] = {0, 1, count - 1, count, count + 1, INT32_MAX / 2, INT32_MAX - 1, INT32_MAX};
        const int32_t fields[] = {0, 1, letters.length() - 1, letters.length() + 1};
        const int32_t offsets[] = {0, 3, INT32_MAX};
        for (int32_t record : records) {
            if (record < 0)
                continue;
            for (int32_t field : fields)
                for (int32_t offset : offsets) {
                    SeekFileRecord(0, record, std::max(field, 0), offset);
                    Require(FileSlot(0).Position >= 0 && FileSlot(0).Position <= fileSize);
                }
            if (record >= count && count > 0 && HasFieldLetter(letters)) {
                SeekFileRecord(0, record, 0, 0);
                Require(FileSlot(0).Position == fileSize);
            }
        }
        Require(ReadWhole(path).size() == fileSize);

        // Positioning a little past the end grows the file by those few records only.
        ResetFileSlot(0);
        SeekFileRecord(0, count + 2, 0, 0);
        const int32_t emptyRecords = 3 * 8 * MaxFormatLength;
        Require(ReadWhole(path).size() <= fileSize + emptyRecords);
        Require(CountFileRecords(0, true, true) <= fileSize + emptyRecords);
    } catch (const EProgramError &) {
    }
}

} // namespace tamrie::fuzz
