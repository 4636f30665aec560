/*
 * Checks how waits for keys, characters and time begin and end, along with the statements for
 * direction, exit, break, area arguments and the mouse pointer. A wait test loads a short icon
 * program, calls the Execute function directly and then reads the awaited event set, which is 0
 * when no wait is under way. Posting an event to the queue, or advancing the clock and then firing
 * the due timers, is what ends a wait. Exit and break are tested on repeat and call entries that
 * the tests put on the block stacks by hand, calling the statement again for as long as its
 * pending flag matters.
 */
#include "interpreter/waits.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/run_flags.h"
#include "core/ui_text.h"
#include "interpreter/run_errors.h"
#include "interpreter/blocks.h"
#include "support/fake_run_host.h"
#include "support/flow_fixture.h"
#include "support/run_harness.h"

namespace tamrie {
namespace {

// Key codes as they arrive in posted events. The programs name keys by icon codes from 201001 on
// instead.
constexpr int32_t KeyA = 65, KeyB = 66, KeyE = 69, KeyF1 = 112;

class Waits : public FlowFixture {
public:
    // A wait statement's arguments (the statement icon already read), then a command.
    ProgramBuilder args(std::initializer_list<TIconCode> codes)
    {
        ProgramBuilder b;
        b.add(codes);
        return b;
    }
    // A bit mask of event kinds, compared as a whole, so an extra bit fails a test just as a
    // missing one does. It drops to 0 when the wait ends.
    uint16_t awaited() const { return EventQueueState().AwaitedEvents; }
    const std::vector<int32_t> &keys() const { return EventQueueState().AwaitedKeys; }
    // Program timer -1 belongs to the wait, and null here means that the wait has no time limit.
    const TProgramTimer *waitTimer() const { return FindProgramTimer(-1); }
};

// With no argument the wait is for the next key. A time alone keeps that and adds the timer, but
// naming a key replaces it: 9 and 201005 give WaitKeyPressed | WaitTimer, without WaitNextKey. In
// a text of letters d, c, u and T each add a bit, while the x in "uxT" adds nothing.
TEST_F(Waits, WaitForInput_BuildsTheWaitSetFromItsArguments)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
        uint16_t set;
        // Compared in order and with repeats: a range lists its first key twice, so 201001 to
        // 201004 gives five entries, not four.
        std::vector<int32_t> keys;
        int32_t timerMs; // -1: no wait timer
    };
    const std::vector<Case> cases = {
        {"nothing: the next key", ProgramBuilder().add(CmdStep), WaitNextKey, {}, -1},
        {"character icon", ProgramBuilder().add({KbdChar, CmdStep}), WaitCharacter, {}, -1},
        {"key icon", ProgramBuilder().add({CmdKey, CmdStep}), WaitKeyPressed, {}, -1},
        {"letters d and c", ProgramBuilder().literal("\"dc").add(CmdStep), WaitKeyPressed | WaitCharacter, {}, -1},
        {"letters UT and others", ProgramBuilder().literal("\"uxT").add(CmdStep), WaitKeyReleased | WaitNamedTimer, {},
         -1},
        {"a time", ProgramBuilder().add({Digit(5), Digit(0), CmdStep}), WaitNextKey | WaitTimer, {}, 50},
        {"a time of 0 waits 1 ms", ProgramBuilder().add({Digit(0), CmdStep}), WaitNextKey | WaitTimer, {}, 1},
        {"keys A to D", ProgramBuilder().add({201001, CmdInterval, 201004, CmdStep}), WaitKeyPressed,
         {201001, 201001, 201002, 201003, 201004}, -1},
        {"two keys", ProgramBuilder().add({201001, CommaSeparator, 201002, CmdStep}), WaitKeyPressed, {201001, 201002},
         -1},
        {"left mouse button", ProgramBuilder().add({MouseLeftButton, CmdStep}), WaitKeyPressed, {201076}, -1},
        {"characters of a text", ProgramBuilder().add({KbdChar, CommaSeparator}).literal("\"ab").add(CmdStep),
         WaitCharacter, {'a', 'b'}, -1},
        {"time and keys", ProgramBuilder().add({Digit(9), CommaSeparator, 201005, CmdStep}), WaitKeyPressed | WaitTimer,
         {201005}, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the wait begun by the previous case has to be cancelled
        // before its awaited set or timer can show up in this one.
        CancelInputWait();
        Load(c.program);
        ExecuteWaitForInput(true);
        EXPECT_EQ(awaited(), c.set);
        EXPECT_EQ(keys(), c.keys);
        if (c.timerMs < 0) {
            EXPECT_EQ(waitTimer(), nullptr);
        } else {
            // ASSERT, because the next line reads through the pointer. A missing timer therefore
            // ends the whole test, not just this case.
            ASSERT_NE(waitTimer(), nullptr);
            EXPECT_EQ(waitTimer()->interval, c.timerMs);
        }
        EXPECT_EQ(TokenState().TokenCode, CmdStep) << "the arguments are read";
    }
}

TEST_F(Waits, WaitForPressOrCharacter_EndsWithEither)
{
    Load(ProgramBuilder().literal("\"dc").add(CmdStep));
    ExecuteWaitForInput(true);
    queue().Post(EventReleased, KeyA);
    EXPECT_NE(awaited(), 0) << "a release is not awaited";
    queue().Post(EventCharacter, 'q');
    EXPECT_EQ(awaited(), 0);
    // The event that ended the wait stays readable afterwards, which is how a program learns which
    // character came.
    EXPECT_EQ(queue().CharCode(), 'q');
}

TEST_F(Waits, WaitForKeyRange_OnlyTheseKeysEndIt)
{
    // The range covers A to D, codes 65 to 68. E (69) is the first key beyond it and must leave
    // the wait running, while B (66) lies inside.
    Load({201001, CmdInterval, 201004, CmdStep});
    ExecuteWaitForInput(true);
    queue().Post(EventPressed, KeyE);
    EXPECT_NE(awaited(), 0);
    queue().Post(EventPressed, KeyB);
    EXPECT_EQ(awaited(), 0);
    EXPECT_EQ(queue().KeyCode(), KeyB);
}

// Tests both sides of the limit: at 49 ms the wait still runs, at exactly 50 ms it is over.
// Advancing the clock is followed by FireDueProgramTimers, which is the call that acts on the time
// reached.
TEST_F(Waits, WaitWithTime_EndsWhenItsTimerFires)
{
    Load({CmdKey, Digit(5), Digit(0), CmdStep});
    ExecuteWaitForInput(true);
    clock.advance(49);
    FireDueProgramTimers();
    EXPECT_NE(awaited(), 0);
    clock.advance(1);
    FireDueProgramTimers();
    EXPECT_EQ(awaited(), 0);
    EXPECT_EQ(waitTimer(), nullptr) << "the ended wait removes its timer";
}

// The key is posted before the statement runs, so the wait is met from the queue. The event is
// also taken out, or a later read would get the same key twice.
TEST_F(Waits, QueuedEvent_EndsTheWaitAtOnce)
{
    queue().Post(EventPressed, KeyF1);
    Load({CmdStep});
    ExecuteWaitForInput(true);
    EXPECT_EQ(awaited(), 0);
    EXPECT_EQ(queue().KeyCode(), KeyF1);
    EXPECT_TRUE(queue().IsEmpty());
}

// Passing false takes what the queue holds: EventNone when it is empty, otherwise the waiting key.
// Neither case leaves an awaited set behind.
TEST_F(Waits, ReadWithoutWaiting_NeverWaits)
{
    Load({CmdKey, CmdStep});
    ExecuteWaitForInput(false);
    EXPECT_EQ(awaited(), 0);
    EXPECT_EQ(queue().LastEvent().type, EventNone);
    queue().Post(EventPressed, KeyA);
    // The first call has already read past CmdKey, so the program is loaded again for the second
    // one.
    Load({CmdKey, CmdStep});
    ExecuteWaitForInput(false);
    EXPECT_EQ(queue().KeyCode(), KeyA);
}

TEST_F(Waits, WaitForAKeyUnattended_EndsTheRunWithAnError)
{
    RunFlags().UnattendedMode = true;
    Load({CmdStep});
    EXPECT_THROW(ExecuteWaitForInput(true), ERuntimeError);
    // The error must not leave a half-started wait behind.
    EXPECT_EQ(awaited(), 0);
    Load({Digit(5), CmdStep});
    EXPECT_NO_THROW(ExecuteWaitForInput(true)) << "a timed wait ends by itself";
}

TEST_F(Waits, KeyTimeWait_WaitsForKeysOrTime)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> codes;
        uint16_t set;
        int32_t timerMs;
    };
    // The sign of the number chooses the set. A positive time can be cut short by a key, a
    // negative one drops the key bit and waits for its magnitude, so -500 gives WaitTimer alone
    // with 500 ms. Zero is raised to 1 ms.
    const std::vector<Case> cases = {
        {"no number: a key", {CmdStep}, WaitKeyCutsShort, -1},
        {"500: a key or 500 ms", {Digit(5), Digit(0), Digit(0), CmdStep}, WaitKeyCutsShort | WaitTimer, 500},
        {"0 waits at least 1 ms", {Digit(0), CmdStep}, WaitKeyCutsShort | WaitTimer, 1},
        {"-500: half a second, keys ignored", {UnaryMinus, Digit(5), Digit(0), Digit(0), CmdStep}, WaitTimer, 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CancelInputWait();
        ProgramBuilder b;
        for (TIconCode code : c.codes)
            b.add(code);
        Load(b);
        ExecuteWaitKeyTime();
        EXPECT_EQ(awaited(), c.set);
        if (c.timerMs < 0) {
            EXPECT_EQ(waitTimer(), nullptr);
        } else {
            ASSERT_NE(waitTimer(), nullptr);
            EXPECT_EQ(waitTimer()->interval, c.timerMs);
        }
    }
}

