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

// Marks a place in a word list; program() hands it to the builder together with the text C12, the
// colour literal that belongs there.
constexpr TIconCode ColourLiteral = -2;

class TransparencySkip : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneFixture::InstallBank(
            5, [](int item, int, int) { return Palette(item % 16); }, [](int) -> uint8_t { return 255; });
    }
    // Puts CmdStep behind the words. Executed, it moves the character; when the words are skipped,
    // it is the statement to stop at.
    ProgramBuilder program(const std::vector<TIconCode> &words)
    {
        ProgramBuilder p;
        p.add(words, ColourLiteral, "C12").add(CmdStep);
        return p;
    }

    // Declared before the harness, so it is constructed first and still exists while the harness
    // is destroyed.
    SceneFixture scene;
    TRunHarness h;
};

TEST_F(TransparencySkip, EveryForm_RunsAndIsSkippedToTheNextStatement)
{
    struct Form {
        const char *name;
        std::vector<TIconCode> words;
    };
    // 5001 is item 1 of bank 5, which SetUp installs. The form without transparency starts with a
    // minus in place of the transparency icon.
    const std::vector<Form> forms = {
        {"on", {CmdTransparent}},
        {"off", {CmdTransparent, Digit(0)}},
        {"a number in brackets", {CmdTransparent, ParenOpen, Digit(1), PlusOp, Digit(1), ParenClose}},
        {"a colour literal", {CmdTransparent, ColourLiteral}},
        {"a palette colour", {CmdTransparent, TextPaletteColour, Digit(3)}},
        {"minus a colour", {CmdTransparent, MinusOp, ColourLiteral}},
        {"an item ahead", {CmdTransparent, 5001}},
        {"an item at a cell", {CmdTransparent, 5001, CellX, Digit(3), CellY, Digit(2)}},
        {"an item with xor", {CmdTransparent, 5001, CellX, Digit(3), CellY, Digit(2), CmdXor, Digit(3)}},
        {"an item with its own transparency", {CmdTransparent, 5001, PixelX, Digit(5), PixelY, Digit(5), CmdTransparent,
                                               CmdTransparent}},
        {"any item by number", {CmdTransparent, AnyObject, Digit(3), CellX, Digit(3), CellY, Digit(2)}},
        {"an item without transparency", {MinusOp, 5001, CellX, Digit(3), CellY, Digit(2)}},
        {"the screen", {CmdTransparent, Screen}},
        {"the screen at a place", {CmdTransparent, Screen, PixelX, Digit(5), PixelY, Digit(5)}},
    };
    for (const Form &f : forms) {
        SCOPED_TRACE(f.name);
        std::vector<TIconCode> words = f.words;
        // The end of line closes the statement, and pushing it onto words also counts it in
        // words.size() below.
        words.push_back(EndOfLine);

        h.start(program(words));
        h.run(1000);
        EXPECT_EQ(h.errorText(), "") << "executed";
        // Column 2 shows that CmdStep ran as a step, so execution took the whole statement and
        // nothing behind it.
        EXPECT_EQ(RunSceneRecord().column, 2) << "executed";

        h.startAtFirstWord(program(words), 0);
        EXPECT_NO_THROW(SkipStatements()) << "skipped";
        // This is the index of CmdStep: the icon, Digit(0) and the end of line fill places 0 to 2,
        // so skipping that form has to end at 3.
        EXPECT_EQ(RunPos(), static_cast<int32_t>(words.size())) << "skipped";
    }
}

} // namespace
} // namespace tamrie
