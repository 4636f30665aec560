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
#include "support/program_builder.h"
#include "support/run_harness.h"
#include "support/scene_fixture.h"
#include "support/scripted_host.h"

namespace tamrie {
namespace {

using test::Palette;
using test::SceneFixture;
using test::TRunHarness;
// A colour literal word: its text starts with "C".
constexpr TIconCode ColourLiteral = -2;

// In the settings table the words are just the setting, and the tests put the item word and the
// line end or block around them. In the other tables they are the complete statement.
struct Form {
    const char *name;
    std::vector<TIconCode> words;
    // Where the statement ends when not on the step behind the words.
    int32_t end = -1;
};

// Each statement is loaded twice, once to execute it and once to skip it, and the two reader
// positions are compared. A form added to the execution must therefore also be known to the skip,
// or the positions drift apart.
class AnimSkip : public ::testing::Test {
protected:
    // The words 5001 and 5003 name items of bank 5, so the bank is put in before a test body loads
    // a program.
    void SetUp() override
    {
        SceneFixture::InstallBank(
            5, [](int item, int, int) { return Palette(item % 16); }, [](int) -> uint8_t { return 255; });
    }

    // A started run of words (followed by a step unless told), the reader on the animated-item word.
    int32_t load(const std::vector<TIconCode> &words, uint8_t effects, bool stepBehind = true)
    {
        ProgramBuilder p;
        // A ColourLiteral among the words gets the text C12. The other codes stand for themselves,
        // so one call serves both kinds of form.
        p.add(words, ColourLiteral, "C12");
        // The step marks the place where the statement must end. Tests about a program that runs
        // out of words leave it away.
        if (stepBehind)
            p.add(CmdStep);
        h.startAtFirstWord(p, effects);
        // Positions count from 0, so the number of words is also the position of the step behind
        // them: item word, 1, visibility, 4 and line end fill 0 to 4, and the step stands at 5.
        return static_cast<int32_t>(words.size());
    }

