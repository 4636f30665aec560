#include <gtest/gtest.h>

#include <initializer_list>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/token_state.h"

using namespace tamrie;

namespace {

void SetProgram(std::initializer_list<TIconCode> words)
{
    TProgramBuffer &p = ProgramBuffer();
    p.count = 0;
    for (TIconCode w : words)
        p[p.count++] = w;
}

} // namespace

TEST(IconCodes, IsLineEnd_FollowsBreaksLastWordAndHelperHeaders)
{
    TCurrent<TDocument>::Scoped doc;
    // 0: step, 1: end of line, 2: step, 3: step (before a helper header), 4: header, 5: step
    SetProgram({200001, 200015, 200001, 200001, 200047, 200001});
    struct { int index; bool end; } cases[] = {
        {-1, true}, {0, false}, {1, true}, {2, false}, {3, true}, {4, false}, {5, true}, {6, false}, {100, false},
    };
    for (auto c : cases)
        EXPECT_EQ(IsLineEnd(c.index), c.end) << c.index;
}

TEST(IconCodes, IsLineEnd_LineSplitEndsLine)
{
    TCurrent<TDocument>::Scoped doc;
    SetProgram({200001, 200144, 200001});
    EXPECT_TRUE(IsLineEnd(1));
    EXPECT_FALSE(IsLineEnd(0));
}

TEST(IconCodes, RangeClassifiers_Table)
{
    TCurrent<TDocument>::Scoped doc;
    struct {
        TIconCode code;
        bool text, comment, literal;
    } cases[] = {
        {299999, false, false, false},
        {300000, true, true, false},
        {309999, true, true, false},
        {310000, true, false, true},
        {399999, true, false, true},
        {200013, false, false, false},
        {PlainIconFlag + 300005, false, false, false},
    };
    for (auto c : cases) {
        EXPECT_EQ(IsTextCode(c.code), c.text) << c.code;
        EXPECT_EQ(IsCommentCode(c.code), c.comment) << c.code;
        EXPECT_EQ(IsLiteralCode(c.code), c.literal) << c.code;
    }
    EXPECT_EQ(TextKeyOf(310000), 10000);
    EXPECT_EQ(TextKeyOf(300000), 0);
}

TEST(IconCodes, SmallCodeSets_Table)
{
    for (TIconCode c = 200000; c < 200300; ++c) {
        bool numeral = (c >= 200016 && c <= 200025) || c == 200131 || c == 200132;
        EXPECT_EQ(IsNumeralIcon(c), numeral) << c;
        bool math = c == 200133 || c == 200134 || c == 200136 || c == 200138 || c == 200139 || c == 200142 ||
                    c == 200260 || c == 200261 || c == 200262;
        EXPECT_EQ(IsMathFunctionCode(c), math) << c;
        bool shape = c == 200044 || c == 200123 || c == 200125 || c == 200126 || c == 200127 || c == 200128;
        EXPECT_EQ(IsShapeCode(c), shape) << c;
        EXPECT_EQ(IsLineBreakCode(c), c == 200015 || c == 200144) << c;
    }
    for (int bank = 195; bank < 215; ++bank)
        EXPECT_EQ(IsConstantBank(bank), bank == 202 || bank == 205 || bank == 208) << bank;
}

TEST(IconCodes, IsAreaVariableCode_Items149And150OfValueBanks)
{
    struct { TIconCode code; bool area; } cases[] = {
        {202149, true}, {210150, true}, {205150, true}, {201149, false}, {211149, false}, {202148, false},
    };
    for (auto c : cases)
        EXPECT_EQ(IsAreaVariableCode(c.code), c.area) << c.code;
}

