/*
 * Keeps the panel's picture in a raster of fixed size and copies it to the window on paint events.
 */
#include "runtime/watch_panel_widget.h"

#include <QPainter>

#include "runtime/watch_panel.h"

namespace tamrie {

TWatchPanelWidget::TWatchPanelWidget(QWidget *parent) : QWidget(parent), surface_(WatchPanelWidth, WatchPanelHeight)
{
    // Qt then skips erasing the background, as paintEvent draws over it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Blank();
}

void TWatchPanelWidget::Blank()
{
    surface_.wrap().fill(QColor(0xC0, 0xC0, 0xC0));
    update();
}

void TWatchPanelWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, surface_.wrap());
}

} // namespace tamrie
