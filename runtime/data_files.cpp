#include "runtime/data_files.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/document.h"
#include "core/interfaces/run_host.h"
#include "core/run_flags.h"
#include "core/shared_helpers.h"
#include "interpreter/dispatch.h"
#include "interpreter/file_arguments.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "interpreter/run_support.h"
#include "language/evaluation_errors.h"
#include "language/value_format.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "runtime/data_file_services.h"
#include "runtime/variables.h"

namespace tamrie {

namespace {

ShortString StripQuotes(const ShortString &text)
{
    ShortString t = text;
    if (!t.empty() && t[0] == '"')
        t = t.mid(1);
    if (!t.empty() && t[t.length() - 1] == '"')
        t = t.mid(0, t.length() - 1);
    return t;
}

QString NativePath(const ShortString &name) { return ResolvePath(StripQuotes(name)); }

std::string &RecordData() { return RunValueBuffer().texts[0].chars; }

// Puts byte b at index i of the record data, growing it; the data never passes one block.
void PutData(int32_t i, uint8_t b)
{
    std::string &data = RecordData();
    if (i < 0 || i >= FileBlockSize)
        return;
    if (static_cast<int32_t>(data.size()) <= i)
        data.resize(static_cast<size_t>(i) + 1, '\0');
    data[static_cast<size_t>(i)] = static_cast<char>(b);
}

int64_t SizeOfFile(const ShortString &name)
{
    if (name.empty())
        return -1;
    const QFileInfo info(NativePath(name));
    return info.exists() && info.isFile() ? info.size() : -1;
}

int32_t ClampSize(int64_t size) { return size < 0 ? 0 : (size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size)); }

[[noreturn]] void RaiseCreateError(const ShortString &name, int32_t n)
{
    throw EFileCreateError(StripQuotes(name).view(), n);
}

// Appends count copies of the pattern to file n (created when missing).
void AppendPattern(int32_t n, int64_t count, const char *pattern, int patternSize)
{
    const ShortString name = FileNameOfNumber(n);
    QFile file(NativePath(name));
    if (name.empty() || IsReadOnly(NativePath(name)) || !file.open(QIODevice::WriteOnly | QIODevice::Append))
        RaiseCreateError(name, n);
    char chunk[FileBlockSize];
    const int per = FileBlockSize / patternSize;
    for (int i = 0; i < per; ++i)
        std::memcpy(chunk + i * patternSize, pattern, static_cast<size_t>(patternSize));
    const bool stoppable = RunFlags().RunActive;
    for (int64_t chunks = 1; count > 0; ++chunks) {
        const int64_t items = count < per ? count : per;
        if (file.write(chunk, items * patternSize) != items * patternSize)
            RaiseCreateError(name, n);
        count -= items;
        // Growing a file by hundreds of megabytes takes seconds: a stop ends it between
        // chunks, with the file grown as far as it got.
        if (stoppable && chunks % 256 == 0 && count > 0)
            PumpOrAbort();
    }
}

} // namespace

void CheckFileNumber(int32_t n)
{
    if (n < 0 || n >= FileSlotCount)
        RaiseCodedError(10);
}

TFileSlot &FileSlot(int32_t n)
{
    CheckFileNumber(n);
    TDataFileState &state = DataFileState();
    if (!state.Ready)
        InitDataFilesRunState();
    return state.Slots[static_cast<size_t>(n)];
}

ShortString ResolveFileEntry(int32_t n, int part)
{
    if (n < 0 || n >= FileSlotCount)
        return {};
    ShortString entry;
    if (n == NamedFileSlot) {
        if (RunState().NamedFileEntry)
            entry = *RunState().NamedFileEntry;
    } else {
        entry = Document().ResourceTable.cell(ColumnFiles, n);
    }
    if (part == 2)
        return entry;
    if (entry.empty())
        return part == 1 ? ShortString("t") : ShortString();
    ShortString name;
    int rest = 0;
    if (entry[0] == '"') {
        const int close = entry.find('"', 1);
        name = close < 0 ? entry : entry.mid(0, close + 1);
        rest = close < 0 ? entry.length() : close + 1;
    } else {
        const int blank = entry.find(' ');
        name = blank < 0 ? entry : entry.mid(0, blank);
        rest = blank < 0 ? entry.length() : blank + 1;
    }
    if (part == 1) {
        while (rest < entry.length() && entry[rest] == ' ')
            ++rest;
        const ShortString format = entry.mid(rest, MaxFormatLength);
        return format.empty() ? ShortString("t") : format;
    }
    const bool quoted = !name.empty() && name[0] == '"';
    const ShortString bare = StripQuotes(name);
    bool inFolder = !bare.empty() && bare[0] != '\\' && bare[0] != '/';
    if (inFolder && bare.length() >= 2) {
        const ShortString head = bare.mid(0, 2);
        if (head == "*\\" || head == ".\\" || head == "?\\" || bare[1] == ':')
            inFolder = false;
    }
    ShortString path = inFolder ? Document().ProgramFolder + bare : bare;
    if (quoted)
        path = ShortString("\"") + path;
    return StripQuotes(ExpandPathArgument(path, false));
}

