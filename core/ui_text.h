// Polish texts of the user interface by number: UI text n is string-table entry n + UiTextBase.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/short_string.h"

namespace tamrie {

// Added to every UI text number; set once at start-up before any window exists.
extern int UiTextBase;

class EMissingText : public std::runtime_error {
public:
    explicit EMissingText(int n);
    int number() const { return number_; }

private:
    int number_;
};

// String-table entry n + UiTextBase, cut to 255 bytes; raises EMissingText when the entry is
// missing or empty.
ShortString GetUiText(int n);
// The same, not cut.
std::string GetUiTextLong(int n);
// A string-table entry by its own id (the picture editor numbers its texts directly); the
// same rule for missing and empty entries.
std::string GetStringById(int id);

} // namespace tamrie

// Marks a range of string-table ids (own ids, not UI numbers) that code reaches through a
// computed number, so the table check knows to look for them: TAMRIE_USES_TEXTS(3900, 3970).
// Calls with a literal number are found without it.
#define TAMRIE_USES_TEXTS(first, last)
