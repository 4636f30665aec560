/*
 * Edits a comment or literal of the program in place. BeginTextEdit notes the word, its index and
 * its old text in the shared TInlineEditState, and ShowInlineEditor fills and shows the box from
 * that record. The edit then stays pending until CommitFinishedTextEdit finds the box read-only,
 * or CancelPendingEdit makes it so; both end in CommitTextEdit. That stores the new text in the
 * text table, giving the element a new word where it had none, or puts the old text back.
 */
#include "editor/inplace_edit.h"

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/run_flags.h"
#include "core/program_file.h"
#include "core/program_layout.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "editor/program_edit.h"

namespace tamrie {

namespace {

constexpr int FirstCommentKey = 0;
constexpr int LastCommentKey = 9999;
constexpr int FirstLiteralKey = 10000;

// The word an edit index stands for: a program word, or -c for the word c itself.
TIconCode WordOfIndex(int index)
{
    // An edit outside the program carries its word in the sign: index -310000 yields word 310000.
    if (index < 0)
        return -index;
    // The limit is the buffer's capacity, not its count, so the slot just past the last word is
    // readable; CommitTextEdit relies on this for an element appended at the end.
    if (index >= MaxProgramWords)
        return 0;
    return ProgramBuffer()[index];
}

// The stored text of a comment or literal word, when it has an entry.
const ShortString *EntryTextOf(TIconCode word)
{
    if (!IsTextCode(word))
        return nullptr;
    const TTextEntry *entry = CurrentTextTable().find(TextKeyOf(word));
    return entry ? &entry->text : nullptr;
}

void RepaintAfterEdit()
{
    // The layout comes first, so that the view is repainted with the lines of the changed program.
    InlineEditHooksSlot::get().RecomputeProgramLayout();
    EditorServices().RepaintProgramView();
}

} // namespace

void InitInlineEditState() { InlineEditState() = TInlineEditState(); }

void ReplaceChars(ShortString &text, char from, char to)
{
    for (int i = 0; i < text.length(); ++i)
        if (text[i] == from)
            text[i] = to;
}

// Adds up character widths until a right edge reaches x. With text starting at 80 and characters 8
// wide, x = 90 passes the first edge at 88 and stops at the second, 96, so charIndex is 1.
bool TextCharAtPoint(int x, int y, int column, int &charIndex, int index)
{
    (void)y;
    charIndex = 0;
    if (index < 0 || index >= ProgramBuffer().count)
        return false;
    const TIconCode word = ProgramBuffer()[index] & CodeMask;
    if (!IsCommentCode(word) && !IsLiteralCode(word))
        return false;
    const ShortString *stored = EntryTextOf(word);
    const ShortString text = stored ? *stored : ShortString();
    int position = (column - ProgramViewState().LeftColumn + 1) * IconCellWidth;
    // When x lies right of the whole text, the index stays behind the last character.
    charIndex = text.length();
    for (int i = 0; i < text.length(); ++i) {
        position += ProgramTextWidth(text.mid(i, 1));
        if (position >= x) {
            charIndex = i;
            break;
        }
    }
    const int cellX = x / IconCellWidth * IconCellWidth;
    const int start = column * IconCellWidth + IconCellWidth;
    return cellX >= start && cellX <= start + ProgramTextWidth(text);
}

int32_t StartEditColour(ShortString &text, int32_t kind)
{
    if (kind == CommentEdit)
        return Settings().CommentBackgroundColor;
    int32_t colour = Settings().CommandColor;
    if (text.empty())
        return colour;
    switch (text[0]) {
    // The length still counts the quote, so a text of exactly one character opens in
    // DefaultCommandColor.
    case '"': colour = text.length() - 1 == 1 ? DefaultCommandColor : TextKindColour; break;
    case '.': colour = RealKindColour; break;
    case '0': colour = IntegerKindColour; break;
    default: return colour;
    }
    // Text without one of the three kind characters has already returned whole.
    text = text.mid(1);
    return colour;
}

// Fills the record before showing the box, because ShowInlineEditor reads Kind and CaretIndex from
// it. The two insertion flags stay as the caller set them, for a cancel to act on.
bool BeginTextEdit(int x, int y, int index)
{
    TInlineEditState &edit = InlineEditState();
    const TIconCode word = WordOfIndex(index) & CodeMask;
    const ShortString *stored = EntryTextOf(word);
    edit.PreviousText = stored ? *stored : ShortString();
    edit.Word = word;
    edit.Index = index;
    edit.Kind = IsCommentCode(word) ? CommentEdit : LiteralEdit;
    edit.Pending = true;
    return ShowInlineEditor(edit.PreviousText, x, y, 2);
}

bool ShowInlineEditor(const ShortString &text, int left, int top, int mode)
{
    if (mode == 1)
        return true;
    TInlineEditState &edit = InlineEditState();
    TInlineEditBox &box = InlineEditBoxSlot::get();
    const bool literal = edit.Kind == LiteralEdit;
    ShortString shown = text;
    const int32_t colour = StartEditColour(shown, edit.Kind);
    edit.EntryKindColour = literal ? LiteralEntryColour : CommentEntryColour;
    // The width is cut to whole cells before the margin is added: with cells of 40, a text 100
    // wide gives 80 + 36 = 116, and a literal's edit gets 101 of that.
    const int clientWidth = ProgramTextWidth(shown) / IconCellWidth * IconCellWidth + 36;
    const int editWidth = literal ? clientWidth - 15 : clientWidth;
    // Marks left by an earlier edit must go first: a read-only box would be committed at once by
    // CommitFinishedTextEdit.
    box.ClearCancelled();
    box.SetReadOnly(false);
    box.Place(left, top - 5, editWidth, clientWidth);
    box.SetColours(colour, literal ? 0 : Settings().CommentTextColor);
    box.ShowKindButtons(literal);
    box.SetText(shown);
    box.Show(edit.CaretIndex);
    return !box.Cancelled();
}

// A real typed as 3,5 is stored as .3.5 and an integer 12 as 012. A colour that is none of the
// three kinds adds no prefix.
ShortString StoredEditText(const ShortString &text, int32_t kind, int32_t editColour)
{
    if (kind != LiteralEdit)
        return text;
    ShortString stored;
    switch (editColour) {
    case TextKindColour: stored = ShortString("\"") + text; break;
    case RealKindColour: {
        ShortString number = text;
        ReplaceChars(number, ',', '.');
        stored = ShortString(".") + number;
        break;
    }
    case IntegerKindColour: stored = ShortString("0") + text; break;
    default: stored = text; break;
    }
    return stored;
}

// Takes the lowest free key, so gaps left in the range are filled before higher keys are used.
int32_t FreshTextKey(int32_t kind)
{
    const int first = kind == CommentEdit ? FirstCommentKey : FirstLiteralKey;
    const int last = kind == CommentEdit ? LastCommentKey : MaxTextKey;
    for (int key = first; key <= last; ++key)
        if (!TextTableHas(key))
            return key;
    return -1;
}

void CommitTextEdit(const ShortString &text)
{
    TInlineEditState &edit = InlineEditState();
    TInlineEditBox &box = InlineEditBoxSlot::get();
    TInlineEditHooks &hooks = InlineEditHooksSlot::get();
    // The answer and the colour are read before the box is hidden and its cancel mark erased.
    const bool cancelled = box.Cancelled();
    const int32_t editColour = box.EditColour();
    box.Hide();
    box.ClearCancelled();
    edit.Pending = false;
    TProgramBuffer &program = ProgramBuffer();
    const int index = edit.Index;
    // Measured against the capacity, so index == program.count still counts as inside and a new
    // element can be written there.
    const bool inProgram = index >= 0 && index < MaxProgramWords;
    TIconCode word = WordOfIndex(index) & CodeMask;
    bool committed = false;

    if (cancelled) {
        if (IsCommentCode(word) || IsLiteralCode(word))
            if (TTextEntry *entry = CurrentTextTable().find(TextKeyOf(word)))
                entry->text = edit.PreviousText;
        // A cancelled insertion must leave no trace: the end-of-line word returns to its slot, or
        // the later words move down one. Removing index 1 from A B C leaves A C.
        if (edit.InsertedForEdit && inProgram && index < program.count) {
            if (edit.ReplacesLineEnd) {
                program[index] = EndOfLine;
            } else {
                for (int i = index; i + 1 < program.count; ++i)
                    program[i] = program[i + 1];
                --program.count;
            }
            RepaintAfterEdit();
        } else {
            hooks.RepaintFindAndHelperWindows();
            EditorServices().RepaintProgramView();
        }
    } else {
        const ShortString stored = StoredEditText(text, edit.Kind, editColour);
        if (IsCommentCode(word) || IsLiteralCode(word)) {
            TextTableEntry(TextKeyOf(word)).text = stored;
            // A literal's first free key may be 10000, which makes the word 310000. With no key
            // left nothing is stored and the edit counts as not committed.
            committed = true;
        } else if (const int32_t key = FreshTextKey(edit.Kind); key >= 0) {
            word = 300000 + key;
            TextTableAdd(key, stored);
            if (inProgram)
                program[index] = word;
            committed = true;
        }
        if (committed) {
            if (IsCommentCode(word) || IsLiteralCode(word))
                RecordTextEditUndo(word, edit.PreviousText);
            SetProgramModified(true);
            // A word written just past the end belongs to the program once the count includes it.
            if (inProgram && index == program.count && program.count < MaxProgramWords)
                ++program.count;
            RepaintAfterEdit();
            // An element outside the program lies in a find or helper-name strip.
            if (!inProgram)
                hooks.RepaintFindAndHelperWindows();
        }
    }
    // Set after a cancel too, when it holds the word unchanged.
    edit.CommittedWord = word;
    // A flag left set would make the next cancelled edit remove a word that was there before it.
    edit.InsertedForEdit = false;
    edit.ReplacesLineEnd = false;
    hooks.RecordTextEdit(committed);
}

// True covers a cancelled edit as well, since CommitTextEdit itself tells the two apart.
bool CommitFinishedTextEdit()
{
    TInlineEditState &edit = InlineEditState();
    TInlineEditBox &box = InlineEditBoxSlot::get();
    if (!edit.Pending || !box.Visible() || !box.ReadOnly())
        return false;
    if (edit.EntryKindColour != CommentEntryColour && edit.EntryKindColour != LiteralEntryColour)
        return false;
    CommitTextEdit(box.Text());
    return true;
}

// Typed text is kept: the box turns read-only without a cancel mark, which CommitTextEdit takes as
// accepted. Closing just a palette or picker still returns false.
bool CancelPendingEdit()
{
    TInlineEditBox &box = InlineEditBoxSlot::get();
    if (RunFlags().RunActive || box.Busy())
        return false;
    TInlineEditHooks &hooks = InlineEditHooksSlot::get();
    hooks.EndPalettePick();
    if (hooks.CommandPaletteDropDownOpen())
        EditorServices().HideCommandPalette();
    bool ended = false;
    if (box.Visible()) {
        box.SetReadOnly(true);
        ended = CommitFinishedTextEdit();
    }
    if (hooks.CommandPickerOpen())
        hooks.CloseCommandPicker();
    return ended;
}

} // namespace tamrie
