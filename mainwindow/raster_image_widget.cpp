/*
 * Shows a raster in a widget of the same size with optional mouse callbacks, and makes button
 * icons that carry a caption. Painting copies just the exposed part of the raster, so what the
 * owner draws appears after an update request. GlyphWithCaption returns its icon at once; the
 * engine behind it holds a shared caption record and renders the picture at the first call that
 * needs it, for all clones together.
 */
#include "mainwindow/raster_image_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QIconEngine>
#include <QPixmap>
#include <memory>
#include <optional>

#include "core/item_drawing.h"
#include "editor/glyph_caption.h"

namespace tamrie {

TRasterImageWidget::TRasterImageWidget(int width, int height, QWidget *parent)
    : QWidget(parent), raster_(width, height, MakePixel(0, 0, 0))
{
    setFixedSize(width, height);
    // Without tracking, Qt reports moves only while a button is held down.
    setMouseTracking(true);
    // Qt does not clear the background first, so paintEvent must cover every exposed pixel. It
    // does because the fixed size equals the raster's.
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

namespace {

uint64_t CaptionsMade = 0;

struct TCaption {
    ShortString Bitmap;
    int X = 0;
    int Y = 0;
    ShortString Text;
    // Empty until the first rendering. A null icon in it means the picture could not be loaded,
    // which also counts as made.
    std::optional<QIcon> Made;
};

// A captioned picture made the first time it is drawn or asked for: the caption's font is
// measured and its text drawn only for a button that is shown (a start shows one page, and
// most never measure text in the caption's font). What it draws is the picture made at once.
class TCaptionIconEngine final : public QIconEngine {
public:
    explicit TCaptionIconEngine(std::shared_ptr<TCaption> caption) : caption_(std::move(caption)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return Icon().availableSizes(mode, state); }
    // The clone gets the same record, so whichever copy is drawn first renders for the others.
    QIconEngine *clone() const override { return new TCaptionIconEngine(caption_); }
    QString key() const override { return QStringLiteral("TamrieCaption"); }
    // Answered without rendering, so a mere test of the icon does not make the picture.
    // GlyphWithCaption has checked by then that the picture exists.
    bool isNull() override { return false; }

private:
    const QIcon &Icon() const
    {
        TCaption &c = *caption_;
        // Runs once per record, even when loading fails: Made then holds a null icon, the load is
        // not tried again and the counter still rises.
        if (!c.Made) {
            TRaster glyph = LoadPaletteBitmap(c.Bitmap);
            if (!glyph.isNull())
                DrawCaptionOnGlyph(glyph, c.X, c.Y, c.Text);
            c.Made = glyph.isNull() ? QIcon() : QIcon(QPixmap::fromImage(glyph.toImage()));
            ++CaptionsMade;
        }
        return *c.Made;
    }

    // Shared by the copies of one icon: made once for all.
    std::shared_ptr<TCaption> caption_;
};

} // namespace

uint64_t CaptionGlyphsMade() { return CaptionsMade; }

QIcon GlyphWithCaption(const char *bitmapName, int x, int y, const ShortString &text)
{
    const ShortString bitmap(bitmapName);
    if (!BuiltInPictureExists(bitmap))
        return {};
    // The icon takes ownership of the engine.
    return QIcon(new TCaptionIconEngine(std::make_shared<TCaption>(TCaption{bitmap, x, y, text, std::nullopt})));
}

} // namespace tamrie
