// What the step loop and the run-time library need of the run window: showing the scene,
// letting events in during long statements and nested waits, the timing of the next step, the
// pause button, the pointer, the mouse buttons and the variables panel. Questions and dialogs of a run go through the
// host (platform/host.h). The run window derives from TRunHost and installs itself with
// RunHostSlot::install while it exists; without it every method does nothing and no wait can
// last, so a run in a test ends instead of hanging.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/service_slot.h"
#include "platform/raster.h"

class QWidget;

namespace tamrie {

class TRunHost {
public:
    virtual ~TRunHost() = default;

    // Copies the rectangle [left, right) x [top, bottom) of the composed scene (585x290, scene
    // pixels) to the window. The caller has composed the sprites into scene and empties its own
    // dirty rectangle afterwards.
    virtual void ShowScene(const TRaster &scene, int left, int top, int right, int bottom) = 0;

    // Handles the events that are already waiting (painting, input, timers) and returns at
    // once; long statements call it so that the window stays alive and a stop can arrive.
    virtual void ProcessMessages() = 0;
    // A nested event loop that runs until done() holds; done() is tested after every event.
    // Returns done(). Without a window no event can come, so it returns at once: a caller that
    // sees false ends its wait as if the run had been stopped.
    virtual bool WaitUntil(const std::function<bool()> &done) = 0;

    // The next step of the run is due after delayMs (0: at once). The window runs no step
    // before then and does not spin while it waits.
    virtual void ScheduleNextStep(int32_t delayMs) = 0;

    // The run has ended (its program, an error or a stop ended it and every nested loop of the
    // step loop has unwound): the window closes, and its close query ends the run.
    virtual void CloseRunWindow() = 0;

    // Puts the pause button down (true) or up; the window then applies the pause (stopwatches,
    // timers, media, the button's hint) as if the person had clicked it.
    virtual void SetPauseButton(bool down) = 0;
    virtual bool PauseButtonDown() const = 0;

    // The variables panel below the scene (504x70): whether it is shown, the picture to paint
    // its entries into (null without a window), and showing what was painted. The run-time
    // library paints the entries; the window only owns the surface.
    virtual bool WatchPanelShown() const = 0;
    virtual TRaster *WatchPanelSurface() = 0;
    virtual void PresentWatchPanel() = 0;
    // After a modal window during a run: the held mouse buttons are released (their release
    // events posted, their pressed state cleared), the mouse capture is let go, the default
    // cursor comes back and the pointer's scene position is read anew.
    virtual void ReleaseMouseButtons() = 0;

    // The cursor shown over the scene (a cursor number of the mouse-pointer statement).
    virtual void SetSceneCursor(int16_t cursor) = 0;
    // Moves the mouse pointer to a scene position.
    virtual void MovePointerTo(int32_t sceneX, int32_t sceneY) = 0;
    // The run window's client widget ((0, 0) is its corner; the scene starts at (20, 20)), for
    // panels laid over the scene such as a video; null without a window.
    virtual QWidget *VideoParent() = 0;
    // The four pictures of the frame around the scene (side 0 top, 1 bottom, 2 left, 3 right),
    // which picture statements read and draw into; null without a window. After a change the
    // window is told to show it again.
    virtual TRaster *BorderImage(int side) = 0;
    virtual void BorderImageChanged(int side) = 0;
    // The toggle state of a lock key (virtual key) as the system reports it.
    virtual bool IsKeyToggled(int32_t virtualKey) const = 0;
};

// While no run window exists: nothing is shown, no event can come, so no wait can last and a
// run in a test ends instead of hanging.
class TNoRunWindow : public TRunHost {
public:
    void ShowScene(const TRaster &scene, int left, int top, int right, int bottom) override
    {
        (void)scene;
        (void)left;
        (void)top;
        (void)right;
        (void)bottom;
    }
    void ProcessMessages() override {}
    bool WaitUntil(const std::function<bool()> &done) override { return done(); }
    void ScheduleNextStep(int32_t delayMs) override { (void)delayMs; }
    void CloseRunWindow() override {}
    void SetPauseButton(bool down) override { (void)down; }
    bool PauseButtonDown() const override { return false; }
    bool WatchPanelShown() const override { return false; }
    TRaster *WatchPanelSurface() override { return nullptr; }
    void PresentWatchPanel() override {}
    void ReleaseMouseButtons() override {}
    void SetSceneCursor(int16_t cursor) override { (void)cursor; }
    void MovePointerTo(int32_t sceneX, int32_t sceneY) override
    {
        (void)sceneX;
        (void)sceneY;
    }
    QWidget *VideoParent() override { return nullptr; }
    TRaster *BorderImage(int side) override
    {
        (void)side;
        return nullptr;
    }
    void BorderImageChanged(int side) override { (void)side; }
    bool IsKeyToggled(int32_t virtualKey) const override
    {
        (void)virtualKey;
        return false;
    }
};

using RunHostSlot = TServiceSlot<TRunHost, TNoRunWindow>;

inline TRunHost &RunHost() { return RunHostSlot::get(); }

} // namespace tamrie