TEST_F(Waits, NegativeKeyTimeWait_IgnoresKeys)
{
    Load({UnaryMinus, Digit(5), Digit(0), Digit(0), CmdStep});
    ExecuteWaitKeyTime();
    queue().Post(EventCharacter, 'a');
    queue().Post(EventPressed, KeyF1);
    // The set is still exactly WaitTimer after a character and a key press, so neither event has
    // changed or ended the wait.
    EXPECT_EQ(awaited(), WaitTimer);
    clock.advance(500);
    FireDueProgramTimers();
    EXPECT_EQ(awaited(), 0);
}

TEST_F(Waits, KeyTimeWait_CutShortByAKey_ConsumesIt)
{
    Load({Digit(5), Digit(0), Digit(0), CmdStep});
    ExecuteWaitKeyTime();
    queue().Post(EventCharacter, 'a');
    EXPECT_EQ(awaited(), 0);
    // The key that cuts the wait short is used up, so a later key read does not receive it. The
    // timer goes too, and cannot fire into a following wait.
    EXPECT_TRUE(queue().IsEmpty());
    EXPECT_EQ(waitTimer(), nullptr);
}

TEST_F(Waits, KeyTimeWait_TakesOffWhatTheWaitStopwatchRan)
{
    TStopwatch &sw = ProgramTimerState().WaitStopwatch;
    struct Case {
        int32_t ran, wait, left;
    };
    // The time already run is taken off the wait, and the result is held at 1 ms or more: 100 - 30
    // leaves 70, while 100 - 130 would be negative and becomes 1.
    for (const Case &c : {Case{130, 100, 1}, Case{30, 100, 70}}) {
        CancelInputWait();
        // Cleared before each start, or the second case would count the 130 ms of the first as
        // well.
        StopwatchClear(sw);
        StopwatchStart(sw);
        // This flag is set for one wait: the wait takes the stopwatch into account and clears the
        // flag, as the last check in the loop shows.
        sw.resume = true;
        clock.advance(c.ran);
        ProgramBuilder b;
        b.number(c.wait).add(CmdStep);
        Load(b);
        ExecuteWaitKeyTime();
        ASSERT_NE(waitTimer(), nullptr);
        EXPECT_EQ(waitTimer()->interval, c.left) << "ran " << c.ran;
        EXPECT_FALSE(sw.resume);
    }
}

