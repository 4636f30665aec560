#include "interpreter/numbers.h"

#include <vector>

#include <gtest/gtest.h>

#include "interpreter/run_errors.h"
#include "interpreter/switch_statement.h"
#include "language/num_exp_tree.h"
#include "support/numbers_fixture.h"

namespace tamrie {
namespace {

constexpr TIconCode Open = 200068;
constexpr TIconCode Close = 200069;
constexpr TIconCode Plus = 200042;
constexpr TIconCode Minus = 200043;
constexpr TIconCode Times = 200026;
constexpr TIconCode Divide = 200086;
constexpr TIconCode Modulo = 200087;
constexpr TIconCode Equal = 200082;
constexpr TIconCode Less = 200083;
constexpr TIconCode Greater = 200084;
constexpr TIconCode LineEnd = 200015;

class Numbers : public NumbersFixture {};

TEST_F(Numbers, ReadNumberOnACommandReadsNothingAndStays)
{
    Load(ProgramBuilder().add({200001, Digit(1)}));
    double value = 5;
    EXPECT_EQ(ReadNumber(0, value), 0);
    EXPECT_EQ(RunPos(), 0);
}

struct ExpressionCase {
    const char *name;
    std::vector<TIconCode> codes;
    uint8_t result; // of ReadNumber
    double value;
};

TEST_F(Numbers, ReadNumberComputesWholeExpressions)
{
    const std::vector<ExpressionCase> cases = {
        {"one digit", {Digit(7)}, 1, 7},
        {"priority of times over plus", {Digit(2), Plus, Digit(3), Times, Digit(4)}, 1, 14},
        {"minus associates to the left", {Digit(8), Minus, Digit(3), Minus, Digit(2)}, 1, 3},
        {"brackets", {Open, Digit(2), Plus, Digit(3), Close, Times, Digit(4)}, 1, 20},
        {"whole numbers divide to a whole number", {Digit(7), Divide, Digit(2)}, 1, 3},
        {"a real variable makes the result real", {RealVar(1), Divide, Digit(2)}, 2, 1.75},
        {"modulo", {IntVar(1), Modulo, Digit(7)}, 1, 3},
        {"comparison after arithmetic", {Digit(2), Times, Digit(3), Equal, Digit(6)}, 1, 1},
        {"less or equal folds", {Digit(3), Less, Equal, Digit(3)}, 1, 1},
        {"not equal folds", {Digit(3), Less, Greater, Digit(3)}, 1, 0},
        {"greater than", {Digit(4), Greater, Digit(3)}, 1, 1},
        {"nested brackets", {Open, Open, IntVar(1), Times, Digit(2), Close, Modulo, Digit(3), Close, Equal, Digit(2)}, 1, 1},
    };
    for (const ExpressionCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder program;
        for (TIconCode code : c.codes)
            program.add(code);
        program.add(LineEnd);
        Load(program);
        SetInt(1, 10);
        SetReal(1, 3.5);
        double value = 0;
        EXPECT_EQ(ReadNumber(0, value), c.result);
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(RunPos(), static_cast<int32_t>(c.codes.size())) << "ends on the word after it";
        EXPECT_EQ(RunItemsLeft(), 1);
        EXPECT_EQ(TokenState().TokenCode, LineEnd);
    }
}

// What the expression tree gives for an expression, read from the program's first word.
struct TreeResult {
    TValueKind kind;
    double value;
    int32_t pos;
    int32_t errorCode;
    int32_t trapped;
    int32_t numberStart;
    TIconCode token;
};

TEST_F(Numbers, TheDirectComputationAgreesWithTheExpressionTree)
{
    const std::vector<std::vector<TIconCode>> expressions = {
        {IntVar(1), Plus, Digit(1)},
        {IntVar(1), Plus, IntVar(2), Modulo, Digit(7)},
        {Open, IntVar(1), Times, IntVar(2), Close, Modulo, Digit(3), Equal, Digit(0)},
        {IntVar(1), Divide, Digit(0)},
        {Digit(0), Divide, Digit(0)},
        {IntVar(1), Modulo, Digit(0)},
        {Open, IntVar(1), Divide, Digit(0), Close, Divide, Digit(0)},
        {RealVar(1), Times, IntVar(1), Minus, Digit(1)},
        {IntVar(2), 200242, Digit(3)},
        {IntVar(1), 200239, IntVar(2), 200240, Digit(1)},
        {IntVar(1), Less, Equal, IntVar(2), 200287, Digit(1)},
        {Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Times, Digit(9),
         Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9)},
        {IntVar(1), Close, Plus, Digit(1)},
        {Open, IntVar(1), Plus, Open, Digit(2), Times, Open, IntVar(2), Minus, Digit(1), Close, Close, Close},
        {IntVar(1), Minus, 200222, Digit(2)},
        {200222, IntVar(1), Plus, Digit(2)},
        {IntVar(1), 200037, Digit(0)},
        {Digit(2), Times, 200133, Digit(0)},
        {Open, IntVar(1), Plus, Digit(1)},
        // Faults inside and in front of further operands: the position is the last operand's.
        {Digit(4), Divide, Digit(0), Plus, IntVar(1)},
        {IntVar(1), Plus, Digit(4), Divide, Open, IntVar(2), Minus, Digit(5), Close},
        {Digit(2), 200131, Digit(5), Divide, Digit(0)},
        {IntVar(1), Divide, Digit(0), Equal, Digit(0)},
        {Digit(1), Divide, Digit(0), Digit(7)},
        // Array elements, a comparison that composes two words, a word past the comparison.
        {IntVar(2), Plus, IntVar(121), 200267, Digit(2), 200268},
        {IntVar(1), Greater, Equal, Digit(9), 200001},
        {IntVar(1), Less, Greater, IntVar(2)},
    };
    for (const auto &codes : expressions) {
        ProgramBuilder program;
        for (TIconCode code : codes)
            program.add(code);
        program.add(LineEnd);
        SCOPED_TRACE(testing::Message() << "expression of " << codes.size() << " words from " << codes[0]);
        auto prepare = [&] {
            Load(program);
            SetInt(1, 17);
            SetInt(2, 5);
            SetReal(1, 0.5);
            EvaluationErrors() = TEvaluationErrors();
            EvaluationErrors().EffectsEnabled = 1;
        };
        // The tree alone: the fast path is off, and the number is read as a whole or, as the
        // conditions read it, straight from the tree.
        NumberState().ShortPathsOn = false;
        prepare();
        TreeResult tree{};
        tree.kind = EvaluateNumber(0, tree.value, false, true);
        FetchToken();
        tree.pos = RunPos();
        tree.errorCode = EvaluationErrors().ProgramErrorCode;
        tree.trapped = EvaluationErrors().TrappedErrorNumber;
        tree.numberStart = NumberState().NumberStartPos;
        tree.token = TokenState().TokenCode;
        NumberState().ShortPathsOn = true;

        for (int entry = 0; entry < 2; ++entry) {
            SCOPED_TRACE(entry == 0 ? "EvaluateExpressionAt" : "EvaluateNumberQuick");
            prepare();
            double value = 0;
            const TValueKind kind =
                entry == 0 ? EvaluateExpressionAt(0, value, false) : EvaluateNumberQuick(0, value, false, true);
            FetchToken();
            EXPECT_EQ(kind, tree.kind);
            EXPECT_EQ(value, tree.value);
            EXPECT_EQ(RunPos(), tree.pos);
            EXPECT_EQ(RunItemsLeft(), ProgramBuffer().count - tree.pos);
            EXPECT_EQ(EvaluationErrors().ProgramErrorCode, tree.errorCode);
            EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, tree.trapped);
            EXPECT_EQ(NumberState().NumberStartPos, tree.numberStart) << "where a fault is shown";
            EXPECT_EQ(TokenState().TokenCode, tree.token);
        }
    }
}

