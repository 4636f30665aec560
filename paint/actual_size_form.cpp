/*
 * Draws a 1:1 cut-out of a canvas's paper in a frameless tool window that the mouse can move and
 * resize. The canvas and the window point at each other, so SetCanvas and the destructor keep both
 * links in step. Bus messages move the centre or mark painted areas dirty, and paintEvent then
 * asks Origin which part of the picture to copy. A press records where a drag began, each move
 * computes the new place from that record, and a release clears it.
 */
#include "paint/actual_size_form.h"

#include "paint/paint_canvas.h"
#include "paint/paint_messages.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tamrie {

namespace {

// The window's own thick frame around the picture: pulled by its edges it resizes the window.
constexpr int Border = 4;

// Corners are compared whole and first, because the looser single-edge tests below would match a
// corner too and give it a straight arrow.
Qt::CursorShape CursorOfEdges(Qt::Edges edges)
{
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        return Qt::SizeBDiagCursor;
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    if (edges & (Qt::TopEdge | Qt::BottomEdge))
        return Qt::SizeVerCursor;
    // The whole inside is the window's caption.
    return Qt::SizeAllCursor;
}

} // namespace

TActualSizeForm::TActualSizeForm(QWidget *owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves with no button down would not arrive and the cursor could not change
    // over the frame.
    setMouseTracking(true);
    setCursor(Qt::SizeAllCursor);
    resize(112, 33);
    UpdateLimits();
}

// At the initial width of 112, x 0 to 3 is the left edge and 108 to 111 the right one. Each axis
// yields at most one edge, so two set edges mean a corner.
Qt::Edges TActualSizeForm::EdgesAt(QPoint p) const
{
    Qt::Edges e;
    if (p.x() < Border)
        e |= Qt::LeftEdge;
    else if (p.x() >= width() - Border)
        e |= Qt::RightEdge;
    if (p.y() < Border)
        e |= Qt::TopEdge;
    else if (p.y() >= height() - Border)
        e |= Qt::BottomEdge;
    return e;
}

TActualSizeForm::~TActualSizeForm()
{
    // The back link is cleared only while it still names this window, since another window may
    // have taken the canvas over.
    if (canvas_ && canvas_->ActualSizeWindow == this)
        canvas_->ActualSizeWindow = nullptr;
}

void TActualSizeForm::SetCanvas(TPaintCanvas *canvas)
{
    if (canvas_ && canvas_->ActualSizeWindow == this)
        canvas_->ActualSizeWindow = nullptr;
    canvas_ = canvas;
    if (canvas_)
        canvas_->ActualSizeWindow = this;
    UpdateLimits();
    update();
}

void TActualSizeForm::UpdateLimits()
{
    const TPaper *paper = canvas_ ? canvas_->Paper() : nullptr;
    setMinimumSize(ActualSizeMinimum);
    setMaximumSize(ActualSizeMaximum(paper != nullptr, paper ? paper->Picture.rect().size() : QSize(),
                                     QSize(2 * Border, 2 * Border)));
}

QPoint TActualSizeForm::Origin() const
{
    const TPaper *paper = canvas_ ? canvas_->Paper() : nullptr;
    if (!paper)
        return {0, 0};
    return ActualSizeOrigin(centre_, size() - QSize(2 * Border, 2 * Border), paper->Picture.rect().size());
}

TMsgParam TActualSizeForm::HandleBusMessage(uint32_t msg, TMsgParam wParam, TMsgParam lParam)
{
    switch (msg) {
    case PM_TRACKPOINT: {
        const QPoint p(PackedPointX(lParam), PackedPointY(lParam));
        if (p != centre_) {
            centre_ = p;
            update();
        }
        return 0;
    }
    case PM_PAPERCHANGED: {
        const TPaintContext *ctx = ParamPointer<TPaintContext>(lParam);
        if (!ctx || !canvas_ || !canvas_->Paper() || ctx->Paper != canvas_->Paper())
            return 0;
        const QPoint o = Origin();
        // Dirty rectangles are in picture points: with the origin at (100, 50), a change at (110,
        // 60) is repainted at window point (14, 14).
        for (int i = 0; i < ctx->DirtyCount; ++i)
            update(ctx->DirtyRects[static_cast<size_t>(i)].translated(QPoint(Border, Border) - o));
        return 0;
    }
    case PM_MODALBOX: setEnabled(modal_.Apply(static_cast<int>(wParam))); return 0;
    default: return 0;
    }
}

