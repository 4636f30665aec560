// The texts of comments and literals: a comment word 300000 + n and a literal word 310000 + n
// find their text under the key word mod 100000. New entries go in front, lookups take the
// first entry of a key, and unused entries stay until the next load or close (they are just
// not saved).
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <list>
#include <unordered_map>

#include "core/program_buffer.h"
#include "platform/byte_stream.h"
#include "platform/short_string.h"

namespace tamrie {

struct TTextEntry {
    int32_t key = 0;
    ShortString text;
    uint8_t used = 0;
};

// Keys are stored as unsigned 16-bit numbers in the program file, and 0xFFFF is the bit
// pattern of the section's terminator, so no key above this is ever handed out.
inline constexpr int MaxTextKey = 65534;

class TTextTable {
public:
    TTextTable() = default;
    TTextTable(const TTextTable &other) { *this = other; }
    TTextTable &operator=(const TTextTable &other);

    // List order (newest first). References stay valid until the entry is deleted or the
    // table cleared.
    const std::list<TTextEntry> &entries() const { return entries_; }
    std::list<TTextEntry> &entries() { return entries_; }
    size_t size() const { return entries_.size(); }

    void clear();
    TTextEntry &add(int32_t key, const ShortString &text);
    // At the end of the list; the file reader keeps the file's order this way, so a program
    // loaded and saved again gets the same bytes. The key must not have an entry yet.
    TTextEntry &append(int32_t key, const ShortString &text);
    void remove(int32_t key);
    TTextEntry *find(int32_t key);
    const TTextEntry *find(int32_t key) const;
    bool has(int32_t key) const { return find(key) != nullptr; }
    // The first entry of the key, made with an empty text when there is none.
    TTextEntry &entry(int32_t key);
    // The lowest key of first..last without an entry, -1 when every one has an entry. Where the
    // search of a range stopped is remembered, so keys handed out one after another (a pasted
    // block of thousands of comments) cost no search from the start each.
    int32_t firstFreeKey(int32_t first, int32_t last);

private:
    void reindex(int32_t key);
    // A key that has lost its entry may be free again below where a search stopped.
    void keyFreed(int32_t key);

    std::list<TTextEntry> entries_;
    std::unordered_map<int32_t, std::list<TTextEntry>::iterator> first_;
    // By the first key of a searched range: every key from there up to this one has an entry.
    std::unordered_map<int32_t, int32_t> usedBelow_;
};

// The document's table (Current<TDocument>().TextTable).
TTextTable &CurrentTextTable();

// Head := empty; kept apart from clearing as the program's start-up and load steps name both.
void TextTableReset();
void TextTableClear();
void TextTableAdd(int32_t key, const ShortString &text);
void TextTableDelete(int32_t key);
// Find-or-create: a key without an entry gets an empty one, so even a query grows the table.
TTextEntry &TextTableEntry(int32_t key);
bool TextTableHas(int32_t key);

// Gives a comment, literal or empty-field word a fresh code whose entry holds a copy of its
// old text. Returns false, leaving the code and the table as they were, when its range has no
// free key left (comments end at 309999, literals at 300000 + MaxTextKey, the largest key the
// file can store); the caller tells the user.
bool AllocateTextCode(TIconCode &code);
// Copies n words (at most 1001), every comment and literal getting a fresh code with a copy
// of its text. Returns false when a code could not be allocated (that word keeps its code).
bool CopyCodesWithNewTexts(const TIconCode *source, TIconCode *target, int n);
// Marks the entries that words of the program use; returns how many.
int MarkUsedTextEntries();

// The text-table section of the program file.
void WriteTextTableSection(ByteWriter &file);
// Empties the table, then (when present) reads the section. Stops quietly at a short read.
void ReadTextTableSection(ByteReader &file, bool present);

} // namespace tamrie