TEST_F(Numbers, PlainNumbersAndVariablesAreComputedWithoutATree)
{
    // Without the tree's reader only the direct computation can give these.
    Current<TOperandReaderSlot>().Reader = nullptr;
    Load(ProgramBuilder().add({Open, IntVar(1), Plus, Digit(1), Close, Times, RealVar(1), LineEnd}));
    SetInt(1, 3);
    SetReal(1, 0.5);
    double value = 0;
    EXPECT_EQ(ReadNumber(0, value), 2);
    EXPECT_EQ(value, 2);
}

TEST_F(Numbers, AResultScaleMultipliesTheValue)
{
    Load(ProgramBuilder().add({Digit(3), LineEnd}));
    double value = 0;
    EXPECT_EQ(ReadNumericExpression(0, value, 0, 39, 1, false), 0);
    EXPECT_EQ(value, 117);
    EXPECT_EQ(NumberState().ResultScale, 1) << "the scale is the enclosing reading's only";
}

TEST_F(Numbers, AnOperandOnlyReadingStopsAfterTheOperand)
{
    Load(ProgramBuilder().add({Digit(2), Plus, Digit(3), LineEnd}));
    double value = 0;
    EXPECT_TRUE(ReadScaledNumber(value, 1, 1));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(RunPos(), 1);
}

