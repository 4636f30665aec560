/*
 * Checks how statements pick their arguments out of the icon program, and how a run waits for a
 * helper's result. Reader tests load a small program, call a reader and look at the value or at
 * the place where reading stopped, since the next reader goes on from there. The wait tests post
 * events to a fake host; WaitForHelperReturn runs them until one delivers a result or the run
 * ends.
 */
#include "runtime/argument_readers.h"

#include <gtest/gtest.h>

#include "core/run_flags.h"
#include "interpreter/run_errors.h"
#include "interpreter/step_loop.h"
#include "support/arguments_number_fixture.h"
#include "support/fake_run_host.h"

namespace tamrie {
namespace {

using ArgumentsTest = test::NumberArgumentsTest;

class ArgumentReaders : public ArgumentsTest {};

TEST(TrimLeadingSpaces, DropsOnlyLeadingBlanks)
{
    EXPECT_EQ(TrimLeadingSpaces(ShortString("  a b ")), "a b ");
    EXPECT_EQ(TrimLeadingSpaces(ShortString("\ta")), "\ta");
    EXPECT_EQ(TrimLeadingSpaces(ShortString("   ")), "");
}

TEST_F(ArgumentReaders, OptionalNumbersTakeTheirDefault)
{
    // The flag is true for the number in parentheses and false for a bare one. After the 4 is read
    // the program stands on the step word, where there is no number to take, so the later calls
    // give their defaults 9 and -3 without moving.
    load(ProgramBuilder().add(ParenOpen).number(4).add(ParenClose).add(CmdStep));
    int32_t n = 0;
    ReadIntArgDefault(n, true, 9);
    EXPECT_EQ(n, 4);
    ReadIntArgDefault(n, false, 9); // on the step word
    EXPECT_EQ(n, 9);
    ReadOptionalInt(0, n, -3);
    EXPECT_EQ(n, -3);
    EXPECT_EQ(token(), CmdStep);

    load(ProgramBuilder().number(12).add(CmdStep));
    EXPECT_TRUE(ReadIntArg(n, false));
    EXPECT_EQ(n, 12);
}

TEST_F(ArgumentReaders, ReleaseOptionIsTheTextU)
{
    // The whole text is compared, ignoring case: "up" begins with the right letter and is still
    // refused. Whatever the answer, the text is consumed and reading stands on the step word.
    struct Case {
        const char *text;
        bool release;
    } cases[] = {{"\"U", true}, {"\"u", true}, {"\"up", false}, {"\"", false}, {"\"D", false}};
    for (const Case &c : cases) {
        load(ProgramBuilder().literal(c.text).add(CmdStep));
        EXPECT_EQ(ReadReleaseOption(), c.release) << c.text;
        EXPECT_EQ(token(), CmdStep) << c.text;
    }
    // In scan mode the text is still passed over, but the option is not reported.
    load(ProgramBuilder().literal("\"U").add(CmdStep));
    scanMode();
    EXPECT_FALSE(ReadReleaseOption());
    EXPECT_EQ(token(), CmdStep);
}

TEST_F(ArgumentReaders, ReleaseOptionReadsNothingElse)
{
    load(ProgramBuilder().number(1).add(CmdStep));
    EXPECT_FALSE(ReadReleaseOption());
    EXPECT_EQ(RunPos(), 0);
}

TEST_F(ArgumentReaders, MediaRangeReplacesTheCellsNumbers)
{
    // A given from replaces the cell's from and to together: 2 alone turns 5 9 into 2, not 2 9.
    // The file name comes back in quotes even when the cell had none.
    struct Case {
        std::vector<TIconCode> words;
        const char *cell;
        const char *result; // nullptr: the cell stays
    } cases[] = {
        {{Digit(2), CommaSeparator, Digit(3), CmdStep}, "\"a.wav\" 5 9", "\"a.wav\" 2 3"},
        {{Digit(2), CmdStep}, "\"a.wav\" 5 9", "\"a.wav\" 2"},
        {{Digit(2), CommaSeparator, CmdStep}, "b.mid", "\"b.mid\" 2 2"}, // a to that cannot be read
        {{CommaSeparator, CmdStep}, "\"a.wav\" 5 9", "\"a.wav\" 5"},    // the cell's own from
        {{CommaSeparator, CmdStep}, "\"a.wav\"", "\"a.wav\" 0"},
        {{CmdStep}, "\"a.wav\" 5 9", nullptr},
    };
    for (const Case &c : cases) {
        ProgramBuilder program;
        for (TIconCode w : c.words)
            program.add(w);
        load(program);
        THeapShortString cell = NewShortString(ShortString(c.cell));
        // Kept to compare identity: with no range given the cell must remain the same string
        // object, not an equal copy.
        const ShortString *original = cell.get();
        bool owned = false;
        ReadMediaRangeArgs(cell, owned);
        if (!c.result) {
            EXPECT_FALSE(owned);
            EXPECT_EQ(cell.get(), original);
            continue;
        }
        EXPECT_TRUE(owned) << c.cell;
        ASSERT_TRUE(cell) << c.cell;
        EXPECT_EQ(*cell, c.result) << c.cell;
        EXPECT_EQ(token(), CmdStep) << c.cell;
    }
}

TEST_F(ArgumentReaders, TreeTokensFoldComparisonsAndPassOverLeaves)
{
    // A two-icon comparison becomes one operator and takes one more step: CmdLess CmdEqual ends at
    // word 1, while CmdLess before a digit ends at word 0. Operators and brackets have node class
    // 15, a leaf has 0. The step word also leaves 15, so the status KindNone is what tells the
    // end.
    struct Case {
        std::vector<TIconCode> words; // the reader starts before the first
        TValueKind status;
        uint8_t nodeClass;
        TIconCode code;
        int32_t posAfter;
    } cases[] = {
        {{PlusOp, Digit(1)}, KindInteger, 15, PlusOp, 0},
        {{CmdLess, CmdEqual, Digit(1)}, KindInteger, 15, LessOrEqualOp, 1},
        {{CmdGreater, CmdEqual, Digit(1)}, KindInteger, 15, GreaterOrEqualOp, 1},
        {{CmdLess, CmdGreater, Digit(1)}, KindInteger, 15, NotEqualOp, 1},
        {{CmdLess, Digit(1)}, KindInteger, 15, CmdLess, 0},
        {{CmdGreater, CmdGreater}, KindInteger, 15, CmdGreater, 0},
        {{ShiftRight, Digit(1)}, KindInteger, 15, ShiftRight, 0}, // a shift
        {{ParenOpen}, KindInteger, 15, ParenOpen, 0},
        {{ParenClose}, KindInteger, 15, ParenClose, 0},
        {{Digit(1), Digit(2), PlusOp}, KindInteger, 0, Digit(1), 1}, // the leaf's last word
        {{CmdStep}, KindNone, 15, CmdStep, 0},
    };
    for (const Case &c : cases) {
        ProgramBuilder program;
        program.add(EndOfLine);
        for (TIconCode w : c.words)
            program.add(w);
        load(program);
        uint8_t nodeClass = 99;
        uint8_t leafKind = 99;
        TIconCode code = 0;
        double position = -1;
        int32_t savedPos = -1;
        int32_t savedLeft = -1;
        double passed = 0;
        EXPECT_EQ(ReadNumericTreeToken(0, nodeClass, leafKind, code, position, savedPos, savedLeft, passed), c.status)
            << testing::PrintToString(c.words);
        EXPECT_EQ(nodeClass, c.nodeClass) << testing::PrintToString(c.words);
        EXPECT_EQ(code, c.code) << testing::PrintToString(c.words);
        // The leading EndOfLine occupies position 0, which shifts the row's word numbers by one.
        EXPECT_EQ(RunPos(), c.posAfter + 1) << testing::PrintToString(c.words);
        EXPECT_EQ(savedPos, 1);
        if (nodeClass == 0) {
            EXPECT_EQ(leafKind, 15);
            EXPECT_EQ(position, 1);
        }
    }
}

TEST_F(ArgumentReaders, TreeTokenLeafKeepsScanMode)
{
    load(ProgramBuilder().add(EndOfLine).number(5));
    scanMode();
    uint8_t nodeClass = 0, leafKind = 0;
    TIconCode code = 0;
    double position = 0;
    int32_t savedPos = 0, savedLeft = 0;
    double passed = 0;
    ReadNumericTreeToken(0, nodeClass, leafKind, code, position, savedPos, savedLeft, passed);
    EXPECT_EQ(EvaluationErrors().EffectsEnabled, 0);
    // Set by hand so that the second read starts with effects on; either read must leave the flag
    // as it found it.
    EvaluationErrors().EffectsEnabled = 1;
    load(ProgramBuilder().add(EndOfLine).number(5));
    ReadNumericTreeToken(0, nodeClass, leafKind, code, position, savedPos, savedLeft, passed);
    EXPECT_EQ(EvaluationErrors().EffectsEnabled, 1);
}

TEST_F(ArgumentReaders, NumericOperandIsOneOperand)
{
    // Reading stops before the plus: the value is 7, not 8. The request goes back to 0 so that it
    // does not linger after the call.
    load(ProgramBuilder().number(7).add(PlusOp).number(1));
    double value = 0;
    EXPECT_EQ(EvalNumericOperand(0, value), KindInteger);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(NumberState().OperandOnlyRequest, 0);
}

class HelperWait : public ArgumentsTest {
protected:
    void SetUp() override
    {
        ArgumentsTest::SetUp();
        // Without an active run the wait would end with ERunAborted, as the stopped-run test
        // shows.
        RunFlags().RunActive = true;
    }
    void TearDown() override { RunFlags().RunActive = false; }

