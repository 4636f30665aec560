// What the main window itself does for the document and the run while the program editor's
// window is not there yet: when a program is opened, loaded or closed, the run window's
// variables panel goes back to its first state; the Save items follow the modified mark and the
// Programming menus follow a run. Everything else keeps the do-nothing default.
#pragma once

#include <functional>

#include "core/interfaces/editor_services.h"

namespace tamrie {

class TMainEditorServices final : public TEditorServices {
public:
    std::function<void(bool)> OnProgramModified;
    std::function<void(bool)> OnRunMenuState;

    void ResetRunViewState() override;
    void SetProgramModified(bool modified) override;
    void SetRunMenuState(bool enabled) override;
};

} // namespace tamrie