TEST(IconCodes, LiteralTests_ReadTheTextTable)
{
    TCurrent<TDocument>::Scoped doc;
    TextTableEntry(10001).text = "\"Ala";
    TextTableEntry(10002).text = "C4";
    TextTableEntry(10003).text = "c4";
    TextTableEntry(10004).text = ".2.5";
    TextTableEntry(10005).text = "T255";
    TextTableEntry(5).text = "C comment";
    struct {
        TIconCode code;
        bool textColour, backColour, number, string, empty, colour;
    } cases[] = {
        {310001, false, false, false, true, false, false},
        {310002, true, false, true, false, false, true},
        {310003, false, true, true, false, false, true},
        {310004, false, false, true, false, false, false},
        {310005, true, false, true, false, false, true},
        {310009, false, false, false, false, true, false}, // no text: an empty one is made
        {300005, false, false, false, false, false, false}, // comments are no literals
        {200013, false, false, false, false, true, false},
        {200201, false, false, false, false, true, false},
        {200078, true, false, false, false, false, false},
        {200246, true, false, false, false, false, true},
        {200247, false, true, false, false, false, false},
    };
    for (auto c : cases) {
        EXPECT_EQ(IsTextColourCode(c.code), c.textColour) << c.code;
        EXPECT_EQ(IsBackColourCode(c.code), c.backColour) << c.code;
        EXPECT_EQ(IsNumberLiteral(c.code), c.number) << c.code;
        EXPECT_EQ(IsStringLiteral(c.code), c.string) << c.code;
        EXPECT_EQ(IsEmptyLiteral(c.code), c.empty) << c.code;
        EXPECT_EQ(IsColourLiteral(c.code), c.colour) << c.code;
    }
    EXPECT_TRUE(TextTableHas(10009));
}

TEST(IconCodes, LiteralTests_FlaggedWordIsNoLiteralAndMakesNoEntry)
{
    TCurrent<TDocument>::Scoped doc;
    EXPECT_FALSE(IsEmptyLiteral(PlainIconFlag + 310007));
    EXPECT_FALSE(IsStringLiteral(PlainIconFlag + 310007));
    EXPECT_EQ(CurrentTextTable().size(), 0u);
}

TEST(IconCodes, EffectiveCommandCode_MasksBeforeTheRangeTest)
{
    struct { TIconCode code, effective; } cases[] = {
        {PlainIconFlag + 300005, 200015},
        {300005, 200015},
        {310000, 200013},
        {PlainIconFlag + 310000, 200013},
        {200030, 200030},
        {PlainIconFlag + 200030, 200030},
        {5001, 5001},
        {-1, 16777215},
        {PlainIconFlag + 5001, 5001},
    };
    for (auto c : cases)
        EXPECT_EQ(EffectiveCommandCode(c.code), c.effective) << c.code;
    EXPECT_FALSE(IsTextCode(PlainIconFlag + 300005));
}

TEST(IconCodes, IsValueStart_ReadsTheTokenState)
{
    TCurrent<TTokenState>::Scoped token;
    struct { int cls; TIconCode code; bool allow, start; } cases[] = {
        {0, 200016, false, true},  {13, 200060, false, true}, {15, 202001, false, true},
        {22, 200026, false, false}, {22, 200026, true, true}, {5, 200222, false, true},
        {5, 200223, false, true},  {5, 200001, true, false},
    };
    for (auto c : cases) {
        token->TokenClass = c.cls;
        token->TokenCode = c.code;
        EXPECT_EQ(IsValueStart(c.allow), c.start) << c.cls << " " << c.code;
    }
}

TEST(IconCodes, NumeralCharacters_BothWays)
{
    struct { char ch; TIconCode code; } cases[] = {
        {'0', 200016}, {'5', 200021}, {'9', 200025}, {'-', 200043}, {'.', 200131}, {'e', 200132},
    };
    for (auto c : cases) {
        EXPECT_EQ(CharToNumeralIcon(c.ch), c.code) << c.ch;
        EXPECT_EQ(NumeralIconChar(c.code), c.ch) << c.code;
    }
    EXPECT_EQ(CharToNumeralIcon('E'), 200132);
    EXPECT_EQ(CharToNumeralIcon('x'), 200013);
    EXPECT_EQ(CharToNumeralIcon(','), 200013);
    EXPECT_EQ(NumeralIconChar(200001), ' ');
    EXPECT_EQ(NumeralIconChar(310000), ' ');
}
