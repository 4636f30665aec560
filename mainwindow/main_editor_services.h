// The main window's editor services: the program editor's (scrolling, repainting and blinking
// the program view once it is attached, deleting the selected block, the insertion buffer),
// and what the main window itself adds: when a program is opened, loaded or closed, the run
// window's variables panel goes back to its first state; the Save items follow the modified
// mark and the Programming menus follow a run.
#pragma once

#include <functional>

#include "editor/element_menu_model.h"
#include "editor/program_editor_services.h"

namespace tamrie {

class TMainEditorServices final : public TProgramEditorServices {
public:
    std::function<void(bool)> OnProgramModified;
    std::function<void(bool)> OnRunMenuState;
    std::function<void(int32_t)> OnCurrentItemGlyph;
    // The resource table dialog, once the main window has made it.
    std::function<void()> OnResetResourceTable;
    std::function<void(bool)> OnVideoPaused;
    std::function<void(int32_t)> OnWaitOrStopVideo;
    // The helpers window, once the main window has made it.
    std::function<void()> OnRefreshHelpers;
    // The user-fonts menu as the settings' font list fills it at start-up.
    TUserFontMenu UserFonts;

    void ResetRunViewState() override;
    void SetProgramModified(bool modified) override;
    void SetRunMenuState(bool enabled) override;
    void SetCurrentItemGlyph(int32_t itemCode) override;
    void ResetResourceTableDialog() override;
    void SetVideoPaused(bool paused) override;
    void WaitOrStopVideo(int32_t mode) override;
    void RunProgram(bool selectionOnly) override;
    void AddFontMenuItem(int32_t number, const ShortString &fontName) override;
    void RefreshHelpersIfVisible() override;
};

} // namespace tamrie
