// The resource table's cells that name pictures and banks: a quoted file name with its
// rectangle, the file it names, and whether a bank file is the program's own.
#pragma once

#include <cstdint>

#include "core/resource_table.h"
#include "platform/short_string.h"

namespace tamrie {

inline constexpr int32_t CellMaxInt = 2147483647;

// A rectangle read after a quoted file name: left, top, right, bottom; unread ones stay
// (0, 0, MaxInt, MaxInt).
struct TCellRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = CellMaxInt;
    int32_t bottom = CellMaxInt;
    friend bool operator==(const TCellRect &, const TCellRect &) = default;
};

// Only a cell beginning with a double quote holds numbers: after the closing quote up to four,
// separated by blanks or commas (one that does not convert takes its default). given is true
// once one number was read.
void ParseCellRectangle(const ShortString &cell, bool &given, TCellRect &rect);

// The file a resource cell names: a leading ':' makes it transparent, an optional quoted name
// ends at the next quote; a name ending in "?\" is a new temporary file with that prefix, one
// starting with "?\" lies in the temporary folder, one without a leading "\" or drive is
// relative to the program's folder. A null cell gives an empty path.
void ResolveCellFileName(const ShortString *cell, bool &transparent, ShortString &path);

// 2 when the path's extension is no bank extension (B or C and two digits). Otherwise bank is
// the number (+ 100 for C; -1 when it does not convert), baseName the upper-cased folder and
// name up to the first '.', and the result 1 when that is the current program's own bank file
// and the bank loads, else 0.
int IdentifyBankFile(const ShortString &path, ShortString &baseName, int maxLen, int32_t &bank);
// Whether a bank file's folder and name (as IdentifyBankFile gives them) are the current
// program's.
bool IsProgramBankBase(const ShortString &baseName);

} // namespace tamrie
