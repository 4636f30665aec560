#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/ui_text.h"
#include "language/number_text.h"
#include "language/scanner.h"
#include "core/token_state.h"
#include "support/program_builder.h"

namespace tamrie {
namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with its own document
// and token state, and areas, names or cells set in one test do not reach the next.
struct ScannerTest : ::testing::Test {
    TCurrent<TDocument>::Scoped doc;
    TCurrent<TTokenState>::Scoped tokens;

    // The program must be installed before this runs. The result is read from TokenCode and
    // TokenClass, and ScanPos should still be pos afterwards.
    void ScanAt(int pos)
    {
        TokenState().ScanPos = pos;
        ScanIcon();
    }
};

struct ClassCase {
    TIconCode code;
    // The code the scanner reports, which can differ from the one installed: 300005 is reported as
    // EndOfLine, and 0x01000000 | ParenOpen as plain ParenOpen.
    TIconCode token;
    int tokenClass;
};

TEST_F(ScannerTest, ScanIcon_ClassifiesEachCodeRange)
{
    // Several rows sit on both sides of a range edge: 201000 is a command, 201001 and 201071 are
    // state queries and 201072 is an item. Within one family the class can change too, as 203012
    // is numeric but 203144 and 203149 are positions. A change to a range test in the scanner
    // should show up at one of these pairs.
    const std::vector<ClassCase> cases = {
        {DigitIcon(0), DigitIcon(0), TokenNumberPart}, {DigitIcon(9), DigitIcon(9), TokenNumberPart},
        {DecimalPointIcon, DecimalPointIcon, TokenNumberPart}, {ExponentIcon, ExponentIcon, TokenNumberPart},
        {CmdIf, CmdIf, TokenConditionHead}, {WhileCycle, WhileCycle, TokenConditionHead},
        {WhileAfterBlock, WhileAfterBlock, TokenConditionHead}, {CmdSpeed, CmdSpeed, TokenStateQuery},
        {CmdKey, CmdKey, TokenStateQuery}, {201001, 201001, TokenStateQuery}, {201071, 201071, TokenStateQuery},
        {201072, 201072, TokenItem}, {CmdStep, CmdStep, TokenCommand}, {201000, 201000, TokenCommand},
        {TextColourLiteral, TextColourLiteral, TokenCommand}, {5012, 5012, TokenItem},
        {CmdTurnEast, CmdTurnEast, TokenItem}, {Objects, Objects, TokenItem}, {CellX, CellX, TokenPosition},
        {203149, 203149, TokenPosition}, {203144, 203144, TokenPosition}, {203012, 203012, TokenNumeric},
        {202001, 202001, TokenNumeric}, {299010, 299010, TokenNumeric}, {209012, 209012, TokenText},
        {208001, 208001, TokenText}, {EndOfLine, EndOfLine, TokenLineEnd}, {LineSplit, LineSplit, TokenLineEnd},
        {300005, EndOfLine, TokenLineEnd}, {309999, EndOfLine, TokenLineEnd},
        {CmdWaitTime, CmdWaitTime, TokenFlowStatement}, {CmdExit, CmdExit, TokenFlowStatement},
        {CmdElse, CmdElse, TokenElse}, {LiteralIcon, LiteralIcon, TokenLiteralCommand},
        {ParenOpen, ParenOpen, TokenOpenParen}, {ParenClose, ParenClose, TokenCloseParen},
        {TamriesDirection, TamriesDirection, TokenNumeric}, {FceSin, FceSin, TokenNumeric},
        {FceReal, FceReal, TokenOperator}, {CmdNot, CmdNot, TokenOperator},
        {ShiftRightLogical, ShiftRightLogical, TokenOperator}, {CmdEqual, CmdEqual, TokenComparison},
        {CmdGreater, CmdGreater, TokenComparison}, {Files, Files, TokenText}, {Num2Str, Num2Str, TokenText},
        {CmdKbdInput, CmdKbdInput, TokenNumeric},
        // The top byte holds editor flags and takes no part.
        {0x01000000 | ParenOpen, ParenOpen, TokenOpenParen},
    };
    for (const ClassCase &c : cases) {
        // A program of a single icon leaves nothing to look ahead to, which is why CmdKbdInput
        // comes out numeric in this table.
        ProgramBuilder().add(c.code).install();
        ScanAt(0);
        EXPECT_EQ(TokenState().TokenCode, c.token) << c.code;
        EXPECT_EQ(TokenState().TokenClass, c.tokenClass) << c.code;
        EXPECT_EQ(TokenState().ScanPos, 0);
    }
}

// The first character decides. "#" makes a number part and a quote makes a text, both still
// reported as LiteralIcon. R, C and T are reported as a colour code instead, and the letter's case
// chooses between text colour (upper) and background colour (lower). An empty literal has no first
// character and falls back to a command.
TEST_F(ScannerTest, ScanIcon_LiteralClassFollowsFirstCharacter)
{
    struct Case {
        std::string text;
        TIconCode token;
        int tokenClass;
    };
    const std::vector<Case> cases = {
        {"", LiteralIcon, TokenCommand},
        {"#5", LiteralIcon, TokenNumberPart},
        {"\"abc", LiteralIcon, TokenText},
        {"R255", TextColourLiteral, TokenCommand},
        {"C1", TextColourLiteral, TokenCommand},
        {"T0", TextColourLiteral, TokenCommand},
        {"r255", BackColourLiteral, TokenCommand},
        {"c1", BackColourLiteral, TokenCommand},
        {"t0", BackColourLiteral, TokenCommand},
    };
    for (const Case &c : cases) {
        ProgramBuilder().literal(c.text).install();
        ScanAt(0);
        EXPECT_EQ(TokenState().TokenCode, c.token) << c.text;
        EXPECT_EQ(TokenState().TokenClass, c.tokenClass) << c.text;
    }
}

// The program is given the code 310077 without any literal being added for it. The result must
// match that of the literal "" in the table above, so a dangling literal code is read as empty
// instead of failing.
TEST_F(ScannerTest, ScanIcon_LiteralWithoutTextEntryIsEmpty)
{
    ProgramBuilder().add(310077).install();
    ScanAt(0);
    EXPECT_EQ(TokenState().TokenCode, LiteralIcon);
    EXPECT_EQ(TokenState().TokenClass, TokenCommand);
}

// CmdKbdInput takes its class from the icon behind it: at 0 that is Num2Str, a text, and at 2 it
// is a digit, so the input counts as numeric.
TEST_F(ScannerTest, ScanIcon_KeyboardInputLooksOneAhead)
{
    ProgramBuilder().add({CmdKbdInput, Num2Str, CmdKbdInput, DigitIcon(1), CmdKbdInput}).install();
    ScanAt(0);
    EXPECT_EQ(TokenState().TokenCode, CmdKbdInput);
    EXPECT_EQ(TokenState().TokenClass, TokenText);
    // The look ahead must leave no trace: had ScanPos or TokenCode stayed on Num2Str, the caller
    // would lose the keyboard icon.
    EXPECT_EQ(TokenState().ScanPos, 0);
    ScanAt(2);
    EXPECT_EQ(TokenState().TokenClass, TokenNumeric);
    EXPECT_EQ(TokenState().ScanPos, 2);
    ScanAt(4); // at the end of the program: nothing ahead
    EXPECT_EQ(TokenState().TokenCode, CmdKbdInput);
    EXPECT_EQ(TokenState().TokenClass, TokenNumeric);
    EXPECT_EQ(TokenState().ScanPos, 4);
}

TEST_F(ScannerTest, ScanIcon_OutsideProgramIsEnd)
{
    ProgramBuilder().add({DigitIcon(1), DigitIcon(2)}).install();
    // With two icons, 2 is the first position behind the program. It and the far values give code
    // 0 and TokenEnd, so callers can scan past either end without a bounds check of their own.
    for (int pos : {-1, 2, 100000, -100000}) {
        ScanAt(pos);
        EXPECT_EQ(TokenState().TokenCode, 0) << pos;
        EXPECT_EQ(TokenState().TokenClass, TokenEnd) << pos;
    }
}

TEST_F(ScannerTest, ScanAccept_StepsOnlyOverTheGivenCode)
{
    ProgramBuilder().add({CommaSeparator, DigitIcon(4)}).install();
    TokenState().ScanPos = 0;
    // No ScanIcon runs before this, so ScanAccept has to look at the icon at ScanPos itself. A
    // mismatch leaves the position alone, which lets a caller try one code after another.
    EXPECT_FALSE(ScanAccept(PlusOp));
    EXPECT_EQ(TokenState().ScanPos, 0);
    EXPECT_TRUE(ScanAccept(CommaSeparator));
    EXPECT_EQ(TokenState().ScanPos, 1);
    // After a match the next icon is already scanned, so the caller can go on with TokenCode
    // directly.
    EXPECT_EQ(TokenState().TokenCode, DigitIcon(4));
}

TEST_F(ScannerTest, ReadNumberIcons_Table)
{
    struct Case {
        std::vector<TIconCode> codes;
        // The whole part, cut toward zero: 12.5 gives 12 and 5e-1 gives 0.
        int32_t number;
        // In these rows a whole number gives 0, one with a fraction or exponent gives 3, and
        // 1e999, too large for a double, gives 2. A program with no number at all also gives 0, so
        // kind alone doesn't tell whether anything was read.
        int kind;
        // The position of the last icon that belongs to the number, not the one behind it: "42"
        // followed by a command ends at 1. With no number it is the start minus one, hence -1, so
        // stepping on by one is right in both cases.
        int endPos;
    };
    // Ten icons make 5000000000, which is reported as 5000000000 - 4294967296 = 705032704. 1e19
    // exceeds the 64-bit signed limit of about 9.22e18 and gives 0.
    const std::vector<Case> cases = {
        {{DigitIcon(1), DigitIcon(2), DecimalPointIcon, DigitIcon(5)}, 12, 3, 3},
        {{DigitIcon(4), DigitIcon(2), CmdStep}, 42, 0, 1},
        {{DigitIcon(2), ExponentIcon, DigitIcon(3)}, 2000, 3, 2},
        {{DigitIcon(5), ExponentIcon, MinusOp, DigitIcon(1)}, 0, 3, 3},
        {{DigitIcon(1), ExponentIcon, DigitIcon(9), DigitIcon(9), DigitIcon(9)}, 0, 2, 4},
        // The low 32 bits of a whole number that fits 64 bits; 0 for one that does not.
        {{DigitIcon(5), DigitIcon(0), DigitIcon(0), DigitIcon(0), DigitIcon(0), DigitIcon(0), DigitIcon(0),
          DigitIcon(0), DigitIcon(0), DigitIcon(0)},
         705032704, 0, 9},
        {{DigitIcon(1), ExponentIcon, DigitIcon(1), DigitIcon(9)}, 0, 3, 3},
        {{CmdStep}, 0, 0, -1},
    };
    for (const Case &c : cases) {
        ProgramBuilder b;
        for (TIconCode code : c.codes)
            b.add(code);
        b.install();
        TokenState().ScanPos = 0;
        // No row expects -7, so the comparison also shows that number is written in every case,
        // the failing ones included.
        int32_t number = -7;
        EXPECT_EQ(ReadNumberIcons(number), c.kind) << c.codes.size();
        EXPECT_EQ(number, c.number) << c.codes.size();
        EXPECT_EQ(TokenState().ScanPos, c.endPos) << c.codes.size();
    }
}

// The marker is the "#" and nothing else: ".5" keeps its first character and gives 0 with kind 3,
// where dropping the point would have made it 5. The kinds are not quite those of digit icons, as
// "#2.5" gives 15 while 12.5 built from icons gives 3.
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
        // A literal is a single icon, so its last icon is also its first and the position stays at
        // 0, whether the text parses or not.
        EXPECT_EQ(TokenState().ScanPos, 0) << c.text;
    }
}

