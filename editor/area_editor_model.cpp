/*
 * Holds the editing rules for the list of areas and makes the frame and preview pictures. The
 * current area is edited in WorkingArea, and its list entry is brought up to date when SelectArea
 * leaves it or Finish is called. A mouse action runs through Press, MoveTo and Release: Press
 * picks the drag mode by hit testing, MoveTo waits until the pointer has really moved and then
 * lets Follow reshape the area, and Release ends the drag or treats it as a click that selects.
 * Begin must come first, as it sets the state the other calls rely on.
 */
#include "editor/area_editor_model.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "core/item_drawing.h"

namespace tamrie {

namespace {

// Widened to 64 bits so that the differences and tolerances computed from it cannot overflow for
// extreme coordinates.
int64_t HitCoordinate(int32_t v) { return v == AreaNotGiven ? AreaHitUndefined : v; }

// The limits may come in either order and both count as inside: 12 lies between 20 and 10, and
// with a tolerance of 3 so does 7.
bool Between(int64_t v, int64_t a, int64_t b, int64_t tolerance)
{
    return v >= std::min(a, b) - tolerance && v <= std::max(a, b) + tolerance;
}

// The area's rectangle (corners in order) holds the point.
bool AreaHolds(const TAreaRecord &area, QPoint p)
{
    if (!area.defined)
        return false;
    return Between(p.x(), HitCoordinate(area.x1), HitCoordinate(area.x2), 0) &&
           Between(p.y(), HitCoordinate(area.y1), HitCoordinate(area.y2), 0);
}

// A coordinate that is not given stays so; adding an offset would turn the marker into an ordinary
// number.
int32_t Shifted(int32_t v, int delta) { return v == AreaNotGiven ? v : v + delta; }

// The top and bottom strips include the corners and the side strips span only the canvas height,
// so the four do not overlap.
QRect FrameRect(int side)
{
    switch (side) {
    case 0: return {0, 0, AreaCanvasWidth + 2 * AreaFrameWidth, AreaFrameWidth};
    case 1: return {0, AreaFrameWidth + AreaCanvasHeight, AreaCanvasWidth + 2 * AreaFrameWidth, AreaFrameWidth};
    case 2: return {0, AreaFrameWidth, AreaFrameWidth, AreaCanvasHeight};
    default: return {AreaFrameWidth + AreaCanvasWidth, AreaFrameWidth, AreaFrameWidth, AreaCanvasHeight};
    }
}

} // namespace

// Unsorted, left and top mean x1 and y1 wherever they lie, which is what Follow needs to move the
// right coordinate. Sorted, they mean the sides as seen. For the area 100,10,20,50 the point
// 100,10 is AreaLeftTop unsorted but AreaRightTop sorted.
int AreaHitTest(const TAreaRecord &area, QPoint point, bool sortCorners)
{
    int64_t x1 = HitCoordinate(area.x1), y1 = HitCoordinate(area.y1);
    int64_t x2 = HitCoordinate(area.x2), y2 = HitCoordinate(area.y2);
    if (sortCorners) {
        if (x1 > x2)
            std::swap(x1, x2);
        if (y1 > y2)
            std::swap(y1, y2);
    }
    const int64_t x = point.x(), y = point.y();
    const int64_t t = AreaEdgeTolerance;
    int mode = AreaNew;
    const bool inY = Between(y, y1, y2, t);
    const bool inX = Between(x, x1, x2, t);
    if (std::llabs(x - x1) <= t && inY)
        mode = AreaLeft;
    else if (std::llabs(x - x2) <= t && inY)
        mode = AreaRight;
    // The horizontal and vertical parts are added, so an edge code plus AreaTop or AreaBottom
    // makes the corner code. Changing the values of the constants must keep these sums intact.
    if (std::llabs(y - y1) <= t && inX)
        mode += AreaTop;
    else if (std::llabs(y - y2) <= t && inX)
        mode += AreaBottom;
    if (mode == AreaNew && Between(x, x1, x2, 0) && Between(y, y1, y2, 0))
        mode = AreaMove;
    return mode;
}

// Expects a hit found with sorted corners; otherwise the diagonal for an area drawn backwards
// would point the wrong way.
Qt::CursorShape AreaHitCursor(int hit)
{
    switch (hit) {
    case AreaLeft:
    case AreaRight: return Qt::SizeHorCursor;
    case AreaLeftTop:
    case AreaRightBottom: return Qt::SizeFDiagCursor;
    case AreaLeftBottom:
    case AreaRightTop: return Qt::SizeBDiagCursor;
    case AreaTop:
    case AreaBottom: return Qt::SizeVerCursor;
    case AreaMove: return Qt::SizeAllCursor;
    default: return Qt::CrossCursor;
    }
}

void TAreaEditorModel::Begin(int areaIndex)
{
    // With no current area, the SelectArea below does not store the leftover working copy into the
    // list.
    CurrentAreaIndex = -1;
    WorkingArea = EmptyArea();
    Dragging = false;
    Moved = false;
    ClearButtonDown = false;
    PressPoint = {-10000, -10000};
    SelectArea(std::clamp(areaIndex, 0, AreaCount - 1));
}

// Selecting the current area again stores the working copy and reads the same values back.
void TAreaEditorModel::Finish()
{
    if (CurrentAreaIndex >= 0)
        SelectArea(CurrentAreaIndex);
}

// Stores the working copy before loading the new one; the reverse order would lose the edits. An
// index out of range changes nothing.
void TAreaEditorModel::SelectArea(int index)
{
    if (selecting_ || index < 0 || index >= AreaCount)
        return;
    selecting_ = true;
    if (CurrentAreaIndex >= 0)
        areas_[static_cast<size_t>(CurrentAreaIndex)] = WorkingArea;
    CurrentAreaIndex = index;
    WorkingArea = areas_[static_cast<size_t>(index)];
    selecting_ = false;
}

bool TAreaEditorModel::SelectTypedNumber(const ShortString &text)
{
    const std::string s = text.str();
    // At most three digits get through, so stoi can neither throw nor overflow. "007" selects
    // index 6, while "0" is refused below.
    if (s.empty() || s.size() > 3 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int n = std::stoi(s);
    if (n < 1 || n > AreaCount)
        return false;
    SelectArea(n - 1);
    return true;
}

ShortString TAreaEditorModel::CoordinatesText() const { return FormatAreaText(WorkingArea); }

void TAreaEditorModel::SetCoordinatesText(const ShortString &text) { WorkingArea = ParseAreaText(text); }

void TAreaEditorModel::Clear()
{
    ClearButtonDown = false;
    WorkingArea = EmptyArea();
}

// Searches from the area after the current one and wraps round, leaving out the current one
// itself: from index 198 it tries 199, then 0, 1 and so on. Returns -1 when no other area is free.
int TAreaEditorModel::NextFreeArea() const
{
    for (int k = 1; k < AreaCount; ++k) {
        const int i = (CurrentAreaIndex + k) % AreaCount;
        if (!areas_[static_cast<size_t>(i)].defined)
            return i;
    }
    return -1;
}

void TAreaEditorModel::CopyIntoNextFree()
{
    const int free = NextFreeArea();
    if (free >= 0)
        areas_[static_cast<size_t>(free)] = WorkingArea;
}

void TAreaEditorModel::Press(QPoint point, Qt::MouseButton button, Qt::MouseButtons held)
{
    // A second button pressed during a drag drops a copy of the area where it is now, and the drag
    // goes on with the original.
    if (Dragging) {
        CopyIntoNextFree();
        return;
    }
    if (button == Qt::LeftButton) {
        Moved = false;
        // Marks that no movement has been seen yet; MoveTo replaces it with the first point it
        // gets.
        PressPoint = {-10000, -10000};
        DragStart = point;
        DragSaved = WorkingArea;
        DragMode = AreaHitTest(WorkingArea, point, false);
        dragButton_ = button;
        Dragging = true;
    } else if (button == Qt::RightButton && AreaHitTest(WorkingArea, point, true) == AreaMove) {
        Moved = false;
        PressPoint = {-10000, -10000};
        DragStart = point;
        DragSaved = WorkingArea;
        DragMode = AreaMove;
        dragButton_ = button;
        Dragging = true;
    }
    (void)held;
}

// Offsets count from the start of the drag and are applied to DragSaved, so repeated calls do not
// add up. With a start at 50,50 and the pointer at 60,45, a saved 20,10,80,40 moves to 30,5,90,35.
// Corners may cross and are not put in order.
void TAreaEditorModel::Follow(QPoint point)
{
    const TAreaRecord before = WorkingArea;
    const int dx = point.x() - DragStart.x();
    const int dy = point.y() - DragStart.y();
    TAreaRecord a = WorkingArea;
    switch (DragMode) {
    case AreaNew:
        a.x1 = DragStart.x();
        a.y1 = DragStart.y();
        a.x2 = point.x();
        a.y2 = point.y();
        break;
    case AreaMove:
        a.x1 = Shifted(DragSaved.x1, dx);
        a.y1 = Shifted(DragSaved.y1, dy);
        a.x2 = Shifted(DragSaved.x2, dx);
        a.y2 = Shifted(DragSaved.y2, dy);
        break;
    default:
        // The range tests need the left codes, and likewise the right ones, to be consecutive with
        // their corners.
        if (DragMode >= AreaLeft && DragMode <= AreaLeftBottom)
            a.x1 = Shifted(DragSaved.x1, dx);
        if (DragMode >= AreaRight && DragMode <= AreaRightBottom)
            a.x2 = Shifted(DragSaved.x2, dx);
        if (DragMode == AreaTop || DragMode == AreaLeftTop || DragMode == AreaRightTop)
            a.y1 = Shifted(DragSaved.y1, dy);
        if (DragMode == AreaBottom || DragMode == AreaLeftBottom || DragMode == AreaRightBottom)
            a.y2 = Shifted(DragSaved.y2, dy);
        break;
    }
    a.defined = 1;
    WorkingArea = a;
    (void)before;
}

void TAreaEditorModel::MoveTo(QPoint point, Qt::MouseButtons held, bool overClear)
{
    if (!Dragging)
        return;
    const bool oneButton = (held & (Qt::LeftButton | Qt::RightButton)) == Qt::LeftButton ||
                           (held & (Qt::LeftButton | Qt::RightButton)) == Qt::RightButton;
    if (!Moved && oneButton) {
        if (PressPoint.x() == -10000 && PressPoint.y() == -10000) {
            // The click distance is measured from the first move reported, not from the press
            // itself.
            PressPoint = point;
        } else if (std::abs(point.x() - PressPoint.x()) > AreaClickDistance ||
                   std::abs(point.y() - PressPoint.y()) > AreaClickDistance) {
            Moved = true;
            if (dragButton_ == Qt::RightButton) {
                // The area stays where it was; its copy in the next free area is what moves.
                const int free = NextFreeArea();
                if (free >= 0) {
                    // The original is stored before the index changes, since from then on
                    // WorkingArea belongs to the copy. With no free area left, the right button
                    // moves the original instead.
                    areas_[static_cast<size_t>(CurrentAreaIndex)] = WorkingArea;
                    areas_[static_cast<size_t>(free)] = WorkingArea;
                    CurrentAreaIndex = free;
                }
            }
        }
    }
    // A press that has not yet moved beyond the click distance leaves the area alone, so the
    // jitter of a click never reshapes it.
    if (!Moved && oneButton)
        return;
    Follow(point);
    ClearButtonDown = DragMode == AreaMove && overClear;
}

void TAreaEditorModel::Release(QPoint point, Qt::MouseButton button, Qt::MouseButtons held, bool overClear)
{
    if (!Dragging)
        return;
    const Qt::MouseButtons still = held & ~Qt::MouseButtons(button) & (Qt::LeftButton | Qt::RightButton);
    // The drag lasts until the last of the two buttons is up.
    if (still != Qt::NoButton)
        return;
    MoveTo(point, Qt::MouseButtons(button), overClear);
    Dragging = false;
    if (!Moved) {
        // The search starts after the current area and reaches it last, so repeated clicks cycle
        // through overlapping areas: if 2, 5 and 9 hold the point and 5 is current, the clicks
        // select 9, 2 and 5.
        for (int k = 1; k <= AreaCount; ++k) {
            const int i = (CurrentAreaIndex + k) % AreaCount;
            const TAreaRecord &candidate = i == CurrentAreaIndex ? WorkingArea : areas_[static_cast<size_t>(i)];
            if (AreaHolds(candidate, point)) {
                SelectArea(i);
                break;
            }
        }
    }
    PressPoint = {-10000, -10000};
    // Comes after the final move, which decides whether the area was dropped on the button. When a
    // right drag made a copy, only that copy is cleared.
    if (ClearButtonDown)
        Clear();
    dragButton_ = Qt::NoButton;
}

// Each side is made on first use and kept for later calls. If its bitmap cannot be loaded, the
// plain blue fill remains; a loaded one is stretched to the strip's size.
const TRaster &AreaFramePicture(int side)
{
    static std::array<TRaster, 4> frames;
    static constexpr const char *names[4] = {"RUNFRAMETOP", "RUNFRAMEBOTTOM", "RUNFRAMELEFT", "RUNFRAMERIGHT"};
    side = std::clamp(side, 0, 3);
    TRaster &frame = frames[static_cast<size_t>(side)];
    if (frame.isNull()) {
        const QRect r = FrameRect(side);
        frame = TRaster(r.width(), r.height(), MakePixel(0, 0, 128));
        const TRaster loaded = LoadPaletteBitmap(ShortString(names[side]));
        if (!loaded.isNull()) {
            QImage target = frame.wrap();
            QPainter p(&target);
            p.drawImage(QRect(0, 0, r.width(), r.height()), loaded.toImage());
        }
    }
    return frame;
}

TRaster AreaPreviewBitmap(const TAreaRecord &area)
{
    TRaster bitmap(AreaCanvasWidth + 2 * AreaFrameWidth, AreaCanvasHeight + 2 * AreaFrameWidth, MakePixel(0, 0, 0));
    for (int side = 0; side < 4; ++side) {
        const TRaster &frame = AreaFramePicture(side);
        const QRect r = FrameRect(side);
        for (int y = 0; y < frame.height(); ++y)
            std::copy(frame.scanLine(y), frame.scanLine(y) + frame.width(), bitmap.scanLine(r.top() + y) + r.left());
    }
    if (area.defined) {
        auto clampX = [](int32_t v) { return std::clamp<int32_t>(v, 0, AreaCanvasWidth); };
        auto clampY = [](int32_t v) { return std::clamp<int32_t>(v, 0, AreaCanvasHeight); };
        int x1 = clampX(area.x1), x2 = clampX(area.x2), y1 = clampY(area.y1), y2 = clampY(area.y2);
        if (x1 > x2)
            std::swap(x1, x2);
        if (y1 > y2)
            std::swap(y1, y2);
        const QRgb silver = MakePixel(192, 192, 192);
        // The right and bottom limits are left out, so 10,20,110,70 fills 100x50 pixels, and an
        // area without width or height fills none.
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                bitmap.setPixel(x + AreaFrameWidth, y + AreaFrameWidth, silver);
    }
    return bitmap;
}

} // namespace tamrie