ShortString FileNameOfNumber(int32_t n) { return ResolveFileEntry(n, 0); }
ShortString FileFormatOfNumber(int32_t n) { return ResolveFileEntry(n, 1); }
ShortString RawFileEntryOfNumber(int32_t n) { return ResolveFileEntry(n, 2); }

void ResetFileSlot(int32_t n)
{
    TFileSlot &slot = FileSlot(n);
    slot.Format = FileFormatOfNumber(n);
    slot.Position = 0;
    slot.CachedBlock = -1;
    slot.ValidCount = 0;
    slot.KnownSize = -1;
    slot.Stale = 0;
    slot.ReadOnlyPositioning = 0;
}

void ResetFileSlots()
{
    for (int32_t n = 0; n < FileSlotCount; ++n)
        ResetFileSlot(n);
}

void FreeFileSlotBuffer(int32_t n)
{
    TFileSlot &slot = FileSlot(n);
    slot.Buffer.reset();
    slot.CachedBlock = -1;
    slot.ValidCount = 0;
}

void FreeFileSlots()
{
    for (int32_t n = 0; n < FileSlotCount; ++n)
        FreeFileSlotBuffer(n);
}

void InitDataFilesRunState()
{
    DataFileState().Ready = true;
    ResetFileSlots();
    DataFileState().LastFileRead = 0;
    ClearRecordPosCache();
    // Every run begins with the first file as the current one and no remembered named file.
    FileArgumentState().CurrentFileNumber = 0;
    FileArgumentState().RememberedFileEntry.clear();
}

void FreeDataFilesRunState()
{
    FreeFileSlots();
    FreeRecordPosCache();
    DataFileState().Ready = false;
}

bool FetchFileByte(int32_t n, uint8_t &byte)
{
    TFileSlot &slot = FileSlot(n);
    byte = 0;
    const int32_t pos = slot.Position;
    if (pos < 0)
        return false;
    const int32_t block = pos / FileBlockSize;
    const int32_t offset = pos % FileBlockSize;
    if (slot.CachedBlock != block || slot.Stale || !slot.Buffer) {
        const ShortString name = FileNameOfNumber(n);
        const int64_t size = SizeOfFile(name);
        if (pos >= size)
            return false;
        QFile file(NativePath(name));
        if (!file.open(QIODevice::ReadOnly) || !file.seek(int64_t(block) * FileBlockSize)) {
            EvaluationErrors().ProgramErrorCode = 12;
            RaiseOrRecordRuntimeError(-102);
            return false;
        }
        if (!slot.Buffer)
            slot.Buffer = std::make_unique<std::array<uint8_t, FileBlockSize>>();
        const int64_t got = file.read(reinterpret_cast<char *>(slot.Buffer->data()), FileBlockSize);
        slot.ValidCount = got < 0 ? 0 : static_cast<int32_t>(got);
        std::memset(slot.Buffer->data() + slot.ValidCount, 0, static_cast<size_t>(FileBlockSize - slot.ValidCount));
        slot.CachedBlock = block;
        slot.Stale = 0;
    }
    if (offset >= slot.ValidCount)
        return false;
    byte = (*slot.Buffer)[static_cast<size_t>(offset)];
    slot.Position = pos + 1;
    return true;
}

uint8_t ReadFileByte(int32_t n)
{
    uint8_t b = 0;
    FetchFileByte(n, b);
    return b;
}

