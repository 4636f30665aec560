#include "mainwindow/main_editor_services.h"

#include "runtime/watch_panel.h"

namespace tamrie {

void TMainEditorServices::ResetRunViewState() { ResetWatchPanelState(); }

} // namespace tamrie
