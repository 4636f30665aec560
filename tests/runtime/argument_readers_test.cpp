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

constexpr TIconCode Step = 200001;
constexpr TIconCode Separator = 200110;
constexpr TIconCode Open = 200068;
constexpr TIconCode Close = 200069;

class ArgumentReaders : public ArgumentsTest {};

TEST(TrimLeadingSpaces, DropsOnlyLeadingBlanks)
{
    EXPECT_EQ(TrimLeadingSpaces(ShortString("  a b ")), "a b ");
    EXPECT_EQ(TrimLeadingSpaces(ShortString("\ta")), "\ta");
    EXPECT_EQ(TrimLeadingSpaces(ShortString("   ")), "");
}

TEST_F(ArgumentReaders, OptionalNumbersTakeTheirDefault)
{
    load(ProgramBuilder().add(Open).number(4).add(Close).add(Step));
    int32_t n = 0;
    ReadIntArgDefault(n, true, 9);
    EXPECT_EQ(n, 4);
    ReadIntArgDefault(n, false, 9); // on the step word
    EXPECT_EQ(n, 9);
    ReadOptionalInt(0, n, -3);
    EXPECT_EQ(n, -3);
    EXPECT_EQ(token(), Step);

    load(ProgramBuilder().number(12).add(Step));
    EXPECT_TRUE(ReadIntArg(n, false));
    EXPECT_EQ(n, 12);
}

TEST_F(ArgumentReaders, ReleaseOptionIsTheTextU)
{
    struct Case {
        const char *text;
        bool release;
    } cases[] = {{"\"U", true}, {"\"u", true}, {"\"up", false}, {"\"", false}, {"\"D", false}};
    for (const Case &c : cases) {
        load(ProgramBuilder().literal(c.text).add(Step));
        EXPECT_EQ(ReadReleaseOption(), c.release) << c.text;
        EXPECT_EQ(token(), Step) << c.text;
    }
    load(ProgramBuilder().literal("\"U").add(Step));
    scanMode();
    EXPECT_FALSE(ReadReleaseOption());
    EXPECT_EQ(token(), Step);
}

TEST_F(ArgumentReaders, ReleaseOptionReadsNothingElse)
{
    load(ProgramBuilder().number(1).add(Step));
    EXPECT_FALSE(ReadReleaseOption());
    EXPECT_EQ(RunPos(), 0);
}

TEST_F(ArgumentReaders, MediaRangeReplacesTheCellsNumbers)
{
    struct Case {
        std::vector<TIconCode> words;
        const char *cell;
        const char *result; // nullptr: the cell stays
    } cases[] = {
        {{Digit(2), Separator, Digit(3), Step}, "\"a.wav\" 5 9", "\"a.wav\" 2 3"},
        {{Digit(2), Step}, "\"a.wav\" 5 9", "\"a.wav\" 2"},
        {{Digit(2), Separator, Step}, "b.mid", "\"b.mid\" 2 2"}, // a to that cannot be read
        {{Separator, Step}, "\"a.wav\" 5 9", "\"a.wav\" 5"},    // the cell's own from
        {{Separator, Step}, "\"a.wav\"", "\"a.wav\" 0"},
        {{Step}, "\"a.wav\" 5 9", nullptr},
    };
    for (const Case &c : cases) {
        ProgramBuilder program;
        for (TIconCode w : c.words)
            program.add(w);
        load(program);
        THeapShortString cell = NewShortString(ShortString(c.cell));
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
        EXPECT_EQ(token(), Step) << c.cell;
    }
}

TEST_F(ArgumentReaders, TreeTokensFoldComparisonsAndPassOverLeaves)
{
    struct Case {
        std::vector<TIconCode> words; // the reader starts before the first
        TValueKind status;
        uint8_t nodeClass;
        TIconCode code;
        int32_t posAfter;
    } cases[] = {
        {{200042, Digit(1)}, 0, 15, 200042, 0},
        {{200083, 200082, Digit(1)}, 0, 15, 200703, 1},
        {{200084, 200082, Digit(1)}, 0, 15, 200704, 1},
        {{200083, 200084, Digit(1)}, 0, 15, 200705, 1},
        {{200083, Digit(1)}, 0, 15, 200083, 0},
        {{200084, 200084}, 0, 15, 200084, 0},
        {{200243, Digit(1)}, 0, 15, 200243, 0}, // a shift
        {{Open}, 0, 15, Open, 0},
        {{Close}, 0, 15, Close, 0},
        {{Digit(1), Digit(2), 200042}, 0, 0, Digit(1), 1}, // the leaf's last word
        {{Step}, 1, 15, Step, 0},
    };
    for (const Case &c : cases) {
        ProgramBuilder program;
        program.add(200015);
        for (TIconCode w : c.words)
            program.add(w);
        load(program);
        uint8_t nodeClass = 99;
        uint8_t leafKind = 99;
        TIconCode code = 0;
        double position = -1;
        int32_t savedPos = -1;
        int32_t savedLeft = -1;
        EXPECT_EQ(ReadNumericTreeToken(0, nodeClass, leafKind, code, position, savedPos, savedLeft), c.status)
            << testing::PrintToString(c.words);
        EXPECT_EQ(nodeClass, c.nodeClass) << testing::PrintToString(c.words);
        EXPECT_EQ(code, c.code) << testing::PrintToString(c.words);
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
    load(ProgramBuilder().add(200015).number(5));
    scanMode();
    uint8_t nodeClass = 0, leafKind = 0;
    TIconCode code = 0;
    double position = 0;
    int32_t savedPos = 0, savedLeft = 0;
    ReadNumericTreeToken(0, nodeClass, leafKind, code, position, savedPos, savedLeft);
    EXPECT_EQ(EvaluationErrors().EffectsEnabled, 0);
    EvaluationErrors().EffectsEnabled = 1;
    load(ProgramBuilder().add(200015).number(5));
    ReadNumericTreeToken(0, nodeClass, leafKind, code, position, savedPos, savedLeft);
    EXPECT_EQ(EvaluationErrors().EffectsEnabled, 1);
}

TEST_F(ArgumentReaders, NumericOperandIsOneOperand)
{
    load(ProgramBuilder().number(7).add(200042).number(1));
    double value = 0;
    EXPECT_EQ(EvalNumericOperand(0, value), 0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(NumberState().OperandOnlyRequest, 0);
}

class HelperWait : public ArgumentsTest {
protected:
    void SetUp() override
    {
        ArgumentsTest::SetUp();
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
    host.post([&] { sliceMayRun = StepLoopState().InStepLoop == 0; });
    host.post([] { HelperReturns(15, 2.5); });
    double value = 0;
    EXPECT_EQ(WaitForHelperReturn(value), 15);
    EXPECT_EQ(value, 2.5);
    EXPECT_TRUE(sliceMayRun);
    EXPECT_EQ(HelperCallState().HelperCallDepth, 0);
    EXPECT_EQ(StepLoopState().HelperReturnPending, 0);
    EXPECT_EQ(StepLoopState().InStepLoop, 1);
}

TEST_F(HelperWait, NestedWaitsEachWaitForTheirOwnHelper)
{
    host.post([&] {
        // The outer helper calls another helper for a value.
        double inner = 0;
        EXPECT_EQ(WaitForHelperReturn(inner), 0);
        EXPECT_EQ(inner, 1);
        EXPECT_EQ(HelperCallState().HelperCallDepth, 1);
        HelperReturns(0, inner + 1);
    });
    host.post([] { HelperReturns(0, 1); });
    double value = 0;
    EXPECT_EQ(WaitForHelperReturn(value), 0);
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
