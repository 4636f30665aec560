// The animator window of the picture editor: the range of items chosen on the bank picture, the
// values of the animation and which of them go into the program, the start and end points
// chosen on the scene field, a live preview, and Use, which hands the sequence to the host. The
// rules live in TAnimatorModel and, for the two drop-down choosers, in animator_choosers.h.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>

#include "paint/animator_model.h"
#include "paint/paint_controls.h"
#include "platform/message_bus.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tamrie {

class TAnimatorPreviewWidget;
struct TPaintContext;

class TAnimatorForm : public QWidget, public TBusWindow {
public:
    explicit TAnimatorForm(QWidget *parent = nullptr);

    // The paint context whose paper the animator shows (null: none).
    void SetPaintContext(TPaintContext *context);
    void LoadSequence(const TSequence &sequence);
    // pick: the window shows and asks for a range at once, and closes when none was chosen;
    // otherwise it shows the first item of its range and plays.
    void ShowAnimator(bool pick);
    // Choose animation: the range chooser below its button. True when a range was picked.
    bool ChooseAnimation();
    // The coordinate buttons: 0 the start point, 1 the end point, 2 both.
    bool ChoosePoints(int which);
    // The 50 ms timer's step, and the editor's idle time running it while the timer is on.
    // While the preview plays, the window also wakes the event loop when the next step is
    // due, so steps come every 55 ms and idle time between them waits instead of spinning.
    void TimerStep();
    void IdlePump();
    bool TimerActive() const { return stepTimer_.isActive(); }
    // Milliseconds until the loop is woken for the next step, -1 when it is not.
    int WakeInMs() const { return wakeTimer_.isActive() ? wakeTimer_.interval() : -1; }
    const TAnimatorModel &Model() const { return model_; }

    // Use: called with the sequence when no value conflicts; unset leaves Use disabled.
    void SetUseCallback(std::function<void(const TSequence &)> callback);

    QLineEdit *Box(TAnimatorParam param) const { return boxes_.at(param); }
    // The up-down arrows of a box.
    QToolButton *Arrow(TAnimatorParam param, bool up) const { return arrows_.at(param)[up ? 0 : 1]; }
    // The window was closed (by its close box, or when no range was picked).
    std::function<void()> OnClosed;
    QToolButton *TransferButton(int bit) const { return transfers_.at(bit); }
    QToolButton *UnitButton(int coordinate, bool cells) const { return units_[coordinate][cells ? 1 : 0]; }
    QToolButton *ChooseButton() const { return choose_; }
    QLabel *FrameCountLabel() const { return frameCount_; }
    QToolButton *PointsButton(int which) const { return points_[static_cast<size_t>(which)]; }
    QToolButton *PingPongButton() const { return pingPong_; }
    QToolButton *TransparencyButton() const { return transparent_; }
    QPushButton *UseButton() const { return use_; }
    TAnimatorPreviewWidget *Preview() const { return preview_; }
    QToolButton *PlayButton() const { return play_; }
    QToolButton *RepeatButton() const { return repeat_; }
    // The boxes shown in red after the last conflict check.
    int Highlighted() const { return highlighted_; }

    TMsgParam HandleBusMessage(uint32_t msg, TMsgParam wParam, TMsgParam lParam) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *addBox(TAnimatorParam param, int hint, const QString &arg = {});
    // The box with its up-down arrows beside it.
    QWidget *withArrows(QLineEdit *box, TAnimatorParam param);
    void StepBox(TAnimatorParam param, bool up);
    QToolButton *addTransfer(int bit, int hint, const QString &arg = {});
    void commitAll();
    void showAll();
    void highlight(int conflicts);
    void showFrame();
    void rangeChosen();
    QRect anchorOf(const QWidget *button) const;

    TAnimatorModel model_;
    std::function<void(const TSequence &)> onUse_;
    std::map<TAnimatorParam, QLineEdit *> boxes_;
    std::map<TAnimatorParam, std::array<QToolButton *, 2>> arrows_;
    std::map<int, QToolButton *> transfers_;
    std::array<std::array<QToolButton *, 2>, 4> units_{};
    TPaintContext *context_ = nullptr;
    QToolButton *choose_ = nullptr;
    QLabel *frameCount_ = nullptr;
    std::array<QToolButton *, 3> points_{};
    QTimer stepTimer_;
    QTimer wakeTimer_;
    QTimer highlightTimer_;
    TModalCounter modal_;
    QToolButton *pingPong_ = nullptr;
    QToolButton *transparent_ = nullptr;
    QPushButton *use_ = nullptr;
    TAnimatorPreviewWidget *preview_ = nullptr;
    QToolButton *play_ = nullptr;
    QToolButton *repeat_ = nullptr;
    void restart(bool play);
    void wakeForNextStep();
    int highlighted_ = 0;
    bool updating_ = false;
};

} // namespace tamrie
