// A main window for tests: records every call, keeps what the caption, status line and
// recent-files list would show, and answers the save-changes window from a script.
// Constructing one installs it; the previous main window services come back when it is
// destroyed.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/interfaces/main_window_services.h"
#include "support/fake_call_log.h"

namespace tamrie::test {

class TFakeMainWindowServices : public TNoMainWindow, public TFakeCallLog {
public:
    TFakeMainWindowServices() : install_(*this) {}

    void UpdateCaption() override;
    void ShowHintInStatusBar() override;
    void SetStatusText(const ShortString &text) override;
    void SetBusyCursor(bool busy) override;
    void ShowProgrammingPage() override;
    void AddRecentFile(const ShortString &path) override;
    // Takes the next scripted answer; with none left, the answer of the do-nothing default.
    int RunSaveChangesForm(const ShortString &line1, const ShortString &line2, bool withCancel, bool forced) override;

    std::deque<int> saveChangesAnswers;
    std::string statusText;
    bool busy = false;
    // Newest first, without duplicates, as the File menu would list them.
    std::vector<std::string> recentFiles;

private:
    MainWindowServicesSlot::Scoped install_;
};

} // namespace tamrie::test
