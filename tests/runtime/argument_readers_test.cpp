#include "runtime/argument_readers.h"

#include <gtest/gtest.h>

#include "core/neighbours/shared_flags.h"
#include "interpreter/run_errors.h"
#include "interpreter/step_loop.h"
#include "support/arguments_fixture.h"
#include "support/fake_run_host.h"

namespace tamrie {
namespace {

using test::ArgumentsTest;


TEST(TrimLeadingSpaces, DropsOnlyLeadingBlanks)
{
    EXPECT_EQ(TrimLeadingSpaces(ShortString("  a b ")), "a b ");
    EXPECT_EQ(TrimLeadingSpaces(ShortString("\ta")), "\ta");
    EXPECT_EQ(TrimLeadingSpaces(ShortString("   ")), "");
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
