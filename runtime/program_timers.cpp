#include "runtime/program_timers.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/interfaces/run_host.h"
#include "interpreter/lookups.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/switch_statement.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "runtime/event_queue.h"
#include "runtime/text_values.h"

namespace tamrie {

namespace {

constexpr double MsPerDay = 86400000.0;

int64_t NowMs() { return CurrentClock().Milliseconds(); }

int64_t DueAt(const TProgramTimer &t) { return t.startMs + t.interval; }

// Wakes the event loop at the earliest due timer. The clock decides what is due, so a wake-up
// that comes early (or a fake clock that has not moved) fires nothing and arms again.
void ArmDriver()
{
    TProgramTimerState &s = ProgramTimerState();
    int64_t wait = NextProgramTimerDueMs();
    if (wait < 0) {
        if (s.Driver)
            s.Driver->stop();
        return;
    }
    if (!s.Driver) {
        s.Driver = std::make_unique<QTimer>();
        s.Driver->setSingleShot(true);
        QObject::connect(s.Driver.get(), &QTimer::timeout, [] { FireDueProgramTimers(); });
    }
    // A QTimer takes an int of milliseconds; a longer wait wakes once on the way.
    int ms = static_cast<int>(std::min<int64_t>(wait, std::numeric_limits<int>::max() / 2));
    s.Driver->start(ms);
}

// A new timer only moves the wake-up earlier; a removed one is noticed when the driver wakes.
void ArmDriverFor(const TProgramTimer &t)
{
    TProgramTimerState &s = ProgramTimerState();
    if (s.Driver && s.Driver->isActive()) {
        int64_t wait = std::max<int64_t>(0, DueAt(t) - NowMs());
        if (wait >= s.Driver->remainingTime())
            return;
    }
    ArmDriver();
}

} // namespace

void InitProgramTimers()
{
    TProgramTimerState &s = ProgramTimerState();
    s.ProgramTimers.clear();
    s.NamedTimerCount = 0;
    s.NextProgramTimerId = 0;
    if (s.Driver)
        s.Driver->stop();
}

TProgramTimer *CreateProgramTimer(std::string_view name, int32_t intervalMs)
{
    TProgramTimerState &s = ProgramTimerState();
    if (!name.empty() && s.NamedTimerCount >= MaxProgramTimers) {
        CurrentHost().Beep(0);
        return nullptr;
    }
    TProgramTimer t;
    if (!name.empty()) {
        t.id = s.NextProgramTimerId++;
        ++s.NamedTimerCount;
    }
    // A name keeps at most a text buffer's worth, so the bounded timers stay small.
    t.name.assign(name.substr(0, std::min<std::size_t>(name.size(), MaxTimerNameLength)));
    t.interval = std::max<int32_t>(1, intervalMs);
    t.startMs = NowMs();
    s.ProgramTimers.push_front(std::move(t));
    ArmDriverFor(s.ProgramTimers.front());
    return &s.ProgramTimers.front();
}

TProgramTimer *FindProgramTimer(int32_t id)
{
    for (TProgramTimer &t : ProgramTimerState().ProgramTimers)
        if (t.id == id)
            return &t;
    return nullptr;
}

void RemoveProgramTimer(int32_t id)
{
    TProgramTimerState &s = ProgramTimerState();
    auto it = std::find_if(s.ProgramTimers.begin(), s.ProgramTimers.end(),
                           [id](const TProgramTimer &t) { return t.id == id; });
    if (it == s.ProgramTimers.end())
        return;
    if (it->id != -1)
        --s.NamedTimerCount;
    s.ProgramTimers.erase(it);
}

void ProgramTimerFired(TProgramTimer &timer)
{
    timer.active = false;
    timer.enabled = false;
    const int32_t id = timer.id;
    // The post may end a wait and so remove timers: nothing of `timer` is used after it.
    if (id == -1)
        EventQueuePost(6, -1);
    else
        EventQueuePost(4, id);
}

void FireDueProgramTimers()
{
    // One at a time, earliest first: a post can remove timers (the wait timer, the timers of
    // dropped events), so the list is searched again after each.
    for (;;) {
        const int64_t now = NowMs();
        TProgramTimer *due = nullptr;
        for (TProgramTimer &t : ProgramTimerState().ProgramTimers)
            if (t.active && DueAt(t) <= now && (!due || DueAt(t) < DueAt(*due)))
                due = &t;
        if (!due)
            break;
        ProgramTimerFired(*due);
    }
    ArmDriver();
}

int64_t NextProgramTimerDueMs()
{
    int64_t best = -1;
    const int64_t now = NowMs();
    for (const TProgramTimer &t : ProgramTimerState().ProgramTimers) {
        if (!t.active)
            continue;
        int64_t wait = std::max<int64_t>(0, DueAt(t) - now);
        if (best < 0 || wait < best)
            best = wait;
    }
    return best;
}

void PauseProgramTimer(TProgramTimer &timer, bool pause)
{
    const int64_t now = NowMs();
    if (pause) {
        if (!timer.active)
            return;
        timer.active = false;
        int64_t ran = now - timer.startMs;
        timer.interval -= static_cast<int32_t>(std::clamp<int64_t>(ran, 0, timer.interval - 1));
    } else {
        timer.startMs = now;
        timer.active = timer.enabled;
    }
}

void PauseProgramTimers(bool pause)
{
    for (TProgramTimer &t : ProgramTimerState().ProgramTimers)
        PauseProgramTimer(t, pause);
    ArmDriver();
}

double StopwatchTime() { return static_cast<double>(NowMs()) / MsPerDay; }

void StopwatchClear(TStopwatch &sw) { sw = TStopwatch(); }

void StopwatchStart(TStopwatch &sw)
{
    if (sw.running)
        return;
    sw.running = true;
    sw.value = StopwatchTime() - sw.value;
}

void StopwatchStop(TStopwatch &sw)
{
    if (!sw.running)
        return;
    sw.running = false;
    sw.value = StopwatchTime() - sw.value;
}

bool StopwatchToggle(TStopwatch &sw)
{
    if (sw.running)
        StopwatchStop(sw);
    else
        StopwatchStart(sw);
    sw.resume = sw.running;
    return sw.running;
}

void StopwatchSetElapsed(TStopwatch &sw, double days)
{
    sw.value = sw.running ? StopwatchTime() - days : days;
}

void StopwatchSetMs(TStopwatch &sw, double ms) { StopwatchSetElapsed(sw, ms / MsPerDay); }

double StopwatchElapsed(const TStopwatch &sw) { return sw.running ? StopwatchTime() - sw.value : sw.value; }

void StopwatchDeductElapsed(int32_t &ms, const TStopwatch &sw)
{
    if (!sw.running)
        return;
    // nearbyint rounds halves to even in the default rounding mode.
    double ran = std::nearbyint((StopwatchTime() - sw.value) * MsPerDay);
    double rest = static_cast<double>(ms) - ran;
    ms = rest <= 0 ? 0 : static_cast<int32_t>(std::min(rest, 2147483647.0));
}

namespace {

// How many times the stopwatch's button is pressed (1 to 3) before the Stopwatch icon, which is
// consumed; the unexpected-command error for anything else.
int ReadStopwatchPresses()
{
    int presses = 1;
    for (;;) {
        FetchToken();
        const TIconCode code = TokenState().TokenCode;
        if (code == Stopwatch) {
            NextToken();
            return presses;
        }
        if (code != CmdPressed || presses == 3)
            throw ESyntaxError(TUiText{2120});
        ++presses;
        NextToken();
    }
}

} // namespace

void ExecuteStopwatchCommand(int32_t &command)
{
    const int presses = ReadStopwatchPresses();
    if (EvaluationErrors().EffectsEnabled) {
        TStopwatch &sw = ProgramTimerState().ProgramStopwatch;
        if (presses == 1) {
            StopwatchToggle(sw);
        } else {
            StopwatchSetMs(sw, 0);
            if (presses == 2)
                StopwatchStop(sw);
            else
                StopwatchStart(sw);
            sw.resume = presses == 3;
        }
    }
    command = -1;
}

void SkipStopwatchCommand() { ReadStopwatchPresses(); }

void ExecuteStopwatchAssignment(int32_t &command)
{
    if (!AcceptToken(AssignOp))
        return;
    double days = 0;
    ReadNumberArgument(0, false, days);
    if (EvaluationErrors().EffectsEnabled)
        StopwatchSetElapsed(ProgramTimerState().ProgramStopwatch, days);
    command = -1;
}

void ExecuteTimerCommand()
{
    TStringValue name;
    ReadTextExpression(name);
    AcceptSeparator();
    int32_t interval = 55;
    ReadOptionalIntArg(0, interval, 55);
    if (EvaluationErrors().EffectsEnabled)
        CreateProgramTimer(name.view(), interval);
}

void ApplyTimePause(bool down)
{
    TProgramTimerState &s = ProgramTimerState();
    if (down) {
        StopwatchStop(s.WaitStopwatch);
        StopwatchStop(s.ProgramStopwatch);
        PauseProgramTimers(true);
    } else {
        if (s.WaitStopwatch.resume)
            StopwatchStart(s.WaitStopwatch);
        if (s.ProgramStopwatch.resume)
            StopwatchStart(s.ProgramStopwatch);
        PauseProgramTimers(false);
    }
}

void SetRunPaused(bool down)
{
    // The scene is brought up to date before the button changes, so the paused picture is current.
    FlushScene();
    RunHost().SetPauseButton(down);
}

} // namespace tamrie
