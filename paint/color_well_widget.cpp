/*
 * Draws one colour as a bordered well and reports clicks on it. The setters store a changed value
 * and ask for a repaint, and the paint handler works from those stored values alone.
 */
#include "paint/color_well_widget.h"

#include "paint/paint_controls.h"

#include <QMouseEvent>
#include <QPainter>

namespace tamrie {

// The attribute promises that every pixel gets painted: the fill covers the inside and the four
// border lines cover the rest.
TColorWell::TColorWell(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TColorWell::SetWellColor(TColorWord color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void TColorWell::SetCrossed(bool crossed)
{
    if (crossed == crossed_)
        return;
    crossed_ = crossed;
    update();
}

void TColorWell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRgb fill = NearestPalettePixel(ColorWordToPixel(color_));
    p.fillRect(QRect(1, 1, width() - 2, height() - 2), QColor(fill));
    if (crossed_) {
        // The colour XOR white: seen on every colour.
        p.setPen(QColor(fill ^ 0x00FFFFFFu));
        const QRect sq = ColorWellCrossSquare(size());
        p.drawLine(sq.topLeft(), sq.bottomRight());
        p.drawLine(sq.topRight(), sq.bottomLeft());
    }
    p.setPen(palette().light().color());
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(palette().dark().color());
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void TColorWell::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A press that is dragged off the well and released outside does not count as a click.
    if (OnClick && rect().contains(event->position().toPoint()))
        OnClick();
}

} // namespace tamrie
