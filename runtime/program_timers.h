// Time of a running program: one-shot program timers that post an event into the run's event
// queue when they fire, and the two stopwatches (the program's own and the one the time waits
// use). Both stop while the run is paused and go on afterwards.
//
// Timers are kept against the injectable clock (platform/clock.h): a timer is due when the
// clock has run its interval since its start. One single-shot QTimer wakes the event loop for
// the earliest due timer; FireDueProgramTimers does the firing, so a test that moves a fake
// clock on calls it directly and never waits for real time.
#pragma once

#include <QTimer>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/state.h"


namespace tamrie {

struct TProgramTimer {
    // -1 for an unnamed timer (the wait timer of the time waits).
    int32_t id = -1;
    // A copy of the name (code page 1250); empty for an unnamed timer.
    std::string name;
    // Milliseconds from start to firing; lowered by every pause.
    int32_t interval = 55;
    // Clock milliseconds when the timer was started or last resumed.
    int64_t startMs = 0;
    // The timer is meant to run (cleared when it fires).
    bool enabled = true;
    // The timer counts down now (false while the run is paused and after it fired).
    bool active = true;
};

struct TStopwatch {
    // Running: the start time minus the time already counted; stopped: the elapsed time. Days.
    double value = 0.0;
    bool running = false;
    // Run again when the run's pause ends.
    bool resume = false;
};

// A program that creates named timers in a loop and never lets them fire could fill memory:
// past this many live timers the statement beeps and creates nothing, as a full event queue
// does. No program that a child writes waits for anywhere near this many timers at once. The
// unnamed wait timer is always made, so a time wait never loses its end.
inline constexpr std::size_t MaxProgramTimers = 10000;

// The most of a name a timer keeps (the size of the run's text buffers).
inline constexpr std::size_t MaxTimerNameLength = 4096;

struct TProgramTimerState {
    // Newest first.
    std::list<TProgramTimer> ProgramTimers;
    int32_t NextProgramTimerId = 0;
    // Timers in the list that have a name.
    std::size_t NamedTimerCount = 0;
    // The Stopwatch of the language.
    TStopwatch ProgramStopwatch;
    // The stopwatch of the time waits (CmdWaitKeyTime followed by Stopwatch starts it).
    TStopwatch WaitStopwatch;
    // Wakes the event loop when the earliest timer is due; made while a run has timers.
    std::unique_ptr<QTimer> Driver;
};

inline TProgramTimerState &ProgramTimerState() { return Current<TProgramTimerState>(); }

// Program timers -------------------------------------------------------------------------------

// Empties the list and starts the ids from 0.
void InitProgramTimers();

// A one-shot timer of intervalMs (at least 1) that posts type 4 with its id when it fires, or
// type 6 when the name is empty (id -1). Null when MaxProgramTimers named timers exist already
// (after a beep).
TProgramTimer *CreateProgramTimer(std::string_view name, int32_t intervalMs);
TProgramTimer *FindProgramTimer(int32_t id);
// Removes the first timer with this id (nothing when none).
void RemoveProgramTimer(int32_t id);
// The timer fired: it is switched off and its event posted.
void ProgramTimerFired(TProgramTimer &timer);
// Fires every timer whose interval has run out by the clock, earliest first.
void FireDueProgramTimers();
// Milliseconds until the earliest active timer is due (0 when overdue), -1 when none runs.
int64_t NextProgramTimerDueMs();

void PauseProgramTimer(TProgramTimer &timer, bool pause);
void PauseProgramTimers(bool pause);

// Stopwatches ----------------------------------------------------------------------------------

// The stopwatches' time base in days. It is the run's monotonic clock, not the time of day, so a
// stopwatch running over midnight keeps counting forward.
double StopwatchTime();

void StopwatchClear(TStopwatch &sw);
void StopwatchStart(TStopwatch &sw);
void StopwatchStop(TStopwatch &sw);
// Stops a running stopwatch or starts a stopped one; resume := the new state, returned.
bool StopwatchToggle(TStopwatch &sw);
void StopwatchSetElapsed(TStopwatch &sw, double days);
void StopwatchSetMs(TStopwatch &sw, double ms);
double StopwatchElapsed(const TStopwatch &sw);
// While sw runs, ms loses the time sw has run (rounded to the nearest, halves to even); never
// below 0.
void StopwatchDeductElapsed(int32_t &ms, const TStopwatch &sw);

// Statements ------------------------------------------------------------------------------------
// Each starts with RunPos behind the statement's first icon and marks a handled statement done
// (command := -1).

// The stopwatch buttons after CmdPressed: Stopwatch toggles the program's stopwatch,
// CmdPressed Stopwatch resets it to 0 stopped, CmdPressed CmdPressed Stopwatch to 0 running;
// anything else is the unexpected-command error.
void ExecuteStopwatchCommand(int32_t &command);
// The same in scan mode: only passes over the buttons (and raises on a wrong one).
void SkipStopwatchCommand();
// After Stopwatch as a statement: "=" and a number (days; 0 when none) set the program's
// stopwatch. Without "=" nothing happens.
void ExecuteStopwatchAssignment(int32_t &command);
// A named program timer after CmdWaitTime or Stopwatch followed by a text: the name, a
// separator and an optional interval in ms (default 55).
void ExecuteTimerCommand();

// The pause of a run -----------------------------------------------------------------------------

// What pressing (true) or releasing the pause button does to the timers and stopwatches: down
// stops both stopwatches and pauses the timers; up restarts each stopwatch whose resume byte is
// set and resumes the timers. The run window calls it from its pause button.
void ApplyTimePause(bool down);
// Puts the run window's pause button down or up (the window then applies it); the scene is
// brought up to date before the button is released. Commands bracket their modal windows with it.
void SetRunPaused(bool down);

} // namespace tamrie