void ExtendFileZeros(int32_t n, int32_t count)
{
    TFileSlot &slot = FileSlot(n);
    slot.Position = ClampSize(SizeOfFile(FileNameOfNumber(n)));
    if (count > 0) {
        const char zero = 0;
        AppendPattern(n, count, &zero, 1);
    } else {
        AppendPattern(n, 0, "", 1);
    }
    slot.Position += count > 0 ? count : 0;
    slot.Stale = 1;
}

void ExtendFileLines(int32_t n, int32_t count)
{
    TFileSlot &slot = FileSlot(n);
    slot.Position = ClampSize(SizeOfFile(FileNameOfNumber(n)));
    AppendPattern(n, count > 0 ? count : 0, "\r\n", 2);
    slot.Position += count > 0 ? 2 * count : 0;
    slot.Stale = 1;
}

bool AdvanceFilePos(int32_t n, int32_t count, bool textMode)
{
    TFileSlot &slot = FileSlot(n);
    const int64_t size = SizeOfFile(FileNameOfNumber(n));
    const int64_t target = int64_t(slot.Position) + count;
    if (target <= size) {
        slot.Position = static_cast<int32_t>(target);
        return false;
    }
    const int64_t have = size < 0 ? 0 : size;
    const int64_t missing = target - have;
    slot.Position = ClampSize(have);
    if (!slot.ReadOnlyPositioning && missing > 0) {
        const int32_t m = missing > INT32_MAX ? INT32_MAX : static_cast<int32_t>(missing);
        if (textMode)
            ExtendFileLines(n, m);
        else
            ExtendFileZeros(n, m);
    }
    return true;
}

void UndoCrAtLineEnd(int32_t n, uint8_t ch)
{
    if (ch != 13)
        return;
    TFileSlot &slot = FileSlot(n);
    uint8_t next = 0;
    if (FetchFileByte(n, next) && next != 10)
        slot.Position -= 1;
}

// The byte length of a field letter of fixed size; 0 for a text field (S, T), whose length the
// data decides, and -1 for a letter that is no field.
int32_t FixedFieldLength(int letter)
{
    switch (letter) {
    case 'B': return 1;
    case 'I': case 'W': return 2;
    case 'L': return 4;
    case 'R': return 8;
    case 'S': case 'T': return 0;
    default: return -1;
    }
}

// The byte size of every record of the format: -1 when a text field makes it depend on the
// data, 0 for a format without fields.
int32_t FixedRecordSize(const ShortString &format)
{
    int32_t size = 0;
    for (int i = 0; i < format.length(); ++i) {
        const int32_t length = FixedFieldLength(std::toupper(static_cast<uint8_t>(format[i])));
        if (length == 0)
            return -1;
        size += std::max(length, 0);
    }
    return size;
}

