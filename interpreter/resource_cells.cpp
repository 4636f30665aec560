/*
 * Interprets the text cells that describe a resource: a file name, usually in quotes, with an
 * optional rectangle after it. One function takes the numbers behind the closing quote, another
 * turns the name into a path. A path can then be tested for a bank extension and compared with the
 * running program's own folder and name; only on a match is the bank asked for through
 * EnsureBankLoaded. Results go out through reference parameters, and unreadable text leads to
 * defaults or a return code.
 */
#include "interpreter/resource_cells.h"

#include <QString>

#include <algorithm>
#include <climits>

#include "core/bank_slots.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "interpreter/blocks.h"
#include "interpreter/file_arguments.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/palette.h"
#include "runtime/text_output_state.h"

namespace tamrie {

namespace {

// Decoding to a QString first lets letters outside ASCII change case as well, which a bytewise
// conversion would miss.
ShortString UpperCase(std::string_view text)
{
    return ToShortString(DecodeCodePage(text).toUpper());
}

// "/" and "\" name the same separator in stored paths.
ShortString WithBackslashes(ShortString text)
{
    for (int i = 0; i < text.length(); ++i)
        if (text[i] == '/')
            text[i] = '\\';
    return text;
}

// A whole number of a cell: an optional sign and digits, nothing else, within 32 bits.
bool CellNumber(std::string_view text, int32_t &value)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // An empty text or a sign alone is no number; value is left untouched on every failure.
    if (i == text.size())
        return false;
    int64_t n = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        n = n * 10 + (text[i] - '0');
        // 2147483648 is let through here because it is valid after a minus sign; the check after
        // negation refuses it as a positive number. Stopping at this bound also keeps n from
        // overflowing on long digit strings.
        if (n > 2147483648LL)
            return false;
    }
    if (negative)
        n = -n;
    if (n > 2147483647LL || n < -2147483648LL)
        return false;
    value = static_cast<int32_t>(n);
    return true;
}

} // namespace

void ParseCellRectangle(const ShortString &cell, bool &given, TCellRect &rect)
{
    rect = TCellRect();
    given = false;
    const std::string_view text = cell.view();
    if (text.empty() || text[0] != '"')
        return;
    size_t i = text.find('"', 1);
    if (i == std::string_view::npos)
        return;
    ++i;
    int32_t *fields[4] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
    const int32_t defaults[4] = {0, 0, CellMaxInt, CellMaxInt};
    auto separator = [](char c) { return c == ' ' || c == ','; };
    // Runs of blanks and commas count as one separator, so "10,,20" gives left 10 and top 20. A
    // word that is no number takes its field's default but still sets given. Fields without a word
    // keep what TCellRect starts with, and words after the fourth are ignored.
    for (int n = 0; n < 4; ++n) {
        while (i < text.size() && separator(text[i]))
            ++i;
        if (i >= text.size())
            break;
        size_t end = i;
        while (end < text.size() && !separator(text[end]))
            ++end;
        int32_t value = 0;
        *fields[n] = CellNumber(text.substr(i, end - i), value) ? value : defaults[n];
        given = true;
        i = end;
    }
}

void ResolveCellFileName(const ShortString *cell, bool &transparent, ShortString &path)
{
    transparent = false;
    path.clear();
    if (cell == nullptr)
        return;
    std::string_view text = cell->view();
    if (!text.empty() && text[0] == ':') {
        transparent = true;
        text.remove_prefix(1);
    }
    std::string_view name = text;
    if (!text.empty() && text[0] == '"') {
        const size_t close = text.find('"', 1);
        // Without a closing quote the rest of the cell is the name.
        name = close == std::string_view::npos ? text.substr(1) : text.substr(1, close - 1);
    }
    const bool tempPrefix = name.size() >= 2 && name.substr(name.size() - 2) == "?\\";
    const bool inTempFolder = name.size() >= 2 && name.substr(0, 2) == "?\\";
    if (tempPrefix) {
        // An empty path when no file could be made: the maker has reported it.
        path = MakeTempFileName(ShortString(name.substr(0, name.size() - 2)));
        return;
    }
    if (inTempFolder) {
        path = GetTempFolder();
        path.append(name.substr(2));
        return;
    }
    const bool rooted = !name.empty() && name[0] == '\\';
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (rooted || drive) {
        path.assign(name);
        return;
    }
    // Any other name is relative to the program's folder. No separator is put between them, so the
    // folder must end in one.
    path = Document().ProgramFolder;
    path.append(name);
}

// Returns 2 when the extension is not that of a bank, leaving baseName and bank unchanged; 1 when
// the file is the program's own bank and it could be loaded; 0 for other bank files.
int IdentifyBankFile(const ShortString &path, ShortString &baseName, int maxLen, int32_t &bank)
{
    const std::string_view text = path.view();
    const size_t lastDot = text.rfind('.');
    const size_t lastSlash = text.find_last_of("\\/");
    std::string_view ext;
    // A dot before the last separator belongs to a folder name and starts no extension.
    if (lastDot != std::string_view::npos && (lastSlash == std::string_view::npos || lastDot > lastSlash))
        ext = text.substr(lastDot);
    const ShortString upperExt = UpperCase(ext);
    const std::string_view e = upperExt.view();
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (e.size() < 4 || (e[1] != 'B' && e[1] != 'C'))
        return 2;
    if (!digit(e[2]) || !digit(e[3]))
        return 2;
    // Two digits always convert; a longer extension does not.
    bank = e.size() == 4 ? (e[2] - '0') * 10 + (e[3] - '0') + (e[1] == 'C' ? 100 : 0) : -1;

    const size_t nameStart = lastSlash == std::string_view::npos ? 0 : lastSlash + 1;
    const size_t firstDot = text.find('.', nameStart);
    // The base keeps its folder and ends at the first dot of the file name, so C:\P\GAME.X.B07
    // becomes C:\P\GAME. It is cut to maxLen before the comparison.
    baseName = UpperCase(text.substr(0, firstDot));
    baseName.truncate(maxLen);

    return IsProgramBankBase(baseName) && bank >= 0 && EnsureBankLoaded(false, bank) ? 1 : 0;
}

bool IsProgramBankBase(const ShortString &baseName)
{
    ShortString own = Document().ProgramFolder;
    own.append(Document().ProgramName.view());
    // A program without a name matches nothing; otherwise its bare folder could count as a base.
    // Case and slash direction are evened out on both sides.
    return !Document().ProgramName.empty() &&
           WithBackslashes(UpperCase(baseName.view())).view() == WithBackslashes(UpperCase(own.view())).view();
}

} // namespace tamrie
