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
#include "support/anim_words.h"
#include "support/program_builder.h"
#include "support/run_harness.h"
#include "support/scene_fixture.h"

namespace tamrie {
namespace {

using namespace test::anim_words;

using test::Palette;
using test::SceneFixture;
using test::TRunHarness;

constexpr TIconCode Minus = 200043;
constexpr TIconCode Step = 200001;
constexpr TIconCode Eol = 200015;
constexpr TIconCode Begin = 200027;
constexpr TIconCode End = 200028;
constexpr TIconCode If = 200034;
constexpr TIconCode PX = 200074, PY = 200075;

std::string Text(int n) { return std::string(GetUiText(n).view()); }

// Words with whole numbers written as digits: {Ani, N(12)} is the item word and 1, 2.
struct N {
    int64_t value;
};

class AnimStatement : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStatementGroups();
        // Bank 5: item n in colour n mod 16, no transparent colour.
        SceneFixture::InstallBank(
            5, [](int item, int, int) { return Palette(item % 16); }, [](int) -> uint8_t { return 255; });
    }

    struct Word {
        Word(TIconCode c) : code(c) {}
        Word(N n) : code(-1), number(n.value) {}
        TIconCode code;
        int64_t number = 0;
    };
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
    void run(const std::vector<Word> &words, int maxSlices = 1000)
    {
        h.start(Program(words));
        h.run(maxSlices);
    }
    TRunAnimatedItem &item(int n) { return AnimatedItemState().AnimatedItems[static_cast<size_t>(n - 1)]; }

    SceneFixture scene;
    TRunHarness h;
};

TEST_F(AnimStatement, FirstStatementOnAnItem_PutsItInFrontOfTheCharacter)
{
    // The character starts in column 1 of row 10 facing east: the cell ahead is (39, 261).
    run({Ani, N{5}, Eol, Ani, Eol});
    EXPECT_EQ(h.errorText(), "");
    for (int n : {5, 1}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(item(n).Fresh);
        EXPECT_EQ(item(n).x, 39);
        EXPECT_EQ(item(n).y, 261);
        EXPECT_EQ(item(n).xStepper.start, 39);
        EXPECT_EQ(item(n).yStepper.end, 261);
        EXPECT_EQ(item(n).visibility, 9);
        EXPECT_EQ(item(n).ticks, (1000 + 27) / 55);
    }
    EXPECT_TRUE(item(2).Fresh);
    EXPECT_EQ(AnimatedItemState().CurrentAnimItem, -1);
}

TEST_F(AnimStatement, Settings_ReachTheirValues)
{
    run({Ani, N{3}, 5002, 5004, PX, N{100}, PY, N{50}, Visibility, N{4}, Repetitions, N{3}, Duration,
         N{550}, Phase, N{2}, Eol, Step});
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
    EXPECT_EQ(a.ticks, 10);
    EXPECT_EQ(a.phase, 1);
    // The line end ended the statement; the step after it ran.
    EXPECT_EQ(RunSceneRecord().column, 2);
}

TEST_F(AnimStatement, MarksAddressStartEndOrBoth)
{
    run({Ani, N{1}, StartMark, PX, N{10}, PY, N{20}, EndMark, PX, N{30}, PY, N{40}, StartMark, EndMark,
         Visibility, N{2}, EndMark, StartMark, Trail, N{7}, Eol});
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
    run({Ani, N{1}, StartMark, EndMark, PX, N{80}, Eol});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(item(1).xStepper.start, 80);
    EXPECT_EQ(item(1).xStepper.end, 80);
    EXPECT_EQ(item(1).yStepper.start, 261);
    EXPECT_EQ(item(1).yStepper.end, 261);
}