namespace {

// Appends `count` records of the format made of empty fields, as positioning past the end
// makes them one by one (zero bytes for B, I, W, L, R and S, an empty line for T), in one write;
// the file grows at most to the largest position. The position goes behind them.
bool AppendEmptyRecords(int32_t n, const ShortString &format, int32_t count)
{
    TFileSlot &slot = FileSlot(n);
    std::string record;
    for (int i = 0; i < format.length(); ++i) {
        const int letter = std::toupper(static_cast<uint8_t>(format[i]));
        if (letter == 'T')
            record += "\r\n";
        else if (letter == 'S')
            record += '\0';
        else if (FixedFieldLength(letter) > 0)
            record.append(static_cast<size_t>(FixedFieldLength(letter)), '\0');
    }
    if (record.empty() || count <= 0 || slot.ReadOnlyPositioning)
        return false;
    const int64_t room = (INT32_MAX - int64_t(slot.Position)) / static_cast<int64_t>(record.size());
    const int64_t records = std::min<int64_t>(count, room);
    AppendPattern(n, records, record.data(), static_cast<int>(record.size()));
    slot.Position = static_cast<int32_t>(slot.Position + records * static_cast<int64_t>(record.size()));
    slot.Stale = 1;
    return true;
}

// Passes over count records of a format with a text field, field by field, in the file `name`
// of `size` bytes; the size follows where the walk extends the file. The caller resolves the
// path once for a whole walk, as a lookup per record costs more than the record.
bool WalkTextRecords(int32_t n, int32_t count, const ShortString &name, int64_t &size)
{
    TFileSlot &slot = FileSlot(n);
    const ShortString format = slot.Format;
    const bool readOnly = slot.ReadOnlyPositioning != 0;
    bool extended = false;
    for (int32_t r = 0; r < count; ++r) {
        if (slot.Position >= size) {
            // Reading past the end stops there: the records left would all end at the end.
            if (readOnly) {
                slot.Position = ClampSize(size);
                return true;
            }
            // Every record left is made of empty fields: the file grows by all of them at once.
            if (slot.Position == size)
                return AppendEmptyRecords(n, format, count - r) || extended;
        }
        if (r % 256 == 255)
            PumpOrAbort();
        for (int i = 0; i < format.length(); ++i) {
            const int letter = std::toupper(static_cast<uint8_t>(format[i]));
            const int32_t start = slot.Position;
            int32_t length = 0;
            bool text = false;
            switch (letter) {
            case 'B': length = 1; break;
            case 'I': case 'W': length = 2; break;
            case 'L': length = 4; break;
            case 'R': length = 8; break;
            case 'S': {
                uint8_t b = 0;
                while (FetchFileByte(n, b)) {
                    ++length;
                    if (b == 0)
                        break;
                }
                if (length == 0)
                    length = 1;
                break;
            }
            case 'T': {
                text = true;
                uint8_t b = 0;
                while (FetchFileByte(n, b)) {
                    ++length;
                    if (b == 13) {
                        const int32_t before = slot.Position;
                        UndoCrAtLineEnd(n, b);
                        length += slot.Position - before;
                        break;
                    }
                }
                if (length == 0)
                    length = 1;
                break;
            }
            default:
                continue;
            }
            if (int64_t(start) + length <= size) {
                slot.Position = start + length;
                continue;
            }
            slot.Position = start;
            extended = AdvanceFilePos(n, length, text) || extended;
            size = std::max<int64_t>(SizeOfFile(name), 0);
        }
    }
    return extended;
}

} // namespace

bool SkipFileRecords(int32_t n, int32_t count)
{
    TFileSlot &slot = FileSlot(n);
    if (count <= 0)
        return false;
    const int32_t fixedSize = FixedRecordSize(slot.Format);
    if (fixedSize == 0)
        return false;
    if (fixedSize > 0) {
        // Every record moves the position by the same size, so the walk is one step, and a
        // file too short grows by everything missing in one write.
        const int64_t total = int64_t{count} * fixedSize;
        return AdvanceFilePos(n, total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total), false);
    }
    const ShortString name = FileNameOfNumber(n);
    int64_t size = std::max<int64_t>(SizeOfFile(name), 0);
    return WalkTextRecords(n, count, name, size);
}

int32_t FileSizeOfNumber(int32_t n)
{
    CheckFileNumber(n);
    return ClampSize(SizeOfFile(FileNameOfNumber(n)));
}

int32_t CountFileRecords(int32_t n, bool inRecords, bool toEnd)
{
    TFileSlot &slot = FileSlot(n);
    const int32_t size = FileSizeOfNumber(n);
    if (!inRecords)
        return toEnd ? size : slot.Position;
    const int32_t saved = slot.Position;
    const uint8_t savedReadOnly = slot.ReadOnlyPositioning;
    const int32_t end = toEnd ? size : saved;
    const int32_t fixedSize = FixedRecordSize(slot.Format);
    // Records of one size end every fixedSize bytes, the last one cut short or not; a format
    // without field letters moves nothing, so the file is one empty record.
    if (fixedSize > 0)
        return static_cast<int32_t>((int64_t{end} + fixedSize - 1) / fixedSize);
    if (fixedSize == 0)
        return end > 0 ? 1 : 0;
    // Counting only reads: a last record cut short must not grow the file.
    slot.ReadOnlyPositioning = 1;
    slot.Position = 0;
    const ShortString name = FileNameOfNumber(n);
    int64_t fileSize = size;
    int32_t count = 0;
    try {
        while (slot.Position < end) {
            const int32_t before = slot.Position;
            WalkTextRecords(n, 1, name, fileSize);
            ++count;
            if (count % 256 == 1)
                PumpOrAbort();
            if (slot.Position <= before)
                break;
        }
    } catch (...) {
        slot.Position = saved;
        slot.ReadOnlyPositioning = savedReadOnly;
        throw;
    }
    slot.Position = saved;
    slot.ReadOnlyPositioning = savedReadOnly;
    return count;
}

