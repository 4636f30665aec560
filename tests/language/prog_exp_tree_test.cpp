/*
 * Checks the two ways a numeric expression in the program is worked out. EvaluateNumber computes
 * it as at run time, pulling tokens and operands from the installed reader double and moving the
 * double's position. ExpressionToText, ScanValueArgument and ReadValueAt work from ScanPos in the
 * token state: they fold constants and render the rest as text. The program has to be installed
 * before either path is started, and document, token state, errors and stack budget are shared by
 * all the calls of one test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_codes.h"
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

// Codes of entries 1 and 2 in icon group 203, which the fixture names x and y. ExpressionToText
// cannot fold them, so they keep an expression as text.
constexpr TIconCode VarX = 203001, VarY = 203002;

struct TreeTest : ::testing::Test {
    TCurrent<TDocument>::Scoped doc;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TEvaluationErrors>::Scoped errors;
    OperandReaderSlot::Scoped slot{nullptr};
    TCurrent<TStackBudget>::Scoped budget;
    TCurrent<TTokenReaderState>::Scoped runReader;
    OperandReaderDouble reader;

    // The slot is empty until this body runs; by then the reader member has been built and can be
    // handed over.
    TreeTest()
    {
        OperandReaderSlot::install(&reader);
        Document().IconNames.entry(203, 1).text = ShortString("x");
        Document().IconNames.entry(203, 2).text = ShortString("y");
    }

    // Runs one expression from word 0. The program is installed before Start, because Start takes
    // the number of items left from the program's length.
    TValueKind Evaluate(const std::vector<TIconCode> &codes, double &value, bool stopAtOperand = false)
    {
        ProgramBuilder b;
        for (TIconCode c : codes)
            b.add(c);
        b.install();
        reader.Start(0);
        reader.computed.clear();
        // Clears faults of the previous case, then enables effects; without that flag a fault
        // would set ProgramErrorCode but no trapped number.
        EvaluationErrors() = {};
        EvaluationErrors().EffectsEnabled = 1;
        return EvaluateNumber(0, value, stopAtOperand, true);
    }

    // The text counterpart of Evaluate: it starts from ScanPos and does not touch the reader's
    // position. The limit of 255 leaves the short texts here uncut.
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
    // Whole division cuts toward zero (-7 / 2 is -3), while ShiftRight rounds down (-5 by 1 is -3,
    // from -2.5). Shifts work on 64 bits: 1 by 40 is 1099511627776, -1 shifted logically by 60
    // leaves the top four bits, 15, and a left shift by 64 gives 0 instead of starting over at 1.
    // A comparison with a real operand keeps the real kind although its value is 0 or 1.
    const std::vector<NumCase> cases = {
        {{DigitIcon(7), TimesOp, DigitIcon(2)}, 14, KindInteger},
        {{DigitIcon(7), DivideOp, DigitIcon(2)}, 3, KindInteger},
        {{DigitIcon(7), DecimalPointIcon, DigitIcon(0), DivideOp, DigitIcon(2)}, 3.5, KindReal},
        {{UnaryMinus, DigitIcon(7), DivideOp, DigitIcon(2)}, -3, KindInteger},
        {{DigitIcon(7), ModuloOp, DigitIcon(3)}, 1, KindInteger},
        {{UnaryMinus, DigitIcon(7), ModuloOp, DigitIcon(3)}, -1, KindInteger},
        {{DigitIcon(7), PlusOp, DigitIcon(2)}, 9, KindInteger},
        {{DigitIcon(7), MinusOp, DigitIcon(2)}, 5, KindInteger},
        {{DigitIcon(1), ShiftLeft, DigitIcon(4), DigitIcon(0)}, 1099511627776.0, KindInteger},
        {{UnaryMinus, DigitIcon(5), ShiftRight, DigitIcon(1)}, -3, KindInteger},
        {{UnaryMinus, DigitIcon(1), ShiftRightLogical, DigitIcon(6), DigitIcon(0)}, 15, KindInteger},
        {{DigitIcon(1), ShiftLeft, DigitIcon(6), DigitIcon(4)}, 0, KindInteger},
        {{DigitIcon(2), CmdLess, DigitIcon(3)}, 1, KindInteger},
        {{DigitIcon(2), DecimalPointIcon, DigitIcon(5), CmdLess, DigitIcon(3)}, 1, KindReal},
        {{DigitIcon(3), CmdGreater, DigitIcon(2)}, 1, KindInteger},
        {{DigitIcon(3), CmdLess, CmdEqual, DigitIcon(3)}, 1, KindInteger},
        {{DigitIcon(2), CmdGreater, CmdEqual, DigitIcon(3)}, 0, KindInteger},
        {{DigitIcon(3), CmdEqual, DigitIcon(3)}, 1, KindInteger},
        {{DigitIcon(3), CmdLess, CmdGreater, DigitIcon(3)}, 0, KindInteger},
        {{DigitIcon(6), BitAnd, DigitIcon(3)}, 2, KindInteger},
        {{DigitIcon(6), BitXor, DigitIcon(3)}, 5, KindInteger},
        {{DigitIcon(6), BitOr, DigitIcon(3)}, 7, KindInteger},
        {{DigitIcon(2), CmdAnd, DigitIcon(3)}, 1, KindInteger},
        {{DigitIcon(2), CmdExclusiveOr, DigitIcon(3)}, 0, KindInteger},
        {{DigitIcon(0), CmdOr, DigitIcon(3)}, 1, KindInteger},
        {{CmdNot, DigitIcon(0)}, 1, KindInteger},
        {{CmdNot, DigitIcon(3)}, 0, KindInteger},
        {{BitNot, DigitIcon(0)}, -1, KindInteger},
        {{UnaryPlus, DigitIcon(3)}, 3, KindInteger},
        {{FceReal, DigitIcon(3)}, 3, KindReal},
        // A prefix operator between two operands is applied as a binary one: 0.
        {{DigitIcon(3), CmdNot, DigitIcon(2)}, 0, KindInteger},
    };
    for (const NumCase &c : cases) {
        double value = -99;
        EXPECT_EQ(Evaluate(c.codes, value), c.kind) << ::testing::PrintToString(c.codes);
        EXPECT_EQ(value, c.value) << ::testing::PrintToString(c.codes);
        // Nothing follows the expression, so the reader must end one past the last word with no
        // items left.
        EXPECT_EQ(reader.pos, static_cast<int32_t>(c.codes.size())) << ::testing::PrintToString(c.codes);
        EXPECT_EQ(reader.itemsLeft, 0);
    }
}

TEST_F(TreeTest, EvaluateNumber_Precedence)
{
    // Most cases give another value if grouped the other way. 1 + 1 shifted by 2 is 8 because the
    // sum comes first; 8 - 3 - 2 is 3 because equal ranks group from the left; 1 < 2 = 1 is (1 <
    // 2) = 1, so 1; 6 BitAnd 3 BitXor 1 is 2 xor 1, so 3. A prefix operator binds tighter than a
    // binary one: not 1, plus 1, is 0 + 1.
    const std::vector<NumCase> cases = {
        {{DigitIcon(2), PlusOp, DigitIcon(3), TimesOp, DigitIcon(4)}, 14, KindInteger},
        {{DigitIcon(2), TimesOp, DigitIcon(3), PlusOp, DigitIcon(4)}, 10, KindInteger},
        {{DigitIcon(8), MinusOp, DigitIcon(3), MinusOp, DigitIcon(2)}, 3, KindInteger},
        {{ParenOpen, DigitIcon(2), PlusOp, DigitIcon(3), ParenClose, TimesOp, DigitIcon(4)}, 20, KindInteger},
        {{DigitIcon(1), PlusOp, DigitIcon(1), ShiftLeft, DigitIcon(2)}, 8, KindInteger},
        {{DigitIcon(1), ShiftLeft, DigitIcon(2), CmdLess, DigitIcon(3)}, 0, KindInteger},
        {{DigitIcon(1), CmdLess, DigitIcon(2), CmdEqual, DigitIcon(1)}, 1, KindInteger},
        {{DigitIcon(3), CmdEqual, DigitIcon(3), BitAnd, DigitIcon(2)}, 0, KindInteger},
        {{DigitIcon(6), BitAnd, DigitIcon(3), BitXor, DigitIcon(1)}, 3, KindInteger},
        {{DigitIcon(4), BitXor, DigitIcon(1), BitOr, DigitIcon(2)}, 7, KindInteger},
        {{DigitIcon(1), BitOr, DigitIcon(2), CmdAnd, DigitIcon(4)}, 1, KindInteger},
        {{DigitIcon(1), CmdAnd, DigitIcon(0), CmdExclusiveOr, DigitIcon(1)}, 1, KindInteger},
        {{DigitIcon(1), CmdExclusiveOr, DigitIcon(1), CmdOr, DigitIcon(1)}, 1, KindInteger},
        {{UnaryMinus, DigitIcon(2), TimesOp, DigitIcon(3)}, -6, KindInteger},
        {{CmdNot, DigitIcon(1), PlusOp, DigitIcon(1)}, 1, KindInteger},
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
    // A one and 300 zeros is 1e300, which a double still holds; its square, 1e600, is beyond the
    // largest double, about 1.8e308.
    std::vector<TIconCode> huge = {DigitIcon(1)};
    huge.insert(huge.end(), 300, DigitIcon(0));
    std::vector<TIconCode> overflow = huge;
    overflow.push_back(TimesOp);
    overflow.insert(overflow.end(), huge.begin(), huge.end());
    // Dividing a nonzero number by zero has its own pair of codes, 1 and -2. Zero by zero, a
    // remainder by zero and an overflow share 6 and -3. The last case is valid and shows that no
    // code is left from the faults before it.
    const std::vector<Case> cases = {
        {{DigitIcon(1), DivideOp, DigitIcon(0)}, 1, -2},
        {{DigitIcon(1), ModuloOp, DigitIcon(0)}, 6, -3},
        {{DigitIcon(0), DivideOp, DigitIcon(0)}, 6, -3},
        {overflow, 6, -3},
        {{DigitIcon(1), ShiftLeft, DigitIcon(2)}, 0, 0},
    };
    for (const Case &c : cases) {
        double value = -99;
        TValueKind kind = Evaluate(c.codes, value);
        // An error code of 0 marks the case without a fault, so it also selects the expected kind.
        EXPECT_EQ(kind, c.errorCode ? KindBad : KindInteger) << c.codes.size();
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, c.errorCode) << c.codes.size();
        EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, c.trapped) << c.codes.size();
        if (c.errorCode) {
            EXPECT_EQ(value, 0);
        }
    }
    // A bad value spreads to the whole expression.
    double value = 0;
    EXPECT_EQ(Evaluate({DigitIcon(1), DivideOp, DigitIcon(0), PlusOp, DigitIcon(1)}, value), KindBad);
}

TEST_F(TreeTest, EvaluateNumber_ShortCircuitComputesNoRightOperand)
{
    // To the double CmdHide is a condition that holds and CmdUnhide one that fails.
    struct Case {
        std::vector<TIconCode> codes;
        double value;
        size_t computed;
    };
    // The computed count shows whether the right side ran: 0 with CmdAnd stops after one operand,
    // and a skipped bracket computes neither of its two. A left value of 1 cuts CmdOr short, but 2
    // does not: both operands are computed and the result is still 1.
    const std::vector<Case> cases = {
        {{DigitIcon(0), CmdAnd, CmdHide}, 0, 1},
        {{DigitIcon(1), CmdOr, CmdHide}, 1, 1},
        {{DigitIcon(2), CmdOr, CmdUnhide}, 1, 2},
        {{DigitIcon(1), CmdAnd, CmdUnhide}, 0, 2},
        {{DigitIcon(0), CmdAnd, ParenOpen, CmdHide, CmdOr, CmdHide, ParenClose}, 0, 1},
    };
    for (const Case &c : cases) {
        double value = -99;
        EXPECT_EQ(Evaluate(c.codes, value), KindInteger) << c.codes.size();
        EXPECT_EQ(value, c.value) << c.codes.size();
        EXPECT_EQ(reader.computed.size(), c.computed) << c.codes.size();
    }
}

TEST_F(TreeTest, EvaluateNumber_EndsOnFirstWordBehind)
{
    double value = 0;
    // Digits 1 and 2 form one operand, so the sum is 12 + 3. The reader stops on CmdStep at 4,
    // with that word and the 9 behind it left over.
    EXPECT_EQ(Evaluate({DigitIcon(1), DigitIcon(2), PlusOp, DigitIcon(3), CmdStep, DigitIcon(9)}, value), KindInteger);
    EXPECT_EQ(value, 15);
    EXPECT_EQ(reader.pos, 4);
    EXPECT_EQ(reader.itemsLeft, 2);
    // A closing bracket of an enclosing construct stays for it.
    EXPECT_EQ(Evaluate({DigitIcon(4), ParenClose}, value), KindInteger);
    EXPECT_EQ(reader.pos, 1);
    // Stop at operand: one operand with its prefix operators.
    EXPECT_EQ(Evaluate({UnaryMinus, DigitIcon(4), DigitIcon(5), PlusOp, DigitIcon(1)}, value, true), KindInteger);
    // The two digits are read as 45 and the minus is applied to them; PlusOp at 3 is not taken.
    EXPECT_EQ(value, -45);
    EXPECT_EQ(reader.pos, 3);
    EXPECT_EQ(Evaluate({DigitIcon(4), PlusOp, DigitIcon(1)}, value, true), KindInteger);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(reader.pos, 1);
}

TEST_F(TreeTest, EvaluateNumber_MalformedMovesOneWordOn)
{
    // One word past the token that ended the reading.
    const std::vector<std::pair<std::vector<TIconCode>, int32_t>> cases = {
        {{DigitIcon(3), PlusOp}, 3},
        {{ParenOpen, DigitIcon(1), PlusOp, DigitIcon(2)}, 5},
        {{ParenOpen, ParenClose}, 2},
        {{CmdStep}, 1},
        {{}, 1},
    };
    // With 3 and PlusOp the missing operand is looked for at index 2, so the position becomes 3.
    // With the empty brackets the closing one at 1 ends the reading, giving 2. The step guarantees
    // that a caller which tries again does not meet the same word.
    for (const auto &[codes, endPos] : cases) {
        double value = -99;
        EXPECT_EQ(Evaluate(codes, value), KindBad) << codes.size();
        // A malformed expression is told by its kind alone; the program error code is kept for
        // arithmetic faults.
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 0);
        EXPECT_EQ(reader.pos, endPos) << codes.size();
    }
}

TEST_F(TreeTest, EvaluateNumber_TrappedNumberOnlyWhileEffectsRun)
{
    ProgramBuilder().add({DigitIcon(1), DivideOp, DigitIcon(0)}).install();
    reader.Start(0);
    // Not followed by EffectsEnabled = 1 as in Evaluate: the division by zero still sets the
    // program error code, but the trapped number stays 0.
    EvaluationErrors() = {};
    double value = 0;
    EXPECT_EQ(EvaluateNumber(0, value, false, true), KindBad);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 1);
    EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, 0);
}

TEST_F(TreeTest, EvaluateNumber_WithoutEffectsOperatorsOnlySkip)
{
    ProgramBuilder().add({DigitIcon(1), DivideOp, DigitIcon(0), PlusOp, DigitIcon(2)}).install();
    reader.Start(0);
    EvaluationErrors() = {};
    double value = -1;
    // The last argument is false here, which is the difference from the test above. The division
    // by zero raises nothing and the value is 0, yet the reader passes over all five words, so
    // whatever follows starts in the right place.
    EXPECT_EQ(EvaluateNumber(0, value, false, false), KindNone);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 0);
    EXPECT_EQ(reader.pos, 5);
}

TEST_F(TreeTest, EvaluateNumber_RunAbortPassesThrough)
{
    // The double then throws when it is asked for the condition, which happens in the middle of
    // the sum, after the left operand. The evaluator must not turn that into a bad value.
    reader.abortOnCondition = true;
    double value = 0;
    EXPECT_THROW(Evaluate({DigitIcon(1), PlusOp, CmdHide}, value), ERunAborted);
}

TEST_F(TreeTest, EvaluateNumber_SpentBudgetIsBad)
{
    // With no depth left even a single digit is refused, and the position moves one word on as for
    // a malformed expression.
    StackBudget().Depth = StackBudget().Limit;
    double value = 0;
    EXPECT_EQ(Evaluate({DigitIcon(1)}, value), KindBad);
    EXPECT_EQ(reader.pos, 1);
}

TEST_F(TreeTest, CombineValueKinds_Table)
{
    struct Case {
        TValueKind a, b, result;
    };
    // A bad kind wins from either side and KindNone gives way to the other kind. Two different
    // calendar parts, such as a year and hours, have no common unit and fall back to a plain
    // integer, while a date or time kind with an integer keeps its own kind.
    const std::vector<Case> cases = {
        {KindBad, KindInteger, KindBad}, {KindInteger, KindBad, KindBad},
        {KindHoursMinutes, KindYearMonth, KindInteger}, {KindYear, KindHours, KindInteger},
        {KindInteger, KindNone, KindInteger}, {KindInteger, KindMilliseconds, KindMilliseconds},
        {KindReal, KindInteger, KindReal}, {KindText, KindRunTime, KindRunTime},
        {KindDateTime, KindInteger, KindDateTime}, {KindNone, KindMilliseconds, KindMilliseconds},
        {KindMilliseconds, KindNone, KindMilliseconds}, {KindClockTime, KindDate, KindClockTime},
        {KindRunTime, KindInteger, KindRunTime},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CombineValueKinds(c.a, c.b), c.result) << int(c.a) << "," << int(c.b);
}

TEST_F(TreeTest, SmallClassifiers)
{
    // The shift rounds down, so -5 by 1 is -3. Only the count modulo 32 matters: 36 acts as 4, and
    // 256 shifted by 4 is 16.
    EXPECT_EQ(ArithmeticShiftRight32(-5, 1), -3);
    EXPECT_EQ(ArithmeticShiftRight32(-1, 33), -1);
    EXPECT_EQ(ArithmeticShiftRight32(256, 36), 16);
    EXPECT_TRUE(IsFormatOrFontCode(Format));
    EXPECT_TRUE(IsFormatOrFontCode(OTFont));
    EXPECT_FALSE(IsFormatOrFontCode(CmdAniHidePlay));
    // The range is checked at its ends: 16 and 18 belong to it, 19 does not.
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
    // An expression of constants is shown as its result, and one with a variable as text of kind
    // KindRunTime. Brackets leave no trace in the text, so (x + 1) * 2 reads "x + 1 * 2", and
    // FceReal shows only its operand. Here 2.5 < 3 has the integer kind, where EvaluateNumber
    // gives the real one. The end position is the first word behind the expression, as the last
    // case shows with CmdStep.
    const std::vector<HintCase> cases = {
        {{DigitIcon(1), PlusOp, DigitIcon(2)}, "3", KindInteger, 3},
        {{DigitIcon(7), DivideOp, DigitIcon(2)}, "3", KindInteger, 3},
        {{DigitIcon(2), DecimalPointIcon, DigitIcon(5), CmdLess, DigitIcon(3)}, "1", KindInteger, 5},
        {{DigitIcon(1), ShiftLeft, DigitIcon(4), DigitIcon(0)}, "1099511627776", KindInteger, 4},
        {{VarX, PlusOp, DigitIcon(1)}, "x + 1", KindRunTime, 3},
        {{ParenOpen, VarX, PlusOp, DigitIcon(1), ParenClose, TimesOp, DigitIcon(2)}, "x + 1 * 2", KindRunTime, 7},
        {{VarX, CmdLess, CmdEqual, VarY}, "x <= y", KindRunTime, 4},
        {{VarX, CmdLess, CmdGreater, VarY}, "x <> y", KindRunTime, 4},
        {{VarX, CmdGreater, CmdEqual, VarY}, "x >= y", KindRunTime, 4},
        {{VarX, CmdLess, DigitIcon(3)}, "x < 3", KindRunTime, 3},
        {{UnaryMinus, VarX}, " -x", KindRunTime, 2},
        {{CmdNot, VarX}, " !!x", KindRunTime, 2},
        {{BitNot, VarX}, " !x", KindRunTime, 2},
        {{FceReal, VarX}, "x", KindRunTime, 2},
        {{CmdHide, CmdAnd, VarX}, "<cond> && x", KindRunTime, 3},
        {{DigitIcon(1), DivideOp, DigitIcon(0)}, "???", KindBad, 3},
        {{VarX, PlusOp, DigitIcon(1), CmdStep}, "x + 1", KindRunTime, 3},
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
        {TimesOp, " * "}, {DivideOp, " / "}, {ModuloOp, " % "}, {PlusOp, " + "}, {MinusOp, " - "},
        {ShiftLeft, " << "}, {ShiftRight, " >> "}, {ShiftRightLogical, " >>> "}, {CmdLess, " < "}, {CmdGreater, " > "},
        {CmdEqual, " = "}, {BitAnd, " & "}, {BitXor, " ^ "}, {BitOr, " | "}, {CmdAnd, " && "},
        {CmdExclusiveOr, " ^^ "}, {CmdOr, " || "},
    };
    // The spellings carry their own spaces, so the expected text is built without adding more. A
    // single CmdLess or CmdGreater stays unfolded because a variable follows it.
    for (const auto &[op, spelling] : spellings) {
        ShortString text;
        double value = 0;
        EXPECT_EQ(Hint({VarX, op, VarY}, text, value), KindRunTime);
        EXPECT_EQ(text.str(), "x" + spelling + "y");
    }
}

TEST_F(TreeTest, ExpressionToText_FoldedValue)
{
    ShortString text;
    double value = 0;
    EXPECT_EQ(Hint({DigitIcon(6), TimesOp, DigitIcon(7)}, text, value), KindInteger);
    EXPECT_EQ(value, 42);
    // 1.5 * 2 is 3 without a fraction, but the real operand still makes the result real.
    EXPECT_EQ(Hint({DigitIcon(1), DecimalPointIcon, DigitIcon(5), TimesOp, DigitIcon(2)}, text, value), KindReal);
    EXPECT_EQ(value, 3);
}

TEST_F(TreeTest, ExpressionToText_NoValueMovesOneIconOn)
{
    ShortString text;
    double value = 0;
    // The scan steps over CmdStep even though it is no value, which keeps a caller that reads in a
    // loop moving.
    EXPECT_EQ(Hint({CmdStep, DigitIcon(1)}, text, value), KindBad);
    EXPECT_EQ(text, "???");
    EXPECT_EQ(TokenState().ScanPos, 1);
}

TEST_F(TreeTest, ExpressionToText_StopAtOperand)
{
    ShortString text;
    double value = 0;
    // Only the first operand is folded, and the scan rests on PlusOp at 1.
    EXPECT_EQ(Hint({DigitIcon(5), PlusOp, DigitIcon(1)}, text, value, true), KindInteger);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(TokenState().ScanPos, 1);
}

TEST_F(TreeTest, ExpressionToText_TextIsCutToMaxLength)
{
    // Set up by hand because Hint always passes 255 as the limit. The full text would be "x + y";
    // three characters of it remain.
    ProgramBuilder().add({VarX, PlusOp, VarY}).install();
    TokenState().ScanPos = 0;
    ShortString text;
    double value = 0;
    ExpressionToText(text, 3, false, 1, value);
    EXPECT_EQ(text, "x +");
}

TEST_F(TreeTest, ReadHintToken_FoldsComparisonPairs)
{
    ProgramBuilder().add({CmdLess, CmdGreater, CmdLess, DigitIcon(1), TextColourLiteral}).install();
    ShortString text;
    uint8_t flag = 0;
    int32_t position = 0, token = 0;
    double value = 0;
    // ReadHintToken moves on before it reads, so starting at -1 makes word 0 the first token.
    TokenState().ScanPos = -1;
    EXPECT_EQ(ReadHintToken(text, flag, position, value, token), KindRunTime);
    EXPECT_EQ(token, NotEqualOp);
    // The pair counts as one token and the scan is on its second word.
    EXPECT_EQ(TokenState().ScanPos, 1);
    EXPECT_EQ(ReadHintToken(text, flag, position, value, token), KindRunTime);
    // The CmdLess at 2 is followed by a digit, so it stands alone, and position gives the word
    // where the token was read.
    EXPECT_EQ(token, CmdLess);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(TokenState().ScanPos, 2);
    EXPECT_EQ(ReadHintToken(text, flag, position, value, token), KindInteger);
    // A flag of 0 marks an operand, as opposed to an operator.
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(value, 1);
    // A colour icon is no token of an expression.
    EXPECT_EQ(ReadHintToken(text, flag, position, value, token), KindNone);
}

TEST_F(TreeTest, ReadHintToken_SpentBudgetEndsTheExpression)
{
    ProgramBuilder().add({DigitIcon(1), PlusOp, DigitIcon(2)}).install();
    // The budget is used up before the first token, so a valid sum comes back as bad.
    StackBudget().Depth = StackBudget().Limit;
    ShortString text;
    double value = 0;
    TokenState().ScanPos = 0;
    EXPECT_EQ(ExpressionToText(text, 255, false, 1, value), KindBad);
}

TEST_F(TreeTest, ScanValueArgument_Table)
{
    struct Case {
        std::vector<TIconCode> codes;
        int kind;
        int endPos;
        double value;
    };
    // A bracket takes the whole expression: 3 + 4 gives 7 and the scan ends behind the closing
    // bracket at 5. If that bracket is missing the kind is bad, though 7 is still stored. Without
    // a bracket one operand with its prefix operators is taken, so 12 stops before PlusOp at 2 and
    // the minus gives -2. A word that starts no value leaves the scan at 0.
    const std::vector<Case> cases = {
        {{ParenOpen, DigitIcon(3), PlusOp, DigitIcon(4), ParenClose, CmdStep}, KindInteger, 5, 7},
        {{ParenOpen, DigitIcon(3), PlusOp, DigitIcon(4)}, KindBad, 4, 7},
        {{ParenOpen, DigitIcon(3), PlusOp, DigitIcon(4), CmdStep}, KindBad, 4, 7},
        {{CmdStep, DigitIcon(1)}, KindNone, 0, 0},
        {{DigitIcon(1), DigitIcon(2), PlusOp, DigitIcon(1)}, KindInteger, 2, 12},
        {{UnaryMinus, DigitIcon(2), TimesOp, DigitIcon(3)}, KindInteger, 2, -2},
        {{VarX, PlusOp, DigitIcon(1)}, KindRunTime, 1, 0},
    };
    for (const Case &c : cases) {
        ProgramBuilder b;
        for (TIconCode code : c.codes)
            b.add(code);
        b.install();
        TokenState().ScanPos = 0;
        // A value none of the cases expects, so the 0 expected for the variable must have been
        // written by the call.
        TokenState().ScanValue = -1;
        EXPECT_EQ(ScanValueArgument(), c.kind) << c.codes.size();
        EXPECT_EQ(TokenState().ScanPos, c.endPos) << c.codes.size();
        // With KindNone nothing was read, and the test makes no demand on ScanValue.
        if (c.kind != KindNone) {
            EXPECT_EQ(TokenState().ScanValue, c.value) << c.codes.size();
        }
    }
}

TEST_F(TreeTest, ScanValueArgument_BracketTextGoesToScanText)
{
    ProgramBuilder().add({ParenOpen, VarX, TimesOp, DigitIcon(2), ParenClose}).install();
    TokenState().ScanPos = 0;
    EXPECT_EQ(ScanValueArgument(), KindRunTime);
    // The text is that of the inside of the bracket, without the bracket icons.
    EXPECT_EQ(TokenState().ScanText, "x * 2");
}

TEST_F(TreeTest, ReadValueAt_TextGoesToValueText)
{
    ProgramBuilder().add({VarX, MinusOp, VarY, CmdStep}).install();
    TokenState().ScanPos = 0;
    // The argument false lets the whole expression be read, not just its first operand, so the
    // scan ends on CmdStep at 3.
    EXPECT_EQ(ReadValueAt(false), KindRunTime);
    EXPECT_EQ(TokenState().ValueText, "x - y");
    EXPECT_EQ(TokenState().ScanPos, 3);
    // Called again on CmdStep, it reports no value and stays there, unlike ExpressionToText, which
    // returns a bad kind and moves one icon on.
    EXPECT_EQ(ReadValueAt(false), KindNone);
    EXPECT_EQ(TokenState().ScanPos, 3);
}

} // namespace
} // namespace tamrie
