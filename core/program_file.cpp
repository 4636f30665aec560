#include "core/program_file.h"

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <bit>

#include "core/bank_slots.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/legacy_conversion.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/interfaces/main_window_services.h"
#include "core/program_layout.h"
#include "core/resource_table.h"
#include "core/scene_file.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "platform/app_paths.h"
#include "platform/byte_stream.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace tamrie {

namespace {

// Larger files are no program files; refusing them keeps a stray file from filling memory.
constexpr int64_t MaxProgramFileSize = int64_t(256) << 20;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

ShortString StripTrailingSeparator(const ShortString &folder)
{
    ShortString f = folder;
    if (!f.empty() && IsSeparator(f[f.length() - 1]))
        f.truncate(f.length() - 1);
    return f;
}

// The program's own folder (the installed data folder), with a trailing separator.
ShortString ExecutableFolder() { return ProgramFolderShort(); }

// The resource table, text table and icon names as for a program without sections.
void ResetSections(const QDateTime &fileDate)
{
    TDocument &doc = Document();
    ByteReader none;
    ReadTableSection(doc.ResourceTable, doc.Areas, none, false, fileDate);
    ReadTrailingSections(doc.ResourceTable, doc.Areas, doc.IconNames, none, false, fileDate);
}

} // namespace

void SetProgramModified(bool modified)
{
    Document().ProgramModified = modified;
    ++Document().ProgramRevision;
    EditorServices().SetProgramModified(modified);
}

ShortString ProgramFilePath()
{
    const TDocument &doc = Document();
    return doc.ProgramFolder + doc.ProgramName + ".TPR";
}

void SetProgramPath(const ShortString &path)
{
    TDocument &doc = Document();
    if (path.empty()) {
        doc.ProgramFolder = ToShortString(QDir::currentPath()) + "\\";
        doc.ProgramName.clear();
    } else {
        int cut = -1;
        for (int i = path.length() - 1; i >= 0; --i) {
            if (IsSeparator(path[i]) || path[i] == ':') {
                cut = i;
                break;
            }
        }
        doc.ProgramFolder = path.mid(0, cut + 1);
        doc.ProgramName = path.mid(cut + 1);
        int dot = doc.ProgramName.find('.');
        if (dot >= 0)
            doc.ProgramName.truncate(dot);
    }
    ShortString folder = StripTrailingSeparator(doc.ProgramFolder);
    if (folder.empty() || !DirectoryExistsShort(folder))
        doc.ProgramFolder = ExecutableFolder();
    MainWindowServices().UpdateCaption();
}

std::string ProgramFileBytes()
{
    TDocument &doc = Document();
    TProgramBuffer &p = doc.Program;
    p.magic[0] = 'T';
    p.magic[1] = 'P';
    p.magic[2] = 'R';
    p.version = 3;
    int count = std::clamp<int>(p.count, 0, MaxProgramWords);
    ByteWriter w;
    w.bytes(p.magic, 3).u8(p.version).i16(count);
    for (int i = 0; i < count; ++i)
        w.i32(p[i]);
    WriteTableSection(doc.ResourceTable, doc.Areas, w);
    WriteTrailingSections(doc.IconNames, w);
    return std::move(w.data());
}

bool WriteProgramFile(const ShortString &fileName)
{
    TProgramFileHooks &hooks = ProgramFileHooks();
    if (hooks.ValueIconsSortedByName())
        hooks.SortValueIconsByTag();
    return WriteFileReplacing(ToQString(fileName), ProgramFileBytes());
}

