/*
 * Checks how a colour argument is read or skipped, and how the transparency icon works as a
 * statement or as a prefix to an item. The tests load a word list, set the reader to a position in
 * it, call one function, and compare its results with the position it leaves behind. The position
 * matters as much as the value, since the next part of the program is read from there. The prefix
 * hands back the code to go on with and shares its setting through the run state and the colour
 * argument state.
 */
#include "interpreter/colour_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document.h"
#include "interpreter/positions.h"
#include "interpreter/run_state.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/palette.h"
#include "support/program_builder.h"
#include "support/scene_fixture.h"

namespace tamrie {
namespace {

class ColourArgumentsTest : public ::testing::Test {
protected:
    void SetUp() override { EvaluationErrors().EffectsEnabled = 1; }

    // The program is `words`; a word "C3" style text becomes a literal. The reader starts at
    // `start`.
    void program(const std::vector<TIconCode> &words, int32_t start = 0, const std::string &literal = "")
    {
        ProgramBuilder b;
        for (TIconCode w : words) {
            // The word 0 is only a marker in these lists and becomes the literal text.
            if (w == 0)
                b.literal(literal);
            else
                b.add(w);
        }
        b.install();
        RunPos() = start;
        // Position and words left have to agree. A start of 1 stands for a command word that has
        // already been read.
        RunItemsLeft() = static_cast<int32_t>(words.size()) - start;
    }

