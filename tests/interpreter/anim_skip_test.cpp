// The animated-item statement skipped in scan mode (the branch of an if not taken) passes over
// exactly the words that its execution reads: every form, on one line and in a block.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/icon_codes.h"
#include "interpreter/animated_items.h"
#include "platform/host.h"
#include "core/ui_text.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_start.h"
#include "interpreter/statement_skip.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "core/token_state.h"
#include "support/anim_words.h"
#include "support/program_builder.h"
#include "support/run_harness.h"
#include "support/scene_fixture.h"
#include "support/scripted_host.h"

namespace tamrie {
namespace {

using namespace test::anim_words;

using test::Palette;
using test::SceneFixture;
using test::TRunHarness;
constexpr TIconCode Ahead = 200052;
constexpr TIconCode Minus = 200043;
constexpr TIconCode Plus = 200042;
constexpr TIconCode Open = 200068, Close = 200069;
constexpr TIconCode Step = 200001;
constexpr TIconCode Eol = 200015;
constexpr TIconCode Begin = 200027;
constexpr TIconCode End = 200028;
constexpr TIconCode X = 200040, Y = 200041, PX = 200074, PY = 200075;
// A colour literal word: its text starts with "C".
constexpr TIconCode ColourLiteral = -2;

struct Form {
    const char *name;
    std::vector<TIconCode> words;
    // Where the statement ends when not on the step behind the words.
    int32_t end = -1;
};

class AnimSkip : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStatementGroups();
        SceneFixture::InstallBank(
            5, [](int item, int, int) { return Palette(item % 16); }, [](int) -> uint8_t { return 255; });
    }

    // A started run of words (followed by a step unless told), the reader on the animated-item word.
    int32_t load(const std::vector<TIconCode> &words, uint8_t effects, bool stepBehind = true)
    {
        ProgramBuilder p;
        for (TIconCode w : words) {
            if (w == ColourLiteral)
                p.literal("C12");
            else
                p.add(w);
        }
        if (stepBehind)
            p.add(Step);
        h.start(p);
        RunPos() = 0;
        RunItemsLeft() = static_cast<int32_t>(p.codes().size());
        EvaluationErrors().EffectsEnabled = effects;
        FetchToken();
        return static_cast<int32_t>(words.size());
    }

    // Executes and skips the statement; both must end on the step behind it without an error.
    void check(const std::vector<TIconCode> &words, int32_t end = -1)
    {
        int32_t behind = load(words, 1);
        if (end >= 0)
            behind = end;
        EXPECT_NO_THROW({
            NextToken();
            ExecuteAnimatedItemCommand();
            // A play that ends the statement leaves its line end for the step loop.
            FetchToken();
            while (IsLineBreakCode(TokenState().TokenCode))
                NextToken();
        }) << "executed";
        EXPECT_EQ(RunPos(), behind) << "executed";

        load(words, 0);
        EXPECT_NO_THROW(SkipStatements()) << "skipped";
        EXPECT_EQ(RunPos(), behind) << "skipped";
    }

    SceneFixture scene;
    TRunHarness h;
};

// Settings that leave the statement open: each stands alone in a one-line statement and in a
// block.
const std::vector<Form> &Settings()
{
    static const std::vector<Form> forms = {
        {"an item", {5001}},
        {"an item range", {5001, 5003}},
        {"any item with a number", {AnyObject, Digit(3)}},
        {"any item ahead", {AnyObject, Ahead}},
        {"any item at a cell", {AnyObject, X, Digit(2), Y, Digit(3)}},
        {"a place in pixels", {PX, Digit(9), PY, Digit(5)}},
        {"a place in cells", {X, Digit(2), Y, Digit(3)}},
        {"a start place", {StartMark, PX, Digit(1), PY, Digit(2)}},
        {"an end place", {EndMark, PX, Digit(1)}},
        {"both marks", {StartMark, EndMark, PX, Digit(8)}},
        {"visibility", {Visibility, Digit(4)}},
        {"visibility without a level", {Visibility}},
        {"trail", {Trail, Digit(7)}},
        {"phase", {Phase, Digit(2)}},
        {"repetitions", {Repetitions, Digit(3)}},
        {"repetitions without a count", {Repetitions}},
        {"duration", {Duration, Digit(5), Digit(5), Digit(0)}},
        {"duration in brackets", {Duration, Open, Digit(5), Plus, Digit(5), Close}},
        {"back and forth", {Style}},
        {"style off", {Style, Digit(0)}},
        {"transparency of the bottom-left pixel", {Transparent, Transparent}},
        {"no transparency", {Transparent, Digit(0)}},
        {"transparency at a point", {Transparent, PX, Digit(3), PY, Digit(4)}},
        {"transparency of a colour", {Transparent, ColourLiteral}},
        {"transparency of the own colour", {Transparent}},
        {"play", {Play, Digit(4)}},
        {"play for ever", {Play}},
        {"play minus a negative count", {Play, Minus, Open, Minus, Digit(3), Close}},
        {"play, then the transparency", {Play, Digit(4), Transparent, Transparent}},
        {"play, then no transparency", {Play, Digit(4), Transparent, Digit(0)}},
        {"play, then the transparency at a point", {Play, Digit(2), Transparent, PX, Digit(3), PY, Digit(4)}},
        {"play for ever, then the transparency", {Play, Transparent}},
    };
    return forms;
}

TEST_F(AnimSkip, EverySetting_OnOneLine)
{
    for (const Form &f : Settings()) {
        SCOPED_TRACE(f.name);
        std::vector<TIconCode> words = {Ani, Digit(1)};
        words.insert(words.end(), f.words.begin(), f.words.end());
        words.push_back(Eol);
        check(words);
    }
}

