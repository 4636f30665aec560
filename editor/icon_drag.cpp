/*
 * Turns pointer moves and button events into the state of one drag and into answers that say
 * whether it goes on, drops or cancels. Start resets the state, Move sets the distance flags that
 * Release and Finish read, and a Release that lets a drag go on may record the button which Press
 * then expects. Finish comes last, as it measures the time since Start.
 */
#include "editor/icon_drag.h"

#include <cstdlib>

namespace tamrie {

void TIconDragModel::Start(int32_t tag, int64_t now, bool commandDrag, bool rightClickReport)
{
    Tag = tag;
    CommandDrag = commandDrag;
    RightClickReport = rightClickReport;
    Dragging = true;
    StartTime = now;
    FirstPosition = QPoint(-1000, -1000);
    MovedFar = false;
    ButtonDrag = false;
    DropButton = Qt::NoButton;
    Cancelled = false;
    QuickClick = false;
    RightClickReported = false;
}

void TIconDragModel::Move(QPoint position, Qt::MouseButtons held)
{
    if (FirstPosition == QPoint(-1000, -1000))
        FirstPosition = position;
    const int dx = std::abs(position.x() - FirstPosition.x());
    const int dy = std::abs(position.y() - FirstPosition.y());
    // Distances are taken per axis, and the flags stay set when the pointer comes back: 5 pixels
    // to the right set MovedFar but not ButtonDrag, which needs 6.
    if (dx > DragMoveDistance || dy > DragMoveDistance)
        MovedFar = true;
    if ((held & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) &&
        (dx > ButtonDragDistance || dy > ButtonDragDistance))
        ButtonDrag = true;
}

TIconDragModel::TRelease TIconDragModel::Release(Qt::MouseButton button)
{
    if (ButtonDrag || Tag == DropOnReleaseTag) {
        RightClickReport = false;
        return TRelease::Drop;
    }
    if (RightClickReport) {
        RightClickReported = true;
        return TRelease::ReportRightClick;
    }
    if (!CommandDrag)
        DropButton = button;
    return TRelease::Follow;
}

TIconDragModel::TPress TIconDragModel::Press(Qt::MouseButton button, Qt::MouseButtons held)
{
    // The exact match of held refuses a left press while the right button is still down.
    const bool single = (button == Qt::LeftButton || button == Qt::RightButton) && held == Qt::MouseButtons(button);
    if (single && (CommandDrag || DropButton == Qt::NoButton || DropButton == button))
        return TPress::Drop;
    Cancelled = true;
    Tag = DragCancelledTag;
    return TPress::Cancel;
}

void TIconDragModel::Finish(int64_t now)
{
    Dragging = false;
    QuickClick = !MovedFar && now - StartTime < QuickClickMs;
}

} // namespace tamrie
