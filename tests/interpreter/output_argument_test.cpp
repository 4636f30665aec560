#include "interpreter/output_argument.h"

#include <string>

#include <gtest/gtest.h>

#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "support/numbers_fixture.h"

namespace tamrie {
namespace {

constexpr TIconCode LineEnd = 200015;

class OutputArgument : public NumbersFixture {
protected:
    TCurrent<TOutputBuffers>::Scoped buffers_;
    TCurrent<TPositionState>::Scoped positions_;
    TOutputStyle style;
    int32_t x = 100;
    int32_t y = 50;
};

TEST_F(OutputArgument, ANumericExpressionIsANumber)
{
    Load(ProgramBuilder().add({Digit(3), 200042, Digit(4), LineEnd}));
    ReadOutputArgument(style, x, y);
    const TOutputBuffers &out = OutputBuffers();
    EXPECT_EQ(style.kind, 6);
    EXPECT_EQ(style.value, 7);
    EXPECT_EQ(out.OutputItems[0], 7);
    EXPECT_EQ(out.OutputItemCount, 1);
    EXPECT_EQ(out.OutputTextLength, 0);
    EXPECT_EQ(x, 100) << "without a position the output stays at the cursor";
    EXPECT_EQ(y, 50);
    EXPECT_EQ(out.OutputAtCursor, 1);
}

TEST_F(OutputArgument, AtMostFiftyItemsAreKeptAndTheLastOneOverwritesTheSpareEntry)
{
    ProgramBuilder program;
    for (int i = 1; i <= 60; ++i)
        program.add(5000 + i);
    program.add(LineEnd);
    Load(program);
    ReadOutputArgument(style, x, y);
    const TOutputBuffers &out = OutputBuffers();
    EXPECT_EQ(style.kind, 5);
    EXPECT_EQ(style.width, 49);
    EXPECT_EQ(style.value, 5001);
    EXPECT_EQ(out.OutputItemCount, 50);
    EXPECT_EQ(out.OutputItems[49], 5050);
    EXPECT_EQ(out.OutputItems[50], 5060);
}

struct TextCase {
    size_t length;
    int32_t textLength; // OutputTextLength
    int styleChars;
};

TEST_F(OutputArgument, ATextFillsTheCellsAndTheStyleKeepsItsFirstCharacters)
{
    for (const TextCase c : {TextCase{0, 1, 0}, TextCase{3, 4, 3}, TextCase{6000, 5298, 255}}) {
        SCOPED_TRACE(c.length);
        Load(ProgramBuilder().add({209001, LineEnd}));
        std::string text(c.length, 'x');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>('a' + i % 26);
        GlobalVariables()->texts[0].chars = text;
        ReadOutputArgument(style, x, y);
        const TOutputBuffers &out = OutputBuffers();
        EXPECT_EQ(style.kind, 4);
        EXPECT_EQ(out.OutputTextLength, c.textLength);
        EXPECT_EQ(style.text.length(), c.styleChars);
        if (c.length < OutputCharCells) {
            EXPECT_EQ(out.OutputChars[c.length].ch, 0) << "a closing 0";
        } else {
            EXPECT_EQ(out.OutputChars[OutputCharCells - 1].ch, text[OutputCharCells - 1]) << "no room for the 0";
        }
        if (c.length > 0) {
            EXPECT_EQ(out.OutputChars[0].ch, 'a');
        }
    }
}

TEST_F(OutputArgument, APositionReplacesTheCursor)
{
    // x 2 (cells) after the value: the position's own unit words.
    Load(ProgramBuilder().add({Digit(5), 200040, Digit(2), 200041, Digit(3), LineEnd}));
    ReadOutputArgument(style, x, y);
    EXPECT_EQ(OutputBuffers().OutputAtCursor, 0);
    EXPECT_EQ(RunState().OutputCursor.Shown, 0);
    EXPECT_EQ(x, 2 * 39);
    EXPECT_EQ(y, 3 * 29);
}

TEST_F(OutputArgument, ABadNumberStopsTheRun)
{
    Load(ProgramBuilder().add({Digit(1), 200086, Digit(0), LineEnd}));
    EXPECT_THROW(ReadOutputArgument(style, x, y), ESyntaxError);
}

} // namespace
} // namespace tamrie
