/*
 * Pins how program words are classified by their numeric code, by the text behind them and by
 * their place in the program. Tests that read the program, the text table or the token state first
 * open a scoped fresh one, fill it and then ask the classifiers. The tables list the codes on both
 * sides of each limit, so a shifted range shows up at once.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/token_state.h"

using namespace tamrie;

namespace {

// Replaces the program from index 0. Words beyond the new count are left as they were, so only
// those below count belong to the program. The tests open a scoped document before calling this.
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
    SetProgram({CmdStep, EndOfLine, CmdStep, CmdStep, HelperHeader, CmdStep});
    // Index -1, the place before the first word, counts as a line end. Word 3 ends its line only
    // because a helper header follows, and word 5 because it is the last; the header itself is no
    // end, nor is any index past the program.
    struct { int index; bool end; } cases[] = {
        {-1, true}, {0, false}, {1, true}, {2, false}, {3, true}, {4, false}, {5, true}, {6, false}, {100, false},
    };
    for (auto c : cases)
        EXPECT_EQ(IsLineEnd(c.index), c.end) << c.index;
}

TEST(IconCodes, IsLineEnd_LineSplitEndsLine)
{
    TCurrent<TDocument>::Scoped doc;
    SetProgram({CmdStep, LineSplit, CmdStep});
    EXPECT_TRUE(IsLineEnd(1));
    // Unlike a helper header, a split does not make the word before it a line end; the split is
    // the end itself.
    EXPECT_FALSE(IsLineEnd(0));
}

TEST(IconCodes, RangeClassifiers_Table)
{
    TCurrent<TDocument>::Scoped doc;
    // Comments take 300000 to 309999 and literals start at 310000; both are text. A plain-icon
    // flag lifts the code out of these ranges, so a flagged word is not text here.
    struct {
        TIconCode code;
        bool text, comment, literal;
    } cases[] = {
        {299999, false, false, false},
        {300000, true, true, false},
        {309999, true, true, false},
        {310000, true, false, true},
        {399999, true, false, true},
        {LiteralIcon, false, false, false},
        {PlainIconFlag + 300005, false, false, false},
    };
    for (auto c : cases) {
        EXPECT_EQ(IsTextCode(c.code), c.text) << c.code;
        EXPECT_EQ(IsCommentCode(c.code), c.comment) << c.code;
        EXPECT_EQ(IsLiteralCode(c.code), c.literal) << c.code;
    }
    // The key is the code minus 300000, so comments and literals share one table without
    // overlapping: literal keys begin at 10000.
    EXPECT_EQ(TextKeyOf(310000), 10000);
    EXPECT_EQ(TextKeyOf(300000), 0);
}

TEST(IconCodes, SmallCodeSets_Table)
{
    // Every code of the span is compared with the full list, so a code wrongly added to a set
    // fails just like one left out.
    for (TIconCode c = CommandCodeBase; c < CommandCodeBase + 300; ++c) {
        bool numeral = (c >= DigitZero && c <= DigitNine) || c == DecimalPointIcon || c == ExponentIcon;
        EXPECT_EQ(IsNumeralIcon(c), numeral) << c;
        bool math = c == FceSin || c == FceCos || c == FceAbsValue || c == FceInt || c == FceLn || c == FceReal ||
                    c == MathFunctions || c == FceTan || c == FcePower;
        EXPECT_EQ(IsMathFunctionCode(c), math) << c;
        bool shape = c == ShapeSpray || c == ShapeEllipse || c == ShapeRectangle || c == ShapeLine || c == ShapePoint ||
                     c == ShapeFill;
        EXPECT_EQ(IsShapeCode(c), shape) << c;
        EXPECT_EQ(IsLineBreakCode(c), c == EndOfLine || c == LineSplit) << c;
    }
    for (int bank = 195; bank < 215; ++bank)
        EXPECT_EQ(IsConstantBank(bank), bank == 202 || bank == 205 || bank == 208) << bank;
}

TEST(IconCodes, IsAreaVariableCode_Items149And150OfValueBanks)
{
    // The item alone is not enough: 201149 and 211149 have the right item, but their banks lie
    // outside the range that counts.
    struct { TIconCode code; bool area; } cases[] = {
        {202149, true}, {210150, true}, {205150, true}, {201149, false}, {211149, false}, {202148, false},
    };
    for (auto c : cases)
        EXPECT_EQ(IsAreaVariableCode(c.code), c.area) << c.code;
}

TEST(IconCodes, LiteralTests_ReadTheTextTable)
{
    // The table must be a fresh one, because asking about a literal without text adds an entry to
    // it.
    TCurrent<TDocument>::Scoped doc;
    TextTableEntry(10001).text = "\"Ala";
    TextTableEntry(10002).text = "C4";
    TextTableEntry(10003).text = "c4";
    TextTableEntry(10004).text = ".2.5";
    TextTableEntry(10005).text = "T255";
    // This comment begins with C on purpose: only its code range keeps it from being taken for a
    // text colour.
    TextTableEntry(5).text = "C comment";
    // The first character decides: a quote makes a string, C or T a text colour and c a back
    // colour. Whatever else has text counts as a number with no check of its form, so .2.5 passes,
    // and the colour texts are numbers too.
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
        {LiteralIcon, false, false, false, false, true, false},
        {EmptyField, false, false, false, false, true, false},
        {TextPaletteColour, true, false, false, false, false, false},
        {TextColourLiteral, true, false, false, false, false, true},
        {BackColourLiteral, false, true, false, false, false, false},
    };
    for (auto c : cases) {
        EXPECT_EQ(IsTextColourCode(c.code), c.textColour) << c.code;
        EXPECT_EQ(IsBackColourCode(c.code), c.backColour) << c.code;
        EXPECT_EQ(IsNumberLiteral(c.code), c.number) << c.code;
        EXPECT_EQ(IsStringLiteral(c.code), c.string) << c.code;
        EXPECT_EQ(IsEmptyLiteral(c.code), c.empty) << c.code;
        EXPECT_EQ(IsColourLiteral(c.code), c.colour) << c.code;
    }
    // Key 10009 was never written above; the questions about 310009 created it.
    EXPECT_TRUE(TextTableHas(10009));
}

TEST(IconCodes, LiteralTests_FlaggedWordIsNoLiteralAndMakesNoEntry)
{
    TCurrent<TDocument>::Scoped doc;
    // The flag is not stripped before the range test, so the word is no literal and the table is
    // not touched. Without the flag, 310007 would gain an empty entry.
    EXPECT_FALSE(IsEmptyLiteral(PlainIconFlag + 310007));
    EXPECT_FALSE(IsStringLiteral(PlainIconFlag + 310007));
    EXPECT_EQ(CurrentTextTable().size(), 0u);
}

TEST(IconCodes, EffectiveCommandCode_MasksBeforeTheRangeTest)
{
    // Only the low 24 bits are kept, which turns -1 into 16777215. The ranges are tested after
    // that, so a flagged comment still becomes EndOfLine and a flagged literal LiteralIcon.
    struct { TIconCode code, effective; } cases[] = {
        {PlainIconFlag + 300005, EndOfLine},
        {300005, EndOfLine},
        {310000, LiteralIcon},
        {PlainIconFlag + 310000, LiteralIcon},
        {CmdBeep, CmdBeep},
        {PlainIconFlag + CmdBeep, CmdBeep},
        {5001, 5001},
        {-1, 16777215},
        {PlainIconFlag + 5001, 5001},
    };
    for (auto c : cases)
        EXPECT_EQ(EffectiveCommandCode(c.code), c.effective) << c.code;
    // The plain classifier does not mask, so the two functions differ on the same flagged word.
    EXPECT_FALSE(IsTextCode(PlainIconFlag + 300005));
}

TEST(IconCodes, IsValueStart_ReadsTheTokenState)
{
    TCurrent<TTokenState>::Scoped token;
    // The allow argument matters for a binary operator, which starts a value only when it is true.
    // The unary signs start one even without it, and CmdStep does not even with it.
    struct { int cls; TIconCode code; bool allow, start; } cases[] = {
        {TokenNumberPart, DigitZero, false, true},
        {TokenOpenParen, CmdKbdInput, false, true},
        {TokenNumeric, 202001, false, true},
        {TokenOperator, TimesOp, false, false},
        {TokenOperator, TimesOp, true, true},
        // Class 5 is given to no word: the code alone decides.
        {5, UnaryMinus, false, true},
        {5, UnaryPlus, false, true},
        {5, CmdStep, true, false},
    };
    // One token state serves all rows, so class and code are both set before each call.
    for (auto c : cases) {
        token->TokenClass = c.cls;
        token->TokenCode = c.code;
        EXPECT_EQ(IsValueStart(c.allow), c.start) << c.cls << " " << c.code;
    }
}

TEST(IconCodes, NumeralCharacters_BothWays)
{
    struct { char ch; TIconCode code; } cases[] = {
        {'0', DigitZero}, {'5', DigitFive}, {'9', DigitNine},
        {'-', MinusOp},   {'.', DecimalPointIcon}, {'e', ExponentIcon},
    };
    for (auto c : cases) {
        EXPECT_EQ(CharToNumeralIcon(c.ch), c.code) << c.ch;
        EXPECT_EQ(NumeralIconChar(c.code), c.ch) << c.code;
    }
    // Reading accepts E as well, but writing gives e, so this character does not survive a round
    // trip. A comma is no decimal point: like any other unknown character it becomes LiteralIcon,
    // while unknown icons are written as a space.
    EXPECT_EQ(CharToNumeralIcon('E'), ExponentIcon);
    EXPECT_EQ(CharToNumeralIcon('x'), LiteralIcon);
    EXPECT_EQ(CharToNumeralIcon(','), LiteralIcon);
    EXPECT_EQ(NumeralIconChar(CmdStep), ' ');
    EXPECT_EQ(NumeralIconChar(310000), ' ');
}
