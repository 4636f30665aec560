// The drag window: a borderless 39x29 picture of the dragged icon that follows the pointer in
// a nested event loop until the icon is dropped or the drag is cancelled. It serves every page
// that drags icons or items: what lies under the pointer and what a drop does belong to the
// caller, through a TIconDragTarget.
//
// How a caller uses it:
//
//     class TSceneDrop final : public TIconDragTarget {
//         TDragLook Track(QPoint global) override;    // droppable here? which cursor?
//         TDropReply Drop(QPoint global) override;    // write the item into the cell
//         void Cancelled() override;                  // put a picked item back
//     };
//     TSceneDrop target;
//     TDragStart start;
//     start.Tag = itemCode;                 // what the window shows and the drop receives
//     start.GlobalPosition = QCursor::pos(); // the window is centred there at once
//     start.Cursor = HandHoldCursor;        // or HandPlusCursor for a copy
//     start.UseProgramBanks = false;        // item pictures from the scene banks
//     const TDragResult result = RunDrag(pagePanel, target, start);
//
// RunDrag returns when the drag is over. It is meant to be called from a mouse-press handler
// (the press that picks the icon up): the window grabs the mouse, so the release of that press
// and every later event come to it. A release without a move keeps the icon under the pointer
// (click-to-pick) until the next press drops it (click-to-drop); a release after dragging with
// the button held drops at once; a press of another button, or of two, cancels. A drop that asks
// for the item window (a drop on a bank button) gets it through ChooseFromItemWindow, and the
// drag goes on with the chosen icon; a drop may also ask for a further drag (the closing half of
// a bracket pair). While one drag runs another RunDrag returns at once without doing anything.
#pragma once

#include <QCursor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "editor/icon_drag.h"
#include "platform/raster.h"

class QEventLoop;

namespace tamrie {

inline constexpr int HandHoldCursor = 30503;
inline constexpr int HandPlusCursor = 30504;
inline constexpr int PenCloneCursor = 30507;
inline constexpr int ArrowCloneCursor = 30508;
inline constexpr int HelpCursor = 30510;

// The program's cursor with that number (30500..); the arrow for 0 or a number without one.
QCursor ProgramCursorShape(int number);

struct TDragLook {
    bool Droppable = false;
    // The cursor to show; 0 = the drag's own cursor when droppable, the arrow otherwise.
    int Cursor = 0;
    // A tool window over the page that takes the drop itself: the picture moves onto it, where
    // the page panel would hide it (nullptr: the picture stays on the page panel).
    QWidget *ShowOn = nullptr;
};

// The drag picture's rectangle, in global coordinates, while the pointer is at a global point.
QRect DragPictureRect(QPoint globalPointer);
// Both corners of the drag picture lie inside the window's client area: the picture can show
// on that window.
bool DragPictureInside(const QWidget *window, QPoint globalPointer);

struct TDropReply {
    // The item window is to open on this bank once the window is hidden (-1: no).
    int32_t OpenItemWindowBank = -1;
    // Another drag, of this tag as a new icon, follows at once (-1: none).
    int32_t ContinueWithTag = -1;
};

class TIconDragTarget {
public:
    virtual ~TIconDragTarget() = default;
    // The pointer is at a global point.
    virtual TDragLook Track(QPoint globalPoint) = 0;
    // The drop at a global point (the tag is in the model).
    virtual TDropReply Drop(QPoint globalPoint, const TIconDragModel &drag) = 0;
    // The last three are optional: a target that leaves no marks, picks nothing up and never
    // answers a drop with the item window has nothing to do in them.
    // Another button cancelled the drag.
    virtual void Cancelled(const TIconDragModel &drag) { (void)drag; }
    // The item window on a bank: the icon chosen, -1 when nothing was chosen.
    virtual int32_t ChooseFromItemWindow(int32_t bank)
    {
        (void)bank;
        return -1;
    }
    // The window is about to hide (the drop or cancel has been handled): clear drag marks.
    virtual void Finished(const TIconDragModel &drag) { (void)drag; }
};

struct TDragStart {
    int32_t Tag = DragCancelledTag;
    QPoint GlobalPosition;
    int Cursor = HandHoldCursor;
    bool CommandDrag = false;
    bool RightClickReport = false;
    bool UseProgramBanks = true;
    // The status part of the window's hint.
    QString Hint;
};

struct TDragResult {
    bool Ran = false;
    bool RightClick = false; // a right click without a move was reported
    bool Dropped = false;
    bool Cancelled = false;
    bool QuickClick = false;
    int32_t Tag = DragCancelledTag; // the tag of the last drag
};

class TIconDragForm final : public QWidget {
public:
    explicit TIconDragForm(QWidget *parent);
    ~TIconDragForm() override;

    // The drag window that is running, nullptr when none (tests send it their mouse events).
    static TIconDragForm *Active();

    const TIconDragModel &Model() const { return model_; }
    bool Droppable() const { return droppable_; }
    const TRaster &Picture() const { return picture_; }

    // The pointer's last global position.
    QPoint LastPosition() const { return last_; }

    // The drag's own cursor changes (a copy turned into a move); the window moves to the
    // pointer once.
    void SetDragCursor(int cursor);
    int DragCursor() const { return cursor_; }

    // Esc over a tool window: the drag ends as a press of the other button would end it.
    void Cancel();
    // The drag is cancelled and the window goes at once, before a command on the dragged
    // element opens its own window (F2 during a drag).
    void CancelAndClose();

    // One drag of one tag; the result says how it ended.
    TDropReply Run(TIconDragTarget &target, const TDragStart &start, TDragResult &result);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void follow(QPoint global, Qt::MouseButtons held);
    // The picture goes onto another window (the page panel or a tool window), keeping the grab.
    void moveOnto(QWidget *window);
    void drawPicture();
    void end();
    void closeForDrop();

    TIconDragModel model_;
    TIconDragTarget *target_ = nullptr;
    // The panel of the work page, where the picture shows unless a tool window takes it.
    QWidget *page_ = nullptr;
    TRaster picture_;
    bool droppable_ = true;
    int cursor_ = HandHoldCursor;
    int shownCursor_ = -1;
    bool useProgramBanks_ = true;
    TDropReply reply_;
    QPoint last_;
    QEventLoop *loop_ = nullptr;
    bool overrideCursor_ = false;
};

// Runs the drag window over pagePanel (the panel of the current work page) until the drag is
// over; see the top of this file.
TDragResult RunDrag(QWidget *pagePanel, TIconDragTarget &target, const TDragStart &start);

} // namespace tamrie
