// The area editor's rules without a window: which edge, corner or inside of the current area a
// point hits, what a press, move and release of the mouse do to it (a new rectangle, an edge or
// corner dragged, the area moved, a right drag that moves a copy into the next free area, a
// click that steps through overlapping areas, a drop on the clear button), choosing the area
// by number and typing its coordinates. The editor changes the program's areas in place; the
// caller keeps a copy to put back on Cancel. Also the area's preview picture, framed like the
// run window.
#pragma once

#include <QPoint>
#include <Qt>
#include <cstdint>

#include "core/resource_table.h"
#include "platform/raster.h"
#include "platform/short_string.h"

namespace tamrie {

inline constexpr int AreaCanvasWidth = 585;
inline constexpr int AreaCanvasHeight = 290;
inline constexpr int AreaFrameWidth = 20;
// An undefined coordinate as the hit test takes it.
inline constexpr int32_t AreaHitUndefined = 2147483641;
// How far from an edge still hits it.
inline constexpr int AreaEdgeTolerance = 5;
// A press that moves no further than this is a click.
inline constexpr int AreaClickDistance = 4;

// The drag modes, also the hit test's answers.
enum TAreaDragMode : int {
    AreaNew = 0,
    AreaTop = 1,
    AreaBottom = 2,
    AreaLeft = 3,
    AreaLeftTop = 4,
    AreaLeftBottom = 5,
    AreaRight = 6,
    AreaRightTop = 7,
    AreaRightBottom = 8,
    AreaMove = 9,
};

// The edge or corner of the area the point is on, 9 inside, 0 outside. With sortCorners the
// corners are first put in order (the cursor and the right button).
int AreaHitTest(const TAreaRecord &area, QPoint point, bool sortCorners);

// The cursor over the canvas for a hit: 0 the area cross (30513), 9 the move cursor, the
// sizing cursors for edges and corners.
Qt::CursorShape AreaHitCursor(int hit);

// The empty area: not defined, every coordinate undefined.
inline TAreaRecord EmptyArea() { return TAreaRecord{}; }

class TAreaEditorModel {
public:
    explicit TAreaEditorModel(TAreaList &areas) : areas_(areas) {}

    // Execute's set-up: nothing current, then areaIndex (0-199) becomes current.
    void Begin(int areaIndex);
    // The current area is stored back into the areas (the end of the editing).
    void Finish();

    // Stores the current area and makes another one current; ignored while a choice runs.
    void SelectArea(int index);
    void SelectNext() { SelectArea((CurrentAreaIndex + 1) % AreaCount); }
    void SelectPrevious() { SelectArea((CurrentAreaIndex + AreaCount - 1) % AreaCount); }
    // The number typed into the area number: 1-200 selects it; anything else changes nothing.
    // False when ignored.
    bool SelectTypedNumber(const ShortString &text);

    // "x1,y1,x2,y2" of the current area (a blank for an undefined one); empty when undefined.
    ShortString CoordinatesText() const;
    // Typed coordinates: a missing or bad number is undefined, the area defined once any is.
    void SetCoordinatesText(const ShortString &text);
    // The current area emptied.
    void Clear();

    // The mouse on the canvas (canvas pixels). held includes the button pressed or released.
    void Press(QPoint point, Qt::MouseButton button, Qt::MouseButtons held);
    // overClear: the pointer is over the clear button (a moved area dropped there is cleared).
    void MoveTo(QPoint point, Qt::MouseButtons held, bool overClear);
    void Release(QPoint point, Qt::MouseButton button, Qt::MouseButtons held, bool overClear);

    // The next area after the current one (cyclically) that is not defined; -1 when none.
    int NextFreeArea() const;

    int CurrentAreaIndex = -1;
    TAreaRecord WorkingArea;
    bool ShowAll = true;

    bool Dragging = false;
    int DragMode = AreaNew;
    QPoint DragStart;
    TAreaRecord DragSaved;
    QPoint PressPoint{-10000, -10000};
    bool Moved = false;
    // The clear button shows down while a moved area is over it.
    bool ClearButtonDown = false;

    const TAreaList &Areas() const { return areas_; }

private:
    void Follow(QPoint point);
    void CopyIntoNextFree();

    TAreaList &areas_;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    bool selecting_ = false;
};

// The canvas with the run window's frame around it (625 x 330, black) and the area filled
// silver, its coordinates held to the canvas; only the frame for an undefined area.
TRaster AreaPreviewBitmap(const TAreaRecord &area);

// The run window's frame picture of a side (0 top, 1 bottom, 2 left, 3 right) at its size.
const TRaster &AreaFramePicture(int side);

} // namespace tamrie
