// A small vertical slider: a groove, a thumb and one tick per value, values from MinValue at
// the top to MaxValue at the bottom (the picture editor's line widths and densities).
#pragma once

#include <QWidget>
#include <functional>

namespace tamrie {

class TSlider : public QWidget {
public:
    explicit TSlider(QWidget *parent = nullptr);

    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    int Value() const { return value_; }
    int BigChange = 1;
    std::function<void()> OnChange;

    void SetMinValue(int v);
    void SetMaxValue(int v);
    // Clamped to MinValue..MaxValue; OnChange fires when the value changes.
    void SetValue(int v);
    bool Dragging() const { return dragging_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int Track() const { return height() - 7; }
    int ThumbTop() const;
    int min_ = 0;
    int max_ = 10;
    int value_ = 9;
    bool dragging_ = false;
};

} // namespace tamrie
