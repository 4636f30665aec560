// The animated-item statement through whole runs: where items stand after the ticks of a play,
// the trail they leave, the run waiting for the end of an animation, resets, blocks and errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/icon_codes.h"
#include "core/ui_text.h"
#include "interpreter/animated_items.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_start.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "support/program_builder.h"
#include "support/run_harness.h"
#include "support/scene_fixture.h"

namespace tamrie {
namespace {

using test::Palette;
using test::SceneFixture;
using test::TRunHarness;

// Copies the text into a string so that it can be compared directly with the harness's
// errorText().
std::string Text(int n) { return std::string(GetUiText(n).view()); }

// Words with whole numbers written as digits: {AniIDDef, N{12}} is the item word and 1, 2.
struct N {
    int64_t value;
};

// Programs run from their first word through the step loop, so these tests also cover what happens
// between statements: waiting for a play, going on with the next line and stopping with an error.
class AnimStatement : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Bank 5: item n in colour n mod 16, no transparent colour.
        SceneFixture::InstallBank(
            5, [](int item, int, int) { return Palette(item % 16); }, [](int) -> uint8_t { return 255; });
    }

    // Both constructors are implicit so that one brace list can mix icon codes and numbers. The
    // code -1 marks a number, so it cannot be used as an icon code in these lists.
    struct Word {
        Word(TIconCode c) : code(c) {}
        Word(N n) : code(-1), number(n.value) {}
        TIconCode code;
        int64_t number = 0;
    };
    // A number becomes one word per digit, so positions in the program can differ from positions
    // in the list: N{100} takes three places.
    static ProgramBuilder Program(const std::vector<Word> &words)
    {
        ProgramBuilder p;
        for (const Word &w : words) {
            if (w.code == -1)
                p.number(w.number);
            else
                p.add(w.code);
        }
        return p;
    }
    // The slice limit ends a run that would otherwise go on for ever. A limit of 1 lets a test
    // look at an animation while it is still playing.
    void run(const std::vector<Word> &words, int maxSlices = 1000)
    {
        h.start(Program(words));
        h.run(maxSlices);
    }
    // Items are numbered from 1 in programs and from 0 in the array. n must be at least 1, as 0
    // would wrap round to a huge index.
    TRunAnimatedItem &item(int n) { return AnimatedItemState().AnimatedItems[static_cast<size_t>(n - 1)]; }

    SceneFixture scene;
    TRunHarness h;
};

TEST_F(AnimStatement, FirstStatementOnAnItem_PutsItInFrontOfTheCharacter)
{
    // The character starts in column 1 of row 10 facing east: the cell ahead is (39, 261).
    run({AniIDDef, N{5}, EndOfLine, AniIDDef, EndOfLine});
    EXPECT_EQ(h.errorText(), "");
    // The second statement has no number and still sets up an item: without a number item 1 is
    // meant.
    for (int n : {5, 1}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(item(n).Fresh);
        EXPECT_EQ(item(n).x, 39);
        EXPECT_EQ(item(n).y, 261);
        EXPECT_EQ(item(n).xStepper.start, 39);
        EXPECT_EQ(item(n).yStepper.end, 261);
        EXPECT_EQ(item(n).visibility, 9);
        // The default duration of 1000 ms is rounded to whole ticks of 55 ms. Adding 27, half a
        // tick, before the division rounds to the nearest: 1027 / 55 gives 18.
        EXPECT_EQ(item(n).ticks, (1000 + 27) / 55);
    }
    EXPECT_TRUE(item(2).Fresh);
    // -1 means that no statement is open any more. Item 5 and item 1 keep their values after it.
    EXPECT_EQ(AnimatedItemState().CurrentAnimItem, -1);
}

