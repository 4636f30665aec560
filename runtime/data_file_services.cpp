/*
 * Remembers one record position per file name in a linked list, so that a seek can start at a
 * known record instead of at byte 0, and walks the letters of record formats. SeekFileRecord looks
 * up an entry, moves on from it and stores where it arrived; once a file's content has changed,
 * the entry must be dropped before the next lookup.
 */
#include "runtime/data_file_services.h"

#include <cctype>

#include "runtime/variables.h"

namespace tamrie {

int32_t FindRecordPosCache(const ShortString &fileName, int32_t record, int32_t &cachedRecord)
{
    for (TRecordPosCacheEntry *e = RecordPosCacheState().RecordPosCache.get(); e; e = e->Next.get()) {
        if (e->FileName == fileName) {
            if (e->Record <= record) {
                cachedRecord = e->Record;
                return e->Position;
            }
            // Records are walked forwards only, so a later record is no help, and there is no
            // second entry for the name.
            break;
        }
    }
    cachedRecord = 0;
    return 0;
}

void StoreRecordPosCache(const ShortString &fileName, int32_t record, int32_t position)
{
    auto &head = RecordPosCacheState().RecordPosCache;
    for (TRecordPosCacheEntry *e = head.get(); e; e = e->Next.get()) {
        if (e->FileName == fileName) {
            e->Record = record;
            e->Position = position;
            return;
        }
    }
    auto entry = std::make_unique<TRecordPosCacheEntry>();
    entry->FileName = fileName;
    entry->Record = record;
    entry->Position = position;
    entry->Next = std::move(head);
    head = std::move(entry);
}

void DropRecordPosCache(const ShortString &fileName)
{
    // Holds the address of the pointer that leads to the entry, so the head and a middle entry are
    // unlinked in the same way.
    std::unique_ptr<TRecordPosCacheEntry> *link = &RecordPosCacheState().RecordPosCache;
    while (*link) {
        if ((*link)->FileName == fileName) {
            *link = std::move((*link)->Next);
            return;
        }
        link = &(*link)->Next;
    }
}

void ClearRecordPosCache() { FreeRecordPosCache(); }

void FreeRecordPosCache()
{
    // Unlinked one by one: a long list must not free itself recursively.
    auto &head = RecordPosCacheState().RecordPosCache;
    while (head)
        head = std::move(head->Next);
}

bool IsFormatLetter(uint8_t ch)
{
    switch (std::toupper(ch)) {
    case 'B': case 'C': case 'I': case 'L': case 'R': case 'S': case 'T': case 'W':
        return true;
    default:
        return false;
    }
}

int CountFormatLetters(const ShortString &format)
{
    int count = 0;
    for (int i = 0; i < format.length(); ++i)
        if (IsFormatLetter(static_cast<uint8_t>(format[i])))
            ++count;
    return count;
}

// In "B,I" one step from 1 passes the comma and gives 3; one step from 3 wraps round to 1.
int NextFormatLetter(const ShortString &format, int start, int n)
{
    if (n == 0)
        return start;
    const int len = format.length();
    // Without a field letter the loop below would never end.
    if (CountFormatLetters(format) == 0)
        return 1;
    int pos = start;
    while (n > 0) {
        pos = pos >= len ? 1 : pos + 1;
        if (IsFormatLetter(static_cast<uint8_t>(format[pos - 1])))
            --n;
    }
    return pos;
}

int FormatLetterSize(uint8_t letter)
{
    switch (std::toupper(letter)) {
    case 'I': case 'W': return 2;
    case 'L': return 4;
    case 'R': return 8;
    default: return 1;
    }
}

// The last byte is overwritten, so the caller puts a spare one there: "ab" and a zero byte become
// "ab", CR, LF.
void AppendCrLf()
{
    std::string &data = RunValueBuffer().texts[0].chars;
    if (data.empty())
        data.push_back('\r');
    else
        data.back() = '\r';
    data.push_back('\n');
}

} // namespace tamrie
