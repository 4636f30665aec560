/*
 * Keeps at most one fly-out panel open and watches the whole application's events while it is.
 * Showing a panel hides the previous one, records the new one in a shared slot and installs its
 * filter on the application; hiding it undoes both. Each filtered event is reduced to a kind, and
 * the action chosen for it lets it through, swallows it, or closes the panel. A press that closes
 * the panel is offered over the message bus first and posted again if nobody takes it.
 */
#include "paint/tool_flyout_widget.h"

#include "core/glyph_button_widget.h"
#include "paint/paint_canvas_widget.h"
#include "paint/paint_controls.h"
#include "paint/paint_messages.h"
#include "platform/message_bus.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

namespace tamrie {

namespace {

// The QPointer turns null by itself when the fly-out is destroyed, so the slot cannot be left
// dangling.
QPointer<TToolFlyout> &OpenFlyoutSlot()
{
    static QPointer<TToolFlyout> open;
    return open;
}

TFlyoutEvent KindOf(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::HoverMove: return TFlyoutEvent::MouseMove;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick: return TFlyoutEvent::ButtonPress;
    case QEvent::MouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonRelease: return TFlyoutEvent::ButtonRelease;
    case QEvent::ApplicationDeactivate: return TFlyoutEvent::Activation;
    default: return TFlyoutEvent::Other;
    }
}

// The window of the message bus a widget stands for, if any.
TBusWindow *BusWindowOf(QWidget *widget)
{
    // Walks from the widget up through its parents, so a press on a child inside a bus window
    // still finds that window. A canvas widget is not the bus window itself but holds one.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *canvas = dynamic_cast<TPaintCanvasWidget *>(w))
            return &canvas->Canvas();
        if (auto *bus = dynamic_cast<TBusWindow *>(w))
            return bus;
    }
    return nullptr;
}

} // namespace

class TToolFlyout::TFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *target, QEvent *event) override { return FlyoutMessageFilter(target, event); }
};

TToolFlyout *OpenFlyout() { return OpenFlyoutSlot().data(); }

TToolFlyout::TToolFlyout(QWidget *parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), filter_(new TFilter(this))
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    hide();
}

TToolFlyout::~TToolFlyout()
{
    // While the base destructors run, this class's hideEvent can no longer be called, so the slot
    // is cleared here. The filter is a child object and goes with the fly-out.
    if (OpenFlyoutSlot() == this)
        OpenFlyoutSlot() = nullptr;
}

void TToolFlyout::PopOut(QPoint pointInParent)
{
    move(parentWidget() ? parentWidget()->mapToGlobal(pointInParent) : pointInParent);
    show();
    raise();
}

void TToolFlyout::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    EndButtonHover();
    // The other fly-out's hideEvent empties the slot and removes its filter before this one takes
    // the slot over.
    if (TToolFlyout *other = OpenFlyout(); other && other != this)
        other->hide();
    OpenFlyoutSlot() = this;
    qApp->installEventFilter(filter_);
}

void TToolFlyout::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    qApp->removeEventFilter(filter_);
    if (OpenFlyoutSlot() == this)
        OpenFlyoutSlot() = nullptr;
}

bool FlyoutMessageFilter(QObject *target, QEvent *event)
{
    TToolFlyout *flyout = OpenFlyout();
    // An application deactivation is sent to the application object, not to a widget, so it alone
    // may go on with a null widget.
    auto *widget = qobject_cast<QWidget *>(target);
    // Only events of widgets count (the window handles behind them get theirs twice).
    if (!flyout || (!widget && KindOf(event) != TFlyoutEvent::Activation))
        return false;
    const bool toFlyout = widget && (widget == flyout || flyout->isAncestorOf(widget));
    switch (FlyoutFilterAction(true, KindOf(event), toFlyout)) {
    case TFlyoutAction::Pass:
        if (toFlyout && KindOf(event) == TFlyoutEvent::ButtonRelease) {
            // A disabled button does not take its release, which then goes on to the fly-out
            // itself: what counts is the control under the mouse.
            QWidget *hit = widget;
            if (widget == flyout) {
                const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
                if (QWidget *child = flyout->childAt(p))
                    hit = child;
            }
            // An application filter runs before the target gets the event, so hiding directly
            // would close the panel ahead of the button's release. The queued call waits for the
            // event loop.
            if (FlyoutClosesOnRelease(!hit->isEnabled()))
                // After the button has had its release.
                QMetaObject::invokeMethod(flyout, &QWidget::hide, Qt::QueuedConnection);
        }
        return false;
    case TFlyoutAction::Drop: return true;
    case TFlyoutAction::Hide:
        flyout->hide();
        // The application's activation goes on as usual.
        return false;
    case TFlyoutAction::OfferClick: {
        // Hiding comes first: it empties the slot, so the copy posted below finds no open fly-out
        // and reaches its widget unfiltered.
        flyout->hide();
        if (KindOf(event) != TFlyoutEvent::ButtonPress)
            return true;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint p = mouse->position().toPoint();
        TBusWindow *bus = BusWindowOf(widget);
        const TMsgParam taken =
            bus ? SendBusMessage(bus, PM_FLYOUTCLICK, PointerParam(flyout), PackPaperPoint(p.x(), p.y())) : 0;
        // The original press is swallowed by the return below, so a clone is posted; Qt's event
        // queue owns and deletes it.
        if (!taken)
            QCoreApplication::postEvent(widget, event->clone());
        return true;
    }
    }
    return false;
}

} // namespace tamrie
