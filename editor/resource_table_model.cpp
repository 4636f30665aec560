/*
 * Turns resource cells from stored text into the grid's copy, and from there into menu choices,
 * file actions and the pair of program icons that names a cell. The text rules work on the string
 * of one cell and keep no state of their own. Areas live outside the table, so they are written
 * into column 0 when the grid is filled and parsed from it when the grid goes back. Grab and Use
 * build the same pair, a column command and a new row literal: Grab leaves it in the insertion
 * buffer for the drag, while Use puts it into the program at once and empties the buffer.
 */
#include "editor/resource_table_model.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <string>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/media_device.h"
#include "core/program_file.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "runtime/media_launcher.h"

namespace tamrie {

namespace {

std::string Upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The extension with its point, in capitals; empty without one.
std::string ExtensionOf(const ShortString &name)
{
    const std::string s = name.str();
    const size_t slash = s.find_last_of("\\/");
    // A point before the last slash belongs to a folder, so C:\A.B\FILE has no extension.
    const size_t dot = s.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return Upper(s.substr(dot));
}

// The length of the leading run of blanks and colons.
size_t MarkerLength(const std::string &s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == ':'))
        ++i;
    return i;
}

} // namespace

// Only the remembered flags change; no device is stopped here, and the prepared drag icon is kept.
void ResetResourceTableState()
{
    TResourceTableState &s = ResourceTableState();
    s.Playing = false;
    s.PreviewColumn = 0;
    s.Recording = false;
}

bool PreviewColumnOf(int column) { return column == ColumnAreas || column == ColumnPictures; }

int32_t CountFilledCells(int column)
{
    if (column < 0 || column >= ResourceColumns)
        return 0;
    const TResourceTable &table = Document().ResourceTable;
    int32_t n = 0;
    for (int row = 0; row < ResourceRows; ++row)
        if (!table.cell(column, row).empty())
            ++n;
    return n;
}

TColumnGrab ColumnGrab(int column)
{
    switch (column) {
    case ColumnAreas: return {Area, AreaTableIcon};
    case ColumnFiles: return {Files, FileTableIcon};
    case ColumnWave: return {MediaWave, WaveTableIcon};
    case ColumnMidi: return {MediaMidi, MidiTableIcon};
    case ColumnPictures: return {CmdPicture, PictureTableIcon};
    case ColumnVideos: return {AVIFiles, VideoTableIcon};
    // The zero Command of an unknown column is what GrabCell and UseCell test to refuse it.
    default: return {};
    }
}

void CopyTableToGrid(TResourceTable &table, const TAreaList &areas, TResourceGrid &grid)
{
    // This has to come before the loop, which would otherwise copy the old text of column 0 into
    // the grid.
    FormatAreaColumn(areas, table);
    for (int c = 0; c < ResourceColumns; ++c)
        for (int r = 0; r < ResourceRows; ++r)
            grid.at(c, r) = table.cell(c, r);
}

void CopyGridToTable(const TResourceGrid &grid, TResourceTable &table, TAreaList &areas)
{
    for (int c = 0; c < ResourceColumns; ++c)
        for (int r = 0; r < ResourceRows; ++r)
            table.cell(c, r) = grid.at(c, r);
    // The areas are read from the table, not from the grid, so the loop must have finished first.
    ParseAreaColumn(table, areas);
}

// The name is cut out between its marker or quote and its end, and only its folder is replaced:
// :"C:\ART\CAT.B01" 3 is shown as :"..\CAT.B01" 3. A quote that is never closed runs to the end of
// the text.
bool AbbreviatedCellText(const ShortString &text, ShortString &shown)
{
    const std::string s = text.str();
    const size_t marker = MarkerLength(s);
    size_t nameStart = marker;
    size_t nameEnd;
    const bool quoted = nameStart < s.size() && s[nameStart] == '"';
    if (quoted) {
        ++nameStart;
        nameEnd = s.find('"', nameStart);
        if (nameEnd == std::string::npos)
            nameEnd = s.size();
    } else {
        nameEnd = s.find(' ', nameStart);
        if (nameEnd == std::string::npos)
            nameEnd = s.size();
    }
    const std::string name = s.substr(nameStart, nameEnd - nameStart);
    const size_t slash = name.find_last_of("\\/");
    if (slash == std::string::npos) {
        shown = text;
        return false;
    }
    std::string result = s.substr(0, nameStart) + "..\\" + name.substr(slash + 1) + s.substr(nameEnd);
    shown = ShortString(result);
    return true;
}

// Quotes let a name hold blanks and commas: "MY DATA.DAT", 12 gives MY DATA.DAT and the format 12,
// while LIST.DAT,T gives LIST.DAT and T. Without a closing quote the rest of the cell is the name
// and the format is empty.
void SplitFileCell(const ShortString &cell, ShortString &fileName, ShortString &format)
{
    const std::string s = cell.str();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    size_t end;
    std::string name;
    if (i < s.size() && s[i] == '"') {
        end = s.find('"', i + 1);
        name = s.substr(i + 1, (end == std::string::npos ? s.size() : end) - i - 1);
        end = end == std::string::npos ? s.size() : end + 1;
    } else {
        end = s.find_first_of(" ,", i);
        if (end == std::string::npos)
            end = s.size();
        name = s.substr(i, end - i);
    }
    size_t rest = end;
    while (rest < s.size() && (s[rest] == ' ' || s[rest] == ','))
        ++rest;
    fileName = ShortString(name);
    format = ShortString(s.substr(rest));
}

