/*
 * Turns a run of program cells into a byte image and back, and fits the names it brings into the
 * tables of the open program. BuildFragment and ClipboardBlockOf write the image;
 * ParseClipboardBlock and ParseFragment read it into a TProgramFragment. PasteFragment checks size
 * and slots before it touches the program, opens a gap and calls InsertFragment, which copies the
 * codes and has MapFragmentCodes rewrite them in place. The check and the mapping both choose
 * slots with FindSlotForName, against the shared Document and ProgramBuffer.
 */
#include "editor/program_fragment.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/named_icon_bank.h"
#include "core/text_table.h"

namespace tamrie {

namespace {

struct TSlotKind {
    int Bank;
    int First;
    int Last;
};

// Kind n is entry n - 1.
constexpr std::array<TSlotKind, 9> SlotKinds = {{
    {202, 1, 105},
    {205, 1, 120},
    {208, 1, 120},
    {203, 31, 119},
    {203, 121, 135},
    {206, 31, 119},
    {206, 121, 135},
    {209, 31, 119},
    {209, 121, 135},
}};

// With the flag bits masked off, code 203045 splits into bank 203 and item 45; Bank * 1000 + item
// puts it together again.
int BankOf(TIconCode code) { return static_cast<int>((code & CodeMask) / 1000); }
int ItemOf(TIconCode code) { return static_cast<int>((code & CodeMask) % 1000); }

// The sign is tested on the unmasked code, since masking a negative number could give a bank and
// item that look valid.
bool IsMappedValueIcon(TIconCode code)
{
    const int bank = BankOf(code), item = ItemOf(code);
    return code >= 0 && bank >= FirstValueBank && bank <= LastValueBank && item >= 1 && item <= 150;
}

int KindOf(TIconCode code)
{
    if (!IsMappedValueIcon(code))
        return 0;
    const int bank = BankOf(code), item = ItemOf(code);
    for (size_t k = 0; k < SlotKinds.size(); ++k)
        if (SlotKinds[k].Bank == bank && item >= SlotKinds[k].First && item <= SlotKinds[k].Last)
            return static_cast<int>(k) + 1;
    return 0;
}

// An empty text is the only sign that a slot is free, so storing a name is what claims it.
bool SlotEmpty(int bank, int item) { return Document().IconNames.entry(bank, item).text.empty(); }

// Shifting an unsigned copy gives the same bytes on every machine, negative values included: 1000
// becomes E8 03 00 00.
void PutInt(std::vector<uint8_t> &out, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// Reads one int32 at pos; false when fewer than four bytes are left.
bool GetInt(std::span<const uint8_t> bytes, size_t &pos, int32_t &v)
{
    // The size is compared first because size() - 4 is unsigned and would wrap to a huge number
    // for a shorter span. On failure pos and v stay as they were.
    if (bytes.size() < 4 || pos > bytes.size() - 4)
        return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(bytes[pos + static_cast<size_t>(i)]) << (8 * i);
    pos += 4;
    v = static_cast<int32_t>(u);
    return true;
}

// A word a program can hold: an icon code, with or without the plain-icon bit.
bool IsProgramWord(TIconCode code) { return code >= 0 && (code & ~(CodeMask | PlainIconFlag)) == 0; }

} // namespace

// The name is cleared first, so a cell of another sort, or a text code with no table entry, comes
// out empty and gets no entry in the image.
void FragmentName(TIconCode code, ShortString &name)
{
    name = ShortString();
    const TIconCode masked = code & CodeMask;
    const int bank = BankOf(masked);
    if (bank >= FirstValueBank && bank <= LastValueBank) {
        const int item = ItemOf(masked);
        if (IsNamedIcon(bank, item))
            name = Document().IconNames.entry(bank, item).text;
    } else if (bank >= FirstCommentBank && IsTextCode(masked)) {
        if (const TTextEntry *e = CurrentTextTable().find(TextKeyOf(masked)))
            name = e->text;
    }
}

std::vector<uint8_t> BuildFragment(int32_t first, int32_t last)
{
    const TProgramBuffer &p = ProgramBuffer();
    // The range is cut to the cells there are. One that is then empty or reversed gives n = 0 and
    // an image of eight zero bytes, which ParseFragment accepts as an empty fragment.
    first = std::max(first, 0);
    last = std::min<int32_t>(last, p.count - 1);
    const int32_t n = std::max(last - first + 1, 0);
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(8 + 4 * n));
    PutInt(out, n);
    for (int32_t i = 0; i < n; ++i)
        PutInt(out, p[first + i]);
    ShortString name;
    for (int32_t i = 0; i < n; ++i) {
        FragmentName(p[first + i], name);
        if (name.empty())
            continue;
        // The code is written with its flag bits, as it stands in the cell, because
        // MapFragmentCodes looks entries up by the unmasked code.
        PutInt(out, p[first + i]);
        out.push_back(static_cast<uint8_t>(name.length()));
        const std::string_view v = name.view();
        out.insert(out.end(), v.begin(), v.end());
    }
    PutInt(out, 0);
    return out;
}

bool ParseFragment(std::span<const uint8_t> bytes, TProgramFragment &out)
{
    out = TProgramFragment();
    // Everything is read into a local fragment and moved to out at the very end, so each early
    // return leaves out empty.
    TProgramFragment f;
    size_t pos = 0;
    int32_t n = 0;
    // The count is bounded before it is multiplied or used to size the vector, so a wild number
    // cannot cause a huge allocation.
    if (!GetInt(bytes, pos, n) || n < 0 || n > MaxProgramWords)
        return false;
    if (bytes.size() - pos < static_cast<size_t>(n) * 4)
        return false;
    f.Codes.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // The result needs no test: the length check above has made sure of all n codes.
        GetInt(bytes, pos, f.Codes[static_cast<size_t>(i)]);
        if (!IsProgramWord(f.Codes[static_cast<size_t>(i)]))
            return false;
    }
    for (;;) {
        int32_t code = 0;
        if (!GetInt(bytes, pos, code))
            return false; // no terminator
        if (code == 0)
            break;
        if (pos >= bytes.size())
            return false;
        const size_t length = bytes[pos++];
        if (bytes.size() - pos < length)
            return false;
        TFragmentEntry entry;
        entry.Code = code;
        entry.Name = ShortString(std::string_view(reinterpret_cast<const char *>(bytes.data() + pos), length));
        pos += length;
        f.Entries.push_back(std::move(entry));
    }
    out = std::move(f);
    // Bytes after the terminator are not looked at.
    return true;
}

