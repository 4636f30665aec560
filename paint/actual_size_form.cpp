#include "paint/actual_size_form.h"

#include "paint/paint_canvas.h"
#include "paint/paint_messages.h"

#include <QMouseEvent>
#include <QPainter>

namespace tamrie {

namespace {

// The border the window draws around the picture.
constexpr int Border = 1;

} // namespace

TActualSizeForm::TActualSizeForm(QWidget *owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The whole window is its caption.
    setCursor(Qt::SizeAllCursor);
    resize(112, 33);
    UpdateLimits();
}

TActualSizeForm::~TActualSizeForm()
{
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
    QPainter p(this);
    p.setPen(palette().dark().color());
    p.drawRect(rect().adjusted(0, 0, -1, -1));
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
    if (event->button() == Qt::LeftButton)
        dragFrom_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TActualSizeForm::mouseMoveEvent(QMouseEvent *event)
{
    if (dragFrom_.x() >= 0 && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - dragFrom_);
}

void TActualSizeForm::mouseReleaseEvent(QMouseEvent *) { dragFrom_ = {-1, -1}; }

TActualSizeForm *ShowActualSizeWindow(QWidget *editor, TPaintCanvas *canvas, const QRect &bounds)
{
    auto *form = new TActualSizeForm(editor);
    form->SetCanvas(canvas);
    form->setGeometry(bounds);
    form->show();
    return form;
}

} // namespace tamrie
