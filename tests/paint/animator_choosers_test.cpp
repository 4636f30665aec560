/*
 * Tests the choosers that let the user pick a range of items from a picture, or place the start
 * and end of a movement on a field. Each chooser is driven without a window: Open first, then Move
 * and Press with a point and a flag that says whether it lies inside. Press answers with the next
 * step, and Render gives the picture to compare pixel by pixel. The item helpers convert between
 * points and item numbers for a bank of 15 columns and 10 rows.
 */
#include <gtest/gtest.h>

#include "paint/animator_choosers.h"
#include "platform/palette.h"

namespace tamrie::test {
namespace {

struct PointCase {
    int x, y, scale, item;
};

TEST(AnimatorChoosers, ItemAtPoint_CountsColumnsAndRowsOfTheShownPicture)
{
    // An item is scale * x div 39 plus 15 times scale * y div 29. For 291, 144 at half size that
    // is 582 div 39 = 14 and 288 div 29 = 9, so 14 + 15 * 9 = 149.
    const PointCase cases[] = {
        {19, 0, 2, 0},    // 2 * 19 div 39 = 0
        {20, 0, 2, 1},    // 2 * 20 div 39 = 1
        {0, 14, 2, 0},    // still the first row
        {0, 15, 2, 15},   // the second row starts
        {291, 144, 2, 149},
        {292, 0, 2, -1},  // beyond 585 div 2
        {0, 145, 2, -1},  // beyond 290 div 2
        {-1, 3, 2, -1},
        {584, 289, 1, 149},
        {39, 29, 1, 16},
    };
    for (const PointCase &c : cases)
        EXPECT_EQ(ItemAtPoint({c.x, c.y}, c.scale), c.item) << c.x << "," << c.y << " at 1/" << c.scale;
}

TEST(AnimatorChoosers, ItemRectangle_CoversTheItemsCellAtHalfSize)
{
    // The corners are inclusive. At half size the picture is 292 by 145, and the expected edges
    // are its fifteenths and tenths rounded down: item 149 starts at 14 * 292 div 15 = 272 and 9 *
    // 145 div 10 = 130.
    EXPECT_EQ(ItemRectangle(0, 2), QRect(QPoint(0, 0), QPoint(18, 13)));
    EXPECT_EQ(ItemRectangle(16, 2), QRect(QPoint(19, 14), QPoint(37, 28)));
    EXPECT_EQ(ItemRectangle(149, 2), QRect(QPoint(272, 130), QPoint(291, 144)));
    EXPECT_EQ(ItemRectangle(16, 1), QRect(QPoint(39, 29), QPoint(77, 57)));
}

// The half-size point inside item n.
QPoint Inside(int n) { return ItemRectangle(n, 2).center(); }

TEST(AnimatorChoosers, ItemRange_TwoClicksGiveTheFirstAndTheLastItemAsPicked)
{
    TPaper paper;
    TItemRangeChooser chooser(&paper, WholeBank, WholeBank);
    ASSERT_TRUE(chooser.Open());
    EXPECT_EQ(chooser.ClientSize(), QSize(292, 145));
    EXPECT_EQ(chooser.PickCursor(), 116);
    EXPECT_EQ(chooser.Press(Inside(20), true), TChooserStep::Continue);
    EXPECT_EQ(chooser.PickCursor(), 117);
    EXPECT_EQ(chooser.Press(Inside(5), true), TChooserStep::Ok);
    // The picks keep the order of the clicks, even when the second item is lower than the first.
    EXPECT_EQ(chooser.FirstPick(), 20);
    EXPECT_EQ(chooser.SecondPick(), 5);
}

TEST(AnimatorChoosers, ItemRange_ARefusedItemBeepsAndAClickOutsideCancels)
{
    TPaper paper;
    TItemRangeChooser chooser(&paper, {10, 149}, WholeBank);
    ASSERT_TRUE(chooser.Open());
    // Item 3 lies below the allowed 10 to 149. A refused click does not use up the pick, so the
    // same chooser accepts item 12 next.
    EXPECT_EQ(chooser.Press(Inside(3), true), TChooserStep::Beep);
    EXPECT_EQ(chooser.Remaining(), 1);
    EXPECT_EQ(chooser.Press(Inside(12), true), TChooserStep::Continue);
    // The flag decides here: 5, 5 would be a point on the picture, but it is reported as outside.
    // The next press has the flag set and fails on its x, which is beyond the width of 292.
    EXPECT_EQ(chooser.Press({5, 5}, false), TChooserStep::Cancel);
    EXPECT_EQ(chooser.Press({300, 5}, true), TChooserStep::Cancel);
}

TEST(AnimatorChoosers, ItemRange_WithoutAPaperItCancelsAtOnce)
{
    TItemRangeChooser chooser(nullptr, WholeBank, WholeBank);
    EXPECT_FALSE(chooser.Open());
}

TEST(AnimatorChoosers, ItemRange_ShowsTheHalfSizePictureDimsItemsOutsideAndFramesTheHoveredOne)
{
    TPaper paper;
    paper.Picture.fill(PalettePixel(12));
    TItemRangeChooser chooser(&paper, WholeBank, {10, 149});
    ASSERT_TRUE(chooser.Open());
    TRaster shown = chooser.Render();
    // Item 0 is dimmed: every other pixel the button shadow.
    EXPECT_EQ(shown.pixel(0, 0), PalettePixel(12));
    EXPECT_EQ(shown.pixel(1, 0), MakePixel(128, 128, 128));
    // Item 20 is shown as it is.
    const QRect r = ItemRectangle(20, 2);
    EXPECT_EQ(shown.pixel(r.left() + 1, r.top()), PalettePixel(12));
    // Move returns true when the hovered item changes. One pixel further is still item 20, so the
    // second call returns false.
    EXPECT_TRUE(chooser.Move(Inside(20), true));
    EXPECT_FALSE(chooser.Move(Inside(20) + QPoint(1, 0), true));
    EXPECT_EQ(chooser.Hovered(), 20);
    shown = chooser.Render();
    // The frame may be black or white at a given pixel, so either is accepted. It covers the first
    // two pixels from the corner but not the fourth, which still shows the picture.
    for (const QPoint p : {r.topLeft(), r.topLeft() + QPoint(1, 0), r.topLeft() + QPoint(1, 1), r.bottomRight()}) {
        const QRgb c = shown.pixel(p.x(), p.y());
        EXPECT_TRUE(c == MakePixel(0, 0, 0) || c == MakePixel(255, 255, 255)) << p.x() << "," << p.y();
    }
    EXPECT_EQ(shown.pixel(r.left() + 3, r.top() + 3), PalettePixel(12));
    // Leaving the picture also counts as a change, and no item is hovered afterwards.
    EXPECT_TRUE(chooser.Move({0, 0}, false));
    EXPECT_EQ(chooser.Hovered(), -1);
}

// What the range chooser does with one item: shaded or not, the answer to a click on it, and
// whether the pointer over it frames it.
struct SpanCase {
    TItemSpan allowed, dimFree;
    int item;
    bool shaded;
    TChooserStep click;
    bool framed;
};

TEST(AnimatorChoosers, ItemRange_ShadesRefusesAndFramesEachItemByItsTwoSpans)
{
    const TItemSpan firstRow{0, 14};
    const SpanCase cases[] = {
        {WholeBank, WholeBank, 0, false, TChooserStep::Continue, true},
        {WholeBank, WholeBank, 149, false, TChooserStep::Continue, true},
        {firstRow, firstRow, 14, false, TChooserStep::Continue, true},
        {firstRow, firstRow, 15, true, TChooserStep::Beep, false},
        {firstRow, firstRow, 149, true, TChooserStep::Beep, false},
        {{20, 40}, {20, 40}, 19, true, TChooserStep::Beep, false},
        {{20, 40}, {20, 40}, 20, false, TChooserStep::Continue, true},
        {{20, 40}, {20, 40}, 40, false, TChooserStep::Continue, true},
        {{20, 40}, {20, 40}, 41, true, TChooserStep::Beep, false},
        // The two spans are independent: shaded yet allowed, and refused yet plain.
        {WholeBank, firstRow, 30, true, TChooserStep::Continue, true},
        {firstRow, WholeBank, 30, false, TChooserStep::Beep, false},
    };
    TPaper paper;
    paper.Picture.fill(PalettePixel(12));
    for (const SpanCase &c : cases) {
        // Each case needs a new chooser, because an accepted click uses up the first pick.
        TItemRangeChooser chooser(&paper, c.allowed, c.dimFree);
        ASSERT_TRUE(chooser.Open());
        const QRect r = ItemRectangle(c.item, 2);
        // The halftone shades every other pixel, those whose x + y is odd.
        QPoint odd = r.topLeft() + QPoint(3, 2);
        // Item 20 starts at 97, 14, so the point is 100, 16 with an even sum and moves on to 101,
        // 16.
        if ((odd.x() + odd.y()) % 2 == 0)
            odd += QPoint(1, 0);
        const QPoint even = odd + QPoint(1, 0);
        // The shading is read before the pointer moves, so the frame cannot be mistaken for it.
        TRaster shown = chooser.Render();
        const bool shaded = shown.pixel(odd.x(), odd.y()) == MakePixel(128, 128, 128);
        EXPECT_EQ(shaded, c.shaded) << "item " << c.item;
        EXPECT_EQ(shown.pixel(even.x(), even.y()), PalettePixel(12)) << "item " << c.item << ": half stays as drawn";
        chooser.Move(r.center(), true);
        shown = chooser.Render();
        const QRgb corner = shown.pixel(r.left(), r.top());
        const bool framed = corner == MakePixel(0, 0, 0) || corner == MakePixel(255, 255, 255);
        EXPECT_EQ(framed, c.framed) << "item " << c.item;
        EXPECT_EQ(chooser.Press(r.center(), true), c.click) << "item " << c.item;
        // A refused click leaves one more pick to come after this one; an accepted click brings
        // the count to 0.
        EXPECT_EQ(chooser.Remaining(), c.click == TChooserStep::Beep ? 1 : 0) << "item " << c.item;
    }
}

// The first index is the point, 0 for the start and 1 for the end; the second is the axis, 0 for x
// and 1 for y.
const bool NoSnap[2][2] = {{false, false}, {false, false}};

TEST(AnimatorChoosers, Position_SnappedXFollowsTheMouseInWholeCellsAndSaysSo)
{
    const bool snap[2][2] = {{true, false}, {false, false}};
    TPositionChooser chooser({-1, -1}, {-1, -1}, 0, false, snap);
    ASSERT_TRUE(chooser.Open());
    chooser.Move({100, 50}, true);
    // 100 div 39 = 2, so x snaps to 2 * 39 = 78, while y stays at 50. The label shows a snapped
    // axis as a capital letter, and its value is the cell number 2 instead of pixels.
    EXPECT_EQ(chooser.NewStart(), QPoint(78, 50));
    EXPECT_EQ(chooser.CoordinateLabel(), QStringLiteral("X\ny"));
    EXPECT_EQ(chooser.CoordinateValues(), QStringLiteral("2\n50"));
    EXPECT_EQ(chooser.PickCursor(), 118);
}

TEST(AnimatorChoosers, Position_OnePointIsPlacedWithOneClickAndTheOtherStays)
{
    // The 1 selects the end point and false asks for a single point, so the first click already
    // finishes. Press takes its own position, with no Move before it.
    TPositionChooser chooser({10, 20}, {30, 40}, 1, false, NoSnap);
    ASSERT_TRUE(chooser.Open());
    EXPECT_EQ(chooser.PickCursor(), 119);
    EXPECT_EQ(chooser.Press({200, 100}, true), TChooserStep::Ok);
    EXPECT_EQ(chooser.NewStart(), QPoint(10, 20));
    EXPECT_EQ(chooser.NewEnd(), QPoint(200, 100));
}

TEST(AnimatorChoosers, Position_BothPointsTakeTwoClicksAndTheReferenceLineStaysVisible)
{
    const bool snap[2][2] = {{false, false}, {true, true}};
    TPositionChooser chooser({10, 280}, {570, 280}, 0, true, snap);
    ASSERT_TRUE(chooser.Open());
    chooser.Move({50, 60}, true);
    EXPECT_EQ(chooser.Press({50, 60}, true), TChooserStep::Continue);
    EXPECT_EQ(chooser.Placing(), 1);
    // The new line starts with zero length at the first point.
    EXPECT_EQ(chooser.NewEnd(), QPoint(50, 60));
    chooser.Move({300, 200}, true);
    // 300 div 39 = 7 and 200 div 29 = 6, which gives 7 * 39 = 273 and 6 * 29 = 174.
    EXPECT_EQ(chooser.NewEnd(), QPoint(273, 174));
    const TRaster shown = chooser.Render();
    EXPECT_EQ(shown.pixel(300, 280), MakePixel(192, 192, 192)); // the reference line
    EXPECT_EQ(shown.pixel(50, 60), MakePixel(0, 255, 255));     // the new line's start
    EXPECT_EQ(shown.pixel(39, 100), MakePixel(128, 128, 128));  // the grid
    EXPECT_EQ(chooser.Press({300, 200}, true), TChooserStep::Ok);
    EXPECT_EQ(chooser.NewStart(), QPoint(50, 60));
    EXPECT_EQ(chooser.NewEnd(), QPoint(273, 174));
}

TEST(AnimatorChoosers, Position_OutsideTheFieldNothingButTheGridAndReferenceIsDrawn)
{
    TPositionChooser chooser({10, 10}, {100, 10}, 0, true, NoSnap);
    ASSERT_TRUE(chooser.Open());
    chooser.Move({-5, -5}, false);
    const TRaster shown = chooser.Render();
    // The reference line runs from 10, 10 to 100, 10 and is drawn even though the pointer is
    // outside.
    EXPECT_EQ(shown.pixel(50, 10), MakePixel(192, 192, 192));
    EXPECT_EQ(shown.pixel(1, 1), MakePixel(0, 0, 0)); // no coordinates at the top left
}

} // namespace
} // namespace tamrie::test
