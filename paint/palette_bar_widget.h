// The bar of the 16 standard colours under the canvas: a click with the left button chooses
// the foreground colour, with the right button the background colour; one colour may carry a
// mark.
#pragma once

#include "paint/paint_context.h"

#include <QWidget>
#include <functional>

namespace tamrie {

class TPaletteBar : public QWidget {
public:
    explicit TPaletteBar(QWidget *parent = nullptr);

    int Marked() const { return marked_; }
    // Moves the mark (-1 = none); only the two cells concerned are painted again.
    void SetMarked(int index);

    // The colour as a palette index word, the button and the shift state.
    std::function<void(TColorWord color, TMouseButton button, TShiftState shift)> OnColorClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int marked_ = -1;
};

// The mark of the palette bar, drawn with its top-left at a point.
void DrawPaletteMark(class QPainter &painter, QPoint topLeft);

} // namespace tamrie
