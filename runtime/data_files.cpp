/*
 * Gives a running program byte-level access to its numbered files through one slot each, holding
 * the format, the position and a cached block. A file-table entry is split into name and format
 * letters; FetchFileByte reads at the slot's position, and the text, byte and record readers build
 * on it, collecting into the shared record buffer. Files are opened for a single block read or
 * append and closed again, so code that appends marks the slot stale to force a fresh read. Slots
 * have to be prepared before use, which FileSlot does on first access.
 */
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
#include "interpreter/step_loop.h"
#include "interpreter/file_arguments.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "interpreter/error_trapping.h"
#include "language/evaluation_errors.h"
#include "language/value_format.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "runtime/data_file_services.h"
#include "runtime/data_file_parts.h"
#include "runtime/variables.h"
#include "runtime/watch_panel.h"

namespace tamrie {

namespace {

// Takes off a quote at either end independently, so an entry with an unclosed quote still gives a
// usable name. A lone quote is gone after the first step, which is why emptiness is tested again.
ShortString StripQuotes(const ShortString &text)
{
    ShortString t = text;
    if (!t.empty() && t[0] == '"')
        t = t.mid(1);
    if (!t.empty() && t[t.length() - 1] == '"')
        t = t.mid(0, t.length() - 1);
    return t;
}

// Puts byte b at index i of the record data, growing it; the data never passes one block.
void PutData(int32_t i, uint8_t b)
{
    std::string &data = RecordData();
    // A byte outside the block is dropped without an error, and the callers advance their own
    // length, so they keep it within the block themselves.
    if (i < 0 || i >= FileBlockSize)
        return;
    if (static_cast<int32_t>(data.size()) <= i)
        data.resize(static_cast<size_t>(i) + 1, '\0');
    data[static_cast<size_t>(i)] = static_cast<char>(b);
}

} // namespace

QString NativePath(const ShortString &name) { return ResolvePath(StripQuotes(name)); }

// The buffer is shared by all files and by the run's value text: a record read here overwrites
// what the previous read left.
std::string &RecordData() { return RunValueBuffer().texts[0].chars; }

// An empty name, a missing file and a folder all give -1. Readers rely on this: any position from
// 0 up then counts as past the end.
int64_t SizeOfFile(const ShortString &name)
{
    if (name.empty())
        return -1;
    const QFileInfo info(NativePath(name));
    return info.exists() && info.isFile() ? info.size() : -1;
}

// Slot positions are 32-bit, so larger sizes are capped at INT32_MAX; the -1 of a missing file
// becomes 0.
int32_t ClampSize(int64_t size) { return size < 0 ? 0 : (size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size)); }

// Used for a missing name, a read-only file, a failed open and a short write alike.
[[noreturn]] void RaiseCreateError(const ShortString &name, int32_t n)
{
    throw EFileCreateError(StripQuotes(name).view(), n);
}