bool SaveProgramFile(const ShortString &fileName)
{
    if (WriteProgramFile(fileName))
        return true;
    QString path = ToQString(fileName);
    if (FileExists(path) && IsReadOnly(path)) {
        if (!AskYesNo(ToQString(GetUiText(3124)), ToQString(GetUiText(3125)), TQuestionKind::FileOperation))
            return false;
        int attributes = GetFileAttributes(path);
        if (attributes >= 0 && SetFileAttributes(path, attributes & ~faReadOnly) && WriteProgramFile(fileName))
            return true;
    }
    // Every failed write is said, not only one after the write-protection question: the
    // program was not saved, and the old file is as it was.
    ShowHostMessage(ToQString(GetUiText(3122)), ToQString(GetUiText(3123)), TMsgIcon::Warning);
    return false;
}

void LoadProgramBytes(const std::string &bytes, const QDateTime &fileDate, TProgramLoadNotes *notes)
{
    TDocument &doc = Document();
    TProgramBuffer &p = doc.Program;
    ByteReader file(bytes);
    TProgramLoadNotes found;

    // The head; a short one is taken as far as it came, with no words.
    uint8_t head[6] = {};
    bool wholeHead = file.read(head, 6); // a short read leaves the reader at the end
    p.magic[0] = static_cast<char>(head[0]);
    p.magic[1] = static_cast<char>(head[1]);
    p.magic[2] = static_cast<char>(head[2]);
    p.version = head[3];
    p.count = 0;
    if (wholeHead) {
        // The buffer holds 32000 words: a larger count (or a negative one, read as the
        // unsigned number it is) keeps 32000 and skips the rest, so the sections stay in place.
        unsigned stored = static_cast<unsigned>(head[4] | (head[5] << 8));
        found.StoredCount = stored;
        unsigned keep = std::min<unsigned>(stored, MaxProgramWords);
        if (stored > static_cast<unsigned>(MaxProgramWords))
            found.CountCut = true;
        unsigned words = static_cast<unsigned>(std::min<size_t>(keep, file.remaining() / 4));
        // The words are stored as they lie in memory on a little-endian machine: read at once.
        file.read(p.words.data(), size_t(words) * sizeof(TIconCode));
        if constexpr (std::endian::native != std::endian::little)
            for (unsigned i = 0; i < words; ++i) {
                const auto w = static_cast<uint32_t>(p[static_cast<int>(i)]);
                p[static_cast<int>(i)] = static_cast<TIconCode>((w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24));
            }
        p.count = static_cast<int16_t>(words);
        if (words < keep)
            file.skip(file.remaining()); // a part of a word is no word
        else if (stored > keep)
            file.skip(std::min<size_t>(file.remaining(), size_t(stored - keep) * 4));
    }

    bool goodHead = p.magic[0] == 'T' && p.magic[1] == 'P' && p.magic[2] == 'R' && p.version >= 1 && p.version <= 3;
    if (!goodHead) {
        found.NotAProgram = true;
        p.magic[0] = 'T';
        p.magic[1] = 'P';
        p.magic[2] = 'R';
        p.version = 3;
        p.count = 0;
        ResetSections(fileDate);
    } else if (p.version == 1) {
        if (!ConvertVersion1Program(p)) {
            ShowConversionFailed();
            p.count = 0;
        }
        ResetSections(fileDate);
    } else {
        // A file that ends where a section would begin is a program without that section; only
        // a section that ends inside itself is cut.
        bool endedBefore = file.atEnd();
        bool whole = ReadTableSection(doc.ResourceTable, doc.Areas, file, true, fileDate);
        if (!whole && !endedBefore)
            found.SectionCut = true;
        endedBefore = file.atEnd();
        whole = ReadTrailingSections(doc.ResourceTable, doc.Areas, doc.IconNames, file, true, fileDate);
        if (!whole && !endedBefore)
            found.SectionCut = true;
    }
    if (notes)
        *notes = found;
}

