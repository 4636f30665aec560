// The in-place editing of comments and literals: the one-line value box is laid over the
// element, and when the person accepts or cancels, the text goes back into the text table with
// the literal's kind character (or the old text is put back). The rules live here without
// widgets; the box itself is reached through TInlineEditBox, and what only the program editor
// knows (its command palette, pickers, macro recorder, layout) through TInlineEditHooks.
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "platform/service_slot.h"
#include "core/program_buffer.h"
#include "core/project_commands.h"
#include "interpreter/value_box_entry.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// The kind colours of the edit and the two colours that mark an edit in the editor are the
// value box's (interpreter/value_box_entry.h).

inline constexpr int32_t CommentEdit = 0;
inline constexpr int32_t LiteralEdit = 1;

// The edit record, made when the main window sets up its resources.
struct TInlineEditState {
    bool Pending = false;       // an in-place edit is open
    ShortString PreviousText;   // the element's text before the edit, kind character included
    TIconCode Word = 0;         // the word being edited (masked to 24 bits)
    // The word's program index, set by the caller; -c stands for the word c itself (edits
    // outside the program).
    int32_t Index = -1;
    // The character the caret goes to when the box opens (from TextCharAtPoint); -1 selects all.
    int32_t CaretIndex = -1;
    int32_t Kind = CommentEdit;
    int32_t EntryKindColour = CommentEntryColour;
    // Set by the editor's insert command or a drop that made the element just for this edit;
    // a cancel takes it out again (or puts the end-of-line word back in its place).
    bool InsertedForEdit = false;
    bool ReplacesLineEnd = false;
    // The word as the last commit left it (for edits outside the program, whose caller stores
    // it).
    TIconCode CommittedWord = 0;
};
inline TInlineEditState &InlineEditState() { return Current<TInlineEditState>(); }
// No edit pending, both indices at -1.
void InitInlineEditState();

// The one-line box as the edit uses it (the value box over the program view). The defaults do
// nothing, so without a window an edit opens nothing and commits at once.
class TInlineEditBox {
public:
    virtual ~TInlineEditBox() = default;
    // The box's top left corner in the view, the edit's width and the box's client width.
    virtual void Place(int left, int top, int editWidth, int clientWidth) = 0;
    virtual void SetColours(int32_t editColour, int32_t textColour) = 0;
    virtual void ShowKindButtons(bool shown) = 0;
    virtual void SetText(const ShortString &text) = 0;
    virtual ShortString Text() const = 0;
    // The edit's colour now (the person may change a literal's kind while typing).
    virtual int32_t EditColour() const = 0;
    // Shows the box with the caret before character caret (-1: the whole text selected).
    virtual void Show(int caret) = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    // The box turns read-only when the person accepts (Enter) or cancels (Esc).
    virtual bool ReadOnly() const = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual bool Cancelled() const = 0;
    virtual void ClearCancelled() = 0;
    // The box is busy laying itself out.
    virtual bool Busy() const = 0;
};

// While no view is installed an edit opens nothing and commits at once.
class TNoInlineEditBox : public TInlineEditBox {
public:
    void Place(int left, int top, int editWidth, int clientWidth) override
    {
        (void)left, (void)top, (void)editWidth, (void)clientWidth;
    }
    void SetColours(int32_t editColour, int32_t textColour) override { (void)editColour, (void)textColour; }
    void ShowKindButtons(bool shown) override { (void)shown; }
    void SetText(const ShortString &text) override { (void)text; }
    ShortString Text() const override { return {}; }
    int32_t EditColour() const override { return 0; }
    void Show(int caret) override { (void)caret; }
    void Hide() override {}
    bool Visible() const override { return false; }
    bool ReadOnly() const override { return false; }
    void SetReadOnly(bool readOnly) override { (void)readOnly; }
    bool Cancelled() const override { return false; }
    void ClearCancelled() override {}
    bool Busy() const override { return false; }
};
using InlineEditBoxSlot = TServiceSlot<TInlineEditBox, TNoInlineEditBox>;

// What only the program editor has (the main window installs it); the do-nothing default
// serves the in-place edit alone, as its tests run it.
class TInlineEditHooks {
public:
    virtual ~TInlineEditHooks() = default;
    // Ends a pending pick from the command palette: the saved palette cell back, the palette's
    // size and button restored, the cursor reset.
    virtual void EndPalettePick() = 0;
    virtual bool CommandPaletteDropDownOpen() const = 0;
    virtual bool CommandPickerOpen() const = 0;
    virtual void CloseCommandPicker() = 0;
    // The find window's strips and the helper-properties window, when visible.
    virtual void RepaintFindAndHelperWindows() = 0;
    // The main window's line layout of the program after words changed.
    virtual void RecomputeProgramLayout() = 0;
    // The macro recorder hears whether an edit was committed.
    virtual void RecordTextEdit(bool committed) = 0;
};

// The in-place edit alone, as its tests run it: no palette, picker, find window or macro
// recorder to tell.
class TNoInlineEditHooks : public TInlineEditHooks {
public:
    void EndPalettePick() override {}
    bool CommandPaletteDropDownOpen() const override { return false; }
    bool CommandPickerOpen() const override { return false; }
    void CloseCommandPicker() override {}
    void RepaintFindAndHelperWindows() override {}
    void RecomputeProgramLayout() override {}
    void RecordTextEdit(bool committed) override { (void)committed; }
};
using InlineEditHooksSlot = TServiceSlot<TInlineEditHooks, TNoInlineEditHooks>;

// Replaces every occurrence of from by to.
void ReplaceChars(ShortString &text, char from, char to);

// The character under x of the comment or literal at index, whose element starts in layout
// column column. False beyond the count and for other words (charIndex 0 for those).
bool TextCharAtPoint(int x, int y, int column, int &charIndex, int index);

// Starts an in-place edit of the word at index (the box at x, y of the view).
bool BeginTextEdit(int x, int y, int index);
// Places and colours the box over the element and shows it; mode 1 leaves it untouched. False
// when the edit was cancelled while the box was shown.
bool ShowInlineEditor(const ShortString &text, int left, int top, int mode);
// Ends the edit: the text stored (accepted) or the old one put back (cancelled).
void CommitTextEdit(const ShortString &text);
// The housekeeping timer's part: commits an edit the person has accepted or cancelled (the box
// read-only). True when it committed.
bool CommitFinishedTextEdit();
// Ends whatever the editor has pending before another command; true when an in-place edit was
// ended.
bool CancelPendingEdit();

// The edit's text as it is stored: a literal gets the kind character of the edit colour (a
// real's decimal commas become points); a comment's text stays as it is.
ShortString StoredEditText(const ShortString &text, int32_t kind, int32_t editColour);
// The edit colour the box opens with; a literal's kind character is taken off the text.
int32_t StartEditColour(ShortString &text, int32_t kind);
// The first key without an entry from 0 (comments, up to 9999) or 10000 (literals, up to the
// largest key the file can store); -1 when every key is taken.
int32_t FreshTextKey(int32_t kind);

// The project commands end a pending edit through this.
class TInlineEditCommandHooks final : public TProjectCommandHooks {
public:
    void CancelPendingEdit() override { tamrie::CancelPendingEdit(); }
};

} // namespace tamrie
