/*
 * Draws each button picture from lines, shapes and text on a key-coloured square, then derives the
 * disabled picture from the finished pixels. PaintGlyph gives every glyph a fresh image and
 * painter, and Draw picks its case, often through a helper. The helpers leave their pen and brush
 * changed, so a case that goes on drawing must set what it needs again. Key pixels are told apart
 * by exact colour, so a glyph must not use that magenta for its own strokes.
 */
#include "paint/paint_glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace tamrie {

namespace {

// The alpha byte must be 0xFF: an RGB32 image reads its pixels back as opaque, and PaintGlyph
// compares them with this value as a whole.
constexpr QRgb Key = 0xFFFF00FF;
const QColor Ink(0, 0, 0);
const QColor Red(192, 0, 0);
const QColor Blue(0, 0, 192);
const QColor Green(0, 128, 0);
const QColor Yellow(255, 255, 0);
const QColor Grey(128, 128, 128);
const QColor White(255, 255, 255);

void Magnifier(QPainter &p, const QString &label)
{
    p.setPen(QPen(Ink, 2));
    p.setBrush(White);
    p.drawEllipse(QRect(3, 2, 11, 11));
    p.drawLine(13, 13, 19, 19);
    if (!label.isEmpty()) {
        QFont f = p.font();
        // One digit gets 8 pixels; a longer label drops to 6 to fit the lens.
        f.setPixelSize(label.size() > 1 ? 6 : 8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Ink);
        p.drawText(QRect(3, 2, 12, 12), Qt::AlignCenter, label);
    }
}

void Pencil(QPainter &p)
{
    QPolygon body({QPoint(15, 2), QPoint(19, 6), QPoint(8, 17), QPoint(4, 13)});
    p.setPen(Ink);
    p.setBrush(Yellow);
    p.drawPolygon(body);
    p.setBrush(Ink);
    p.drawPolygon(QPolygon({QPoint(4, 13), QPoint(8, 17), QPoint(2, 19)}));
}

void Spray(QPainter &p)
{
    p.setPen(Ink);
    p.setBrush(Grey);
    p.drawRect(9, 8, 8, 11);
    p.drawRect(11, 5, 3, 3);
    p.setPen(Red);
    for (QPoint d : {QPoint(3, 3), QPoint(6, 5), QPoint(2, 7), QPoint(5, 9), QPoint(3, 11), QPoint(7, 2)})
        p.drawPoint(d);
}

void Dashed(QPainter &p, const QRect &r)
{
    QPen pen(Ink);
    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// The head is built from the unit vector d and its normal n, so it turns with the line. From
// (10,11) to (3,11), d is (-1,0) and n is (0,-1): the point lies at (1,11) and the back corners at
// (6,8) and (6,14). The head reaches 2 pixels past the given end, so keep that end clear of the
// image border.
void Arrow(QPainter &p, QPoint from, QPoint to, const QColor &c)
{
    p.setPen(QPen(c, 2));
    p.drawLine(from, to);
    // The lower bound of 1 avoids a division by zero when both ends are the same point; d is then
    // zero and the head shrinks to nothing.
    const QPointF d = QPointF(to - from) / std::max(1.0, std::hypot(double(to.x() - from.x()), double(to.y() - from.y())));
    const QPointF n(-d.y(), d.x());
    const QPointF tip(to);
    p.setBrush(c);
    p.setPen(c);
    p.drawPolygon(QPolygonF({tip + d * 2, tip - d * 3 + n * 3, tip - d * 3 - n * 3}));
}

void ItemCell(QPainter &p, const QRect &r, const QColor &fill)
{
    p.setPen(Ink);
    p.setBrush(fill);
    // The outline of a one-pixel pen runs one pixel past the rectangle's width and height: a 10 x
    // 8 cell at (2,3) reaches (12,11).
    p.drawRect(r);
    p.setBrush(Yellow);
    p.drawEllipse(QRect(r.left() + 2, r.top() + 2, r.width() / 2, r.height() / 2));
}

// There is no default case: a glyph without a case of its own leaves the square in the key colour,
// so both states would be blank.
void Draw(QPainter &p, TPaintGlyph g)
{
    switch (g) {
    case TPaintGlyph::ZoomGroup:
    case TPaintGlyph::Zoom2: Magnifier(p, g == TPaintGlyph::Zoom2 ? QStringLiteral("2") : QString()); break;
    case TPaintGlyph::Zoom4: Magnifier(p, QStringLiteral("4")); break;
    case TPaintGlyph::Zoom6: Magnifier(p, QStringLiteral("6")); break;
    case TPaintGlyph::Zoom8: Magnifier(p, QStringLiteral("8")); break;
    case TPaintGlyph::Zoom100: {
        QFont f = p.font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Ink);
        p.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, QStringLiteral("1:1"));
        break;
    }
    case TPaintGlyph::DrawGroup:
    case TPaintGlyph::Freehand: Pencil(p); break;
    case TPaintGlyph::PaintGroup:
    case TPaintGlyph::RoundSpray: Spray(p); break;
    case TPaintGlyph::SelectGroup:
    case TPaintGlyph::Selection: Dashed(p, QRect(3, 4, 15, 13)); break;
    case TPaintGlyph::ItemGroup:
    case TPaintGlyph::ItemMove:
        ItemCell(p, QRect(2, 3, 10, 8), QColor(0, 160, 255));
        ItemCell(p, QRect(9, 10, 10, 8), QColor(0, 200, 0));
        break;
    case TPaintGlyph::ItemGrid:
        p.setPen(Blue);
        // Lines at 2, 8, 14 and 20 both ways give three by three cells.
        for (int i = 2; i <= 20; i += 6) {
            p.drawLine(i, 2, i, 20);
            p.drawLine(2, i, 20, i);
        }
        break;
    case TPaintGlyph::Animator:
        ItemCell(p, QRect(11, 6, 9, 9), QColor(255, 128, 0));
        p.setPen(Grey);
        for (int x = 2; x < 10; x += 3)
            p.drawLine(x, 8, x, 13);
        break;
    case TPaintGlyph::Pixels:
        p.setPen(Ink);
        // With no brush set, each size 2 rectangle is a 3 x 3 ring with an open centre.
        for (QPoint d : {QPoint(5, 6), QPoint(10, 12), QPoint(15, 5), QPoint(16, 15), QPoint(7, 16)})
            p.drawRect(QRect(d, QSize(2, 2)));
        break;
    case TPaintGlyph::Rays:
        p.setPen(Ink);
        for (QPoint e : {QPoint(19, 3), QPoint(20, 11), QPoint(17, 19), QPoint(9, 3)})
            p.drawLine(QPoint(3, 18), e);
        break;
    case TPaintGlyph::Line: p.setPen(QPen(Ink, 2)); p.drawLine(3, 18, 18, 3); break;
    // The new painter starts without a brush, so the inside stays transparent.
    case TPaintGlyph::Rectangle: p.setPen(QPen(Ink, 2)); p.drawRect(3, 5, 15, 12); break;
    case TPaintGlyph::FilledRectangle: p.setPen(QPen(Ink, 2)); p.setBrush(Grey); p.drawRect(3, 5, 15, 12); break;
    case TPaintGlyph::Ellipse: p.setPen(QPen(Ink, 2)); p.drawEllipse(2, 4, 17, 13); break;
    case TPaintGlyph::FilledEllipse: p.setPen(QPen(Ink, 2)); p.setBrush(Grey); p.drawEllipse(2, 4, 17, 13); break;
    case TPaintGlyph::RectSpray:
        p.setPen(Red);
        // Rows 4, 7, 10, 13 and 16 start at x 4 when even and 5 when odd, which staggers the dots.
        for (int y = 4; y < 18; y += 3)
            for (int x = 4 + (y % 2); x < 18; x += 3)
                p.drawPoint(x, y);
        break;
    case TPaintGlyph::Fill: {
        p.setPen(Ink);
        p.setBrush(White);
        p.drawPolygon(QPolygon({QPoint(4, 10), QPoint(11, 3), QPoint(18, 10), QPoint(11, 17)}));
        p.setBrush(Blue);
        p.setPen(Blue);
        p.drawEllipse(QRect(16, 13, 4, 6));
        break;
    }
    case TPaintGlyph::ColorEraser:
    case TPaintGlyph::RectEraser:
    case TPaintGlyph::RoundEraser: {
        p.setPen(Ink);
        p.setBrush(g == TPaintGlyph::ColorEraser ? Red : White);
        if (g == TPaintGlyph::RoundEraser)
            p.drawEllipse(QRect(4, 4, 14, 14));
        else
            p.drawPolygon(QPolygon({QPoint(3, 14), QPoint(12, 5), QPoint(19, 12), QPoint(10, 19)}));
        break;
    }
    case TPaintGlyph::Text: {
        QFont f = p.font();
        f.setPixelSize(17);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Ink);
        p.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case TPaintGlyph::FlipHorizontal: Arrow(p, QPoint(10, 11), QPoint(3, 11), Blue); Arrow(p, QPoint(12, 11), QPoint(19, 11), Blue); break;
    case TPaintGlyph::FlipVertical: Arrow(p, QPoint(11, 10), QPoint(11, 3), Blue); Arrow(p, QPoint(11, 12), QPoint(11, 19), Blue); break;
    case TPaintGlyph::RotateLeft:
    case TPaintGlyph::RotateRight:
    case TPaintGlyph::Rotate180: {
        p.setPen(QPen(Blue, 2));
        p.setBrush(Qt::NoBrush);
        const int span = g == TPaintGlyph::Rotate180 ? 180 : 270;
        // Angles count in sixteenths of a degree, positive being counter-clockwise, from 90
        // degrees at the top. A span of 270 ends at the right, -270 at the left and 180 at the
        // bottom.
        p.drawArc(QRect(4, 4, 14, 14), 90 * 16, (g == TPaintGlyph::RotateRight ? -span : span) * 16);
        p.setBrush(Blue);
        p.setPen(Blue);
        if (g == TPaintGlyph::RotateRight)
            p.drawPolygon(QPolygon({QPoint(17, 1), QPoint(17, 9), QPoint(11, 5)}).translated(-6, 0));
        else
            p.drawPolygon(QPolygon({QPoint(5, 1), QPoint(5, 9), QPoint(11, 5)}).translated(6, 0));
        break;
    }
    case TPaintGlyph::Transparency:
        ItemCell(p, QRect(3, 4, 15, 13), QColor(0, 160, 255));
        p.setPen(QPen(Red, 2));
        p.drawLine(3, 17, 18, 4);
        break;
    case TPaintGlyph::ManagerOff:
        ItemCell(p, QRect(2, 3, 10, 8), QColor(0, 160, 255));
        Arrow(p, QPoint(10, 14), QPoint(19, 14), Green);
        break;
    case TPaintGlyph::StampOpaque:
        p.setPen(Ink);
        p.setBrush(QColor(0, 160, 255));
        p.drawRect(2, 2, 12, 10);
        p.setBrush(White);
        p.drawRect(7, 8, 12, 10);
        break;
    case TPaintGlyph::StampTransparent:
        p.setPen(Ink);
        p.setBrush(QColor(0, 160, 255));
        p.drawRect(2, 2, 12, 10);
        // Dashed clears the brush, so the first rectangle shows through; the red brush has to be
        // set after it.
        Dashed(p, QRect(7, 8, 12, 10));
        p.setBrush(Red);
        p.setPen(Red);
        p.drawEllipse(QRect(10, 11, 5, 5));
        break;
    case TPaintGlyph::PreviousBank: Arrow(p, QPoint(18, 11), QPoint(4, 11), Ink); break;
    case TPaintGlyph::NextBank: Arrow(p, QPoint(4, 11), QPoint(18, 11), Ink); break;
    case TPaintGlyph::Exit:
        p.setPen(QPen(Red, 3));
        p.drawLine(5, 5, 16, 16);
        p.drawLine(16, 5, 5, 16);
        break;
    case TPaintGlyph::Use:
        p.setPen(QPen(Green, 3));
        p.drawLine(4, 11, 9, 16);
        p.drawLine(9, 16, 18, 5);
        break;
    }
}

} // namespace

QImage PaintGlyph(TPaintGlyph glyph)
{
    constexpr int s = PaintGlyphSize;
    QImage one(s, s, QImage::Format_RGB32);
    one.fill(Key);
    {
        // The inner block ends the painter before the image is written pixel by pixel below.
        QPainter p(&one);
        Draw(p, glyph);
    }
    // The painter may have drawn over the key pixel; the bottom-left corner names the
    // transparent colour.
    one.setPixel(0, s - 1, Key);
    QImage both(2 * s, s, QImage::Format_RGB32);
    both.fill(Key);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            // The key is tested before the grey value, since its own grey of 127 would turn the
            // background solid. Yellow, at 215, becomes white; the light blue of the cells, at
            // 119, becomes grey.
            const QRgb c = one.pixel(x, y);
            both.setPixel(x, y, c);
            // Disabled: the shape in grey on the key colour.
            both.setPixel(s + x, y, c == Key ? Key : (qGray(c) > 200 ? 0xFFFFFFFF : 0xFF808080));
        }
    return both;
}

} // namespace tamrie
