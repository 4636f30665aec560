// The rules of the icon drag without a window: when the pointer has moved far enough to count
// as a move, when a held button makes it a button drag, what a release and a press mean
// (click-to-pick and click-to-drop, the right click reported back, cancelling by the other
// button) and when the whole drag was only a quick click. The drag window
// (icon_drag_form.h) feeds it the mouse and acts on its answers.
#pragma once

#include <QPoint>
#include <Qt>
#include <cstdint>

namespace tamrie {

// The drag tags besides icon codes.
inline constexpr int32_t DragCancelledTag = -1;
inline constexpr int32_t DropOnReleaseTag = -2;

// A move counts once the window is more than this far from where it first stood.
inline constexpr int DragMoveDistance = 4;
// A held button makes the drag a button drag beyond this distance.
inline constexpr int ButtonDragDistance = 5;
// A drag shorter than this without a move is a quick click.
inline constexpr int64_t QuickClickMs = 400;

struct TIconDragModel {
    enum class TRelease {
        Follow,           // the window keeps following the pointer until a press drops it
        ReportRightClick, // a right click without a move: the drag ends and the caller opens a menu
        Drop,             // the release after a button drag drops at once
    };
    enum class TPress { Drop, Cancel };

    int32_t Tag = DragCancelledTag;
    // Any single button drops (a new icon from the palette or a prepared insertion).
    bool CommandDrag = false;
    // A right click without a move is reported back instead of picking up.
    bool RightClickReport = false;

    bool Dragging = false;
    int64_t StartTime = 0;
    QPoint FirstPosition{-1000, -1000}; // not yet taken
    bool MovedFar = false;
    bool ButtonDrag = false;
    Qt::MouseButton DropButton = Qt::NoButton;
    bool Cancelled = false;
    bool QuickClick = false;
    bool RightClickReported = false;

    void Start(int32_t tag, int64_t now, bool commandDrag, bool rightClickReport);
    // The pointer (where the window's centre goes) with the buttons held.
    void Move(QPoint position, Qt::MouseButtons held);
    TRelease Release(Qt::MouseButton button);
    // `held` includes the pressed button. A single left or right press drops when it is the
    // button that picked the icon up, during a command drag, or when no button has picked it up
    // yet (a drag started after a window closed, with no button down); any other press cancels.
    TPress Press(Qt::MouseButton button, Qt::MouseButtons held);
    // The window hides: the drag was a quick click when nothing moved within QuickClickMs.
    void Finish(int64_t now);
};

} // namespace tamrie
