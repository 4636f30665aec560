// What the main window does for the document's project commands and for the run: its caption
// and status line, the busy cursor, the recent-files menu and the save-changes window. The
// scene operations have their own window interface (TSceneWindow in core/scene_file.h). Every
// method has a harmless default, so the project commands run without a window; the main
// window derives from TMainWindowServices and installs itself with
// MainWindowServicesSlot::install.
#pragma once

#include "platform/short_string.h"
#include "platform/service_slot.h"

namespace tamrie {

// Answers of RunSaveChangesForm.
inline constexpr int SaveChangesYes = 6;
inline constexpr int SaveChangesNo = 7;
inline constexpr int SaveChangesCancel = 2;

class TMainWindowServices {
public:
    virtual ~TMainWindowServices() = default;

    // The window caption from the scene or program name and the page texts.
    virtual void UpdateCaption() = 0;
    // Resets the status line to the current hint (and, while the value entry box is shown, to
    // its literal or comment editing text); the program-file operations call it when done.
    virtual void ShowHintInStatusBar() = 0;
    // Shows a text in the status line until the next ShowHintInStatusBar (the "wait, loading"
    // and "wait, saving" lines of the project commands).
    virtual void SetStatusText(const ShortString &text) = 0;
    // The hourglass while a long operation runs (true) and the normal cursor again (false).
    virtual void SetBusyCursor(bool busy) = 0;
    // Brings the Programming page to the front (before the program's save question).
    virtual void ShowProgrammingPage() = 0;

    // Moves the path to the top of the recent-files list and rebuilds the File menu's numbered
    // entries.
    virtual void AddRecentFile(const ShortString &path) = 0;

    // The modal save-changes window with two text lines: SaveChangesYes, SaveChangesNo or
    // SaveChangesCancel (the Cancel button shown with withCancel, and Esc, which answers Cancel
    // even without it). forced puts Cancel in the place of No. Without a window nothing can be
    // asked, so the answer keeps the person's work: Cancel where allowed, else Yes.
    virtual int RunSaveChangesForm(const ShortString &line1, const ShortString &line2, bool withCancel, bool forced) = 0;
};

// While no main window is installed: no caption, status line, cursor or menu to change, and
// nobody to ask, so the save-changes answer keeps the person's work: Cancel where allowed,
// else Yes.
class TNoMainWindow : public TMainWindowServices {
public:
    void UpdateCaption() override {}
    void ShowHintInStatusBar() override {}
    void SetStatusText(const ShortString &text) override { (void)text; }
    void SetBusyCursor(bool busy) override { (void)busy; }
    void ShowProgrammingPage() override {}
    void AddRecentFile(const ShortString &path) override { (void)path; }
    int RunSaveChangesForm(const ShortString &line1, const ShortString &line2, bool withCancel, bool forced) override
    {
        (void)line1;
        (void)line2;
        (void)forced;
        return withCancel ? SaveChangesCancel : SaveChangesYes;
    }
};

using MainWindowServicesSlot = TServiceSlot<TMainWindowServices, TNoMainWindow>;

inline TMainWindowServices &MainWindowServices() { return MainWindowServicesSlot::get(); }

} // namespace tamrie
