/*
 * Carries an icon picture under the pointer in a nested event loop and turns mouse events into
 * calls on the drag's target. RunDrag creates one window per call and runs it again as long as a
 * completed drop leads to a further tag. Within a run, moves go through follow, which asks the
 * target's Track for the look, the window to show on and the cursor, while releases and presses go
 * to the model, whose answer leads to Drop, Cancelled or a plain end. Ending a drag only quits the
 * loop; Run cleans up and fills in the result after exec returns.
 */
#include "editor/icon_drag_form.h"

#include <QCursor>

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "core/program_words.h"
#include "platform/clock.h"
#include "platform/cursors.h"
#include "platform/palette.h"
#include "platform/raster_draw.h"

namespace tamrie {

namespace {

// Points at the window on RunDrag's stack while a drag lasts, so that a RunDrag called from an
// event inside the nested loop returns without starting a second one.
TIconDragForm *ActiveDrag = nullptr;

constexpr int DragWidth = 39;
constexpr int DragHeight = 29;

} // namespace

QCursor ProgramCursorShape(int number)
{
    if (number <= 0)
        return QCursor(Qt::ArrowCursor);
    const TCursorPicture picture = LoadCursorPicture(number);
    if (picture.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(picture.image), picture.hotSpot.x(), picture.hotSpot.y());
}

QRect DragPictureRect(QPoint globalPointer)
{
    // The integer halves 19 and 14 put the pointer on the middle pixel: at (100, 100) the picture
    // covers (81, 86) to (119, 114).
    return QRect(globalPointer - QPoint(DragWidth / 2, DragHeight / 2), QSize(DragWidth, DragHeight));
}

bool DragPictureInside(const QWidget *window, QPoint globalPointer)
{
    const QRect picture = DragPictureRect(globalPointer);
    const QRect client = window->rect();
    return client.contains(window->mapFromGlobal(picture.topLeft())) &&
           client.contains(window->mapFromGlobal(picture.bottomRight()));
}

TIconDragForm::TIconDragForm(QWidget *parent) : QWidget(parent), page_(parent), picture_(DragWidth, DragHeight)
{
    setObjectName(QStringLiteral("IconDragForm"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive with no button down as well, between the click that picks the icon up and
    // the one that drops it.
    setMouseTracking(true);
    resize(DragWidth, DragHeight);
    hide();
}

TIconDragForm::~TIconDragForm()
{
    if (ActiveDrag == this)
        ActiveDrag = nullptr;
}

TIconDragForm *TIconDragForm::Active() { return ActiveDrag; }

void TIconDragForm::drawPicture()
{
    picture_.fill(0);
    TCanvas canvas(picture_);
    DrawProgramWord(canvas, model_.Tag, 0, 0, 0, false, false, useProgramBanks_);
    if (!droppable_) {
        // A grey cross: the icon cannot be dropped here.
        canvas.setPenColor(RgbWord(128, 128, 128));
        canvas.setPenWidth(2);
        canvas.moveTo(4, 3);
        canvas.lineTo(DragWidth - 4, DragHeight - 3);
        canvas.moveTo(DragWidth - 5, 3);
        canvas.lineTo(3, DragHeight - 3);
    }
    update();
}

void TIconDragForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_.wrap());
}

void TIconDragForm::moveOnto(QWidget *window)
{
    // Changing the parent hides a widget, and a hidden one cannot hold the grab, so the grab is
    // given up first and taken again after show.
    const bool grabbed = mouseGrabber() == this;
    if (grabbed)
        releaseMouse();
    setParent(window);
    show();
    raise();
    if (grabbed)
        grabMouse();
}

void TIconDragForm::follow(QPoint global, Qt::MouseButtons held)
{
    last_ = global;
    model_.Move(global, held);
    const TDragLook look = target_ ? target_->Track(global) : TDragLook{};
    QWidget *window = look.ShowOn ? look.ShowOn : page_;
    if (model_.Dragging && window && window != parentWidget())
        moveOnto(window);
    // Comes after moveOnto, since the position is relative to the parent the picture now has.
    if (QWidget *parent = parentWidget())
        move(parent->mapFromGlobal(DragPictureRect(global).topLeft()));
    if (!target_)
        return;
    const int cursor = look.Cursor != 0 ? look.Cursor : (look.Droppable ? cursor_ : 0);
    // Track runs on every move, so the cursor is replaced only when its number changes.
    if (cursor != shownCursor_) {
        shownCursor_ = cursor;
        QGuiApplication::changeOverrideCursor(ProgramCursorShape(cursor));
    }
    if (look.Droppable != droppable_) {
        droppable_ = look.Droppable;
        drawPicture();
    }
}

void TIconDragForm::SetDragCursor(int cursor)
{
    cursor_ = cursor;
    shownCursor_ = -1;
    follow(QCursor::pos(), QGuiApplication::mouseButtons());
}

void TIconDragForm::closeForDrop()
{
    // The picture goes before the drop is carried out: a drop may open a window of its own
    // (the command picker over the find window, an in-place edit) where the picture stood.
    releaseMouse();
    hide();
}

void TIconDragForm::end()
{
    if (loop_)
        loop_->quit();
}

void TIconDragForm::mouseMoveEvent(QMouseEvent *event)
{
    if (model_.Dragging)
        follow(event->globalPosition().toPoint(), event->buttons());
}

void TIconDragForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (!model_.Dragging)
        return;
    switch (model_.Release(event->button())) {
    case TIconDragModel::TRelease::Follow:
        break;
    case TIconDragModel::TRelease::ReportRightClick:
        end();
        break;
    case TIconDragModel::TRelease::Drop:
        closeForDrop();
        if (target_)
            reply_ = target_->Drop(event->globalPosition().toPoint(), model_);
        end();
        break;
    }
}

