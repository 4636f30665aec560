/*
 * Implements a vertical slider whose mouse handlers and range setters change the value through
 * SetValue, which clamps, schedules a repaint and then notifies. ThumbTop turns the value into a
 * pixel row for both hit testing and painting; mouseMoveEvent does the inverse. The dragging_ flag
 * links press, move and release.
 */
#include "core/slider_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace tamrie {

TSlider::TSlider(QWidget *parent) : QWidget(parent)
{
    resize(32, 32);
    // paintEvent covers the whole widget, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSlider::SetValue(int v)
{
    v = std::clamp(v, min_, std::max(min_, max_));
    if (v == value_)
        return;
    value_ = v;
    update();
    if (OnChange)
        OnChange();
}

void TSlider::SetMinValue(int v)
{
    if (v == min_)
        return;
    min_ = v;
    // The other limit moves along to keep min_ <= max_ before SetValue clamps: on 0..10 with value
    // 9, a minimum of 12 gives 12..12 and value 12, and OnChange fires.
    if (max_ < v)
        max_ = v;
    if (value_ < v)
        SetValue(v);
    else
        update();
}

void TSlider::SetMaxValue(int v)
{
    if (v == max_)
        return;
    max_ = v;
    if (min_ > v)
        min_ = v;
    if (value_ > v)
        SetValue(v);
    else
        update();
}

int TSlider::ThumbTop() const
{
    const int range = max_ - min_;
    // At height 32 the track is 25, so value 9 of 0..10 gives 225 / 10 = 22.
    return range > 0 ? (value_ - min_) * Track() / range : 0;
}

void TSlider::mousePressEvent(QMouseEvent *event)
{
    const int range = max_ - min_;
    if (dragging_ || range <= 0 || event->button() != Qt::LeftButton)
        return;
    const int y = static_cast<int>(event->position().y());
    const int top = ThumbTop();
    if (y < top)
        SetValue(value_ - BigChange);
    else if (y < top + 7)
        dragging_ = true;
    else
        SetValue(value_ + BigChange);
}

void TSlider::mouseMoveEvent(QMouseEvent *event)
{
    const int range = max_ - min_;
    if (!dragging_ || range <= 0 || !(event->buttons() & Qt::LeftButton))
        return;
    // The 3 is the thumb's middle row, and adding half the track rounds to the nearest value: y =
    // 17 at height 32 on 0..10 gives (140 + 12) / 25 = 6. SetValue clamps positions beyond the
    // ends.
    const int y = static_cast<int>(event->position().y());
    // Divisions truncate toward zero, as the value arithmetic of the control always did.
    SetValue(((y - 3) * range + Track() / 2) / Track() + min_);
}

void TSlider::mouseReleaseEvent(QMouseEvent *) { dragging_ = false; }

void TSlider::paintEvent(QPaintEvent *)
{
    QImage off(size(), QImage::Format_RGB32);
    const QColor face = palette().color(QPalette::Button);
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    off.fill(face);
    QPainter p(&off);
    const int h = height();
    p.setPen(Qt::black);
    p.drawLine(6, 4, 6, h - 4);
    p.setPen(light);
    p.drawLine(6, h - 4, 8, h - 4);
    p.drawLine(8, h - 4, 8, 3);
    p.setPen(shadow);
    p.drawLine(8, 3, 5, 3);
    p.drawLine(5, 3, 5, h - 3);
    const int range = max_ - min_;
    const int t = ThumbTop();
    p.fillRect(0, t, 13, 7, face);
    p.setPen(shadow);
    p.drawLine(11, t + 1, 11, t + 5);
    p.drawLine(11, t + 5, 0, t + 5);
    p.setPen(light);
    p.drawLine(0, t + 5, 0, t);
    p.drawLine(0, t, 12, t);
    p.setPen(Qt::black);
    p.drawLine(12, t, 12, t + 6);
    p.drawLine(12, t + 6, -1, t + 6);
    if (range > 0)
        for (int i = 0; i <= range; ++i) {
            // Ticks sit 3 rows below the matching thumb top, level with its middle.
            const int y = i * Track() / range + 3;
            p.drawLine(14, y, width(), y);
        }
    p.end();
    QPainter(this).drawImage(0, 0, off);
}

} // namespace tamrie