bool IsFileAtEnd(int32_t n)
{
    TFileSlot &slot = FileSlot(n);
    if (!EvaluationErrors().EffectsEnabled)
        return false;
    if (slot.Stale || slot.KnownSize < 0)
        slot.KnownSize = FileSizeOfNumber(n);
    return slot.Position >= slot.KnownSize;
}

void ReadFileText(int32_t n, int32_t &length, bool lineMode)
{
    TFileSlot &slot = FileSlot(n);
    const uint8_t savedReadOnly = slot.ReadOnlyPositioning;
    slot.ReadOnlyPositioning = 1;
    std::string &data = RecordData();
    if (length < 0)
        length = 0;
    data.resize(static_cast<size_t>(length < FileBlockSize ? length : FileBlockSize));
    uint8_t b = 0;
    while (length < MaxFieldText) {
        if (!FetchFileByte(n, b))
            break;
        if ((!lineMode && b == 0) || (lineMode && b == 13)) {
            if (lineMode)
                UndoCrAtLineEnd(n, b);
            break;
        }
        PutData(length, b);
        ++length;
    }
    data.resize(static_cast<size_t>(length));
    slot.ReadOnlyPositioning = savedReadOnly;
}

void ReadFileBytes(int32_t n, int32_t &length, int32_t count)
{
    if (length < 0)
        length = 0;
    RecordData().resize(static_cast<size_t>(length < FileBlockSize ? length : FileBlockSize));
    for (int32_t i = 0; i < count && length < FileBlockSize; ++i) {
        PutData(length, ReadFileByte(n));
        ++length;
    }
}

double ReadFileRecordNumber(int32_t n, int32_t &length)
{
    TFileSlot &slot = FileSlot(n);
    if (!EvaluationErrors().EffectsEnabled)
        return 0.0;
    EvaluationErrors().TrappedErrorNumber = 0;
    const int32_t start = length < 0 ? 0 : length;
    const ShortString format = slot.Format;
    TRunValueBuffer &buffer = RunValueBuffer();
    for (int i = 0; i < format.length(); ++i) {
        const uint8_t letter = static_cast<uint8_t>(format[i]);
        switch (std::toupper(letter)) {
        case 'B': case 'I': case 'W': case 'L': case 'R':
            ReadFileBytes(n, length, FormatLetterSize(letter));
            break;
        case 'S': case 'T':
            ReadFileText(n, length, std::toupper(letter) == 'T');
            buffer.kind = "s";
            if (format.length() > 1 && length < FileBlockSize)
                PutData(length++, 0);
            break;
        default:
            if (length < FileBlockSize)
                PutData(length++, letter);
            break;
        }
    }
    WatchPanel().RefreshWatchPanel(-1);
    if (format.empty())
        return 0.0;
    const std::string &data = RecordData();
    uint8_t raw[8] = {};
    for (int i = 0; i < 8; ++i) {
        const size_t at = static_cast<size_t>(start + i);
        raw[i] = at < data.size() ? static_cast<uint8_t>(data[at]) : 0;
    }
    switch (std::toupper(static_cast<uint8_t>(format[0]))) {
    case 'I': { int16_t v; std::memcpy(&v, raw, 2); return v; }
    case 'W': { uint16_t v; std::memcpy(&v, raw, 2); return v; }
    case 'L': { int32_t v; std::memcpy(&v, raw, 4); return v; }
    case 'R': { double v; std::memcpy(&v, raw, 8); return v; }
    default: return raw[0];
    }
}

bool SeekFileRecord(int32_t n, int32_t record, int32_t field, int32_t offset)
{
    TFileSlot &slot = FileSlot(n);
    const ShortString name = FileNameOfNumber(n);
    bool extended = false;
    if (record == 0 && field == 0 && offset == 0 && SizeOfFile(name) <= 0)
        extended = true;
    int32_t current = 0;
    if (slot.Stale) {
        slot.Position = 0;
        DropRecordPosCache(name);
    } else {
        slot.Position = FindRecordPosCache(name, record, current);
    }
    if (record > current)
        extended = SkipFileRecords(n, record - current) || extended;
    StoreRecordPosCache(name, record, slot.Position);
    const ShortString format = slot.Format;
    if (format.length() > 1) {
        int at = 0;
        for (int32_t f = 0; f < field; ++f) {
            at = NextFormatLetter(format, at, 1);
            slot.Format = format.mid(at - 1, 1);
            extended = SkipFileRecords(n, 1) || extended;
        }
        slot.Format = format;
        if (offset > 0)
            extended = AdvanceFilePos(n, offset, false) || extended;
    } else if (field > 0) {
        extended = AdvanceFilePos(n, field, false) || extended;
    }
    slot.Format = format;
    return extended;
}

