/*
 * Checks how position operands in a program are turned into Polish text, and how far the scan
 * moves over them. A test installs icon codes, calls the renderer and compares both the text and
 * ScanPos, which the calls share through the token state. PositionText and AreaOrPictureText leave
 * ScanPos on the first word behind the operand, whereas PositionExpressionText and
 * PassConditionOperand leave it on the operand's last word. The trailing CmdStep is the word that
 * must not be taken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_codes.h"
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

struct PositionTextTest : LanguageFixture {
    PositionTextTest()
    {
        // Icon 203144 is entry 144 of group 203 (203 * 1000 + 144); with this name it is shown as
        // "XY p".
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
    // In the first case words 0 to 3 belong to the position, so the scan ends on CmdStep at 4.
    // With one axis alone, the text names the current value of the other axis in its place.
    const std::vector<Case> cases = {
        {{CellX, DigitIcon(3), CellY, DigitIcon(4), CmdStep}, " (3, 4)", 4},
        {{CellX, DigitIcon(3), CmdStep}, " (3,  bieżące Y )", 2},
        {{CellY, DigitIcon(4), CmdStep}, " ( bieżące X , 4)", 2},
        {{203144, CmdStep}, "XY p", 1},
        {{MouseLeftButton, CmdStep}, " współrzędne myszy, kiedy lewy przycisk naciśnięty ", 1},
        {{Heap, DigitIcon(2), CmdStep}, "stos 2 ", 2},
        // The XY forms: explicit values, the current one for a value left out, and the
        // coordinates of an object.
        {{PixelsPrefix, DigitIcon(3), CommaSeparator, DigitIcon(4), CmdStep}, " współrzędne  (3, 4)", 4},
        {{CellsPrefix, CommaSeparator, DigitIcon(4), CmdStep}, " współrzędne  ( bieżące X , 4)", 3},
        {{PixelsPrefix, DigitIcon(3), CmdStep}, " współrzędne  (3,  bieżące Y )", 2},
        {{PixelsPrefix, CmdTamrie, CmdStep}, " współrzędne Tamriego ", 2},
        {{CellsPrefix, OutText, CmdStep}, " współrzędne kursora wyjścia ", 2},
        {{PixelsPrefix, TamriesDirection, CmdStep}, " współrzędne  przed Tamriem", 2},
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
    // Without the flag the second CellY is not taken, and the scan stops on it at index 2.
    Install({CellY, DigitIcon(1), CellY, DigitIcon(2), CmdStep});
    ShortString text;
    PositionText(text, false);
    EXPECT_EQ(TokenState().ScanPos, 2);
    // Installing again puts ScanPos back to 0. The text still holds the first result, so the
    // comparison also shows that PositionText replaces it; the digits of both modifiers appear
    // together as 12.
    Install({CellY, DigitIcon(1), CellY, DigitIcon(2), CmdStep});
    PositionText(text, true);
    EXPECT_EQ(TokenState().ScanPos, 4);
    EXPECT_EQ(Utf8(text), " ( bieżące X , 12)");
}

TEST_F(PositionTextTest, PositionExpressionText_JoinsPositionsAndEndsOnTheLastIcon)
{
    // The sum covers words 0 to 3, and the scan stays on 3, the digit, not on CmdStep behind it.
    Install({203144, PlusOp, CellX, DigitIcon(1), CmdStep});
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
        {ShapeRectangle, {203144, CmdStep}, "XY p", 1},
        // An area never defined shows no coordinates.
        {ShapeRectangle, {Area, DigitIcon(2), CmdStep}, "  obszar 2 (\?\?\?)", 2},
        {ShapeRectangle, {203144, 203144, CmdStep}, "XY p, kąt przeciwległy XY p", 2},
        {CmdPicture, {203144, CmdStep}, " w XY p", 1},
        {CmdPicture, {203144, CmdLess, CmdStep}, " w XY p,  w wielkości zmienionej", 2},
        {CmdPicture, {203144, CmdEqual, 203144, CmdStep}, " w XY p, odcinek obrazu: XY p", 3},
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
    // Result 0 means the operand was passed, with the scan on its last word: in the first case the
    // comparison's right side ends at 3. An opening bracket that is never closed gives 2, and
    // lastPos -1 then leaves the scan position unchecked.
    const std::vector<Case> cases = {
        {{203144, CmdEqual, CellX, DigitIcon(1), CmdStep}, 0, 3},
        {{203144, Area, DigitIcon(2), CmdStep}, 0, 2},
        {{203144, CmdStep}, 0, 0},
        {{CmdTurnEast, 203144, CmdStep}, 0, 1},
        {{AnyObject, DigitIcon(3), 203144, CmdStep}, 0, 2},
        {{AnyObject, ParenOpen, DigitIcon(3), CmdStep}, 2, -1},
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

namespace tamrie {
namespace {

// The text after a mouse icon asks for the release position: it belongs to the position, so the
// position's text shows it and the next statement starts after it.
TEST_F(PositionTextTest, PositionText_AMouseIconTakesTheReleaseTextAfterIt)
{
    // Built by hand because Install takes icon codes only, not a literal.
    ProgramBuilder().add(MouseLeftButton).literal("\"U").add(CmdStep).install();
    ShortString text;
    PositionText(text, false);
    const std::string shown = Utf8(text);
    // Searching backwards from index 0 can only match at the very start, so this is a "starts
    // with" test; the wording of the release text behind it is left open.
    EXPECT_EQ(shown.rfind(" współrzędne myszy, kiedy lewy przycisk naciśnięty ", 0), 0u) << shown;
    EXPECT_NE(shown.find('U'), std::string::npos) << shown;
    // The mouse icon and the literal are one word each, so 2 is CmdStep.
    EXPECT_EQ(TokenState().ScanPos, 2);
}

} // namespace
} // namespace tamrie
