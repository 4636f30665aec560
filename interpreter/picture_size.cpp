/*
 * Measures a picture in pixels and a media file in days, as operand values. Both readers get the
 * file name from one helper, which reads the words in scan mode too, and then step back onto the
 * last word read. The effects mode is tested only after that, so the early returns leave the
 * reader where a full measurement would.
 */
#include "interpreter/picture_size.h"

#include "core/document.h"
#include "core/media_headers.h"
#include "core/resource_table.h"
#include "interpreter/file_arguments.h"
#include "interpreter/lookups.h"
#include "interpreter/run_start.h"
#include "interpreter/resource_cells.h"
#include "interpreter/statement_skip.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "core/token_state.h"
#include "runtime/picture_files.h"
#include "runtime/text_values.h"

namespace tamrie {

namespace {

// The file named after the icon: a text (expanded, quotes and a leading ':' taken off) or a
// row of the column. Empty when neither names one. transparent: the ':' mark.
ShortString ReadNamedFile(int column, bool &transparent)
{
    transparent = false;
    NextToken();
    if (TokenState().TokenClass == TokenText) {
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        ShortString name = StringValueToShort(text);
        if (!name.empty() && name[0] == ':') {
            transparent = true;
            name = name.mid(1);
        }
        ShortString unquoted;
        StripQuotes(ExpandPathArgument(name, true), unquoted);
        return unquoted;
    }
    int32_t row = 1;
    if (!ReadIntArgument(0, row))
        row = 1;
    // Rows count from 1 in the program and from 0 in the table: row 1 reads index 0.
    if (row < 1 || row > ResourceRows)
        return {};
    const ShortString cell = CellText(Document().ResourceTable, column, row - 1);
    if (cell.empty())
        return {};
    ShortString path;
    if (column == ColumnPictures) {
        ResolveCellFileName(&cell, transparent, path);
    } else {
        // The range parsed out of a media cell is dropped, so it does not shorten the length
        // MediaFileLength reports.
        int32_t from = -1, to = -1;
        ShortString name;
        ParseMediaCell(cell, from, to, name);
        bool unused = false;
        ResolveCellFileName(&name, unused, path);
    }
    return path;
}

} // namespace

void ReadPictureSizeArgument(int32_t &width, int32_t &height)
{
    width = 0;
    height = 0;
    bool transparent = false;
    const ShortString path = ReadNamedFile(ColumnPictures, transparent);
    StepBack();
    if (!Effects() || path.empty())
        return;
    TLoadedPicture picture;
    if (LoadPictureFile(path, picture) != TPictureLoadResult::Ok)
        return;
    width = picture.Picture.width();
    // A ':' picture stored as 32 by 33 pixels gives 32 by 32.
    height = picture.Picture.height() - (transparent ? 1 : 0);
}

double MediaFileLength()
{
    // Kept before ReadNamedFile moves on, as both the column and the header kind depend on this
    // word.
    const TIconCode icon = TokenState().TokenCode;
    const int column = icon == MediaMidi ? ColumnMidi : (icon == AVIFiles ? ColumnVideos : ColumnWave);
    const TMediaHeaderKind kind =
        icon == MediaMidi ? TMediaHeaderKind::Midi : (icon == AVIFiles ? TMediaHeaderKind::Avi : TMediaHeaderKind::Wave);
    bool colon = false;
    const ShortString path = ReadNamedFile(column, colon);
    StepBack();
    if (!Effects() || path.empty())
        return 0;
    const int64_t ms = MediaFileLengthMs(path, kind);
    // A day has 86400000 milliseconds, so 43200000 gives 0.5.
    return ms > 0 ? static_cast<double>(ms) / 86400000.0 : 0;
}

} // namespace tamrie
