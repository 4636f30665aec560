#include "core/resource_table.h"

#include <QString>
#include <algorithm>
#include <utility>

#include "core/document.h"
#include "core/named_icon_bank.h"
#include "core/text_table.h"
#include "platform/codepage.h"

namespace tamrie {

void TResourceTable::clear()
{
    for (auto &c : cells)
        c.clear();
}

ShortString CellText(const TResourceTable &table, int column, int row)
{
    if (column < 0 || column >= ResourceColumns || row < 0 || row >= ResourceRows)
        return {};
    return table.cell(column, row);
}

void ReadAreaRecord(ByteReader &file, TAreaRecord &area)
{
    TAreaRecord r;
    r.defined = file.u8();
    r.x1 = file.i32();
    r.y1 = file.i32();
    r.x2 = file.i32();
    r.y2 = file.i32();
    if (file.ok())
        area = r;
}

void WriteAreaRecord(ByteWriter &file, const TAreaRecord &area)
{
    file.u8(area.defined).i32(area.x1).i32(area.y1).i32(area.x2).i32(area.y2);
}

bool ParseAreaNumber(ShortString &text, int maxLen, int32_t &value)
{
    const int n = text.length();
    int pos = 0;
    while (pos < n && text[pos] == ' ')
        ++pos;
    int64_t sign = 1;
    if (pos < n && text[pos] == '-') {
        sign = -1;
        ++pos;
    }
    bool result = false;
    bool tooLarge = false;
    int64_t number = 0;
    while (pos < n && text[pos] != ',') {
        char c = text[pos];
        if (c >= '0' && c <= '9') {
            number = number * 10 + (c - '0');
            // Largest magnitude a coordinate can hold; the largest integer means "not given".
            if (number > int64_t{AreaNotGiven} - 1) {
                tooLarge = true;
                number = int64_t{AreaNotGiven} - 1;
            }
            result = true;
        } else if (c != ' ') {
            result = false;
            break;
        }
        ++pos;
    }
    // Drop the stop character (the comma or the bad character) with the field.
    text = text.mid(pos + 1);
    text.truncate(maxLen);
    if (result && !tooLarge) {
        value = static_cast<int32_t>(sign * number);
        return true;
    }
    return false;
}

void AppendAreaNumber(ShortString &text, int maxLen, int32_t value)
{
    if (!text.empty())
        text += ',';
    if (value == AreaNotGiven)
        text += ' ';
    else
        text.append(std::to_string(value));
    text.truncate(maxLen);
}

TAreaRecord ParseAreaText(const ShortString &cell)
{
    ShortString text = cell;
    TAreaRecord area;
    int32_t *coords[4] = {&area.x1, &area.y1, &area.x2, &area.y2};
    for (int32_t *c : coords) {
        int32_t v = 0;
        if (ParseAreaNumber(text, ShortString::MaxLength, v)) {
            *c = v;
            area.defined = 1;
        } else {
            *c = AreaNotGiven;
        }
    }
    return area;
}

ShortString FormatAreaText(const TAreaRecord &area)
{
    ShortString text;
    if (area.defined) {
        for (int32_t v : {area.x1, area.y1, area.x2, area.y2})
            AppendAreaNumber(text, ShortString::MaxLength, v);
    }
    return text;
}

void ParseAreaColumn(const TResourceTable &table, TAreaList &areas)
{
    for (int r = 0; r < AreaCount; ++r)
        areas[static_cast<size_t>(r)] = ParseAreaText(CellText(table, ColumnAreas, r));
}

void FormatAreaColumn(const TAreaList &areas, TResourceTable &table)
{
    for (int r = 0; r < AreaCount; ++r)
        table.cell(ColumnAreas, r) = FormatAreaText(areas[static_cast<size_t>(r)]);
}

namespace {

// Decimal with an optional sign, fitting 32 bits; -1 for anything else.
int32_t MediaNumber(const std::string &token)
{
    size_t pos = 0;
    bool negative = false;
    if (pos < token.size() && (token[pos] == '-' || token[pos] == '+')) {
        negative = token[pos] == '-';
        ++pos;
    }
    if (pos >= token.size())
        return -1;
    int64_t n = 0;
    for (; pos < token.size(); ++pos) {
        char c = token[pos];
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
        if (n > int64_t{2147483647} + (negative ? 1 : 0))
            return -1;
    }
    return static_cast<int32_t>(negative ? -n : n);
}

} // namespace

void ParseMediaCell(const ShortString &cell, int32_t &from, int32_t &to, ShortString &fileName)
{
    if (cell.empty() || cell[0] != '"') {
        fileName = cell;
        return;
    }
    const std::string_view text = cell.view();
    size_t pos = 0;
    std::vector<std::string> tokens;
    while (tokens.size() < 3) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (pos >= text.size())
            break;
        std::string token;
        while (pos < text.size() && text[pos] != ' ' && text[pos] != ',') {
            if (text[pos] == '"') {
                size_t close = text.find('"', pos + 1);
                size_t stop = close == std::string_view::npos ? text.size() : close;
                token.append(text.substr(pos + 1, stop - pos - 1));
                pos = close == std::string_view::npos ? text.size() : close + 1;
            } else {
                token += text[pos++];
            }
        }
        if (pos < text.size())
            ++pos; // the blank or comma that ended the token
        tokens.push_back(std::move(token));
    }
    fileName = ShortString(tokens.empty() ? std::string() : tokens[0]);
    if (tokens.size() > 1)
        from = MediaNumber(tokens[1]);
    if (tokens.size() > 2)
        to = MediaNumber(tokens[2]);
}

