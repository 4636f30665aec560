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
#include "core/interfaces/media_device.h"
#include "runtime/media_launcher.h"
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
        {"plain statements", {CmdStep, EndOfLine, CmdStep}, 3},
        {"a block", {BlockOpen, CmdStep, CmdStep, BlockClose, EndOfLine, CmdStep}, 4},
        {"nested blocks", {BlockOpen, CmdStep, BlockOpen, CmdStep, BlockClose, CmdStep, BlockClose}, 4},
        {"empty fields and line ends", {EmptyField, EndOfLine, CmdStep, EndOfLine, EndOfLine}, 2},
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
         {std::vector<TIconCode>{Digit(0), Digit(0), BlockOpen, CmdRight, BlockClose},
          std::vector<TIconCode>{CmdInfinity, BlockOpen, CmdRight, BlockClose}}) {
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
    h.start(Program({Digit(0), Digit(0), CmdStep, EndOfLine, CmdRight}));
    h.run(20);
    EXPECT_TRUE(h.running());
    // It walks to the edge and bumps there; the turn after it never comes.
    EXPECT_EQ(Column(), SceneColumns);
    EXPECT_EQ(RunSceneRecord().direction, SceneEast);
}

TEST(StepLoop, RunningIntoAHelperLabel_EndsTheMainProgram)
{
    TRunHarness h;
    h.start(Program({CmdStep, EndOfLine, HelperHeader, Digit(1), CmdStep, CmdStep}));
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
    std::vector<TIconCode> deep(static_cast<size_t>(MaxRepeatDepth) + 1, BlockOpen);
    const std::vector<Case> cases = {
        {"open block at the end", {BlockOpen, CmdStep}, "ERuntimeError", 2136, 2},
        {"block end without begin", {CmdStep, EndOfLine, BlockClose}, "ERuntimeError", 2131, 2},
        {"comment end without begin", {CmdStep, EndOfLine, BlockCommentEnd}, "ESyntaxError", 2135, 2},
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
    h.start(Program({EndOfLine}));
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
    h.start(Program({CmdRight, EndOfLine, CmdRight}), 4);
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
        h.start(Program({CmdStep}));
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
    h.start(Program({CmdStep}));
    InputWaitSet() = WaitKeyPressed;
    h.slice();
    EXPECT_EQ(Column(), 1);
    InputWaitSet() = 0;
    h.run(10);
    EXPECT_EQ(Column(), 2);
}

TEST(StepLoop, SwitchCasesWithBlockBodies_RunTheSelectedCaseAndGoOnAfterTheSwitch)
{
    // switch on v; case 1: { step }; case 2: { step step }; then one step after the switch
    auto cases12 = [](int v, bool blocks) {
        ProgramBuilder p;
        p.add({CmdIf, CmdIf, Digit(v), EndOfLine, CmdEqual, Digit(1)});
        if (blocks)
            p.add({BlockOpen, CmdStep, BlockClose});
        else
            p.add(CmdStep);
        p.add({EndOfLine, CmdEqual, Digit(2)});
        if (blocks)
            p.add({BlockOpen, CmdStep, CmdStep, BlockClose});
        else
            p.add(CmdStep);
        p.add({EndOfLine, CmdStep});
        return p;
    };
    struct Case {
        const char *name;
        ProgramBuilder program;
        int column;
        // Whether the switch has ended by the end of the program. A plain body of the last case
        // ran in the switch's own step, so its switch ends only at the statement after the next.
        bool ended;
    } cases[] = {
        {"plain bodies, first case", cases12(1, false), 3, true},
        {"plain bodies, second case", cases12(2, false), 3, false},
        {"block bodies, first case, another case after the block", cases12(1, true), 3, true},
        {"block bodies, second case", cases12(2, true), 4, true},
        {"block bodies, no case", cases12(3, true), 2, true},
        {"a block body, then a statement that is not a case",
         Program({CmdIf, CmdIf, Digit(1), EndOfLine, CmdEqual, Digit(1), BlockOpen, CmdStep, BlockClose, EndOfLine,
                  CmdStep}),
         3, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h;
        h.start(c.program);
        h.run(1000);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_EQ(Column(), c.column);
        if (c.ended) {
            EXPECT_EQ(StepLoopState().SwitchDepth, 0) << "the switch ends before the statement after it";
        }
    }
}

// n switches nested in the selected case of the one before, then a step.
ProgramBuilder NestedSwitches(int n)
{
    ProgramBuilder p;
    for (int i = 0; i < n; ++i)
        p.add({CmdIf, CmdIf, Digit(1), EndOfLine, CmdEqual, Digit(1)});
    p.add(CmdStep);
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
    // programs reach drawing, text, pictures, files and media; whatever they write goes to a
    // folder of the test's own. Programs and videos are not started (that would leave the test).
    test::TempDir folder;
    test::ScopedUserFolders userFolders;
    const QString savedCurrent = QDir::currentPath();
    const QByteArray savedTmp = qgetenv("TMPDIR");
    QDir::setCurrent(folder.path());
    qputenv("TMPDIR", folder.path().toUtf8());
    TCurrent<TDocument>::Scoped document;
    Document().ProgramFolder = ToShortString(folder.path() + "/");
    // A desktop and a media device that open nothing.
    TDesktopShell noShell;
    TMediaDevice noMedia;
    DesktopShellSlot::Scoped shell{noShell};
    MediaDeviceSlot::Scoped media{noMedia};

    // The words that start and fill the drawing, picture, file and media statements, and the
    // texts they read, so that random programs reach their arguments more often than by chance.
    const std::vector<TIconCode> statementWords = {
        Screen, CmdPicture, BankPicture, BuildScene, // scene, picture and scene-building statements
        ShapeSpray, ShapeEllipse, ShapeRectangle, ShapeLine, ShapePoint, ShapeFill, // shapes
        OTFont, Format, CmdTransparent, CmdXor, // font, format, transparency, xor
        Area, Files, MultimediaTable, FileLength, Folders, FileCount, FFAtributes, Heap, // areas, files, stack
        KbdChar, KbdCode2Char, MousePointer, OutText, CmdTamrie, AniIDDef, // typed characters, pointer, cursor, items
        MediaWave, MediaMidi, CDSong, CmdWaitTime, CmdWaitKeyTime, KbdInputChar, KbdReadChar, // media and waits
        // operators, separator
        AssignOp, IncreaseOp, DecreaseOp, CmdEqual, CmdLess, CmdGreater, CommaSeparator, CmdInterval,
        // positions
        PixelsPrefix, CellsPrefix, CellX, CellY, PixelX, PixelY, ParenOpen, ParenClose, IndexOpen, IndexClose,
        CmdIf, CmdElse, WhileCycle, ForCycle, CmdInfinity, BlockOpen, BlockClose, EndOfLine, CmdBreak, CmdExit, // flow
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
            case 0: program.add(CommandCodeBase + static_cast<TIconCode>(r % 300)); break;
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
