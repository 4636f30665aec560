// The transparency statement skipped in scan mode passes over the words its execution reads:
// a transparency setting, or the item, screen or picture it is the prefix of.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/command_codes.h"
#include "interpreter/run_start.h"
#include "interpreter/run_state.h"
#include "interpreter/statement_skip.h"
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

constexpr TIconCode Transparent = 200111;
constexpr TIconCode Minus = 200043;
constexpr TIconCode Plus = 200042;
constexpr TIconCode Open = 200068, Close = 200069;
constexpr TIconCode PaletteColour = 200078;
constexpr TIconCode Xor = 200058;
constexpr TIconCode Step = 200001;
constexpr TIconCode Eol = 200015;
constexpr TIconCode X = 200040, Y = 200041, PX = 200074, PY = 200075;
constexpr TIconCode ColourLiteral = -2;

class TransparencySkip : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStatementGroups();
        SceneFixture::InstallBank(
            5, [](int item, int, int) { return Palette(item % 16); }, [](int) -> uint8_t { return 255; });
    }
    ProgramBuilder program(const std::vector<TIconCode> &words)
    {
        ProgramBuilder p;
        for (TIconCode w : words) {
            if (w == ColourLiteral)
                p.literal("C12");
            else
                p.add(w);
        }
        p.add(Step);
        return p;
    }

    SceneFixture scene;
    TRunHarness h;
};

TEST_F(TransparencySkip, EveryForm_RunsAndIsSkippedToTheNextStatement)
{
    struct Form {
        const char *name;
        std::vector<TIconCode> words;
    };
    const std::vector<Form> forms = {
        {"on", {Transparent}},
        {"off", {Transparent, Digit(0)}},
        {"a number in brackets", {Transparent, Open, Digit(1), Plus, Digit(1), Close}},
        {"a colour literal", {Transparent, ColourLiteral}},
        {"a palette colour", {Transparent, PaletteColour, Digit(3)}},
        {"minus a colour", {Transparent, Minus, ColourLiteral}},
        {"an item ahead", {Transparent, 5001}},
        {"an item at a cell", {Transparent, 5001, X, Digit(3), Y, Digit(2)}},
        {"an item with xor", {Transparent, 5001, X, Digit(3), Y, Digit(2), Xor, Digit(3)}},
        {"an item with its own transparency", {Transparent, 5001, PX, Digit(5), PY, Digit(5), Transparent,
                                               Transparent}},
        {"any item by number", {Transparent, AnyObject, Digit(3), X, Digit(3), Y, Digit(2)}},
        {"an item without transparency", {Minus, 5001, X, Digit(3), Y, Digit(2)}},
        {"the screen", {Transparent, Screen}},
        {"the screen at a place", {Transparent, Screen, PX, Digit(5), PY, Digit(5)}},
    };
    for (const Form &f : forms) {
        SCOPED_TRACE(f.name);
        std::vector<TIconCode> words = f.words;
        words.push_back(Eol);

        h.start(program(words));
        h.run(1000);
        EXPECT_EQ(h.errorText(), "") << "executed";
        EXPECT_EQ(RunSceneRecord().column, 2) << "executed";

        h.start(program(words));
        RunPos() = 0;
        RunItemsLeft() = static_cast<int32_t>(words.size()) + 1;
        EvaluationErrors().EffectsEnabled = 0;
        FetchToken();
        EXPECT_NO_THROW(SkipStatements()) << "skipped";
        EXPECT_EQ(RunPos(), static_cast<int32_t>(words.size())) << "skipped";
    }
}

} // namespace
} // namespace tamrie
