// The program's resource table: 6 columns by 200 rows of short texts naming the areas, files
// and applications, WAVE sounds, MIDI music, pictures and AVI videos that the program uses by
// row number. Column 0 also has a parsed form, the 200 area records, kept in step with it.
//
// What the program-file code passes: the open file as a ByteReader/ByteWriter positioned at
// the section, whether a file is there at all (present), and the file's last-write date as a
// local QDateTime (an invalid one reads as a present-day file), which picks the old layouts:
//  - before 1998-08-19 22:22 the table section has 5 columns and no column byte;
//  - before 1999-03-09 21:30 the columns are in the old order and the legacy area list
//    follows the table section.
// The readers never read past their input; they return false when the input was cut off or
// damaged (what was read before stays), true when it was read whole or absent.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <array>
#include <cstdint>
#include <vector>

#include "core/icon_name_table.h"
#include "platform/byte_stream.h"
#include "platform/short_string.h"

namespace tamrie {

inline constexpr int ResourceColumns = 6;
inline constexpr int ResourceRows = 200;
inline constexpr int ResourceCells = ResourceColumns * ResourceRows;

enum TResourceColumn : int {
    ColumnAreas = 0,
    ColumnFiles = 1, // files and applications
    ColumnWave = 2,
    ColumnMidi = 3,
    ColumnPictures = 4,
    ColumnVideos = 5,
};

// Cell (column c, row r) at index c x 200 + r. An empty text is an empty cell (no block).
struct TResourceTable {
    TResourceTable() : cells(ResourceCells) {}

    ShortString &cell(int column, int row) { return cells[static_cast<size_t>(column * ResourceRows + row)]; }
    const ShortString &cell(int column, int row) const
    {
        return cells[static_cast<size_t>(column * ResourceRows + row)];
    }
    void clear();

    std::vector<ShortString> cells;
};

// The cell's text; empty for an empty cell or a column or row outside the table.
ShortString CellText(const TResourceTable &table, int column, int row);

// A coordinate that was not given.
inline constexpr int32_t AreaNotGiven = 2147483647;

// One area of the scene in cells. 17 bytes packed in files (uint8 defined, int32 x1, y1, x2,
// y2); in memory a plain struct.
struct TAreaRecord {
    static constexpr int FileSize = 17;

    uint8_t defined = 0; // 1 when at least one coordinate was given
    int32_t x1 = AreaNotGiven;
    int32_t y1 = AreaNotGiven;
    int32_t x2 = AreaNotGiven;
    int32_t y2 = AreaNotGiven;

    friend bool operator==(const TAreaRecord &, const TAreaRecord &) = default;
};

void ReadAreaRecord(ByteReader &file, TAreaRecord &area);
void WriteAreaRecord(ByteWriter &file, const TAreaRecord &area);

inline constexpr int AreaCount = 200;
// Area i (1..200) of the program is record i - 1.
using TAreaList = std::array<TAreaRecord, AreaCount>;

// Reads the first comma-separated field of text and removes it with the comma after it (a bad
// character is removed in its place); the rest is cut to maxLen. True, and value set, when the
// field held digits (blanks between them are skipped) with an optional leading "-" and nothing
// else. A number too large for a coordinate is not a number: false, value unchanged.
bool ParseAreaNumber(ShortString &text, int maxLen, int32_t &value);
// Appends "," when text is not empty, then the number in decimal, or " " for AreaNotGiven;
// the result is cut to maxLen.
void AppendAreaNumber(ShortString &text, int maxLen, int32_t value);
// One area cell <-> one record.
TAreaRecord ParseAreaText(const ShortString &text);
ShortString FormatAreaText(const TAreaRecord &area);
// Column 0 -> the 200 area records, and back (an undefined area gives an empty cell).
void ParseAreaColumn(const TResourceTable &table, TAreaList &areas);
void FormatAreaColumn(const TAreaList &areas, TResourceTable &table);

// Media cell: a text beginning with a double quote holds a quoted file name and up to two
// numbers, separated by blanks or commas (a token that is not a number gives -1); any other
// text is the file name. A number that is missing leaves its variable as the caller set it.
void ParseMediaCell(const ShortString &cell, int32_t &from, int32_t &to, ShortString &fileName);

// The file name alone when the path's folder is the program folder (compared in capitals;
// "\" and "/" count alike), else the path unchanged; unchanged too without a program folder.
ShortString MakeProgramRelative(const ShortString &path, const ShortString &programFolder);
// The same against the document's program folder.
ShortString MakeProgramRelative(const ShortString &path);

// True when the leading run of blanks and ":" holds a ":"; with remove set, the run goes.
bool StripLeadingColons(ShortString &text, bool remove);

// Old column order -> new: new 4 := old 2, new 2 := old 0, 1 and 3 exchanged, 0 emptied; old
// column 4 is dropped.
void MigrateLegacyTableColumns(TResourceTable &table);

// Date limits of the old layouts (files dated before them use the old form).
inline QDateTime TableColumnByteDate() { return {QDate(1998, 8, 19), QTime(22, 22)}; }
inline QDateTime LegacyAreaListDate() { return {QDate(1999, 3, 9), QTime(21, 30)}; }
// True when the file date lies before the limit; an unknown (invalid) date reads as a
// present-day file.
inline bool FileDatedBefore(const QDateTime &fileDate, const QDateTime &limit)
{
    return fileDate.isValid() && fileDate < limit;
}

// Empties the table, reads the section when present, moves old columns, and parses column 0
// into the areas. A section of more than 6 columns is read whole and its extra columns are
// dropped, so the sections after it stay in place.
bool ReadTableSection(TResourceTable &table, TAreaList &areas, ByteReader &file, bool present,
                      const QDateTime &fileDate);
// Writes column 0 from the areas first, then the byte 6 and each column's rows up to its
// last non-empty cell.
void WriteTableSection(TResourceTable &table, const TAreaList &areas, ByteWriter &file);

// For old files the legacy area list (into the areas and column 0), then the text-table
// section (the document's text table) and the icon-name section. Without a file only the text
// table is emptied and the icon-name table reset. The document's key and value banks are
// redrawn with the names afterwards.
bool ReadTrailingSections(TResourceTable &table, TAreaList &areas, TIconNameTable &iconNames,
                          ByteReader &file, bool present, const QDateTime &fileDate);
// The text-table section (the document's text table), then the icon-name section.
void WriteTrailingSections(const TIconNameTable &iconNames, ByteWriter &file);

// Takes the main window out of the topmost band; used by the resource table dialog.
void ResetMainWindowZOrder();

} // namespace tamrie