TEST_F(ScannerTest, ScanConstantNumber_DigitsConstantsAndDefault)
{
    // The code 202007 looks up entry (202, 7), and its value is the part of that name behind "=",
    // here 100. The name has to be in place before the scan.
    Document().IconNames.entry(202, 7).text = ShortString("sto=100");
    ProgramBuilder().add({DigitIcon(3), DigitIcon(9), 202007, CmdStep}).install();
    TokenState().ScanPos = 0;
    int32_t value = 0;
    EXPECT_EQ(ScanConstantNumber(value, 5), 0);
    EXPECT_EQ(value, 39);
    // Unlike ReadNumberIcons, this stops behind the number: the digits at 0 and 1 leave ScanPos at
    // 2, on the constant, ready for the next call.
    EXPECT_EQ(TokenState().ScanPos, 2);
    EXPECT_EQ(ScanConstantNumber(value, 5), 0);
    EXPECT_EQ(value, 100);
    EXPECT_EQ(TokenState().ScanPos, 3);
    EXPECT_EQ(ScanConstantNumber(value, 5), 0);
    // CmdStep is no number, so the default 5 is stored and the position stays on the command. The
    // return value is 0 as for a number that was read.
    EXPECT_EQ(value, 5);
    EXPECT_EQ(TokenState().ScanPos, 3);
}

