#include "support/run_harness.h"

#include "core/run_flags.h"
#include "interpreter/blocks.h"
#include "interpreter/character.h"
#include "interpreter/media_channels.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_errors.h"
#include "interpreter/waits.h"
#include "language/evaluation_errors.h"
#include "interpreter/run_start.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "runtime/event_queue.h"
#include "runtime/program_timers.h"
#include "runtime/variables.h"

namespace tamrie::test {

TRunHarness::TRunHarness()
{
    host.recording = true;
    // The window's step timer, inside nested loops (helpers called for a value).
    host.idle = [] { StepLoop(); };
    // The window closes when the run has ended, or when the user stops it after a message; the
    // run is over then, but its state is kept until the harness goes (or starts the next run),
    // so that a test can look at the variables the run left.
    host.onClose = [this] {
        closed_ = true;
        RunFlags().RunActive = false;
    };
}

TRunHarness::~TRunHarness() { finish(); }

void TRunHarness::finish()
{
    if (!started_)
        return;
    started_ = false;
    if (running())
        RequestRunEnd();
    StepLoopState().RunEndPending = false;
    // The window's close query: the program is restored and the run's state freed.
    RunCloseQuery();
    EvaluationErrors().EffectsEnabled = 0;
}

void TRunHarness::start(const ProgramBuilder &program, int32_t speed)
{
    finish();
    program.install();
    startLoaded(speed);
}

void TRunHarness::startLoaded(int32_t speed)
{
    finish();
    started_ = true;
    closed_ = false;
    StepLoopState().LastErrorClass.clear();
    StepLoopState().LastErrorText.clear();
    StepLoopState().LastErrorPos = -1;
    StartRun();
    StepLoopState().EffectiveSpeed = speed;
}

void TRunHarness::startAtFirstWord(const ProgramBuilder &program, uint8_t effects)
{
    start(program);
    RunPos() = 0;
    RunItemsLeft() = static_cast<int32_t>(program.codes().size());
    EvaluationErrors().EffectsEnabled = effects;
    FetchToken();
}

void TRunHarness::slice()
{
    TStepLoopState &s = StepLoopState();
    if (InputWaitSet() == 0) {
        const int32_t ahead = s.NextStepTime - ReadRunClock();
        if (ahead > 0)
            clock.advance(ahead);
    } else {
        // A wait with a time ends by its timer: the clock moves on to it.
        const int64_t due = NextProgramTimerDueMs();
        if (due > clock.Milliseconds())
            clock.setMilliseconds(due);
        FireDueProgramTimers();
    }
    StepLoop();
}

int TRunHarness::run(int maxSlices)
{
    int n = 0;
    while (n < maxSlices && running()) {
        slice();
        ++n;
    }
    return n;
}

bool TRunHarness::running() const { return RunFlags().RunActive; }

double TRunHarness::number(int32_t code) const
{
    const int bank = code / 1000;
    TVariableBlock *block = IsLocalBank(bank) ? CurrentLocals() : GlobalVariables();
    if (!block)
        return 0;
    return ReadNumericVariable(*block, code, 0);
}

std::string TRunHarness::errorClass() const { return StepLoopState().LastErrorClass; }
std::string TRunHarness::errorText() const { return StepLoopState().LastErrorText; }
int32_t TRunHarness::errorPos() const { return StepLoopState().LastErrorPos; }

} // namespace tamrie::test