TEST_F(AnimStatement, Settings_ReachTheirValues)
{
    run({AniIDDef, N{3}, 5002, 5004, PixelX, N{100}, PixelY, N{50}, CmdAniVisibility, N{4}, CmdAniNumber, N{3},
         CmdAniTime, N{550}, CmdAniPhase, N{2}, EndOfLine, CmdStep});
    EXPECT_EQ(h.errorText(), "");
    const TRunAnimatedItem &a = item(3);
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(a.y, 50);
    EXPECT_EQ(a.visibility, 4);
    EXPECT_EQ(a.phaseStepper.first, 5002);
    EXPECT_EQ(a.phaseStepper.last, 5004);
    EXPECT_EQ(a.phaseStepper.repetitions, 3);
    // The whole range of three pictures.
    EXPECT_EQ(a.phaseStepper.startPhase, 0);
    EXPECT_EQ(a.phaseStepper.endPhase, 2);
    // 550 ms are exactly ten ticks of 55 ms.
    EXPECT_EQ(a.ticks, 10);
    // Programs count phases from 1 and the item counts them from 0, so phase 2 is stored as 1.
    EXPECT_EQ(a.phase, 1);
    // The line end ended the statement; the step after it ran.
    EXPECT_EQ(RunSceneRecord().column, 2);
}

// A mark that follows a setting begins a new choice, while two marks in a row, in either order,
// address both ends. If the end mark were merely added to the start mark before it, the x of 30
// would overwrite the start of 10.
TEST_F(AnimStatement, MarksAddressStartEndOrBoth)
{
    run({AniIDDef, N{1}, CmdAniStart, PixelX, N{10}, PixelY, N{20}, CmdAniEnd, PixelX, N{30}, PixelY, N{40},
         CmdAniStart, CmdAniEnd, CmdAniVisibility, N{2}, CmdAniEnd, CmdAniStart, CmdAniTrail, N{7}, EndOfLine});
    EXPECT_EQ(h.errorText(), "");
    const TRunAnimatedItem &a = item(1);
    EXPECT_EQ(a.xStepper.start, 10);
    EXPECT_EQ(a.yStepper.start, 20);
    EXPECT_EQ(a.xStepper.end, 30);
    EXPECT_EQ(a.yStepper.end, 40);
    EXPECT_EQ(a.visibilityStepper.start, 2);
    EXPECT_EQ(a.visibilityStepper.end, 2);
    EXPECT_EQ(a.traceStepper.start, 7);
    EXPECT_EQ(a.traceStepper.end, 7);
    // The current place is untouched by the marked places.
    EXPECT_EQ(a.x, 39);
}

TEST_F(AnimStatement, BothMarks_OneCoordinateLeavesTheOtherAlone)
{
    run({AniIDDef, N{1}, CmdAniStart, CmdAniEnd, PixelX, N{80}, EndOfLine});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(item(1).xStepper.start, 80);
    EXPECT_EQ(item(1).xStepper.end, 80);
    // Both y values are still those of the cell ahead of the character, which the first statement
    // on the item gave it.
    EXPECT_EQ(item(1).yStepper.start, 261);
    EXPECT_EQ(item(1).yStepper.end, 261);
}

// The 165 ms are three ticks, so each tick moves the item 117 / 3 = 39 pixels. Four ticks of play
// show 0, 39, 78 and 117, one more than the number of steps because the start is shown too.
TEST_F(AnimStatement, Play_RunWaitsUntilTheItemHasArrived)
{
    // Three 55 ms steps from x 0 to x 117; the play of four ticks shows the start and the steps.
    run({AniIDDef, N{1}, 5001, CmdAniStart, PixelX, N{0}, PixelY, N{0}, CmdAniEnd, PixelX, N{117}, PixelY, N{0},
         CmdAniTime, N{165}, CmdAniPlay, N{4}, EndOfLine, CmdStep}, 1);
    // The play showed the start; the step loop then ticks the item every 55 ms while the step
    // after the statement waits.
    EXPECT_EQ(AnimatedItemState().RunningAnimItem, 0);
    // The first slice has already moved the item on from 0, so the list begins with 39.
    std::vector<int32_t> places = {item(1).x};
    // The limit of 20 places stops the loop if the play never ends; the comparison of the list
    // then fails.
    while (AnimatedItemState().RunningAnimItem >= 0 && places.size() < 20) {
        // As long as the item is running the step behind the statement must not be executed, so
        // the character stays in column 1.
        EXPECT_EQ(RunSceneRecord().column, 1);
        h.slice();
        places.push_back(item(1).x);
    }
    EXPECT_EQ(places, (std::vector<int32_t>{39, 78, 117}));
    // Going from 39 to 117 takes two more ticks, so the clock must have advanced by at least 110
    // ms.
    EXPECT_GE(h.clock.Milliseconds(), 2 * 55);
    h.run(100);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(RunSceneRecord().column, 2);
}

