#include "interpreter/run.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/run_flags.h"
#include "interpreter/blocks.h"
#include "interpreter/run_start.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "runtime/event_queue.h"
#include "runtime/variables.h"
#include "support/program_builder.h"
#include "support/run_harness.h"
#include "support/test_run.h"

namespace tamrie {
namespace {

TEST(Run, StateChangedInOneRun_IsGoneInTheNext)
{
    TCurrent<TDocument>::Scoped document;
    const TStepLoopState *idle = &StepLoopState();
    {
        test::TTestRun first;
        EXPECT_NE(&StepLoopState(), idle);
        StepLoopState().XorModeValue = 9;
        BlockState().RepeatDepth = 3;
        RunState().HeldKeyCount = 2;
        GlobalVariables()->ints[0] = {7, 1};
        EventQueueState().AwaitedEvents = 4;
    }
    EXPECT_EQ(&StepLoopState(), idle) << "between runs the idle state answers";
    EXPECT_EQ(StepLoopState().XorModeValue, 5);
    test::TTestRun second;
    EXPECT_EQ(StepLoopState().XorModeValue, 5);
    EXPECT_EQ(BlockState().RepeatDepth, 0);
    EXPECT_EQ(RunState().HeldKeyCount, 0);
    ASSERT_NE(GlobalVariables(), nullptr);
    EXPECT_EQ(GlobalVariables()->ints[0].defined, 0);
    EXPECT_EQ(EventQueueState().AwaitedEvents, 0);
    ASSERT_NE(EventQueueState().EventQueue, nullptr);
}

TEST(Run, ExceptionThrownMidRun_StillFreesTheRun)
{
    TCurrent<TDocument>::Scoped document;
    const TRunState *idle = &RunState();
    try {
        test::TTestRun run;
        // A helper's frame with its locals still on the call stack: the sanitizer's leak check
        // sees it when the run's end does not free it.
        AttachFreshLocals(BlockState().CallStack[0]);
        BlockState().CallDepth = 1;
        throw std::runtime_error("mid-run");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(&RunState(), idle);
    EXPECT_EQ(BlockState().CallDepth, 0);
}

TEST(Run, RunStartedAndNeverClosed_EndsWithTheTest)
{
    TCurrent<TDocument>::Scoped document;
    TCurrent<TRunFlags>::Scoped flags;
    const TStepLoopState *idle = &StepLoopState();
    {
        test::TTestRun run;
        const TStepLoopState *test = &StepLoopState();
        ProgramBuilder().add(EndOfLine).install();
        StartRun();
        EXPECT_NE(&StepLoopState(), test) << "the run has its own state";
        StepLoopState().XorModeValue = 9;
    }
    EXPECT_EQ(&StepLoopState(), idle);
    EXPECT_EQ(StepLoopState().XorModeValue, 5);
}

TEST(Run, AfterTheCloseQuery_TheBlinkPlaceAndTheCloseMarkRemain)
{
    TCurrent<TDocument>::Scoped document;
    TCurrent<TRunFlags>::Scoped flags;
    test::TRunHarness h;
    h.start(ProgramBuilder().add(EndOfLine));
    RunFlags().BlinkX = 78;
    h.finish();
    EXPECT_EQ(RunFlags().BlinkX, 78);
    EXPECT_TRUE(RunFlags().RunClosing) << "a second close of the window does nothing";
}

} // namespace
} // namespace tamrie
