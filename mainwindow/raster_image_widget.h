// A picture of our raster layer shown at its real size: the owner draws into Raster() and calls
// UpdateRect for what changed; the widget only copies the raster to the screen and hands the
// mouse on in picture pixels.
#pragma once

#include <QIcon>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/raster.h"
#include "platform/short_string.h"

namespace tamrie {

class TRasterImageWidget : public QWidget {
public:
    TRasterImageWidget(int width, int height, QWidget *parent = nullptr);

    TRaster &Raster() { return raster_; }
    const TRaster &Raster() const { return raster_; }
    void UpdateRect(const QRect &rect) { update(rect); }
    void UpdateAll() { update(); }

    std::function<void(Qt::MouseButton button, int x, int y)> OnMouseDown;
    std::function<void(Qt::MouseButton button, int x, int y)> OnMouseUp;
    std::function<void(int x, int y)> OnMouseMove;
    std::function<void()> OnMouseLeave;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TRaster raster_;
};

// A button picture of the compiled-in resources with a file name written into it (its right end
// at x, on the base line y); a null icon when there is no such picture. The picture is made when
// it is first drawn or asked for.
QIcon GlyphWithCaption(const char *bitmapName, int x, int y, const ShortString &text);
// How many captioned pictures were made so far.
uint64_t CaptionGlyphsMade();

} // namespace tamrie