TEST_F(Waits, KeyTimeWaitForEver_PausesTheRun_UnattendedItEndsIt)
{
    // Nothing receives this object as an argument, so constructing it is what connects it to the
    // run. It has to exist before the statement executes.
    test::TFakeRunHost window;
    Load({CmdInfinity, CmdStep});
    ExecuteWaitKeyTime();
    EXPECT_TRUE(window.pauseDown);
    // Reset by hand, so that the check after the unattended call shows whether that call pressed
    // pause again.
    window.pauseDown = false;
    RunFlags().UnattendedMode = true;
    Load({CmdInfinity, CmdStep});
    EXPECT_THROW(ExecuteWaitKeyTime(), ERuntimeError);
    EXPECT_FALSE(window.pauseDown);
    // Without a number a key would be the one way to end this wait, so unattended it fails like
    // the endless one.
    Load({CmdStep});
    EXPECT_THROW(ExecuteWaitKeyTime(), ERuntimeError) << "a key wait without a time";
}

// Runs whole programs through the harness instead of calling one statement, so the error has to
// travel out of the run loop. The three programs must stop with the same error class and the same
// message, UI text 2290.
TEST(UnattendedWaits, StatementsThatWaitForAPersonEndTheRun)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
    };
    const std::vector<Case> cases = {
        {"steps at speed 0", ProgramBuilder().add({CmdSpeed, EndOfLine, CmdStep, EndOfLine, CmdStep})},
        {"a wait for ever", ProgramBuilder().add({CmdWaitKeyTime, CmdInfinity, EndOfLine, CmdStep})},
        {"a key wait", ProgramBuilder().add({KbdInputChar, EndOfLine, CmdStep})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCurrent<TRunFlags>::Scoped flags;
        RunFlags().UnattendedMode = true;
        test::TRunHarness h;
        h.start(c.program);
        h.run(1000);
        EXPECT_FALSE(h.running());
        EXPECT_EQ(h.errorClass(), "ERuntimeError");
        EXPECT_EQ(h.errorText(), std::string(GetUiText(2290).view()));
    }
}