// "#12ab" starts like a number but doesn't parse. The error code is returned and ScanPos goes back
// to the literal, so the caller can still mark or reread it.
TEST_F(ScannerTest, ScanConstantNumber_BadNumberRestoresPosition)
{
    ProgramBuilder().literal("#12ab").add(CmdStep).install();
    TokenState().ScanPos = 0;
    int32_t value = 0;
    EXPECT_EQ(ScanConstantNumber(value, 5), 2);
    EXPECT_EQ(TokenState().ScanPos, 0);
}

TEST_F(ScannerTest, ScanCoordinateModifiers_ReadsAxesAndPairs)
{
    // X 3 y 40 then a command that ends the modifiers.
    ProgramBuilder().add({CellX, DigitIcon(3), PixelY, DigitIcon(4), DigitIcon(0), CmdStep}).install();
    TokenState().ScanPos = 0;
    int32_t point[2] = {-1, -1};
    // Neither 0 nor 1, so the checks below show that both entries were written: 1 for a cell
    // coordinate, 0 for a pixel one.
    uint8_t cells[2] = {9, 9};
    int32_t mask = 0;
    uint8_t axes = 0;
    ScanCoordinateModifiers(point, cells, mask, false, axes);
    EXPECT_EQ(point[0], 3);
    EXPECT_EQ(point[1], 40);
    EXPECT_EQ(cells[0], 1);
    EXPECT_EQ(cells[1], 0);
    // 0x400 for X and 0x800 for Y, joined. The X bit alone appears in the next test.
    EXPECT_EQ(mask, 0xC00);
    EXPECT_EQ(axes, 3);
    // The scan stops on CmdStep, which it leaves for the caller.
    EXPECT_EQ(TokenState().ScanPos, 5);

    // XY 1 , 2 for a size.
    ProgramBuilder().add({CellsPrefix, DigitIcon(1), CommaSeparator, DigitIcon(2)}).install();
    TokenState().ScanPos = 0;
    // Mask and axes are cleared so that the bits checked below come from the second call alone.
    mask = 0;
    axes = 0;
    ScanCoordinateModifiers(point, cells, mask, true, axes);
    EXPECT_EQ(point[0], 1);
    EXPECT_EQ(point[1], 2);
    EXPECT_EQ(cells[0], 1);
    EXPECT_EQ(cells[1], 1);
    // For a size the two coordinates set other mask bits, 0x10000 and 0x20000, and axes gives 12,
    // the earlier 3 moved up by two bits. Position and size flags can therefore share one mask
    // without clashing.
    EXPECT_EQ(mask, 0x30000);
    EXPECT_EQ(axes, 12);
    EXPECT_EQ(TokenState().ScanPos, 4);
}

