/*
 * Keeps a text and a tag for the icons of banks 201 to 210, fills in the default texts, and
 * writes, reads and sorts them. Defaults come from the UI texts; the writer leaves out what the
 * filling step can restore, and the reader fills before and after taking in the file's entries.
 * Sorting moves whole entries within a bank, records each old item's new place in the code map,
 * and then rewrites the program's words through that map, so a word still refers to the entry it
 * had before.
 */
#include "core/icon_name_table.h"

#include <numeric>
#include <utility>

#include "core/ui_text.h"

namespace tamrie {

namespace {

// First UI text of each constant bank's predefined names, in item order.
struct TPredefinedNames {
    int bank;
    int firstItem;
    int lastItem;
    int firstText;
};

TAMRIE_USES_TEXTS(6050, 6078)
TAMRIE_USES_TEXTS(6080, 6085)
TAMRIE_USES_TEXTS(6110, 6122)
constexpr TPredefinedNames PredefinedNames[] = {
    {202, 106, 134, 4050},
    {205, 121, 126, 4080},
    {208, 121, 133, 4110},
};

// Default captions of variable icons 1 to 30 are UI texts 4201 to 4230.
TAMRIE_USES_TEXTS(6201, 6230)
constexpr int DefaultCaptionText = 4200;
constexpr int DefaultCaptionCount = 30;

bool IsConstantValueBank(int bank) { return bank == 202 || bank == 205 || bank == 208; }
bool IsVariableValueBank(int bank) { return bank >= 203 && bank <= 210 && !IsConstantValueBank(bank); }

ShortString DefaultCaption(int item) { return GetUiText(DefaultCaptionText + item); }

// Leaves out empty texts and those that FillDefaultIconNames puts back. In bank 202, items 106 to
// 134 are left out while filled items 1 to 105 and 135 to 150 are written; a caption of items 1 to
// 30 is written once it differs from its default.
bool IsWrittenEntry(int bank, int item, const TIconNameEntry &entry)
{
    if (entry.text.empty())
        return false;
    int first = 0, last = 0;
    if (PredefinedRange(bank, first, last))
        return item < first || item > last;
    if (IsConstantValueBank(bank))
        return true;
    return item > DefaultCaptionCount || entry.text != DefaultCaption(item);
}

} // namespace

// Sizes the storage for good, 10 x 150 entries and 11 x 150 map codes; the other functions only
// change the contents. No UI text is fetched here.
TIconNameTable::TIconNameTable()
    : entries(static_cast<size_t>(NamedBankCount * ItemsPerValueBank)),
      map(static_cast<size_t>((LastNamedBank - FirstCodeMapBank + 1) * ItemsPerValueBank))
{
    FreeIconNameTable(*this);
    for (int bank = FirstCodeMapBank; bank <= LastNamedBank; ++bank)
        ResetValueIconCodeMap(*this, bank);
}

TIconNameEntry &TIconNameTable::entry(int bank, int item)
{
    // Items count from 1, so bank 205, item 3 is at 4 x 150 + 2 = 602. Nothing is checked: item 0
    // would land on item 150 of the bank before.
    return entries[static_cast<size_t>((bank - FirstNamedBank) * ItemsPerValueBank + item - 1)];
}

const TIconNameEntry &TIconNameTable::entry(int bank, int item) const
{
    return entries[static_cast<size_t>((bank - FirstNamedBank) * ItemsPerValueBank + item - 1)];
}

TIconCode &TIconNameTable::codeMap(int bank, int item)
{
    return map[static_cast<size_t>((bank - FirstCodeMapBank) * ItemsPerValueBank + item - 1)];
}

TIconCode TIconNameTable::codeMap(int bank, int item) const
{
    return map[static_cast<size_t>((bank - FirstCodeMapBank) * ItemsPerValueBank + item - 1)];
}

// When it returns false, first and last are left as the caller set them.
bool PredefinedRange(int bank, int &first, int &last)
{
    for (const auto &names : PredefinedNames) {
        if (names.bank == bank) {
            first = names.firstItem;
            last = names.lastItem;
            return true;
        }
    }
    return false;
}

void FreeIconNameTable(TIconNameTable &table)
{
    for (int bank = FirstNamedBank; bank <= LastNamedBank; ++bank) {
        for (int item = 1; item <= ItemsPerValueBank; ++item) {
            auto &e = table.entry(bank, item);
            e.text.clear();
            e.tag = item;
        }
    }
}

void CreateIconNameTable(TIconNameTable &table)
{
    FreeIconNameTable(table);
    FillDefaultIconNames(table);
}

void FillDefaultIconNames(TIconNameTable &table)
{
    for (const auto &names : PredefinedNames) {
        // The text number runs along with the item: bank 205, item 123 takes text 4080 + 123 - 121
        // = 4082.
        for (int item = names.firstItem; item <= names.lastItem; ++item)
            table.entry(names.bank, item).text = GetUiText(names.firstText + item - names.firstItem);
    }
    for (int bank = 203; bank <= LastNamedBank; ++bank) {
        if (!IsVariableValueBank(bank))
            continue;
        for (int item = 1; item <= DefaultCaptionCount; ++item) {
            auto &e = table.entry(bank, item);
            // Only empty texts are filled, so a caption read from a file or already changed
            // survives a second call.
            if (e.text.empty())
                e.text = DefaultCaption(item);
        }
    }
}

ShortString IconEntryName(const TIconNameEntry &entry)
{
    // The first "=" divides: "A=B=C" has the name "A" and the value "B=C".
    int eq = entry.text.find('=');
    return eq < 0 ? entry.text : entry.text.mid(0, eq);
}

ShortString IconEntryValue(const TIconNameEntry &entry)
{
    int eq = entry.text.find('=');
    return eq < 0 ? ShortString() : entry.text.mid(eq + 1);
}

void WriteIconNameSection(const TIconNameTable &table, ByteWriter &file)
{
    for (int bank = FirstNamedBank; bank <= LastNamedBank; ++bank) {
        // The count stands before the entries in the file, so the bank is gone through twice. Both
        // passes must use the same test, or the reader would lose its place.
        int count = 0;
        for (int item = 1; item <= ItemsPerValueBank; ++item)
            count += IsWrittenEntry(bank, item, table.entry(bank, item)) ? 1 : 0;
        // A bank with nothing to write still gets its block with count 0, because the reader
        // expects one block for each of the ten banks.
        file.i16(bank - FirstNamedBank).i16(count);
        for (int item = 1; item <= ItemsPerValueBank; ++item) {
            const auto &e = table.entry(bank, item);
            if (!IsWrittenEntry(bank, item, e))
                continue;
            // The tag goes out as its low 16 bits and is read back as signed: -1 leaves as 65535
            // and returns as -1.
            file.i16(item).shortString(e.text).i16(e.tag & 0xFFFF);
        }
    }
}

namespace {

// Reads the blocks into the table; false when the section stops early or holds a value out
// of range. What was read before that point stays.
bool ReadIconNameBlocks(TIconNameTable &table, ByteReader &file)
{
    for (int block = 0; block < NamedBankCount; ++block) {
        // A file that ends where the section would begin has none (older files).
        if (block == 0 && file.ok() && file.atEnd())
            return true;
        if (file.remaining() < 2 || !file.ok())
            return false;
        // The block names its own bank, so the blocks may come in any order.
        int b = file.i16();
        if (b < 0 || b >= NamedBankCount)
            return false;
        int bank = FirstNamedBank + b;
        if (file.remaining() < 2)
            return false;
        int n = file.i16();
        if (n > ItemsPerValueBank)
            return false;
        for (int k = 0; k < n; ++k) {
            if (file.remaining() < 2)
                return false;
            int item = file.i16();
            if (item < 1 || item > ItemsPerValueBank)
                return false;
            ShortString text = file.shortString();
            // The entry is changed only once its text and tag are both known to be there; a cut in
            // the middle of one leaves the table's old text and tag.
            if (!file.ok() || file.remaining() < 2)
                return false;
            int16_t tag = file.i16();
            auto &e = table.entry(bank, item);
            e.text = text;
            e.tag = tag;
        }
    }
    return true;
}

} // namespace

bool ReadIconNameSection(TIconNameTable &table, ByteReader &file, bool present)
{
    CreateIconNameTable(table);
    bool whole = present ? ReadIconNameBlocks(table, file) : true;
    // This second filling gives the predefined items their system names again, should the file
    // have held others, and puts captions back where it held empty texts.
    FillDefaultIconNames(table);
    return whole;
}

void ResetValueIconCodeMap(TIconNameTable &table, int bank)
{
    if (bank < FirstCodeMapBank || bank > LastNamedBank)
        return;
    for (int item = 1; item <= ItemsPerValueBank; ++item)
        table.codeMap(bank, item) = bank * 1000 + item;
}

void RenumberValueIconWords(const TIconNameTable &table, TProgramBuffer &program, int bank)
{
    if (bank < FirstCodeMapBank || bank > LastNamedBank)
        return;
    // Each word is looked up once, in a finished map, so two items that changed places do not undo
    // each other. Words whose item is 0 or above 150 have no map code and stay.
    for (int i = 0; i < program.count; ++i) {
        TIconCode word = program[i];
        int item = word % 1000;
        if (word / 1000 == bank && item >= 1 && item <= ItemsPerValueBank)
            program[i] = table.codeMap(bank, item);
    }
}

void SwapIconNameEntries(TIconNameEntry &a, TIconNameEntry &b) { std::swap(a, b); }

// A selection sort: each place q takes the best entry from q to last. The range is cut to 1 to 150
// first, and an unknown bank or an empty range moves nothing.
void SortValueIconRange(TIconNameTable &table, TProgramBuffer &program, int bank, int first,
                        int last, bool byName)
{
    if (bank < FirstNamedBank || bank > LastNamedBank)
        return;
    if (first < 1)
        first = 1;
    if (last > ItemsPerValueBank)
        last = ItemsPerValueBank;
    // Items outside the range must map to themselves, since the renumbering below covers the whole
    // bank.
    ResetValueIconCodeMap(table, bank);
    if (first > last)
        return;

    // perm[q] is the old item now standing at q.
    int perm[ItemsPerValueBank + 1];
    std::iota(perm, perm + ItemsPerValueBank + 1, 0);

    for (int q = first; q <= last; ++q) {
        int candidate = q;
        for (int k = q + 1; k <= last; ++k) {
            const auto &ek = table.entry(bank, k);
            const auto &ec = table.entry(bank, candidate);
            // An empty text never wins and loses to any filled one, which drives the blanks to the
            // end. The comparison is strict, so among equals the earlier one stays the candidate.
            bool better = byName ? (!ek.text.empty() && (ec.text.empty() || ek.text < ec.text))
                                 : ek.tag < ec.tag;
            if (better)
                candidate = k;
        }
        if (candidate == q || (byName && table.entry(bank, candidate).text.empty()))
            continue;
        // Text and tag move together, and perm must make the same swap to keep telling which old
        // item stands where.
        SwapIconNameEntries(table.entry(bank, q), table.entry(bank, candidate));
        std::swap(perm[q], perm[candidate]);
    }

    // Turns perm round, from new place to old item into old item to new place. Names c, a, b at
    // items 31 to 33 of bank 203 leave perm as 32, 33, 31, so 203032 becomes 203031, 203033
    // becomes 203032 and 203031 becomes 203033.
    for (int q = first; q <= last; ++q)
        table.codeMap(bank, perm[q]) = bank * 1000 + q;
    RenumberValueIconWords(table, program, bank);
}

void SortAllValueIconBanks(TIconNameTable &table, TProgramBuffer &program, bool byName)
{
    for (int bank = 202; bank <= LastNamedBank; ++bank) {
        int first = 0, last = 0;
        if (PredefinedRange(bank, first, last)) {
            // Stops just before the fixed names: items 1 to 105 in bank 202, 1 to 120 in banks 205
            // and 208.
            SortValueIconRange(table, program, bank, 1, first - 1, byName);
        } else {
            // Two separate sorts, so no entry crosses from one range to the other, and items 1 to
            // 30, 120 and 136 to 150 keep their places. Each call resets the map and renumbers the
            // program itself, so the second does not repeat the first one's moves.
            SortValueIconRange(table, program, bank, 31, 119, byName);
            SortValueIconRange(table, program, bank, 121, 135, byName);
        }
    }
}

} // namespace tamrie
