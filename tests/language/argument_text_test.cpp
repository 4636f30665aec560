/*
 * Checks the functions that put icons, stored names and numbers into words, and the scanning
 * helpers that classify an operand or pass over it. Some functions get their input as arguments.
 * The others read an installed icon program through the shared token state, where ScanPos is the
 * reading position and FirstBadPos the first faulty icon, or -1 for none. Text that cannot be
 * formed comes out as question marks, and the tests check separately whether a fault position was
 * recorded with it. The assignment tests extend the same fixture with a few variable names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "language/argument_text.h"
#include "language/evaluation_errors.h"
#include "language/operand_reader.h"
#include "language/scanner.h"
#include "language/stack_guard.h"
#include "core/token_state.h"
#include "operand_reader_double.h"
#include "platform/codepage.h"
#include "support/program_builder.h"
#include "language_fixture.h"

namespace tamrie {
namespace {

struct ArgumentTextTest : LanguageFixture {
};

// The fraction keeps its leading zeros and loses its trailing ones: 1005 ms gives 1.005, 1050
// gives 1.05, and 2000 has no fraction at all.
TEST_F(ArgumentTextTest, MillisecondsText_WritesSecondsWithTheFractionItNeeds)
{
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {1230, "1.23 s"}, {1005, "1.005 s"}, {50, "0.05 s"},  {2000, "2 s"},
        {1050, "1.05 s"}, {1200, "1.2 s"},   {7, "0.007 s"}, {0, "0 s"},
    };
    for (const auto &[ms, expected] : cases) {
        ShortString text;
        MillisecondsText(ms, text);
        EXPECT_EQ(text.str(), expected) << ms;
    }
    EXPECT_EQ(TokenState().FirstBadPos, -1);
    // A position other than 0 shows that the fault is recorded where the scanner stands. The valid
    // values before it must have left FirstBadPos at -1.
    TokenState().ScanPos = 4;
    ShortString text;
    MillisecondsText(-5, text);
    EXPECT_EQ(text, "???");
    EXPECT_EQ(TokenState().FirstBadPos, 4);
}

// Text that is not a number comes back unchanged, and so does one with too many digits for a
// 32-bit count of milliseconds. A negative number is recognised but has no valid duration, so it
// gives question marks.
TEST_F(ArgumentTextTest, SecondsTextFromText_NumbersOnly)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1500", "1.5 s"}, {"-1", "???"}, {"abc", "abc"}, {"", ""}, {"99999999999999", "99999999999999"},
    };
    for (const auto &[source, expected] : cases) {
        ShortString text;
        SecondsTextFromText(ShortString(source), text);
        EXPECT_EQ(text.str(), expected) << source;
    }
}

// Blanks at either end shrink to one as well; they are not trimmed away.
TEST_F(ArgumentTextTest, CollapseSpaces_RunsBecomeOneBlank)
{
    ShortString text("  a   b c  ");
    CollapseSpaces(text);
    EXPECT_EQ(text, " a b c ");
}

TEST_F(ArgumentTextTest, VariableNameText_PrefixNameAndValue)
{
    // Two blanks in the stored name, to show that they are collapsed in the result.
    Document().IconNames.entry(203, 1).text = "licznik  krokow";
    Document().IconNames.entry(203, 144).text = "punkt";
    // A name stored with an equals sign is shown as the name with its value in brackets: pi(3.14).
    Document().IconNames.entry(202, 5).text = "pi=3.14";
    Document().IconNames.entry(203, 2).text = "";
    struct Case {
        int item, bank;
        std::string text;
    };
    const std::vector<Case> cases = {
        {1, 203, "licznik krokow"}, {144, 203, "XY punkt"}, {5, 202, "pi(3.14)"},
        {2, 203, ""},               {1, 211, ""},           {0, 203, ""},
    };
    for (const Case &c : cases) {
        // Filled beforehand, so that the cases without a name prove that the old text is removed
        // and not kept or extended.
        ShortString text("old");
        VariableNameText(text, c.item, c.bank);
        EXPECT_EQ(Utf8(text), c.text) << c.bank << " " << c.item;
    }
}

TEST_F(ArgumentTextTest, IndexSuffixText_ByItem)
{
    Document().IconNames.entry(203, 121).text = "tab";
    struct Case {
        int item;
        std::string index, text;
    };
    // The item decides what stands before the index: 120 nothing, 121 its stored name, 148 and 150
    // a fixed prefix. Item 121 without an index gives the bare name, and item 1 gives no text even
    // though an index is passed.
    const std::vector<Case> cases = {
        {120, "5", "[5]"}, {121, "1,2", "tab[1,2]"}, {121, "", "tab"},
        {148, "3", "xy[3]"}, {150, "3", "xyxy[3]"}, {1, "3", ""},
    };
    for (const Case &c : cases) {
        ShortString text;
        IndexSuffixText(text, c.item, ShortString(c.index), 203);
        EXPECT_EQ(text.str(), c.text) << c.item;
    }
}

// The number is padded to two digits, so 7 becomes 07, and just 0 to 99 fit: 100 and -1 give the
// question marks. The program name is written in lower case, with prog standing in until one is
// set.
TEST_F(ArgumentTextTest, NumberedFileText_ProgramNameAndTwoDigits)
{
    ShortString text;
    NumberedFileText(7, ShortString("S"), text);
    EXPECT_EQ(text, " (prog.S07) ");
    Document().ProgramName = "Gra";
    NumberedFileText(42, ShortString("B"), text);
    EXPECT_EQ(text, " (gra.B42) ");
    NumberedFileText(100, ShortString("S"), text);
    // The backslashes keep two question marks and the bracket from being read as a trigraph.
    EXPECT_EQ(text, "(\?\?\?)");
    NumberedFileText(-1, ShortString("S"), text);
    EXPECT_EQ(text, "(\?\?\?)");
}

TEST_F(ArgumentTextTest, KeyConstantValueText_MouseAndKeys)
{
    // For a key icon the value is its code less 201000, so 201013 gives 13. Any button and any key
    // have no fixed value, and get a description instead.
    const std::vector<std::pair<TIconCode, std::string>> cases = {
        {MouseLeftButton, "76"}, {MouseMiddleButton, "77"}, {MouseRightButton, "78"}, {MouseNoButton, "0"},
        {MouseAnyButton, " liczba  naciśniętego przycisku myszy "},
        {CmdKey, " liczba  naciśniętego klawisza "},
        {201013, "13"},
    };
    for (const auto &[code, expected] : cases) {
        ShortString text;
        KeyConstantValueText(code, text);
        EXPECT_EQ(Utf8(text), expected) << code;
    }
}

TEST_F(ArgumentTextTest, ValueFormatKind_FindsTheMarkerWithoutMoving)
{
    struct Case {
        std::vector<TIconCode> codes;
        bool result;
        uint8_t kind;
    };
    // The marker may stand behind the first number: in 12 TimeOf 30 it is the third icon and gives
    // kind 1. The result and the kind are separate answers, since a lone MinusOp returns true with
    // kind 0, while a plain 12 returns false with kind 0.
    const std::vector<Case> cases = {
        {{PlusOp, PlusOp, CmdStep}, false, 0},
        {{DigitIcon(1), DigitIcon(2), TimeOf, DigitIcon(3), DigitIcon(0), CmdStep}, true, 1},
        {{DigitIcon(1), DateOf, CmdStep}, true, 2},
        {{DigitIcon(1), DecimalPointIcon, DigitIcon(5), CmdStep}, true, 6},
        {{DigitIcon(1), DateTime, CmdStep}, true, 7},
        {{DigitIcon(1), DigitIcon(2), CmdStep}, false, 0},
        {{MinusOp, CmdStep}, true, 0},
        {{208001, CmdStep}, true, 0},
    };
    for (const Case &c : cases) {
        Install(c.codes);
        // 99 is none of the expected kinds, so a kind of 0 proves that the function wrote it.
        uint8_t kind = 99;
        EXPECT_EQ(ValueFormatKind(kind), c.result) << c.codes[0] << " " << c.codes[1];
        EXPECT_EQ(kind, c.kind) << c.codes[0] << " " << c.codes[1];
        // The function looks ahead and has to put the scanner back, because the caller still reads
        // the value from its first icon.
        EXPECT_EQ(TokenState().ScanPos, 0);
    }
}

TEST_F(ArgumentTextTest, PassConditionOperand_EndsOnTheOperandsLastIcon)
{
    struct Case {
        std::vector<TIconCode> codes;
        // 0 means the operand was passed, 2 that it is incomplete, and 1 that the stack budget is
        // used up.
        uint8_t result;
        // The last icon of the operand itself, not the one after it: 1 < = 2 3 ends at position 4.
        // With -1 the position is not checked.
        int32_t lastPos;
    };
    const std::vector<Case> cases = {
        {{DigitIcon(1), CmdLess, DigitIcon(2), CmdStep}, 0, 2},
        {{DigitIcon(1), CmdLess, CmdEqual, DigitIcon(2), DigitIcon(3), CmdStep}, 0, 4},
        {{DigitIcon(1), CmdLess, CmdStep}, 2, -1},
        {{Area, DigitIcon(4), CmdStep}, 0, 1},
        // An animated item: its number after the head, then an area or another animated item.
        {{AniIDDef, DigitIcon(2), CmdStep}, 0, 1},
        {{AniIDDef, DigitIcon(2), Area, DigitIcon(3), CmdStep}, 0, 3},
        {{AniIDDef, DigitIcon(2), AniIDDef, DigitIcon(5), CmdStep}, 0, 3},
        {{CmdPressed, 201013, CmdStep}, 0, 1},
        {{CmdPressed, CmdStep}, 2, -1},
        {{CmdKey, CmdStep}, 0, 0},
        {{CmdSpeed, CmdStep}, 0, 0},
        // Texts: a text expression, compared with a second one.
        {{209001, CmdEqual, 209002, CmdStep}, 0, 2},
        {{209001, PlusOp, 209002, CmdLess, CmdGreater, 209001, CmdStep}, 0, 5},
        {{209001, CmdStep}, 0, 0},
    };
    for (const Case &c : cases) {
        Install(c.codes);
        EXPECT_EQ(PassConditionOperand(), c.result) << c.codes[0];
        if (c.lastPos >= 0) {
            EXPECT_EQ(TokenState().ScanPos, c.lastPos) << c.codes[0];
        }
    }
    Install({DigitIcon(1), CmdStep});
    // Imitates nesting that has reached the limit, so the function must return at once instead of
    // descending further.
    StackBudget().Depth = StackBudget().Limit;
    EXPECT_EQ(PassConditionOperand(), 1);
    // The budget is shared state, so it is released again for whatever runs next.
    StackBudget().Depth = 0;
}

TEST_F(ArgumentTextTest, IsNumberLikeToken_DigitsInputAndNumericVariables)
{
    // A decimal point or an exponent alone does not count as number-like, although both occur
    // inside numbers. Keyboard input and the 203 variable do count, the 208 one does not.
    const std::vector<std::pair<TIconCode, bool>> cases = {
        {DigitIcon(3), true}, {DecimalPointIcon, false}, {ExponentIcon, false}, {CmdKbdInput, true},
        {203001, true},   {208001, false}, {CmdStep, false},
    };
    for (const auto &[code, expected] : cases) {
        Install({code, CmdStep});
        // Loads the icon into TokenCode, which the next line passes on.
        ScanIcon();
        EXPECT_EQ(IsNumberLikeToken(TokenState().TokenCode), expected) << code;
    }
}

} // namespace
} // namespace tamrie

namespace tamrie {
namespace {

struct AssignmentTextTest : ArgumentTextTest {
    AssignmentTextTest()
    {
        // Short names keep the expected texts readable. Entry 144 of bank 203 is a point and is
        // shown as "XY p", and bank 209 holds texts.
        Document().IconNames.entry(203, 1).text = "a";
        Document().IconNames.entry(203, 2).text = "b";
        Document().IconNames.entry(203, 144).text = "p";
        Document().IconNames.entry(209, 1).text = "t";
    }
};

TEST_F(AssignmentTextTest, AssignmentStatementText_Forms)
{
    struct Case {
        std::vector<TIconCode> codes;
        std::string text;
        bool bad;
    };
    // Increase, decrease and an operator before the equals sign are written out in full, with 1 as
    // the value when none follows: a = a + 1. A missing value after a plain assignment shows
    // question marks without counting as a fault, but a missing assignment sign is one.
    const std::vector<Case> cases = {
        {{203001, AssignOp, DigitIcon(5), CmdStep}, "a = 5", false},
        {{203001, AssignOp, CmdStep}, "a = ???", false},
        {{203001, IncreaseOp, CmdStep}, "a = a + 1", false},
        {{203001, DecreaseOp, DigitIcon(2), CmdStep}, "a = a - 2", false},
        {{203001, PlusOp, AssignOp, CmdStep}, "a = a + 1", false},
        {{203001, TimesOp, AssignOp, DigitIcon(3), CmdStep}, "a = a * 3", false},
        {{203001, 203002, AssignOp, DigitIcon(1), CmdStep}, "a, b = 1", false},
        {{203001, CmdInterval, 203002, AssignOp, DigitIcon(1), CmdStep}, "a....b = 1", false},
        {{203001, PlusOp, DigitIcon(3), CmdStep}, "???", true},
        {{203001, CmdStep}, "???", true},
        // The value is read for the last target's kind: a point wants two values.
        {{203001, 203144, AssignOp, DigitIcon(1), CmdStep}, "??? = ???", true},
        // Characters of a text variable: one, a range, and an index left open.
        {{209001, IndexOpen, DigitIcon(2), IndexClose, AssignOp, DigitIcon(1), CmdStep}, "t[2] = 1", false},
        {{209001, IndexOpen, DigitIcon(2), CmdInterval, DigitIcon(4), IndexClose, AssignOp, DigitIcon(1), CmdStep},
         "t[2....4] = 1", false},
        {{209001, IndexOpen, DigitIcon(2), AssignOp, DigitIcon(1), CmdStep}, "t??? = 1", true},
    };
    for (const Case &c : cases) {
        Install(c.codes);
        ShortString text;
        AssignmentStatementText(text);
        EXPECT_EQ(text.str(), c.text) << c.text;
        // Tells whether a fault was recorded, not where.
        EXPECT_EQ(TokenState().FirstBadPos >= 0, c.bad) << c.text;
    }
}

// The return value is the number of values the target wants: 1 for a number, 2 for a point, 0 when
// there is no target. The scanner is left on the assignment sign.
TEST_F(AssignmentTextTest, AssignmentTargetsText_KindsAndRanges)
{
    // The range has no upper end. It is accepted here and reported through TargetEndsWithRange.
    Install({203001, CmdInterval, AssignOp});
    ShortString text;
    EXPECT_EQ(AssignmentTargetsText(text, true), 1);
    EXPECT_TRUE(TokenState().TargetEndsWithRange);
    EXPECT_EQ(TokenState().ScanPos, 2);

    Install({203144, AssignOp});
    EXPECT_EQ(AssignmentTargetsText(text, true), 2);
    EXPECT_EQ(text, "XY p");
    // The call before left this flag true, so the check also shows that each call sets it afresh.
    EXPECT_FALSE(TokenState().TargetEndsWithRange);

    Install({AssignOp});
    EXPECT_EQ(AssignmentTargetsText(text, true), 0);
    EXPECT_TRUE(TokenState().TargetEndsWithRange);
}

} // namespace
} // namespace tamrie
