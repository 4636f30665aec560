// Records of data files: the sizes of fixed formats, passing over and counting records, seeking
// a field of a record, and turning a record's bytes into text by its format letters.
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
#include "interpreter/run_errors.h"
#include "language/evaluation_errors.h"
#include "language/value_format.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "runtime/data_file_services.h"
#include "runtime/variables.h"
#include "runtime/data_file_parts.h"

namespace tamrie {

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

} // namespace tamrie
