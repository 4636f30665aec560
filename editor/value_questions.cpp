/*
 * Builds the text of character-table cells and the captions and accelerator keys of the question
 * between two initial values. ValueConflictChoices picks one position in each value, and both the
 * "&" mark and the key come from that position.
 */
#include "editor/value_questions.h"

#include <algorithm>
#include <string>

namespace tamrie {

ShortString CharacterTableCell(int code)
{
    std::string text(1, static_cast<char>(code & 0xFF));
    text += " = " + std::to_string(code & 0xFF);
    return ShortString(text);
}

namespace {

// "=" + value with the accelerator mark before character `at` (none when outside the text).
ShortString Caption(const ShortString &value, int at)
{
    std::string text = "=";
    const std::string_view v = value.view();
    for (size_t i = 0; i < v.size(); ++i) {
        if (static_cast<int>(i) == at)
            text += '&';
        // A literal "&" is doubled, or the caption would take it for an accelerator mark.
        if (v[i] == '&')
            text += '&';
        text += v[i];
    }
    return ShortString(text);
}

char CharAt(const ShortString &value, int at)
{
    return at >= 0 && at < value.length() ? value[static_cast<size_t>(at)] : '\0';
}

} // namespace

int TValueConflictChoices::ChoiceForKey(char ch) const
{
    // A choice without an accelerator has key 0, so a zero character must not match it.
    if (ch == 0)
        return 0;
    if (ch == FirstKey)
        return 1;
    if (ch == SecondKey)
        return 2;
    return 0;
}

TValueConflictChoices ValueConflictChoices(const ShortString &typed, const ShortString &existing)
{
    const std::string_view a = typed.view(), b = existing.view();
    const size_t shorter = std::min(a.size(), b.size());
    size_t p = 0;
    while (p < shorter && a[p] == b[p])
        ++p;
    // Typed 125 against existing 12 gives p = 2: the captions are "=12&5" and "=&12", with keys 5
    // and 1. Equal values leave the typed one without a key, since p is then its length.
    const bool bIsPrefix = b.size() <= a.size() && p == b.size();
    const int aAt = bIsPrefix ? static_cast<int>(p) : 0;
    const int bAt = bIsPrefix ? 0 : static_cast<int>(p);
    TValueConflictChoices c;
    c.First = Caption(typed, aAt);
    c.Second = Caption(existing, bAt);
    c.FirstKey = CharAt(typed, aAt);
    c.SecondKey = CharAt(existing, bAt);
    return c;
}

} // namespace tamrie
