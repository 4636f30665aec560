/*
 * Checks program timers and stopwatches against a fake clock, both by direct calls and through the
 * icon codes of a program. Moving the clock fires nothing by itself: FireDueProgramTimers has to
 * run afterwards, and it puts the events of due timers into the shared queue. Timers and
 * stopwatches live in the state of the current run, so the next run starts without them. A pause
 * acts on both kinds.
 */
#include "runtime/program_timers.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QDateTime>

#include "core/run_flags.h"
#include "interpreter/run_errors.h"
#include "runtime/event_queue.h"
#include "support/fake_clock.h"
#include "support/fake_run_host.h"
#include "support/flow_fixture.h"
#include "support/scripted_host.h"

namespace tamrie {
namespace {

// Stopwatch values are fractions of a day, so 250 ms is 250 / 86400000 and is multiplied back for
// the checks.
constexpr double MsPerDay = 86400000.0;

// The host is declared before the scope that refers to it, and the run is marked active before any
// test body starts.
struct ProgramTimersFixture : ::testing::Test {
    TCurrent<TRunFlags>::Scoped flags;
    test::FakeClock clock;
    test::ScriptedHost host;
    TScopedHost hostScope{host};
    test::TTestRun testRun;

    ProgramTimersFixture() { RunFlags().RunActive = true; }
    tMessageQueue &queue() { return *EventQueueState().EventQueue; }
    // Moves the clock on and lets the due timers fire.
    void run(int64_t ms)
    {
        clock.advance(ms);
        FireDueProgramTimers();
    }
    double elapsedMs(const TStopwatch &sw) { return StopwatchElapsed(sw) * MsPerDay; }
};

TEST_F(ProgramTimersFixture, NamedTimer_FiresOnceAfterItsInterval)
{
    TProgramTimer *t = CreateProgramTimer("alarm", 500);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->id, 0);
    // 499 + 1 reaches 500 exactly, so a timer is due at its interval and not a millisecond later.
    run(499);
    EXPECT_TRUE(queue().IsEmpty());
    run(1);
    ASSERT_EQ(queue().Count(), 1u);
    EXPECT_EQ(queue().Events()[0], (TInputEvent{EventNamedTimer, 0}));
    run(5000);
    EXPECT_EQ(queue().Count(), 1u);
    ASSERT_NE(FindProgramTimer(0), nullptr) << "a fired timer stays until its event goes";
    EXPECT_FALSE(FindProgramTimer(0)->enabled);
}

TEST_F(ProgramTimersFixture, Timers_GetIdsInOrder_UnnamedOnesPostTheWaitTimerType)
{
    EXPECT_EQ(CreateProgramTimer("a", 30)->id, 0);
    // An unnamed timer gets -1 and uses up no number, so the next named one is 1.
    EXPECT_EQ(CreateProgramTimer("", 10)->id, -1);
    EXPECT_EQ(CreateProgramTimer("b", 20)->id, 1);
    // All three are due by now; the events come in order of due time, 10, 20, 30, not of creation.
    run(30);
    ASSERT_EQ(queue().Count(), 3u);
    EXPECT_EQ(queue().Events()[0], (TInputEvent{EventWaitTimer, -1}));
    EXPECT_EQ(queue().Events()[1], (TInputEvent{EventNamedTimer, 1}));
    EXPECT_EQ(queue().Events()[2], (TInputEvent{EventNamedTimer, 0}));
}

TEST_F(ProgramTimersFixture, RemoveProgramTimer_StopsItFromFiring)
{
    CreateProgramTimer("a", 10);
    RemoveProgramTimer(0);
    RemoveProgramTimer(7); // none with this id: nothing happens
    run(100);
    EXPECT_TRUE(queue().IsEmpty());
    EXPECT_EQ(FindProgramTimer(0), nullptr);
}

TEST_F(ProgramTimersFixture, PausedTimer_FiresAfterTheRestOfItsInterval)
{
    struct Case {
        int32_t interval, pausedAfter, pauseLength, firesAfterResume;
    };
    // The rest is the interval minus the time run: 1000 - 700 = 300. 1000 - 1500 would be
    // negative, so 1 is used. The length of the pause does not count.
    const Case cases[] = {
        {1000, 700, 5000, 300},
        {1000, 1500, 200, 1}, // paused late (never fired meanwhile): 1 ms is left
        {1000, 0, 100, 1000},
    };
    for (const Case &c : cases) {
        InitProgramTimers();
        queue().RemoveUpTo(tMessageQueue::All);
        TProgramTimer *t = CreateProgramTimer("t", c.interval);
        // Only the clock moves here; run() would fire the overdue timer of the second case before
        // the pause.
        clock.advance(c.pausedAfter);
        PauseProgramTimers(true);
        run(c.pauseLength);
        EXPECT_TRUE(queue().IsEmpty()) << "a paused timer does not fire";
        PauseProgramTimers(false);
        EXPECT_EQ(t->interval, c.firesAfterResume);
        run(c.firesAfterResume - 1);
        EXPECT_TRUE(queue().IsEmpty());
        run(1);
        EXPECT_EQ(queue().Count(), 1u) << "interval " << c.interval << " paused after " << c.pausedAfter;
    }
}

TEST_F(ProgramTimersFixture, FiredTimer_StaysOffAfterPauseAndResume)
{
    CreateProgramTimer("t", 10);
    run(10);
    queue().RemoveUpTo(tMessageQueue::All);
    // This timer is still running, so the pause has something to stop and resume, yet it is not
    // due within the run below.
    CreateProgramTimer("u", 1000);
    PauseProgramTimers(true);
    PauseProgramTimers(false);
    run(100);
    EXPECT_TRUE(queue().IsEmpty());
}

TEST_F(ProgramTimersFixture, NamedTimers_PastTheBound_BeepAndAreNotMade)
{
    // The clock stands still, so all of these are still waiting when one more is asked for. The
    // bound holds for named timers only.
    for (std::size_t i = 0; i < MaxProgramTimers; ++i)
        ASSERT_NE(CreateProgramTimer("t", 100000), nullptr);
    EXPECT_EQ(CreateProgramTimer("t", 100000), nullptr);
    EXPECT_EQ(host.beeps(), 1);
    EXPECT_NE(CreateProgramTimer("", 10), nullptr) << "a time wait always gets its timer";
}

TEST_F(ProgramTimersFixture, Driver_IsArmedForTheEarliestTimerAndStopsWhenNoneRuns)
{
    CreateProgramTimer("late", 60000);
    CreateProgramTimer("soon", 20);
    ASSERT_TRUE(ProgramTimerState().Driver);
    EXPECT_TRUE(ProgramTimerState().Driver->isActive());
    // The driver is a QTimer on real time, so it may already be below 20, while the due time comes
    // from the fake clock and is exact.
    EXPECT_LE(ProgramTimerState().Driver->remainingTime(), 20);
    EXPECT_EQ(NextProgramTimerDueMs(), 20);
    run(60000);
    EXPECT_EQ(queue().Count(), 2u);
    EXPECT_EQ(NextProgramTimerDueMs(), -1);
    EXPECT_FALSE(ProgramTimerState().Driver->isActive());
}

TEST_F(ProgramTimersFixture, Stopwatch_ButtonsAndAssignments)
{
    TStopwatch &sw = ProgramTimerState().ProgramStopwatch;
    EXPECT_FALSE(sw.running);
    // Toggle returns the new running state and sets resume to match, which decides whether the
    // stopwatch starts again after a pause.
    EXPECT_TRUE(StopwatchToggle(sw));
    EXPECT_TRUE(sw.resume);
    clock.advance(250);
    EXPECT_DOUBLE_EQ(elapsedMs(sw), 250);
    EXPECT_FALSE(StopwatchToggle(sw));
    EXPECT_FALSE(sw.resume);
    clock.advance(1000);
    EXPECT_DOUBLE_EQ(elapsedMs(sw), 250) << "stopped, it keeps its time";

    StopwatchStart(sw);
    clock.advance(50);
    StopwatchSetMs(sw, 0);
    EXPECT_TRUE(sw.running) << "assigning 0 restarts it from zero without stopping it";
    clock.advance(40);
    EXPECT_NEAR(elapsedMs(sw), 40, 1e-6);
    StopwatchSetElapsed(sw, 2.0 / 86400.0); // two seconds
    EXPECT_NEAR(elapsedMs(sw), 2000, 1e-6);
    StopwatchStop(sw);
    StopwatchStop(sw);
    EXPECT_NEAR(elapsedMs(sw), 2000, 1e-6);
    StopwatchClear(sw);
    EXPECT_EQ(elapsedMs(sw), 0);
    EXPECT_FALSE(sw.running);
}

TEST_F(ProgramTimersFixture, StopwatchDeductElapsed_TakesTheRunTimeOffAWait)
{
    struct Case {
        int32_t waitMs;
        double ranMs;
        bool running;
        int32_t left;
    };
    // 130 ms off 100 stops at 0, not -30. A stopped stopwatch takes nothing off. 100 - 10.4 = 89.6
    // rounds to 90, 100 - 10.6 = 89.4 to 89.
    const Case cases[] = {
        {100, 130, true, 0},
        {100, 30, true, 70},
        {100, 30, false, 100},
        {100, 100, true, 0},
        {100, 10.4, true, 90}, // to the nearest millisecond
        {100, 10.6, true, 89},
    };
    for (const Case &c : cases) {
        TStopwatch sw;
        sw.running = c.running;
        // While running, value holds the moment of the start, so it is set to now minus the time
        // run; once stopped, it holds the elapsed time itself.
        sw.value = StopwatchTime() - c.ranMs / MsPerDay;
        if (!c.running)
            sw.value = c.ranMs / MsPerDay;
        int32_t ms = c.waitMs;
        StopwatchDeductElapsed(ms, sw);
        EXPECT_EQ(ms, c.left) << "ran " << c.ranMs;
    }
}

TEST_F(ProgramTimersFixture, Stopwatch_RunningOverMidnight_KeepsCountingForward)
{
    // Two seconds later it is 00:00:01 on the next day. A stopwatch keeping only the time of day
    // would go backwards here.
    clock.setNow(QDateTime(QDate(2016, 3, 1), QTime(23, 59, 59)));
    TStopwatch &sw = ProgramTimerState().ProgramStopwatch;
    StopwatchStart(sw);
    clock.advance(2000);
    EXPECT_NEAR(elapsedMs(sw), 2000, 1e-6);
}

TEST_F(ProgramTimersFixture, ApplyTimePause_StopsStopwatchesAndRestartsThoseToResume)
{
    TProgramTimerState &s = ProgramTimerState();
    StopwatchToggle(s.ProgramStopwatch); // running, resume
    StopwatchStart(s.WaitStopwatch);     // running, no resume
    TProgramTimer *t = CreateProgramTimer("t", 100);
    clock.advance(30);
    ApplyTimePause(true);
    EXPECT_FALSE(s.ProgramStopwatch.running);
    EXPECT_FALSE(s.WaitStopwatch.running);
    // These ten seconds fall in the pause and count for neither: the stopwatch still shows 30 ms
    // and the timer has 100 - 30 = 70 left.
    clock.advance(10000);
    ApplyTimePause(false);
    EXPECT_TRUE(s.ProgramStopwatch.running);
    EXPECT_FALSE(s.WaitStopwatch.running);
    EXPECT_NEAR(elapsedMs(s.ProgramStopwatch), 30, 1e-6);
    EXPECT_EQ(t->interval, 70);
}

TEST_F(ProgramTimersFixture, SetRunPaused_PutsThePauseButtonDownAndUp)
{
    test::TFakeRunHost window;
    SetRunPaused(true);
    EXPECT_TRUE(window.pauseDown);
    SetRunPaused(false);
    EXPECT_FALSE(window.pauseDown);
}

TEST_F(ProgramTimersFixture, TheNextRun_StartsWithNoTimersAndStoppedStopwatches)
{
    CreateProgramTimer("a", 10);
    StopwatchToggle(ProgramTimerState().ProgramStopwatch);
    // Begun while the fixture's own run still exists, it must see fresh state, with ids counting
    // from 0 again.
    test::TTestRun next;
    EXPECT_TRUE(ProgramTimerState().ProgramTimers.empty());
    EXPECT_EQ(CreateProgramTimer("b", 10)->id, 0);
    EXPECT_FALSE(ProgramTimerState().ProgramStopwatch.running);
}

// Runs stopwatch and timer statements from icon codes. A command variable goes in holding the icon
// already read and comes back as -1 once handled.
class StopwatchStatements : public FlowFixture {
public:
    double elapsedMs() { return StopwatchElapsed(ProgramTimerState().ProgramStopwatch) * MsPerDay; }
    bool running() { return ProgramTimerState().ProgramStopwatch.running; }
    // Runs the stopwatch buttons that follow a CmdPressed.
    void press(std::initializer_list<TIconCode> codes)
    {
        ProgramBuilder b;
        b.add(codes).add(CmdStep);
        Load(b);
        // The first CmdPressed is passed here and not in codes, so press({CmdPressed, Stopwatch})
        // stands for two of them. The final CmdStep must stay unread.
        int32_t command = CmdPressed;
        ExecuteStopwatchCommand(command);
        EXPECT_EQ(command, -1);
        EXPECT_EQ(TokenState().TokenCode, CmdStep);
    }
};

TEST_F(StopwatchStatements, Buttons_ToggleResetAndRestart)
{
    press({Stopwatch});
    EXPECT_TRUE(running());
    clock.advance(300);
    press({Stopwatch});
    EXPECT_FALSE(running());
    clock.advance(1000);
    EXPECT_DOUBLE_EQ(elapsedMs(), 300);

    press({CmdPressed, Stopwatch});
    EXPECT_FALSE(running());
    EXPECT_EQ(elapsedMs(), 0);

    clock.advance(50);
    // Two marks stop the stopwatch at zero; three set it to zero and start it, so the 50 ms before
    // this do not show.
    press({CmdPressed, CmdPressed, Stopwatch});
    EXPECT_TRUE(running());
    EXPECT_TRUE(ProgramTimerState().ProgramStopwatch.resume);
    clock.advance(20);
    EXPECT_NEAR(elapsedMs(), 20, 1e-6);
}

TEST_F(StopwatchStatements, WrongButtons_AreAnUnexpectedCommand)
{
    for (auto codes : {std::vector<TIconCode>{CmdStep}, std::vector<TIconCode>{CmdPressed, CmdStep},
                       std::vector<TIconCode>{CmdPressed, CmdPressed, CmdPressed, Stopwatch}}) {
        ProgramBuilder b;
        for (TIconCode c : codes)
            b.add(c);
        Load(b);
        int32_t command = CmdPressed;
        EXPECT_THROW(ExecuteStopwatchCommand(command), ESyntaxError);
        // The failed call has already read tokens, so the program is loaded again for the skipping
        // path, which must refuse the same input.
        Load(b);
        EXPECT_THROW(SkipStopwatchCommand(), ESyntaxError);
    }
}

TEST_F(StopwatchStatements, Assignment_SetsTheElapsedTimeOfARunningStopwatch)
{
    press({Stopwatch});
    clock.advance(5000);
    Load({AssignOp, Digit(0), CmdStep});
    int32_t command = Stopwatch;
    ExecuteStopwatchAssignment(command);
    EXPECT_EQ(command, -1);
    EXPECT_TRUE(running());
    clock.advance(10);
    EXPECT_NEAR(elapsedMs(), 10, 1e-6);

    // With no assignment to read, command keeps its value, which tells the caller that the icon
    // was not used up.
    Load({CmdStep});
    command = Stopwatch;
    ExecuteStopwatchAssignment(command);
    EXPECT_EQ(command, Stopwatch) << "without = nothing happens";
}

TEST_F(StopwatchStatements, TimerStatement_MakesANamedTimerOf55MsByDefault)
{
    struct Case {
        ProgramBuilder program;
        int32_t id, interval;
    };
    const std::vector<Case> cases = {
        {ProgramBuilder().literal("\"alarm").add({CommaSeparator, Digit(5), Digit(0), Digit(0), CmdStep}), 0, 500},
        {ProgramBuilder().literal("\"tick").add(CmdStep), 1, 55},
        {ProgramBuilder().literal("\"").add(CmdStep), -1, 55},
    };
    for (const Case &c : cases) {
        Load(c.program);
        ExecuteTimerCommand();
        ASSERT_FALSE(ProgramTimerState().ProgramTimers.empty());
        // The newest timer is at the front. Earlier ones stay in the list, so the ids run on from
        // case to case.
        const TProgramTimer &t = ProgramTimerState().ProgramTimers.front();
        EXPECT_EQ(t.id, c.id);
        EXPECT_EQ(t.interval, c.interval);
        EXPECT_EQ(TokenState().TokenCode, CmdStep);
    }
    clock.advance(500);
    FireDueProgramTimers();
    ASSERT_EQ(queue().Count(), 3u);
    // Tick was due at 55 ms and alarm at 500, so tick is the first named event; the unnamed
    // timer's event has another type and is passed over.
    EXPECT_EQ(queue().TakeEvent(WaitNamedTimer), (TInputEvent{EventNamedTimer, 1}));
    EXPECT_EQ(queue().TimerName(), "tick");
}

} // namespace
} // namespace tamrie