// The trail is set under both marks before the places are set under one mark each, so it has the
// same strength of 9 along the whole way from 0 to 117.
TEST_F(AnimStatement, Trail_LeavesCopiesInTheScene)
{
    run({AniIDDef, N{1}, 5004, CmdAniStart, CmdAniEnd, CmdAniTrail, N{9}, CmdAniStart, PixelX, N{0}, PixelY, N{0},
         CmdAniEnd, PixelX, N{117}, PixelY, N{0}, CmdAniTime, N{165}, CmdAniPlay, N{4}, EndOfLine});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(item(1).x, 117);
    // The places it left hold copies of its picture; where it stands now does not.
    EXPECT_EQ(RgbOf(scene.background().pixel(5, 5)), RgbOf(Palette(4)));
    // x 80 lies just right of 78, the last place the item left before it arrived at 117.
    EXPECT_EQ(RgbOf(scene.background().pixel(80, 5)), RgbOf(Palette(4)));
    // The pixel at (300, 200) is away from the path and gives the colour of the untouched scene.
    EXPECT_EQ(RgbOf(scene.background().pixel(160, 5)), RgbOf(scene.background().pixel(300, 200)));
}

// The same way as in the play test, but the item is at 117 after a single slice instead of one
// tick every 55 ms.
TEST_F(AnimStatement, WindForward_GoesToTheEndAtOnce)
{
    h.start(Program({AniIDDef, N{1}, CmdAniStart, PixelX, N{0}, CmdAniEnd, PixelX, N{117}, CmdAniTime, N{165},
                     CmdAniHidePlay, N{4}, EndOfLine, CmdStep}));
    h.slice();
    EXPECT_EQ(item(1).x, 117);
    h.run(100);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(AnimatedItemState().RunningAnimItem, -1);
    EXPECT_EQ(RunSceneRecord().column, 2);
}

