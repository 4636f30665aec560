/*
 * Turns each overridden editor call into one line of the inherited call log, so a test can compare
 * what was called, with which arguments and in what order. Nothing is scrolled, selected, deleted
 * or run here. Two calls also leave a plain value behind, the modified mark and the run menu
 * state, and clearing the log does not reset those.
 */
#include "support/fake_editor_services.h"

namespace tamrie::test {

void TFakeEditorServices::SetProgramModified(bool modified)
{
    // Holds the latest value, while the log keeps the sequence: true and then false leaves false
    // here and two lines in calls.
    shownModified = modified;
    record("SetProgramModified", modified);
}
void TFakeEditorServices::SetSelection(uint16_t from, uint16_t to) { record("SetSelection", from, to); }
void TFakeEditorServices::DeleteSelectedBlock() { record("DeleteSelectedBlock"); }
void TFakeEditorServices::RepaintProgramView() { record("RepaintProgramView"); }
void TFakeEditorServices::UpdateProgramScrollBars() { record("UpdateProgramScrollBars"); }
void TFakeEditorServices::ScrollProgramToLine(int32_t line) { record("ScrollProgramToLine", line); }
void TFakeEditorServices::ScrollProgramToColumn(int32_t column) { record("ScrollProgramToColumn", column); }
void TFakeEditorServices::InvertProgramViewCell(int32_t column, int32_t row) { record("InvertProgramViewCell", column, row); }
void TFakeEditorServices::PreviewLiteralWidth(int32_t cells) { record("PreviewLiteralWidth", cells); }
void TFakeEditorServices::ResetRunViewState() { record("ResetRunViewState"); }
void TFakeEditorServices::SetRunMenuState(bool enabled)
{
    runMenusEnabled = enabled;
    record("SetRunMenuState", enabled);
}
void TFakeEditorServices::RunProgram(bool selectionOnly) { record("RunProgram", selectionOnly); }
void TFakeEditorServices::HideCommandPalette() { record("HideCommandPalette"); }
void TFakeEditorServices::SetCurrentItemGlyph(int32_t itemCode) { record("SetCurrentItemGlyph", itemCode); }
void TFakeEditorServices::AddFontMenuItem(int32_t number, const ShortString &fontName)
{
    // The log puts a ShortString in quotes and a number bare, so an expected line reads
    // AddFontMenuItem(3, "Arial").
    record("AddFontMenuItem", number, fontName);
}
void TFakeEditorServices::RefreshHelpersIfVisible() { record("RefreshHelpersIfVisible"); }
void TFakeEditorServices::ResetResourceTableDialog() { record("ResetResourceTableDialog"); }
void TFakeEditorServices::SetVideoPaused(bool paused) { record("SetVideoPaused", paused); }
void TFakeEditorServices::WaitOrStopVideo(int32_t mode) { record("WaitOrStopVideo", mode); }
void TFakeEditorServices::InsertBufferFree() { record("InsertBufferFree"); }

} // namespace tamrie::test
