/*
 * Holds the click counting shared by both choosers and the hit testing, picks and drawing of each.
 * The window calls Open once, then Move and Press as the mouse acts, and paints what Render
 * returns. The base class counts the clicks down and hands the remaining number to PickAt, which
 * tells the derived class which pick is being made. The results are meant to be read after the
 * last accepted click, as the position chooser changes its points while the pointer moves.
 */
#include "paint/animator_choosers.h"

#include "platform/raster_draw.h"
#include "platform/raster_text.h"

namespace tamrie {

namespace {

constexpr int CellWidth = 39, CellHeight = 29;

// The halftone pattern: every other pixel, aligned to the picture's origin.
bool HalftoneBit(int x, int y) { return ((x + y) & 1) != 0; }

const QRgb ButtonShadow = MakePixel(128, 128, 128);

// The frame of r (right and bottom exclusive) in the halftone colours black and white.
void HalftoneFrame(TRaster &r, const QRect &rect)
{
    // QRect's right() and bottom() are the last column and row inside it, so the frame stays
    // within the rectangle.
    auto put = [&](int x, int y) { r.setPixel(x, y, HalftoneBit(x, y) ? MakePixel(255, 255, 255) : MakePixel(0, 0, 0)); };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        put(x, rect.top());
        put(x, rect.bottom());
    }
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        put(rect.left(), y);
        put(rect.right(), y);
    }
}

} // namespace

bool TComboPaperModel::Open()
{
    // A two-click chooser goes from 2 to 1 here, to 0 after the first accepted click and to -1
    // after the second, which means OK. Nothing resets the counter, so a model serves one opening.
    --remaining_;
    return PrepareShow();
}

TChooserStep TComboPaperModel::Press(QPoint point, bool inside)
{
    // Refused and outside clicks return before the countdown, so after a beep the same pick is
    // still to be made.
    const TPickReply reply = inside ? PickAt(point, remaining_) : TPickReply::Outside;
    switch (reply) {
    case TPickReply::Outside: return TChooserStep::Cancel;
    case TPickReply::Refused: return TChooserStep::Beep;
    case TPickReply::Accepted: break;
    }
    --remaining_;
    return remaining_ < 0 ? TChooserStep::Ok : TChooserStep::Continue;
}

// Item range --------------------------------------------------------------------------------

int ItemAtPoint(QPoint p, int scale)
{
    if (p.x() < 0 || p.y() < 0 || p.x() >= FieldWidth / scale || p.y() >= FieldHeight / scale)
        return -1;
    // The point is scaled back to full size before dividing: at scale 2, (100, 40) becomes (200,
    // 80), which is column 5 of row 2.
    return (p.y() * scale / CellHeight) * BankColumns + p.x() * scale / CellWidth;
}

