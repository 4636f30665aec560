#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "language/hint_exp_tree.h"
#include "language/num_exp_tree.h"
#include "language/operand_reader.h"
#include "language/prog_exp_tree.h"
#include "language/scanner.h"
#include "language/value_reader.h"
#include "language/stack_guard.h"
#include "core/token_state.h"
#include "operand_reader_double.h"
#include "support/program_builder.h"

namespace tamrie {
namespace {

constexpr TIconCode Plus = 200042, Minus = 200043, Times = 200026, Divide = 200086, Modulo = 200087;
constexpr TIconCode Less = 200083, Greater = 200084, Equal = 200082, And = 200037, Or = 200038;
constexpr TIconCode Xor = 200288, Not = 200039, BitAnd = 200239, BitOr = 200240, BitXor = 200287;
constexpr TIconCode BitNot = 200241, Shl = 200242, Sar = 200243, Shr = 200244, ToReal = 200142;
constexpr TIconCode UMinus = 200222, UPlus = 200223, Open = 200068, Close = 200069;
constexpr TIconCode Point = 200131, Holds = 200004, Fails = 200005, Stop = 200001;
constexpr TIconCode VarX = 203001, VarY = 203002;

struct TreeTest : ::testing::Test {
    TCurrent<TDocument>::Scoped doc;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TEvaluationErrors>::Scoped errors;
    TCurrent<TOperandReaderSlot>::Scoped slot;
    TCurrent<TStackBudget>::Scoped budget;
    TCurrent<TTokenReaderState>::Scoped runReader;
    OperandReaderDouble reader;

    TreeTest()
    {
        slot->Reader = &reader;
        Document().IconNames.entry(203, 1).text = ShortString("x");
        Document().IconNames.entry(203, 2).text = ShortString("y");
    }

    TValueKind Evaluate(const std::vector<TIconCode> &codes, double &value, bool stopAtOperand = false)
    {
        ProgramBuilder b;
        for (TIconCode c : codes)
            b.add(c);
        b.install();
        reader.Start(0);
        reader.computed.clear();
        EvaluationErrors() = {};
        EvaluationErrors().EffectsEnabled = 1;
        return EvaluateNumber(0, value, stopAtOperand, true);
    }

