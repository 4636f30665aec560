// The describers one by one: each case is a small program, the describer that starts on its
// first icon, and the text, the faulty icon and where the describer stops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_name_table.h"
#include "core/resource_table.h"
#include "language/argument_text.h"
#include "language/describers.h"
#include "language/scanner.h"
#include "language/stack_guard.h"
#include "language/statement_text.h"
#include "core/token_state.h"
#include "language/value_text.h"
#include "language_fixture.h"

namespace tamrie {
namespace {

// Bank 209, items 1 and 2, which the fixture names a and b.
constexpr TIconCode TextA = 209001, TextB = 209002;

// Expected texts are put together from the word table by number, so a change in the wording of a
// command word does not break the tests.
std::string W(int n) { return GetCommandWord(n).str(); }

// CommandNameText takes its icon from the token state, so the code is lent to it there and the
// previous token put back afterwards.
std::string Name(TIconCode code)
{
    const TIconCode saved = TokenState().TokenCode;
    TokenState().TokenCode = code;
    ShortString text;
    CommandNameText(text);
    TokenState().TokenCode = saved;
    return text.str();
}

std::string Ms(int32_t milliseconds)
{
    ShortString text;
    MillisecondsText(milliseconds, text);
    return text.str();
}

using TDescriber = std::function<void(ShortString &)>;

// One row of a test: the program, the describer to start on it, and what must come out. The
// describer is a function object, so that calls with different extra arguments fit the same table.
struct Case {
    const char *what;
    std::vector<TIconCode> codes;
    TDescriber describe;
    std::string text;
    // Position of the first faulty icon, or -1. It may lie one past the end: "picture 0" has two
    // icons and reports 2, the place where its number ended.
    int32_t bad;
    // Where ScanPos stands after the call, which is where the caller would go on reading.
    int32_t end;
};

struct DescribersTest : LanguageFixture {
    TCurrent<TStatementTextState>::Scoped render;

    DescribersTest()
    {
        Document().IconNames.entry(209, 1).text = "a";
        Document().IconNames.entry(209, 2).text = "b";
    }

    // Every case gets its own program and a reset scanner, so a fault found in one row cannot show
    // in the next.
    void Check(const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            ProgramBuilder b;
            for (TIconCode code : c.codes)
                b.add(code);
            b.install();
            TokenState().ScanPos = 0;
            TokenState().FirstBadPos = -1;
            // Describers expect their first icon to be loaded in the token state already, so it is
            // scanned before the call.
            ScanIcon();
            ShortString text;
            c.describe(text);
            // The expected text takes the same way through ShortString and Utf8 as the result, so
            // both sides are converted alike.
            EXPECT_EQ(Utf8(text), Utf8(ShortString(c.text))) << c.what;
            EXPECT_EQ(TokenState().FirstBadPos, c.bad) << c.what;
            EXPECT_EQ(TokenState().ScanPos, c.end) << c.what;
        }
    }

