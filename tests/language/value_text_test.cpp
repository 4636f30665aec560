#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document.h"
#include "core/shared_helpers.h"
#include "core/ui_text.h"
#include "language/argument_text.h"
#include "language/describer.h"
#include "language/evaluation_errors.h"
#include "language/operand_reader.h"
#include "language/scanner.h"
#include "language/stack_guard.h"
#include "core/token_state.h"
#include "language/value_reader.h"
#include "language/value_text.h"
#include "operand_reader_double.h"
#include "platform/codepage.h"
#include "support/program_builder.h"
#include "language_fixture.h"

namespace tamrie {
namespace {

constexpr TIconCode Plus = 200042, And = 200037, Open = 200068, Close = 200069, Comma = 200110;
constexpr TIconCode Stop = 200001, VarX = 203001, VarY = 203002, RealFunction = 200137;
constexpr TIconCode TimeUnit = 200113, IndexOpen = 200267, IndexClose = 200268;

struct ValueTextTest : LanguageFixture {
    ValueTextTest()
    {
        Document().IconNames.entry(203, 1).text = "x";
        Document().IconNames.entry(203, 2).text = "y";
    }

    // Reads the value at 0 with ReadValueAt and renders it.
    std::string ReadAndRender(const std::vector<TIconCode> &codes)
    {
        Install(codes);
        const TValueKind kind = ReadValueAt(false);
        ShortString text;
        RenderExpressionText(text, kind, 0, TokenState().ScanValue);
        return Utf8(text);
    }
};

TEST_F(ValueTextTest, ReadValueAt_CommandIsNoValue)
{
    Install({Stop, Digit(1)});
    TokenState().ScanValue = 5;
    EXPECT_EQ(ReadValueAt(false), 1);
    EXPECT_EQ(TokenState().ScanPos, 0);
    EXPECT_EQ(TokenState().ScanValue, 0);
}

TEST_F(ValueTextTest, ClassifyValueAt_DigitsAreANumberUnlessATimePartFollows)
{
    Install({Digit(1), Digit(2), Stop});
    EXPECT_EQ(ClassifyValueAt(), 0);
    EXPECT_EQ(TokenState().ScanValue, 12);
    EXPECT_EQ(TokenState().ScanPos, 1);

    Install({Digit(1), Digit(2), TimeUnit, Digit(3), Stop});
    EXPECT_EQ(ClassifyValueAt(), 3);
}

TEST_F(ValueTextTest, ClassifyValueAt_RunPositionIsRestored)
{
    Install({Digit(4), Stop});
    reader.pos = 77;
    reader.itemsLeft = 5;
    EXPECT_EQ(ClassifyValueAt(), 0);
    EXPECT_EQ(reader.pos, 77);
    EXPECT_EQ(reader.itemsLeft, 5);
}

struct ClassifyCase {
    std::vector<TIconCode> codes;
    TValueKind kind;
    int32_t lastPos;
};

TEST_F(ValueTextTest, ClassifyValueAt_WalksOverTheWholeValue)
{
    const std::vector<ClassifyCase> cases = {
        {{VarX, Plus}, 3, 0},
        {{203120, Digit(5), Plus}, 3, 1},
        {{203121, IndexOpen, Digit(1), Comma, Digit(2), IndexClose, Plus}, 3, 5},
        {{203121, IndexOpen, Digit(1), Comma, Digit(2)}, 2, -1},
        {{203121, Plus}, 3, 0},
        {{200091, Digit(3), Stop}, 3, 1},
        {{200052, 200070, Stop}, 3, 1},
        {{200231, 200236, Stop}, 3, 1},
        {{200231, Stop}, 2, 0},
        {{200231, 200061, Digit(2), Stop}, 3, 2},
        {{RealFunction, Digit(1), Stop}, 3, 1},
        {{RealFunction, Open, Digit(1), Stop}, 2, -1},
        {{202003, Stop}, 3, 0},
        {{200112, Digit(1), Digit(2), Stop}, 3, 2},
        {{200112, Open, Digit(1), Stop}, 2, -1},
        {{200112, Digit(1), Comma, Digit(7), Stop}, 3, 3},
        {{200072, VarX, Stop}, 3, 1},
        {{200072, Stop}, 3, 0},
        {{200113, Digit(3), Comma, 200116, Stop}, 3, 3},
    };
    for (const ClassifyCase &c : cases) {
        Install(c.codes);
        EXPECT_EQ(ClassifyValueAt(), c.kind) << c.codes[0];
        if (c.lastPos >= 0) {
            EXPECT_EQ(TokenState().ScanPos, c.lastPos) << c.codes[0];
        }
    }
}

TEST_F(ValueTextTest, RenderExpressionText_ConstantsAndBadValues)
{
    Install({Stop, Stop, Stop}, 2);
    ShortString text;
    RenderExpressionText(text, 0, 0, 7.9);
    EXPECT_EQ(text, "7");
    RenderExpressionText(text, 1, 0, -3.5);
    EXPECT_EQ(text, "-3");
    RenderExpressionText(text, 0, 0, 8589934592.0);
    EXPECT_EQ(text, "8589934592");
    RenderExpressionText(text, 15, 0, 2.5);
    EXPECT_EQ(text, RealToText(2.5));
    EXPECT_EQ(TokenState().FirstBadPos, -1);
    RenderExpressionText(text, 2, 0, 0);
    EXPECT_EQ(text, "???");
    EXPECT_EQ(TokenState().FirstBadPos, 2);
    EXPECT_EQ(TokenState().ScanPos, 2);
}

TEST_F(ValueTextTest, RenderExpressionText_FoldedConstantOfManyDigitsKeepsItsValue)
{
    // 4294967296 * 4 folds to 2^34, beyond 32 bits.
    ProgramBuilder b;
    b.number(4294967296LL).add({200026, Digit(4), Stop}).install();
    TokenState().ScanPos = 0;
    const TValueKind kind = ReadValueAt(false);
    ShortString text;
    RenderExpressionText(text, kind, 0, TokenState().ScanValue);
    EXPECT_EQ(text, "17179869184");
}

struct RenderCase {
    std::vector<TIconCode> codes;
    std::string text;
};

TEST_F(ValueTextTest, RenderExpressionText_IconByIcon)
{
    const std::vector<RenderCase> cases = {
        {{VarX, Plus, Digit(2), Stop}, "x + 2"},
        {{VarX, And, VarY, Stop}, "x &&&& y"},
        {{200053, Stop}, " liczba losowa "},
        {{200070, Stop}, " Tamriego X "},
        {{200052, 200071, Stop}, "Y przed Tamriem"},
        {{200052, Stop}, " kierunek Tamriego "},
        {{200088, 200102, Stop}, " x myszy, kiedy lewy przycisk naciśnięty "},
        {{200284, Stop}, " kod znaku "},
        {{200091, Digit(3), Stop}, "stos 3 "},
        {{203120, Open, Digit(1), Plus, VarY, Close, Stop}, "[(1 + y)]"},
        {{203121, IndexOpen, Digit(1), Comma, Digit(2), IndexClose, Stop}, "[1,2]"},
        {{200112, Digit(1), Stop}, " godziny "},
        {{200114, Digit(0), Stop}, " data "},
        {{200112, Digit(7), Stop}, " czas 7"},
        {{200112, Digit(3), Comma, 200116, Stop}, " sekundy , "},
        // Values whose arguments a describer words.
        {{200059, 200111, Stop}, " przezroczysty kolor "},
        {{200109, Stop}, " najbliższego przedmiotu przed Tamriem "},
        {{200117, Stop}, " czas  na stoperze "},
        {{200149, Stop}, "data i czas "},
        // A condition inside an expression is described, not only stepped over.
        {{Digit(1), Plus, 200054, Stop}, "1 +  dźwięk WAVE gra "},
    };
    for (const RenderCase &c : cases) {
        Document().IconNames.entry(203, 121).text = "";
        EXPECT_EQ(ReadAndRender(c.codes), c.text) << c.codes[0];
    }
}

TEST_F(ValueTextTest, RenderExpressionText_UnclosedIndexListIsBad)
{
    Install({203121, IndexOpen, Digit(1), Stop});
    ShortString text;
    ValueIconNameText(text, 203121);
    EXPECT_EQ(text, "[???]");
    EXPECT_GE(TokenState().FirstBadPos, 0);
}

TEST_F(ValueTextTest, StackGuard_StopsReadingAndRendering)
{
    Install({VarX, Plus, Digit(2), Stop});
    StackBudget().Depth = StackBudget().Limit;
    EXPECT_EQ(ReadValueAt(false), 1);
    TokenState().ScanPos = 3;
    ShortString text("old");
    RenderExpressionText(text, 3, 0, 0);
    EXPECT_TRUE(text.empty());
    StackBudget().Depth = 0;
}

TEST_F(ValueTextTest, RealFunctionText_SelectorNamesTheFunction)
{
    struct Case {
        std::vector<TIconCode> codes;
        std::string text;
        bool bad;
    };
    const std::vector<Case> cases = {
        {{RealFunction, Digit(1), Stop}, "część ułamkowa ()", false},
        {{RealFunction, Digit(1), Digit(1), Stop}, "??? ()", true},
        {{RealFunction, Open, Digit(9), Comma, Digit(3), Close, Stop}, "ustawienie zaokrąglania (.000)", false},
        {{RealFunction, Open, Digit(4), Comma, VarX, Close, Stop}, "zaokrąglenie (x)", false},
        {{RealFunction, 200236, Stop}, " stan Tamriego ", false},
    };
    for (const Case &c : cases) {
        Install(c.codes);
        ShortString text;
        EXPECT_EQ(RealFunctionText(text, true), 3);
        EXPECT_EQ(Utf8(text), c.text);
        EXPECT_EQ(TokenState().FirstBadPos >= 0, c.bad) << c.text;
    }
}

TEST_F(ValueTextTest, CommandNameText_NamesKeysWordsAndVariables)
{
    struct Case {
        TIconCode code;
        std::string text;
    };
    const std::vector<Case> cases = {
        {200150, " przedmiot 200150"},
        {200001, Utf8ToCp1250("idź jedno pole do przodu")},
        {200040, GetUiText(429).str()},
        {200054, GetCommandWord(301).str()},
        {200028, GetCommandWord(294).str()},
        {201001, GetKeyName(0).str()},
        {200102, GetKeyName(75).str()},
        {200147, GetKeyName(69).str()},
        {VarX, "x"},
    };
    for (const Case &c : cases) {
        Install({c.code, Stop});
        ScanIcon();
        ShortString text;
        CommandNameText(text);
        EXPECT_EQ(text.str(), c.text) << c.code;
    }
}

TEST(NumericKinds, HoldsTheKindsThatCarryANumber)
{
    for (int kind = 0; kind < 40; ++kind) {
        const bool expected = kind == 0 || (kind >= 4 && kind <= 16 && kind != 8);
        EXPECT_EQ(NumericKinds(static_cast<TValueKind>(kind)), expected) << kind;
    }
}

} // namespace
} // namespace tamrie
