// Small services of the data files: where records of a file were last found (so positioning
// need not count records from the start each time), and the record format letters.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// One file's remembered record position. At most one entry per file name; names compare
// exactly, letter case included.
struct TRecordPosCacheEntry {
    ShortString FileName;
    int32_t Position = 0;
    int32_t Record = 0;
    std::unique_ptr<TRecordPosCacheEntry> Next;
};

struct TRecordPosCacheState {
    std::unique_ptr<TRecordPosCacheEntry> RecordPosCache;
};

inline TRecordPosCacheState &RecordPosCacheState() { return Current<TRecordPosCacheState>(); }

// The byte position of the cached record of fileName when that record is at most `record`
// (cachedRecord := its number); otherwise 0 (the start of the file) and cachedRecord := 0.
int32_t FindRecordPosCache(const ShortString &fileName, int32_t record, int32_t &cachedRecord);
// Updates the entry of the name, or puts a new one at the head.
void StoreRecordPosCache(const ShortString &fileName, int32_t record, int32_t position);
void DropRecordPosCache(const ShortString &fileName);
// Run start and run end.
void ClearRecordPosCache();
void FreeRecordPosCache();

// Field letters: B, C, I, L, R, S, T, W in either case.
bool IsFormatLetter(uint8_t ch);
// Number of field letters in the format (0..255).
int CountFormatLetters(const ShortString &format);
// The 1-based position of the n-th field letter after position start, counting round from the
// last character to the first; start itself for n = 0, 1 when the format has no field letter.
int NextFormatLetter(const ShortString &format, int start, int n);
// Bytes of a field: I and W 2, L 4, R 8, anything else 1.
int FormatLetterSize(uint8_t letter);
// In the record data buffer: the last byte becomes CR and LF follows.
void AppendCrLf();

} // namespace tamrie
