/*
 * Draws a row of colour cells with an optional mark and turns a click into a colour, a button and
 * a shift state for OnColorClick. Painting and hit testing both take the cells from the shared
 * palette geometry functions, so what is drawn and what is clicked agree.
 */
#include "paint/palette_bar_widget.h"

#include "paint/paint_controls.h"
#include "platform/palette.h"

#include <QMouseEvent>
#include <QPainter>

namespace tamrie {

TPaletteBar::TPaletteBar(QWidget *parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(22);
}

void TPaletteBar::SetMarked(int index)
{
    // Must be worked out before marked_ is overwritten, since it needs the old cell as well as the
    // new one.
    const std::vector<int> cells = PaletteMarkChange(marked_, index);
    if (index == marked_)
        return;
    marked_ = index;
    for (int cell : cells)
        update(PaletteColorRect(cell, size()));
}

// The mark covers 9 x 9 pixels. Both black bars come before both white ones; otherwise the rim of
// the second bar would cut through the white of the first.
void DrawPaletteMark(QPainter &painter, QPoint topLeft)
{
    // A white plus with a black rim, readable on every colour.
    const QRect across(topLeft.x() + 1, topLeft.y() + 3, 7, 3), down(topLeft.x() + 3, topLeft.y() + 1, 3, 7);
    painter.fillRect(across.adjusted(-1, -1, 1, 1), Qt::black);
    painter.fillRect(down.adjusted(-1, -1, 1, 1), Qt::black);
    painter.fillRect(across, Qt::white);
    painter.fillRect(down, Qt::white);
}

void TPaletteBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    // Whole-number division: with 16 cells a width of 330 gives 20 each and leaves 10 pixels over
    // at the right.
    const int cell = width() / PaletteCellCount, h = height();
    // The borders four times, for a sunken look.
    const struct {
        QColor colour;
        int offset;
    } lines[] = {{Qt::black, 1},
                 {palette().button().color(), -2},
                 {palette().dark().color(), 0},
                 {palette().light().color(), -1}};
    // Later passes paint over earlier ones, so the order matters. With a height of 22, offset 0
    // draws its top line on row 0 and its lower one on row 22, outside the widget; offset -1
    // reaches row 21, the last visible one.
    for (const auto &l : lines) {
        p.setPen(l.colour);
        p.drawLine(0, l.offset, width() - 1, l.offset);
        p.drawLine(0, l.offset + h, width() - 1, l.offset + h);
        for (int i = 0; i <= PaletteCellCount; ++i)
            p.drawLine(l.offset + i * cell, 0, l.offset + i * cell, h - 1);
    }
    for (int i = 0; i < PaletteCellCount; ++i) {
        const QRect r = PaletteColorRect(i, size());
        p.fillRect(r, QColor(PalettePixel(i)));
        if (i == marked_)
            DrawPaletteMark(p, r.topLeft());
    }
}

void TPaletteBar::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (!OnColorClick)
        return;
    const int index = PaletteColorAt(event->position().toPoint(), size());
    // A negative index means that the point lies on no colour.
    if (index < 0)
        return;
    // Buttons other than right and middle are reported as left.
    const TMouseButton b = event->button() == Qt::RightButton    ? TMouseButton::mbRight
                           : event->button() == Qt::MiddleButton ? TMouseButton::mbMiddle
                                                                 : TMouseButton::mbLeft;
    TShiftState s = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        s |= ssShift;
    if (event->modifiers() & Qt::ControlModifier)
        s |= ssCtrl;
    if (event->modifiers() & Qt::AltModifier)
        s |= ssAlt;
    OnColorClick(PaletteIndexWord(index), b, s);
}

} // namespace tamrie