    // Executes and skips the statement; both must end on the step behind it without an error.
    void check(const std::vector<TIconCode> &words, int32_t end = -1)
    {
        int32_t behind = load(words, 1);
        // A negative end keeps the position of the step. Position 0 is the item word itself, so -1
        // cannot be mistaken for a real end.
        if (end >= 0)
            behind = end;
        // Execution begins behind the item word, hence the NextToken before the call, whereas
        // SkipStatements further down is entered on the item word itself. The loop at the end
        // passes line breaks, so forms that consume their line end and forms that leave it are
        // compared at the same position.
        EXPECT_NO_THROW({
            NextToken();
            ExecuteAnimatedItemCommand();
            // A play that ends the statement leaves its line end for the step loop.
            FetchToken();
            while (IsLineBreakCode(TokenState().TokenCode))
                NextToken();
        }) << "executed";
        EXPECT_EQ(RunPos(), behind) << "executed";

        // The words are loaded again because execution has moved the reader. With effects 0 the
        // same words are now read in scan mode.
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
    // Built once and handed out by reference, so the list outlives the call and both tests go
    // through the same forms.
    static const std::vector<Form> forms = {
        {"an item", {5001}},
        {"an item range", {5001, 5003}},
        {"any item with a number", {AnyObject, Digit(3)}},
        {"any item ahead", {AnyObject, TamriesDirection}},
        {"any item at a cell", {AnyObject, CellX, Digit(2), CellY, Digit(3)}},
        {"a place in pixels", {PixelX, Digit(9), PixelY, Digit(5)}},
        {"a place in cells", {CellX, Digit(2), CellY, Digit(3)}},
        {"a start place", {CmdAniStart, PixelX, Digit(1), PixelY, Digit(2)}},
        {"an end place", {CmdAniEnd, PixelX, Digit(1)}},
        {"both marks", {CmdAniStart, CmdAniEnd, PixelX, Digit(8)}},
        {"visibility", {CmdAniVisibility, Digit(4)}},
        {"visibility without a level", {CmdAniVisibility}},
        {"trail", {CmdAniTrail, Digit(7)}},
        {"phase", {CmdAniPhase, Digit(2)}},
        {"repetitions", {CmdAniNumber, Digit(3)}},
        {"repetitions without a count", {CmdAniNumber}},
        {"duration", {CmdAniTime, Digit(5), Digit(5), Digit(0)}},
        {"duration in brackets", {CmdAniTime, ParenOpen, Digit(5), PlusOp, Digit(5), ParenClose}},
        {"back and forth", {CmdAniStyle}},
        {"style off", {CmdAniStyle, Digit(0)}},
        {"transparency of the bottom-left pixel", {CmdTransparent, CmdTransparent}},
        {"no transparency", {CmdTransparent, Digit(0)}},
        {"transparency at a point", {CmdTransparent, PixelX, Digit(3), PixelY, Digit(4)}},
        {"transparency of a colour", {CmdTransparent, ColourLiteral}},
        {"transparency of the own colour", {CmdTransparent}},
        {"play", {CmdAniPlay, Digit(4)}},
        {"play for ever", {CmdAniPlay}},
        {"play minus a negative count", {CmdAniPlay, MinusOp, ParenOpen, MinusOp, Digit(3), ParenClose}},
        {"play, then the transparency", {CmdAniPlay, Digit(4), CmdTransparent, CmdTransparent}},
        {"play, then no transparency", {CmdAniPlay, Digit(4), CmdTransparent, Digit(0)}},
        {"play, then the transparency at a point",
         {CmdAniPlay, Digit(2), CmdTransparent, PixelX, Digit(3), PixelY, Digit(4)}},
        {"play for ever, then the transparency", {CmdAniPlay, CmdTransparent}},
    };
    return forms;
}

// For the form "visibility" the program is item word, 1, visibility, 4, line end and the step, so
// both ways must stop at position 5.
TEST_F(AnimSkip, EverySetting_OnOneLine)
{
    for (const Form &f : Settings()) {
        SCOPED_TRACE(f.name);
        std::vector<TIconCode> words = {AniIDDef, Digit(1)};
        words.insert(words.end(), f.words.begin(), f.words.end());
        words.push_back(EndOfLine);
        check(words);
    }
}

TEST_F(AnimSkip, EverySetting_InABlock)
{
    for (const Form &f : Settings()) {
        SCOPED_TRACE(f.name);
        std::vector<TIconCode> words = {AniIDDef, Digit(1), BlockOpen, EndOfLine, EmptyField};
        words.insert(words.end(), f.words.begin(), f.words.end());
        // A second setting line follows the tested one, so a setting that reads past its line end
        // or closes the block too early is noticed. "visibility" gives 5 words before it, 2 of its
        // own and 5 after, which puts the step at position 12.
        words.insert(words.end(), {EndOfLine, CmdAniVisibility, Digit(2), EndOfLine, BlockClose});
        check(words);
    }
}

// These forms bring their own item word because the head itself varies. With two items on one line
// the end is 4, the position of the second item word: it closes the first statement and is left
// for the next one.
TEST_F(AnimSkip, HeadsAndPlaysThatEndTheStatement)
{
    const std::vector<Form> forms = {
        {"reset of every item", {AniIDDef, MinusOp, EndOfLine}},
        {"reset of one item", {AniIDDef, MinusOp, Digit(5), EndOfLine}},
        {"no number", {AniIDDef, CmdAniVisibility, Digit(3), EndOfLine}},
        {"a number in brackets",
         {AniIDDef, ParenOpen, Digit(1), PlusOp, Digit(1), ParenClose, CmdAniVisibility, Digit(3), EndOfLine}},
        {"two items on one line",
         {AniIDDef, Digit(1), CmdAniVisibility, Digit(3), AniIDDef, Digit(2), CmdAniVisibility, Digit(4), EndOfLine},
         4},
        {"play backwards", {AniIDDef, Digit(1), CmdAniPlay, MinusOp, Digit(3), EndOfLine}},
        {"play a negative count",
         {AniIDDef, Digit(1), CmdAniPlay, ParenOpen, MinusOp, Digit(3), ParenClose, EndOfLine}},
        {"play backwards, then the transparency",
         {AniIDDef, Digit(1), CmdAniPlay, MinusOp, Digit(3), CmdTransparent, Digit(0), EndOfLine}},
        {"wind forward", {AniIDDef, Digit(1), CmdAniHidePlay, Digit(4), EndOfLine}},
        {"wind forward backwards", {AniIDDef, Digit(1), CmdAniHidePlay, MinusOp, Digit(4), EndOfLine}},
        {"wind forward for ever", {AniIDDef, Digit(1), CmdAniHidePlay, EndOfLine}},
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
    // The text numbers are those that AnimStatement.BlockErrors expects when the same words are
    // executed, so a changed error has to be changed in both tables.
    const std::vector<Case> cases = {
        {"not closed", {AniIDDef, Digit(2), BlockOpen, EndOfLine, CmdAniVisibility, Digit(3)}, 2271},
        {"a statement inside", {AniIDDef, Digit(2), BlockOpen, CmdStep, BlockClose}, 2276},
        {"another item inside", {AniIDDef, Digit(2), BlockOpen, AniIDDef, Digit(3), BlockClose}, 2276},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without a step behind the words the open block meets the end of the program. A step
        // there would count as a statement inside the block and give 2276 instead of 2271.
        load(c.words, 0, false);
        try {
            SkipStatements();
            // Without this line a skip that returns normally would pass the test unnoticed.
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
    const std::vector<TIconCode> words = {
        AniIDDef, AniIDDef, MinusOp, ParenOpen, ParenClose, BlockOpen, BlockClose, EndOfLine, EmptyField, CmdAniPlay,
            CmdAniHidePlay, CmdAniNumber, CmdAniTime,
        CmdAniVisibility, CmdAniTrail, CmdAniStyle, CmdAniPhase, CmdAniStart, CmdAniEnd, CmdTransparent, AnyObject,
        TamriesDirection, 5001, 5003, PixelX, PixelY, CellX,
        CellY, PlusOp, Digit(0), Digit(1), Digit(3), Digit(9), CmdStep,
    };
    // The fixed seed gives the same 300 programs on every test run, so a failing round can be
    // repeated by its number.
    uint32_t seed = 2024;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a short cycle, the lowest one simply
        // alternates. They are shifted out because the remainders taken below depend on the low
        // bits of the result.
        return (seed >> 8) & 0xFFFFFF;
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        ProgramBuilder p;
        // Odd rounds put the statement behind an if with the condition 0 and so skip it, even
        // rounds execute it.
        const bool skipped = round % 2 == 1;
        if (skipped)
            p.add({CmdIf, Digit(0)});
        p.add(AniIDDef);
        // From 0 to 15 random words follow the item word, so the bare item word at the end of the
        // program is covered too.
        const int n = static_cast<int>(next() % 16);
        for (int i = 0; i < n; ++i)
            p.add(words[next() % words.size()]);
        h.start(p);
        EXPECT_NO_THROW(h.run(200));
        // However the run stopped, the slices it entered must have been left again. A count above
        // 0 here would carry over into the next round.
        EXPECT_EQ(StepLoopState().SliceNesting, 0);
    }
}

TEST_F(AnimSkip, SkippedBehindAnIfNotTaken_TheItemChoiceAsksNothing)
{
    // Executed, the item choice asks the user for an item; skipped it is only passed, also after
    // a place (passed in scan mode too).
    const std::vector<Form> forms = {
        {"the item choice alone", {Objects}},
        {"after a place", {PixelX, Digit(5), CmdAniStart, CellX, Digit(1), CellY, Digit(1), Objects}},
    };
    for (const Form &f : forms) {
        SCOPED_TRACE(f.name);
        // A new host for each form, so asked() holds the questions of this run alone.
        test::ScriptedHost host;
        TScopedHost installed{host};
        ProgramBuilder p;
        p.add({CmdIf, Digit(0), AniIDDef, Digit(1)});
        for (TIconCode w : f.words)
            p.add(w);
        p.add({EndOfLine, CmdStep});
        h.start(p);
        h.run(1000);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_TRUE(host.asked().empty());
        // The character starts in column 1. Column 2 shows that the skip stopped at the line end
        // and did not swallow the step behind it.
        EXPECT_EQ(RunSceneRecord().column, 2);
    }
}

// The reader stands on the point itself here, without an item word: 3, comma, 4, line end. The
// skip must stop on the line end at position 3 and leave EffectsEnabled as it found it, for a
// caller that scans and for one that executes.
TEST_F(AnimSkip, SkipPointArgument_KeepsTheCallersMode)
{
    for (uint8_t effects : {uint8_t{0}, uint8_t{1}}) {
        load({Digit(3), CommaSeparator, Digit(4), EndOfLine}, effects, false);
        SkipPointArgument(false);
        EXPECT_EQ(RunPos(), 3);
        EXPECT_EQ(EvaluationErrors().EffectsEnabled, effects);
    }
}

// The block holds three line ends, and none of them may end the branch of the if. Otherwise the
// words of the next line would be executed as a statement of their own.
TEST_F(AnimSkip, SkippedInAnIfNotTaken_TheRunGoesOnBehindIt)
{
    h.start(ProgramBuilder().add({CmdIf, Digit(0), AniIDDef, Digit(1), BlockOpen, EndOfLine, CmdAniPlay, Digit(4),
                                  CmdTransparent, CmdTransparent, EndOfLine, CmdTransparent, PixelX, Digit(3),
                                  EndOfLine, BlockClose, CmdStep}));
    h.run(1000);
    EXPECT_EQ(h.errorText(), "");
    // Index 0 is item 1. It is still Fresh because no setting of the skipped block reached it.
    EXPECT_TRUE(AnimatedItemState().AnimatedItems[0].Fresh);
    EXPECT_EQ(RunSceneRecord().column, 2);
}

} // namespace
} // namespace tamrie
