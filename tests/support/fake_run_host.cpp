/*
 * Replaces the window's event loop with a queue that the test fills, run on the caller's own
 * stack. ProcessMessages empties the queue and then calls idle once; WaitUntil alternates between
 * its condition and one event or idle call. No real time passes: a step delay is only noted.
 */
#include "support/fake_run_host.h"

#include <algorithm>

namespace tamrie::test {

void TFakeRunHost::ShowScene(const TRaster &, int left, int top, int right, int bottom)
{
    if (recording)
        record("ShowScene", left, top, right, bottom);
}

void TFakeRunHost::ProcessMessages()
{
    if (recording)
        record("ProcessMessages");
    while (!events.empty()) {
        // Taken off the queue before it runs, so an event that itself waits or processes messages
        // does not meet itself again.
        auto event = std::move(events.front());
        events.pop_front();
        event();
    }
    if (idle)
        idle();
}

bool TFakeRunHost::WaitUntil(const std::function<bool()> &done)
{
    if (recording)
        record("WaitUntil");
    // Counted per wait, so a nested wait has its own allowance.
    int idleCalls = 0;
    while (!done()) {
        // Events go before idle, and the condition is checked after each, so events behind the one
        // that fulfils it stay queued.
        if (!events.empty()) {
            auto event = std::move(events.front());
            events.pop_front();
            event();
        } else if (idle && idleCalls < idleLimit) {
            ++idleCalls;
            idle();
        } else {
            break;
        }
    }
    // Asks the condition once more, so it must bear being called twice in a row; false means
    // events and idle calls ran out.
    return done();
}

void TFakeRunHost::ScheduleNextStep(int32_t delayMs)
{
    lastStepDelay = delayMs;
    if (recording)
        record("ScheduleNextStep", delayMs);
}

void TFakeRunHost::CloseRunWindow()
{
    if (recording)
        record("CloseRunWindow");
    if (onClose)
        onClose();
}

void TFakeRunHost::SetPauseButton(bool down)
{
    pauseDown = down;
    record("SetPauseButton", down);
}

void TFakeRunHost::PresentWatchPanel() { record("PresentWatchPanel"); }
void TFakeRunHost::ReleaseMouseButtons() { record("ReleaseMouseButtons"); }

void TFakeRunHost::SetSceneCursor(int16_t cursor) { record("SetSceneCursor", cursor); }
void TFakeRunHost::MovePointerTo(int32_t sceneX, int32_t sceneY) { record("MovePointerTo", sceneX, sceneY); }

bool TFakeRunHost::IsKeyToggled(int32_t virtualKey) const
{
    return std::find(toggledKeys.begin(), toggledKeys.end(), virtualKey) != toggledKeys.end();
}

} // namespace tamrie::test
