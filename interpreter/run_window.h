// The window in which a program runs: the 585x290 scene in its frame, the strip below it with
// the variables panel and the buttons. It is the run host of the step loop (it shows the dirty
// part of the scene, lets events in during long statements, times the next step) and turns the
// person's keys and mouse buttons into events of the run's queue as Windows key codes. One
// window exists for the process and is reused for every run.
#pragma once

#include <QImage>
#include <QWidget>
#include <QRect>
#include <cstdint>
#include <utility>

#include "core/interfaces/run_host.h"
#include "interpreter/run_start.h"
#include "platform/raster.h"

class QTimer;

namespace tamrie {

class TGlyphButton;
class TWatchPanelWidget;
class TValueEntryForm;

class TRunForm : public QWidget, public TRunHost, public TRunWindowControl {
public:
    explicit TRunForm(QWidget *parent = nullptr);
    ~TRunForm() override;

    // Shows the window, starts the run and handles events until the run has ended; then the
    // window is hidden.
    void ExecuteRun();
    // The start alone (the window shown, the run state built, the first step due): tests drive
    // the slices themselves with StepNow.
    void BeginRun();
    // One slice now, the way the step timer and the idle handler call it.
    void StepNow();

    // TRunHost
    void ShowScene(const TRaster &scene, int left, int top, int right, int bottom) override;
    void ProcessMessages() override;
    bool WaitUntil(const std::function<bool()> &done) override;
    void ScheduleNextStep(int32_t delayMs) override;
    void CloseRunWindow() override;
    void SetPauseButton(bool down) override;
    bool PauseButtonDown() const override;
    bool WatchPanelShown() const override;
    TRaster *WatchPanelSurface() override;
    void PresentWatchPanel() override;
    void ReleaseMouseButtons() override;
    void SetSceneCursor(int16_t cursor) override;
    void MovePointerTo(int32_t sceneX, int32_t sceneY) override;
    QWidget *VideoParent() override { return this; }
    TRaster *BorderImage(int side) override;
    void BorderImageChanged(int side) override;
    // From the keyboards' lights.
    bool IsKeyToggled(int32_t virtualKey) const override;
    // Where the lights are read (tests give a folder of their own).

    // TRunWindowControl
    void CentreOverMainWindow() override;
    void HideRunWindow() override;
    void StartBlink(int32_t x, int32_t y) override;
    void StopBlink() override;

    // When phase is the blink phase: the 39x29 cell of the program view at the blink position
    // is inverted and the phase toggles.
    void BlinkItem(int phase);
    int BlinkPhase() const { return blinkPhase_; }
    bool BlinkRunning() const;

    // The scene as the window shows it (585x290).
    const QImage &ShownScene() const { return shown_; }
    // The whole window drawn as it looks (frame, scene, strip).
    QImage Grab();

    TGlyphButton *VariablesButton = nullptr;
    TGlyphButton *GlobalsButton = nullptr;
    TGlyphButton *LocalsButton = nullptr;
    TGlyphButton *PrevVariablesButton = nullptr;
    TGlyphButton *NextVariablesButton = nullptr;
    TGlyphButton *PauseButton = nullptr;
    TGlyphButton *CloseButton = nullptr;
    TWatchPanelWidget *VariablesPaintBox = nullptr;
    TValueEntryForm *ValueEntryForm = nullptr;

    // Pixel offsets of the scene in the client area (the frame's left width and top height).
    static constexpr int SceneLeft = 20;
    static constexpr int SceneTop = 20;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void PauseButtonClick();
    void VariablesButtonClick();
    void UpdatePanelButtons();
    void LoadGlyphs();
    void IdleTick();
    void SafeSlice();
    // Milliseconds until the next step of a wait inside a slice is due; -1 while none can be.
    int32_t NestedStepDelay() const;
    void MouseButton(QMouseEvent *event, bool down);

    QImage shown_;
    // Top, bottom, left, right.
    TRaster frames_[4];
    QTimer *stepTimer_ = nullptr;
    QTimer *idleTimer_ = nullptr;
    QTimer *dueTimer_ = nullptr;
    // The last slice asked for the next one at once.
    bool stepDueNow_ = false;
    // The idle timer runs and the due timer stands still, as ScheduleNextStep left them; every
    // stop of the idle timer and start of the due timer clears it.
    bool idleOnly_ = false;
    QTimer *blinkTimer_ = nullptr;
    int32_t blinkX_ = 0;
    int32_t blinkY_ = 0;
    int blinkPhase_ = 0;
    uint32_t pauseStart_ = 0;
    bool inRun_ = false;
    // Keys that went down while the pause button was down: their releases are not posted either.
    bool capturing_ = false;
    int16_t shownCursor_ = -1;
};

// The run window of the process, made on first use.
TRunForm &RunForm();
// The run window, if one was made.
TRunForm *RunFormIfAny();
// Frees the run window (at the end of the program).
void FreeRunForm();

} // namespace tamrie
