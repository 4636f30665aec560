#include "mainwindow/raster_image_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "core/item_drawing.h"
#include "editor/glyph_caption.h"

namespace tamrie {

TRasterImageWidget::TRasterImageWidget(int width, int height, QWidget *parent)
    : QWidget(parent), raster_(width, height, MakePixel(0, 0, 0))
{
    setFixedSize(width, height);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRasterImageWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QImage image = raster_.wrap();
    painter.drawImage(event->rect().topLeft(), image, event->rect());
}

void TRasterImageWidget::mousePressEvent(QMouseEvent *event)
{
    if (OnMouseDown)
        OnMouseDown(event->button(), event->position().toPoint().x(), event->position().toPoint().y());
}

void TRasterImageWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (OnMouseUp)
        OnMouseUp(event->button(), event->position().toPoint().x(), event->position().toPoint().y());
}

void TRasterImageWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (OnMouseMove)
        OnMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}

void TRasterImageWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (OnMouseLeave)
        OnMouseLeave();
}

QIcon GlyphWithCaption(const char *bitmapName, int x, int y, const ShortString &text)
{
    TRaster glyph = LoadPaletteBitmap(ShortString(bitmapName));
    if (glyph.isNull())
        return {};
    DrawCaptionOnGlyph(glyph, x, y, text);
    return QIcon(QPixmap::fromImage(glyph.toImage()));
}

} // namespace tamrie
