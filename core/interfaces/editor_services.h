// What the program editor's window does for the document, the language services and the run:
// repainting and scrolling the program view, following the modified mark and the selection in
// its menus, the run menus, the helpers window and the resource table's video player. The
// state these calls follow lives in the engine (TDocument, TProgramViewState); a call here only
// brings the window in line with it. Every method has a do-nothing default, so the engine runs
// without any window; the editor's main-window code derives from TEditorServices and installs
// itself with EditorServicesSlot::install.
#pragma once

#include <cstdint>

#include "platform/short_string.h"
#include "platform/service_slot.h"

namespace tamrie {

class TEditorServices {
public:
    virtual ~TEditorServices() = default;

    // The program's modified mark changed (TDocument::ProgramModified already holds it): the
    // Save button and menu item are enabled only when modified and the application is ready,
    // and the Edit menu is refreshed.
    virtual void SetProgramModified(bool modified) = 0;
    // The selection in TProgramViewState changed to [from, to): Cut, Copy and Delete are
    // enabled only when it is not empty.
    virtual void SetSelection(uint16_t from, uint16_t to) = 0;
    // Deletes the selected cells with undo (the clear command selects everything first); the
    // removed words go to the undo store and the undelete buffer. The window owns the undo
    // store, so without one nothing is deleted.
    virtual void DeleteSelectedBlock() = 0;

    // Repaints every program line when a program exists and painting is enabled.
    virtual void RepaintProgramView() = 0;
    // Visible rows and columns from the view's size, the scroll bars from ProgramLastLine and
    // ProgramWidestLine of the document.
    virtual void UpdateProgramScrollBars() = 0;
    // Makes the given row (clamped by the view) the first visible one; repaints.
    virtual void ScrollProgramToLine(int32_t line) = 0;
    // Makes the given layout column the first visible one; repaints.
    virtual void ScrollProgramToColumn(int32_t column) = 0;
    // Inverts the 39x29 cell at view cell (column, row) on the view's canvas, so the faulty
    // item after an error blinks; a second call restores it.
    virtual void InvertProgramViewCell(int32_t column, int32_t row) = 0;
    // Pads the literal being edited in place with blanks to the width in 39-pixel cells and
    // redraws it.
    virtual void PreviewLiteralWidth(int32_t cells) = 0;

    // After every open, load and close of a program: the run and debug view flags are reset,
    // the helper list and the selected helper cleared, the value icons marked as ordered by tag.
    virtual void ResetRunViewState() = 0;
    // Enables (true) or disables the five menus that a run must not reach; false minimises the
    // main window when the minimise option is set or the program was started to run once, true
    // restores it.
    virtual void SetRunMenuState(bool enabled) = 0;
    // The main window's run command (the whole program, or only the selected block). Does
    // nothing while a run is active; returns when the run has ended.
    virtual void RunProgram(bool selectionOnly) = 0;
    // Hides the command palette drop-down and shows again the windows it hid.
    virtual void HideCommandPalette() = 0;
    // The Conjuring page's current-item button shows the item's bank cell (or the default
    // picture when the bank cannot be loaded); hidden and disabled for a negative code.
    virtual void SetCurrentItemGlyph(int32_t itemCode) = 0;
    // Adds a user-font menu entry "&" + number + ". " + name; number -1 adds the entry that adds
    // a font, -2 the entry that deletes one.
    virtual void AddFontMenuItem(int32_t number, const ShortString &fontName) = 0;

    // Helpers window (THelpersForm.RefreshAndShow): rebuilds the helper list, captions and
    // buttons and shows the window again, but only while it is visible; the program-file
    // operations call it after every change of the program.
    virtual void RefreshHelpersIfVisible() = 0;
    // Resource table dialog (TResourceTableForm.ResetState): the grid goes to its first cell and
    // the dialog's remembered state is cleared; called for a new program.
    virtual void ResetResourceTableDialog() = 0;
    // Pauses or resumes the resource table's video when it exists and plays.
    virtual void SetVideoPaused(bool paused) = 0;
    // Does nothing unless the resource table's video plays: -2 waits for its end (processing
    // events; the run host's abort ends the wait), -1 stops it and frees its player, any other
    // value toggles the pause.
    virtual void WaitOrStopVideo(int32_t mode) = 0;
    // Frees and empties the editor's insert buffer (at the end of a run).
    virtual void InsertBufferFree() = 0;
};

// While no window is installed: nothing to show, scroll or refresh, and no undo store to delete
// into, so every call does nothing.
class TNoEditorWindow : public TEditorServices {
public:
    void SetProgramModified(bool modified) override { (void)modified; }
    void SetSelection(uint16_t from, uint16_t to) override
    {
        (void)from;
        (void)to;
    }
    void DeleteSelectedBlock() override {}
    void RepaintProgramView() override {}
    void UpdateProgramScrollBars() override {}
    void ScrollProgramToLine(int32_t line) override { (void)line; }
    void ScrollProgramToColumn(int32_t column) override { (void)column; }
    void InvertProgramViewCell(int32_t column, int32_t row) override
    {
        (void)column;
        (void)row;
    }
    void PreviewLiteralWidth(int32_t cells) override { (void)cells; }
    void ResetRunViewState() override {}
    void SetRunMenuState(bool enabled) override { (void)enabled; }
    void RunProgram(bool selectionOnly) override { (void)selectionOnly; }
    void HideCommandPalette() override {}
    void SetCurrentItemGlyph(int32_t itemCode) override { (void)itemCode; }
    void AddFontMenuItem(int32_t number, const ShortString &fontName) override
    {
        (void)number;
        (void)fontName;
    }
    void RefreshHelpersIfVisible() override {}
    void ResetResourceTableDialog() override {}
    void SetVideoPaused(bool paused) override { (void)paused; }
    void WaitOrStopVideo(int32_t mode) override { (void)mode; }
    void InsertBufferFree() override {}
};

using EditorServicesSlot = TServiceSlot<TEditorServices, TNoEditorWindow>;

inline TEditorServices &EditorServices() { return EditorServicesSlot::get(); }

} // namespace tamrie