QRect ItemRectangle(int n, int scale)
{
    const int w = FieldWidth / scale, h = FieldHeight / scale;
    const int column = n % BankColumns, row = n / BankColumns;
    // Multiplying before dividing gives neighbours a common border without gaps or overlap. With
    // 15 columns at scale 2, item 1 covers x 19 to 37 and item 2 starts at 38.
    const int left = column * w / BankColumns, top = row * h / BankRows;
    const int right = (column + 1) * w / BankColumns, bottom = h * (row + 1) / BankRows;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

TItemRangeChooser::TItemRangeChooser(const TPaper *paper, TItemSpan allowed, TItemSpan dimFree, int scale)
    : TComboPaperModel(2), paper_(paper), allowed_(allowed), dimFree_(dimFree), scale_(scale)
{
}

bool TItemRangeChooser::PrepareShow()
{
    picks_[0] = picks_[1] = -1;
    // Without a paper Open fails here, and build, which uses the pointer unchecked, is not
    // reached.
    if (!paper_)
        return false;
    build();
    return true;
}

QSize TItemRangeChooser::ClientSize() const
{
    return paper_ ? QSize(paper_->Width / scale_, paper_->Height / scale_) : QSize(FieldWidth / scale_, FieldHeight / scale_);
}

// Prepares the picture without pointer marks, so that Render only has to copy it and add the
// frame.
void TItemRangeChooser::build()
{
    const QSize size = ClientSize();
    picture_.resize(size.width(), size.height());
    TCanvas canvas(picture_);
    canvas.stretchBlt(0, 0, size.width(), size.height(), paper_->Picture, 0, 0, paper_->Width, paper_->Height,
                      SRCCOPY);
    // Items outside the dim-free range are shaded half with the button shadow.
    for (int item = 0; item < BankItemCount; ++item) {
        if (dimFree_.Contains(item))
            continue;
        const QRect r = ItemRectangle(item, scale_);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (HalftoneBit(x, y))
                    picture_.setPixel(x, y, ButtonShadow);
    }
}

TPickReply TItemRangeChooser::PickAt(QPoint point, int remaining)
{
    const int item = ItemAtPoint(point, scale_);
    if (item < 0)
        return TPickReply::Outside;
    if (!allowed_.Contains(item))
        return TPickReply::Refused;
    // The first click arrives with remaining 1 and the second with 0, so the picks are stored in
    // reverse. They are not sorted: the second item may lie before the first.
    picks_[remaining > 0 ? 1 : 0] = item;
    if (remaining > 0)
        build();
    return TPickReply::Accepted;
}

bool TItemRangeChooser::Move(QPoint point, bool inside)
{
    const int item = inside ? ItemAtPoint(point, scale_) : -1;
    // Moves within one item report no change, which spares the window a new rendering.
    if (item == hovered_)
        return false;
    hovered_ = item;
    return true;
}

int TItemRangeChooser::PickCursor() const
{
    if (!PickCursors)
        return 0;
    return picks_[1] < 0 ? 116 : 117;
}

TRaster TItemRangeChooser::Render() const
{
    // The frame is drawn on a copy; in picture_ itself old frames would pile up.
    TRaster shown = picture_;
    if (hovered_ >= 0 && allowed_.Contains(hovered_)) {
        const QRect r = ItemRectangle(hovered_, scale_);
        HalftoneFrame(shown, r);
        HalftoneFrame(shown, r.adjusted(1, 1, -1, -1));
    }
    return shown;
}

// Positions ---------------------------------------------------------------------------------

TPositionChooser::TPositionChooser(QPoint start, QPoint end, int which, bool both, const bool snap[2][2])
    : TComboPaperModel(both ? 2 : 1), placing_(both ? 0 : (which != 0 ? 1 : 0))
{
    for (int p = 0; p < 2; ++p)
        for (int a = 0; a < 2; ++a)
            snap_[p][a] = snap[p][a];
    // With both points to place, the old ones become the reference line and -1 marks the new ones
    // as not yet placed. Otherwise the point not being placed keeps its value and there is no
    // reference line.
    if (both) {
        reference_[0] = start;
        reference_[1] = end;
        points_[0] = points_[1] = QPoint(-1, -1);
    } else {
        points_[0] = start;
        points_[1] = end;
    }
}

QPoint TPositionChooser::snapped(QPoint p) const
{
    // Snapping rounds down to the cell's corner: x 100 becomes 78 (2 * 39) and y 100 becomes 87 (3
    // * 29).
    const int x = snap_[placing_][0] ? p.x() - p.x() % CellWidth : p.x();
    const int y = snap_[placing_][1] ? p.y() - p.y() % CellHeight : p.y();
    return {x, y};
}

TPickReply TPositionChooser::PickAt(QPoint point, int remaining)
{
    points_[placing_] = snapped(point);
    placing_ = 1 - placing_;
    // The next line starts with zero length.
    if (remaining > 0)
        points_[placing_] = points_[1 - placing_];
    return TPickReply::Accepted;
}

bool TPositionChooser::Move(QPoint point, bool inside)
{
    inside_ = inside;
    if (inside)
        points_[placing_] = snapped(point);
    return true;
}

int TPositionChooser::PickCursor() const { return placing_ == 0 ? 118 : 119; }

QString TPositionChooser::CoordinateLabel() const
{
    return QString(snap_[placing_][0] ? QStringLiteral("X") : QStringLiteral("x")) + QLatin1Char('\n') +
           (snap_[placing_][1] ? QStringLiteral("Y") : QStringLiteral("y"));
}

QString TPositionChooser::CoordinateValues() const
{
    // A snapped axis shows the cell number and a free one the pixel, so x 78 reads 2 or 78.
    const QPoint p = points_[placing_];
    const int x = snap_[placing_][0] ? p.x() / CellWidth : p.x();
    const int y = snap_[placing_][1] ? p.y() / CellHeight : p.y();
    return QString::number(x) + QLatin1Char('\n') + QString::number(y);
}

TRaster TPositionChooser::Render() const
{
    TRaster r(FieldWidth, FieldHeight, MakePixel(0, 0, 0));
    TCanvas canvas(r);
    canvas.setBrush(TBrush::null());
    auto line = [&](QPoint a, QPoint b, QRgb color) {
        canvas.pen().color = color;
        canvas.moveTo(a.x(), a.y());
        canvas.lineTo(b.x(), b.y());
        // Only the start of the line gets a circle, which shows the direction of the movement.
        canvas.ellipse(a.x() - 3, a.y() - 3, a.x() + 4, a.y() + 4);
    };
    canvas.pen().color = MakePixel(128, 128, 128);
    for (int i = 1; i < BankColumns; ++i) {
        canvas.moveTo(CellWidth * i, 0);
        canvas.lineTo(CellWidth * i, FieldHeight);
    }
    for (int i = 1; i < BankRows; ++i) {
        canvas.moveTo(0, CellHeight * i);
        canvas.lineTo(FieldWidth, CellHeight * i);
    }
    if (reference_[0].x() >= 0 && reference_[1].x() >= 0)
        line(reference_[0], reference_[1], MakePixel(192, 192, 192));
    // With the pointer outside, the grid and the reference line stay, but the line being placed
    // and its coordinates are left out.
    if (!inside_)
        return r;
    // When both points are placed, the end is still at -1 before the first click, so no line is
    // drawn yet.
    if (points_[0].x() >= 0 && points_[1].x() >= 0)
        line(points_[0], points_[1], MakePixel(0, 255, 255));
    TTextStyle style;
    style.font.name = QStringLiteral("MS Sans Serif");
    style.font.bold = true;
    style.backMode = TBackMode::Transparent;
    const QStringList labels = CoordinateLabel().split(QLatin1Char('\n'));
    const QStringList values = CoordinateValues().split(QLatin1Char('\n'));
    // Shadowed text: black, grey below right, yellow between.
    const struct {
        QPoint offset;
        QRgb color;
    } layers[] = {{{0, 0}, MakePixel(0, 0, 0)}, {{2, 2}, MakePixel(128, 128, 128)}, {{1, 1}, MakePixel(255, 255, 0)}};
    for (const auto &layer : layers) {
        style.color = layer.color;
        for (int row = 0; row < 2; ++row) {
            const int y = layer.offset.y() + row * 12;
            TextOut(r, layer.offset.x(), y, labels.value(row), style);
            TextOut(r, layer.offset.x() + 12, y, values.value(row), style);
        }
    }
    return r;
}

} // namespace tamrie