bool IsProgramFileName(const ShortString &name)
{
    const std::string e = ExtensionOf(name);
    return e == ".EXE" || e == ".COM" || e == ".BAT" || e == ".PIF";
}

bool IsBankFileName(const ShortString &name)
{
    const std::string e = ExtensionOf(name);
    // The size of 4 counts the point: .B01 passes, while .BMP fails at its third character, which
    // is not a digit.
    return e.size() == 4 && (e[1] == 'B' || e[1] == 'C') && std::isdigit(static_cast<unsigned char>(e[2])) &&
           std::isdigit(static_cast<unsigned char>(e[3]));
}

TCellMenuState CellMenuState(int column, const ShortString &text, bool useVisible, bool previewEnabled)
{
    TCellMenuState m;
    m.UseVisible = useVisible;
    m.TransparentVisible = column == ColumnPictures;
    if (m.TransparentVisible) {
        // The test works on a copy, so the caller's text can't be changed by it.
        ShortString copy = text;
        m.TransparentChecked = StripLeadingColons(copy, false);
    }
    m.EditVisible = column == ColumnPictures || column == ColumnFiles || column == ColumnAreas;
    m.PlayVisible = column == ColumnMidi || column == ColumnWave || column == ColumnVideos;
    m.BrowseVisible = column != ColumnAreas;
    m.PreviewVisible = previewEnabled;
    if (column == ColumnFiles || column == ColumnAreas) {
        // An empty area cell can still be edited, which is how a new area is made; an empty file
        // cell can't. Both show Run disabled.
        if (text.empty()) {
            m.EditEnabled = column == ColumnAreas;
            m.RunVisible = true;
            m.RunEnabled = false;
        } else if (column == ColumnFiles) {
            ShortString name, format;
            SplitFileCell(text, name, format);
            // For a program file Run takes the place of Edit.
            if (IsProgramFileName(name)) {
                m.EditVisible = false;
                m.RunVisible = true;
            }
        }
    } else if (column == ColumnPictures) {
        ShortString name = text;
        // The transparency marker has to go before the split, or it would be taken as part of the
        // file name. Edit is enabled for bank files only.
        StripLeadingColons(name, true);
        ShortString file, format;
        SplitFileCell(name, file, format);
        m.EditEnabled = IsBankFileName(file);
    }
    return m;
}

ShortString PastedCellText(int column, const QString &clipboard)
{
    // The text ends at the first carriage return or line feed, so a clipboard that begins with a
    // line break pastes an empty cell.
    QString line = clipboard.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    ShortString text = ToShortString(line);
    if (column != ColumnPictures)
        StripLeadingColons(text, true);
    return text;
}

ShortString ToggleTransparentMarker(const ShortString &text)
{
    ShortString result = text;
    // StripLeadingColons reports whether it took a marker off: :CAT.B01 returns here as CAT.B01,
    // and CAT.B01 goes on to get its colon.
    if (StripLeadingColons(result, true))
        return result;
    result = ShortString(":");
    result += text;
    return result;
}

TBrowseTexts BrowseTexts(int column)
{
    switch (column) {
    case ColumnFiles: return {2026, 2027};
    case ColumnWave: return {2020, 2021};
    case ColumnMidi: return {2022, 2023};
    case ColumnPictures: return {2024, 2025};
    case ColumnVideos: return {2053, 2054};
    default: return {};
    }
}

ShortString BrowsedCellText(const ShortString &path)
{
    ShortString text = MakeProgramRelative(path);
    const std::string s = text.str();
    // Without the quotes, SplitFileCell would read MY SONG.MID as the file MY with a format. A
    // text that already starts with a quote isn't quoted again.
    if (s.find(' ') != std::string::npos && (s.empty() || s[0] != '"'))
        text = ShortString("\"" + s + "\"");
    return text;
}

int ColumnSyntaxHint(int column) { return 2030 + std::clamp(column, 0, ResourceColumns - 1); }

// The order of the tests decides: a program or .TXT file never leads to the question, whatever
// follows its name. For other files, DATA.DAT 12 asks first, while DATA.DAT T opens directly, as T
// in either case doesn't count as a record format.
TFileCellAction FileCellAction(const ShortString &cell)
{
    ShortString name, format;
    SplitFileCell(cell, name, format);
    if (name.empty())
        return TFileCellAction::Nothing;
    if (IsProgramFileName(name))
        return TFileCellAction::StartProgram;
    if (ExtensionOf(name) == ".TXT")
        return TFileCellAction::OpenText;
    const std::string f = Upper(format.str());
    if (!f.empty() && f != "T")
        return TFileCellAction::AskThenOpen;
    return TFileCellAction::Open;
}

