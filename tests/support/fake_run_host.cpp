#include "support/fake_run_host.h"

#include <algorithm>

namespace tamrie::test {

void TFakeRunHost::ShowScene(const TRaster &, int left, int top, int right, int bottom)
{
    record("ShowScene", left, top, right, bottom);
}

void TFakeRunHost::ProcessMessages()
{
    record("ProcessMessages");
    while (!events.empty()) {
        auto event = std::move(events.front());
        events.pop_front();
        event();
    }
}

bool TFakeRunHost::WaitUntil(const std::function<bool()> &done)
{
    record("WaitUntil");
    while (!done() && !events.empty()) {
        auto event = std::move(events.front());
        events.pop_front();
        event();
    }
    return done();
}

void TFakeRunHost::ScheduleNextStep(int32_t delayMs)
{
    lastStepDelay = delayMs;
    record("ScheduleNextStep", delayMs);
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