    TValueKind Hint(const std::vector<TIconCode> &codes, ShortString &text, double &value,
                    bool stopAtOperand = false)
    {
        ProgramBuilder b;
        for (TIconCode c : codes)
            b.add(c);
        b.install();
        TokenState().ScanPos = 0;
        return ExpressionToText(text, 255, stopAtOperand, 1, value);
    }
};

struct NumCase {
    std::vector<TIconCode> codes;
    double value;
    int kind;
};

TEST_F(TreeTest, EvaluateNumber_EveryOperator)
{
    const TIconCode D7 = Digit(7), D2 = Digit(2), D3 = Digit(3), D0 = Digit(0), D1 = Digit(1);
    const std::vector<NumCase> cases = {
        {{D7, Times, D2}, 14, 0},
        {{D7, Divide, D2}, 3, 0},
        {{D7, Point, D0, Divide, D2}, 3.5, 15},
        {{UMinus, D7, Divide, D2}, -3, 0},
        {{D7, Modulo, D3}, 1, 0},
        {{UMinus, D7, Modulo, D3}, -1, 0},
        {{D7, Plus, D2}, 9, 0},
        {{D7, Minus, D2}, 5, 0},
        {{D1, Shl, Digit(4), D0}, 1099511627776.0, 0},
        {{UMinus, Digit(5), Sar, D1}, -3, 0},
        {{UMinus, D1, Shr, Digit(6), D0}, 15, 0},
        {{D1, Shl, Digit(6), Digit(4)}, 0, 0},
        {{D2, Less, D3}, 1, 0},
        {{D2, Point, Digit(5), Less, D3}, 1, 15},
        {{D3, Greater, D2}, 1, 0},
        {{D3, Less, Equal, D3}, 1, 0},
        {{D2, Greater, Equal, D3}, 0, 0},
        {{D3, Equal, D3}, 1, 0},
        {{D3, Less, Greater, D3}, 0, 0},
        {{Digit(6), BitAnd, D3}, 2, 0},
        {{Digit(6), BitXor, D3}, 5, 0},
        {{Digit(6), BitOr, D3}, 7, 0},
        {{D2, And, D3}, 1, 0},
        {{D2, Xor, D3}, 0, 0},
        {{D0, Or, D3}, 1, 0},
        {{Not, D0}, 1, 0},
        {{Not, D3}, 0, 0},
        {{BitNot, D0}, -1, 0},
        {{UPlus, D3}, 3, 0},
        {{ToReal, D3}, 3, 15},
        // A prefix operator between two operands is applied as a binary one: 0.
        {{D3, Not, D2}, 0, 0},
    };
    for (const NumCase &c : cases) {
        double value = -99;
        EXPECT_EQ(Evaluate(c.codes, value), c.kind) << ::testing::PrintToString(c.codes);
        EXPECT_EQ(value, c.value) << ::testing::PrintToString(c.codes);
        EXPECT_EQ(reader.pos, static_cast<int32_t>(c.codes.size())) << ::testing::PrintToString(c.codes);
        EXPECT_EQ(reader.itemsLeft, 0);
    }
}

TEST_F(TreeTest, EvaluateNumber_Precedence)
{
    const TIconCode D1 = Digit(1), D2 = Digit(2), D3 = Digit(3), D4 = Digit(4), D8 = Digit(8);
    const std::vector<NumCase> cases = {
        {{D2, Plus, D3, Times, D4}, 14, 0},
        {{D2, Times, D3, Plus, D4}, 10, 0},
        {{D8, Minus, D3, Minus, D2}, 3, 0},
        {{Open, D2, Plus, D3, Close, Times, D4}, 20, 0},
        {{D1, Plus, D1, Shl, D2}, 8, 0},
        {{D1, Shl, D2, Less, D3}, 0, 0},
        {{D1, Less, D2, Equal, D1}, 1, 0},
        {{D3, Equal, D3, BitAnd, D2}, 0, 0},
        {{Digit(6), BitAnd, D3, BitXor, D1}, 3, 0},
        {{D4, BitXor, D1, BitOr, D2}, 7, 0},
        {{D1, BitOr, D2, And, D4}, 1, 0},
        {{D1, And, Digit(0), Xor, D1}, 1, 0},
        {{D1, Xor, D1, Or, D1}, 1, 0},
        {{UMinus, D2, Times, D3}, -6, 0},
        {{Not, D1, Plus, D1}, 1, 0},
    };
    for (const NumCase &c : cases) {
        double value = -99;
        EXPECT_EQ(Evaluate(c.codes, value), c.kind) << ::testing::PrintToString(c.codes);
        EXPECT_EQ(value, c.value) << ::testing::PrintToString(c.codes);
    }
}

TEST_F(TreeTest, EvaluateNumber_ArithmeticFaults)
{
    struct Case {
        std::vector<TIconCode> codes;
        int errorCode;
        int trapped;
    };
    std::vector<TIconCode> huge = {Digit(1)};
    huge.insert(huge.end(), 300, Digit(0));
    std::vector<TIconCode> overflow = huge;
    overflow.push_back(Times);
    overflow.insert(overflow.end(), huge.begin(), huge.end());
    const std::vector<Case> cases = {
        {{Digit(1), Divide, Digit(0)}, 1, -2},
        {{Digit(1), Modulo, Digit(0)}, 6, -3},
        {{Digit(0), Divide, Digit(0)}, 6, -3},
        {overflow, 6, -3},
        {{Digit(1), Shl, Digit(2)}, 0, 0},
    };
    for (const Case &c : cases) {
        double value = -99;
        TValueKind kind = Evaluate(c.codes, value);
        EXPECT_EQ(kind, c.errorCode ? 2 : 0) << c.codes.size();
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, c.errorCode) << c.codes.size();
        EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, c.trapped) << c.codes.size();
        if (c.errorCode) {
            EXPECT_EQ(value, 0);
        }
    }
    // A bad value spreads to the whole expression.
    double value = 0;
    EXPECT_EQ(Evaluate({Digit(1), Divide, Digit(0), Plus, Digit(1)}, value), 2);
}

