#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document.h"
#include "language/argument_text.h"
#include "language/evaluation_errors.h"
#include "language/operand_reader.h"
#include "language/position_text.h"
#include "language/scanner.h"
#include "language/stack_guard.h"
#include "core/token_state.h"
#include "operand_reader_double.h"
#include "platform/codepage.h"
#include "support/program_builder.h"
#include "language_fixture.h"

namespace tamrie {
namespace {

constexpr TIconCode Stop = 200001, BigX = 200040, BigY = 200041, Plus = 200042;

struct PositionTextTest : LanguageFixture {
    PositionTextTest()
    {
        Document().IconNames.entry(203, 144).text = "p";
    }
};

TEST_F(PositionTextTest, PositionText_AxesAndPhrases)
{
    struct Case {
        std::vector<TIconCode> codes;
        std::string text;
        int32_t endPos;
    };
    const std::vector<Case> cases = {
        {{BigX, Digit(3), BigY, Digit(4), Stop}, " (3, 4)", 4},
        {{BigX, Digit(3), Stop}, " (3,  bieżące Y )", 2},
        {{BigY, Digit(4), Stop}, " ( bieżące X , 4)", 2},
        {{203144, Stop}, "XY p", 1},
        {{200102, Stop}, " współrzędne myszy, kiedy lewy przycisk naciśnięty ", 1},
        {{200091, Digit(2), Stop}, "stos 2 ", 2},
    };
    for (const Case &c : cases) {
        Install(c.codes);
        ShortString text;
        PositionText(text, false);
        EXPECT_EQ(Utf8(text), c.text);
        EXPECT_EQ(TokenState().ScanPos, c.endPos) << c.text;
    }
}

TEST_F(PositionTextTest, PositionText_SecondYModifierNeedsSeveral)
{
    Install({BigY, Digit(1), BigY, Digit(2), Stop});
    ShortString text;
    PositionText(text, false);
    EXPECT_EQ(TokenState().ScanPos, 2);
    Install({BigY, Digit(1), BigY, Digit(2), Stop});
    PositionText(text, true);
    EXPECT_EQ(TokenState().ScanPos, 4);
    EXPECT_EQ(Utf8(text), " ( bieżące X , 12)");
}

TEST_F(PositionTextTest, PositionExpressionText_JoinsPositionsAndEndsOnTheLastIcon)
{
    Install({203144, Plus, BigX, Digit(1), Stop});
    ShortString text;
    PositionExpressionText(text, true);
    EXPECT_EQ(Utf8(text), "XY p +  (1,  bieżące Y )");
    EXPECT_EQ(TokenState().ScanPos, 3);
}

TEST_F(PositionTextTest, AreaOrPictureText_AreasPositionsAndPictures)
{
    struct Case {
        TIconCode code;
        std::vector<TIconCode> codes;
        std::string text;
        int32_t endPos;
    };
    const std::vector<Case> cases = {
        {200125, {203144, Stop}, "XY p", 1},
        // An area never defined shows no coordinates.
        {200125, {200097, Digit(2), Stop}, "  obszar 2 (\?\?\?)", 2},
        {200125, {203144, 203144, Stop}, "XY p, kąt przeciwległy XY p", 2},
        {200090, {203144, Stop}, " w XY p", 1},
        {200090, {203144, 200083, Stop}, " w XY p,  w wielkości zmienionej", 2},
        {200090, {203144, 200082, 203144, Stop}, " w XY p, odcinek obrazu: XY p", 3},
    };
    for (const Case &c : cases) {
        Install(c.codes);
        ShortString text;
        AreaOrPictureText(c.code, text);
        EXPECT_EQ(Utf8(text), c.text);
        EXPECT_EQ(TokenState().ScanPos, c.endPos) << c.text;
    }
}

TEST_F(PositionTextTest, PassConditionOperand_PositionsAndItems)
{
    struct Case {
        std::vector<TIconCode> codes;
        uint8_t result;
        int32_t lastPos;
    };
    const std::vector<Case> cases = {
        {{203144, 200082, BigX, Digit(1), Stop}, 0, 3},
        {{203144, 200097, Digit(2), Stop}, 0, 2},
        {{203144, Stop}, 0, 0},
        {{200006, 203144, Stop}, 0, 1},
        {{200045, Digit(3), 203144, Stop}, 0, 2},
        {{200045, 200068, Digit(3), Stop}, 2, -1},
    };
    for (const Case &c : cases) {
        Install(c.codes);
        EXPECT_EQ(PassConditionOperand(), c.result) << c.codes[0] << " " << c.codes[1];
        if (c.lastPos >= 0) {
            EXPECT_EQ(TokenState().ScanPos, c.lastPos) << c.codes[0] << " " << c.codes[1];
        }
    }
}

} // namespace
} // namespace tamrie
