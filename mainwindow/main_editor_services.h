// What the main window itself does for the document and the run while the program editor's
// window is not there yet: when a program is opened, loaded or closed, the run window's
// variables panel goes back to its first state. Everything else keeps the do-nothing default.
#pragma once

#include "core/interfaces/editor_services.h"

namespace tamrie {

class TMainEditorServices final : public TEditorServices {
public:
    void ResetRunViewState() override;
};

} // namespace tamrie