// The modifier sets its mask bit and is stepped over although no number follows, while the point
// keeps its old value. A set bit in the mask is thus no proof that the coordinate was changed, and
// the caller must give point a sensible value beforehand.
TEST_F(ScannerTest, ScanCoordinateModifiers_ModifierWithoutNumberKeepsCoordinate)
{
    ProgramBuilder().add({PixelX, CmdStep}).install();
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
    // A number without a word throws instead of giving an empty text, so a wrong word number does
    // not pass unnoticed.
    EXPECT_THROW(GetCommandWord(33), EMissingText);
}

TEST_F(ScannerTest, GetCommandWord_KeepsTheWordsAsWritten)
{
    // Polish words are code page 1250 bytes: compare through the same table lookup of UTF-8.
    EXPECT_EQ(GetCommandWord(287).view(), " bank wybranego pzedmiotu ");
    // The two accented letters take two bytes each in UTF-8 but one in code page 1250, so the
    // stored word is 15 - 2 = 13 bytes long.
    EXPECT_EQ(GetCommandWord(384).str().size(), std::string("wyczyść stos ").size() - 2);
}

TEST_F(ScannerTest, AreaCoordinatesText_Table)
{
    // Area numbers count from 1 and the array from 0: area 5 is Areas[4].
    TAreaRecord &point = Document().Areas[4];
    point.defined = 1;
    point.x1 = 5;
    TAreaRecord &rect = Document().Areas[5];
    rect.defined = 1;
    rect.x1 = 1;
    rect.y1 = -2;
    rect.x2 = 30;
    rect.y2 = 40;
    // Any recognisable position will do: it is what FirstBadPos must show once a bad area number
    // is met.
    TokenState().ScanPos = 12;
    EXPECT_EQ(AreaCoordinatesText(5, 0), " (5, )");
    // The second argument asks for both corners; with 0 the same area shows its first pair only.
    EXPECT_EQ(AreaCoordinatesText(6, 1), " (1,-2,30,40)");
    EXPECT_EQ(AreaCoordinatesText(6, 0), " (1,-2)");
    EXPECT_EQ(TokenState().FirstBadPos, -1);
    EXPECT_EQ(AreaCoordinatesText(7, 0), " (?\?\?)");
    EXPECT_EQ(TokenState().FirstBadPos, -1);
    for (int bad : {0, 201, -5}) {
        // Cleared for each number, so that every bad one is seen to set the mark itself.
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
    // A column outside the table gives the same text as an empty cell, so callers need not check
    // the range first.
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