// The tree computes its operands from left to right, each marking where it starts: a fault is
// shown at the last operand computed, on the short path as in the tree.
TEST_F(Numbers, DivisionByZeroIsReportedAtTheLastOperand)
{
    for (bool shortPaths : {true, false}) {
        SCOPED_TRACE(shortPaths ? "short path" : "tree");
        NumberState().ShortPathsOn = shortPaths;
        Load(ProgramBuilder().add({200001, Digit(1), Divide, Digit(0), LineEnd}));
        RunPos() = 1;
        RunItemsLeft() = 4;
        double value = 0;
        EXPECT_EQ(ReadNumericExpression(0, value, 0, 1, 1, false), 2);
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 1);
        EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, -2);
        EXPECT_EQ(NumberState().NumberStartPos, 3);

        RunPos() = 1;
        RunItemsLeft() = 4;
        EXPECT_THROW(ReadNumber(0, value), ESyntaxError);
        EXPECT_EQ(RunPos(), 3) << "the error is shown at the divisor";
    }
    NumberState().ShortPathsOn = true;
}

TEST_F(Numbers, InScanModeABadNumberRaisesNothing)
{
    Load(ProgramBuilder().add({Digit(1), Divide, Digit(0), LineEnd}));
    EvaluationErrors().EffectsEnabled = 0;
    double value = 0;
    EXPECT_EQ(ReadNumber(0, value), 0);
    EXPECT_EQ(RunPos(), 3);
}

TEST_F(Numbers, SkipIntegerExpressionKeepsTheModeItFound)
{
    Load(ProgramBuilder().add({Digit(1), Plus, Digit(2), LineEnd}));
    EvaluationErrors().EffectsEnabled = 0;
    SkipIntegerExpression(0);
    EXPECT_EQ(EvaluationErrors().EffectsEnabled, 0) << "a skip inside a skipped block stays in scan mode";
    EXPECT_EQ(RunPos(), 3);
    Load(ProgramBuilder().add({Digit(1), LineEnd}));
    SkipIntegerExpression(0);
    EXPECT_EQ(EvaluationErrors().EffectsEnabled, 1);
}

TEST_F(Numbers, WithErrorTrappingADivisionByZeroIsRecordedAndReadingGoesOn)
{
    Load(ProgramBuilder().add({Digit(1), Divide, Digit(0), LineEnd}));
    RunState().ErrorTrapping = 1;
    double value = 5;
    EXPECT_EQ(ReadNumber(0, value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, -2);
    EXPECT_EQ(RunPos(), 3) << "after the bad number";
}

// An operand that stands right after a complete operand ends the expression; reading goes on
// at its first word, however many words it has.
TEST_F(Numbers, AnOperandAfterAnOperandIsLeftFromItsFirstWord)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
        double value;
        int32_t posAfter;
    };
    const std::vector<Case> cases = {
        // The leading sign sends both through the expression tree.
        {"a text length", ProgramBuilder().add({200222, Digit(5), 200092}).literal("\"abc").add(200001), -5, 2},
        {"a time of day with its argument", ProgramBuilder().add({200222, Digit(5), 200112, Digit(2), 200001}), -5, 2},
        {"in brackets", ProgramBuilder().add({200222, 200068, Digit(5), 200069, 200092}).literal("\"ab"), -5, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.program);
        double value = 0;
        EXPECT_EQ(ReadNumber(0, value), 1);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(RunPos(), c.posAfter);
    }
}

// "and" and "or" in front of a comparison join case comparisons: the number ends before them,
// and a case line "> 1 and < 5" tests both bounds.
TEST_F(Numbers, AndOrBeforeAComparisonEndTheNumber)
{
    constexpr TIconCode And = 200037, Or = 200038;
    for (const TIconCode join : {And, Or}) {
        Load(ProgramBuilder().add({Digit(1), join, Less, Digit(5)}));
        double value = 0;
        EXPECT_EQ(ReadNumber(0, value), 1);
        EXPECT_EQ(value, 1);
        EXPECT_EQ(RunPos(), 1);
    }
    Load(ProgramBuilder().add({Digit(1), And, Digit(0), 200001}));
    double value = 0;
    EXPECT_EQ(ReadNumber(0, value), 1);
    EXPECT_EQ(value, 0) << "and between numbers stays an operator";

    TCurrent<TSwitchValueState>::Scoped switchValue;
    struct Case {
        double switchValue;
        TIconCode join;
        bool matches;
    } cases[] = {{3, And, true}, {5, And, false}, {1, And, false}, {0, Or, true}, {3, Or, true}};
    for (const Case &c : cases) {
        SwitchValueState().SwitchKind = 0;
        SwitchValueState().SwitchNumber = c.switchValue;
        // "> 1 and < 5" / "< 1 or > 2"
        if (c.join == And)
            Load(ProgramBuilder().add({Greater, Digit(1), And, Less, Digit(5), 200001}));
        else
            Load(ProgramBuilder().add({Less, Digit(1), Or, Greater, Digit(2), 200001}));
        EXPECT_EQ(CaseLineMatches(), c.matches) << c.switchValue;
        EXPECT_EQ(TokenState().TokenCode, 200001);
    }
}

} // namespace
} // namespace tamrie
