#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document.h"
#include "core/ui_text.h"
#include "language/number_text.h"
#include "language/scanner.h"
#include "core/token_state.h"
#include "support/program_builder.h"

namespace tamrie {
namespace {

struct ScannerTest : ::testing::Test {
    TCurrent<TDocument>::Scoped doc;
    TCurrent<TTokenState>::Scoped tokens;

    void ScanAt(int pos)
    {
        TokenState().ScanPos = pos;
        ScanIcon();
    }
};

struct ClassCase {
    TIconCode code;
    TIconCode token;
    int tokenClass;
};

TEST_F(ScannerTest, ScanIcon_ClassifiesEachCodeRange)
{
    const std::vector<ClassCase> cases = {
        {Digit(0), Digit(0), 0},          {Digit(9), Digit(9), 0},
        {200131, 200131, 0},              {200132, 200132, 0},
        {200034, 200034, 1},              {200036, 200036, 1},
        {200291, 200291, 1},              {200010, 200010, 2},
        {200147, 200147, 2},              {201001, 201001, 2},
        {201071, 201071, 2},              {201072, 201072, 4},
        {200001, 200001, 3},              {201000, 201000, 3},
        {200246, 200246, 3},              {5012, 5012, 4},
        {200006, 200006, 4},              {200209, 200209, 4},
        {200040, 200040, 6},              {203149, 203149, 6},
        {203144, 203144, 6},              {203012, 203012, 15},
        {202001, 202001, 15},             {299010, 299010, 15},
        {209012, 209012, 21},             {208001, 208001, 21},
        {200015, 200015, 7},              {200144, 200144, 7},
        {300005, 200015, 7},              {309999, 200015, 7},
        {200031, 200031, 8},              {200098, 200098, 8},
        {200035, 200035, 10},             {200013, 200013, 12},
        {200068, 200068, 13},             {200069, 200069, 14},
        {200052, 200052, 15},             {200133, 200133, 15},
        {200142, 200142, 22},             {200039, 200039, 22},
        {200244, 200244, 22},             {200082, 200082, 19},
        {200084, 200084, 19},             {200116, 200116, 21},
        {200146, 200146, 21},             {200060, 200060, 15},
        // The top byte holds editor flags and takes no part.
        {0x01000000 | 200068, 200068, 13},
    };
    for (const ClassCase &c : cases) {
        ProgramBuilder().add(c.code).install();
        ScanAt(0);
        EXPECT_EQ(TokenState().TokenCode, c.token) << c.code;
        EXPECT_EQ(TokenState().TokenClass, c.tokenClass) << c.code;
        EXPECT_EQ(TokenState().ScanPos, 0);
    }
}

TEST_F(ScannerTest, ScanIcon_LiteralClassFollowsFirstCharacter)
{
    struct Case {
        std::string text;
        TIconCode token;
        int tokenClass;
    };
    const std::vector<Case> cases = {
        {"", 200013, 3},       {"#5", 200013, 0},    {"\"abc", 200013, 21},
        {"R255", 200246, 3},   {"C1", 200246, 3},    {"T0", 200246, 3},
        {"r255", 200247, 3},   {"c1", 200247, 3},    {"t0", 200247, 3},
    };
    for (const Case &c : cases) {
        ProgramBuilder().literal(c.text).install();
        ScanAt(0);
        EXPECT_EQ(TokenState().TokenCode, c.token) << c.text;
        EXPECT_EQ(TokenState().TokenClass, c.tokenClass) << c.text;
    }
}

TEST_F(ScannerTest, ScanIcon_LiteralWithoutTextEntryIsEmpty)
{
    ProgramBuilder().add(310077).install();
    ScanAt(0);
    EXPECT_EQ(TokenState().TokenCode, 200013);
    EXPECT_EQ(TokenState().TokenClass, 3);
}

TEST_F(ScannerTest, ScanIcon_KeyboardInputLooksOneAhead)
{
    ProgramBuilder().add({200060, 200146, 200060, Digit(1), 200060}).install();
    ScanAt(0);
    EXPECT_EQ(TokenState().TokenCode, 200060);
    EXPECT_EQ(TokenState().TokenClass, 21);
    EXPECT_EQ(TokenState().ScanPos, 0);
    ScanAt(2);
    EXPECT_EQ(TokenState().TokenClass, 15);
    EXPECT_EQ(TokenState().ScanPos, 2);
    ScanAt(4); // at the end of the program: nothing ahead
    EXPECT_EQ(TokenState().TokenCode, 200060);
    EXPECT_EQ(TokenState().TokenClass, 15);
    EXPECT_EQ(TokenState().ScanPos, 4);
}

TEST_F(ScannerTest, ScanIcon_OutsideProgramIsEnd)
{
    ProgramBuilder().add({Digit(1), Digit(2)}).install();
    for (int pos : {-1, 2, 100000, -100000}) {
        ScanAt(pos);
        EXPECT_EQ(TokenState().TokenCode, 0) << pos;
        EXPECT_EQ(TokenState().TokenClass, 9) << pos;
    }
}

TEST_F(ScannerTest, ScanAccept_StepsOnlyOverTheGivenCode)
{
    ProgramBuilder().add({200110, Digit(4)}).install();
    TokenState().ScanPos = 0;
    EXPECT_FALSE(ScanAccept(200042));
    EXPECT_EQ(TokenState().ScanPos, 0);
    EXPECT_TRUE(ScanAccept(200110));
    EXPECT_EQ(TokenState().ScanPos, 1);
    EXPECT_EQ(TokenState().TokenCode, Digit(4));
}

TEST_F(ScannerTest, ReadNumberIcons_Table)
{
    struct Case {
        std::vector<TIconCode> codes;
        int32_t number;
        int kind;
        int endPos;
    };
    const std::vector<Case> cases = {
        {{Digit(1), Digit(2), 200131, Digit(5)}, 12, 3, 3},
        {{Digit(4), Digit(2), 200001}, 42, 0, 1},
        {{Digit(2), 200132, Digit(3)}, 2000, 3, 2},
        {{Digit(5), 200132, 200043, Digit(1)}, 0, 3, 3},
        {{Digit(1), 200132, Digit(9), Digit(9), Digit(9)}, 0, 2, 4},
        // The low 32 bits of a whole number that fits 64 bits; 0 for one that does not.
        {{Digit(5), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0)}, 705032704, 0, 9},
        {{Digit(1), 200132, Digit(1), Digit(9)}, 0, 3, 3},
        {{200001}, 0, 0, -1},
    };
    for (const Case &c : cases) {
        ProgramBuilder b;
        for (TIconCode code : c.codes)
            b.add(code);
        b.install();
        TokenState().ScanPos = 0;
        int32_t number = -7;
        EXPECT_EQ(ReadNumberIcons(number), c.kind) << c.codes.size();
        EXPECT_EQ(number, c.number) << c.codes.size();
        EXPECT_EQ(TokenState().ScanPos, c.endPos) << c.codes.size();
    }
}

TEST_F(ScannerTest, ReadNumberIcons_LiteralIsParsedWithoutItsMarker)
{
    struct Case {
        std::string text;
        int32_t number;
        int kind;
    };
    const std::vector<Case> cases = {
        {"#17", 17, 0}, {"#-3", -3, 0}, {"#2.5", 2, 15}, {".5", 0, 3}, {"", 0, 1}, {"#1x", 0, 2},
    };
    for (const Case &c : cases) {
        ProgramBuilder().literal(c.text).install();
        TokenState().ScanPos = 0;
        int32_t number = -7;
        EXPECT_EQ(ReadNumberIcons(number), c.kind) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
        EXPECT_EQ(TokenState().ScanPos, 0) << c.text;
    }
}

TEST_F(ScannerTest, ScanConstantNumber_DigitsConstantsAndDefault)
{
    Document().IconNames.entry(202, 7).text = ShortString("sto=100");
    ProgramBuilder().add({Digit(3), Digit(9), 202007, 200001}).install();
    TokenState().ScanPos = 0;
    int32_t value = 0;
    EXPECT_EQ(ScanConstantNumber(value, 5), 0);
    EXPECT_EQ(value, 39);
    EXPECT_EQ(TokenState().ScanPos, 2);
    EXPECT_EQ(ScanConstantNumber(value, 5), 0);
    EXPECT_EQ(value, 100);
    EXPECT_EQ(TokenState().ScanPos, 3);
    EXPECT_EQ(ScanConstantNumber(value, 5), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(TokenState().ScanPos, 3);
}

TEST_F(ScannerTest, ScanConstantNumber_BadNumberRestoresPosition)
{
    ProgramBuilder().literal("#12ab").add(200001).install();
    TokenState().ScanPos = 0;
    int32_t value = 0;
    EXPECT_EQ(ScanConstantNumber(value, 5), 2);
    EXPECT_EQ(TokenState().ScanPos, 0);
}

TEST_F(ScannerTest, ScanCoordinateModifiers_ReadsAxesAndPairs)
{
    // X 3 y 40 then a command that ends the modifiers.
    ProgramBuilder().add({200040, Digit(3), 200075, Digit(4), Digit(0), 200001}).install();
    TokenState().ScanPos = 0;
    int32_t point[2] = {-1, -1};
    uint8_t cells[2] = {9, 9};
    int32_t mask = 0;
    uint8_t axes = 0;
    ScanCoordinateModifiers(point, cells, mask, false, axes);
    EXPECT_EQ(point[0], 3);
    EXPECT_EQ(point[1], 40);
    EXPECT_EQ(cells[0], 1);
    EXPECT_EQ(cells[1], 0);
    EXPECT_EQ(mask, 0xC00);
    EXPECT_EQ(axes, 3);
    EXPECT_EQ(TokenState().ScanPos, 5);

    // XY 1 , 2 for a size.
    ProgramBuilder().add({200101, Digit(1), 200110, Digit(2)}).install();
    TokenState().ScanPos = 0;
    mask = 0;
    axes = 0;
    ScanCoordinateModifiers(point, cells, mask, true, axes);
    EXPECT_EQ(point[0], 1);
    EXPECT_EQ(point[1], 2);
    EXPECT_EQ(cells[0], 1);
    EXPECT_EQ(cells[1], 1);
    EXPECT_EQ(mask, 0x30000);
    EXPECT_EQ(axes, 12);
    EXPECT_EQ(TokenState().ScanPos, 4);
}

TEST_F(ScannerTest, ScanCoordinateModifiers_ModifierWithoutNumberKeepsCoordinate)
{
    ProgramBuilder().add({200074, 200001}).install();
    TokenState().ScanPos = 0;
    int32_t point[2] = {17, 18};
    uint8_t cells[2] = {0, 0};
    int32_t mask = 0;
    uint8_t axes = 0;
    ScanCoordinateModifiers(point, cells, mask, false, axes);
    EXPECT_EQ(point[0], 17);
    EXPECT_EQ(point[1], 18);
    EXPECT_EQ(mask, 0x400);
    EXPECT_EQ(TokenState().ScanPos, 1);
}

TEST_F(ScannerTest, GetCommandWord_ZeroIsTheDigitAndOthersComeFromTheTable)
{
    EXPECT_EQ(GetCommandWord(0), "0");
    EXPECT_EQ(GetCommandWord(1), " ");
    EXPECT_EQ(GetCommandWord(10), " (");
    EXPECT_EQ(GetCommandWord(217), "*10^");
    EXPECT_THROW(GetCommandWord(33), EMissingText);
}

TEST_F(ScannerTest, GetCommandWord_KeepsTheWordsAsWritten)
{
    // Polish words are code page 1250 bytes: compare through the same table lookup of UTF-8.
    EXPECT_EQ(GetCommandWord(287).view(), " bank wybranego pzedmiotu ");
    EXPECT_EQ(GetCommandWord(384).str().size(), std::string("wyczyść stos ").size() - 2);
}

TEST_F(ScannerTest, AreaCoordinatesText_Table)
{
    TAreaRecord &point = Document().Areas[4];
    point.defined = 1;
    point.x1 = 5;
    TAreaRecord &rect = Document().Areas[5];
    rect.defined = 1;
    rect.x1 = 1;
    rect.y1 = -2;
    rect.x2 = 30;
    rect.y2 = 40;
    TokenState().ScanPos = 12;
    EXPECT_EQ(AreaCoordinatesText(5, 0), " (5, )");
    EXPECT_EQ(AreaCoordinatesText(6, 1), " (1,-2,30,40)");
    EXPECT_EQ(AreaCoordinatesText(6, 0), " (1,-2)");
    EXPECT_EQ(TokenState().FirstBadPos, -1);
    EXPECT_EQ(AreaCoordinatesText(7, 0), " (?\?\?)");
    EXPECT_EQ(TokenState().FirstBadPos, -1);
    for (int bad : {0, 201, -5}) {
        TokenState().FirstBadPos = -1;
        EXPECT_EQ(AreaCoordinatesText(bad, 0), " (?\?\?)");
        EXPECT_EQ(TokenState().FirstBadPos, 12);
    }
}

TEST_F(ScannerTest, BracketedCellText_EmptyCellIsMarked)
{
    Document().ResourceTable.cell(2, 3) = ShortString("las.wav");
    EXPECT_EQ(BracketedCellText(2, 3), " (las.wav)");
    EXPECT_EQ(BracketedCellText(2, 4), " (?\?\?)");
    EXPECT_EQ(BracketedCellText(99, 4), " (?\?\?)");
}

TEST_F(ScannerTest, AssignmentOperandText_PlainAssignmentHasNone)
{
    EXPECT_EQ(AssignmentOperandText(85), "???");
    EXPECT_EQ(AssignmentOperandText(94), "1");
    EXPECT_EQ(AssignmentOperandText(95), "1");
    EXPECT_EQ(AssignmentOperandText(42), "1");
}

} // namespace
} // namespace tamrie
