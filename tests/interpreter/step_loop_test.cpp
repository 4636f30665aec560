// Whole runs through the step loop: blocks, infinity, the ends of ranges, structure errors,
// the step timing and the slice gates. The character's walk shows what ran.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/icon_codes.h"
#include "core/ui_text.h"
#include "interpreter/blocks.h"
#include "interpreter/run_scene.h"
#include "interpreter/step_loop.h"
#include "runtime/event_queue.h"
#include "support/program_builder.h"
#include "support/run_harness.h"

namespace tamrie {
namespace {

using test::TRunHarness;

constexpr TIconCode Step = 200001;
constexpr TIconCode TurnRight = 200003;
constexpr TIconCode Begin = 200027;
constexpr TIconCode End = 200028;
constexpr TIconCode Eol = 200015;
constexpr TIconCode Label = 200047;
constexpr TIconCode Infinity = 200108;

std::string Text(int n) { return std::string(GetUiText(n).view()); }

ProgramBuilder Program(const std::vector<TIconCode> &codes)
{
    ProgramBuilder p;
    for (TIconCode c : codes)
        p.add(c);
    return p;
}

// The character starts in column 1 of row 10, facing east.
int Column() { return RunSceneRecord().column; }

TEST(StepLoop, Blocks_RunTheirStatementsOnce)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> codes;
        int column;
    };
    const std::vector<Case> cases = {
        {"plain statements", {Step, Eol, Step}, 3},
        {"a block", {Begin, Step, Step, End, Eol, Step}, 4},
        {"nested blocks", {Begin, Step, Begin, Step, End, Step, End}, 4},
        {"empty fields and line ends", {EmptyField, Eol, Step, Eol, Eol}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h;
        h.start(Program(c.codes));
        h.run(100);
        EXPECT_FALSE(h.running());
        EXPECT_TRUE(h.closed());
        EXPECT_EQ(h.errorText(), "");
        EXPECT_EQ(Column(), c.column);
        EXPECT_EQ(BlockState().RepeatDepth, 0);
    }
}

TEST(StepLoop, ZeroZeroIsInfinity_RunsUntilTheSlicesAreSpent)
{
    for (const std::vector<TIconCode> &codes :
         {std::vector<TIconCode>{Digit(0), Digit(0), Begin, TurnRight, End},
          std::vector<TIconCode>{Infinity, Begin, TurnRight, End}}) {
        TRunHarness h;
        h.start(Program(codes));
        const uint64_t before = StepLoopState().StepsDone;
        h.run(10);
        EXPECT_TRUE(h.running());
        EXPECT_FALSE(h.closed());
        EXPECT_EQ(StepLoopState().StepsDone - before, 10u * StepsPerSlice);
        EXPECT_EQ(h.errorText(), "");
    }
}

TEST(StepLoop, InfinityOverOneStatement_RepeatsJustThatStatement)
{
    TRunHarness h;
    h.start(Program({Digit(0), Digit(0), Step, Eol, TurnRight}));
    h.run(20);
    EXPECT_TRUE(h.running());
    // It walks to the edge and bumps there; the turn after it never comes.
    EXPECT_EQ(Column(), SceneColumns);
    EXPECT_EQ(RunSceneRecord().direction, SceneEast);
}

TEST(StepLoop, RunningIntoAHelperLabel_EndsTheMainProgram)
{
    TRunHarness h;
    h.start(Program({Step, Eol, Label, Digit(1), Step, Step}));
    h.run(100);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(Column(), 2);
}

TEST(StepLoop, StructureErrors_StopTheRunAtTheirStatement)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> codes;
        const char *cls;
        int text;
        int32_t pos;
    };
    std::vector<TIconCode> deep(static_cast<size_t>(MaxRepeatDepth) + 1, Begin);
    const std::vector<Case> cases = {
        {"open block at the end", {Begin, Step}, "ERuntimeError", 2136, 2},
        {"block end without begin", {Step, Eol, End}, "ERuntimeError", 2131, 2},
        {"comment end without begin", {Step, Eol, BlockCommentEnd}, "ESyntaxError", 2135, 2},
        {"a thousand open blocks", deep, "ERuntimeError", 2130, MaxRepeatDepth},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h;
        h.start(Program(c.codes));
        EXPECT_NO_THROW(h.run(1000));
        EXPECT_FALSE(h.running());
        EXPECT_TRUE(h.closed());
        EXPECT_EQ(h.errorClass(), c.cls);
        EXPECT_EQ(h.errorText(), Text(c.text));
        EXPECT_EQ(h.errorPos(), c.pos);
    }
}

