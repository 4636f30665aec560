#include "interpreter/run.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/run_flags.h"
#include "interpreter/blocks.h"
#include "interpreter/conditions.h"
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

// A run that ends in a for loop's head after a round (its end divides by a variable the body set
// to 0) leaves nothing of that loop to the next run: its first for loop starts at its start value.
TEST(Run, AForLoopEndedInItsHead_StartsAfreshInTheNextRun)
{
    TCurrent<TDocument>::Scoped document;
    constexpr TIconCode I = 203001, K = 203002;
    {
        test::TRunHarness first;
        first.start(ProgramBuilder().add({K, AssignOp, Digit(1), EndOfLine, ForCycle, I, AssignOp, Digit(1),
                                          CommaSeparator, Digit(9), DivideOp, K, BlockOpen, K, AssignOp, Digit(0),
                                          BlockClose}));
        first.run();
        ASSERT_FALSE(first.running());
        ASSERT_FALSE(first.errorClass().empty()) << "the head's division by 0 ended the run";
    }
    test::TRunHarness second;
    second.start(ProgramBuilder().add(
        {ForCycle, I, AssignOp, Digit(5), CommaSeparator, Digit(6), BlockOpen, K, PlusOp, AssignOp, I, BlockClose}));
    second.run();
    EXPECT_EQ(second.number(K), 11.0) << "5 + 6";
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