std::vector<uint8_t> ClipboardBlockOf(const std::vector<uint8_t> &fragment)
{
    std::vector<uint8_t> block;
    block.reserve(fragment.size() + 2);
    // The cast keeps the size modulo 65536, so an image of 70000 bytes is recorded as 4464.
    const uint16_t size = static_cast<uint16_t>(fragment.size());
    block.push_back(static_cast<uint8_t>(size));
    block.push_back(static_cast<uint8_t>(size >> 8));
    block.insert(block.end(), fragment.begin(), fragment.end());
    return block;
}

bool ParseClipboardBlock(std::span<const uint8_t> block, TProgramFragment &out)
{
    out = TProgramFragment();
    if (block.size() < 2 || (block[0] == 0 && block[1] == 0))
        return false;
    return ParseFragment(block.subspan(2), out);
}

// The whole text is compared, so the same name with another value counts as a different entry and
// needs a slot of its own. An empty text matches the first free slot.
int32_t FindEntryInRange(int bank, int first, int last, const ShortString &entry)
{
    const TIconNameTable &names = Document().IconNames;
    for (int item = std::max(first, 1); item <= std::min(last, 150); ++item)
        if (names.entry(bank, item).text == entry)
            return item;
    return -1;
}

int32_t CountFreeSlots(int kind)
{
    if (kind < 1 || kind > static_cast<int>(SlotKinds.size()))
        return 0;
    const TSlotKind &k = SlotKinds[static_cast<size_t>(kind - 1)];
    int32_t n = 0;
    for (int item = k.First; item <= k.Last; ++item)
        if (SlotEmpty(k.Bank, item))
            ++n;
    return n;
}

// Only chooses and stores nothing: until the caller writes the name into the slot, a second new
// name can be given the same one. The kind is returned even when it is full, so callers must test
// newCode for -1 as well. If 202007 is taken by another name and item 3 is the first free one of
// 1..105, newCode becomes 202003.
int FindSlotForName(TIconCode code, TIconCode &newCode, const ShortString &name)
{
    newCode = code;
    const int kind = KindOf(code);
    if (kind == 0)
        return 0;
    const TSlotKind &k = SlotKinds[static_cast<size_t>(kind - 1)];
    const int32_t same = FindEntryInRange(k.Bank, k.First, k.Last, name);
    if (same >= 0) {
        newCode = k.Bank * 1000 + same;
        return kind;
    }
    // The icon's own slot comes before the first free one, so a pasted icon keeps its code when
    // nothing is in the way.
    if (SlotEmpty(k.Bank, ItemOf(code)))
        return kind;
    for (int item = k.First; item <= k.Last; ++item)
        if (SlotEmpty(k.Bank, item)) {
            newCode = k.Bank * 1000 + item;
            return kind;
        }
    newCode = -1;
    return kind;
}

