// A run window for tests: records every call and stands in for the event loop. Events that a
// test queues with post() run one at a time inside ProcessMessages and WaitUntil, the way the
// real window would deliver them during a wait. When `idle` is set it stands for the window's
// step timer: a nested loop with no event left calls it, as the timer would call the step loop,
// at most idleLimit times per loop so that a wait that never ends cannot hang a test.
// Constructing one installs it; the previous run host comes back when it is destroyed.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "core/interfaces/run_host.h"
#include "support/fake_call_log.h"

namespace tamrie::test {

class TFakeRunHost : public TNoRunWindow, public TFakeCallLog {
public:
    TFakeRunHost() : install_(*this) {}

    void ShowScene(const TRaster &scene, int left, int top, int right, int bottom) override;
    // Runs every queued event.
    void ProcessMessages() override;
    // Runs queued events one at a time until done() holds or none is left.
    bool WaitUntil(const std::function<bool()> &done) override;
    void ScheduleNextStep(int32_t delayMs) override;
    // Records the call and runs onClose (the harness ends the run there).
    void CloseRunWindow() override;
    void SetPauseButton(bool down) override;
    bool PauseButtonDown() const override { return pauseDown; }
    bool WatchPanelShown() const override { return watchPanelShown; }
    TRaster *WatchPanelSurface() override { return watchPanelShown ? &watchPanel : nullptr; }
    void PresentWatchPanel() override;
    void ReleaseMouseButtons() override;
    void SetSceneCursor(int16_t cursor) override;
    void MovePointerTo(int32_t sceneX, int32_t sceneY) override;
    bool IsKeyToggled(int32_t virtualKey) const override;

    void post(std::function<void()> event) { events.push_back(std::move(event)); }

    std::deque<std::function<void()>> events;
    std::function<void()> idle;
    std::function<void()> onClose;
    int idleLimit = 100000;
    // Off: no call is recorded (long runs).
    bool recording = true;
    bool pauseDown = false;
    int32_t lastStepDelay = -1;
    bool watchPanelShown = false;
    TRaster watchPanel{504, 70};
    // Virtual keys whose lock is on.
    std::vector<int32_t> toggledKeys;

private:
    RunHostSlot::Scoped install_;
};

} // namespace tamrie::test
