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

class TokenReaderTest : public ::testing::Test {
protected:
    TCurrent<TDocument>::Scoped document;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TTokenReaderState>::Scoped reader;

    void Run(const ProgramBuilder &program, int32_t pos = 0)
    {
        program.install();
        reader->RunPos = pos;
        reader->RunItemsLeft = ProgramBuffer().count - pos;
    }
    TIconCode Code() { return tokens->TokenCode; }
    int Class() { return tokens->TokenClass; }
};

TEST_F(TokenReaderTest, FetchToken_OutsideProgramOrRunBlock_IsEnd)
{
    Run(ProgramBuilder().add({200052, 200052, 200052, 200052}));
    for (int32_t pos : {-1, 4, 1000}) {
        reader->RunPos = pos;
        tokens->TokenCode = 123;
        FetchToken();
        EXPECT_EQ(Code(), 0) << pos;
        EXPECT_EQ(Class(), 9) << pos;
        EXPECT_EQ(reader->RunPos, pos);
    }
    // A block run stops at its end even though the program goes on.
    reader->RunSelectionOnly = 1;
    reader->RunRangeEnd = 2;
    reader->RunPos = 1;
    FetchToken();
    EXPECT_EQ(Class(), 15);
    NextToken();
    EXPECT_EQ(Code(), 0);
    EXPECT_EQ(Class(), 9);
}

TEST_F(TokenReaderTest, FetchToken_ClassifiesEveryKindOfWord)
{
    struct Case {
        TIconCode word;
        TIconCode code;
        int cls;
    };
    const std::vector<Case> cases = {
        {200016, 200016, 0},   {200025, 200025, 0},   {200131, 200131, 0},   {200132, 200132, 0},
        {200068, 200068, 13},  {200069, 200069, 14},  {200042, 200042, 22},  {200222, 200222, 22},
        {200142, 200142, 22},  {200288, 200288, 22},  {200242, 200242, 3},   {200244, 200244, 3},
        {200040, 200040, 6},   {200101, 200101, 6},   {200107, 200107, 6},   {200238, 200238, 6},
        {200004, 200004, 2},   {200012, 200012, 2},   {200108, 200108, 2},   {200082, 200082, 19},
        {200084, 200084, 19},  {200116, 200116, 21},  {200118, 200118, 21},  {200286, 200286, 21},
        {200052, 200052, 15},  {200070, 200070, 15},  {200115, 200115, 15},  {200289, 200289, 15},
        {200133, 200133, 15},  {200260, 200260, 15},  {200262, 200262, 15},  {200201, 200201, 12},
        {0, 0, 4},             {5003, 5003, 4},       {199150, 199150, 4},   {201005, 201005, 4},
        {200045, 200045, 4},   {200147, 200147, 4},   {200209, 200209, 4},   {200015, 200015, 3},
        {200110, 200110, 3},   {200027, 200027, 3},   {200013, 200013, 3},   {202143, 202143, 15},
        {202144, 202144, 6},   {207150, 207150, 6},   {203001, 203001, 15},  {207151, 207151, 15},
        {208001, 208001, 21},  {209150, 209150, 21},  {210007, 210007, 21},  {211001, 211001, 3},
        {299999, 299999, 3},   {300005, 200015, 3},   {309999, 200015, 3},
        // The display flags above the code are not part of it.
        {200052 | PlainIconFlag, 200052, 15},
    };
    for (const Case &c : cases) {
        Run(ProgramBuilder().add(c.word));
        FetchToken();
        EXPECT_EQ(Code(), c.code) << c.word;
        EXPECT_EQ(Class(), c.cls) << c.word;
    }
}

TEST_F(TokenReaderTest, FetchToken_ClassifiesCommandBankLikeTheMathClassifier)
{
    // Every mathematical function that is not an operator reads as a numeric value.
    for (TIconCode code = 200000; code < 201000; ++code) {
        if (!IsMathFunctionCode(code) || code == 200142)
            continue;
        Run(ProgramBuilder().add(code));
        FetchToken();
        EXPECT_EQ(Class(), 15) << code;
    }
}