bool OpenFileCell(const ShortString &cell)
{
    const TFileCellAction action = FileCellAction(cell);
    if (action == TFileCellAction::Nothing)
        return false;
    if (action == TFileCellAction::AskThenOpen &&
        !AskYesNo(ToQString(GetUiText(2056)), ToQString(GetUiText(2055)), TQuestionKind::General, true))
        return false;
    bool done = false;
    if (action == TFileCellAction::StartProgram) {
        // The whole cell is parsed here, unlike below, because what follows a program's name is
        // its arguments.
        const TLaunchRequest request = ParseLaunchEntry(cell, true);
        done = request.Kind == TLaunchRequest::Program
                   ? DesktopShell().StartProgram(request.Target, request.Arguments)
                   : DesktopShell().OpenDocument(request.Target);
    } else {
        // Only the file itself opens: what follows its name is a record format, not an argument.
        ShortString name, format;
        SplitFileCell(cell, name, format);
        // SplitFileCell took the quotes off; they are put back so that a name with blanks is
        // parsed as one piece.
        ShortString quoted("\"");
        quoted += name;
        quoted += ShortString("\"");
        const TLaunchRequest request = ParseLaunchEntry(quoted, true);
        done = request.Kind == TLaunchRequest::Address ? DesktopShell().OpenAddress(request.Target)
                                                       : DesktopShell().OpenDocument(request.Target);
    }
    if (!done)
        ShowHostMessage(ToQString(GetUiText(2139)), ToQString(GetUiText(1)), TMsgIcon::Error);
    return done;
}

// Row counts from 1 here, while the grid's rows start at 0. Row 7 gives 07 and row 200 gives 0200;
// numbers outside 1 to 200 are clamped. Each success uses up a text code, and 0 tells the caller
// that none was left.
TIconCode NewRowLiteral(int row)
{
    TIconCode code = LiteralIcon;
    if (!AllocateTextCode(code))
        return 0;
    TextTableEntry(TextKeyOf(code)).text = ShortString("0" + std::to_string(std::clamp(row, 1, ResourceRows)));
    return code;
}

bool GrabCell(int column, int row)
{
    const TColumnGrab grab = ColumnGrab(column);
    if (grab.Command == 0)
        return false;
    const TIconCode literal = NewRowLiteral(row);
    if (literal == 0)
        return false;
    // The buffer is emptied only once the literal exists, so a refused grab leaves its earlier
    // contents alone.
    InsertBufferFree();
    InsertBufferAppend(grab.Command);
    InsertBufferAppend(literal);
    ResourceTableState().PreparedDragIcon = grab.DragIcon;
    return true;
}

bool UseCell(int column, int row, int32_t from, int32_t to)
{
    const TColumnGrab grab = ColumnGrab(column);
    TProgramBuffer &p = ProgramBuffer();
    // The end is clamped against the start already clamped, so a reversed range becomes empty and
    // the pair is simply inserted at from.
    from = std::clamp<int32_t>(from, 0, p.count);
    to = std::clamp<int32_t>(to, from, p.count);
    const int32_t old = to - from;
    // The length is tested for the program as it will be: 100 cells with 2 replaced stay 100.
    // Testing before the literal is allocated means that a refusal here uses up no text code.
    if (grab.Command == 0 || p.count - old + 2 > MaxProgramWords)
        return false;
    const TIconCode literal = NewRowLiteral(row);
    if (literal == 0)
        return false;
    TProgramEditState &edit = ProgramEditState();
    // One Undo gives the old cells back in place of the two new ones when they fit a
    // replacement record; a longer range is only given back beside them.
    TUndoNode *replacement = nullptr;
    // The old codes must be copied out before DeleteCells removes them. The 2 is the number of new
    // cells that the record stands for, the command and the literal.
    if (old <= MaxPatternCodes) {
        TCodePattern replaced;
        replaced.Count = old;
        std::copy(p.words.begin() + from, p.words.begin() + to, replaced.Codes.begin());
        replacement = edit.Undo.PushReplacement(replaced, 2);
        tUndo::AddReplacementPosition(replacement, from);
        DeleteCells(from, old, false);
    } else {
        DeleteCells(from, old, true);
    }
    // Anything an earlier grab left in the buffer would otherwise go into the program along with
    // the pair.
    InsertBufferFree();
    InsertBufferAppend(grab.Command);
    InsertBufferAppend(literal);
    InsertBufferIntoProgram(from);
    InsertBufferFree();
    edit.UndeleteCount = 0;
    edit.UninsertCount = 0;
    SetProgramModified(true);
    RecomputeProgramLayout();
    return true;
}

void StopAllMediaChannels()
{
    TMediaDevice &device = MediaDevice();
    // Channel 2 is stopped here too, whereas the dialog's own StopMedia stops only channels 0 and
    // 1.
    for (int channel = 2; channel >= 0; --channel)
        device.StopMediaChannel(channel);
}

} // namespace tamrie
