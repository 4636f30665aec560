/*
 * Shows the paint canvas in a Qt scroll area and translates between the two. Mouse, wheel, scroll
 * bar, timer and resize events become calls on canvas_, which does the work and answers through
 * the port methods implemented here. A change of its raster comes back as ScreenChanged, which
 * schedules an update, and paintEvent then copies the raster to the viewport. Scroll positions
 * belong to the canvas; the Qt bars are set from them, with syncing_ stopping the calls this sets
 * off from running in a circle.
 */
#include "paint/paint_canvas_widget.h"

#include "platform/cursors.h"

#include <QAbstractSlider>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>

namespace tamrie {

namespace {

// Qt reports a double click as an event type of its own, while the canvas expects it as a bit in
// the shift state.
TShiftState ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b, bool doubleClick = false)
{
    return static_cast<TShiftState>(ShiftStateOf(m, b) | (doubleClick ? ssDouble : 0));
}

// For other buttons out stays unset, so callers must leave when this returns false.
bool ButtonOf(Qt::MouseButton b, TMouseButton &out)
{
    switch (b) {
    case Qt::LeftButton: out = TMouseButton::mbLeft; return true;
    case Qt::RightButton: out = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: out = TMouseButton::mbMiddle; return true;
    default: return false;
    }
}

} // namespace

QCursor PaintCursor(int16_t number)
{
    switch (number) {
    case 0:
    case -2: return QCursor(Qt::ArrowCursor);
    case -3: return QCursor(Qt::CrossCursor);
    case -6: return QCursor(Qt::SizeBDiagCursor);
    case -7: return QCursor(Qt::SizeVerCursor);
    case -8: return QCursor(Qt::SizeFDiagCursor);
    case -9: return QCursor(Qt::SizeHorCursor);
    case -11: return QCursor(Qt::WaitCursor);
    case -21: return QCursor(Qt::PointingHandCursor);
    case -22: return QCursor(Qt::SizeAllCursor);
    default: break;
    }
    // Loaded cursors are kept for the life of the program. A number whose picture is missing is
    // stored as the arrow, so loading is not tried again.
    static QHash<int, QCursor> cache;
    auto it = cache.find(number);
    if (it == cache.end()) {
        const TCursorPicture pic = LoadCursorPicture(number);
        const QCursor c = pic.isNull() ? QCursor(Qt::ArrowCursor)
                                       : QCursor(QPixmap::fromImage(pic.image), pic.hotSpot.x(), pic.hotSpot.y());
        it = cache.insert(number, c);
    }
    return *it;
}

TPaintCanvasWidget::TPaintCanvasWidget(QWidget *parent) : QAbstractScrollArea(parent), canvas_(this)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking Qt sends moves only while a button is down, and the cursor and hover marks
    // would not follow the mouse.
    viewport()->setMouseTracking(true);
    // paintEvent covers the whole exposed area itself, so Qt need not clear it first, which would
    // flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    repeat_.setSingleShot(false);
    hover_.setInterval(50);
    connect(&repeat_, &QTimer::timeout, this, [this] { canvas_.RepeatTimerTick(); });
    connect(&hover_, &QTimer::timeout, this, [this] { canvas_.HoverTimerTick(); });
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int a) { ScrollAction(false, a); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int a) { ScrollAction(true, a); });
    // Without smooth scrolling this is where the picture catches up with the thumb. The bars are
    // synchronised explicitly because Scroll tells the port nothing when the position did not
    // change, and the bar's value was left alone during the drag.
    connect(horizontalScrollBar(), &QAbstractSlider::sliderReleased, this, [this] {
        canvas_.Scroll(false, SB_THUMBPOSITION, horizontalScrollBar()->sliderPosition());
        ScrollBarsChanged();
    });
    connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this, [this] {
        canvas_.Scroll(true, SB_THUMBPOSITION, verticalScrollBar()->sliderPosition());
        ScrollBarsChanged();
    });
    // The paint context is shared and outlives this widget; the handler captures this, so the
    // destructor takes it out again.
    PaintContext().OnCursorRefresh = [this] {
        // A tool chosen afresh: the old tool's marks (a frame's outline, the item grid) go and
        // the new tool's come.
        if (PaintContext().Tool != shownTool_) {
            shownTool_ = PaintContext().Tool;
            canvas_.InvalidateAll();
        }
        UpdateCursor(CursorPos());
    };
    canvas_.Resize(viewport()->width(), viewport()->height());
}

