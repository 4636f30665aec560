// The animator window of the picture editor: the range of items, the values of the animation
// and which of them go into the program, and Use, which hands the sequence to the host. The
// rules live in TAnimatorModel.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <map>

#include "paint/animator_model.h"

class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace tamrie {

class TAnimatorPreviewWidget;

class TAnimatorForm : public QWidget {
public:
    explicit TAnimatorForm(QWidget *parent = nullptr);

    void LoadSequence(const TSequence &sequence);
    const TAnimatorModel &Model() const { return model_; }

    // Use: called with the sequence when no value conflicts; unset leaves Use disabled.
    void SetUseCallback(std::function<void(const TSequence &)> callback);

    QLineEdit *Box(TAnimatorParam param) const { return boxes_.at(param); }
    QToolButton *TransferButton(int bit) const { return transfers_.at(bit); }
    QToolButton *UnitButton(int coordinate, bool cells) const { return units_[coordinate][cells ? 1 : 0]; }
    QSpinBox *FirstItemBox() const { return first_; }
    QSpinBox *LastItemBox() const { return last_; }
    QToolButton *PingPongButton() const { return pingPong_; }
    QToolButton *TransparencyButton() const { return transparent_; }
    QPushButton *UseButton() const { return use_; }
    TAnimatorPreviewWidget *Preview() const { return preview_; }
    QToolButton *PlayButton() const { return play_; }
    QToolButton *RepeatButton() const { return repeat_; }
    // The boxes shown in red after the last conflict check.
    int Highlighted() const { return highlighted_; }

private:
    QLineEdit *addBox(TAnimatorParam param, int hint, const QString &arg = {});
    QToolButton *addTransfer(int bit, int hint, const QString &arg = {});
    void commitAll();
    void showAll();
    void highlight(int conflicts);

    TAnimatorModel model_;
    std::function<void(const TSequence &)> onUse_;
    std::map<TAnimatorParam, QLineEdit *> boxes_;
    std::map<int, QToolButton *> transfers_;
    std::array<std::array<QToolButton *, 2>, 4> units_{};
    QSpinBox *first_ = nullptr;
    QSpinBox *last_ = nullptr;
    QToolButton *pingPong_ = nullptr;
    QToolButton *transparent_ = nullptr;
    QPushButton *use_ = nullptr;
    TAnimatorPreviewWidget *preview_ = nullptr;
    QToolButton *play_ = nullptr;
    QToolButton *repeat_ = nullptr;
    void restart(bool play);
    int highlighted_ = 0;
    bool updating_ = false;
};

} // namespace tamrie