TEST_F(AnimStatement, Play_RunWaitsUntilTheItemHasArrived)
{
    // Three 55 ms steps from x 0 to x 117; the play of four ticks shows the start and the steps.
    run({Ani, N{1}, 5001, StartMark, PX, N{0}, PY, N{0}, EndMark, PX, N{117}, PY, N{0}, Duration, N{165},
         Play, N{4}, Eol, Step},
        1);
    // The play showed the start; the step loop then ticks the item every 55 ms while the step
    // after the statement waits.
    EXPECT_EQ(AnimatedItemState().RunningAnimItem, 0);
    std::vector<int32_t> places = {item(1).x};
    while (AnimatedItemState().RunningAnimItem >= 0 && places.size() < 20) {
        EXPECT_EQ(RunSceneRecord().column, 1);
        h.slice();
        places.push_back(item(1).x);
    }
    EXPECT_EQ(places, (std::vector<int32_t>{39, 78, 117}));
    EXPECT_GE(h.clock.Milliseconds(), 2 * 55);
    h.run(100);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(RunSceneRecord().column, 2);
}

TEST_F(AnimStatement, Trail_LeavesCopiesInTheScene)
{
    run({Ani, N{1}, 5004, StartMark, EndMark, Trail, N{9}, StartMark, PX, N{0}, PY, N{0}, EndMark, PX,
         N{117}, PY, N{0}, Duration, N{165}, Play, N{4}, Eol});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(item(1).x, 117);
    // The places it left hold copies of its picture; where it stands now does not.
    EXPECT_EQ(RgbOf(scene.background().pixel(5, 5)), RgbOf(Palette(4)));
    EXPECT_EQ(RgbOf(scene.background().pixel(80, 5)), RgbOf(Palette(4)));
    EXPECT_EQ(RgbOf(scene.background().pixel(160, 5)), RgbOf(scene.background().pixel(300, 200)));
}

TEST_F(AnimStatement, WindForward_GoesToTheEndAtOnce)
{
    h.start(Program({Ani, N{1}, StartMark, PX, N{0}, EndMark, PX, N{117}, Duration, N{165}, WindForward,
                     N{4}, Eol, Step}));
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
        {"minus and a number: that item", {Ani, Minus, N{5}}, {true, false}},
        {"minus alone: every item", {Ani, Minus}, {true, true}},
        {"another number: nothing reset", {Ani, N{7}}, {false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Word> words = {Ani, N{5}, Eol, Ani, N{6}, Eol};
        words.insert(words.end(), c.tail.begin(), c.tail.end());
        run(words);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_EQ(item(5).Fresh, c.fresh[0]);
        EXPECT_EQ(item(6).Fresh, c.fresh[1]);
    }
}

TEST_F(AnimStatement, BadItemNumbers_AreError7AtTheNumber)
{
    const std::vector<std::vector<Word>> cases = {
        {Ani, N{0}}, {Ani, N{101}}, {Ani, Minus, N{100}}, {Ani, Minus, N{0}}};
    for (const std::vector<Word> &words : cases) {
        run(words);
        EXPECT_EQ(h.errorClass(), "ESyntaxError");
        // The coded error: its message is worded from the code when it is shown.
        EXPECT_EQ(h.errorText(), Text(CodedErrorText));
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 7);
        EXPECT_EQ(h.errorPos(), 1);
    }
}

TEST_F(AnimStatement, Block_RunsItsSettingsOverLines)
{
    run({Ani, N{2}, Begin, Eol, PX, N{100}, Eol, EmptyField, Visibility, N{3}, Eol, End, Step});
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
    const std::vector<Case> cases = {
        {"not closed", {Ani, N{2}, Begin, Eol, Visibility, N{3}}, 2271},
        {"a statement inside", {Ani, N{2}, Begin, Step, End}, 2276},
        {"another item inside", {Ani, N{2}, Begin, Ani, N{3}, End}, 2276},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(c.words);
        EXPECT_EQ(h.errorClass(), "ESyntaxError");
        EXPECT_EQ(h.errorText(), Text(c.text));
    }
}

TEST_F(AnimStatement, AnotherItemWordOrAStatement_EndsAOneLineStatement)
{
    run({Ani, N{1}, Visibility, N{3}, Ani, N{2}, Visibility, N{4}, Step});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(item(1).visibility, 3);
    EXPECT_EQ(item(2).visibility, 4);
    EXPECT_EQ(RunSceneRecord().column, 2);
}