// Directions repeat every four, with 4 in the place of 0: 5 gives 1, -1 gives 3, and both 0 and -4
// give 4.
TEST_F(Waits, WrapDirection_GivesOneOfTheFourDirections)
{
    const std::pair<int64_t, int32_t> cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, 4},
                                                 {5, 1}, {-1, 3}, {-4, 4}, {-5, 3}, {9, 1}};
    for (auto [n, direction] : cases)
        EXPECT_EQ(WrapDirection(n), direction) << n;
}

TEST_F(Waits, SetCharacterDirection_TurnsAndMarksTheCommandDone)
{
    // 7 wraps to direction 3, and that value stays in the scene record for the checks in the loop
    // below.
    Load({Digit(7), CmdStep});
    TIconCode command = TamriesDirection;
    SetCharacterDirection(command);
    EXPECT_EQ(RunSceneRecord().direction, 3);
    EXPECT_EQ(command, NoCommand);

    for (TIconCode follows : {TIconCode(TamriesX), TIconCode(CmdStep)}) {
        Load({follows, CmdStep});
        command = TamriesDirection;
        SetCharacterDirection(command);
        EXPECT_EQ(command, TamriesDirection) << "left for the other handlers";
        EXPECT_EQ(RunSceneRecord().direction, 3);
        // Nothing may be read when no number follows, since the handler that takes the command
        // next has to start from the same position.
        EXPECT_EQ(RunPos(), 0);
    }
}

TEST_F(Waits, ExitAtTopLevel_EndsTheProgram)
{
    Load({CmdStep, CmdStep});
    // Stands for two statements still to run. The exit sets it to 0, which is what stops the
    // level.
    RunItemsLeft() = 2;
    ExecuteExit();
    EXPECT_EQ(RunItemsLeft(), 0);
    EXPECT_EQ(WaitState().ExitPending, 1);
    ExecuteExit();
    EXPECT_EQ(WaitState().ExitPending, 0) << "one level left, the exit is over";
}

// An exit inside a helper drops the repeat entries made since the call and keeps those of the
// caller. Here the depth goes from 1 at the call to 3 inside the helper and back to 1.
TEST_F(Waits, ExitInAHelper_GoesBackToTheHelpersRepeatDepth)
{
    TBlockState &b = BlockState();
    PushRepeatEntry(0, 0, 0, RepeatPlainBlock);
    // Fills in the call entry by hand: the helper was entered while one repeat entry was open.
    b.CallStack[0].RepeatDepth = 1;
    b.CallDepth = 1;
    PushRepeatEntry(0, 0, 0, RepeatPlainBlock);
    PushRepeatEntry(0, 0, 0, RepeatForLoop);
    Load({CmdStep});
    ExecuteExit();
    EXPECT_EQ(b.RepeatDepth, 1);
    EXPECT_EQ(RunItemsLeft(), 0);
}