void TActualSizeForm::paintEvent(QPaintEvent *)
{
    // With WA_OpaquePaintEvent Qt clears nothing beforehand, so frame, workspace and picture
    // together have to cover the whole window.
    QPainter p(this);
    // A raised frame: light on the left and top, dark on the right and bottom.
    const QRect outer = rect();
    p.fillRect(outer.adjusted(1, 1, -1, -1), palette().button());
    p.setPen(palette().light().color());
    p.drawLine(outer.topLeft(), outer.topRight());
    p.drawLine(outer.topLeft(), outer.bottomLeft());
    p.setPen(palette().shadow().color());
    p.drawLine(outer.bottomLeft(), outer.bottomRight());
    p.drawLine(outer.topRight(), outer.bottomRight());
    p.setPen(palette().dark().color());
    // The outline drawn by drawRect reaches one pixel past the rectangle, so in a window 112 wide
    // this ring lies at x 3 and 108, right around the picture.
    p.drawRect(outer.adjusted(Border - 1, Border - 1, -Border, -Border));
    const QRect inside = rect().adjusted(Border, Border, -Border, -Border);
    TPaper *paper = canvas_ ? canvas_->Paper() : nullptr;
    if (!paper) {
        p.fillRect(inside, QColor(kWorkspaceColor));
        return;
    }
    const QPoint o = Origin();
    p.fillRect(inside, QColor(kWorkspaceColor));
    p.drawImage(inside.topLeft(), paper->Picture.wrap(), QRect(o, inside.size()));
}

void TActualSizeForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

void TActualSizeForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint global = event->globalPosition().toPoint();
    dragEdges_ = EdgesAt(event->position().toPoint());
    dragStart_ = global;
    dragGeometry_ = geometry();
    // An offset inside the window is not negative, which leaves (-1, -1) free to mean that no drag
    // is running.
    dragFrom_ = global - frameGeometry().topLeft();
}

void TActualSizeForm::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (dragFrom_.x() < 0 || !(event->buttons() & Qt::LeftButton)) {
        setCursor(CursorOfEdges(EdgesAt(event->position().toPoint())));
        return;
    }
    if (!dragEdges_) {
        move(global - dragFrom_);
        return;
    }
    // The dragged edges follow the mouse; the opposite ones stay, within the size limits.
    const QPoint d = global - dragStart_;
    // Each move starts from the geometry at the press, so steps cut off by the limits do not add
    // up.
    QRect g = dragGeometry_;
    const QSize low = minimumSize(), high = maximumSize();
    auto hold = [](int v, int a, int b) { return std::max(a, std::min(v, b)); };
    // The size is limited first and the edge derived from it, or the far edge would drift at a
    // limit. With left 100 and width 112, a pull of 10 to the right gives width 102 and left 212 -
    // 102 = 110.
    if (dragEdges_ & Qt::LeftEdge)
        g.setLeft(g.right() + 1 - hold(g.width() - d.x(), low.width(), high.width()));
    else if (dragEdges_ & Qt::RightEdge)
        g.setWidth(hold(g.width() + d.x(), low.width(), high.width()));
    if (dragEdges_ & Qt::TopEdge)
        g.setTop(g.bottom() + 1 - hold(g.height() - d.y(), low.height(), high.height()));
    else if (dragEdges_ & Qt::BottomEdge)
        g.setHeight(hold(g.height() + d.y(), low.height(), high.height()));
    setGeometry(g);
}

void TActualSizeForm::mouseReleaseEvent(QMouseEvent *)
{
    dragFrom_ = {-1, -1};
    dragEdges_ = {};
}

TActualSizeForm *ShowActualSizeWindow(QWidget *editor, TPaintCanvas *canvas, const QRect &bounds)
{
    auto *form = new TActualSizeForm(editor);
    // Linking the canvas sets the size limits, so it comes before the bounds that they restrict.
    form->SetCanvas(canvas);
    form->setGeometry(bounds);
    form->show();
    return form;
}

} // namespace tamrie
