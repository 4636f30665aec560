/*
 * Checks how messages reach windows through the bus: sent at once, broadcast, or posted for later
 * delivery. Test windows join the bus when they are made and write what they receive into a shared
 * log, whose order and length the tests compare. Most cases concern lifetime, with windows that
 * come or go during a broadcast, before a delivery or after their bus. The last test covers
 * application event handlers, which a scope object saves and puts back.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/message_bus.h"
#include "platform/state.h"

using namespace tamrie;

namespace {

struct Received {
    int window;
    uint32_t msg;
    TMsgParam w;
    TMsgParam l;
};

class Window : public TBusWindow {
public:
    Window(int id, std::vector<Received> &log) : id_(id), log_(log) {}
    TMsgParam HandleBusMessage(uint32_t msg, TMsgParam w, TMsgParam l) override
    {
        log_.push_back({id_, msg, w, l});
        if (onMessage)
            onMessage();
        // The answer names both window and message: window 2 and message 7 give 207.
        return id_ * 100 + static_cast<TMsgParam>(msg);
    }
    std::function<void()> onMessage;

private:
    int id_;
    std::vector<Received> &log_;
};

class MessageBusTest : public ::testing::Test {
protected:
    TCurrent<TMessageBus>::Scoped bus;
    std::vector<Received> log;
};

TEST_F(MessageBusTest, SendReachesOneWindowAndReturnsItsAnswer)
{
    Window a(1, log), b(2, log);
    EXPECT_EQ(SendBusMessage(&b, 7, 3, 4), 207);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].window, 2);
    EXPECT_EQ(log[0].w, 3);
    EXPECT_EQ(log[0].l, 4);
    EXPECT_EQ(SendBusMessage(nullptr, 7), 0);
}

TEST_F(MessageBusTest, BroadcastReachesEveryWindowInTheOrderTheyJoined)
{
    Window a(1, log), b(2, log), c(3, log);
    BroadcastToThreadWindows(9, 1, 2);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].window, 1);
    EXPECT_EQ(log[1].window, 2);
    EXPECT_EQ(log[2].window, 3);
}

TEST_F(MessageBusTest, AWindowThatGoesDuringABroadcastGetsNothingMore)
{
    Window a(1, log);
    auto b = std::make_unique<Window>(2, log);
    auto c = std::make_unique<Window>(3, log);
    std::unique_ptr<Window> late;
    // This runs inside the broadcast, in the first window's turn. Window 3 leaves before its turn
    // and window 4 joins too late, so the log holds 1 and 2, while three windows are on the bus
    // afterwards.
    a.onMessage = [&] {
        c.reset();
        late = std::make_unique<Window>(4, log);
    };
    BroadcastToThreadWindows(9);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].window, 2) << "the one that left and the one that joined are left out";
    EXPECT_EQ(MessageBus().WindowCount(), 3u);
}

TEST_F(MessageBusTest, APostedMessageArrivesAfterTheHandlerAndNotAtAllWhenTheWindowWent)
{
    auto a = std::make_unique<Window>(1, log);
    Window b(2, log);
    PostBusMessage(a.get(), 5);
    PostBusMessage(&b, 6);
    EXPECT_TRUE(log.empty());
    a.reset();
    // Two messages were posted, but the one for the destroyed window is dropped and not counted.
    EXPECT_EQ(MessageBus().DeliverPosted(), 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].window, 2);
    EXPECT_EQ(log[0].msg, 6u);
}

TEST_F(MessageBusTest, TheEventLoopDeliversPostedMessages)
{
    Window a(1, log);
    PostBusMessage(&a, 5);
    QCoreApplication::processEvents();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(MessageBus().PostedCount(), 0u);
}

TEST_F(MessageBusTest, AMessagePostedByAHandlerWaitsForTheNextRound)
{
    Window a(1, log);
    int rounds = 0;
    // The handler posts twice and then stops. Each delivery handles only what was waiting when it
    // began, so three rounds are needed for three messages.
    a.onMessage = [&] {
        if (++rounds < 3)
            PostBusMessage(&a, 5);
    };
    PostBusMessage(&a, 5);
    EXPECT_EQ(MessageBus().DeliverPosted(), 1);
    EXPECT_EQ(MessageBus().PostedCount(), 1u);
    MessageBus().DeliverPosted();
    MessageBus().DeliverPosted();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(MessageBusTest, AWindowOutlivingItsBusLeavesSafely)
{
    std::unique_ptr<Window> survivor;
    {
        TCurrent<TMessageBus>::Scoped inner;
        survivor = std::make_unique<Window>(1, log);
        // Both the window's bus and this waiting message are gone before the window itself is
        // destroyed.
        PostBusMessage(survivor.get(), 3);
    }
    survivor.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.empty());
}

TEST(ApplicationEvents, SavedHandlersComeBackAlsoWhenTheScopeRaises)
{
    TCurrent<TApplicationEvents>::Scoped events;
    int hints = 0;
    ApplicationEvents().OnHint = [&] { ++hints; };
    try {
        // Declared inside the try block, so unwinding restores the handlers before the catch. The
        // first OnHint then adds 1 and not 100, and OnIdle is empty again.
        const TSavedApplicationEvents saved;
        ApplicationEvents().OnHint = [&] { hints += 100; };
        ApplicationEvents().OnIdle = [](bool &) {};
        throw std::runtime_error("editor failed");
    } catch (const std::runtime_error &) {
    }
    ASSERT_TRUE(ApplicationEvents().OnHint);
    ApplicationEvents().OnHint();
    EXPECT_EQ(hints, 1);
    EXPECT_FALSE(ApplicationEvents().OnIdle);
}

} // namespace