// Appends count copies of the pattern to file n (created when missing).
void AppendPattern(int32_t n, int64_t count, const char *pattern, int patternSize)
{
    const ShortString name = FileNameOfNumber(n);
    QFile file(NativePath(name));
    // Append mode creates a missing file, so a call with count 0 still has an effect: it leaves an
    // empty file behind.
    if (name.empty() || IsReadOnly(NativePath(name)) || !file.open(QIODevice::WriteOnly | QIODevice::Append))
        RaiseCreateError(name, n);
    char chunk[FileBlockSize];
    // One block is tiled with the pattern and written repeatedly. With CR LF it holds 2048 pairs,
    // so a count of 5000 goes out as 2048, 2048 and 904.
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

void CheckFileNumber(int32_t n)
{
    if (n < 0 || n >= FileSlotCount)
        RaiseCodedError(10);
}

// The reference points into the state's fixed array, so it stays usable while the slot is reset in
// place.
TFileSlot &FileSlot(int32_t n)
{
    CheckFileNumber(n);
    TDataFileState &state = DataFileState();
    if (!state.Ready)
        PrepareFileSlots();
    return state.Slots[static_cast<size_t>(n)];
}

void PrepareFileSlots()
{
    // Set before the reset: ResetFileSlot goes through FileSlot, which would call this function
    // again without end if the flag were still false.
    DataFileState().Ready = true;
    ResetFileSlots();
    DataFileState().LastFileRead = 0;
    ClearRecordPosCache();
    FileArgumentState().CurrentFileNumber = 0;
    FileArgumentState().RememberedFileEntry.clear();
}

ShortString ResolveFileEntry(int32_t n, int part)
{
    if (n < 0 || n >= FileSlotCount)
        return {};
    ShortString entry;
    // This slot has its entry in the run state instead of the resource table; with none set the
    // entry is empty.
    if (n == NamedFileSlot) {
        if (RunState().NamedFileEntry)
            entry = *RunState().NamedFileEntry;
    } else {
        entry = Document().ResourceTable.cell(ColumnFiles, n);
    }
    if (part == 2)
        return entry;
    // An empty entry still has the format "t", but its name is empty, so reads find no byte and
    // appending raises the create error.
    if (entry.empty())
        return part == 1 ? ShortString("t") : ShortString();
    ShortString name;
    int rest = 0;
    // A quoted name may contain blanks: "my file.txt" R has its closing quote at 12, and the
    // format is taken from 14 after the blank. Unquoted, data.txt IL splits at the first blank
    // into data.txt and IL. Without a closing quote the whole entry is the name and the format
    // falls back to "t".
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
    // The program folder goes only before relative names. A leading slash or backslash, a drive
    // colon in second place, or one of the prefixes below keeps the name as written.
    bool inFolder = !bare.empty() && bare[0] != '\\' && bare[0] != '/';
    if (inFolder && bare.length() >= 2) {
        const ShortString head = bare.mid(0, 2);
        if (head == "*\\" || head == ".\\" || head == "?\\" || bare[1] == ':')
            inFolder = false;
    }
    ShortString path = inFolder ? Document().ProgramFolder + bare : bare;
    // Only the opening quote is put back, for ExpandPathArgument to see; the final StripQuotes
    // removes it if it is still there.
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
    // The buffer stays allocated; -1 matches no block number, so the next read loads it afresh.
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

// Drops only the cache. Position and format are kept, and the next FetchFileByte allocates the
// block again.
void FreeFileSlotBuffer(int32_t n)
{
    TFileSlot &slot = FileSlot(n);
    slot.Buffer.reset();
    slot.CachedBlock = -1;
    slot.ValidCount = 0;
}

bool FetchFileByte(int32_t n, uint8_t &byte)
{
    TFileSlot &slot = FileSlot(n);
    byte = 0;
    const int32_t pos = slot.Position;
    if (pos < 0)
        return false;
    // Position 5000 lies in block 1 at offset 904. Sequential reads open the file once per 4096
    // bytes.
    const int32_t block = pos / FileBlockSize;
    const int32_t offset = pos % FileBlockSize;
    if (slot.CachedBlock != block || slot.Stale || !slot.Buffer) {
        const ShortString name = FileNameOfNumber(n);
        const int64_t size = SizeOfFile(name);
        if (pos >= size)
            return false;
        QFile file(NativePath(name));
        if (!file.open(QIODevice::ReadOnly) || !file.seek(int64_t(block) * FileBlockSize)) {
            // If the error is recorded rather than thrown, the caller gets false with byte 0 and
            // an unmoved position.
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
    // The last block is usually short; bytes behind ValidCount are zero fill, not file content.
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
    // Starts from the old end, wherever the slot stood, so that adding the appended size below
    // leaves the position at the new end.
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

// Works like ExtendFileZeros, but count is in lines of two bytes each: 3 lines move the position
// on by 6.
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
    // Landing exactly on the end is still inside. With size 100, position 90 and count 15 the
    // target is 105, so 5 bytes are missing. A missing file has size -1, so even target 0 gives
    // true, though nothing is missing and no file is created.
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
    // The fetch has already moved past the next byte, so only a byte other than LF is given back.
    // At the end of the file nothing was fetched and the position must not step back.
    if (FetchFileByte(n, next) && next != 10)
        slot.Position -= 1;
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

// Appends at length and leaves length behind the text. The limit applies to the whole buffer, not
// to this field: starting at 100, at most 3995 characters are added.
void ReadFileText(int32_t n, int32_t &length, bool lineMode)
{
    TFileSlot &slot = FileSlot(n);
    const uint8_t savedReadOnly = slot.ReadOnlyPositioning;
    slot.ReadOnlyPositioning = 1;
    std::string &data = RecordData();
    if (length < 0)
        length = 0;
    // Cuts off leftovers of an earlier record behind length before new bytes arrive.
    data.resize(static_cast<size_t>(length < FileBlockSize ? length : FileBlockSize));
    uint8_t b = 0;
    while (length < MaxFieldText) {
        if (!FetchFileByte(n, b))
            break;
        // The terminator is consumed but not stored. When the length limit ends the loop instead,
        // the rest of the text stays for the next read.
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
        // Past the end of the file ReadFileByte gives 0, so a cut-off number still fills its full
        // width in the buffer.
        PutData(length, ReadFileByte(n));
        ++length;
    }
}

// Reads a whole record into the buffer, letter by letter of the format, and returns its first
// field as a number. Without effects it returns 0 and reads nothing.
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
            // In a record of several fields the text gets a closing zero, marking where it ends
            // and the next field starts.
            if (format.length() > 1 && length < FileBlockSize)
                PutData(length++, 0);
            break;
        default:
            // Other characters of the format are copied into the record as they are; they take no
            // byte from the file.
            if (length < FileBlockSize)
                PutData(length++, letter);
            break;
        }
    }
    RefreshWatchPanelNow();
    if (format.empty())
        return 0.0;
    const std::string &data = RecordData();
    uint8_t raw[8] = {};
    // Starts at the length on entry, since the buffer may already hold earlier data, and pads with
    // zeros when the record is shorter than 8 bytes.
    for (int i = 0; i < 8; ++i) {
        const size_t at = static_cast<size_t>(start + i);
        raw[i] = at < data.size() ? static_cast<uint8_t>(data[at]) : 0;
    }
    switch (std::toupper(static_cast<uint8_t>(format[0]))) {
    // Copied with memcpy in the machine's byte order: on a little-endian machine the bytes 44 and
    // 1 give 300. For a text field the default case returns the code of its first character, or 0
    // when it is empty.
    case 'I': { int16_t v; std::memcpy(&v, raw, 2); return v; }
    case 'W': { uint16_t v; std::memcpy(&v, raw, 2); return v; }
    case 'L': { int32_t v; std::memcpy(&v, raw, 4); return v; }
    case 'R': { double v; std::memcpy(&v, raw, 8); return v; }
    default: return raw[0];
    }
}

} // namespace tamrie