    // A case whose program holds one literal after the given icons.
    void CheckWithLiteral(const std::vector<TIconCode> &before, const std::string &literal, TDescriber describe,
                          const std::string &expected, const char *what)
    {
        ProgramBuilder b;
        for (TIconCode code : before)
            b.add(code);
        // A literal is not a single icon code, so it cannot stand in the code list of a Case and
        // is added through the builder. This helper compares the text and leaves the fault and the
        // end unchecked.
        b.literal(literal);
        b.install();
        TokenState().ScanPos = 0;
        TokenState().FirstBadPos = -1;
        ScanIcon();
        ShortString text;
        describe(text);
        EXPECT_EQ(Utf8(text), Utf8(ShortString(expected))) << what;
    }
};

const TDescriber TextExpression = [](ShortString &t) { DescribeTextExpression(t, false, 0); };
// With true as the second argument the expression ends at a plus, for places where the plus
// belongs to something else.
const TDescriber TextExpressionNoPlus = [](ShortString &t) { DescribeTextExpression(t, true, 0); };
// Mode 1 makes a Folders icon end the expression without a fault.
const TDescriber TextExpressionMode1 = [](ShortString &t) { DescribeTextExpression(t, false, 1); };

TEST_F(DescribersTest, TextExpressions_JoinTermsWithPlus)
{
    // Terms are joined with a plus whether or not the program has one between them. An open range
    // gets words 218 and 219 for its missing bounds, but a missing closing bracket spoils the
    // whole term, and the fault is put at position 3, just after the last icon.
    Check({
        {"side by side", {TextA, TextB}, TextExpression, "a + b", -1, 2},
        {"joined by plus", {TextA, PlusOp, TextB}, TextExpression, "a + b", -1, 3},
        {"no plus stops on the plus", {TextA, PlusOp, TextB}, TextExpressionNoPlus, "a", -1, 1},
        {"a folder ends mode 1", {TextA, Folders}, TextExpressionMode1, "a", -1, 1},
        {"range without bounds", {TextA, IndexOpen, CmdInterval, IndexClose}, TextExpression,
         "a [" + W(218) + "...." + W(219) + "]", -1, 4},
        {"range from 2 to 3", {TextA, IndexOpen, DigitIcon(2), CmdInterval, DigitIcon(3), IndexClose}, TextExpression,
         "a [2....3]", -1, 6},
        {"range without its end", {TextA, IndexOpen, DigitIcon(1)}, TextExpression, "???", 3, 3},
        {"no text term", {CmdStep}, TextExpression, "???", 0, 0},
    });
}

TEST_F(DescribersTest, MediaNumbers_NameTheirResourceRow)
{
    // Cell index 0 is row 1, the row a picture icon without a number refers to.
    Document().ResourceTable.cell(ColumnPictures, 0) = "\"las.bmp\"";
    // 0 and 201 are refused, and the fault is reported after the digits: 201 fills positions 1 to
    // 3, so it is 4.
    Check({
        {"picture without number is row 1", {CmdPicture}, TextExpression, W(50) + "1 (\"las.bmp\")", -1, 1},
        {"picture 0", {CmdPicture, DigitIcon(0)}, TextExpression, "???", 2, 2},
        {"picture 201", {CmdPicture, DigitIcon(2), DigitIcon(0), DigitIcon(1)}, TextExpression, "???", 4, 4},
    });
}

TEST_F(DescribersTest, ArgumentLists_FallBackToTheDefault)
{
    // When a value is missing, the default replaces the whole list and not just the gap: 1 alone
    // gives "0", not "1, 0". This is not a fault, and the scanner stays behind what was read.
    const TDescriber twoValues = [](ShortString &t) { DescribeArgumentList(t, 2, ShortString("0")); };
    const TDescriber oneValue = [](ShortString &t) { DescribeArgumentList(t, 1, ShortString("???")); };
    Check({
        {"two values", {DigitIcon(1), CommaSeparator, DigitIcon(2)}, twoValues, "1, 2", -1, 3},
        {"second missing", {DigitIcon(1)}, twoValues, "0", -1, 1},
        {"nothing", {CmdStep}, oneValue, "???", -1, 0},
        {"a text", {TextA}, oneValue, "a", -1, 1},
    });
}

TEST_F(DescribersTest, CommentIcon_GivesItsText)
{
    ProgramBuilder().comment("notatka").add(CmdStep).install();
    // This describer works from ScanPos directly, so no icon is scanned first.
    TokenState().ScanPos = 0;
    ShortString text;
    DescribeCommentIcon(text);
    EXPECT_EQ(text.str(), "notatka");
    EXPECT_EQ(TokenState().ScanPos, 1);
    // The scanner now stands on CmdStep, which is no comment: the text is emptied and the position
    // stays.
    DescribeCommentIcon(text);
    EXPECT_EQ(text.str(), "");
    EXPECT_EQ(TokenState().ScanPos, 1);
}

TEST_F(DescribersTest, ValueFunctions_CheckTheirBrackets)
{
    struct Check3 {
        const char *what;
        std::vector<TIconCode> codes;
        std::function<TValueKind()> check;
        TValueKind kind;
    };
    // KindRunTime means a well-formed call whose value is known when the program runs. A missing
    // closing bracket or a missing argument gives KindBad.
    const std::vector<Check3> cases = {
        {"random closed", {RandomNumber, ParenOpen, DigitIcon(1), CmdInterval, DigitIcon(6), ParenClose},
         CheckRandomValue, KindRunTime},
        {"random open", {RandomNumber, ParenOpen, DigitIcon(1), CmdInterval, DigitIcon(6)}, CheckRandomValue, KindBad},
        {"absolute value after the prefix", {MathFunctions, FceAbsValue, DigitIcon(1)}, CheckMathFunction, KindBad},
        {"power of two arguments", {FcePower, ParenOpen, DigitIcon(2), CommaSeparator, DigitIcon(3), ParenClose},
         CheckMathFunction, KindRunTime},
        {"power without argument", {FcePower}, CheckMathFunction, KindBad},
    };
    for (const Check3 &c : cases) {
        Install(c.codes);
        ScanIcon();
        EXPECT_EQ(c.check(), c.kind) << c.what;
        if (c.kind == KindRunTime) {
            // A good call ends on its own closing bracket, not behind it: six icons end at
            // position 5. For KindBad the position is left open.
            EXPECT_EQ(TokenState().ScanPos, static_cast<int32_t>(c.codes.size()) - 1) << c.what;
        }
    }
}

TEST_F(DescribersTest, StringPosition_StartAndDirection)
{
    const TDescriber position = [](ShortString &t) { DescribeStringPosition(t); };
    const std::string base = W(185) + "a" + W(186) + "b";
    // The third argument is the start and the fourth the direction, where -1 means backwards. A
    // start of 0 is written as a number, while two commas in a row leave the start out and give
    // word 229 instead. The scanner ends on the closing bracket, position 10 of 11 icons in the
    // second case.
    Check({
        {"two texts", {StrPos, ParenOpen, TextA, CommaSeparator, TextB, ParenClose}, position, base, -1, 5},
        {"from 0 backwards",
         {StrPos, ParenOpen, TextA, CommaSeparator, TextB, CommaSeparator, DigitIcon(0), CommaSeparator, UnaryMinus,
          DigitIcon(1), ParenClose},
         position, base + W(187) + "0" + W(188) + W(227), -1, 10},
        {"from the end backwards",
         {StrPos, ParenOpen, TextA, CommaSeparator, TextB, CommaSeparator, CommaSeparator, UnaryMinus, DigitIcon(1),
          ParenClose},
         position, base + W(229) + W(188) + W(227), -1, 9},
    });
}

TEST_F(DescribersTest, OutputFormat_WordsForTheFormat)
{
    ShortString text;
    // A lone quote holds no format characters and is returned as it is.
    DescribeOutputFormat(text, ShortString("\""));
    EXPECT_EQ(text.str(), "\"");
    DescribeOutputFormat(text, ShortString("\">@\""));
    EXPECT_EQ(text.str(), W(220) + ", " + W(150));
    // An unknown character becomes question marks in its place, and the ones after it are still
    // described.
    DescribeOutputFormat(text, ShortString("\"x*\""));
    EXPECT_EQ(text.str(), "???, " + W(157));
}

TEST_F(DescribersTest, Items_AreasAndColours)
{
    const TDescriber item = [](ShortString &t) { DescribeItemReference(t, false); };
    const TDescriber bankItem = [](ShortString &t) { DescribeItemReference(t, true); };
    const TDescriber loadBanks = [](ShortString &t) { DescribeLoadBanksStatement(t); };
    const TDescriber colour = [](ShortString &t) { DescribeColourArgument(t, false); };
    const TDescriber coordinates = [](ShortString &t) { DescribeCoordinatesOf(t); };
    const TDescriber area = [](ShortString &t) { DescribeAreaArgument(t); };
    // Palette colours take their names from bank 202, at 106 plus the colour number, so colour 16
    // is entry 122.
    Document().IconNames.entry(202, 122).text = "szesnasty";
    // Asks for the name in the way it will be shown, since the stored text may be changed on the
    // way.
    const std::string sixteen = IconEntryName(Document().IconNames.entry(202, 122)).str();
    // The same item code gets word 8 or, as a bank, word 286. For loading banks an equals sign
    // alone means the used ones and infinity all of them. Colour 17 has no name and shows question
    // marks without a fault, whereas an area without a number is one.
    Check({
        {"item icon", {12005}, item, W(8) + "12005", -1, 1},
        {"item icon as a bank", {12005}, bankItem, W(286) + "12005", -1, 1},
        {"nearest item", {AnyObject, TamriesDirection}, item, W(358), -1, 2},
        {"item in front", {AnyObject}, item, W(8) + W(13), -1, 1},
        {"a command is no item", {CmdStep}, item, "???", 0, 0},
        {"load used banks", {Objects, CmdEqual}, loadBanks, W(289) + W(291), -1, 2},
        {"load all banks", {Objects, CmdEqual, CmdInfinity}, loadBanks, W(289) + W(290), -1, 3},
        {"load two banks", {Objects, CmdEqual, DigitIcon(3), CommaSeparator, DigitIcon(4)}, loadBanks,
         W(289) + W(284) + "3, " + W(284) + "4", -1, 5},
        {"palette colour 16", {TextPaletteColour, DigitIcon(1), DigitIcon(6)}, colour,
         W(202) + "16 (" + sixteen + ")", -1, 3},
        {"palette colour 17", {TextPaletteColour, DigitIcon(1), DigitIcon(7)}, colour, W(202) + "17 (?\?\?)", -1, 3},
        {"colour by components",
         {TextColourRgb, DigitIcon(1), CommaSeparator, DigitIcon(2), CommaSeparator, DigitIcon(3)}, colour,
         "R:1, G:2, B:3", -1, 6},
        {"animated item's coordinates", {AniIDDef, DigitIcon(3)}, coordinates, W(142) + W(80) + W(1) + "3", -1, 2},
        {"character's coordinates", {CmdTamrie}, coordinates, W(142) + W(81), -1, 1},
        {"area without number", {Area}, area, W(158) + "0 (?\?\?)", 1, 1},
    });
}

TEST_F(DescribersTest, FlowStatements)
{
    const TDescriber times = [](ShortString &t) {
        // The target's text has to be there before the call, because a compound operator repeats
        // it: A with times becomes " = A * ".
        t = "A";
        DescribeAssignmentOperator(t);
    };
    const TDescriber forLoop = [](ShortString &t) { DescribeForStatement(t); };
    const TDescriber caseLine = [](ShortString &t) { DescribeCaseCondition(t); };
    const TDescriber stack = [](ShortString &t) { DescribeStackStatement(t); };
    const TDescriber helper = [](ShortString &t) { DescribeHelperCall(t); };
    Document().IconNames.entry(206, 1).text = "r";
    Document().IconNames.entry(204, 145).text = "p";
    ShortString real, point;
    // Expected names come from the functions that format variable names, so these cases test the
    // statement around the name and not the name itself.
    VariableNameText(real, 1, 206);
    ShortString pointName;
    ValueIconNameText(pointName, 204145);
    // A range is accepted in the case line after <>, but not after a single <, where the describer
    // stops on the interval at position 2. The point in the helper call needs two values; with one
    // it shows question marks, yet no fault is recorded.
    Check({
        {"times assign", {TimesOp, AssignOp}, times, " = A * ", -1, 2},
        {"times without assign", {TimesOp, DigitIcon(1)}, times, "???", 0, 0},
        {"loop over a real variable",
         {ForCycle, 206001, CommaSeparator, DigitIcon(1), CommaSeparator, DigitIcon(5)}, forLoop,
         W(199) + real.str() + W(196) + "1" + W(197) + "5", -1, 6},
        {"loop over a constant", {ForCycle, 202001, DigitIcon(1)}, forLoop, "???", 1, 1},
        {"case range", {CmdLess, CmdGreater, DigitIcon(1), CmdInterval, DigitIcon(5)}, caseLine,
         W(201) + "<>1....5", -1, 5},
        {"case without range", {CmdLess, DigitIcon(1), CmdInterval, DigitIcon(5)}, caseLine, W(201) + "<1", -1, 2},
        {"case without comparison", {DigitIcon(1)}, caseLine, "???", 0, 0},
        {"clear a stack", {Heap, UnaryMinus, DigitIcon(2)}, stack, W(384) + "2", -1, 3},
        {"helper call with a point of one value",
         {CmdCallHelper, DigitIcon(1), ParenOpen, 204145, DigitIcon(3), ParenClose}, helper,
         W(280) + "1 ( " + pointName.str() + " = ??? )", -1, 6},
    });
}

TEST_F(DescribersTest, StackTransfer_JoinsStacksByTheirOperator)
{
    const TDescriber stack = [](ShortString &t) { DescribeStackStatement(t); };
    // The two programs differ in one icon, and so do the texts in one word: 205 for CmdAnd, 206
    // for CmdOr. This pins each operator to its own word.
    Check({
        {"and is the conjunction",
         {Heap, DigitIcon(1), AssignOp, Heap, DigitIcon(2), CmdAnd, Heap, DigitIcon(3)}, stack,
         W(169) + "1 = " + W(169) + "2" + W(205) + W(169) + "3", -1, 8},
        {"or is the alternative",
         {Heap, DigitIcon(1), AssignOp, Heap, DigitIcon(2), CmdOr, Heap, DigitIcon(3)}, stack,
         W(169) + "1 = " + W(169) + "2" + W(206) + W(169) + "3", -1, 8},
    });
}

TEST_F(DescribersTest, Conditions)
{
    const TDescriber condition = [](ShortString &t) { DescribeCondition(t, ProgramBuffer().count); };
    // An item standing alone as a condition is described as being in front, with word 13 after its
    // number.
    Check({
        {"key by its number", {CmdKey, ParenOpen, DigitIcon(6), DigitIcon(5), ParenClose}, condition,
         W(383) + "65 ", -1, 5},
        {"wave plays", {MediaWave}, condition, W(271), -1, 1},
        {"turn is a compass name", {CmdTurnEast}, condition, W(37), -1, 1},
        {"item in front", {12005}, condition, W(8) + "12005" + W(13), -1, 1},
        {"number compared", {DigitIcon(1), CmdEqual, DigitIcon(2)}, condition, "1=2", -1, 3},
    });
    // With the budget used up the describer writes "exitted" and returns before reading an icon,
    // so the position stays 0.
    StackBudget().Depth = StackBudget().Limit;
    Install({MediaWave});
    ShortString text;
    DescribeCondition(text, 1);
    EXPECT_EQ(text.str(), "exitted");
    EXPECT_EQ(TokenState().ScanPos, 0);
}

TEST_F(DescribersTest, FindBlockPartner_PairsNestedBlocks)
{
    struct Case {
        std::vector<TIconCode> codes;
        int32_t pos;
        int32_t partner;
    };
    // The search works in both directions, from 0 to 3 and from 3 back to 0. A block icon without
    // a partner, or inside a comment, gives its own position. A line comment ends at EndOfLine, so
    // the block at 3 pairs with 4 again.
    const std::vector<Case> cases = {
        {{BlockOpen, BlockOpen, BlockClose, BlockClose}, 0, 3},
        {{BlockOpen, BlockOpen, BlockClose, BlockClose}, 1, 2},
        {{BlockOpen, BlockOpen, BlockClose, BlockClose}, 2, 1},
        {{BlockOpen, BlockOpen, BlockClose, BlockClose}, 3, 0},
        {{BlockCommentBegin, BlockOpen, BlockCommentEnd, BlockClose}, 1, 1},
        {{LineCommentIcon, BlockOpen, EndOfLine, BlockOpen, BlockClose}, 1, 1},
        {{LineCommentIcon, BlockOpen, EndOfLine, BlockOpen, BlockClose}, 3, 4},
        {{BlockOpen}, 0, 0},
    };
    for (const Case &c : cases) {
        Install(c.codes);
        EXPECT_EQ(FindBlockPartner(c.pos), c.partner) << c.pos;
    }
    // 201 openings and one closing: the closing belongs to the innermost block, so the first has
    // no partner and gives its own position 0.
    std::vector<TIconCode> deep(201, BlockOpen);
    deep.push_back(BlockClose);
    Install(deep);
    EXPECT_EQ(FindBlockPartner(0), 0);
}

TEST_F(DescribersTest, FilesStatements)
{
    const TDescriber files = [](ShortString &t) { DescribeFilesStatement(t); };
    const TDescriber cell = [](ShortString &t) { DescribeTableCell(t); };
    // Cell index 2 is row 3, the row that the table cell case asks for.
    Document().ResourceTable.cell(ColumnWave, 2) = "\"dzwon.wav\"";
    // The extension chooses the wording: .exe is run and .txt is shown, while a minus before the
    // name means deletion. The literal carries its opening quote alone, and the description adds
    // the closing one.
    CheckWithLiteral({Files}, "\"gra.exe", files, W(298) + W(241) + "\"gra.exe\"", "runs a program");
    CheckWithLiteral({Files}, "\"list.txt", files, W(118) + W(241) + "\"list.txt\"", "shows a file");
    CheckWithLiteral({Files, UnaryMinus}, "\"list.txt", files, W(240) + W(241) + "\"list.txt\"", "deletes a file");
    // Freeze with 0 asks before deleting, and without a number it does not. A column of 7 gives
    // question marks but no fault, and no file name follows.
    Check({
        {"ask before deleting", {Files, CmdEqual, Freeze, DigitIcon(0)}, files, W(360), -1, 4},
        {"do not ask", {Files, CmdEqual, Freeze}, files, W(359), -1, 3},
        {"table cell", {MultimediaTable, MediaWave, DigitIcon(3)}, cell,
         W(244) + "[" + W(247) + ", 3]  (\"dzwon.wav\")", -1, 3},
        {"table column 7", {MultimediaTable, DigitIcon(7), CommaSeparator, DigitIcon(1)}, cell,
         W(244) + "[?\?\?, 1] ", -1, 4},
    });
}

TEST_F(DescribersTest, FolderMoves)
{
    const TDescriber files = [](ShortString &t) { DescribeFilesStatement(t); };
    // The program names the destination first and the source after the assignment sign, while the
    // text puts the source first. Two literals are needed, so neither check helper fits and the
    // scanner is set up by hand.
    ProgramBuilder().add({Folders}).literal("\"cel").add({AssignOp, Files, UnaryMinus}).literal("\"plik").install();
    TokenState().ScanPos = 0;
    ScanIcon();
    ShortString text;
    files(text);
    EXPECT_EQ(text.str(), W(234) + W(241) + "\"plik\"" + W(239) + "\"cel\"");
    // A minus on the destination folder adds a second part to the sentence, in which the
    // destination is named again between words 236 and 237.
    ProgramBuilder().add({Folders, UnaryMinus}).literal("\"cel").add({AssignOp, Folders}).literal("\"zrodlo").install();
    TokenState().ScanPos = 0;
    ScanIcon();
    files(text);
    EXPECT_EQ(text.str(), W(235) + W(242) + "\"zrodlo\"" + W(239) + "\"cel\"" + W(236) + "\"cel\"" + W(237));
}

TEST_F(DescribersTest, DrawingAndPictures)
{
    const TDescriber picture = [](ShortString &t) { DescribePictureCommand(t); };
    const TDescriber shape = [](ShortString &t) { DescribeShapeCommand(t); };
    const TDescriber transparency = [](ShortString &t) { DescribeTransparencyOption(t, false, false); };
    const TDescriber levels = [](ShortString &t) { DescribeLevelsOption(t); };
    const TDescriber font = [](ShortString &t) {
        // DescribeFontArguments starts on the first argument, so the font icon itself is passed
        // over first. The "@" given to it comes back at the start of the text.
        ScanNext();
        DescribeFontArguments(t, ShortString("@"));
    };
    ShortString sceneFile;
    NumberedFileText(5, ShortString("s"), sceneFile);
    // A screen number of 2000 is the printer, while 2201 is refused with the fault after its four
    // digits, at 5. A second background colour is not taken: the describer stops on it at position
    // 3. Colour 1 uses name entry 107, again 106 plus the number.
    Check({
        {"clear the screen", {Screen}, picture, W(128) + W(278), -1, 1},
        {"show scene 5", {Screen, DigitIcon(5)}, picture, W(118) + W(276) + "5" + sceneFile.str(), -1, 2},
        {"picture 201", {CmdPicture, DigitIcon(2), DigitIcon(0), DigitIcon(1)}, picture, W(118) + "???", 4, 4},
        {"screen 2201", {Screen, DigitIcon(2), DigitIcon(2), DigitIcon(0), DigitIcon(1)}, picture,
         W(118) + "???", 5, 5},
        {"the printer", {Screen, DigitIcon(2), DigitIcon(0), DigitIcon(0), DigitIcon(0)}, picture,
         W(118) + W(277) + W(316), -1, 5},
        {"rectangle with width, no fill and xor",
         {ShapeRectangle, DigitIcon(2), ShapeFill, DigitIcon(0), CmdXor}, shape,
         Name(ShapeRectangle) + " " + W(175) + "2, " + W(177), -1, 5},
        {"opaque", {CmdTransparent, DigitIcon(0)}, transparency, W(159), -1, 2},
        {"bottom-left pixel", {CmdTransparent, UnaryMinus, DigitIcon(1)}, transparency, W(68) + ", " + W(379), -1, 3},
        {"all levels", {CmdBreak, CmdInfinity}, levels, Name(CmdBreak) + W(355), -1, 2},
        {"two background colours", {OTFont, BackPaletteColour, DigitIcon(1), BackPaletteColour, DigitIcon(2)}, font,
         "@" + W(254) + W(202) + "1 (" + IconEntryName(Document().IconNames.entry(202, 107)).str() + ")", -1, 3},
    });
}

TEST_F(DescribersTest, CharacterAndKeyboardStatements)
{
    const TDescriber settings = [](ShortString &t) { DescribeCharacterSettings(t); };
    const TDescriber readKey = [](ShortString &t) { DescribeReadKeyStatement(t); };
    const TDescriber wait = [](ShortString &t) { DescribeWaitStatement(t); };
    const TDescriber video = [](ShortString &t) { DescribeVideoStatement(t, false); };
    const TDescriber errors = [](ShortString &t) { DescribeErrorDisplayStatement(t); };
    const TDescriber inputBox = [](ShortString &t) { DescribeInputBoxOptions(t); };
    std::string waiting = W(312);
    // The time goes in front of the last character of word 312. The word must not be empty, or
    // size() - 1 would wrap around and insert would throw.
    waiting.insert(waiting.size() - 1, W(365) + Ms(500));
    // A negative wait is described by its magnitude, here 1000 ms, with a word of its own. Video 0
    // is a fault, reported after the digit. In the cursor position the leading comma leaves the
    // first value out, and just the second is described.
    Check({
        {"hide and turn", {CmdTamrie, CmdHide, CmdTurnEast}, settings, Name(CmdHide) + ", " + Name(CmdTurnEast), -1, 3},
        {"read a key with a time", {KbdInputChar, DigitIcon(5), DigitIcon(0), DigitIcon(0), CmdKey}, readKey,
         W(314) + W(309) + waiting, -1, 5},
        {"negative wait", {CmdWaitKeyTime, UnaryMinus, DigitIcon(1), DigitIcon(0), DigitIcon(0), DigitIcon(0)}, wait,
         W(369) + Ms(1000), -1, 6},
        {"wait for the video", {AVIFiles, UnaryMinus, DigitIcon(2)}, video, W(71) + W(318), -1, 3},
        {"video 0", {AVIFiles, DigitIcon(0)}, video, W(317) + "???", 2, 2},
        {"errors shown", {SystemError}, errors, W(371), -1, 1},
        {"cursor position", {Num2Str, ParenOpen, CommaSeparator, DigitIcon(5), ParenClose}, inputBox,
         "(" + W(256) + "5)", -1, 5},
    });
}

TEST_F(DescribersTest, SkipArgumentAt_EndsOfArguments)
{
    struct Case {
        std::vector<TIconCode> codes;
        int32_t end;
    };
    // A plus carries a text or a plain number on to the next term, but not CellX 3, which ends on
    // the plus at position 2. CmdTurnEast does not begin an argument, so nothing is skipped and
    // the end equals the start.
    const std::vector<Case> cases = {
        {{TextA, PlusOp, TextB}, 3},
        {{CellX, DigitIcon(3), PlusOp}, 2},
        {{201005, CmdStep}, 1},
        {{12005, CmdStep}, 1},
        {{AnyObject, DigitIcon(1), DigitIcon(2), CmdStep}, 3},
        {{CmdTurnEast, CmdStep}, 0},
        {{DigitIcon(1), PlusOp, DigitIcon(2), CmdStep}, 3},
    };
    for (const Case &c : cases) {
        Install(c.codes);
        // The position is passed by reference and moved to the end, and the same value is
        // returned, so both are checked.
        int32_t position = 0;
        EXPECT_EQ(SkipArgumentAt(position), c.end);
        EXPECT_EQ(position, c.end);
    }
}

} // namespace
} // namespace tamrie
