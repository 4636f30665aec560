/*
 * Paints a raised or sunken-looking tool face with a glyph on it, from a picture part copied out
 * and kept by the widget.
 */
#include "paint/tool_indicator_widget.h"

#include "paint/paint_controls.h"

#include <QPainter>

namespace tamrie {

TToolIndicator::TToolIndicator(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TToolIndicator::SetIndicatorGlyph(const QImage &bitmap, QPoint origin, QSize size)
{
    glyph_ = bitmap.copy(QRect(origin, size));
    update();
}

void TToolIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The widget is marked opaque, so Qt does not clear it beforehand; this fill must cover the
    // whole area, including the 2-pixel border the face leaves free.
    p.fillRect(rect(), palette().button());
    p.fillRect(QRect(2, 2, width() - 4, height() - 4), ToolIndicatorFace(glyph_, palette().button().color()));
    if (!glyph_.isNull())
        p.drawImage(ToolIndicatorGlyphPos(size(), glyph_.size()), glyph_);
}

} // namespace tamrie
