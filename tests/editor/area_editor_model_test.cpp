// The area editor's rules: the hit test, the drag modes by mouse, the right drag that moves a
// copy, clicks through overlapping areas, the clear button, typed numbers and coordinates, and
// the preview picture.
#include "editor/area_editor_model.h"

#include <gtest/gtest.h>

namespace tamrie {
namespace {

// The fields are the defined flag, then left, top, right and bottom. The expected values below are
// offsets from these numbers.
const TAreaRecord Box{1, 100, 50, 200, 150};

TEST(AreaHit, Table)
{
    struct Case {
        QPoint p;
        int hit;
    };
    // The cases pin the reach of an edge at 5 pixels outside: x 205 still hits the right edge at
    // 200, while x 94 is 6 away from the left edge and misses. Near two edges at once the corner
    // wins, as at (103, 148). (100, 156) is in line with the left edge but 6 below the bottom, so
    // it starts a new area.
    const Case cases[] = {
        {{150, 100}, AreaMove},      {{100, 100}, AreaLeft},       {{205, 100}, AreaRight},
        {{150, 45}, AreaTop},        {{150, 154}, AreaBottom},     {{96, 52}, AreaLeftTop},
        {{103, 148}, AreaLeftBottom}, {{199, 46}, AreaRightTop},   {{204, 155}, AreaRightBottom},
        {{94, 100}, AreaNew},        {{150, 156}, AreaNew},        {{300, 300}, AreaNew},
        {{100, 156}, AreaNew},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AreaHitTest(Box, c.p, false), c.hit) << c.p.x() << "," << c.p.y();
    // An undefined area is never hit; unsorted corners hit where the coordinates lie.
    EXPECT_EQ(AreaHitTest(EmptyArea(), {150, 100}, false), AreaNew);
    // The left field holds 200 and the right one 100. Without sorting, a point at x 100 therefore
    // hits the right coordinate; with the last argument true the corners are put in order first
    // and the same point hits the left.
    const TAreaRecord reversed{1, 200, 150, 100, 50};
    EXPECT_EQ(AreaHitTest(reversed, {100, 100}, false), AreaRight);
    EXPECT_EQ(AreaHitTest(reversed, {100, 100}, true), AreaLeft);
    EXPECT_EQ(AreaHitCursor(AreaLeftTop), Qt::SizeFDiagCursor);
    EXPECT_EQ(AreaHitCursor(AreaRightTop), Qt::SizeBDiagCursor);
}

// The model works on this list itself, not on a copy: tests fill areas after the model is built,
// Begin sees those values, and Finish writes back into them. The list is declared first because
// the model's initialiser uses it.
struct AreaEditor : ::testing::Test {
    TAreaList areas{};
    TAreaEditorModel model{areas};

