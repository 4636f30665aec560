/*
 * Checks when the idle pump calls the OnIdle handler: once the message queue is empty, again for
 * as long as the handler says it is not done, and then not before another message arrives. Each
 * test turns the event loop by hand, posts events to a plain QObject and reads Waiting to see
 * whether the pump has settled.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <stdexcept>

#include "platform/idle_pump.h"
#include "platform/message_bus.h"
#include "platform/state.h"

namespace tamrie::test {
namespace {

// Several trips through the event loop, as if the program sat waiting for a while.
void IdleTrips()
{
    // processEvents returns when nothing is pending instead of sleeping, so the extra passes
    // cannot hang and would expose surplus idle calls.
    for (int i = 0; i < 6; ++i)
        QCoreApplication::processEvents();
}

// A message arrives for some window.
void Message(QObject &to) { QCoreApplication::postEvent(&to, new QEvent(QEvent::User)); }

struct IdlePumpFixture : ::testing::Test {
    TCurrent<TApplicationEvents>::Scoped events;
    QObject window;
    int calls = 0;
};

using IdlePump = IdlePumpFixture;

TEST_F(IdlePump, TheHandlerRunsOnceEachTimeTheQueueEmptiesAndThenWaitsForTheNextMessage)
{
    // The handler leaves its flag untouched and is still called only once, so the flag must start
    // out as done.
    ApplicationEvents().OnIdle = [this](bool &) { ++calls; };
    TIdlePump pump;
    IdleTrips();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(pump.Waiting());
    Message(window);
    Message(window);
    IdleTrips();
    EXPECT_EQ(calls, 2) << "two messages handled in one go give one idle call";
    EXPECT_TRUE(pump.Waiting());
    IdleTrips();
    EXPECT_EQ(calls, 2) << "nothing arrived: no call, the loop sleeps";
}

TEST_F(IdlePump, AHandlerThatIsNotDoneIsCalledAgainWithoutAMessage)
{
    ApplicationEvents().OnIdle = [this](bool &done) {
        ++calls;
        done = calls >= 3;
    };
    TIdlePump pump;
    // The limit of 20 ends the test if the pump never settles; three calls are enough when it
    // does.
    for (int i = 0; i < 20 && !pump.Waiting(); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(pump.Waiting());
}

TEST_F(IdlePump, WithoutAHandlerItNeverWakesAndAFailingHandlerWaitsForTheNextMessage)
{
    TIdlePump pump;
    IdleTrips();
    Message(window);
    IdleTrips();
    EXPECT_TRUE(pump.Waiting());

    // Set after the pump was created, so the pump has to look up OnIdle at the time of the call.
    ApplicationEvents().OnIdle = [this](bool &done) {
        ++calls;
        done = false;
        // done is false here, which would normally bring another call. The exception overrides
        // that, and it must not escape from the event loop.
        throw std::runtime_error("idle work failed");
    };
    Message(window);
    IdleTrips();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(pump.Waiting());
}

TEST_F(IdlePump, AHandlerMayReplaceItselfWhileItRuns)
{
    int second = 0;
    // The assignment replaces the handler that is still running, so the pump must keep the running
    // one alive until it returns.
    ApplicationEvents().OnIdle = [&](bool &) {
        ++calls;
        ApplicationEvents().OnIdle = [&](bool &) { ++second; };
    };
    TIdlePump pump;
    IdleTrips();
    Message(window);
    IdleTrips();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(second, 1);
}

} // namespace
} // namespace tamrie::test
