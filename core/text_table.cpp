#include "core/text_table.h"

#include <algorithm>
#include <iterator>

#include "core/document.h"
#include "core/icon_codes.h"

namespace tamrie {

TTextTable &TTextTable::operator=(const TTextTable &other)
{
    if (this == &other)
        return *this;
    clear();
    for (auto it = other.entries_.rbegin(); it != other.entries_.rend(); ++it)
        add(it->key, it->text).used = it->used;
    return *this;
}

void TTextTable::clear()
{
    entries_.clear();
    first_.clear();
    usedBelow_.clear();
}

TTextEntry &TTextTable::add(int32_t key, const ShortString &text)
{
    entries_.push_front(TTextEntry{key, text, 0});
    first_[key] = entries_.begin();
    return entries_.front();
}

TTextEntry &TTextTable::append(int32_t key, const ShortString &text)
{
    entries_.push_back(TTextEntry{key, text, 0});
    auto last = std::prev(entries_.end());
    first_.try_emplace(key, last);
    return entries_.back();
}

void TTextTable::reindex(int32_t key)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key == key) {
            first_[key] = it;
            return;
        }
    }
    first_.erase(key);
}

void TTextTable::remove(int32_t key)
{
    auto f = first_.find(key);
    if (f == first_.end())
        return;
    entries_.erase(f->second);
    // A repeated key (only TextTableAdd makes one) lets the next entry of it stand first.
    reindex(key);
    if (!has(key))
        keyFreed(key);
}

void TTextTable::keyFreed(int32_t key)
{
    for (auto &[first, below] : usedBelow_)
        if (key >= first && key < below)
            below = key;
}

int32_t TTextTable::firstFreeKey(int32_t first, int32_t last)
{
    auto [at, added] = usedBelow_.try_emplace(first, first);
    int32_t key = std::max(at->second, first);
    while (key <= last && has(key))
        ++key;
    at->second = key;
    return key <= last ? key : -1;
}

TTextEntry *TTextTable::find(int32_t key)
{
    auto f = first_.find(key);
    return f == first_.end() ? nullptr : &*f->second;
}

const TTextEntry *TTextTable::find(int32_t key) const
{
    auto f = first_.find(key);
    return f == first_.end() ? nullptr : &*f->second;
}

TTextEntry &TTextTable::entry(int32_t key)
{
    if (TTextEntry *e = find(key))
        return *e;
    return add(key, ShortString());
}

TTextTable &CurrentTextTable() { return Document().TextTable; }

void TextTableReset() { CurrentTextTable().clear(); }
void TextTableClear() { CurrentTextTable().clear(); }
void TextTableAdd(int32_t key, const ShortString &text) { CurrentTextTable().add(key, text); }
void TextTableDelete(int32_t key) { CurrentTextTable().remove(key); }
TTextEntry &TextTableEntry(int32_t key) { return CurrentTextTable().entry(key); }
bool TextTableHas(int32_t key) { return CurrentTextTable().has(key); }

namespace {

bool IsTextWord(TIconCode code) { return IsTextCode(code); }

} // namespace

bool AllocateTextCode(TIconCode &code)
{
    if (!IsTextWord(code) && code != CommentIcon && code != LiteralIcon && code != EmptyField)
        return true;
    TTextTable &table = CurrentTextTable();
    ShortString oldText;
    TIconCode masked = code & 0xFFFFFF;
    if (IsTextWord(masked)) {
        if (const TTextEntry *e = table.find(masked % 100000))
            oldText = e->text;
    }
    bool comment = code == CommentIcon || IsCommentCode(code);
    // A comment key past 9999 would make the word a literal, and a literal key past
    // MaxTextKey could not be stored in the file: both ranges end there.
    const int32_t key = comment ? table.firstFreeKey(0, 9999) : table.firstFreeKey(10000, MaxTextKey);
    if (key < 0)
        return false;
    table.entry(key).text = oldText;
    code = 300000 + key;
    return true;
}

bool CopyCodesWithNewTexts(const TIconCode *source, TIconCode *target, int n)
{
    if (n > 1001)
        n = 1001;
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        target[i] = source[i];
        if (!AllocateTextCode(target[i]))
            ok = false;
    }
    return ok;
}

namespace {

// Keys the file can hold (an unsigned 16-bit number).
bool IsStorableKey(int32_t key) { return key >= 0 && key <= 0xFFFF; }

} // namespace

int MarkUsedTextEntries()
{
    TTextTable &table = CurrentTextTable();
    for (TTextEntry &e : table.entries())
        e.used = 0;
    const TProgramBuffer &program = ProgramBuffer();
    int marked = 0;
    for (int i = 0; i < program.count; ++i) {
        // Masked like every reader of the key: a word with display flags still shows its text,
        // so its text must be saved with it.
        TIconCode w = program[i] & CodeMask;
        if (!IsTextWord(w))
            continue;
        if (TTextEntry *e = table.find(w % 100000)) {
            if (!e->used)
                ++marked;
            e->used = 1;
        }
    }
    return marked;
}

void WriteTextTableSection(ByteWriter &file)
{
    MarkUsedTextEntries();
    TTextTable &table = CurrentTextTable();
    int count = 0;
    for (const TTextEntry &e : table.entries())
        if (e.used && IsStorableKey(e.key))
            ++count;
    file.i16(count);
    for (const TTextEntry &e : table.entries()) {
        // A key the file cannot hold would come back as another key and could replace that
        // key's text; such an entry (only an empty one made by a query can have it) is left
        // out.
        if (e.used && IsStorableKey(e.key)) {
            file.u16(e.key);
            file.shortString(e.text);
        }
    }
    file.i16(-1);
}

void ReadTextTableSection(ByteReader &file, bool present)
{
    TextTableClear();
    TextTableReset();
    if (!present)
        return;
    int16_t n = file.i16();
    if (!file.ok())
        return;
    for (int i = 0; i < n; ++i) {
        // Unsigned: keys from 32768 on are read back as the writer stored them.
        uint16_t key = file.u16();
        ShortString text = file.shortString();
        if (!file.ok())
            return;
        TTextTable &table = CurrentTextTable();
        if (TTextEntry *e = table.find(key % 100000))
            e->text = text;
        else
            table.append(key % 100000, text);
    }
    file.i16(); // the terminator, not checked
}

} // namespace tamrie