TEST_F(TreeTest, EvaluateNumber_ShortCircuitComputesNoRightOperand)
{
    struct Case {
        std::vector<TIconCode> codes;
        double value;
        size_t computed;
    };
    const std::vector<Case> cases = {
        {{Digit(0), And, Holds}, 0, 1},
        {{Digit(1), Or, Holds}, 1, 1},
        {{Digit(2), Or, Fails}, 1, 2},
        {{Digit(1), And, Fails}, 0, 2},
        {{Digit(0), And, Open, Holds, Or, Holds, Close}, 0, 1},
    };
    for (const Case &c : cases) {
        double value = -99;
        EXPECT_EQ(Evaluate(c.codes, value), 0) << c.codes.size();
        EXPECT_EQ(value, c.value) << c.codes.size();
        EXPECT_EQ(reader.computed.size(), c.computed) << c.codes.size();
    }
}

TEST_F(TreeTest, EvaluateNumber_EndsOnFirstWordBehind)
{
    double value = 0;
    EXPECT_EQ(Evaluate({Digit(1), Digit(2), Plus, Digit(3), Stop, Digit(9)}, value), 0);
    EXPECT_EQ(value, 15);
    EXPECT_EQ(reader.pos, 4);
    EXPECT_EQ(reader.itemsLeft, 2);
    // A closing bracket of an enclosing construct stays for it.
    EXPECT_EQ(Evaluate({Digit(4), Close}, value), 0);
    EXPECT_EQ(reader.pos, 1);
    // Stop at operand: one operand with its prefix operators.
    EXPECT_EQ(Evaluate({UMinus, Digit(4), Digit(5), Plus, Digit(1)}, value, true), 0);
    EXPECT_EQ(value, -45);
    EXPECT_EQ(reader.pos, 3);
    EXPECT_EQ(Evaluate({Digit(4), Plus, Digit(1)}, value, true), 0);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(reader.pos, 1);
}

TEST_F(TreeTest, EvaluateNumber_MalformedMovesOneWordOn)
{
    // One word past the token that ended the reading.
    const std::vector<std::pair<std::vector<TIconCode>, int32_t>> cases = {
        {{Digit(3), Plus}, 3}, {{Open, Digit(1), Plus, Digit(2)}, 5}, {{Open, Close}, 2}, {{Stop}, 1}, {{}, 1},
    };
    for (const auto &[codes, endPos] : cases) {
        double value = -99;
        EXPECT_EQ(Evaluate(codes, value), 2) << codes.size();
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 0);
        EXPECT_EQ(reader.pos, endPos) << codes.size();
    }
}

TEST_F(TreeTest, EvaluateNumber_TrappedNumberOnlyWhileEffectsRun)
{
    ProgramBuilder().add({Digit(1), Divide, Digit(0)}).install();
    reader.Start(0);
    EvaluationErrors() = {};
    double value = 0;
    EXPECT_EQ(EvaluateNumber(0, value, false, true), 2);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 1);
    EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, 0);
}

TEST_F(TreeTest, EvaluateNumber_WithoutEffectsOperatorsOnlySkip)
{
    ProgramBuilder().add({Digit(1), Divide, Digit(0), Plus, Digit(2)}).install();
    reader.Start(0);
    EvaluationErrors() = {};
    double value = -1;
    EXPECT_EQ(EvaluateNumber(0, value, false, false), 1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 0);
    EXPECT_EQ(reader.pos, 5);
}

TEST_F(TreeTest, EvaluateNumber_RunAbortPassesThrough)
{
    reader.abortOnCondition = true;
    double value = 0;
    EXPECT_THROW(Evaluate({Digit(1), Plus, Holds}, value), ERunAborted);
}

TEST_F(TreeTest, EvaluateNumber_SpentBudgetIsBad)
{
    StackBudget().Depth = StackBudget().Limit;
    double value = 0;
    EXPECT_EQ(Evaluate({Digit(1)}, value), 2);
    EXPECT_EQ(reader.pos, 1);
}