TEST_F(AnimStatement, StyleBackAndForth_PlaysTheRangeThereAndBack)
{
    run({Ani, N{1}, 5001, 5004, Style, Eol});
    EXPECT_EQ(h.errorText(), "");
    const TSequenceStepper &p = item(1).phaseStepper;
    EXPECT_TRUE(p.pingPong);
    EXPECT_EQ(p.repetitions, 1);
    EXPECT_EQ(p.startPhase, 0);
    EXPECT_EQ(p.endPhase, 0);
    EXPECT_EQ(p.total, 7);

    run({Ani, N{1}, 5001, 5004, Style, N{0}, Eol});
    EXPECT_FALSE(item(1).phaseStepper.pingPong);
    EXPECT_EQ(item(1).phaseStepper.endPhase, 3);
}

TEST_F(AnimStatement, Transparency_GoesIntoTheItemAndTheEndOfItsPlay)
{
    run({Ani, N{1}, Transparent, N{0}, Eol});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(item(1).Transparency, -1);
    run({Ani, N{1}, Transparent, Transparent, Eol});
    EXPECT_EQ(item(1).Transparency, -4);
    run({Ani, N{1}, Duration, N{110}, Play, N{2}, Transparent, N{5}, Eol});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(AnimatedItemState().RunningAnimTransparency, -2);
    EXPECT_EQ(item(1).Transparency, -2);
}

TEST_F(AnimStatement, SettingsReadBackAsNumbers)
{
    constexpr TIconCode NumberOf = 200059, Assign = 200085, IntA = 203001, Open = 200068, Close = 200069;
    constexpr TIconCode Plus = 200042;
    const std::vector<Word> settings = {Ani, N{1}, Visibility, N{2}, Eol, Ani, N{5}, 5001, 5003, Visibility,
                                        N{4}, Trail, N{7}, Repetitions, N{3}, Duration, N{550}, Eol};
    struct Case {
        const char *name;
        std::vector<Word> value;
        double expected;
    };
    const std::vector<Case> cases = {
        {"visibility", {NumberOf, Visibility, N{5}}, 4},
        {"trail", {NumberOf, Trail, N{5}}, 7},
        {"duration in ticks", {NumberOf, Duration, N{5}}, 10},
        // Read without the item word, repetitions are the cycles done and the style the way
        // the phases go.
        {"no cycle done yet", {NumberOf, Repetitions, N{5}}, 0},
        {"phases forward", {NumberOf, Style, N{5}}, 1},
        {"first item", {NumberOf, StartMark, N{5}}, 5001},
        {"last item", {NumberOf, EndMark, N{5}}, 5003},
        {"play", {NumberOf, Play, N{5}}, 0},
        {"without a number outside a statement: item 1", {NumberOf, Visibility}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Word> words = settings;
        words.insert(words.end(), {IntA, Assign});
        words.insert(words.end(), c.value.begin(), c.value.end());
        words.push_back(Eol);
        run(words);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_EQ(h.number(IntA), c.expected);
    }

    // Inside a statement on item 5 the value without a number is item 5's.
    std::vector<Word> words = settings;
    words.insert(words.end(), {Ani, N{5}, Visibility, Open, NumberOf, Visibility, Plus, N{1}, Close, Eol});
    run(words);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(item(5).visibility, 5);
    EXPECT_EQ(item(1).visibility, 2);
}

TEST_F(AnimStatement, SkippedStatement_ChangesNothing)
{
    run({If, N{0}, Ani, N{1}, PX, N{100}, Visibility, N{3}, Play, N{4}, Eol, Step});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_TRUE(item(1).Fresh);
    EXPECT_EQ(AnimatedItemState().RunningAnimItem, -1);
    EXPECT_EQ(RunSceneRecord().column, 2);
}

} // namespace
} // namespace tamrie
