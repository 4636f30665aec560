/*
 * Logs what the program asks of its main window and keeps the resulting status text, busy flag and
 * recent files as plain values for a test to read. The save-changes question is answered at once
 * from a queue, so no window waits for a person.
 */
#include "support/fake_main_window_services.h"

#include <algorithm>

namespace tamrie::test {

void TFakeMainWindowServices::UpdateCaption() { record("UpdateCaption"); }
void TFakeMainWindowServices::ShowHintInStatusBar()
{
    statusText.clear();
    record("ShowHintInStatusBar");
}
void TFakeMainWindowServices::SetStatusText(const ShortString &text)
{
    statusText = text.str();
    record("SetStatusText", text);
}
void TFakeMainWindowServices::SetBusyCursor(bool isBusy)
{
    // The parameter is not called busy as in the header, because that name would hide the member
    // set here.
    busy = isBusy;
    record("SetBusyCursor", isBusy);
}
void TFakeMainWindowServices::ShowProgrammingPage() { record("ShowProgrammingPage"); }
void TFakeMainWindowServices::AddRecentFile(const ShortString &path)
{
    std::string p = path.str();
    // Removing the path first moves a reopened file to the front instead of listing it twice: a, b
    // and then b again gives b, a.
    recentFiles.erase(std::remove(recentFiles.begin(), recentFiles.end(), p), recentFiles.end());
    recentFiles.insert(recentFiles.begin(), p);
    record("AddRecentFile", path);
}
int TFakeMainWindowServices::RunSaveChangesForm(const ShortString &line1, const ShortString &line2, bool withCancel,
                                                bool forced)
{
    record("RunSaveChangesForm", line1, line2, withCancel, forced);
    if (saveChangesAnswers.empty())
        return TNoMainWindow::RunSaveChangesForm(line1, line2, withCancel, forced);
    int answer = saveChangesAnswers.front();
    saveChangesAnswers.pop_front();
    return answer;
}

} // namespace tamrie::test