    // Plays a whole drag with one button. The clear button flag is passed only at the end point,
    // as if the pointer reached the button with the last move.
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton, bool overClear = false)
    {
        model.Press(from, button, button);
        model.MoveTo(from + QPoint(1, 0), button, false);
        model.MoveTo(to, button, overClear);
        model.Release(to, button, button, overClear);
    }
    // The pointer slips by (2, 1) between press and release, which still has to count as a click
    // and not as a drag.
    void click(QPoint at)
    {
        model.Press(at, Qt::LeftButton, Qt::LeftButton);
        model.MoveTo(at + QPoint(2, 1), Qt::LeftButton, false);
        model.Release(at + QPoint(2, 1), Qt::LeftButton, Qt::LeftButton, false);
    }
};

TEST_F(AreaEditor, DragModes_MoveTheCoordinatesTheyName)
{
    struct Case {
        const char *name;
        QPoint from, to;
        TAreaRecord result;
    };
    // An edge takes only the offset along its own axis: the left edge dragged by (-20, 20) goes
    // from 100 to 80 and the 20 downwards is ignored. A corner takes both offsets, and a move adds
    // (10, -20) to all four coordinates.
    const Case cases[] = {
        {"new rectangle outside", {300, 200}, {350, 260}, {1, 300, 200, 350, 260}},
        {"left edge", {100, 100}, {80, 120}, {1, 80, 50, 200, 150}},
        {"right edge", {200, 100}, {230, 90}, {1, 100, 50, 230, 150}},
        {"top edge", {150, 50}, {160, 30}, {1, 100, 30, 200, 150}},
        {"bottom edge", {150, 150}, {150, 170}, {1, 100, 50, 200, 170}},
        {"left top corner", {100, 50}, {90, 40}, {1, 90, 40, 200, 150}},
        {"right bottom corner", {200, 150}, {210, 160}, {1, 100, 50, 210, 160}},
        {"left bottom corner", {100, 150}, {90, 160}, {1, 90, 50, 200, 160}},
        {"right top corner", {200, 50}, {215, 45}, {1, 100, 45, 215, 150}},
        {"move", {150, 100}, {160, 80}, {1, 110, 30, 210, 130}},
    };
    for (const Case &c : cases) {
        // Finish has written the previous case's result into the list, so each case starts again
        // from an empty list and a fresh Box.
        areas = {};
        areas[4] = Box;
        model.Begin(4);
        drag(c.from, c.to);
        EXPECT_EQ(model.WorkingArea, c.result) << c.name;
        EXPECT_EQ(model.CurrentAreaIndex, 4) << c.name;
        model.Finish();
        EXPECT_EQ(areas[4], c.result) << c.name;
    }
}

TEST_F(AreaEditor, Move_KeepsUndefinedCoordinatesUndefined)
{
    areas[0] = {1, 100, 50, AreaNotGiven, AreaNotGiven};
    model.Begin(0);
    // The offset (10, 10) is added to left and top only. Adding it to AreaNotGiven would turn a
    // missing coordinate into a number that looks real.
    drag({150, 100}, {160, 110});
    EXPECT_EQ(model.WorkingArea, (TAreaRecord{1, 110, 60, AreaNotGiven, AreaNotGiven}));
}

TEST_F(AreaEditor, RightDrag_LeavesTheAreaAndMovesACopyIntoTheNextFreeArea)
{
    areas[4] = Box;
    // Area 5 is taken, so the search for a free area after 4 has to pass over it and stop at 6.
    // The copy carries the offset (20, 10), giving 120, 60, 220, 160.
    areas[5] = {1, 0, 0, 10, 10};
    model.Begin(4);
    drag({150, 100}, {170, 110}, Qt::RightButton);
    EXPECT_EQ(areas[4], Box);
    EXPECT_EQ(model.CurrentAreaIndex, 6);
    EXPECT_EQ(model.WorkingArea, (TAreaRecord{1, 120, 60, 220, 160}));
    model.Finish();
    EXPECT_EQ(areas[6], (TAreaRecord{1, 120, 60, 220, 160}));
}

TEST_F(AreaEditor, RightDrag_WithEveryAreaDefinedCopiesNothing)
{
    for (TAreaRecord &a : areas)
        a = {1, 0, 0, 5, 5};
    areas[4] = Box;
    const TAreaList before = areas;
    model.Begin(4);
    drag({150, 100}, {170, 110}, Qt::RightButton);
    EXPECT_EQ(model.CurrentAreaIndex, 4);
    // Area 4 is left out because the test makes no demand on it; what matters is that no other
    // area is overwritten when none is free.
    for (int i = 0; i < AreaCount; ++i)
        if (i != 4)
            EXPECT_EQ(areas[static_cast<size_t>(i)], before[static_cast<size_t>(i)]) << i;
}

TEST_F(AreaEditor, RightPressOutsideTheAreaDoesNothing)
{
    areas[4] = Box;
    model.Begin(4);
    // The same drag with the left button would draw a new rectangle here. The right button acts
    // only on an existing area, so nothing starts and 5 is still free.
    drag({300, 250}, {320, 270}, Qt::RightButton);
    EXPECT_EQ(model.WorkingArea, Box);
    EXPECT_EQ(model.NextFreeArea(), 5);
    EXPECT_FALSE(areas[5].defined);
}

TEST_F(AreaEditor, OtherButtonWhileDragging_CopiesIntoTheNextFreeArea)
{
    areas[4] = Box;
    model.Begin(4);
    model.Press({150, 100}, Qt::LeftButton, Qt::LeftButton);
    // The copy is made on the press of the second button, before any release. The held set
    // contains both buttons, while the left one goes on with its drag.
    model.Press({150, 100}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(areas[5], Box);
    // Letting go of the button that made the copy must not end the drag; only the release of the
    // left button clears Dragging.
    model.Release({150, 100}, Qt::RightButton, Qt::LeftButton | Qt::RightButton, false);
    EXPECT_TRUE(model.Dragging) << "the left button still drags";
    model.Release({150, 100}, Qt::LeftButton, Qt::LeftButton, false);
    EXPECT_FALSE(model.Dragging);
}

TEST_F(AreaEditor, ClickInsideTwoOverlappingAreas_Alternates)
{
    areas[2] = Box;
    // The click point (150, 100) and its end point (152, 101) lie inside both areas. Each click
    // therefore passes to the other one, 2 to 9 and back, so an area that is covered can still be
    // reached.
    areas[9] = {1, 120, 60, 300, 200};
    model.Begin(2);
    click({150, 100});
    EXPECT_EQ(model.CurrentAreaIndex, 9);
    EXPECT_EQ(areas[2], Box) << "a click never reshapes the area";
    click({150, 100});
    EXPECT_EQ(model.CurrentAreaIndex, 2);
    click({150, 100});
    EXPECT_EQ(model.CurrentAreaIndex, 9);
}

TEST_F(AreaEditor, DropOnTheClearButton_EmptiesTheArea)
{
    areas[3] = Box;
    model.Begin(3);
    model.Press({150, 100}, Qt::LeftButton, Qt::LeftButton);
    model.MoveTo({151, 100}, Qt::LeftButton, false);
    // The flag follows the pointer: it is set over the clear button and cleared on leaving it.
    // Only the release over the button empties the area, so a user can still back out.
    model.MoveTo({160, 300}, Qt::LeftButton, true);
    EXPECT_TRUE(model.ClearButtonDown);
    model.MoveTo({160, 200}, Qt::LeftButton, false);
    EXPECT_FALSE(model.ClearButtonDown);
    model.MoveTo({160, 300}, Qt::LeftButton, true);
    model.Release({160, 300}, Qt::LeftButton, Qt::LeftButton, true);
    EXPECT_FALSE(model.WorkingArea.defined);
    model.Finish();
    EXPECT_EQ(areas[3], EmptyArea());
}

TEST_F(AreaEditor, TypedNumbers_OutsideOneToTwoHundredKeepTheArea)
{
    model.Begin(10);
    for (const char *text : {"201", "0", "abc", "", "-5"}) {
        EXPECT_FALSE(model.SelectTypedNumber(ShortString(text))) << text;
        EXPECT_EQ(model.CurrentAreaIndex, 10) << text;
    }
    // Numbers are 1 to 200 and indexes 0 to 199. From 199 SelectNext wraps to 0, and
    // SelectPrevious wraps back to 199.
    EXPECT_TRUE(model.SelectTypedNumber(ShortString("200")));
    EXPECT_EQ(model.CurrentAreaIndex, 199);
    model.SelectNext();
    EXPECT_EQ(model.CurrentAreaIndex, 0);
    model.SelectPrevious();
    EXPECT_EQ(model.CurrentAreaIndex, 199);
}

TEST_F(AreaEditor, TypedCoordinates_EmptyFieldIsUndefinedAndTheAreaDefined)
{
    model.Begin(0);
    model.SetCoordinatesText(ShortString("10,20,,40"));
    EXPECT_EQ(model.WorkingArea, (TAreaRecord{1, 10, 20, AreaNotGiven, 40}));
    EXPECT_EQ(model.CoordinatesText().str(), "10,20, ,40");
    model.SetCoordinatesText(ShortString(""));
    EXPECT_FALSE(model.WorkingArea.defined);
    EXPECT_EQ(model.CoordinatesText().str(), "");
}

TEST_F(AreaEditor, SelectingAnotherArea_StoresTheCurrentOne)
{
    model.Begin(0);
    // Area 0 is still undefined and an undefined area is never hit, so this drag draws a new
    // rectangle from its two end points.
    drag({10, 10}, {40, 30});
    // Selecting stores the working area in the list first and then loads area 7, which is
    // undefined. No Finish is needed for area 0 to be kept.
    model.SelectArea(7);
    EXPECT_EQ(areas[0], (TAreaRecord{1, 10, 10, 40, 30}));
    EXPECT_FALSE(model.WorkingArea.defined);
}

TEST(AreaPreview, FramedCanvasWithTheAreaFilledSilver)
{
    // The picture is 625 by 330 with a frame 20 wide, which leaves a canvas of 585 by 290. The
    // right side 600 is held to the last column, 584, and the bottom that is not given runs to the
    // last row, 289.
    const TRaster b = AreaPreviewBitmap({1, 10, 20, 600, AreaNotGiven});
    ASSERT_EQ(b.width(), 625);
    ASSERT_EQ(b.height(), 330);
    const QRgb silver = MakePixel(192, 192, 192);
    EXPECT_EQ(b.pixel(20 + 10, 20 + 20), silver);
    EXPECT_EQ(b.pixel(20 + 584, 20 + 289), silver) << "held to the canvas";
    EXPECT_EQ(b.pixel(20 + 9, 20 + 20), MakePixel(0, 0, 0));
    EXPECT_EQ(b.pixel(20 + 10, 20 + 19), MakePixel(0, 0, 0));
    // The left frame begins below the top one, 20 pixels down, so row 100 of the whole picture is
    // row 80 of the frame's own picture.
    EXPECT_EQ(b.pixel(5, 100), AreaFramePicture(2).pixel(5, 80)) << "the left frame";
    const TRaster empty = AreaPreviewBitmap(EmptyArea());
    EXPECT_EQ(empty.pixel(300, 150), MakePixel(0, 0, 0));
}

} // namespace
} // namespace tamrie