ShortString FindFreeTempName(const ShortString &folder)
{
    ShortString base = folder;
    if (!base.empty() && base[base.length() - 1] != '\\' && base[base.length() - 1] != '/')
        base += '\\';
    for (int i = 0; i <= 9999; ++i) {
        const ShortString candidate = base + ShortString("temp" + std::to_string(i));
        if (!PathExists(ToQString(candidate)))
            return candidate;
    }
    return base + ShortString("temp10000");
}

namespace {

// The length of the record at the slot's position, without extending the file.
int32_t RecordLengthAtPosition(int32_t n)
{
    TFileSlot &slot = FileSlot(n);
    const int32_t start = slot.Position;
    const uint8_t savedReadOnly = slot.ReadOnlyPositioning;
    slot.ReadOnlyPositioning = 1;
    SkipFileRecords(n, 1);
    const int32_t length = slot.Position - start;
    slot.Position = start;
    slot.ReadOnlyPositioning = savedReadOnly;
    return length;
}

ShortString FolderOf(const ShortString &path)
{
    int cut = -1;
    for (int i = 0; i < path.length(); ++i)
        if (path[i] == '\\' || path[i] == '/')
            cut = i;
    return cut < 0 ? ShortString() : path.mid(0, cut + 1);
}

} // namespace

void RewriteFileViaTemp(int32_t n, const uint8_t *data, int32_t count, bool recordMode,
                        TRewriteOperation operation)
{
    TFileSlot &slot = FileSlot(n);
    const ShortString name = FileNameOfNumber(n);
    if (name.empty())
        RaiseCreateError(name, n);
    const QString target = NativePath(name);
    const int64_t size = SizeOfFile(name);
    const int64_t position = slot.Position < 0 ? 0 : slot.Position;
    int64_t skip = 0;
    if (operation != RewriteInsert)
        skip = recordMode ? RecordLengthAtPosition(n) : 1;
    const ShortString tempName = FindFreeTempName(FolderOf(name));
    const QString tempPath = NativePath(tempName);
    if (IsReadOnly(target))
        RaiseCreateError(name, n);
    QFile temp(tempPath);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        RaiseCreateError(tempName, n);
    bool ok = true;
    QFile old(target);
    const bool haveOld = size >= 0 && old.open(QIODevice::ReadOnly);
    if (size > 0 && !haveOld) {
        temp.close();
        QFile::remove(tempPath);
        EvaluationErrors().ProgramErrorCode = 12;
        RaiseOrRecordRuntimeError(-102);
        return;
    }
    char chunk[FileBlockSize];
    const bool stoppable = RunFlags().RunActive;
    bool stopped = false;
    int64_t chunks = 0;
    auto copy = [&](int64_t bytes) {
        while (ok && !stopped && bytes > 0) {
            const int64_t want = bytes < FileBlockSize ? bytes : FileBlockSize;
            const int64_t got = old.read(chunk, want);
            if (got <= 0)
                break;
            ok = temp.write(chunk, got) == got;
            bytes -= got;
            if (stoppable && ++chunks % 256 == 0) {
                RunHost().ProcessMessages();
                stopped = !RunFlags().RunActive;
            }
        }
    };
    if (haveOld)
        copy(position < size ? position : size);
    if (haveOld && skip > 0)
        old.skip(skip);
    if (operation != RewriteDelete && count > 0)
        ok = ok && temp.write(reinterpret_cast<const char *>(data), count) == count;
    if (haveOld)
        copy(size);
    ok = ok && temp.flush();
    temp.close();
    old.close();
    if (stopped) {
        // Stopped while copying a large file: the old file stays as it was.
        QFile::remove(tempPath);
        throw ERunAborted();
    }
    if (!ok) {
        // Nothing of the old file has been touched.
        QFile::remove(tempPath);
        RaiseCreateError(tempName, n);
    }
    // The new file takes the old one's place in one step: until then the old file stays whole,
    // and when the rename fails both remain for the user.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target).constData()) != 0)
        RaiseCreateError(name, n);
    slot.Stale = 1;
    slot.KnownSize = -1;
}

