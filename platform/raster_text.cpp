/*
 * Measures a line of text, optionally fills its background and paints the glyphs directly into the
 * raster. The four public functions all lead to Draw, with or without a clip rectangle; the canvas
 * versions first build a style from the canvas's current settings.
 */
#include "platform/raster_text.h"

#include <QPainter>

namespace tamrie {

namespace {

QRect Draw(TRaster &target, const QRect *clip, int x, int y, const QString &text, const TTextStyle &style)
{
    const QFont font = MakeFont(style.font);
    const QFontMetrics fm(font);
    const QRect cell(x, y, fm.horizontalAdvance(text), fm.height());
    // The cell is measured first, so a null raster still yields the text's size.
    if (target.isNull())
        return cell;
    QImage image = target.wrap();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    // Source mode makes the background fill replace the pixels instead of blending with them; the
    // glyphs are then drawn over it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (clip)
        painter.setClipRect(*clip);
    if (style.backMode == TBackMode::Opaque)
        painter.fillRect(clip ? *clip : cell, QColor::fromRgb(style.backColor | kOpaque));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(style.color | kOpaque));
    // drawText places the baseline, so the ascent is added to bring the cell's top to y.
    painter.drawText(QPoint(x, y + fm.ascent()), text);
    painter.end();
    return cell;
}

TTextStyle StyleOf(const TCanvas &canvas, const TFontSpec &font)
{
    // Text bypasses the canvas's own drawing calls, so the palette mapping is applied here.
    auto map = [&](QRgb c) { return canvas.standardPalette() ? NearestPalettePixel(c) : c; };
    return TTextStyle{font, map(canvas.textColor()), map(canvas.backColor()), canvas.backMode()};
}

} // namespace

QRect TextOut(TRaster &target, int x, int y, const QString &text, const TTextStyle &style)
{
    return Draw(target, nullptr, x, y, text, style);
}

QRect TextRect(TRaster &target, const QRect &clip, int x, int y, const QString &text, const TTextStyle &style)
{
    return Draw(target, &clip, x, y, text, style);
}

QRect TextOut(TCanvas &canvas, int x, int y, const QString &text, const TFontSpec &font)
{
    return Draw(canvas.target(), nullptr, x, y, text, StyleOf(canvas, font));
}

QRect TextRect(TCanvas &canvas, const QRect &clip, int x, int y, const QString &text, const TFontSpec &font)
{
    return Draw(canvas.target(), &clip, x, y, text, StyleOf(canvas, font));
}

} // namespace tamrie