TEST(StepLoop, StepDelays_FollowTheSpeedTable)
{
    TRunHarness h;
    h.start(Program({Eol}));
    TStepLoopState &s = StepLoopState();
    for (int speed = 0; speed <= 10; ++speed) {
        SCOPED_TRACE(speed);
        s.EffectiveSpeed = speed;
        ResetStepTime();
        DelayNextStep();
        EXPECT_EQ(s.NextStepTime - s.RunClock, StepDelays[static_cast<size_t>(speed)]);
        InputWaitSet() = 0;
        ResetStepTime();
        ScheduleNextStep();
        if (speed == 0) {
            EXPECT_EQ(InputWaitSet(), WaitKeyPressed);
            EXPECT_EQ(s.NextStepTime, s.RunClock);
        } else {
            EXPECT_EQ(InputWaitSet(), 0);
            EXPECT_EQ(s.NextStepTime - s.RunClock, StepDelays[static_cast<size_t>(speed)]);
        }
    }
    InputWaitSet() = 0;
}

TEST(StepLoop, SlowSpeed_SpendsTheStepDelayOnTheClock)
{
    TRunHarness h;
    h.start(Program({TurnRight, Eol, TurnRight}), 4);
    const int64_t before = h.clock.Milliseconds();
    h.run(100);
    EXPECT_FALSE(h.running());
    // Each turn waits the delay of speed 4 before the next step.
    EXPECT_GE(h.clock.Milliseconds() - before, 2 * StepDelays[4]);
    EXPECT_EQ(RunSceneRecord().direction, SceneEast + 2);
}

TEST(StepLoop, GatedSlices_NeitherStepNorPaint)
{
    struct Case {
        const char *name;
        void (*gate)(TRunHarness &, bool on);
    };
    const std::vector<Case> cases = {
        {"pause button down", [](TRunHarness &h, bool on) { h.host.pauseDown = on; }},
        {"helper result pending", [](TRunHarness &, bool on) { StepLoopState().HelperReturnPending = on ? 1 : 0; }},
        {"slice already running", [](TRunHarness &, bool on) { StepLoopState().InStepLoop = on ? 1 : 0; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h;
        h.start(Program({Step}));
        c.gate(h, true);
        h.host.clear();
        h.slice();
        h.slice();
        EXPECT_EQ(Column(), 1);
        EXPECT_TRUE(h.running());
        EXPECT_EQ(h.host.count("ShowScene"), 0);
        c.gate(h, false);
        h.run(10);
        EXPECT_EQ(Column(), 2);
        EXPECT_FALSE(h.running());
    }
}

TEST(StepLoop, WaitingForInput_StepsNothingUntilTheEventComes)
{
    TRunHarness h;
    h.start(Program({Step}));
    InputWaitSet() = WaitKeyPressed;
    h.slice();
    EXPECT_EQ(Column(), 1);
    InputWaitSet() = 0;
    h.run(10);
    EXPECT_EQ(Column(), 2);
}

TEST(StepLoop, BrokenIconSequences_EndOrStopAndNeverEscapeTheSlice)
{
    // Random and cut programs: every one ends, stops with an error or is still running when the
    // slices are spent; none crashes, hangs or lets an exception out of the step loop.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<TIconCode> codes;
        const int n = static_cast<int>(next() % 40);
        for (int i = 0; i < n; ++i) {
            const uint32_t r = next();
            switch (r % 4) {
            case 0: codes.push_back(200000 + static_cast<TIconCode>(r % 300)); break;
            case 1: codes.push_back(Digit(static_cast<int>(r % 10))); break;
            case 2: codes.push_back(static_cast<TIconCode>((r % 220) * 1000 + r % 151)); break;
            default: codes.push_back(static_cast<TIconCode>(r % 400000)); break;
            }
        }
        SCOPED_TRACE(round);
        TRunHarness h;
        h.start(Program(codes));
        EXPECT_NO_THROW(h.run(50));
        EXPECT_EQ(StepLoopState().SliceNesting, 0);
    }
}

} // namespace
} // namespace tamrie