    test::SceneFixture scene;
    TCurrent<TTokenReaderState>::Scoped reader;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TEvaluationErrors>::Scoped errors;
    TCurrent<TRunState>::Scoped runState;
    TCurrent<TColourArgumentState>::Scoped colours;
};

TEST_F(ColourArgumentsTest, ReadColourArgument_Forms)
{
    struct Case {
        std::vector<TIconCode> words;
        std::string literal;
        int32_t defaultColour;
        int32_t colour;
        int32_t result;
        int32_t posAfter;
        uint8_t plainExpression = 0;
    };
    // The result is the number as read, while the colour is what the scene can show: 255 comes
    // back as 255 though the colour is 170, 0, 0. For red, green and blue the result is 255 + 0 *
    // 256 + 1 * 65536 = 65791. Where no colour form is found nothing is read, the result is 0, and
    // a negative default such as -3 passes through unmapped.
    const Case cases[] = {
        // Palette colour 5 is (170, 0, 0).
        {{TextPaletteColour, Digit(5)}, "", -1, RgbWord(170, 0, 0), 5, 2},
        // Without its number the palette colour is colour 0.
        {{BackPaletteColour}, "", -1, 0, 0, 1},
        // A colour value ends as the nearest colour the scene shows.
        {{TextColourValue, Digit(2), Digit(5), Digit(5)}, "", -1, RgbWord(170, 0, 0), 255, 4},
        // Red, green and blue 255, 256 and 1: each by its remainder of 256.
        {{TextColourRgb, Digit(2), Digit(5), Digit(5), CommaSeparator, Digit(2), Digit(5), Digit(6), CommaSeparator,
          Digit(1)},
         "", -1, RgbWord(170, 0, 0), 255 + 65536, 10},
        {{TextColourLiteral}, "C3", -1, RgbWord(0, 0, 170), 3, 1},
        // Nothing of these: the default, itself mapped when it is a colour.
        {{Digit(7)}, "", -3, -3, 0, 0},
        {{Digit(7)}, "", RgbWord(250, 250, 250), RgbWord(255, 255, 255), 0, 0},
    };
    for (const Case &c : cases) {
        std::vector<TIconCode> words = c.words;
        if (!c.literal.empty())
            words[0] = 0;
        program(words, 0, c.literal);
        // A value that no case expects, so a colour left unwritten is noticed.
        int32_t colour = 12345;
        EXPECT_EQ(ReadColourArgument(colour, c.defaultColour, c.plainExpression), c.result) << c.words[0];
        EXPECT_EQ(colour, c.colour) << c.words[0];
        EXPECT_EQ(RunPos(), c.posAfter) << c.words[0];
    }
}

TEST_F(ColourArgumentsTest, SkipColourArgument_PassesOverEachForm)
{
    struct Case {
        std::vector<TIconCode> words;
        int32_t posAfter;
    };
    // A literal is one word, so the position moves to the plus. A word that starts no colour is
    // left for the caller to read.
    const Case cases[] = {
        {{TextColourLiteral, PlusOp}, 1},
        {{PlusOp}, 0},
    };
    for (const Case &c : cases) {
        std::vector<TIconCode> words = c.words;
        if (words[0] == TextColourLiteral)
            words[0] = 0;
        program(words, 0, "C2");
        SkipColourArgument();
        EXPECT_EQ(RunPos(), c.posAfter);
    }
}

TEST_F(ColourArgumentsTest, TransparencyStatement_SetsTheCurrentTransparency)
{
    struct Case {
        std::vector<TIconCode> words;
        int32_t current;
        int32_t posAfter;
    };
    // Transparency off is -1 and on is -2; a colour's own number stands for itself. Digit(4) turns
    // it on just as the bare icon does. After a minus the palette icon is taken but its digit is
    // not, so the position stays at 3 of 4 words.
    const Case cases[] = {
        {{CmdTransparent, Digit(0)}, -1, 2},
        {{CmdTransparent, Digit(4)}, -2, 2},
        {{CmdTransparent}, -2, 1},
        {{CmdTransparent, MinusOp, TextPaletteColour, Digit(3)}, -1, 3},
        // A colour icon: the number the colour argument read.
        {{CmdTransparent, TextPaletteColour, Digit(3)}, 3, 3},
    };
    for (const Case &c : cases) {
        program(c.words, 1);
        // None of the cases ends at 99, so it shows that the setting was really written.
        RunState().CurrentTransparency = 99;
        TIconCode code = CmdTransparent;
        TransparencyPrefix(code);
        // A code of -1 says that the statement is complete and no item follows.
        EXPECT_EQ(code, -1);
        EXPECT_EQ(RunState().CurrentTransparency, c.current) << c.words.size();
        EXPECT_EQ(RunPos(), c.posAfter);
    }
}

TEST_F(ColourArgumentsTest, TransparencyPrefix_InFrontOfAnItem)
{
    struct Case {
        TIconCode command;
        TIconCode next;
        int32_t current;
        TIconCode code;
        int32_t statement;
        int32_t posAfter;
    };
    // Before an item or the screen, the prefix is read and the code becomes that of the thing
    // itself, at position 2. A minus gives the statement -1. The icon gives 0 when the current
    // setting is -1 and 1 when it is -2. A minus before a digit is no prefix, so the code and
    // position stay as they were.
    const Case cases[] = {
        {MinusOp, 5001, -2, 5001, -1, 2},
        {MinusOp, Screen, -2, Screen, -1, 2},
        {MinusOp, Digit(3), -2, MinusOp, -2, 1},
        {CmdTransparent, 5001, -1, 5001, 0, 2},
        {CmdTransparent, 5001, -2, 5001, 1, 2},
        {CmdTransparent, AnyObject, -1, AnyObject, 0, 2},
    };
    for (const Case &c : cases) {
        program({c.command, c.next, EndOfLine}, 1);
        RunState().CurrentTransparency = c.current;
        TIconCode code = c.command;
        TransparencyPrefix(code);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(ColourArgumentState().StatementTransparency, c.statement);
        // The prefix applies to the one statement and leaves the lasting setting untouched.
        EXPECT_EQ(RunState().CurrentTransparency, c.current);
        EXPECT_EQ(RunPos(), c.posAfter);
    }
    // The transparency icon with an item as the program's last word: a statement without effect.
    program({CmdTransparent, 5001}, 1);
    // program() counted one word left. With none left the item is not taken as the code, unlike in
    // the cases above.
    RunItemsLeft() = 0;
    TIconCode code = CmdTransparent;
    TransparencyPrefix(code);
    EXPECT_EQ(code, LiteralIcon);
}

TEST_F(ColourArgumentsTest, SkipTransparencyArgument_Forms)
{
    struct Case {
        std::vector<TIconCode> words;
        int32_t posAfter;
    };
    // An item is passed over together with its position words, four in all, up to the end of line.
    // The minus form stops before the digit, at the same place as when it is executed.
    const Case cases[] = {
        {{CmdTransparent, 5001, CellsPrefix, TamriesDirection, EndOfLine}, 4},
        {{CmdTransparent, MinusOp, TextPaletteColour, Digit(2)}, 3},
        {{CmdTransparent, EndOfLine}, 1},
    };
    for (const Case &c : cases) {
        program(c.words, 1);
        // SetUp switched effects on; skipping is tested with them off.
        EvaluationErrors().EffectsEnabled = 0;
        SkipTransparencyArgument();
        EXPECT_EQ(RunPos(), c.posAfter) << c.words[1];
    }
}

} // namespace
} // namespace tamrie
