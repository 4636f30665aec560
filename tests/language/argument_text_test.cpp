#include <gtest/gtest.h>

#include <string>
#include <vector>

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

constexpr TIconCode Plus = 200042, Minus = 200043, Stop = 200001, TimeUnit = 200113;

struct ArgumentTextTest : LanguageFixture {
};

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
    TokenState().ScanPos = 4;
    ShortString text;
    MillisecondsText(-5, text);
    EXPECT_EQ(text, "???");
    EXPECT_EQ(TokenState().FirstBadPos, 4);
}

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

TEST_F(ArgumentTextTest, CollapseSpaces_RunsBecomeOneBlank)
{
    ShortString text("  a   b c  ");
    CollapseSpaces(text);
    EXPECT_EQ(text, " a b c ");
}

TEST_F(ArgumentTextTest, VariableNameText_PrefixNameAndValue)
{
    Document().IconNames.entry(203, 1).text = "licznik  krokow";
    Document().IconNames.entry(203, 144).text = "punkt";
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

TEST_F(ArgumentTextTest, NumberedFileText_ProgramNameAndTwoDigits)
{
    ShortString text;
    NumberedFileText(7, ShortString("S"), text);
    EXPECT_EQ(text, " (prog.S07) ");
    Document().ProgramName = "Gra";
    NumberedFileText(42, ShortString("B"), text);
    EXPECT_EQ(text, " (gra.B42) ");
    NumberedFileText(100, ShortString("S"), text);
    EXPECT_EQ(text, "(\?\?\?)");
    NumberedFileText(-1, ShortString("S"), text);
    EXPECT_EQ(text, "(\?\?\?)");
}

TEST_F(ArgumentTextTest, KeyConstantValueText_MouseAndKeys)
{
    const std::vector<std::pair<TIconCode, std::string>> cases = {
        {200102, "76"}, {200103, "77"}, {200104, "78"}, {200106, "0"},
        {200105, " liczba  naciśniętego przycisku myszy "},
        {200147, " liczba  naciśniętego klawisza "},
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
    const std::vector<Case> cases = {
        {{Plus, Plus, Stop}, false, 0},
        {{Digit(1), Digit(2), TimeUnit, Digit(3), Digit(0), Stop}, true, 1},
        {{Digit(1), 200115, Stop}, true, 2},
        {{Digit(1), 200131, Digit(5), Stop}, true, 6},
        {{Digit(1), 200149, Stop}, true, 7},
        {{Digit(1), Digit(2), Stop}, false, 0},
        {{Minus, Stop}, true, 0},
        {{208001, Stop}, true, 0},
    };
    for (const Case &c : cases) {
        Install(c.codes);
        uint8_t kind = 99;
        EXPECT_EQ(ValueFormatKind(kind), c.result) << c.codes[0] << " " << c.codes[1];
        EXPECT_EQ(kind, c.kind) << c.codes[0] << " " << c.codes[1];
        EXPECT_EQ(TokenState().ScanPos, 0);
    }
}

TEST_F(ArgumentTextTest, PassConditionOperand_EndsOnTheOperandsLastIcon)
{
    struct Case {
        std::vector<TIconCode> codes;
        uint8_t result;
        int32_t lastPos;
    };
    const std::vector<Case> cases = {
        {{Digit(1), 200083, Digit(2), Stop}, 0, 2},
        {{Digit(1), 200083, 200082, Digit(2), Digit(3), Stop}, 0, 4},
        {{Digit(1), 200083, Stop}, 2, -1},
        {{200097, Digit(4), Stop}, 0, 1},
        {{200100, 201013, Stop}, 0, 1},
        {{200100, Stop}, 2, -1},
        {{200147, Stop}, 0, 0},
        {{200010, Stop}, 0, 0},
        // Texts: a text expression, compared with a second one.
        {{209001, 200082, 209002, Stop}, 0, 2},
        {{209001, 200042, 209002, 200083, 200084, 209001, Stop}, 0, 5},
        {{209001, Stop}, 0, 0},
    };
    for (const Case &c : cases) {
        Install(c.codes);
        EXPECT_EQ(PassConditionOperand(), c.result) << c.codes[0];
        if (c.lastPos >= 0) {
            EXPECT_EQ(TokenState().ScanPos, c.lastPos) << c.codes[0];
        }
    }
    Install({Digit(1), Stop});
    StackBudget().Depth = StackBudget().Limit;
    EXPECT_EQ(PassConditionOperand(), 1);
    StackBudget().Depth = 0;
}

TEST_F(ArgumentTextTest, IsNumberLikeToken_DigitsInputAndNumericVariables)
{
    const std::vector<std::pair<TIconCode, bool>> cases = {
        {Digit(3), true}, {200131, false}, {200132, false}, {200060, true},
        {203001, true},   {208001, false}, {Stop, false},
    };
    for (const auto &[code, expected] : cases) {
        Install({code, Stop});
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
        Document().IconNames.entry(203, 1).text = "a";
        Document().IconNames.entry(203, 2).text = "b";
        Document().IconNames.entry(203, 144).text = "p";
    }
};

TEST_F(AssignmentTextTest, AssignmentStatementText_Forms)
{
    struct Case {
        std::vector<TIconCode> codes;
        std::string text;
        bool bad;
    };
    const std::vector<Case> cases = {
        {{203001, 200085, Digit(5), Stop}, "a = 5", false},
        {{203001, 200085, Stop}, "a = ???", false},
        {{203001, 200094, Stop}, "a = a + 1", false},
        {{203001, 200095, Digit(2), Stop}, "a = a - 2", false},
        {{203001, Plus, 200085, Stop}, "a = a + 1", false},
        {{203001, 200026, 200085, Digit(3), Stop}, "a = a * 3", false},
        {{203001, 203002, 200085, Digit(1), Stop}, "a, b = 1", false},
        {{203001, 200096, 203002, 200085, Digit(1), Stop}, "a....b = 1", false},
        {{203001, Plus, Digit(3), Stop}, "???", true},
        {{203001, Stop}, "???", true},
        {{203001, 203144, 200085, Digit(1), Stop}, "??? = 1", true},
    };
    for (const Case &c : cases) {
        Install(c.codes);
        ShortString text;
        AssignmentStatementText(text);
        EXPECT_EQ(text.str(), c.text) << c.text;
        EXPECT_EQ(TokenState().FirstBadPos >= 0, c.bad) << c.text;
    }
}

TEST_F(AssignmentTextTest, AssignmentTargetsText_KindsAndRanges)
{
    Install({203001, 200096, 200085});
    ShortString text;
    EXPECT_EQ(AssignmentTargetsText(text, true), 1);
    EXPECT_TRUE(TokenState().TargetEndsWithRange);
    EXPECT_EQ(TokenState().ScanPos, 2);

    Install({203144, 200085});
    EXPECT_EQ(AssignmentTargetsText(text, true), 2);
    EXPECT_EQ(text, "XY p");
    EXPECT_FALSE(TokenState().TargetEndsWithRange);

    Install({200085});
    EXPECT_EQ(AssignmentTargetsText(text, true), 0);
    EXPECT_TRUE(TokenState().TargetEndsWithRange);
}

} // namespace
} // namespace tamrie
