// The rules of the resource table dialog without a window: the grid's working copy of the
// table and how it goes back, the short form an unselected path cell shows, the cell menu's
// items by column and cell, pasting and the transparency marker, the file choice's texts and
// the cell a chosen file gives, what Edit and Run do with a cell of files, and the grab and Use
// that turn a cell into the two program icons naming it.
#pragma once

#include <QString>
#include <array>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/program_buffer.h"
#include "core/resource_table.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// What the dialog remembers between uses, and the word the drag window draws for a prepared
// insertion after a grab.
struct TResourceTableState {
    bool Playing = false;
    int PreviewColumn = 0; // 1 while the selected column is areas or pictures
    bool Recording = false;
    TIconCode PreparedDragIcon = 0;
    // The main window hid the value preview when the application lost the focus, and shows it
    // again when the focus comes back.
    bool PreviewHiddenByDeactivation = false;
};
inline TResourceTableState &ResourceTableState() { return Current<TResourceTableState>(); }

// A new program: the remembered play, preview and recording state is dropped.
void ResetResourceTableState();

// The columns whose cells the value preview shows (areas and pictures).
bool PreviewColumnOf(int column);

// The number of non-empty cells of a table column (0-5).
int32_t CountFilledCells(int column);

// The command icon that names a cell of the column in a program, and the icon the drag window
// shows for the pair.
struct TColumnGrab {
    TIconCode Command = 0;
    TIconCode DragIcon = 0;
};
TColumnGrab ColumnGrab(int column);

// The grid's working copy: the texts of the 6 x 200 cells, areas written out as text.
struct TResourceGrid {
    std::array<ShortString, ResourceCells> Cells;
    ShortString &at(int column, int row) { return Cells[static_cast<size_t>(column * ResourceRows + row)]; }
    const ShortString &at(int column, int row) const
    {
        return Cells[static_cast<size_t>(column * ResourceRows + row)];
    }
};
// The areas written into column 0 of the table first, then every cell copied.
void CopyTableToGrid(TResourceTable &table, const TAreaList &areas, TResourceGrid &grid);
// Every cell back into the table and the areas parsed again from column 0.
void CopyGridToTable(const TResourceGrid &grid, TResourceTable &table, TAreaList &areas);

// The text an unselected cell shows when it names a file with a folder: "..\" and the file
// name, with the quotes, marker and numbers of the cell kept. False (shown untouched) for any
// other cell.
bool AbbreviatedCellText(const ShortString &text, ShortString &shown);

// The items of the cell menu for a cell of the column (0-5) with this text.
struct TCellMenuState {
    bool UseVisible = false;
    bool TransparentVisible = false;
    bool TransparentChecked = false;
    bool EditVisible = false;
    bool EditEnabled = true;
    bool RunVisible = false;
    bool RunEnabled = true;
    bool PlayVisible = false;
    bool BrowseVisible = false;
    bool PreviewVisible = false;
};
TCellMenuState CellMenuState(int column, const ShortString &text, bool useVisible, bool previewEnabled);

// The file a cell of files names: the quoted text, else the text up to the first blank or
// comma; format is what follows it (leading blanks and commas removed).
void SplitFileCell(const ShortString &cell, ShortString &fileName, ShortString &format);
// Extension tests on a file name (letter case aside).
bool IsProgramFileName(const ShortString &name); // .EXE, .COM, .BAT, .PIF
bool IsBankFileName(const ShortString &name);    // .Bnn, .Cnn

// The text a paste writes into a cell: one line of the clipboard text, with the leading blanks
// and colons taken off except in the pictures column.
ShortString PastedCellText(int column, const QString &clipboard);
// The pictures column's transparency marker put in front, or taken off when it is there.
ShortString ToggleTransparentMarker(const ShortString &text);

// The file dialog's title and filter of a column (UI text numbers); 0 for the areas column.
struct TBrowseTexts {
    int Title = 0;
    int Filter = 0;
};
TBrowseTexts BrowseTexts(int column);
// The cell a chosen file gives: without its folder when it lies in the program's folder, and in
// double quotes when it holds a blank.
ShortString BrowsedCellText(const ShortString &path);
// The hint of a column: its cell syntax (UI text).
int ColumnSyntaxHint(int column);

// What Edit or Run does with a cell of files.
enum class TFileCellAction {
    Nothing,      // an empty cell
    StartProgram, // a program file: started with the cell's parameters as its arguments
    OpenText,     // a text file: opened with the desktop's text editor
    AskThenOpen,  // a data file with a record format: asked first, then opened
    Open,         // any other file: opened with the desktop's default application
};
TFileCellAction FileCellAction(const ShortString &cell);
// Carries the action out through the launcher (never through a shell); asks through the host
// for AskThenOpen. False when nothing was opened (declined or failed; a failure is reported).
bool OpenFileCell(const ShortString &cell);

// The literal of a row number: "0" followed by the row (1-200), as a new text code.
TIconCode NewRowLiteral(int row);
// Grab: the insertion buffer gets the column's command and the row's literal, the prepared
// drag icon is set. False when no literal code is left.
bool GrabCell(int column, int row);
// Use: the program cells [from, to) give way to the column's command and the row's literal,
// with undo. False when refused (no literal code left, or the program would be too long).
bool UseCell(int column, int row, int32_t from, int32_t to);

// Stops the three media channels (CD audio, MIDI, WAVE).
void StopAllMediaChannels();

} // namespace tamrie
