// Whole runs through the step loop: blocks, infinity, the ends of ranges, structure errors,
// the step timing and the slice gates. The character's walk shows what ran.
#include <gtest/gtest.h>

#include <QDir>

#include <string>
#include <vector>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/ui_text.h"
#include "interpreter/blocks.h"
#include "interpreter/dispatch.h"
#include "interpreter/run_scene.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "runtime/event_queue.h"
#include "language/evaluation_errors.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "support/program_builder.h"
#include "support/run_harness.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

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

// n switches nested in the selected case of the one before, then a step.
ProgramBuilder NestedSwitches(int n)
{
    constexpr TIconCode If = 200034, Equal = 200082;
    ProgramBuilder p;
    for (int i = 0; i < n; ++i)
        p.add({If, If, Digit(1), Eol, Equal, Digit(1)});
    p.add(Step);
    return p;
}

TEST(StepLoop, The2500thNestedSwitch_StopsTheRun)
{
    {
        TRunHarness h;
        h.start(NestedSwitches(MaxSwitchDepth - 1));
        h.run(1000);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_FALSE(h.running());
        EXPECT_EQ(Column(), 2);
        EXPECT_EQ(StepLoopState().SwitchDepth, MaxSwitchDepth - 1);
    }
    {
        test::ScriptedHost host;
        TScopedHost installed{host};
        host.answer(TMsgAnswer::Ok);
        TRunHarness h;
        h.start(NestedSwitches(MaxSwitchDepth));
        h.run(1000);
        EXPECT_EQ(h.errorClass(), "ESyntaxError");
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 11);
        // Behind the case line of the switch that was refused.
        EXPECT_EQ(h.errorPos(), MaxSwitchDepth * 6);
        EXPECT_EQ(Column(), 1);
        ASSERT_EQ(host.messageTexts().size(), 1u);
        EXPECT_EQ(host.messageTexts()[0], ToQString(GetUiText(2152)));
    }
}

TEST(StepLoop, BrokenIconSequences_EndOrStopAndNeverEscapeTheSlice)
{
    // Random and cut programs: every one ends, stops with an error or is still running when the
    // slices are spent; none crashes, hangs or lets an exception out of the step loop. The
    // statement groups are the run's own, so the programs reach drawing, text, pictures, files
    // and media; whatever they write goes to a folder of the test's own. Programs and videos
    // are not started (that would leave the test).
    test::TempDir folder;
    test::ScopedUserFolders userFolders;
    const QString savedCurrent = QDir::currentPath();
    const QByteArray savedTmp = qgetenv("TMPDIR");
    QDir::setCurrent(folder.path());
    qputenv("TMPDIR", folder.path().toUtf8());
    TCurrent<TDocument>::Scoped document;
    Document().ProgramFolder = ToShortString(folder.path() + "/");
    TLauncherStatements noLauncher;
    TVideoStatements noVideo;
    LauncherStatementsSlot::Scoped launcher{noLauncher};
    VideoStatementsSlot::Scoped video{noVideo};

    // The words that start and fill the statements added with the statement groups, and the
    // texts they read, so that random programs reach their arguments more often than by chance.
    const std::vector<TIconCode> statementWords = {
        200029, 200090, 200228, 200229, // scene, picture and scene-building statements
        200044, 200123, 200125, 200126, 200127, 200128, // shapes
        200130, 200079, 200111, 200058, // font, format, transparency, xor
        200097, 200116, 200118, 200119, 200120, 200121, 200122, 200091, // areas, files, stack
        200148, 200283, 200238, 200237, 200236, 200061, // typed characters, pointer, cursor, items
        200054, 200055, 200056, 200031, 200273, 200032, 200033, // media and waits
        200085, 200094, 200095, 200082, 200083, 200084, 200110, 200096, // operators, separator
        200099, 200101, 200040, 200041, 200074, 200075, 200068, 200069, 200267, 200268, // positions
        200034, 200035, 200036, 200057, 200108, 200027, 200028, 200015, 200093, 200098, // flow
        203001, 206001, 208001, 5001, 201001,
    };
    const std::vector<std::string> texts = {"\"a.txt", "\"kot.bmp", "\"?\\x.bmp", "\"*\\", "\"", ".1.5", "12",
                                            "\"c:\\nie\\ma.txt"};

    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    };
    for (int round = 0; round < 400; ++round) {
        ProgramBuilder program;
        const int n = static_cast<int>(next() % 40);
        for (int i = 0; i < n; ++i) {
            const uint32_t r = next();
            switch (r % 6) {
            case 0: program.add(200000 + static_cast<TIconCode>(r % 300)); break;
            case 1: program.add(Digit(static_cast<int>(r % 10))); break;
            case 2: program.add(static_cast<TIconCode>((r % 220) * 1000 + r % 151)); break;
            case 3: program.add(statementWords[(r / 8) % statementWords.size()]); break;
            case 4: program.literal(texts[(r / 8) % texts.size()]); break;
            default: program.add(static_cast<TIconCode>(r % 400000)); break;
            }
        }
        SCOPED_TRACE(round);
        TRunHarness h;
        h.start(program);
        EXPECT_NO_THROW(h.run(50));
        EXPECT_EQ(StepLoopState().SliceNesting, 0);
    }

    QDir::setCurrent(savedCurrent);
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
}

} // namespace
} // namespace tamrie