void TIconDragForm::mousePressEvent(QMouseEvent *event)
{
    if (!model_.Dragging)
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (model_.Press(event->button(), event->buttons()) == TIconDragModel::TPress::Drop) {
        closeForDrop();
        if (target_)
            reply_ = target_->Drop(global, model_);
    } else if (target_) {
        // Tag is already DragCancelledTag here. The picture and the grab stay until Run cleans up
        // after the loop.
        target_->Cancelled(model_);
    }
    end();
}

void TIconDragForm::Cancel()
{
    if (!model_.Dragging)
        return;
    model_.Cancelled = true;
    model_.Tag = DragCancelledTag;
    if (target_)
        target_->Cancelled(model_);
    end();
}

void TIconDragForm::CancelAndClose()
{
    // Cancel only asks the loop to quit, and Run resumes later, so the grab, the picture and the
    // cursor go here. Clearing overrideCursor_ keeps Run from restoring twice, which would take
    // another entry off the application's cursor stack.
    Cancel();
    releaseMouse();
    hide();
    if (overrideCursor_) {
        QGuiApplication::restoreOverrideCursor();
        overrideCursor_ = false;
    }
}

TDropReply TIconDragForm::Run(TIconDragTarget &target, const TDragStart &start, TDragResult &result)
{
    target_ = &target;
    reply_ = TDropReply();
    cursor_ = start.Cursor;
    useProgramBanks_ = start.UseProgramBanks;
    droppable_ = true;
    shownCursor_ = cursor_;
    setToolTip(QString());
    setStatusTip(start.Hint);
    model_.Start(start.Tag, CurrentClock().Milliseconds(), start.CommandDrag, start.RightClickReport);
    drawPicture();
    // The first follow below only replaces the top cursor of the application's stack, so one must
    // be pushed before it.
    QGuiApplication::setOverrideCursor(ProgramCursorShape(cursor_));
    overrideCursor_ = true;
    show();
    raise();
    grabMouse();
    // The keys (Esc, Ctrl) go to the page's window while the icon is carried, unless a window
    // that takes drops of its own has them; a tool window that started the drag and went away
    // leaves the keyboard to nobody.
    const QWidget *active = QApplication::activeWindow();
    if (page_ && (!active || !active->isVisible()))
        page_->window()->activateWindow();
    follow(start.GlobalPosition, QApplication::mouseButtons());

    QEventLoop loop;
    // Set only for the time of the loop; end does nothing while it is null.
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;

    target.Finished(model_);
    releaseMouse();
    hide();
    // Back on the page: a tool window may go away before the drag window does.
    if (parentWidget() != page_)
        setParent(page_);
    if (overrideCursor_) {
        QGuiApplication::restoreOverrideCursor();
        overrideCursor_ = false;
    }
    model_.Finish(CurrentClock().Milliseconds());
    result.RightClick = model_.RightClickReported;
    result.Cancelled = model_.Cancelled;
    result.Dropped = !model_.Cancelled && !model_.RightClickReported;
    result.QuickClick = model_.QuickClick;
    // Taken from start because a cancel overwrites the model's tag.
    result.Tag = start.Tag;
    target_ = nullptr;
    return reply_;
}

TDragResult RunDrag(QWidget *pagePanel, TIconDragTarget &target, const TDragStart &first)
{
    TDragResult result;
    if (ActiveDrag || !pagePanel)
        return result;
    TIconDragForm window(pagePanel);
    ActiveDrag = &window;
    result.Ran = true;
    TDragStart start = first;
    for (;;) {
        const TDropReply reply = window.Run(target, start, result);
        int32_t next = reply.ContinueWithTag;
        // Run has returned, so the drag window is hidden and the mouse is free for the item
        // window. Its answer replaces ContinueWithTag: 57 starts a drag of tag 57, -1 ends the
        // loop.
        if (reply.OpenItemWindowBank >= 0 && result.Dropped)
            next = target.ChooseFromItemWindow(reply.OpenItemWindowBank);
        if (next < 0 || !result.Dropped)
            break;
        start.Tag = next;
        start.Cursor = HandPlusCursor;
        // No press picked this icon up, so the left or the right button, pressed alone, may drop
        // it.
        start.CommandDrag = true;
        start.RightClickReport = false;
        start.GlobalPosition = window.LastPosition();
    }
    ActiveDrag = nullptr;
    return result;
}

} // namespace tamrie