void DeleteFileOfNumber(int32_t n)
{
    CheckFileNumber(n);
    const ShortString name = FileNameOfNumber(n);
    if (!name.empty())
        DeleteFile(NativePath(name));
    FileSlot(n).Stale = 1;
}

void ReadTypedFileValueText(int32_t n, uint8_t letter)
{
    if (!EvaluationErrors().EffectsEnabled)
        return;
    EvaluationErrors().TrappedErrorNumber = 0;
    int32_t length = 0;
    RecordData().clear();
    const int upper = std::toupper(letter);
    if (upper == 'S' || upper == 'T') {
        ReadFileText(n, length, upper == 'T');
        return;
    }
    if (upper != 'B' && upper != 'I' && upper != 'W' && upper != 'L' && upper != 'R') {
        ReadFileText(n, length, false);
        return;
    }
    const int size = FormatLetterSize(letter);
    uint8_t raw[8] = {};
    for (int i = 0; i < size; ++i)
        raw[i] = ReadFileByte(n);
    std::string text;
    switch (upper) {
    case 'B': text = std::to_string(raw[0]); break;
    case 'I': { int16_t v; std::memcpy(&v, raw, 2); text = std::to_string(v); break; }
    case 'W': { uint16_t v; std::memcpy(&v, raw, 2); text = std::to_string(v); break; }
    case 'L': { int32_t v; std::memcpy(&v, raw, 4); text = std::to_string(v); break; }
    default: { double v; std::memcpy(&v, raw, 8); text = ApplyValueFormat(".", v).str(); break; }
    }
    RecordData() = text;
}

void FormatBinaryRecord(const ShortString &templ)
{
    const std::string data = RecordData();
    size_t at = 0;
    auto byte = [&]() -> uint8_t { return at < data.size() ? static_cast<uint8_t>(data[at++]) : (++at, 0); };
    std::string text;
    for (int i = 0; i < templ.length() && text.size() < 255; ++i) {
        const uint8_t letter = static_cast<uint8_t>(templ[i]);
        const int upper = std::toupper(letter);
        uint8_t raw[8] = {};
        switch (upper) {
        case 'B': text += std::to_string(byte()); break;
        case 'I': { raw[0] = byte(); raw[1] = byte(); int16_t v; std::memcpy(&v, raw, 2); text += std::to_string(v); break; }
        case 'W': { raw[0] = byte(); raw[1] = byte(); uint16_t v; std::memcpy(&v, raw, 2); text += std::to_string(v); break; }
        case 'L': { for (int k = 0; k < 4; ++k) raw[k] = byte(); int32_t v; std::memcpy(&v, raw, 4); text += std::to_string(v); break; }
        case 'R': { for (int k = 0; k < 8; ++k) raw[k] = byte(); double v; std::memcpy(&v, raw, 8); text += RealToText(v).str(); break; }
        case 'S': case 'T':
            while (at < data.size()) {
                const uint8_t c = static_cast<uint8_t>(data[at++]);
                if (c == 0 || c == 13)
                    break;
                text += static_cast<char>(c);
            }
            break;
        default:
            text += static_cast<char>(letter);
            ++at;
            break;
        }
    }
    if (text.size() > 255)
        text.resize(255);
    RecordData() = text;
}

void ExpandRecordLineBreaks()
{
    std::string &data = RecordData();
    std::string out;
    out.reserve(data.size() + 8);
    for (char c : data) {
        out += c;
        if (c == '\r')
            out += '\n';
    }
    if (out.size() > static_cast<size_t>(MaxStringValueLength))
        out.resize(static_cast<size_t>(MaxStringValueLength));
    data = std::move(out);
}

ShortString TempFileNameIn(const ShortString &folder, const ShortString &prefix)
{
    ShortString base = folder;
    if (!base.empty() && base[base.length() - 1] != '\\' && base[base.length() - 1] != '/')
        base += '/';
    for (int i = 0; i < 10000; ++i) {
        const ShortString candidate = base + prefix + ShortString(std::to_string(i) + ".tmp");
        QFile file(NativePath(candidate));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        if (!QFileInfo(NativePath(base)).isDir())
            break;
    }
    return {};
}

} // namespace tamrie
