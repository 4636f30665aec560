/*
 * Reads the arguments of commands in the program without running them, and puts new commands into
 * the insert buffer. CommandElementPreview takes a number through EvalConstantArgAt or a text
 * through TextCellAt and turns it into a file, a number or a list of definitions to show.
 * InsertPictureCommand asks BankNumberOfFile whether a saved file can be named by its bank number,
 * and otherwise writes the file name. The insert buffer is shared, so each user empties it before
 * filling it.
 */
#include "editor/command_element.h"

#include <QString>
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/interfaces/editor_services.h"
#include "core/program_file.h"
#include "core/interfaces/editor_state.h"
#include "core/text_table.h"
#include "core/token_state.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "editor/value_search.h"
#include "interpreter/file_arguments.h"
#include "interpreter/resource_cells.h"
#include "language/scanner.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "runtime/picture_options.h"

namespace tamrie {

// Returns the argument's kind, 0 for a plain number, with its value and end. The scanner works on
// the shared token state: its position is put back, but ScanValue keeps what was read here.
int EvalConstantArgAt(double &value, int32_t position, int32_t &argEnd)
{
    TTokenState &ts = TokenState();
    const int32_t saved = ts.ScanPos;
    ts.ScanPos = position;
    ScanIcon();
    const TValueKind kind = ScanValueArgument();
    value = ts.ScanValue;
    argEnd = ts.ScanPos - 1;
    ts.ScanPos = saved;
    return kind;
}

// Gives the bare text of the word at position, which the caller must keep inside the program. An
// empty result means the word holds no text, and the preview then goes by number.
ShortString TextCellAt(int32_t position)
{
    const TIconCode code = ProgramBuffer().at(position);
    ShortString text;
    if (code / 1000 == 208) {
        // A damaged program may hold a word of the bank with no entry (0, or past 150).
        if (IsNamedIcon(208, code % 1000)) {
            const std::string entry(Document().IconNames.entry(208, code % 1000).text.view());
            // An entry "LOGO=a.bmp" gives "a.bmp"; one without "=" gives an empty text.
            const size_t eq = entry.find('=');
            text = ShortString(eq == std::string::npos ? std::string() : entry.substr(eq + 1));
        }
    } else if (IsLiteralCode(code)) {
        const std::string literal(TextTableEntry(TextKeyOf(code)).text.view());
        // A text literal starts with a quote and only that one is dropped. A number literal such
        // as "12" has none and gives an empty text.
        if (!literal.empty() && literal[0] == '"')
            text = ShortString(literal.substr(1));
    }
    return text;
}

// Like TextCellAt, but with the file name resolved to a path. The transparent flag that comes with
// it is dropped.
ShortString TextArgAt(int32_t position)
{
    const ShortString text = TextCellAt(position);
    if (text.empty())
        return text;
    bool transparent = false;
    ShortString path;
    ResolveCellFileName(&text, transparent, path);
    return path;
}

namespace {

// The extension's bank: ".Bnn" nn, ".Cnn" 100 + nn; -1 for any other name.
int32_t ExtensionBank(const std::string &upper)
{
    const size_t dot = upper.find_last_of('.');
    // The four characters include the dot, so ".B7" and ".B007" are refused, and the three reads
    // below stay inside the string.
    if (dot == std::string::npos || upper.size() - dot != 4)
        return -1;
    const char kind = upper[dot + 1], d1 = upper[dot + 2], d2 = upper[dot + 3];
    if ((kind != 'B' && kind != 'C') || !std::isdigit(static_cast<unsigned char>(d1)) ||
        !std::isdigit(static_cast<unsigned char>(d2)))
        return -1;
    // ".B07" gives 7 and ".C25" gives 125. The name must already be in upper case.
    return (kind == 'C' ? 100 : 0) + (d1 - '0') * 10 + (d2 - '0');
}

} // namespace

int32_t BankNumberOfFile(const ShortString &name, const ShortString &defaultBase)
{
    const std::string full = ResolvePath(ExpandPathArgument(name, true)).toUpper().toStdString();
    const int32_t bank = ExtensionBank(full);
    if (bank < 0)
        return -1;
    const std::string extension = full.substr(full.size() - 4);
    const TDocument &doc = Document();
    const QString own = ResolvePath(doc.ProgramFolder + doc.ProgramName) + QString::fromStdString(extension);
    if (full == own.toUpper().toStdString())
        return bank;
    const QString fallback = ResolvePath(defaultBase) + QString::fromStdString(extension);
    // The default base counts only while the program has no file of its own for that bank, because
    // the own file comes first.
    if (full == fallback.toUpper().toStdString() && !FileExists(own))
        return bank;
    return -1;
}

bool InsertPictureCommand(int32_t index, const ShortString &savedFile, const ShortString &defaultBase)
{
    if (savedFile.empty())
        return false;
    const int32_t bank = BankNumberOfFile(savedFile, defaultBase);
    TIconCode literal = LiteralIcon;
    if (!AllocateTextCode(literal))
        return false;
    // Bank 7 is written as "07". A file name gets an opening quote and no closing one, the form
    // TextCellAt reads back.
    TextTableEntry(TextKeyOf(literal)).text =
        bank >= 0 ? ShortString("0" + std::to_string(bank)) : ShortString("\"" + std::string(savedFile.view()));
    // Drops whatever an earlier user left in the shared buffer, which would otherwise go into the
    // program too.
    InsertBufferFree();
    InsertBufferAppend(bank >= 0 ? BankPicture : CmdPicture);
    InsertBufferAppend(literal);
    const bool in = InsertBufferIntoProgram(index) > 0;
    InsertBufferFree();
    if (in) {
        // Only a real insertion marks the program as changed. The layout is recomputed before the
        // repaint, so that the view is drawn with the new words in place.
        SetProgramModified(true);
        RecomputeProgramLayout();
        EditorServices().RepaintProgramView();
    }
    return in;
}

// Describes what the command at index refers to. An index outside the program, or a command not
// handled below, gives the default preview.
TElementPreview CommandElementPreview(int32_t index)
{
    TElementPreview out;
    const TProgramBuffer &p = ProgramBuffer();
    if (index < 0 || index >= p.count)
        return out;
    const TIconCode code = p.at(index) & CodeMask;
    double value = 0;
    int32_t argEnd = index;
    // Infinity and NaN are refused because the cast to an integer below would be undefined for
    // them.
    const bool plain = index + 1 < p.count && EvalConstantArgAt(value, index + 1, argEnd) == 0 && std::isfinite(value);
    // The reference number: the plain argument clamped, or the default.
    auto reference = [&](int32_t fallback, int32_t maximum) {
        // With a maximum of 200, 250 gives 200, -3 gives 0 and 7.9 gives 7. An argument that is
        // not a plain number gives the fallback.
        return plain ? static_cast<int32_t>(std::clamp(value, 0.0, static_cast<double>(maximum))) : fallback;
    };
    // A text argument as a table cell would hold it; the preview and the players resolve it.
    auto text = [&] { return index + 1 < p.count ? TextCellAt(index + 1) : ShortString(); };
    auto tableCell = [&](int column, int32_t row) {
        // Rows count from 1 in the program and from 0 in the table. Row 0 or one past the end
        // gives an empty name.
        return row >= 1 && row <= ResourceRows ? Document().ResourceTable.cell(column, row - 1) : ShortString();
    };
    auto ownFile = [&](int32_t number, char letter, char high) {
        const TDocument &doc = Document();
        return ShortString(doc.ProgramFolder.str() + doc.ProgramName.str() +
                           NumberedFileExtension(number % 1000, letter, high).str());
    };
    switch (code) {
    case BankPicture:
        out.Kind = TElementPreview::TKind::Picture;
        out.File = ownFile(reference(0, 200), 'B', 'C');
        break;
    case BuildScene:
        out.Kind = TElementPreview::TKind::Picture;
        out.File = ownFile(reference(0, 200), 'S', 'S');
        break;
    case CmdPicture: {
        out.Kind = TElementPreview::TKind::Picture;
        const ShortString named = text();
        // A text argument wins over the table. With neither a text nor a plain number, row 1 is
        // shown.
        out.File = !named.empty() ? named : tableCell(ColumnPictures, reference(1, 200));
        break;
    }
    case Area:
        out.Kind = TElementPreview::TKind::Area;
        // Area 0 stays 0 (no area): it is not shown as area 1.
        out.Number = reference(1, 200);
        break;
    case MediaWave:
    case MediaMidi:
    case AVIFiles: {
        const int column = code == MediaWave ? ColumnWave : code == MediaMidi ? ColumnMidi : ColumnVideos;
        out.Kind = code == MediaWave   ? TElementPreview::TKind::Wave
                   : code == MediaMidi ? TElementPreview::TKind::Midi
                                       : TElementPreview::TKind::Video;
        const ShortString named = text();
        out.File = !named.empty() ? named : tableCell(column, reference(1, 200));
        break;
    }
    case CDSong:
        out.Kind = TElementPreview::TKind::CdTrack;
        // The limit keeps a huge number inside the integer range before the cast.
        out.Number = reference(1, INT32_MAX);
        break;
    case CmdCallHelper: {
        int32_t name = 0, end = 0;
        const TValueKind kind = ReadSearchValueAt(index + 1, name, false, end);
        // A call whose name cannot be read keeps the default kind, unlike a call with no matching
        // definition, which is a Helper with an empty list.
        if (kind == KindBad)
            return out;
        out.Kind = TElementPreview::TKind::Helper;
        // The whole program is searched without stopping at a match, so definitions sharing a name
        // are all listed, in program order.
        for (int32_t i = 0; i < p.count; ++i) {
            if ((p.at(i) & CodeMask) != HelperHeader)
                continue;
            int32_t other = 0;
            const TValueKind otherKind = ReadSearchValueAt(i + 1, other, true, end);
            if (ValuesEqual(kind, otherKind, name, other))
                out.Definitions.push_back(i);
        }
        break;
    }
    default: break;
    }
    return out;
}

// Leaves the program itself unchanged: the command and its number wait in the shared insert
// buffer, and the drag record names the command. Another InsertBufferFree, such as the one in
// InsertPictureCommand, would drop them.
void PrepareSceneCommand(int sceneNumber)
{
    InsertBufferFree();
    InsertBufferAppend(BuildScene);
    InsertBufferAppend(NewNumberLiteral(sceneNumber));
    DragRecord().ImageWord = BuildScene;
}

} // namespace tamrie
