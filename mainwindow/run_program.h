// The main road Start: the main window's run command. It saves the program when the options ask
// for it, hands the program to the run window, and afterwards gives the person back what they
// expect: the menus, the banks the run changed reloaded from their files, the scene of the scene
// file, and in the unattended modes the main window closed or the error file finished.
#pragma once

#include "platform/service_slot.h"
#include "platform/short_string.h"

namespace tamrie {

struct TRunProgramRequest {
    // The run-block commands: only the selected block runs.
    bool SelectionOnly = false;
    // The tutorial's menu item: the project to reopen afterwards (ReturnProject) is kept.
    bool FromTutorial = false;
};

// What the run command asks of the main window. The main window derives from it and installs
// itself with RunProgramCallsSlot; without it every call does nothing, so a run starts and ends
// without a main window (tests).
class TRunProgramCalls {
public:
    virtual ~TRunProgramCalls() = default;
    // Hides the find-and-replace and Helpers windows and closes the helper-properties window.
    virtual void HideToolWindows() = 0;
    // Opens a project (the tutorial's return project).
    virtual void OpenProject(const ShortString &path) = 0;
    // The "/R" mode: the program was started to run once and quit.
    virtual bool RunOnceMode() const = 0;
    // Closes the main window (the end of a "/R" start).
    virtual void CloseMainWindow() = 0;
    // Redraws the scene page after the scene record was read again from its file.
    virtual void RedrawScene() = 0;
};

// While no main window is installed a run starts and ends without hiding or reopening anything.
class TNoRunProgramCalls : public TRunProgramCalls {
public:
    void HideToolWindows() override {}
    void OpenProject(const ShortString &path) override { (void)path; }
    bool RunOnceMode() const override { return false; }
    void CloseMainWindow() override {}
    void RedrawScene() override {}
};

using RunProgramCallsSlot = TServiceSlot<TRunProgramCalls, TNoRunProgramCalls>;
inline TRunProgramCalls &RunProgramCalls() { return RunProgramCallsSlot::get(); }

// A project to reopen after the run (one blank: none).
struct TRunProgramState {
    ShortString ReturnProject{" "};
};
TRunProgramState &RunProgramState();

// Does nothing while a run is active; returns when the run has ended.
void RunProgram(const TRunProgramRequest &request = {});

} // namespace tamrie