QString ProgramCutText(const TProgramLoadNotes &notes, const QString &fileName)
{
    if (!notes.Cut())
        return {};
    QStringList parts;
    if (notes.CountCut)
        parts << ToQString(GetUiText(3173)).replace(QStringLiteral("%s"), QString::number(notes.StoredCount));
    if (notes.SectionCut)
        parts << ToQString(GetUiText(3174));
    return DecodeCodePage(GetUiTextLong(3172))
        .replace(QStringLiteral("%s"), fileName)
        .replace(QStringLiteral("%c"), parts.join(QStringLiteral(", ")));
}

void ApplyLegacyFixUps(const QDateTime &fileDate)
{
    TDocument &doc = Document();
    TProgramBuffer &p = doc.Program;
    if (FileDatedUpTo(fileDate, KeyCodeFixUpLimit())) {
        RemapLegacyKeyCodes(p);
        SetProgramModified(true);
    }
    if (FileDatedUpTo(fileDate, ValueBankFixUpLimit()) && !doc.ProgramModified) {
        if (UpgradeValueBankCodes(p))
            SetProgramModified(true);
    }
    if (FileDatedUpTo(fileDate, ScreenCodeFixUpLimit()))
        RemapLegacyScreenCodes();
    if (FileDatedUpTo(fileDate, EmptyLiteralFixUpLimit())) {
        if (ReplaceEmptyLiterals(p) > 0)
            SetProgramModified(true);
        EditorServices().RepaintProgramView();
    }
}

bool LoadProgram(TProgramLoadNotes *notes)
{
    TDocument &doc = Document();
    TEditorServices &editor = EditorServices();
    QDateTime fileDate = QDateTime::currentDateTime();
    QString path = ToQString(ProgramFilePath());
    std::string bytes;
    bool result = false;
    if (notes)
        *notes = TProgramLoadNotes();
    if (!FileExists(path) || !ReadFileBytes(path, bytes, nullptr, MaxProgramFileSize)) {
        doc.Program.count = 0;
        ByteReader none;
        ReadTrailingSections(doc.ResourceTable, doc.Areas, doc.IconNames, none, false, fileDate);
        if (!doc.ProgramName.empty())
            SetProgramModified(true);
    } else {
        QDateTime date = GetFileDate(path);
        if (date.isValid())
            fileDate = date;
        LoadProgramBytes(bytes, fileDate, notes);
        result = true;
    }

    ProgramViewState().resetForLoad();
    editor.SetSelection(0, 0);
    RecomputeProgramLayout();
    FreeBankBitmaps(ProgramBanks());
    LoadProjectScenes();
    editor.RepaintProgramView();
    editor.ResetRunViewState();
    editor.RefreshHelpersIfVisible();

    ApplyLegacyFixUps(fileDate);
    ProgramFileHooks().ResetPaintBankNumbers();
    return result;
}

void RecomputeProgramLayout()
{
    TDocument &doc = Document();
    const TProgramBuffer &p = doc.Program;
    int32_t lastLine = 0;
    int32_t widest = 0;
    int32_t w = 0;
    for (int i = 0; i < p.count; ++i) {
        TIconCode word = p[i] & CodeMask;
        bool last = i == p.count - 1;
        bool breaks = word == EndOfLine || word == LineSplit || (word == HelperHeader && w >= 1);
        if (breaks && !last) {
            ++lastLine;
            w = word == HelperHeader ? 1 : 0;
        } else {
            if (!last)
                w += (IconPixelWidth(word) + 1) / IconCellWidth;
            widest = std::max(widest, w);
        }
    }
    doc.ProgramLastLine = lastLine;
    doc.ProgramWidestLine = std::max(widest, 2);
    TEditorServices &editor = EditorServices();
    const TProgramViewState &view = ProgramViewState();
    editor.ScrollProgramToLine(view.TopLine);
    editor.ScrollProgramToColumn(view.LeftColumn);
    editor.UpdateProgramScrollBars();
}

void ShowConversionFailed()
{
    ShowHostMessage(ToQString(GetUiText(2600)), ToQString(GetUiText(304)), TMsgIcon::Warning);
}

} // namespace tamrie
