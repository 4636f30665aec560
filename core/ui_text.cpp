/*
 * Fetches texts from the shared string table and raises EMissingText for a missing or empty entry,
 * so callers need no test of their own.
 */
#include "core/ui_text.h"

#include "core/string_table.h"

namespace tamrie {

int UiTextBase = 2000;

EMissingText::EMissingText(int n)
    : std::runtime_error("Missing resource text no." + std::to_string(n)), number_(n)
{
}

std::string GetStringById(int id)
{
    auto text = StringTable().find(id);
    if (!text || text->empty())
        throw EMissingText(id);
    return *text;
}

std::string GetUiTextLong(int n)
{
    auto text = StringTable().find(n + UiTextBase);
    // The exception names n itself: with a base of 2000, a missing entry 2015 is reported as 15.
    if (!text || text->empty())
        throw EMissingText(n);
    return *text;
}

ShortString GetUiText(int n)
{
    return ShortString(GetUiTextLong(n));
}

} // namespace tamrie