TEST_F(Waits, ReadAreaArgument_TakesTheAreasGivenCoordinates)
{
    // Index 2 is area number 3, the one the program names.
    TAreaRecord &a = Document().Areas[2];
    a.defined = 1;
    a.x1 = 10;
    a.y2 = 40;
    Load({Area, Digit(3), CmdStep});
    // Start values that differ from the record's, because a coordinate the area does not give must
    // leave the caller's variable alone: y1 stays 2 and x2 stays 3.
    int32_t x1 = 1, y1 = 2, x2 = 3, y2 = 4;
    ReadAreaArgument(x1, y1, x2, y2);
    EXPECT_EQ(x1, 10);
    EXPECT_EQ(y1, 2);
    EXPECT_EQ(x2, 3);
    EXPECT_EQ(y2, 40);
    // 0, the area 4 that this test leaves undefined, and 201 are all refused.
    for (int n : {0, 4, 201}) {
        ProgramBuilder p;
        p.add(Area).number(n).add(CmdStep);
        Load(p);
        EXPECT_THROW(ReadAreaArgument(x1, y1, x2, y2), EAreaError) << n;
    }
}

TEST_F(Waits, SetMousePointer_HidesAndShowsTheSceneCursor)
{
    test::TFakeRunHost window;
    Load({Digit(0), CmdStep});
    EXPECT_TRUE(SetMousePointer());
    Load({CmdStep});
    SetMousePointer();
    // The calls are compared in order: the argument 0 asks for cursor 30512, and a missing
    // argument for cursor 0.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"SetSceneCursor(30512)", "SetSceneCursor(0)"}));
}

TEST_F(Waits, Break2InThreeLoops_LeavesTheTwoInnermostOnePerStep)
{
    // Three infinity loops over one statement each, then the break's count.
    Load({CmdInfinity, CmdStep, CmdInfinity, CmdLeft, CmdInfinity, CmdRight, EndOfLine, CmdStep, Digit(2), EndOfLine});
    TBlockState &b = BlockState();
    // Pushed from the outermost to the innermost, with the position of each loop's CmdInfinity
    // icon as the second value: 0, 2 and 4.
    PushRepeatEntry(-1, 0, 10, RepeatSingleOrLoop);
    PushRepeatEntry(-1, 2, 8, RepeatSingleOrLoop);
    PushRepeatEntry(-1, 4, 6, RepeatSingleOrLoop);
    // Position 8 holds Digit(2), the count that the first ExecuteBreak reads. The depth then goes
    // 3, 2, 1, and a third call just clears BreakPending.
    RunPos() = 8;
    RunItemsLeft() = 2;
    ExecuteBreak();
    EXPECT_EQ(b.RepeatDepth, 2);
    EXPECT_GT(RunPos(), 5) << "the innermost body is passed over";
    EXPECT_EQ(WaitState().BreakPending, 1);
    ExecuteBreak();
    EXPECT_EQ(b.RepeatDepth, 1);
    ExecuteBreak();
    EXPECT_EQ(WaitState().BreakPending, 0);
    EXPECT_EQ(b.RepeatDepth, 1) << "the outermost loop stays";
}

// Unlike a counted break, infinity also removes the outermost loop, and the if block lying between
// the loops goes with them, down to depth 0.
TEST_F(Waits, BreakWithInfinity_LeavesEveryLoop)
{
    Load({CmdInfinity, CmdStep, CmdInfinity, CmdLeft, CmdInfinity, EndOfLine});
    TBlockState &b = BlockState();
    PushRepeatEntry(-1, 0, 6, RepeatSingleOrLoop);
    PushRepeatEntry(0, 0, 6, RepeatIfBlock);
    PushRepeatEntry(-1, 2, 4, RepeatSingleOrLoop);
    RunPos() = 4;
    RunItemsLeft() = 2;
    // The first pass has to run before BreakPending is set. The limit of five passes makes a break
    // that does not finish fail the test instead of hanging it.
    for (int step = 0; step < 5 && (step == 0 || WaitState().BreakPending); ++step)
        ExecuteBreak();
    EXPECT_EQ(b.RepeatDepth, 0);
    EXPECT_EQ(WaitState().BreakPending, 0);
}


} // namespace
} // namespace tamrie