bool FragmentFitsProgram(const TProgramFragment &fragment)
{
    // Indexed by kind; element 0 stays unused. The tables do not change during this check, so
    // FindSlotForName may offer one slot to several new names, and only these counts show whether
    // there are enough. With one slot free, a first new name brings the count to 0 and a second is
    // refused.
    std::array<int32_t, SlotKinds.size() + 1> free{};
    for (int kind = 1; kind <= static_cast<int>(SlotKinds.size()); ++kind)
        free[static_cast<size_t>(kind)] = CountFreeSlots(kind);
    // A name is given its slot once, however often the block uses it.
    std::set<std::pair<int, std::string>> counted;
    for (const TFragmentEntry &entry : fragment.Entries) {
        if (!IsMappedValueIcon(entry.Code))
            continue;
        TIconCode target = 0;
        const int kind = FindSlotForName(entry.Code, target, entry.Name);
        if (kind == 0)
            continue;
        if (target < 0)
            return false;
        if (!SlotEmpty(BankOf(target), ItemOf(target)))
            continue; // the name is there already
        // The kind is part of the key, because the same text in two kinds takes two slots.
        if (!counted.emplace(kind, entry.Name.str()).second)
            continue;
        if (free[static_cast<size_t>(kind)] == 0)
            return false;
        --free[static_cast<size_t>(kind)];
    }
    return true;
}

// Leaves p.count alone and does not check the room: position plus the number of codes must already
// lie within the program.
void InsertFragment(const TProgramFragment &fragment, int32_t position)
{
    TProgramBuffer &p = ProgramBuffer();
    std::copy(fragment.Codes.begin(), fragment.Codes.end(), p.words.begin() + position);
    MapFragmentCodes(fragment, p.words.data() + position);
}

void MapFragmentCodes(const TProgramFragment &fragment, TIconCode *cells)
{
    const int32_t n = static_cast<int32_t>(fragment.Codes.size());
    // The first entry of each code, found once: a block near the size limit has as many entries
    // as cells, and a search through them for every cell would take minutes.
    std::unordered_map<TIconCode, const TFragmentEntry *> firstEntry;
    firstEntry.reserve(fragment.Entries.size());
    // try_emplace keeps the entry that came first when a code is repeated.
    for (const TFragmentEntry &e : fragment.Entries)
        firstEntry.try_emplace(e.Code, &e);
    std::set<TIconCode> redrawn;
    auto entryOf = [&](TIconCode code) -> const TFragmentEntry * {
        const auto found = firstEntry.find(code);
        return found == firstEntry.end() ? nullptr : found->second;
    };
    for (int32_t i = 0; i < n; ++i) {
        const TIconCode code = cells[i];
        const TIconCode masked = code & CodeMask;
        if (IsTextCode(masked)) {
            // Every pasted comment and literal is an element of its own.
            const TFragmentEntry *entry = entryOf(code);
            TIconCode fresh = masked;
            if (AllocateTextCode(fresh)) {
                // A text without an entry is set to empty, so the fresh code does not show
                // whatever its table entry held before.
                TextTableEntry(TextKeyOf(fresh)).text = entry ? entry->Name : ShortString();
                cells[i] = fresh;
            }
        } else if (IsMappedValueIcon(code)) {
            const TFragmentEntry *entry = entryOf(code);
            // An icon that came without an entry keeps its code.
            if (!entry)
                continue;
            TIconCode target = 0;
            if (FindSlotForName(code, target, entry->Name) == 0 || target < 0)
                continue;
            cells[i] = target;
            // The name is stored before the next cell is looked at. A later cell with the same
            // name then finds this slot by its text, and a different new name sees it as taken.
            Document().IconNames.entry(BankOf(target), ItemOf(target)).text = entry->Name;
            // A slot takes one name in a block: its picture is drawn once.
            if (redrawn.insert(target).second)
                RedrawNamedIconBank(BankOf(target), ItemOf(target));
        }
    }
}

int32_t PasteFragment(const TProgramFragment &fragment, int32_t position, bool lineBreakFirst, TPasteRefusal &refusal)
{
    refusal = TPasteRefusal::None;
    TProgramBuffer &p = ProgramBuffer();
    const int32_t n = static_cast<int32_t>(fragment.Codes.size());
    if (n == 0)
        return 0;
    const bool lineBreak = lineBreakFirst && (fragment.Codes[0] & CodeMask) != HelperHeader;
    const int32_t k = n + (lineBreak ? 1 : 0);
    // Both refusals come before the first change, so a refused paste leaves the program as it was.
    // The sum is tested as a 32-bit number, before it is narrowed to the 16-bit count.
    if (p.count + k > MaxProgramWords) {
        refusal = TPasteRefusal::TooBig;
        return 0;
    }
    if (!FragmentFitsProgram(fragment)) {
        refusal = TPasteRefusal::NoRoomForNames;
        return 0;
    }
    position = std::clamp<int32_t>(position, 0, p.count);
    // Source and target overlap and the target lies higher, so the copy runs from the end;
    // forwards it would overwrite cells not yet moved. With 10 cells, position 4 and k = 3, cells
    // 4..9 go to 7..12.
    std::copy_backward(p.words.begin() + position, p.words.begin() + p.count, p.words.begin() + p.count + k);
    p.count = static_cast<int16_t>(p.count + k);
    if (lineBreak)
        p[position++] = EndOfLine;
    InsertFragment(fragment, position);
    // Counts the line break too, so it can be one more than the fragment's codes.
    return k;
}

} // namespace tamrie
