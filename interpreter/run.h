// One run of a program owns every state that lives from the run's start to its end: the run
// state, the step loop, the blocks and calls, the waits, the variables, the event queue, the
// program timers, the coordinates, the character, the text output, the data files, the media
// channels' repetitions, the colour arguments, the helper calls and the table of helper labels,
// the animated items, the joysticks and the numbers' state.
//
// Constructing a TRun installs fresh instances of them in their TCurrent slots, so the usual
// accessors (StepLoopState(), BlockState(), ...) reach the run's own state with the same single
// pointer load as before, and sets in one place what depends on the document (the areas'
// backup, the picture rectangles, the initial globals, the file formats) and on the clock;
// destroying it releases what the run held and puts the previous instances back. Between runs
// the accessors answer those previous, idle instances, so the editor, the watch panel and the
// run window always read a valid state.
//
// Process-long state stays apart and is not touched: the document, the settings, the editor's
// and the program view's state, the token state and the token reader (the selection flag is
// set before a run starts, the position shows the stopped item after it), the run scene's
// rasters, the watch panel's buttons, the video player, the run flags (with the close-query
// mark and the place of the blinking item, which outlive the run), the unattended mode's error
// position, and the operand, position, switch and for-loop settings that statements leave for
// the next run.
#pragma once

#include <memory>

namespace tamrie {

class TRun {
public:
    TRun();
    ~TRun();
    TRun(const TRun &) = delete;
    TRun &operator=(const TRun &) = delete;

private:
    struct TStates;
    std::unique_ptr<TStates> states_;
};

// The run the run window drives: StartRun begins it (ending one still held first), the close
// query ends it. A test installs a fresh holder with TCurrent<TActiveRun>::Scoped, so a run
// begun inside the test ends with it.
struct TActiveRun {
    std::unique_ptr<TRun> Run;
    // The run ended inside a slice; it goes when the outermost slice has unwound.
    bool EndPending = false;
};

void BeginActiveRun();
void EndActiveRun();
// Called by the step loop when its outermost slice has unwound.
void EndDeferredRun();

} // namespace tamrie