TEST_F(TreeTest, CombineValueKinds_Table)
{
    struct Case {
        TValueKind a, b, result;
    };
    const std::vector<Case> cases = {
        {2, 0, 2}, {0, 2, 2}, {5, 10, 0}, {9, 4, 0}, {0, 1, 0}, {0, 7, 7}, {15, 0, 15},
        {14, 3, 3}, {16, 0, 16}, {1, 7, 7}, {7, 1, 7}, {12, 13, 12}, {3, 0, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CombineValueKinds(c.a, c.b), c.result) << int(c.a) << "," << int(c.b);
}

TEST_F(TreeTest, SmallClassifiers)
{
    EXPECT_EQ(ArithmeticShiftRight32(-5, 1), -3);
    EXPECT_EQ(ArithmeticShiftRight32(-1, 33), -1);
    EXPECT_EQ(ArithmeticShiftRight32(256, 36), 16);
    EXPECT_TRUE(IsFormatOrFontCode(200079));
    EXPECT_TRUE(IsFormatOrFontCode(200130));
    EXPECT_FALSE(IsFormatOrFontCode(200080));
    EXPECT_TRUE(IsModifierKey(16));
    EXPECT_TRUE(IsModifierKey(18));
    EXPECT_FALSE(IsModifierKey(19));
}

struct HintCase {
    std::vector<TIconCode> codes;
    std::string text;
    int kind;
    int endPos;
};

TEST_F(TreeTest, ExpressionToText_FoldsConstantsAndRendersTheRest)
{
    const std::vector<HintCase> cases = {
        {{Digit(1), Plus, Digit(2)}, "3", 0, 3},
        {{Digit(7), Divide, Digit(2)}, "3", 0, 3},
        {{Digit(2), Point, Digit(5), Less, Digit(3)}, "1", 0, 5},
        {{Digit(1), Shl, Digit(4), Digit(0)}, "1099511627776", 0, 4},
        {{VarX, Plus, Digit(1)}, "x + 1", 3, 3},
        {{Open, VarX, Plus, Digit(1), Close, Times, Digit(2)}, "x + 1 * 2", 3, 7},
        {{VarX, Less, Equal, VarY}, "x <= y", 3, 4},
        {{VarX, Less, Greater, VarY}, "x <> y", 3, 4},
        {{VarX, Greater, Equal, VarY}, "x >= y", 3, 4},
        {{VarX, Less, Digit(3)}, "x < 3", 3, 3},
        {{UMinus, VarX}, " -x", 3, 2},
        {{Not, VarX}, " !!x", 3, 2},
        {{BitNot, VarX}, " !x", 3, 2},
        {{ToReal, VarX}, "x", 3, 2},
        {{Holds, And, VarX}, "<cond> && x", 3, 3},
        {{Digit(1), Divide, Digit(0)}, "???", 2, 3},
        {{VarX, Plus, Digit(1), Stop}, "x + 1", 3, 3},
    };
    for (const HintCase &c : cases) {
        ShortString text;
        double value = 0;
        EXPECT_EQ(Hint(c.codes, text, value), c.kind) << c.text;
        EXPECT_EQ(text.str(), c.text);
        EXPECT_EQ(TokenState().ScanPos, c.endPos) << c.text;
    }
}

TEST_F(TreeTest, ExpressionToText_OperatorSpellings)
{
    const std::vector<std::pair<TIconCode, std::string>> spellings = {
        {Times, " * "}, {Divide, " / "}, {Modulo, " % "}, {Plus, " + "}, {Minus, " - "},
        {Shl, " << "}, {Sar, " >> "}, {Shr, " >>> "}, {Less, " < "}, {Greater, " > "},
        {Equal, " = "}, {BitAnd, " & "}, {BitXor, " ^ "}, {BitOr, " | "}, {And, " && "},
        {Xor, " ^^ "}, {Or, " || "},
    };
    for (const auto &[op, spelling] : spellings) {
        ShortString text;
        double value = 0;
        EXPECT_EQ(Hint({VarX, op, VarY}, text, value), 3);
        EXPECT_EQ(text.str(), "x" + spelling + "y");
    }
}

TEST_F(TreeTest, ExpressionToText_FoldedValue)
{
    ShortString text;
    double value = 0;
    EXPECT_EQ(Hint({Digit(6), Times, Digit(7)}, text, value), 0);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(Hint({Digit(1), Point, Digit(5), Times, Digit(2)}, text, value), 15);
    EXPECT_EQ(value, 3);
}

TEST_F(TreeTest, ExpressionToText_NoValueMovesOneIconOn)
{
    ShortString text;
    double value = 0;
    EXPECT_EQ(Hint({Stop, Digit(1)}, text, value), 2);
    EXPECT_EQ(text, "???");
    EXPECT_EQ(TokenState().ScanPos, 1);
}

TEST_F(TreeTest, ExpressionToText_StopAtOperand)
{
    ShortString text;
    double value = 0;
    EXPECT_EQ(Hint({Digit(5), Plus, Digit(1)}, text, value, true), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(TokenState().ScanPos, 1);
}

TEST_F(TreeTest, ExpressionToText_TextIsCutToMaxLength)
{
    ProgramBuilder().add({VarX, Plus, VarY}).install();
    TokenState().ScanPos = 0;
    ShortString text;
    double value = 0;
    ExpressionToText(text, 3, false, 1, value);
    EXPECT_EQ(text, "x +");
}

TEST_F(TreeTest, ReadHintToken_FoldsComparisonPairs)
{
    ProgramBuilder().add({Less, Greater, Less, Digit(1), 200246}).install();
    ShortString text;
    uint8_t flag = 0;
    int32_t position = 0, token = 0;
    double value = 0;
    TokenState().ScanPos = -1;
    EXPECT_EQ(ReadHintToken(text, flag, position, value, token), 3);
    EXPECT_EQ(token, NotEqualOp);
    EXPECT_EQ(TokenState().ScanPos, 1);
    EXPECT_EQ(ReadHintToken(text, flag, position, value, token), 3);
    EXPECT_EQ(token, Less);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(TokenState().ScanPos, 2);
    EXPECT_EQ(ReadHintToken(text, flag, position, value, token), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(value, 1);
    // A colour icon is no token of an expression.
    EXPECT_EQ(ReadHintToken(text, flag, position, value, token), 1);
}

TEST_F(TreeTest, ReadHintToken_SpentBudgetEndsTheExpression)
{
    ProgramBuilder().add({Digit(1), Plus, Digit(2)}).install();
    StackBudget().Depth = StackBudget().Limit;
    ShortString text;
    double value = 0;
    TokenState().ScanPos = 0;
    EXPECT_EQ(ExpressionToText(text, 255, false, 1, value), 2);
}

TEST_F(TreeTest, ScanValueArgument_Table)
{
    struct Case {
        std::vector<TIconCode> codes;
        int kind;
        int endPos;
        double value;
    };
    const std::vector<Case> cases = {
        {{Open, Digit(3), Plus, Digit(4), Close, Stop}, 0, 5, 7},
        {{Open, Digit(3), Plus, Digit(4)}, 2, 4, 7},
        {{Open, Digit(3), Plus, Digit(4), Stop}, 2, 4, 7},
        {{Stop, Digit(1)}, 1, 0, 0},
        {{Digit(1), Digit(2), Plus, Digit(1)}, 0, 2, 12},
        {{UMinus, Digit(2), Times, Digit(3)}, 0, 2, -2},
        {{VarX, Plus, Digit(1)}, 3, 1, 0},
    };
    for (const Case &c : cases) {
        ProgramBuilder b;
        for (TIconCode code : c.codes)
            b.add(code);
        b.install();
        TokenState().ScanPos = 0;
        TokenState().ScanValue = -1;
        EXPECT_EQ(ScanValueArgument(), c.kind) << c.codes.size();
        EXPECT_EQ(TokenState().ScanPos, c.endPos) << c.codes.size();
        if (c.kind != 1) {
            EXPECT_EQ(TokenState().ScanValue, c.value) << c.codes.size();
        }
    }
}

TEST_F(TreeTest, ScanValueArgument_BracketTextGoesToScanText)
{
    ProgramBuilder().add({Open, VarX, Times, Digit(2), Close}).install();
    TokenState().ScanPos = 0;
    EXPECT_EQ(ScanValueArgument(), 3);
    EXPECT_EQ(TokenState().ScanText, "x * 2");
}

TEST_F(TreeTest, ReadValueAt_TextGoesToValueText)
{
    ProgramBuilder().add({VarX, Minus, VarY, Stop}).install();
    TokenState().ScanPos = 0;
    EXPECT_EQ(ReadValueAt(false), 3);
    EXPECT_EQ(TokenState().ValueText, "x - y");
    EXPECT_EQ(TokenState().ScanPos, 3);
    EXPECT_EQ(ReadValueAt(false), 1);
    EXPECT_EQ(TokenState().ScanPos, 3);
}

} // namespace
} // namespace tamrie
