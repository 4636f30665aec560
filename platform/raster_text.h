// Text on rasters, drawn by QPainter on a QImage over the raster's own memory, with
// antialiasing off so that only the text colour (and, with an opaque background, the
// background colour) appears. (x, y) is the top left corner of the text's cell, as TextOut
// places it by default.
#pragma once

#include "platform/fonts.h"
#include "platform/raster.h"
#include "platform/raster_draw.h"

#include <QRect>
#include <QString>

namespace tamrie {

struct TTextStyle {
    TFontSpec font;
    QRgb color = MakePixel(0, 0, 0);
    QRgb backColor = MakePixel(255, 255, 255);
    TBackMode backMode = TBackMode::Opaque;
};

// Draws one line of text; an opaque background fills the text's cell (its measured width by
// the line height) first. Returns the cell.
QRect TextOut(TRaster &target, int x, int y, const QString &text, const TTextStyle &style);
// The same, with nothing drawn outside clip (Windows' TextRect / ExtTextOut with clipping);
// an opaque background fills the whole clip rectangle.
QRect TextRect(TRaster &target, const QRect &clip, int x, int y, const QString &text, const TTextStyle &style);

// With the canvas's text colour, background colour and mode.
QRect TextOut(TCanvas &canvas, int x, int y, const QString &text, const TFontSpec &font);
QRect TextRect(TCanvas &canvas, const QRect &clip, int x, int y, const QString &text, const TFontSpec &font);

} // namespace tamrie