TEST_F(AnimSkip, EverySetting_InABlock)
{
    for (const Form &f : Settings()) {
        SCOPED_TRACE(f.name);
        std::vector<TIconCode> words = {Ani, Digit(1), Begin, Eol, EmptyField};
        words.insert(words.end(), f.words.begin(), f.words.end());
        words.insert(words.end(), {Eol, Visibility, Digit(2), Eol, End});
        check(words);
    }
}

TEST_F(AnimSkip, HeadsAndPlaysThatEndTheStatement)
{
    const std::vector<Form> forms = {
        {"reset of every item", {Ani, Minus, Eol}},
        {"reset of one item", {Ani, Minus, Digit(5), Eol}},
        {"no number", {Ani, Visibility, Digit(3), Eol}},
        {"a number in brackets", {Ani, Open, Digit(1), Plus, Digit(1), Close, Visibility, Digit(3), Eol}},
        {"two items on one line", {Ani, Digit(1), Visibility, Digit(3), Ani, Digit(2), Visibility, Digit(4), Eol}, 4},
        {"play backwards", {Ani, Digit(1), Play, Minus, Digit(3), Eol}},
        {"play a negative count", {Ani, Digit(1), Play, Open, Minus, Digit(3), Close, Eol}},
        {"play backwards, then the transparency", {Ani, Digit(1), Play, Minus, Digit(3), Transparent, Digit(0), Eol}},
        {"wind forward", {Ani, Digit(1), WindForward, Digit(4), Eol}},
        {"wind forward backwards", {Ani, Digit(1), WindForward, Minus, Digit(4), Eol}},
        {"wind forward for ever", {Ani, Digit(1), WindForward, Eol}},
    };
    for (const Form &f : forms) {
        SCOPED_TRACE(f.name);
        check(f.words, f.end);
    }
}

TEST_F(AnimSkip, BlockErrors_AreTheSameSkipped)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> words;
        int text;
    };
    const std::vector<Case> cases = {
        {"not closed", {Ani, Digit(2), Begin, Eol, Visibility, Digit(3)}, 2271},
        {"a statement inside", {Ani, Digit(2), Begin, Step, End}, 2276},
        {"another item inside", {Ani, Digit(2), Begin, Ani, Digit(3), End}, 2276},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.words, 0, false);
        try {
            SkipStatements();
            ADD_FAILURE() << "no error";
        } catch (const ESyntaxError &e) {
            EXPECT_EQ(std::string(e.what()), std::string(GetUiText(c.text).view()));
        }
    }
}

TEST_F(AnimSkip, RandomStatements_RunOrStopWhetherRunOrSkipped)
{
    // Animated-item statements made of random setting words, run and skipped behind an if that
    // is not taken: every run ends, stops with an error or is still running when its slices are
    // spent, and none lets an exception out of the step loop.
    constexpr TIconCode If = 200034;
    const std::vector<TIconCode> words = {
        Ani, Ani, Minus, Open, Close, Begin, End, Eol, EmptyField, Play, WindForward, Repetitions, Duration,
        Visibility, Trail, Style, Phase, StartMark, EndMark, Transparent, AnyObject, Ahead, 5001, 5003, PX, PY, X,
        Y, Plus, Digit(0), Digit(1), Digit(3), Digit(9), Step,
    };
    uint32_t seed = 2024;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        ProgramBuilder p;
        const bool skipped = round % 2 == 1;
        if (skipped)
            p.add({If, Digit(0)});
        p.add(Ani);
        const int n = static_cast<int>(next() % 16);
        for (int i = 0; i < n; ++i)
            p.add(words[next() % words.size()]);
        h.start(p);
        EXPECT_NO_THROW(h.run(200));
        EXPECT_EQ(StepLoopState().SliceNesting, 0);
    }
}

TEST_F(AnimSkip, SkippedBehindAnIfNotTaken_TheItemChoiceAsksNothing)
{
    // Executed, the item choice asks the user for an item; skipped it is only passed, also after
    // a place (passed in scan mode too).
    constexpr TIconCode If = 200034, Objects = 200209;
    const std::vector<Form> forms = {
        {"the item choice alone", {Objects}},
        {"after a place", {PX, Digit(5), StartMark, X, Digit(1), Y, Digit(1), Objects}},
    };
    for (const Form &f : forms) {
        SCOPED_TRACE(f.name);
        test::ScriptedHost host;
        TScopedHost installed{host};
        ProgramBuilder p;
        p.add({If, Digit(0), Ani, Digit(1)});
        for (TIconCode w : f.words)
            p.add(w);
        p.add({Eol, Step});
        h.start(p);
        h.run(1000);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_TRUE(host.asked().empty());
        EXPECT_EQ(RunSceneRecord().column, 2);
    }
}

TEST_F(AnimSkip, SkipPointArgument_KeepsTheCallersMode)
{
    for (uint8_t effects : {uint8_t{0}, uint8_t{1}}) {
        load({Digit(3), CommaSeparator, Digit(4), Eol}, effects, false);
        SkipPointArgument(false);
        EXPECT_EQ(RunPos(), 3);
        EXPECT_EQ(EvaluationErrors().EffectsEnabled, effects);
    }
}

TEST_F(AnimSkip, SkippedInAnIfNotTaken_TheRunGoesOnBehindIt)
{
    constexpr TIconCode If = 200034;
    h.start(ProgramBuilder().add({If, Digit(0), Ani, Digit(1), Begin, Eol, Play, Digit(4), Transparent,
                                  Transparent, Eol, Transparent, PX, Digit(3), Eol, End, Step}));
    h.run(1000);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_TRUE(AnimatedItemState().AnimatedItems[0].Fresh);
    EXPECT_EQ(RunSceneRecord().column, 2);
}

} // namespace
} // namespace tamrie
