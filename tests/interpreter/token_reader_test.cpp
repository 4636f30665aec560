/*
 * Checks how the interpreter turns program words into tokens, each with a code and a class, and
 * how it moves through a program. A test builds a short program, installs it as the current one,
 * sets the read position and calls the reader. The reader's functions take no program or position
 * as arguments: they work on shared current state, and the tests look at that same state for the
 * result. Fetching classifies the word at the position without moving, while next and accept move
 * on and fetch again. Literal values are read straight from the position, with no fetch before
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/text_table.h"
#include "interpreter/token_reader.h"
#include "language/operand_reader.h"
#include "support/program_builder.h"

namespace tamrie {
namespace {

// The scoped members give each test its own document, token and reader state, so a position or
// block limit set in one test cannot reach the next.
class TokenReaderTest : public ::testing::Test {
protected:
    TCurrent<TDocument>::Scoped document;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TTokenReaderState>::Scoped reader;

    // Only installs the program and sets the counters. The token state stays as it was until a
    // test calls FetchToken() itself.
    void Run(const ProgramBuilder &program, int32_t pos = 0)
    {
        program.install();
        reader->RunPos = pos;
        // The two counters add up to the program's length: a start at 1 in a program of one word
        // leaves 0 items.
        reader->RunItemsLeft = ProgramBuffer().count - pos;
    }
    TIconCode Code() { return tokens->TokenCode; }
    int Class() { return tokens->TokenClass; }
};

TEST_F(TokenReaderTest, FetchToken_OutsideProgramOrRunBlock_IsEnd)
{
    // Four words make 0 to 3 the valid positions, so the loop tries the one just before, the one
    // just past and one far beyond.
    Run(ProgramBuilder().add({TamriesDirection, TamriesDirection, TamriesDirection, TamriesDirection}));
    for (int32_t pos : {-1, 4, 1000}) {
        reader->RunPos = pos;
        // A code that no end token has, so the 0 expected below proves that the fetch wrote it.
        tokens->TokenCode = 123;
        FetchToken();
        EXPECT_EQ(Code(), 0) << pos;
        EXPECT_EQ(Class(), TokenEnd) << pos;
        EXPECT_EQ(reader->RunPos, pos);
    }
    // A block run stops at its end even though the program goes on.
    reader->RunSelectionOnly = 1;
    // The block's end is exclusive. Position 1 is still read as numeric, and the step to position
    // 2 gives the end although words 2 and 3 exist.
    reader->RunRangeEnd = 2;
    reader->RunPos = 1;
    FetchToken();
    EXPECT_EQ(Class(), TokenNumeric);
    NextToken();
    EXPECT_EQ(Code(), 0);
    EXPECT_EQ(Class(), TokenEnd);
}

TEST_F(TokenReaderTest, FetchToken_ClassifiesEveryKindOfWord)
{
    // The stored word and the reported code are kept apart because the reader may change one into
    // the other.
    struct Case {
        TIconCode word;
        TIconCode code;
        int cls;
    };
    // Neighbouring words pin the borders between classes: 202143 is numeric and 202144 a position,
    // while 207150 is a position and 207151 numeric. Both 300005 and 309999 report the one code
    // EndOfLine, so the word's own number is lost in the token.
    const std::vector<Case> cases = {
        {DigitZero, DigitZero, TokenNumberPart},
        {DigitNine, DigitNine, TokenNumberPart},
        {DecimalPointIcon, DecimalPointIcon, TokenNumberPart},
        {ExponentIcon, ExponentIcon, TokenNumberPart},
        {ParenOpen, ParenOpen, TokenOpenParen},
        {ParenClose, ParenClose, TokenCloseParen},
        {PlusOp, PlusOp, TokenOperator},
        {UnaryMinus, UnaryMinus, TokenOperator},
        {FceReal, FceReal, TokenOperator},
        {CmdExclusiveOr, CmdExclusiveOr, TokenOperator},
        {ShiftLeft, ShiftLeft, TokenCommand},
        {ShiftRightLogical, ShiftRightLogical, TokenCommand},
        {CellX, CellX, TokenPosition},
        {CellsPrefix, CellsPrefix, TokenPosition},
        {TheMouse, TheMouse, TokenPosition},
        {MousePointer, MousePointer, TokenPosition},
        {CmdHide, CmdHide, TokenStateQuery},
        {CmdMrak, CmdMrak, TokenStateQuery},
        {CmdInfinity, CmdInfinity, TokenStateQuery},
        {CmdEqual, CmdEqual, TokenComparison},
        {CmdGreater, CmdGreater, TokenComparison},
        {Files, Files, TokenText},
        {MultimediaTable, MultimediaTable, TokenText},
        {StrToLower, StrToLower, TokenText},
        {TamriesDirection, TamriesDirection, TokenNumeric},
        {TamriesX, TamriesX, TokenNumeric},
        {DateOf, DateOf, TokenNumeric},
        {SystemError, SystemError, TokenNumeric},
        {FceSin, FceSin, TokenNumeric},
        {MathFunctions, MathFunctions, TokenNumeric},
        {FcePower, FcePower, TokenNumeric},
        {EmptyField, EmptyField, TokenLiteralCommand},
        {0, 0, TokenItem},
        {5003, 5003, TokenItem},
        {199150, 199150, TokenItem},
        {201005, 201005, TokenItem},
        {AnyObject, AnyObject, TokenItem},
        {CmdKey, CmdKey, TokenItem},
        {Objects, Objects, TokenItem},
        {EndOfLine, EndOfLine, TokenCommand},
        {CommaSeparator, CommaSeparator, TokenCommand},
        {BlockOpen, BlockOpen, TokenCommand},
        {LiteralIcon, LiteralIcon, TokenCommand},
        {202143, 202143, TokenNumeric},
        {202144, 202144, TokenPosition},
        {207150, 207150, TokenPosition},
        {203001, 203001, TokenNumeric},
        {207151, 207151, TokenNumeric},
        {208001, 208001, TokenText},
        {209150, 209150, TokenText},
        {210007, 210007, TokenText},
        {211001, 211001, TokenCommand},
        {299999, 299999, TokenCommand},
        {300005, EndOfLine, TokenCommand},
        {309999, EndOfLine, TokenCommand},
        // The display flags above the code are not part of it.
        {TamriesDirection | PlainIconFlag, TamriesDirection, TokenNumeric},
    };
    for (const Case &c : cases) {
        // Each word stands alone in its program, so its class cannot come from a word after it.
        Run(ProgramBuilder().add(c.word));
        FetchToken();
        EXPECT_EQ(Code(), c.code) << c.word;
        EXPECT_EQ(Class(), c.cls) << c.word;
    }
}

TEST_F(TokenReaderTest, FetchToken_ClassifiesCommandBankLikeTheMathClassifier)
{
    // Every mathematical function that is not an operator reads as a numeric value.
    for (TIconCode code = CommandCodeBase; code < CommandCodeBase + static_cast<TIconCode>(CommandBankSize); ++code) {
        // FceReal is left out because it reads as an operator, as the table in the test above
        // expects.
        if (!IsMathFunctionCode(code) || code == FceReal)
            continue;
        Run(ProgramBuilder().add(code));
        FetchToken();
        EXPECT_EQ(Class(), TokenNumeric) << code;
    }
}

TEST_F(TokenReaderTest, FetchToken_LiteralsByTheirFirstCharacter)
{
    struct Case {
        std::string text;
        TIconCode code;
        int cls;
    };
    // Case matters: C, R and T give a text colour, c, r and t a background colour. A quote marks
    // text, and other first characters give a number part, even the x that starts no number. The
    // empty literal has no first character and reads as a command.
    const std::vector<Case> cases = {
        {"", LiteralIcon, TokenCommand},
        {"\"abc", LiteralIcon, TokenText},
        {"C255", TextColourLiteral, TokenCommand},
        {"R1,2,3", TextColourLiteral, TokenCommand},
        {"T0", TextColourLiteral, TokenCommand},
        {"c255", BackColourLiteral, TokenCommand},
        {"r1,2,3", BackColourLiteral, TokenCommand},
        {"t0", BackColourLiteral, TokenCommand},
        {"0123", LiteralIcon, TokenNumberPart},
        {".25", LiteralIcon, TokenNumberPart},
        {"x", LiteralIcon, TokenNumberPart},
    };
    for (const Case &c : cases) {
        Run(ProgramBuilder().literal(c.text));
        FetchToken();
        EXPECT_EQ(Code(), c.code) << c.text;
        EXPECT_EQ(Class(), c.cls) << c.text;
    }
}

TEST_F(TokenReaderTest, FetchToken_LiteralWithoutText_IsEmptyLiteral)
{
    // No text is stored for this literal word. The token carries the general LiteralIcon, not
    // 310077, just as for a literal whose text is empty.
    Run(ProgramBuilder().add(310077));
    FetchToken();
    EXPECT_EQ(Code(), LiteralIcon);
    EXPECT_EQ(Class(), TokenCommand);
}

TEST_F(TokenReaderTest, FetchToken_KeyboardInput_LooksAheadWithoutMoving)
{
    struct Case {
        std::vector<TIconCode> after;
        int cls;
    };
    // Only some words turn the input into text. 208001 is a text when fetched by itself, yet after
    // the input icon it leaves the class numeric, as does having no next word.
    const std::vector<Case> cases = {
        {{Num2Str}, TokenText}, {{Files}, TokenText}, {{TamriesDirection}, TokenNumeric}, {{208001}, TokenNumeric},
        {{}, TokenNumeric},
    };
    for (const Case &c : cases) {
        ProgramBuilder program;
        // The word in front puts the input at position 1, so a reader that wrongly went back to 0
        // would be noticed.
        program.add(EndOfLine).add(CmdKbdInput);
        for (TIconCode code : c.after)
            program.add(code);
        Run(program, 1);
        // Deliberately not the true count of items left, so the check below also catches a count
        // that is worked out afresh.
        reader->RunItemsLeft = 7;
        FetchToken();
        EXPECT_EQ(Code(), CmdKbdInput);
        EXPECT_EQ(Class(), c.cls);
        EXPECT_EQ(reader->RunPos, 1);
        EXPECT_EQ(reader->RunItemsLeft, 7);
    }
    // A text value past the end of the run block is not looked at.
    Run(ProgramBuilder().add({CmdKbdInput, Num2Str}));
    reader->RunSelectionOnly = 1;
    // The limit at 1 puts Num2Str, at position 1, outside the block. The class is then the same as
    // with nothing after the input.
    reader->RunRangeEnd = 1;
    FetchToken();
    EXPECT_EQ(Class(), TokenNumeric);
}

TEST_F(TokenReaderTest, FetchToken_StackValue_TakesTheClassOfTheValueBehindItsNumber)
{
    struct Case {
        TIconCode value;
        int cls;
    };
    // The last two cases are the fallback: alone, EndOfLine is a command and 5003 an item, but
    // behind a stack number both give a numeric value.
    const std::vector<Case> cases = {
        {203144, TokenPosition}, {206148, TokenPosition}, {203001, TokenNumeric}, {209003, TokenText},
        {EndOfLine, TokenNumeric}, {5003, TokenNumeric},
    };
    for (const Case &c : cases) {
        // The deciding word is at position 2, past the digit, and the position must still be 0
        // after the look ahead.
        Run(ProgramBuilder().add({Heap, Digit(3), c.value}));
        FetchToken();
        EXPECT_EQ(Code(), Heap) << c.value;
        EXPECT_EQ(Class(), c.cls) << c.value;
        EXPECT_EQ(reader->RunPos, 0);
    }
}

TEST_F(TokenReaderTest, NextAndAcceptToken_MoveBothCountersTogether)
{
    Run(ProgramBuilder().add({TamriesDirection, CommaSeparator, PlusOp}));
    FetchToken();
    // A failed accept has no side effects, so a caller can try one token after another at the same
    // place.
    EXPECT_FALSE(AcceptSeparator());
    EXPECT_EQ(reader->RunPos, 0);
    EXPECT_EQ(reader->RunItemsLeft, 3);
    EXPECT_EQ(Code(), TamriesDirection);

    // A successful accept also fetches: after the separator is taken, the code is already PlusOp
    // without a call to FetchToken().
    EXPECT_TRUE(AcceptToken(TamriesDirection));
    EXPECT_EQ(reader->RunPos, 1);
    EXPECT_EQ(reader->RunItemsLeft, 2);
    EXPECT_TRUE(AcceptSeparator());
    EXPECT_EQ(reader->RunPos, 2);
    EXPECT_EQ(reader->RunItemsLeft, 1);
    EXPECT_EQ(Code(), PlusOp);
    EXPECT_EQ(Class(), TokenOperator);

    // Stepping off the last word brings the count to 0 and the token to the end class.
    NextToken();
    EXPECT_EQ(Class(), TokenEnd);
    EXPECT_EQ(reader->RunItemsLeft, 0);
}

// Reads digit icons with a point as the interpreter's number reader does.
class DigitReader : public IOperandReader {
public:
    // These counters only satisfy the interface. They are separate from the reader state's, and
    // the method below gets its position as an argument.
    int32_t pos = 0;
    int32_t left = 0;
    int32_t &RunPos() override { return pos; }
    int32_t &RunItemsLeft() override { return left; }
    TValueKind ReadNumericTreeToken(TExpValue &) override { return KindNone; }
    TValueKind EvalNumericOperand(uint8_t, double &) override { return KindNone; }
    TValueKind EvalConditionOperand(double &) override { return KindNone; }
    void NextToken() override {}
    // lastPos is the last digit, not the word after it. With no digit at the start it comes out as
    // at - 1, with a value of 0.
    TValueKind ReadNumericLiteral(int32_t at, double &value, int32_t &lastPos) override
    {
        value = 0;
        int32_t i = at;
        // In the case of 307 the EndOfLine at position 3 ends the loop, so lastPos is 2 and the
        // expected end position is 3.
        while (ProgramBuffer().at(i) >= Digit(0) && ProgramBuffer().at(i) <= Digit(9)) {
            // For 307 the value goes 3, 30, 307.
            value = value * 10 + (ProgramBuffer().at(i) - Digit(0));
            ++i;
        }
        lastPos = i - 1;
        return KindInteger;
    }
};

TEST_F(TokenReaderTest, ReadLiteralValue_ReadsEveryLiteralLikeWord)
{
    DigitReader digits;
    // Declared after digits, so it is destroyed first and the slot does not outlive the reader it
    // refers to.
    OperandReaderSlot::Scoped slot{digits};
    CreateIconNameTable(Document().IconNames);
    // The word 202140 splits into bank 202 and entry 140. Its value is what follows the equals
    // sign, so it reads as integer 12, and 205140 as real 0.5.
    Document().IconNames.entry(202, 140).text = "dwanascie=12";
    Document().IconNames.entry(205, 140).text = "pol=0.5";

    struct Case {
        ProgramBuilder program;
        TValueKind kind;
        double value; // -1: the word itself
        int32_t end;
    };
    // A literal's first character gives its kind and the rest its value: .2.5 is real 2.5, 042 is
    // integer 42, and 07.9 is integer 7 because an integer drops the fraction. An integer 0 with
    // an end of 0 means that nothing was taken, as for colours and plain commands.
    std::vector<Case> cases;
    cases.push_back({ProgramBuilder().literal("\"tekst").add(EndOfLine), KindText, -1, 1});
    cases.push_back({ProgramBuilder().literal(".2.5").add(EndOfLine), KindReal, 2.5, 1});
    cases.push_back({ProgramBuilder().literal("042").add(EndOfLine), KindInteger, 42, 1});
    cases.push_back({ProgramBuilder().literal("07.9"), KindInteger, 7, 1});
    cases.push_back({ProgramBuilder().literal(""), KindInteger, 0, 0});
    cases.push_back({ProgramBuilder().literal("C255"), KindInteger, 0, 0});
    cases.push_back({ProgramBuilder().literal("r1,2,3"), KindInteger, 0, 0});
    cases.push_back({ProgramBuilder().add({208001, EndOfLine}), KindText, 208001, 1});
    cases.push_back({ProgramBuilder().add({202140, EndOfLine}), KindInteger, 12, 1});
    cases.push_back({ProgramBuilder().add({205140, EndOfLine}), KindReal, 0.5, 1});
    cases.push_back({ProgramBuilder().add({5003, EndOfLine}), KindRunTime, 5003, 1});
    cases.push_back({ProgramBuilder().number(307).add(EndOfLine), KindInteger, 307, 3});
    cases.push_back({ProgramBuilder().add({TamriesDirection}), KindInteger, 0, 0});
    cases.push_back({ProgramBuilder().add({EndOfLine}), KindInteger, 0, 0});
    cases.push_back({ProgramBuilder().add({203001}), KindInteger, 0, 0});
    for (size_t i = 0; i < cases.size(); ++i) {
        Case &c = cases[i];
        Run(c.program);
        // A start value that no case expects, so a result of 0 has to be written by the call.
        double value = 99;
        const TValueKind kind = ReadLiteralValue(value);
        EXPECT_EQ(kind, c.kind) << i;
        // A negative expectation stands for the word at position 0, which is how texts and
        // run-time items are handed back.
        EXPECT_DOUBLE_EQ(value, c.value < 0 ? ProgramBuffer()[0] : c.value) << i;
        EXPECT_EQ(reader->RunPos, c.end) << i;
    }
    // Past the end there is nothing to read.
    Run(ProgramBuilder().add(5003), 1);
    double value = 99;
    EXPECT_EQ(ReadLiteralValue(value), KindInteger);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(reader->RunPos, 1);
}

} // namespace
} // namespace tamrie
