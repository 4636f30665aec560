// Data files of a running program: file numbers 0..199 are the rows of the resource table's
// file column, 200 the file the program names at run time. Each entry is a file name followed
// by record format letters. A slot per number keeps the format, the position of the next read
// or write and a one-block read cache; files are never kept open between operations. Records
// and their formats are data_file_records.cpp, rewriting through a temporary file
// data_file_rewrite.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

inline constexpr int FileSlotCount = 201;
inline constexpr int FileBlockSize = 4096;
// The longest text a record field reads.
inline constexpr int32_t MaxFieldText = 4095;
inline constexpr int MaxFormatLength = 30;

struct TFileSlot {
    ShortString Format;
    int32_t Position = 0;
    int32_t CachedBlock = -1;
    std::unique_ptr<std::array<uint8_t, FileBlockSize>> Buffer;
    int32_t ValidCount = 0;
    // -1: none remembered.
    int32_t KnownSize = -1;
    // Changed through another path: the cached block must be read again.
    uint8_t Stale = 0;
    // Positioning past the end must not extend the file.
    uint8_t ReadOnlyPositioning = 0;
};

struct TDataFileState {
    std::array<TFileSlot, FileSlotCount> Slots;
    // The file number last read as a value (its format shapes the record text).
    int32_t LastFileRead = 0;
    // The slots were reset for this run (a slot used before the run start reset them resets
    // them itself).
    bool Ready = false;
};

inline TDataFileState &DataFileState() { return Current<TDataFileState>(); }

// Every slot reset with its format, the record-position cache cleared, the first file current
// and no named file remembered: what a run starts with, and what the file readers get on their
// first use outside a run.
void PrepareFileSlots();


// Raises the coded syntax error 10 for a number outside 0..200.
void CheckFileNumber(int32_t n);
TFileSlot &FileSlot(int32_t n);

// Parts of a file-table entry: 0 the file name (made absolute, the program folder in front of
// a relative name), 1 the format letters ("t" when none), 2 the raw entry.
ShortString ResolveFileEntry(int32_t n, int part);
ShortString FileNameOfNumber(int32_t n);
ShortString FileFormatOfNumber(int32_t n);
ShortString RawFileEntryOfNumber(int32_t n);

void ResetFileSlot(int32_t n);
void ResetFileSlots();
void FreeFileSlotBuffer(int32_t n);

// The byte at the slot's position (the position moves on), 0 when there is none (the position
// stays). A file that cannot be read gives the file error 12 / -102.
uint8_t ReadFileByte(int32_t n);
inline uint8_t ReadFileByteAtPos(int32_t n) { return ReadFileByte(n); }
// As ReadFileByte; false when no byte was there.
bool FetchFileByte(int32_t n, uint8_t &byte);

// Moves the position on by count; past the end it goes to the end and, unless positioning is
// read-only, the file grows by the missing count (zero bytes, or empty lines in text mode).
// True when the position reached past the end.
bool AdvanceFilePos(int32_t n, int32_t count, bool textMode);
void ExtendFileZeros(int32_t n, int32_t count);
void ExtendFileLines(int32_t n, int32_t count);
// After a CR: a following LF is taken, anything else is left for the next read.
void UndoCrAtLineEnd(int32_t n, uint8_t ch);
// Passes over count records; true when the file was extended.
bool SkipFileRecords(int32_t n, int32_t count);

int32_t FileSizeOfNumber(int32_t n);
int32_t CountFileRecords(int32_t n, bool inRecords, bool toEnd);
bool IsFileAtEnd(int32_t n);

// The record data buffer is RunValueBuffer().texts[0]; length is where the next data goes.
void ReadFileText(int32_t n, int32_t &length, bool lineMode);
void ReadFileBytes(int32_t n, int32_t &length, int32_t count);
double ReadFileRecordNumber(int32_t n, int32_t &length);

// Positions the slot at field `field` (0-based) and byte `offset` of record `record`.
bool SeekFileRecord(int32_t n, int32_t record, int32_t field, int32_t offset);

// Operations of RewriteFileViaTemp.
enum TRewriteOperation : int {
    RewriteReplace = 0,
    RewriteInsert = 1,
    RewriteDelete = 2,
};
// Rewrites file n through a temporary file beside it: the part before the slot's position, then
// for replace and insert the data, leaving out for replace and delete one record (recordMode)
// or one byte, then the rest. The old file is replaced only once the new one is complete.
void RewriteFileViaTemp(int32_t n, const uint8_t *data, int32_t count, bool recordMode,
                        TRewriteOperation operation);
// The first "temp" + i (i = 0..9999) not present in folder; "temp10000" when all are.
ShortString FindFreeTempName(const ShortString &folder);

void DeleteFileOfNumber(int32_t n);

// One field of the given letter at the slot's position as text into RunValueBuffer().texts[0].
void ReadTypedFileValueText(int32_t n, uint8_t letter);
// The record data buffer turned into text by a template of format letters (at most 255).
void FormatBinaryRecord(const ShortString &templ);
// An LF after every CR of the record data buffer.
void ExpandRecordLineBreaks();

// The system temporary folder (with a trailing separator) and new unique files in it. Empty
// with the file error 12 / -107 on failure.
ShortString TempFileNameIn(const ShortString &folder, const ShortString &prefix);

} // namespace tamrie
