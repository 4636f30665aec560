// A well that shows one colour (the foreground or the background of the picture editor),
// crossed out while that colour does not paint (the transparency tool's foreground, the
// background of a transparent selection).
#pragma once

#include "platform/palette.h"

#include <QWidget>
#include <functional>

namespace tamrie {

class TColorWell : public QWidget {
public:
    explicit TColorWell(QWidget *parent = nullptr);

    TColorWord WellColor() const { return color_; }
    void SetWellColor(TColorWord color);
    bool Crossed() const { return crossed_; }
    void SetCrossed(bool crossed);

    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TColorWord color_ = 0;
    bool crossed_ = false;
};

} // namespace tamrie
