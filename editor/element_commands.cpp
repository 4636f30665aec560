/*
 * Changes single cells of the shared program buffer and the group of font literals behind a font
 * command. EditElement asks ElementEditOf what kind of editing a code needs and passes it to a
 * hook, to the colour or font editing here, or to an operator swap. Insertions check for room
 * before cells move, and the undo state is set together with the change; Changed then marks the
 * program modified, lays it out again and repaints. The user font commands keep the font menu and
 * the font list in the settings on the same numbers.
 */
#include "editor/element_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/color_literal.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/program_file.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "editor/edit_commands.h"
#include "editor/element_menu_model.h"
#include "editor/inplace_edit.h"
#include "editor/program_clipboard.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "runtime/value_format_dialog.h"

namespace tamrie {

namespace {

// The program's count is kept in an int16_t, which ends at 32767, so insertion has to stop below
// that.
constexpr int32_t MaxInsertWords = 31999;
constexpr int32_t White = 0xFFFFFF;

// Opens a gap at position and fills it. The tail is copied from its end backwards because source
// and destination overlap. There is no room check and no undo record here: callers test the size
// first and deal with undo themselves.
void PutCells(int32_t position, const std::vector<TIconCode> &cells)
{
    TProgramBuffer &p = ProgramBuffer();
    const int32_t n = static_cast<int32_t>(cells.size());
    std::copy_backward(p.words.begin() + position, p.words.begin() + p.count, p.words.begin() + p.count + n);
    std::copy(cells.begin(), cells.end(), p.words.begin() + position);
    p.count = static_cast<int16_t>(p.count + n);
}

void Changed()
{
    SetProgramModified(true);
    RecomputeProgramLayout();
    EditorServices().RepaintProgramView();
}

// A literal's text; empty for any other code.
ShortString TextOf(TIconCode code)
{
    code &= CodeMask;
    if (!IsTextCode(code) || !TextTableHas(TextKeyOf(code)))
        return {};
    return TextTableEntry(TextKeyOf(code)).text;
}

// A new literal with the text; -1 when no key is free.
TIconCode NewLiteral(const std::string &text)
{
    // The kind of text goes in through code, and the same variable comes back holding the code
    // with its newly taken key.
    TIconCode code = LiteralIcon;
    if (!AllocateTextCode(code))
        return -1;
    TextTableEntry(TextKeyOf(code)).text = ShortString(text);
    return code;
}

// A code is bank * 1000 + item, so 203031 is bank 203, item 31. Only items 31 to 119 of the
// accepted banks can be undefined, and they are when their name is still empty.
bool IsUndefinedVariable(TIconCode code)
{
    const int bank = code / 1000, item = code % 1000;
    if (bank < 203 || bank > LastValueBank || bank == 205 || bank == 208 || item < 31 || item > 119)
        return false;
    return Document().IconNames.entry(bank, item).text.empty();
}

} // namespace

TElementCommandHooks &ElementCommandHooks()
{
    static TElementCommandHooks hooks;
    return hooks;
}

bool InsertBankIcon(TIconCode code, bool newLine)
{
    CancelPendingEdit();
    TProgramBuffer &p = ProgramBuffer();
    TProgramViewControl &control = ProgramViewControl();
    TProgramEditState &s = ProgramEditState();
    if (code < 0)
        return false;
    const int32_t position = std::clamp<int32_t>(control.InsertPosition, 0, p.count);
    // With a line break two cells go in: at position 10 the break takes cell 10 and the icon cell
    // 11, UninsertCount is 2, and position + n - 1 finds the icon for editing.
    const int32_t n = newLine ? 2 : 1;
    if (p.count + n > MaxInsertWords)
        return false;
    // Records made before the new cell would be replayed at shifted places: the icon's own
    // uninsert record is the only undo left.
    s.Undo.Clear();
    s.UndoTopCell = ProgramViewState().TopCell;
    s.UndeleteCount = 0;
    std::vector<TIconCode> cells;
    if (newLine)
        cells.push_back(EndOfLine);
    cells.push_back(code);
    PutCells(position, cells);
    s.UninsertPosition = position;
    s.UninsertCount = n;
    Changed();
    // The result is not looked at: the icon stays in the program even when no definition window is
    // set or nothing was defined in it.
    if (IsUndefinedVariable(code))
        EditElement(position + n - 1);
    EditorServices().RepaintProgramView();
    ShiftMarkedPosition(position, n);
    return true;
}

bool EditColourItem(int32_t index)
{
    TProgramBuffer &p = ProgramBuffer();
    if (index < 0 || index >= p.count || !ElementCommandHooks().ChooseColour)
        return false;
    int32_t colour = 0;
    int kind = 0;
    bool background = false;
    const bool hasColour = ParseColorLiteral(p[index], colour, kind, background);
    const TIconCode code = ElementCommandHooks().ChooseColour(hasColour, colour, background, kind);
    if (code < 0)
        return false;
    p[index] = code;
    Changed();
    return true;
}

bool InsertCellIntoProgram(int32_t position, TIconCode code)
{
    // Emptied before use so that nothing left in the shared buffer goes in with this cell, and
    // again afterwards so that this cell does not join a later insertion.
    InsertBufferFree();
    InsertBufferAppend(code);
    const bool in = InsertBufferIntoProgram(position) > 0;
    InsertBufferFree();
    return in;
}

namespace {

class TProgramFormatInsertion final : public TFormatConstantInsertion {
public:
    bool InsertCell(int32_t position, TIconCode code) override { return InsertCellIntoProgram(position, code); }
};

} // namespace

TFormatConstantInsertion &ProgramFormatConstantInsertion()
{
    static TProgramFormatInsertion insertion;
    return insertion;
}

bool EditElement(int32_t index)
{
    CancelPendingEdit();
    TProgramBuffer &p = ProgramBuffer();
    if (index < 0 || index >= p.count)
        return false;
    const TElementCommandHooks &hooks = ElementCommandHooks();
    const TIconCode code = p[index] & CodeMask;
    // True means that the hook was set and has run, not that the user changed something; an unset
    // hook makes EditElement return false and leaves the program unmarked.
    auto call = [](const std::function<void(int32_t)> &hook, int32_t at) {
        if (!hook)
            return false;
        hook(at);
        return true;
    };
    bool done = false;
    switch (ElementEditOf(code)) {
    case TElementEdit::CommandElement: done = call(hooks.EditCommandElement, index); break;
    // The constant is the cell after the format command, so the window gets that cell's index.
    case TElementEdit::FormatConstant: done = call(hooks.EditFormatConstant, index + 1); break;
    case TElementEdit::ColourItem: done = EditColourItem(index); break;
    case TElementEdit::FontItems: done = EditFontItems(index); break;
    case TElementEdit::SwapOperator:
        // Cannot store -1 here: ElementEditOf answers SwapOperator only for codes that
        // PairedOperator knows.
        p[index] = PairedOperator(code);
        done = true;
        break;
    case TElementEdit::VariableDefinition: done = call(hooks.EditVariableDefinition, index); break;
    }
    if (done)
        Changed();
    return done;
}

// Fonts ---------------------------------------------------------------------------------------

TFontGroup ReadFontGroup(int32_t position)
{
    // Literals are told apart by their first character: T is the colour, 0 or a dot the size, and
    // of the others the first is the name and the second the style. The texts "Sans, 012, "BI and
    // T255 read as name Sans, size 12, style BI, colour 255. A second literal of a kind already
    // read ends the group, and what is absent keeps the default from TFontGroup.
    const TProgramBuffer &p = ProgramBuffer();
    TFontGroup group;
    bool haveName = false, haveStyle = false, haveSize = false;
    int32_t i = position + 1;
    for (; i < p.count; ++i) {
        const TIconCode code = p[i] & CodeMask;
        if (!IsLiteralCode(code) && code != TextColourLiteral)
            break;
        const std::string text = TextOf(code).str();
        if (!text.empty() && text[0] == 'T') {
            if (group.HasColour)
                break;
            group.HasColour = true;
            group.Colour = std::atoi(text.c_str() + 1) & 0xFFFFFF;
        } else if (!text.empty() && (text[0] == '0' || text[0] == '.')) {
            if (haveSize)
                break;
            haveSize = true;
            group.Size = std::max(std::atoi(text.c_str()), 1);
        } else if (!haveName) {
            haveName = true;
            group.Name = ShortString(text.empty() || text[0] != '"' ? text : text.substr(1));
        } else if (!haveStyle) {
            haveStyle = true;
            group.Style = ShortString(text.empty() || text[0] != '"' ? text : text.substr(1));
        } else {
            break;
        }
    }
    group.End = i;
    return group;
}

int32_t InsertFontItems(int32_t position, bool replacing, const TFontGroup &start)
{
    TFontDialogRequest request;
    request.Name = DecodeCodePage(start.Name.view());
    request.Size = start.Size;
    const std::string style = start.Style.str();
    auto has = [&style](char letter) {
        return std::any_of(style.begin(), style.end(), [letter](char c) { return std::toupper(static_cast<unsigned char>(c)) == letter; });
    };
    request.Bold = has('B');
    request.Italic = has('I');
    request.Underline = has('U');
    request.StrikeOut = has('S');
    request.Color = start.HasColour ? start.Colour : White;
    if (!CurrentHost().ChooseFont(request) || position < 0)
        return -1;
    TProgramBuffer &p = ProgramBuffer();
    position = std::min<int32_t>(position, p.count);
    std::string letters;
    if (request.Bold)
        letters += 'B';
    if (request.Italic)
        letters += 'I';
    if (request.Underline)
        letters += 'U';
    if (request.StrikeOut)
        letters += 'S';
    // White stands for no colour of its own: a group without a colour literal opens the dialog in
    // white, and leaving white there writes no colour literal.
    const bool colourSet = (request.Color & 0xFFFFFF) != White;
    // Name and size are written every time, hence the 2. A new bold font in red needs 1 + 2 + 1 +
    // 1 = 5 cells, the same group as a replacement 4.
    const int32_t n = (replacing ? 0 : 1) + 2 + (letters.empty() ? 0 : 1) + (colourSet ? 1 : 0);
    if (p.count + n > MaxProgramWords)
        return -1;
    std::vector<TIconCode> cells;
    if (!replacing)
        cells.push_back(OTFont);
    // The prefixes are what ReadFontGroup sorts by: size 12 becomes 012. The name has to come
    // before the style, because both start with a quote and the reader takes the first one as the
    // name.
    std::vector<std::string> texts = {"\"" + EncodeCodePage(request.Name), "0" + std::to_string(std::max(request.Size, 1))};
    if (!letters.empty())
        texts.push_back("\"" + letters);
    if (colourSet)
        texts.push_back("T" + std::to_string(request.Color & 0xFFFFFF));
    for (const std::string &text : texts) {
        const TIconCode literal = NewLiteral(text);
        if (literal < 0) {
            // No key left: the literals made so far go again, the program stays as it was.
            for (TIconCode made : cells)
                if (IsTextCode(made))
                    TextTableDelete(TextKeyOf(made));
            return -1;
        }
        cells.push_back(literal);
    }
    PutCells(position, cells);
    TProgramViewState &view = ProgramViewState();
    // A selection that starts at or after the new cells moves with its text: 20 to 25 becomes 24
    // to 29 when four cells go in.
    if (view.hasSelection() && view.SelectionFrom >= position) {
        view.SelectionFrom = static_cast<uint16_t>(view.SelectionFrom + n);
        view.SelectionTo = static_cast<uint16_t>(view.SelectionTo + n);
    }
    // Layout, repainting and the undo record are left to the caller, as EditFontItems does them.
    SetProgramModified(true);
    return n;
}

// The new group is first put in behind the old one, and only then is the old one deleted, so
// cancelling the dialog leaves the program as it was. With the font command at 10 and old literals
// at 11 to 13, two new ones land at 14 and 15 and move down to 11 and 12 when the three old cells
// go.
bool EditFontItems(int32_t position)
{
    TProgramBuffer &p = ProgramBuffer();
    if (position < 0 || position >= p.count || (p[position] & CodeMask) != OTFont)
        return false;
    const TFontGroup group = ReadFontGroup(position);
    const bool wasModified = Document().ProgramModified;
    TCodePattern old;
    old.Count = group.End - position - 1;
    std::copy(p.words.begin() + position + 1, p.words.begin() + group.End, old.Codes.begin());
    const int32_t inserted = InsertFontItems(group.End, true, group);
    if (inserted < 0)
        return false;
    std::vector<TIconCode> fresh(p.words.begin() + group.End, p.words.begin() + group.End + inserted);
    DeleteCells(position + 1, old.Count, false);
    // One record: the new group stands where the old one stood, and Undo puts the old one back.
    TProgramEditState &s = ProgramEditState();
    s.UndeleteCount = 0;
    s.UninsertCount = 0;
    // InsertFontItems has already set the flag. It goes back to its value from before the edit
    // while the undo record is made, and Changed sets it again.
    SetProgramModified(wasModified);
    TUndoNode *node = s.Undo.PushReplacement(old, inserted);
    tUndo::AddReplacementPosition(node, position + 1);
    Changed();
    return true;
}

// User fonts ------------------------------------------------------------------------------------

int UserFontClick(TUserFontMenu &menu, int tag)
{
    TFontList &fonts = Settings().FontList;
    TFontDialogRequest request;
    if (tag > 0 && tag <= 20)
        request.Name = DecodeCodePage(fonts[tag - 1].view());
    request.Color = White;
    if (!CurrentHost().ChooseFont(request) || request.Name.isEmpty())
        return 0;
    const ShortString name = ToShortString(request.Name);
    // The menu decides the number, since its add item has none until a font is confirmed. The list
    // is therefore written under number, not tag, and stays untouched when the menu answers 0.
    const int number = menu.ConfirmFont(tag, name);
    if (number >= 1 && number <= 20)
        fonts[number - 1] = name;
    return number;
}

void DeleteUserFontClick(TUserFontMenu &menu, int tag)
{
    menu.DeleteFont(tag);
    // The slot is emptied, not closed up, so the other fonts keep their numbers. The first three
    // are left alone, just as DeleteFont leaves them.
    if (tag > 3 && tag <= 20)
        Settings().FontList[tag - 1] = ShortString();
}

// Cut, copy, paste and delete of one cell -------------------------------------------------------

bool CopyElement()
{
    CancelPendingEdit();
    const int32_t i = ProgramViewControl().InsertPosition;
    if (i < 0 || i >= ProgramBuffer().count)
        return false;
    // The block copy works on the selection, so the cell is made a selection of one, and it stays
    // selected afterwards.
    SetSelection(i, i + 1);
    EditorServices().RepaintProgramView();
    return CopySelectedBlock();
}

bool DeleteElement()
{
    CancelPendingEdit();
    TProgramBuffer &p = ProgramBuffer();
    const int32_t i = ProgramViewControl().InsertPosition;
    if (i < 0 || i >= p.count)
        return false;
    TProgramEditState &s = ProgramEditState();
    // The cell is saved before DeleteCells overwrites its place. The undo list is cleared as well,
    // because its records hold positions from before the deletion.
    s.UndeleteBuffer.assign(1, p[i]);
    s.UndeleteCount = 1;
    s.UndeletePosition = i;
    s.UninsertCount = 0;
    s.Undo.Clear();
    s.UndoTopCell = ProgramViewState().TopCell;
    SetSelection(0, 0);
    DeleteCells(i, 1, false);
    Changed();
    ShiftMarkedPosition(i, -1);
    return true;
}

// Copying comes first, so a failed copy deletes nothing.
bool CutElement() { return CopyElement() && DeleteElement(); }

bool PasteElement()
{
    TProgramViewControl &control = ProgramViewControl();
    const bool newLine = control.InsertOnNewLine;
    // Switched off just for the call, so that the paste runs without the new-line setting, then
    // put back for the commands that follow.
    control.InsertOnNewLine = false;
    const bool pasted = PasteBlockHere();
    control.InsertOnNewLine = newLine;
    if (pasted)
        ProgramEditState().Undo.Clear();
    return pasted;
}

} // namespace tamrie