TEST_F(TokenReaderTest, FetchToken_LiteralsByTheirFirstCharacter)
{
    struct Case {
        std::string text;
        TIconCode code;
        int cls;
    };
    const std::vector<Case> cases = {
        {"", 200013, 3},         {"\"abc", 200013, 21}, {"C255", 200246, 3}, {"R1,2,3", 200246, 3},
        {"T0", 200246, 3},       {"c255", 200247, 3},   {"r1,2,3", 200247, 3}, {"t0", 200247, 3},
        {"0123", 200013, 0},     {".25", 200013, 0},    {"x", 200013, 0},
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
    Run(ProgramBuilder().add(310077));
    FetchToken();
    EXPECT_EQ(Code(), 200013);
    EXPECT_EQ(Class(), 3);
}

TEST_F(TokenReaderTest, FetchToken_KeyboardInput_LooksAheadWithoutMoving)
{
    struct Case {
        std::vector<TIconCode> after;
        int cls;
    };
    const std::vector<Case> cases = {
        {{200146}, 21}, {{200116}, 21}, {{200052}, 15}, {{208001}, 15}, {{}, 15},
    };
    for (const Case &c : cases) {
        ProgramBuilder program;
        program.add(200015).add(200060);
        for (TIconCode code : c.after)
            program.add(code);
        Run(program, 1);
        reader->RunItemsLeft = 7;
        FetchToken();
        EXPECT_EQ(Code(), 200060);
        EXPECT_EQ(Class(), c.cls);
        EXPECT_EQ(reader->RunPos, 1);
        EXPECT_EQ(reader->RunItemsLeft, 7);
    }
    // A text value past the end of the run block is not looked at.
    Run(ProgramBuilder().add({200060, 200146}));
    reader->RunSelectionOnly = 1;
    reader->RunRangeEnd = 1;
    FetchToken();
    EXPECT_EQ(Class(), 15);
}

TEST_F(TokenReaderTest, FetchToken_StackValue_TakesTheClassOfTheValueBehindItsNumber)
{
    struct Case {
        TIconCode value;
        int cls;
    };
    const std::vector<Case> cases = {
        {203144, 6}, {206148, 6}, {203001, 15}, {209003, 21}, {200015, 15}, {5003, 15},
    };
    for (const Case &c : cases) {
        Run(ProgramBuilder().add({200091, Digit(3), c.value}));
        FetchToken();
        EXPECT_EQ(Code(), 200091) << c.value;
        EXPECT_EQ(Class(), c.cls) << c.value;
        EXPECT_EQ(reader->RunPos, 0);
    }
}

TEST_F(TokenReaderTest, NextAndAcceptToken_MoveBothCountersTogether)
{
    Run(ProgramBuilder().add({200052, 200110, 200042}));
    FetchToken();
    EXPECT_FALSE(AcceptSeparator());
    EXPECT_EQ(reader->RunPos, 0);
    EXPECT_EQ(reader->RunItemsLeft, 3);
    EXPECT_EQ(Code(), 200052);

    EXPECT_TRUE(AcceptToken(200052));
    EXPECT_EQ(reader->RunPos, 1);
    EXPECT_EQ(reader->RunItemsLeft, 2);
    EXPECT_TRUE(AcceptSeparator());
    EXPECT_EQ(reader->RunPos, 2);
    EXPECT_EQ(reader->RunItemsLeft, 1);
    EXPECT_EQ(Code(), 200042);
    EXPECT_EQ(Class(), 22);

    NextToken();
    EXPECT_EQ(Class(), 9);
    EXPECT_EQ(reader->RunItemsLeft, 0);
}

// Reads digit icons with a point as the interpreter's number reader does.
class DigitReader : public IOperandReader {
public:
    int32_t pos = 0;
    int32_t left = 0;
    int32_t &RunPos() override { return pos; }
    int32_t &RunItemsLeft() override { return left; }
    TValueKind ReadNumericTreeToken(TExpValue &) override { return 1; }
    TValueKind EvalNumericOperand(uint8_t, double &) override { return 1; }
    TValueKind EvalConditionOperand(double &) override { return 1; }
    void NextToken() override {}
    TValueKind ReadNumericLiteral(int32_t at, double &value, int32_t &lastPos) override
    {
        value = 0;
        int32_t i = at;
        while (ProgramBuffer().at(i) >= Digit(0) && ProgramBuffer().at(i) <= Digit(9)) {
            value = value * 10 + (ProgramBuffer().at(i) - Digit(0));
            ++i;
        }
        lastPos = i - 1;
        return 0;
    }
};

TEST_F(TokenReaderTest, ReadLiteralValue_ReadsEveryLiteralLikeWord)
{
    TCurrent<TOperandReaderSlot>::Scoped slot;
    DigitReader digits;
    slot->Reader = &digits;
    CreateIconNameTable(Document().IconNames);
    Document().IconNames.entry(202, 140).text = "dwanascie=12";
    Document().IconNames.entry(205, 140).text = "pol=0.5";

    struct Case {
        ProgramBuilder program;
        TValueKind kind;
        double value; // -1: the word itself
        int32_t end;
    };
    std::vector<Case> cases;
    cases.push_back({ProgramBuilder().literal("\"tekst").add(200015), 14, -1, 1});
    cases.push_back({ProgramBuilder().literal(".2.5").add(200015), 15, 2.5, 1});
    cases.push_back({ProgramBuilder().literal("042").add(200015), 0, 42, 1});
    cases.push_back({ProgramBuilder().literal("07.9"), 0, 7, 1});
    cases.push_back({ProgramBuilder().literal(""), 0, 0, 0});
    cases.push_back({ProgramBuilder().literal("C255"), 0, 0, 0});
    cases.push_back({ProgramBuilder().literal("r1,2,3"), 0, 0, 0});
    cases.push_back({ProgramBuilder().add({208001, 200015}), 14, 208001, 1});
    cases.push_back({ProgramBuilder().add({202140, 200015}), 0, 12, 1});
    cases.push_back({ProgramBuilder().add({205140, 200015}), 15, 0.5, 1});
    cases.push_back({ProgramBuilder().add({5003, 200015}), 3, 5003, 1});
    cases.push_back({ProgramBuilder().number(307).add(200015), 0, 307, 3});
    cases.push_back({ProgramBuilder().add({200052}), 0, 0, 0});
    cases.push_back({ProgramBuilder().add({200015}), 0, 0, 0});
    cases.push_back({ProgramBuilder().add({203001}), 0, 0, 0});
    for (size_t i = 0; i < cases.size(); ++i) {
        Case &c = cases[i];
        Run(c.program);
        double value = 99;
        const TValueKind kind = ReadLiteralValue(value);
        EXPECT_EQ(kind, c.kind) << i;
        EXPECT_DOUBLE_EQ(value, c.value < 0 ? ProgramBuffer()[0] : c.value) << i;
        EXPECT_EQ(reader->RunPos, c.end) << i;
    }
    // Past the end there is nothing to read.
    Run(ProgramBuilder().add(5003), 1);
    double value = 99;
    EXPECT_EQ(ReadLiteralValue(value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(reader->RunPos, 1);
}

} // namespace
} // namespace tamrie