namespace {

// The folder part of a stored path (through its last "\", "/" or ":"), in capitals, with "/"
// read as "\" (paths come both from files and from our own dialogs).
QString FolderKey(std::string_view path, bool wholeIsFolder)
{
    size_t end = path.size();
    if (!wholeIsFolder) {
        size_t cut = path.find_last_of("\\/:");
        end = cut == std::string_view::npos ? 0 : cut + 1;
    }
    QString folder = DecodeCodePage(path.substr(0, end)).toUpper();
    folder.replace(QChar('/'), QChar('\\'));
    return folder;
}

} // namespace

ShortString MakeProgramRelative(const ShortString &path, const ShortString &programFolder)
{
    if (programFolder.empty())
        return path;
    size_t cut = path.view().find_last_of("\\/:");
    if (cut == std::string_view::npos)
        return path;
    if (FolderKey(path.view(), false) != FolderKey(programFolder.view(), true))
        return path;
    return path.mid(static_cast<int>(cut) + 1);
}

ShortString MakeProgramRelative(const ShortString &path)
{
    return MakeProgramRelative(path, Document().ProgramFolder);
}

bool StripLeadingColons(ShortString &text, bool remove)
{
    int pos = 0;
    bool colon = false;
    while (pos < text.length() && (text[pos] == ' ' || text[pos] == ':')) {
        colon = colon || text[pos] == ':';
        ++pos;
    }
    if (remove)
        text = text.mid(pos);
    return colon;
}

void MigrateLegacyTableColumns(TResourceTable &table)
{
    for (int r = 0; r < ResourceRows; ++r) {
        ShortString old0 = table.cell(0, r);
        ShortString old2 = table.cell(2, r);
        table.cell(4, r) = old2;
        table.cell(2, r) = old0;
        std::swap(table.cell(1, r), table.cell(3, r));
        table.cell(0, r).clear();
    }
}

namespace {

// Reads the columns of the table section. Columns after the sixth and rows after the 200th
// are read and dropped. False when the section ends early.
bool ReadTableColumns(TResourceTable &table, ByteReader &file, int columns)
{
    for (int c = 0; c < columns; ++c) {
        if (file.remaining() < 2)
            return false;
        int rows = file.i16();
        for (int r = 0; r < rows; ++r) {
            ShortString text = file.shortString();
            if (!file.ok())
                return false;
            if (c < ResourceColumns && r < ResourceRows)
                table.cell(c, r) = text;
        }
    }
    return true;
}

} // namespace

bool ReadTableSection(TResourceTable &table, TAreaList &areas, ByteReader &file, bool present,
                      const QDateTime &fileDate)
{
    table.clear();
    bool whole = true;
    if (present) {
        int columns = 5;
        bool haveColumns = true;
        if (!FileDatedBefore(fileDate, TableColumnByteDate())) {
            if (file.remaining() < 1 || !file.ok()) {
                haveColumns = false;
                whole = false;
            } else {
                int b = file.u8();
                columns = b == 0 ? ResourceColumns : b;
            }
        }
        if (haveColumns)
            whole = ReadTableColumns(table, file, columns);
        if (FileDatedBefore(fileDate, LegacyAreaListDate()))
            MigrateLegacyTableColumns(table);
    }
    // The areas follow column 0 in every case, so none is left over from an earlier program.
    ParseAreaColumn(table, areas);
    return whole;
}

void WriteTableSection(TResourceTable &table, const TAreaList &areas, ByteWriter &file)
{
    FormatAreaColumn(areas, table);
    file.u8(ResourceColumns);
    for (int c = 0; c < ResourceColumns; ++c) {
        int rows = 0;
        for (int r = 0; r < ResourceRows; ++r)
            if (!table.cell(c, r).empty())
                rows = r + 1;
        file.i16(rows);
        for (int r = 0; r < rows; ++r)
            file.shortString(table.cell(c, r));
    }
}

namespace {

// The area list that old files keep after the table section: {int32 number; record} until
// the end of the file or a number outside 1..200. False when it stops inside an entry.
bool ReadLegacyAreaList(TAreaList &areas, ByteReader &file)
{
    for (auto &a : areas)
        a = TAreaRecord{};
    while (file.ok() && !file.atEnd()) {
        if (file.remaining() < 4)
            return false;
        int32_t number = file.i32();
        if (number < 1 || number > AreaCount)
            return true;
        if (file.remaining() < static_cast<size_t>(TAreaRecord::FileSize))
            return false;
        ReadAreaRecord(file, areas[static_cast<size_t>(number - 1)]);
    }
    return file.ok();
}

} // namespace

bool ReadTrailingSections(TResourceTable &table, TAreaList &areas, TIconNameTable &iconNames,
                          ByteReader &file, bool present, const QDateTime &fileDate)
{
    bool whole = true;
    if (present && FileDatedBefore(fileDate, LegacyAreaListDate())) {
        whole = ReadLegacyAreaList(areas, file);
        FormatAreaColumn(areas, table);
    }
    // A file that ends before a section simply has none (older files); one that stops inside
    // a section was cut off.
    bool textThere = present && file.ok() && !file.atEnd();
    ReadTextTableSection(file, textThere);
    if (textThere && !file.ok())
        whole = false;
    bool iconsThere = present && file.ok() && !file.atEnd();
    if (!ReadIconNameSection(iconNames, file, iconsThere))
        whole = false;
    // The key and value icons show the names just read (or the defaults again).
    if (&iconNames == &Document().IconNames)
        RedrawNamedIconBanks();
    if (present && !file.ok())
        whole = false;
    return whole;
}

void WriteTrailingSections(const TIconNameTable &iconNames, ByteWriter &file)
{
    WriteTextTableSection(file);
    WriteIconNameSection(iconNames, file);
}

void ResetMainWindowZOrder()
{
    // The main window is never put in the topmost band on this platform, so there is nothing
    // to undo until the window services offer a z-order call.
}

} // namespace tamrie
