// The rules of three small windows around the value icons: the table of the 256 character codes,
// the question which initial value stays when a name joins two icons, and the question whether
// to replace one use while an icon is renamed.
#pragma once

#include <utility>

#include "platform/short_string.h"

namespace tamrie {

inline constexpr int CharacterTableColumns = 8;
inline constexpr int CharacterTableRows = 32;

// The code shown in cell (column, row): column * 32 + row.
inline int CharacterTableCode(int column, int row) { return column * CharacterTableRows + row; }
// The character itself, " = " and its decimal code.
ShortString CharacterTableCell(int code);

// The two choices of the initial-value question: the typed value A and the existing value B,
// each "=" + value with "&" before its accelerator (other "&" doubled), and the two accelerator
// characters. The one whose value is a prefix of the other gets its first character; the other
// gets its character where the two first differ.
struct TValueConflictChoices {
    ShortString First;
    ShortString Second;
    char FirstKey = 0;
    char SecondKey = 0;
    // The choice a typed character picks: 1, 2, or 0 for none (case-sensitive).
    int ChoiceForKey(char ch) const;
};

TValueConflictChoices ValueConflictChoices(const ShortString &typed, const ShortString &existing);

} // namespace tamrie