TEST_F(AnimStatement, Resets)
{
    struct Case {
        const char *name;
        std::vector<Word> tail;
        std::vector<bool> fresh; // items 5 and 6
    };
    const std::vector<Case> cases = {
        {"minus and a number: that item", {AniIDDef, MinusOp, N{5}}, {true, false}},
        {"minus alone: every item", {AniIDDef, MinusOp}, {true, true}},
        {"another number: nothing reset", {AniIDDef, N{7}}, {false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Items 5 and 6 are first used by a statement each, so they are not Fresh when the tail
        // runs. Otherwise a reset that does nothing could not be told from one that works.
        std::vector<Word> words = {AniIDDef, N{5}, EndOfLine, AniIDDef, N{6}, EndOfLine};
        words.insert(words.end(), c.tail.begin(), c.tail.end());
        run(words);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_EQ(item(5).Fresh, c.fresh[0]);
        EXPECT_EQ(item(6).Fresh, c.fresh[1]);
    }
}

// 0 is refused by both forms. The upper limits differ: the reset already refuses 100, the plain
// form is tested with 101.
TEST_F(AnimStatement, BadItemNumbers_AreError7AtTheNumber)
{
    const std::vector<std::vector<Word>> cases = {
        {AniIDDef, N{0}}, {AniIDDef, N{101}}, {AniIDDef, MinusOp, N{100}}, {AniIDDef, MinusOp, N{0}}};
    for (const std::vector<Word> &words : cases) {
        run(words);
        EXPECT_EQ(h.errorClass(), "ESyntaxError");
        // The coded error: its message is worded from the code when it is shown.
        EXPECT_EQ(h.errorText(), Text(CodedErrorText));
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 7);
        // Position 1 is the word right behind the item word: the first digit of the plain numbers,
        // but the minus in the two reset cases.
        EXPECT_EQ(h.errorPos(), 1);
    }
}

// Inside a block a line end separates settings and does not end the statement, and the empty field
// at the start of a line is passed over. Both settings must therefore reach item 2.
TEST_F(AnimStatement, Block_RunsItsSettingsOverLines)
{
    run({AniIDDef, N{2}, BlockOpen, EndOfLine, PixelX, N{100}, EndOfLine, EmptyField, CmdAniVisibility, N{3}, EndOfLine,
         BlockClose, CmdStep});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(item(2).x, 100);
    EXPECT_EQ(item(2).visibility, 3);
    EXPECT_EQ(RunSceneRecord().column, 2);
}

TEST_F(AnimStatement, BlockErrors)
{
    struct Case {
        const char *name;
        std::vector<Word> words;
        int text;
    };
    // AnimSkip uses the same words and text numbers for the skipped statement, so the two tables
    // must stay alike.
    const std::vector<Case> cases = {
        {"not closed", {AniIDDef, N{2}, BlockOpen, EndOfLine, CmdAniVisibility, N{3}}, 2271},
        {"a statement inside", {AniIDDef, N{2}, BlockOpen, CmdStep, BlockClose}, 2276},
        {"another item inside", {AniIDDef, N{2}, BlockOpen, AniIDDef, N{3}, BlockClose}, 2276},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(c.words);
        EXPECT_EQ(h.errorClass(), "ESyntaxError");
        EXPECT_EQ(h.errorText(), Text(c.text));
    }
}

// There is no line end in this program. The second item word closes the first statement and the
// step closes the second, and both closing words must still be executed themselves.
TEST_F(AnimStatement, AnotherItemWordOrAStatement_EndsAOneLineStatement)
{
    run({AniIDDef, N{1}, CmdAniVisibility, N{3}, AniIDDef, N{2}, CmdAniVisibility, N{4}, CmdStep});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(item(1).visibility, 3);
    EXPECT_EQ(item(2).visibility, 4);
    EXPECT_EQ(RunSceneRecord().column, 2);
}

TEST_F(AnimStatement, StyleBackAndForth_PlaysTheRangeThereAndBack)
{
    run({AniIDDef, N{1}, 5001, 5004, CmdAniStyle, EndOfLine});
    EXPECT_EQ(h.errorText(), "");
    const TSequenceStepper &p = item(1).phaseStepper;
    EXPECT_TRUE(p.pingPong);
    EXPECT_EQ(p.repetitions, 1);
    EXPECT_EQ(p.startPhase, 0);
    EXPECT_EQ(p.endPhase, 0);
    // Four pictures there and back are the phases 0, 1, 2, 3, 2, 1, 0. The turning point counts
    // once, which makes seven, and the last phase is the first one again.
    EXPECT_EQ(p.total, 7);

    run({AniIDDef, N{1}, 5001, 5004, CmdAniStyle, N{0}, EndOfLine});
    EXPECT_FALSE(item(1).phaseStepper.pingPong);
    // With the style off the range runs one way, so it ends on phase 3, the fourth picture.
    EXPECT_EQ(item(1).phaseStepper.endPhase, 3);
}

TEST_F(AnimStatement, Transparency_GoesIntoTheItemAndTheEndOfItsPlay)
{
    run({AniIDDef, N{1}, CmdTransparent, N{0}, EndOfLine});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(item(1).Transparency, -1);
    run({AniIDDef, N{1}, CmdTransparent, CmdTransparent, EndOfLine});
    EXPECT_EQ(item(1).Transparency, -4);
    // The colour follows the play, so it belongs to the end of that play. The run goes on until
    // the two ticks are over, and by then the same value must have reached the item as well.
    run({AniIDDef, N{1}, CmdAniTime, N{110}, CmdAniPlay, N{2}, CmdTransparent, N{5}, EndOfLine});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(AnimatedItemState().RunningAnimTransparency, -2);
    EXPECT_EQ(item(1).Transparency, -2);
}

TEST_F(AnimStatement, SettingsReadBackAsNumbers)
{
    constexpr TIconCode IntA = 203001;
    // Items 1 and 5 get different visibilities, 2 and 4, so the result shows which of the two was
    // read.
    const std::vector<Word> settings = {AniIDDef, N{1}, CmdAniVisibility, N{2}, EndOfLine, AniIDDef, N{5}, 5001, 5003,
                                        CmdAniVisibility, N{4}, CmdAniTrail, N{7}, CmdAniNumber, N{3}, CmdAniTime,
                                        N{550}, EndOfLine};
    struct Case {
        const char *name;
        std::vector<Word> value;
        double expected;
    };
    const std::vector<Case> cases = {
        {"visibility", {NumberOfObject, CmdAniVisibility, N{5}}, 4},
        {"trail", {NumberOfObject, CmdAniTrail, N{5}}, 7},
        {"duration in ticks", {NumberOfObject, CmdAniTime, N{5}}, 10},
        // Read without the item word, repetitions are the cycles done and the style the way
        // the phases go.
        {"no cycle done yet", {NumberOfObject, CmdAniNumber, N{5}}, 0},
        {"phases forward", {NumberOfObject, CmdAniStyle, N{5}}, 1},
        {"first item", {NumberOfObject, CmdAniStart, N{5}}, 5001},
        {"last item", {NumberOfObject, CmdAniEnd, N{5}}, 5003},
        {"play", {NumberOfObject, CmdAniPlay, N{5}}, 0},
        {"without a number outside a statement: item 1", {NumberOfObject, CmdAniVisibility}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Word> words = settings;
        // Each value is assigned to a variable behind the settings, and the test reads the
        // variable after the run.
        words.insert(words.end(), {IntA, AssignOp});
        words.insert(words.end(), c.value.begin(), c.value.end());
        words.push_back(EndOfLine);
        run(words);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_EQ(h.number(IntA), c.expected);
    }

    // Inside a statement on item 5 the value without a number is item 5's.
    std::vector<Word> words = settings;
    // The value read is 4, the visibility of item 5, and 4 + 1 gives 5. Had item 1 been read, the
    // result would be 2 + 1 = 3.
    words.insert(words.end(),
                 {AniIDDef, N{5}, CmdAniVisibility, ParenOpen, NumberOfObject, CmdAniVisibility, PlusOp, N{1},
                  ParenClose, EndOfLine});
    run(words);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(item(5).visibility, 5);
    EXPECT_EQ(item(1).visibility, 2);
}

// The if has the condition 0, so its line is passed over up to the line end. Item 1 stays Fresh,
// no play starts that the run would have to wait for, and the step on the next line is executed.
TEST_F(AnimStatement, SkippedStatement_ChangesNothing)
{
    run({CmdIf, N{0}, AniIDDef, N{1}, PixelX, N{100}, CmdAniVisibility, N{3}, CmdAniPlay, N{4}, EndOfLine, CmdStep});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_TRUE(item(1).Fresh);
    EXPECT_EQ(AnimatedItemState().RunningAnimItem, -1);
    EXPECT_EQ(RunSceneRecord().column, 2);
}

} // namespace
} // namespace tamrie
