// Flags that belong to later parts of the program (the run, the start-up) but that the document
// and file code already read. They are plain data, so a test sets them directly; the run and
// the main window become their writers.
#pragma once

#include <cstdint>

#include "platform/state.h"

namespace tamrie {

// Belongs to the run state.
struct TRunFlags {
    // From the start of a run until the run window closes. The project commands (open, save,
    // clear) do nothing while it is set, and events posted outside a run are dropped.
    bool RunActive = false;
    // File operations of a running program are not confirmed; set by the program's
    // file-selection statement and cleared at the start of every run.
    bool NoFileConfirm = false;
    // Set when the command line holds "/E": nothing asks a person (no save question, run
    // messages go to the error file).
    bool UnattendedMode = false;
    // The close query is running or has run for the last run; a second close of the run
    // window does nothing.
    bool RunClosing = false;
    // Where the item of a stopped or failed run blinks in the program view (pixels); it blinks
    // on after the run has ended.
    int32_t BlinkX = 0;
    int32_t BlinkY = 0;
    // Set by the first slice of the process, which refreshes the watch panel; it outlives runs,
    // so later runs leave the panel to their statements.
    bool WatchPanelShown = false;
};

// Belongs to the start-up.
struct TApplicationFlags {
    // Set just before the message loop starts; the save commands do nothing before it.
    bool ApplicationReady = false;
};

inline TRunFlags &RunFlags() { return Current<TRunFlags>(); }
inline TApplicationFlags &ApplicationFlags() { return Current<TApplicationFlags>(); }

} // namespace tamrie
