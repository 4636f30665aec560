// A program editor window for tests: records every call and keeps the last values shown.
// Constructing one installs it; the previous editor services come back when it is destroyed.
#pragma once

#include "core/interfaces/editor_services.h"
#include "support/fake_call_log.h"

namespace tamrie::test {

class TFakeEditorServices : public TNoEditorWindow, public TFakeCallLog {
public:
    TFakeEditorServices() : install_(*this) {}

    void SetProgramModified(bool modified) override;
    void SetSelection(uint16_t from, uint16_t to) override;
    void DeleteSelectedBlock() override;
    void RepaintProgramView() override;
    void UpdateProgramScrollBars() override;
    void ScrollProgramToLine(int32_t line) override;
    void ScrollProgramToColumn(int32_t column) override;
    void InvertProgramViewCell(int32_t column, int32_t row) override;
    void PreviewLiteralWidth(int32_t cells) override;
    void ResetRunViewState() override;
    void SetRunMenuState(bool enabled) override;
    void RunProgram(bool selectionOnly) override;
    void HideCommandPalette() override;
    void SetCurrentItemGlyph(int32_t itemCode) override;
    void AddFontMenuItem(int32_t number, const ShortString &fontName) override;
    void RefreshHelpersIfVisible() override;
    void ResetResourceTableDialog() override;
    void SetVideoPaused(bool paused) override;
    void WaitOrStopVideo(int32_t mode) override;
    void InsertBufferFree() override;

    // What the window shows now.
    bool shownModified = false;
    bool runMenusEnabled = true;

private:
    EditorServicesSlot::Scoped install_;
};

} // namespace tamrie::test