TPaintCanvasWidget::~TPaintCanvasWidget()
{
    // canvas_ is a member and is destroyed after this body, so both ways back into the widget are
    // cut first.
    PaintContext().OnCursorRefresh = nullptr;
    canvas_.SetPort(nullptr);
}

void TPaintCanvasWidget::ScreenChanged(const QRect &rect) { viewport()->update(rect); }

void TPaintCanvasWidget::ScrollBarsChanged()
{
    // Setting a range can show or hide a bar, which resizes the viewport; resizeEvent then has the
    // canvas report its bars again and leads back here. That inner call ends at once.
    if (syncing_)
        return;
    syncing_ = true;
    // The bars' signals stay on: the scroll area shows and hides a bar by its range.
    // The bars take room from the picture: when the whole picture fits the window without
    // them, neither is needed, even if the viewport is narrower while they are still shown.
    const QSize room = maximumViewportSize();
    // Example: a picture 300 wide at zoom 2 needs 600 pixels. With a vertical bar shown the
    // viewport may have 595, a page of 297, and the canvas asks for a bar; but if the room without
    // bars is 610 and the height fits too, both ranges become 0 and the bars go.
    const TPaper *paper = canvas_.Paper();
    const bool fits = paper && paper->Picture.width() * canvas_.Zoom() <= room.width() &&
                      paper->Picture.height() * canvas_.Zoom() <= room.height();
    auto sync = [fits](QScrollBar *bar, const TScrollBarState &s) {
        bar->setRange(0, s.Visible && !fits ? s.Max : 0);
        bar->setPageStep(std::max(1, s.Page));
        bar->setSingleStep(1);
        // While the user drags, the thumb stays with the mouse.
        if (!bar->isSliderDown())
            bar->setValue(s.Position);
    };
    sync(horizontalScrollBar(), canvas_.HorzBar());
    // The state is fetched after the horizontal bar was set, so it already includes a resize which
    // that caused.
    sync(verticalScrollBar(), canvas_.VertBar());
    syncing_ = false;
}

void TPaintCanvasWidget::scrollContentsBy(int, int)
{
    // The canvas draws the scrolled picture itself.
}

void TPaintCanvasWidget::ScrollAction(bool vertical, int action)
{
    QScrollBar *bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove:
        // Without smooth scrolling the thumb follows the mouse and the picture follows the
        // thumb when it is let go.
        if (!canvas_.SmoothScroll)
            return;
        code = SB_THUMBTRACK;
        break;
    default: return;
    }
    // Qt sends the action after moving the slider position by its own step but before taking it
    // over as the value. The canvas makes its own step, and writing its position back replaces
    // Qt's: with a page of 75 at zoom 4 Qt would go 75, the canvas goes 67.
    canvas_.Scroll(vertical, code, bar->sliderPosition());
    const TScrollBarState s = vertical ? canvas_.VertBar() : canvas_.HorzBar();
    bar->setSliderPosition(s.Position);
}

void TPaintCanvasWidget::SetRepeatTimer(int intervalMs)
{
    if (intervalMs < 0) {
        repeat_.stop();
        return;
    }
    // Starting a running timer restarts it with the new interval.
    repeat_.start(intervalMs);
}

void TPaintCanvasWidget::SetHoverTimer(bool running)
{
    if (!running)
        hover_.stop();
    else if (!hover_.isActive())
        hover_.start();
}

QPoint TPaintCanvasWidget::CursorPos() const { return viewport()->mapFromGlobal(QCursor::pos()); }

TShiftState TPaintCanvasWidget::KeyState() const { return GetMouseKeyState(); }

bool TPaintCanvasWidget::MouseOverCanvas() const
{
    QWidget *grabber = QWidget::mouseGrabber();
    return viewport()->rect().contains(CursorPos()) && (!grabber || grabber == viewport() || grabber == this);
}

