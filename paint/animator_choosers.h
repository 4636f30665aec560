// The rules of the animator's two drop-down choosers, without a window: the item range chooser
// shows the bank picture at half size and takes two clicks, the first and the last item of an
// animation; the position chooser shows the scene field with its cell grid and takes one or two
// clicks, the start and end point of a movement. Both count the clicks the same way, end with
// OK after the last accepted one and with Cancel on a click outside. The chooser window paints
// the picture each model renders and forwards the mouse to it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "core/paper.h"
#include "platform/raster.h"

namespace tamrie {

// What a click in a chooser did.
enum class TPickReply {
    Outside,  // off every item: the chooser is cancelled
    Accepted, // taken
    Refused,  // not allowed here: a beep, the chooser stays open
};

// What the chooser window does after a click.
enum class TChooserStep { Continue, Ok, Cancel, Beep };

class TComboPaperModel {
public:
    virtual ~TComboPaperModel() = default;

    // The window opens: one click is counted off and the content is prepared; false = Cancel.
    bool Open();
    // A left press at a client point; inside tells whether it fell in the client area.
    TChooserStep Press(QPoint point, bool inside);
    // The pointer moved to a client point; true when the picture changed.
    virtual bool Move(QPoint point, bool inside) = 0;
    // The cursor number for the next pick (0 the arrow).
    virtual int PickCursor() const = 0;
    virtual QSize ClientSize() const = 0;
    // The picture the window shows, with the marks of the pointer.
    virtual TRaster Render() const = 0;

    int Remaining() const { return remaining_; }

protected:
    explicit TComboPaperModel(int clicks) : remaining_(clicks) {}
    virtual TPickReply PickAt(QPoint point, int remaining) = 0;
    virtual bool PrepareShow() = 0;

private:
    int remaining_;
};

// The item under a point of the picture shown at 1/scale size, -1 off the items.
int ItemAtPoint(QPoint point, int scale);
// The rectangle of item n in the picture shown at 1/scale size (right and bottom exclusive).
QRect ItemRectangle(int item, int scale);

// Items first..last of a bank, both included.
struct TItemSpan {
    int First;
    int Last;
    bool Contains(int item) const { return item >= First && item <= Last; }
};
inline constexpr TItemSpan WholeBank{0, BankItemCount - 1};

class TItemRangeChooser final : public TComboPaperModel {
public:
    // A click on an item outside `allowed` is refused and the item under the pointer is framed
    // only inside it; items outside `dimFree` are shaded. paper null: the chooser cancels as
    // soon as it opens.
    TItemRangeChooser(const TPaper *paper, TItemSpan allowed, TItemSpan dimFree, int scale = 2);

    bool PickCursors = true;

    bool Move(QPoint point, bool inside) override;
    int PickCursor() const override;
    QSize ClientSize() const override;
    TRaster Render() const override;

    int Hovered() const { return hovered_; }
    // The picks in the order they were made; -1 when cancelled or not made.
    int FirstPick() const { return picks_[1]; }
    int SecondPick() const { return picks_[0]; }

protected:
    TPickReply PickAt(QPoint point, int remaining) override;
    bool PrepareShow() override;

private:
    void build();

    const TPaper *paper_;
    TItemSpan allowed_;
    TItemSpan dimFree_;
    int scale_;
    TRaster picture_;
    int hovered_ = -1;
    int picks_[2] = {-1, -1};
};

// Scene field of the position chooser.
inline constexpr int FieldWidth = 585, FieldHeight = 290;

class TPositionChooser final : public TComboPaperModel {
public:
    // One point: `which` (0 start, 1 end) is placed with one click, the other stays. Both: the
    // start and then the end are placed with two clicks, the current points drawn as the
    // reference line. snap[p][axis] snaps point p (0 start, 1 end) to cells on that axis.
    TPositionChooser(QPoint start, QPoint end, int which, bool both, const bool snap[2][2]);

    bool Move(QPoint point, bool inside) override;
    int PickCursor() const override;
    QSize ClientSize() const override { return {FieldWidth, FieldHeight}; }
    TRaster Render() const override;

    int Placing() const { return placing_; }
    QPoint NewStart() const { return points_[0]; }
    QPoint NewEnd() const { return points_[1]; }
    // The label and values shown at the top left for the point being placed.
    QString CoordinateLabel() const;
    QString CoordinateValues() const;

protected:
    TPickReply PickAt(QPoint point, int remaining) override;
    bool PrepareShow() override { return true; }

private:
    QPoint snapped(QPoint p) const;

    int placing_;
    bool snap_[2][2];
    QPoint reference_[2] = {{-1, -1}, {-1, -1}};
    QPoint points_[2];
    bool inside_ = false;
};

} // namespace tamrie
