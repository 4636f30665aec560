// Names of the value icons (banks 202-210: constants and variables of the three value types)
// and of the key constants (bank 201). Each icon of banks 201 to 210 has a text "name=value"
// and a tag number shown on the icon. The table travels in the program file's last section.
//
// The document keeps one TIconNameTable (it holds the code map used while a bank is sorted,
// too). Drawing the names onto the bank pictures is done elsewhere: after ReadIconNameSection
// the caller redraws banks 201 to 210 from their full pictures.
#pragma once

#include <cstdint>
#include <vector>

#include <cstddef> // before program_buffer.h, which uses size_t

#include "core/program_buffer.h"
#include "platform/byte_stream.h"
#include "platform/short_string.h"

namespace tamrie {

struct TIconNameEntry {
    ShortString text; // "name=value"; without "=" the whole text is the name
    int32_t tag = 0;  // by default the item number
};

inline constexpr int FirstNamedBank = 201;
inline constexpr int LastNamedBank = 210;
inline constexpr int NamedBankCount = LastNamedBank - FirstNamedBank + 1;
inline constexpr int ItemsPerValueBank = 150;
// The code map covers bank 200 as well.
inline constexpr int FirstCodeMapBank = 200;

struct TIconNameTable {
    // Blank texts, tags 1 to 150, code map = bank x 1000 + item; CreateIconNameTable adds the
    // defaults (which need the string table).
    TIconNameTable();

    // bank 201..210, item 1..150; the caller keeps them in range (IsNamedIcon).
    TIconNameEntry &entry(int bank, int item);
    const TIconNameEntry &entry(int bank, int item) const;
    // bank 200..210, item 1..150.
    TIconCode &codeMap(int bank, int item);
    TIconCode codeMap(int bank, int item) const;

    std::vector<TIconNameEntry> entries; // (bank - 201) x 150 + item - 1
    std::vector<TIconCode> map;          // (bank - 200) x 150 + item - 1
};

// Whether (bank, item) has an entry in the table.
inline bool IsNamedIcon(int bank, int item)
{
    return bank >= FirstNamedBank && bank <= LastNamedBank && item >= 1 && item <= ItemsPerValueBank;
}

// Items of a constant bank (202, 205, 208) whose names are fixed by the system; false for the
// other banks.
bool PredefinedRange(int bank, int &first, int &last);

// Clears the table to blank texts and tags 1 to 150, then FillDefaultIconNames.
void CreateIconNameTable(TIconNameTable &table);
// Back to blank texts and tags (the storage itself lives with the document).
void FreeIconNameTable(TIconNameTable &table);
// Constant banks: the predefined items get their texts (overwriting). Variable banks: items
// 1 to 30 with an empty text get their default caption.
void FillDefaultIconNames(TIconNameTable &table);

ShortString IconEntryName(const TIconNameEntry &entry);
ShortString IconEntryValue(const TIconNameEntry &entry);

// Per bank 201..210: int16 bank - 201, int16 count, then {int16 item, short string, int16
// tag}. Predefined constants and unchanged default captions are not written.
void WriteIconNameSection(const TIconNameTable &table, ByteWriter &file);
// Starts from the defaults, reads the section when present, fills the defaults again. A
// damaged section keeps what was read before the damage. Returns false when the section
// was cut off or damaged (so the caller may say so), true when it was read whole or absent.
bool ReadIconNameSection(TIconNameTable &table, ByteReader &file, bool present);

// Orders entries first..last of a bank by name (byte order, empty texts last) or by tag, and
// renumbers the program's words of that bank to follow.
void SortValueIconRange(TIconNameTable &table, TProgramBuffer &program, int bank, int first,
                        int last, bool byName);
// SortValueIconRange over the user-definable items of every bank 202 to 210 (constant banks
// items 1 up to their predefined range, variable banks 31..119 and 121..135). The caller
// redraws the banks afterwards.
void SortAllValueIconBanks(TIconNameTable &table, TProgramBuffer &program, bool byName);
// Code map of the bank := bank x 1000 + item.
void ResetValueIconCodeMap(TIconNameTable &table, int bank);
// Every program word of the bank (items 1..150) becomes the code map's entry for its item.
void RenumberValueIconWords(const TIconNameTable &table, TProgramBuffer &program, int bank);
void SwapIconNameEntries(TIconNameEntry &a, TIconNameEntry &b);

} // namespace tamrie
