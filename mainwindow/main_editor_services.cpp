/*
 * Passes editor service calls on to whatever the main window has hooked up. An unset callback
 * makes its call do nothing, so the services work before the windows behind them exist. Where the
 * base class or shared state also takes part, that runs before the callback.
 */
#include "mainwindow/main_editor_services.h"

#include "editor/resource_table_model.h"
#include "mainwindow/run_program.h"
#include "runtime/watch_panel.h"

namespace tamrie {

void TMainEditorServices::ResetRunViewState()
{
    TProgramEditorServices::ResetRunViewState();
    ResetWatchPanelState();
}

void TMainEditorServices::SetProgramModified(bool modified)
{
    TProgramEditorServices::SetProgramModified(modified);
    if (OnProgramModified)
        OnProgramModified(modified);
}

void TMainEditorServices::SetRunMenuState(bool enabled)
{
    if (OnRunMenuState)
        OnRunMenuState(enabled);
}

void TMainEditorServices::SetCurrentItemGlyph(int32_t itemCode)
{
    if (OnCurrentItemGlyph)
        OnCurrentItemGlyph(itemCode);
}

void TMainEditorServices::ResetResourceTableDialog()
{
    // The shared state is reset even when no dialog has been made.
    ResetResourceTableState();
    if (OnResetResourceTable)
        OnResetResourceTable();
}

void TMainEditorServices::SetVideoPaused(bool paused)
{
    if (OnVideoPaused)
        OnVideoPaused(paused);
}

void TMainEditorServices::WaitOrStopVideo(int32_t mode)
{
    if (OnWaitOrStopVideo)
        OnWaitOrStopVideo(mode);
}

// The qualified name is needed: inside the class, plain RunProgram finds this method, not the free
// function.
void TMainEditorServices::RunProgram(bool selectionOnly) { tamrie::RunProgram({selectionOnly, false}); }

void TMainEditorServices::AddFontMenuItem(int32_t number, const ShortString &fontName)
{
    UserFonts.AddFontMenuItem(number, fontName);
}

void TMainEditorServices::RefreshHelpersIfVisible()
{
    if (OnRefreshHelpers)
        OnRefreshHelpers();
}

} // namespace tamrie
