// The run window's timers after each request for the next step: a step due at once runs the idle
// timer alone, a step due later the one-shot timer alone, whatever the requests before it were.
#include <gtest/gtest.h>

#include <QTimer>
#include <ostream>
#include <string>
#include <vector>

#include "interpreter/run_window.h"

namespace tamrie {
namespace {

struct TTimers {
    bool idle = false;
    bool due = false;
    int dueInterval = -1;
    bool operator==(const TTimers &) const = default;
};

void PrintTo(const TTimers &t, std::ostream *os)
{
    *os << "idle " << (t.idle ? "running" : "stopped") << ", due "
        << (t.due ? "running every " + std::to_string(t.dueInterval) + " ms" : std::string("stopped"));
}

// The idle timer repeats with no interval; the due timer fires once.
TTimers TimersOf(const TRunForm &form)
{
    TTimers t;
    for (const QTimer *timer : form.findChildren<QTimer *>()) {
        if (timer->isSingleShot()) {
            t.due = timer->isActive();
            if (t.due)
                t.dueInterval = timer->interval();
        } else if (timer->interval() == 0) {
            t.idle = timer->isActive();
        }
    }
    return t;
}

TEST(RunWindowTimers, EachRequestLeavesTheTimerOfItsDelayAloneRunning)
{
    struct Case {
        const char *name;
        std::vector<int32_t> delays;
    };
    const std::vector<Case> cases = {
        {"at once", {0}},
        {"at once, asked again and again", {0, 0, 0}},
        {"later", {40}},
        {"later, then at once", {40, 0}},
        {"at once, later, at once again", {0, 0, 30, 0, 0}},
        {"later twice with other delays", {0, 30, 70}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRunForm form;
        for (size_t i = 0; i < c.delays.size(); ++i) {
            const int32_t delay = c.delays[i];
            form.ScheduleNextStep(delay);
            const TTimers expected = delay <= 0 ? TTimers{true, false, -1} : TTimers{false, true, delay};
            EXPECT_EQ(TimersOf(form), expected) << "request " << i << " (" << delay << " ms)";
        }
    }
}

// The due timer that has fired stands still: a step due at once after it starts the idle timer.
TEST(RunWindowTimers, AStepDueAtOnceAfterTheDueTimerFiredRunsTheIdleTimer)
{
    TRunForm form;
    form.ScheduleNextStep(0);
    form.ScheduleNextStep(1);
    for (QTimer *timer : form.findChildren<QTimer *>())
        if (timer->isSingleShot() && timer->isActive())
            timer->stop();
    form.ScheduleNextStep(0);
    EXPECT_EQ(TimersOf(form), (TTimers{true, false, -1}));
}

} // namespace
} // namespace tamrie
