/*
 * Paints the sign pictures for dialog buttons and turns numbered UI texts into control hints. The
 * signs are built from plain shapes on a grey ground, while command pictures come from
 * DrawProgramIcon, the routine the command picker also draws with. Nothing is cached: a call
 * paints a new image from its argument alone.
 */
#include "editor/dialog_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QWidget>

#include "core/hint_text.h"
#include "core/program_words.h"
#include "core/ui_text.h"
#include "platform/codepage.h"
#include "platform/raster.h"
#include "platform/raster_draw.h"

namespace tamrie {

namespace {

// The shapes in DialogGlyph have fixed coordinates and do not scale with these sizes: the second
// frame of ShowAll reaches x = 10 + 11 = 21 and y = 8 + 9 = 17.
constexpr int GlyphWidth = 24;
constexpr int GlyphHeight = 20;

// The standard colours the signs use.
const QColor Green(0, 128, 0), Red(255, 0, 0), Navy(0, 0, 128), Black(0, 0, 0), White(255, 255, 255),
    Yellow(255, 255, 0), Grey(128, 128, 128), Blue(0, 0, 255), Teal(0, 128, 128);

} // namespace

QString DialogText(int n) { return ToQString(GetUiText(n)); }

void SetDialogHint(QWidget *widget, int n)
{
    const QString hint = DialogText(n);
    widget->setToolTip(ShortHint(hint));
    widget->setStatusTip(LongHint(hint));
}

QImage DialogGlyph(TDialogGlyph glyph)
{
    // The button's face colour stands for transparent (the glyph's bottom-left pixel).
    QImage image(GlyphWidth, GlyphHeight, QImage::Format_RGB32);
    // A sign must leave the bottom-left pixel (0, 19) in this grey, because that pixel names the
    // transparent colour.
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    // Smoothed edges would blend with the grey into shades that no longer equal the transparent
    // colour and would show as a fringe.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    switch (glyph) {
    case TDialogGlyph::Play:
        p.setBrush(Green);
        p.drawPolygon(QPolygon({QPoint(7, 3), QPoint(18, 10), QPoint(7, 17)}));
        break;
    case TDialogGlyph::Stop:
        p.setBrush(Black);
        p.drawRect(6, 4, 12, 12);
        break;
    case TDialogGlyph::Record:
        p.setBrush(Red);
        p.drawEllipse(6, 4, 12, 12);
        break;
    case TDialogGlyph::Delete:
        p.setPen(QPen(Red, 3));
        p.drawLine(6, 4, 17, 15);
        p.drawLine(17, 4, 6, 15);
        break;
    case TDialogGlyph::Use:
        p.setPen(QPen(Green, 3));
        p.drawLine(5, 10, 10, 15);
        p.drawLine(10, 15, 19, 4);
        break;
    case TDialogGlyph::Next:
        // Y grows downwards, so the tip at y = 5 over a base at y = 13 points up; Previous mirrors
        // it.
        p.setBrush(Navy);
        p.drawPolygon(QPolygon({QPoint(6, 13), QPoint(12, 5), QPoint(18, 13)}));
        break;
    case TDialogGlyph::Previous:
        p.setBrush(Navy);
        p.drawPolygon(QPolygon({QPoint(6, 6), QPoint(12, 14), QPoint(18, 6)}));
        break;
    case TDialogGlyph::Background:
        // Painted back to front: the hills cover the lower part of the blue, and the yellow disc
        // goes on last.
        p.setBrush(Blue);
        p.drawRect(3, 3, 18, 14);
        p.setBrush(Green);
        p.drawPolygon(QPolygon({QPoint(3, 17), QPoint(9, 8), QPoint(14, 14), QPoint(17, 11), QPoint(21, 17)}));
        p.setBrush(Yellow);
        p.drawEllipse(15, 4, 4, 4);
        break;
    case TDialogGlyph::ShowAll:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Black, 1));
        p.drawRect(2, 2, 11, 8);
        p.drawRect(10, 8, 11, 9);
        p.setPen(QPen(Navy, 2));
        p.drawRect(6, 5, 9, 9);
        break;
    case TDialogGlyph::Clear:
        p.setBrush(Teal);
        p.drawPolygon(QPolygon({QPoint(3, 13), QPoint(11, 5), QPoint(20, 5), QPoint(12, 13)}));
        p.setBrush(White);
        p.drawPolygon(QPolygon({QPoint(3, 13), QPoint(12, 13), QPoint(12, 16), QPoint(3, 16)}));
        p.setPen(QPen(Grey, 1));
        p.drawLine(3, 18, 21, 18);
        break;
    }
    return image;
}

QImage CommandGlyph(TIconCode code)
{
    // The raster is exactly one icon large, so drawing at (0, 0) needs no offset or margin.
    TRaster icon(39, 29);
    TCanvas canvas(icon);
    DrawProgramIcon(canvas, code, 0, 0, 0, false, false);
    return icon.toImage();
}

} // namespace tamrie
