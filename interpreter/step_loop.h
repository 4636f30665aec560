// The engine of a running program: StepLoop is one time slice of at most 30 steps, called by
// the run window's step timer and its idle handler. A step is one sub-step of a character move,
// one cloud phase, one tick of an awaited animated item, or one statement fetched from the
// compacted program and carried out. The step loop talks to its window only through the run
// host (core/interfaces/run_host.h).
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>

#include "core/program_buffer.h"
#include "platform/state.h"

namespace tamrie {

inline constexpr int StepsPerSlice = 30;
// The nesting limit of switch statements: the 2500th nested one stops the run, so at most
// 2499 are open.
inline constexpr int32_t MaxSwitchDepth = 2500;

// Milliseconds added to NextStepTime per step at each speed 0..10.
inline constexpr std::array<int32_t, 11> StepDelays = {110, 250, 180, 120, 80, 60,
                                                      40,  30,  0,   0,   0};

// CurrentCommand values besides icon codes.
inline constexpr TIconCode NoCommand = -1;     // nothing left to do in this step
inline constexpr TIconCode LoopReentered = -2; // a loop was just re-entered

struct TStepLoopState {
    TIconCode CurrentCommand = NoCommand;
    // Base of the run clock; the pause adds each paused interval to it.
    int32_t RunStartTime = 0;
    // GetTickCount minus RunStartTime, taken at the start of every slice.
    int32_t RunClock = 0;
    // Run-clock time at which the next step is due.
    int32_t NextStepTime = 0;
    // 1 while a slice is executing (the re-entry guard).
    uint8_t InStepLoop = 0;
    // 1 after a helper called for a value has returned, until its caller took the result.
    uint8_t HelperReturnPending = 0;
    // The speed in force, 0..10.
    int32_t EffectiveSpeed = 5;
    // Countdown 0..3 that closes the implicit block of a repeated single statement.
    int32_t StatementRepeatState = 0;
    // The scene is not painted while set.
    uint8_t GraphicsFrozen = 0;
    // The value of the last xor-mode statement, used when items are drawn.
    int32_t XorModeValue = 5;

    // Switch statements: one is open; the case being carried out has matched; the open ones,
    // each with the RepeatDepth at which it was opened.
    uint8_t InSwitch = 0;
    uint8_t CaseMatched = 0;
    int32_t SwitchDepth = 0;
    std::array<int32_t, MaxSwitchDepth + 1> SwitchStack{};

    // Two steps are taken without the dispatch's general tests, where none of them applies: a
    // line end, and the head of a while or for loop that a block end jumped back to (in the same
    // pass of the slice, counted as the step it is). Off, both go the general way (the tests
    // compare both ways).
    bool DispatchShortcuts = true;
    // Set by a block end that jumped back to its loop's head, for the step loop.
    bool LoopHeadNext = false;

    // Steps carried out since the process started (figures of the benchmark).
    uint64_t StepsDone = 0;

    // Slices on the machine stack (a helper called for a value runs nested slices).
    int32_t SliceNesting = 0;
    // The run has ended; the outermost slice asks the window to close once every nested loop
    // has unwound, so nothing of the run's state is freed under a statement still running.
    bool RunEndPending = false;
    // An error raised inside a nested slice, handed to the error handler by the outermost one,
    // with RunPos where it was raised.
    std::exception_ptr DeferredError;
    int32_t DeferredErrorPos = 0;

    // The last error that ended a slice: its class, its message and RunPos when it was raised
    // (for the unattended mode's log and for tests).
    std::string LastErrorClass;
    std::string LastErrorText;
    int32_t LastErrorPos = -1;
};

inline TStepLoopState &StepLoopState() { return Current<TStepLoopState>(); }

// What one step knows about the statement it carries out.
struct TStepContext {
    // RunPos of the statement's first item; errors of the step loop put RunPos back to it.
    int32_t StatementStart = 0;
    // The statement follows an if (its block runs once).
    bool FollowsIf = false;
    // Infinity was written as two digit-0 icons.
    bool InfinityAs00 = false;
    // A block end left the reader on a case mark of an open switch.
    bool CaseMark = false;
    // A repeat count handed to a following wait: the wait's multiplier.
    int32_t WaitMultiplier = 1;
    bool RepeatWait = false;
};


// One time slice. Never lets an exception out: it is called from Qt slots.
void StepLoop();

// The step becomes due now.
void ResetStepTime();
// NextStepTime += StepDelays[EffectiveSpeed].
void DelayNextStep();
// At speed 0 the program waits for the next key or mouse-button press; otherwise DelayNextStep.
void ScheduleNextStep();

// The run clock now (GetTickCount minus RunStartTime).
int32_t ReadRunClock();
// In how many milliseconds the next step is due (0: now); -1 while nothing is due, the run
// having ended or waiting for input.
int32_t NextStepDueIn();


// The run ends (its program or an error ended it): RunActive drops at once, and the run
// window is asked to close when the outermost slice has unwound.
void RequestRunEnd();

} // namespace tamrie
