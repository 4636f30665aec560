/*
 * Runs a chooser model in a pop-up window as a blocking call. Execute opens the model, shows its
 * picture below the anchor and waits in a local event loop; mouse presses go to the model, whose
 * answer either redraws the window or ends the loop through finish. One chooser can be open at a
 * time, recorded in ActiveChooser.
 */
#include "paint/animator_chooser_form.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "paint/paint_canvas_widget.h"
#include "platform/host.h"

namespace tamrie {

namespace {

TAnimatorChooserForm *ActiveChooser = nullptr;

} // namespace

TAnimatorChooserForm::TAnimatorChooserForm(TComboPaperModel &model, QWidget *owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), model_(model)
{
    setObjectName(QStringLiteral("AnimatorChooser"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

TAnimatorChooserForm::~TAnimatorChooserForm()
{
    if (ActiveChooser == this)
        ActiveChooser = nullptr;
}

TAnimatorChooserForm *TAnimatorChooserForm::Active() { return ActiveChooser; }

QPoint TAnimatorChooserForm::PlaceBelow(const QRect &anchor, QSize window, const QRect &screen)
{
    // On a screen 1024 wide, a window of 585 anchored at 600 moves left to 439. The lower bound is
    // applied last, so a window larger than the screen keeps its top left corner visible.
    auto keep = [](int v, int lo, int size, int span) { return std::max(lo, std::min(v, lo + span - size)); };
    return {keep(anchor.left(), screen.left(), window.width(), screen.width()),
            keep(anchor.bottom() + 1, screen.top(), window.height(), screen.height())};
}

bool TAnimatorChooserForm::Execute(const QRect &anchor)
{
    if (!CurrentHost().Interactive() || ActiveChooser)
        return false;
    // Opening the model comes before Render, because it prepares the picture and may refuse.
    if (!model_.Open())
        return false;
    setFixedSize(model_.ClientSize());
    shown_ = model_.Render();
    const QScreen *screen = QGuiApplication::primaryScreen();
    move(PlaceBelow(anchor, size(), screen ? screen->geometry() : QRect(0, 0, 1024, 768)));
    ok_ = false;
    QEventLoop loop;
    loop_ = &loop;
    ActiveChooser = this;
    show();
    showCursor();
    loop.exec();
    // loop_ must be null before hide(): the Hide event would otherwise call finish(false) and turn
    // an OK into Cancel.
    loop_ = nullptr;
    ActiveChooser = nullptr;
    hide();
    unsetCursor();
    return ok_;
}

void TAnimatorChooserForm::finish(bool ok)
{
    ok_ = ok;
    if (loop_)
        loop_->quit();
}

void TAnimatorChooserForm::showCursor()
{
    const int number = model_.PickCursor();
    setCursor(number == 0 ? QCursor(Qt::ArrowCursor) : PaintCursor(static_cast<int16_t>(number)));
}

void TAnimatorChooserForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, shown_.toImage());
}

void TAnimatorChooserForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // A pop-up also receives presses outside its own area, so the model is told whether the point
    // lies inside.
    switch (model_.Press(at, rect().contains(at))) {
    case TChooserStep::Cancel: finish(false); return;
    case TChooserStep::Ok: finish(true); return;
    case TChooserStep::Beep: CurrentHost().Beep(0); return;
    case TChooserStep::Continue: break;
    }
    shown_ = model_.Render();
    update();
    // An accepted click moves the model on to its next pick, which may have another cursor.
    showCursor();
}

void TAnimatorChooserForm::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const bool inside = rect().contains(at);
    if (model_.Move(at, inside)) {
        shown_ = model_.Render();
        update();
    }
    if (inside)
        showCursor();
    else
        setCursor(Qt::ArrowCursor);
}

void TAnimatorChooserForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        finish(false);
}

bool TAnimatorChooserForm::event(QEvent *event)
{
    // Losing the pop-up (another window took the mouse) cancels.
    if (event->type() == QEvent::Hide && loop_)
        finish(false);
    return QWidget::event(event);
}

} // namespace tamrie