    // What the step loop does when the helper's frame is popped after its result statement.
    static void HelperReturns(TValueKind kind, double value)
    {
        HelperCallState().HelperResultKind = kind;
        HelperCallState().HelperResultValue = value;
        EndHelperCallWait();
        StepLoopState().HelperReturnPending = 1;
    }

    TCurrent<THelperCallState>::Scoped helpers;
    TCurrent<TStepLoopState>::Scoped loop;
    TCurrent<TRunFlags>::Scoped flags;
    test::TFakeRunHost host;
};

TEST_F(HelperWait, ReturnsTheHelpersResultAndLetsSlicesRun)
{
    StepLoopState().InStepLoop = 1;
    bool sliceMayRun = false;
    // Posted before the return, so it runs while the wait is still on. InStepLoop has to be 0 at
    // that moment and 1 again afterwards.
    host.post([&] { sliceMayRun = StepLoopState().InStepLoop == 0; });
    host.post([] { HelperReturns(KindReal, 2.5); });
    double value = 0;
    EXPECT_EQ(WaitForHelperReturn(value), KindReal);
    EXPECT_EQ(value, 2.5);
    EXPECT_TRUE(sliceMayRun);
    EXPECT_EQ(HelperCallState().HelperCallDepth, 0);
    EXPECT_EQ(StepLoopState().HelperReturnPending, 0);
    EXPECT_EQ(StepLoopState().InStepLoop, 1);
}

TEST_F(HelperWait, NestedWaitsEachWaitForTheirOwnHelper)
{
    // The first event runs inside the outer wait and starts a wait of its own, which takes the
    // second event. The inner wait returns 1 while the depth is still 1 for the outer one, and the
    // outer then receives 1 + 1 = 2.
    host.post([&] {
        // The outer helper calls another helper for a value.
        double inner = 0;
        EXPECT_EQ(WaitForHelperReturn(inner), KindInteger);
        EXPECT_EQ(inner, 1);
        EXPECT_EQ(HelperCallState().HelperCallDepth, 1);
        HelperReturns(KindInteger, inner + 1);
    });
    host.post([] { HelperReturns(KindInteger, 1); });
    double value = 0;
    EXPECT_EQ(WaitForHelperReturn(value), KindInteger);
    EXPECT_EQ(value, 2);
}

TEST_F(HelperWait, StoppedRunEndsTheWaitSilently)
{
    host.post([] { RunFlags().RunActive = false; });
    double value = 0;
    EXPECT_THROW(WaitForHelperReturn(value), ERunAborted);
}

TEST_F(HelperWait, WaitWithoutAWindowCannotLast)
{
    double value = 0;
    EXPECT_THROW(WaitForHelperReturn(value), ERunAborted); // no event will ever come
}

} // namespace
} // namespace tamrie