void TPaintCanvasWidget::CursorChanged() { UpdateCursor(CursorPos()); }

void TPaintCanvasWidget::UpdateCursor(QPoint client)
{
    viewport()->setCursor(PaintCursor(canvas_.CursorAt(client.x(), client.y())));
}

void TPaintCanvasWidget::OpenPopup(int which, int32_t tag)
{
    // An unknown number or a menu that was not set opens nothing.
    QMenu *menu = which == 0 ? SelectionPopup : which == 1 ? TextPopup : which == 2 ? ItemPopup : nullptr;
    if (!menu)
        return;
    // The tag has to be on the menu before it opens, so that its actions can read the paper point:
    // (5, 2) arrives as 2 * 65536 + 5 = 131077.
    menu->setProperty("tag", tag);
    menu->popup(QCursor::pos());
}

void TPaintCanvasWidget::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    TRaster &screen = canvas_.Screen();
    const QRect r = event->rect();
    const QRect shown = r.intersected(screen.rect());
    // The raster is client-sized, so source and target are the same rectangle and nothing is
    // scaled.
    if (!shown.isEmpty())
        p.drawImage(shown.topLeft(), screen.wrap(), shown);
    // Before the first size is known the raster may be smaller than the window.
    if (shown != r)
        p.fillRect(QRegion(r).subtracted(QRegion(shown)).boundingRect(), QColor(kWorkspaceColor));
}

void TPaintCanvasWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    canvas_.Resize(viewport()->width(), viewport()->height());
}

void TPaintCanvasWidget::mousePressEvent(QMouseEvent *event)
{
    TMouseButton b;
    if (!ButtonOf(event->button(), b))
        return;
    const QPoint p = event->position().toPoint();
    canvas_.MouseDown(b, p.x(), p.y(), ShiftOf(event->modifiers(), event->buttons()));
    UpdateCursor(p);
}

void TPaintCanvasWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    TMouseButton b;
    if (!ButtonOf(event->button(), b))
        return;
    const QPoint p = event->position().toPoint();
    // Qt sends this event in place of the second press, so it must count as a press, or the
    // release that follows would have none to match.
    canvas_.MouseDown(b, p.x(), p.y(), ShiftOf(event->modifiers(), event->buttons(), true));
}

void TPaintCanvasWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    canvas_.MouseMove(p.x(), p.y(), ShiftOf(event->modifiers(), event->buttons()));
    UpdateCursor(p);
}

void TPaintCanvasWidget::mouseReleaseEvent(QMouseEvent *event)
{
    TMouseButton b;
    if (!ButtonOf(event->button(), b))
        return;
    const QPoint p = event->position().toPoint();
    canvas_.MouseUp(b, p.x(), p.y(), ShiftOf(event->modifiers(), event->buttons()));
    UpdateCursor(p);
}

void TPaintCanvasWidget::wheelEvent(QWheelEvent *event)
{
    // Example: a notch of 120 gives 3 steps up, a delta of -240 gives 6 steps down. With Shift
    // held the steps go sideways.
    const int steps = event->angleDelta().y() / 40; // three lines a notch
    const bool vertical = !(event->modifiers() & Qt::ShiftModifier);
    for (int i = 0; i < std::abs(steps); ++i)
        canvas_.Scroll(vertical, steps > 0 ? SB_LINEUP : SB_LINEDOWN);
    event->accept();
}

void TPaintCanvasWidget::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // Once the window is inactive or the widget disabled, the release of the button may not arrive
    // here, so a running operation is ended now.
    const bool lost = (event->type() == QEvent::ActivationChange && !isActiveWindow()) ||
                      (event->type() == QEvent::EnabledChange && !isEnabled());
    if (lost && canvas_.ButtonDown())
        canvas_.CancelMode();
}

void TPaintCanvasWidget::hideEvent(QHideEvent *event)
{
    QAbstractScrollArea::hideEvent(event);
    if (canvas_.ButtonDown())
        canvas_.CancelMode();
    // Stopped after CancelMode, so that no timer runs on a hidden widget whatever the ending
    // operation asked for.
    hover_.stop();
    repeat_.stop();
}

} // namespace tamrie
