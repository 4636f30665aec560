#include "interpreter/run.h"
#include "interpreter/run_scene.h"

#include "core/document.h"
#include "interpreter/animated_items.h"
#include "interpreter/blocks.h"
#include "interpreter/character.h"
#include "interpreter/colour_arguments.h"
#include "interpreter/conditions.h"
#include "interpreter/file_arguments.h"
#include "interpreter/helper_labels.h"
#include "interpreter/joystick.h"
#include "interpreter/kept_forms.h"
#include "interpreter/media_channels.h"
#include "interpreter/numbers.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "interpreter/waits.h"
#include "platform/clock.h"
#include "runtime/argument_readers.h"
#include "runtime/coordinates.h"
#include "runtime/data_file_services.h"
#include "runtime/data_files.h"
#include "runtime/event_queue.h"
#include "runtime/program_timers.h"
#include "runtime/text_output_state.h"
#include "runtime/variables.h"

namespace tamrie {

// Each member installs a fresh instance for the run's lifetime; they are put back in the
// reverse order.
struct TRun::TStates {
    TCurrent<TRunState>::Scoped Run;
    TCurrent<TStepLoopState>::Scoped StepLoop;
    TCurrent<TBlockState>::Scoped Blocks;
    TCurrent<TForLoopState>::Scoped ForLoop;
    TCurrent<TWaitState>::Scoped Waits;
    TCurrent<TVariablesState>::Scoped Variables;
    TCurrent<TEventQueueState>::Scoped Events;
    TCurrent<TProgramTimerState>::Scoped Timers;
    TCurrent<TCoordinateState>::Scoped Coordinates;
    TCurrent<TCharacterState>::Scoped Character;
    TCurrent<TTextOutputState>::Scoped TextOutput;
    TCurrent<TDataFileState>::Scoped DataFiles;
    TCurrent<TFileArgumentState>::Scoped FileArguments;
    TCurrent<TRecordPosCacheState>::Scoped RecordPositions;
    TCurrent<TMediaChannelState>::Scoped MediaChannels;
    TCurrent<TColourArgumentState>::Scoped ColourArguments;
    TCurrent<THelperCallState>::Scoped HelperCalls;
    TCurrent<THelperLabelState>::Scoped HelperLabels;
    TCurrent<TAnimatedItemState>::Scoped AnimatedItems;
    TCurrent<TJoystickState>::Scoped Joysticks;
    TCurrent<TNumberState>::Scoped Numbers;
    TCurrent<TKeptForms>::Scoped KeptForms;
};

TRun::TRun() : states_(std::make_unique<TStates>())
{
    // What depends on the document: the areas as the run found them, the picture rectangles,
    // the globals' initial values and every file slot's format.
    TRunState &s = RunState();
    CopyAreas(s.AreasBackup, Document().Areas, -1);
    s.AreasSaved = true;
    ParsePictureRects();
    VariablesState().GlobalVariables = NewVariableBlock();
    ApplyInitialGlobals();
    PrepareFileSlots();
    // Every item starts shown, with the run's transparency, at its sample point.
    ResetAnimatedItems(-1);
    // Resetting the items marks their cells; a run starts with nothing to repaint.
    RunSceneState().DirtyRect.clear();

    EventQueueState().EventQueue = std::make_unique<tMessageQueue>(0xFFFFFFFFu);
    JoystickState().Joystick1 = std::make_unique<TJoystickDevice>(0);
    JoystickState().Joystick2 = std::make_unique<TJoystickDevice>(1);

    TStepLoopState &loop = StepLoopState();
    loop.RunClock = ReadRunClock();
    loop.NextStepTime = static_cast<int32_t>(GetTickCount());
}

TRun::~TRun()
{
    // Frames still on the call stack when the run ends hold their locals and parameter links
    // until here; a long record-position list is unlinked one by one rather than recursively.
    for (TCallFrame &frame : BlockState().CallStack) {
        if (frame.Locals || frame.ParameterLinks)
            FreeFrameVariables(frame);
    }
    FreeRecordPosCache();
}

void BeginActiveRun()
{
    TActiveRun &active = Current<TActiveRun>();
    // The run before is gone before the new one installs its state over the idle one.
    active.Run.reset();
    active.EndPending = false;
    active.Run = std::make_unique<TRun>();
}

void EndActiveRun()
{
    TActiveRun &active = Current<TActiveRun>();
    // Closed from inside a slice (the window closes in a message the program raised): the
    // slice still works on the run's state while it unwinds.
    if (active.Run && StepLoopState().SliceNesting > 0) {
        active.EndPending = true;
        return;
    }
    active.Run.reset();
    active.EndPending = false;
}

void EndDeferredRun()
{
    TActiveRun &active = Current<TActiveRun>();
    if (!active.EndPending)
        return;
    active.EndPending = false;
    active.Run.reset();
}

} // namespace tamrie
