// The drawing tools driven by scripted mouse input on a 40 x 30 paper at zoom 1, the pixels
// computed here from the tools' rules.
#include "core/fixed_trig.h"
#include "paint_fixture.h"
#include "platform/clock.h"

using namespace tamrie;
using namespace tamrie::test;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Both ends belong to the row, unlike the corners given to Outline and Box, whose right and bottom
// are left out.
Pixels Row(int y, int x0, int x1)
{
    Pixels p;
    for (int x = x0; x <= x1; ++x)
        p.insert({x, y});
    return p;
}

Pixels Unite(Pixels a, const Pixels &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

class DrawingTools : public PaintFixture {};

TEST_F(DrawingTools, Pixels_SetsOnePixelPerEventAndLeavesGaps)
{
    // Nothing is painted between the points, so a fast mouse leaves gaps; the freehand test below
    // covers the tool that joins them.
    Use(PixelsTool);
    Drag({{5, 5}, {8, 5}, {12, 9}});
    EXPECT_EQ(Painted(), (Pixels{{5, 5}, {8, 5}, {12, 9}}));
    EXPECT_TRUE(SameColour(paper.Picture.pixel(8, 5), Colour(15)));
}

TEST_F(DrawingTools, Freehand_JoinsThePointsAndKeepsTheEndPixel)
{
    Use(FreehandTool);
    // The corner (6, 2) ends one segment and starts the next. The expected set holds it once, in
    // the row, and the downward part begins at y 3.
    Drag({{2, 2}, {6, 2}, {6, 5}});
    EXPECT_EQ(Painted(), Unite(Row(2, 2, 6), Pixels{{6, 3}, {6, 4}, {6, 5}}));
}

TEST_F(DrawingTools, Freehand_WidePenSegmentMarksItsRectangleGrown)
{
    ctx().LineWidth = 2; // a pen of 3
    Use(FreehandTool);
    Down(5, 5);
    Move(8, 5);
    ASSERT_EQ(ctx().DirtyCount, 1);
    // (5, 5)-(9, 6) normalised, out by one for the even width, grown by 1.
    EXPECT_EQ(ctx().DirtyRects[0], QRect(QPoint(3, 3), QPoint(9, 6)));
    Up(8, 5);
}

TEST_F(DrawingTools, Rays_AllStartAtThePressPoint)
{
    Use(RaysTool);
    // The second line starts at (10, 10) again and not at (20, 10), where the first one ended;
    // joined points would have given a slanted line.
    Drag({{10, 10}, {20, 10}, {10, 20}});
    Pixels down;
    for (int y = 10; y <= 20; ++y)
        down.insert({10, y});
    EXPECT_EQ(Painted(), Unite(Row(10, 10, 20), down));
}

TEST_F(DrawingTools, Line_IsDrawnAtReleaseWithItsEndPixel)
{
    Use(LineTool);
    Down(2, 3);
    Move(9, 3);
    // The band is on the screen only; the paper waits for the release.
    EXPECT_TRUE(Painted().empty());
    Up(9, 3);
    EXPECT_EQ(Painted(), Row(3, 2, 9));
}

// Shapes such as the rectangle remember their size and repeat it on a click. A line does not: the
// click at (20, 20) sets a single pixel, and no size is kept from the drag before it.
TEST_F(DrawingTools, Line_NeverStamps)
{
    Use(LineTool);
    Drag({{2, 3}, {9, 3}});
    Down(20, 20);
    Up(20, 20);
    EXPECT_EQ(Painted(), Unite(Row(3, 2, 9), Pixels{{20, 20}}));
    EXPECT_EQ(ctx().ShapeWidth, 0);
}

TEST_F(DrawingTools, Rectangle_LeavesOutRightAndBottomThenAClickStampsTheSameSize)
{
    Use(RectangleTool);
    Drag({{10, 10}, {20, 15}});
    EXPECT_EQ(Painted(), Outline(10, 10, 20, 15));
    // The size is the distance between the two corners, 20 - 10 and 15 - 10. The click then uses
    // its own point as the top left corner, which puts the opposite corner at (32, 21).
    EXPECT_EQ(ctx().ShapeWidth, 10);
    EXPECT_EQ(ctx().ShapeHeight, 5);
    Down(22, 16);
    Up(22, 16);
    EXPECT_EQ(Painted(), Unite(Outline(10, 10, 20, 15), Outline(22, 16, 32, 21)));
}

TEST_F(DrawingTools, Rectangle_DragFromBottomRightGivesTheSameRectangle)
{
    Use(RectangleTool);
    Drag({{20, 15}, {10, 10}});
    EXPECT_EQ(Painted(), Outline(10, 10, 20, 15));
}

struct WobbleCase {
    const char *name;
    QPoint move;
    QRect expected; // left, top, right, bottom as a rectangle's corners
};

// Tells a click with a shaky hand from a real drag once a size is remembered. Up to 3 pixels of
// movement still stamp the old 10 x 5 at the press point; 4 pixels on even one axis start a new
// size.
class RectangleWobble : public PaintFixture, public ::testing::WithParamInterface<WobbleCase> {};

TEST_P(RectangleWobble, SmallMovesStillStampAndLargerOnesDefineANewSize)
{
    Use(RectangleTool);
    Drag({{10, 10}, {20, 15}}); // remembers 10 x 5
    const Pixels first = Painted();
    const WobbleCase &c = GetParam();
    Down(5, 20);
    Move(c.move.x(), c.move.y());
    Up(c.move.x(), c.move.y());
    // The expected QRect must be built from two points, so that right() and bottom() give back
    // exactly the second point. Built from width and height, they would come out one less.
    EXPECT_EQ(Painted(), Unite(first, Outline(c.expected.left(), c.expected.top(), c.expected.right(), c.expected.bottom())));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectangleWobble,
    ::testing::Values(WobbleCase{"TwoPixels", {7, 22}, QRect(QPoint(5, 20), QPoint(15, 25))},
                      WobbleCase{"ThreePixels", {8, 23}, QRect(QPoint(5, 20), QPoint(15, 25))},
                      WobbleCase{"FourPixels", {9, 24}, QRect(QPoint(5, 20), QPoint(9, 24))},
                      WobbleCase{"FourInXOnly", {9, 21}, QRect(QPoint(5, 20), QPoint(9, 21))}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DrawingTools, FilledRectangle_FillsWithTheBackgroundInsideAForegroundOutline)
{
    SetBackColor(ctx(), PaletteIndexWord(4));
    Use(FilledRectangleTool);
    Drag({{5, 5}, {10, 9}});
    for (const auto &[x, y] : Outline(5, 5, 10, 9))
        EXPECT_TRUE(SameColour(paper.Picture.pixel(x, y), Colour(15))) << x << "," << y;
    // The outline of (5, 5)-(10, 9) covers x 5 to 9 and y 5 to 8, which leaves x 6 to 8 and y 6 to
    // 7 for the filling.
    for (const auto &[x, y] : Box(6, 6, 9, 8))
        EXPECT_TRUE(SameColour(paper.Picture.pixel(x, y), Colour(4))) << x << "," << y;
    EXPECT_EQ(Painted(), Box(5, 5, 10, 9));
}

TEST_F(DrawingTools, Ellipses_AreTheRasterLayersEllipses)
{
    for (bool filled : {false, true}) {
        paper.Picture.fill(Colour(0));
        // The copy is taken from the blank paper before the tool paints. The same ellipse is then
        // drawn on it through the canvas class, so the test follows the raster layer instead of
        // fixing pixels of its own.
        TRaster expected = paper.Picture;
        TCanvas c(expected);
        c.setPen(TPen{Colour(15), 1, TPenStyle::Solid});
        c.setBrush(filled ? TBrush::solid(Colour(2)) : TBrush::null());
        c.ellipse(5, 5, 17, 12);
        SetBackColor(ctx(), PaletteIndexWord(2));
        Use(filled ? FilledEllipseTool : EllipseTool);
        Drag({{5, 5}, {17, 12}});
        EXPECT_EQ(paper.Picture, expected) << (filled ? "filled" : "outlined");
    }
}

TEST_F(DrawingTools, Fill_FillsTheSurfaceOfThePressedColourOnly)
{
    // The rectangle is the border of the fill. Inside and outside are the same black, so only the
    // outline keeps the fill from spreading over the whole paper.
    Use(RectangleTool);
    Drag({{10, 10}, {20, 15}});
    SetForeColor(ctx(), PaletteIndexWord(2));
    Use(FillTool);
    Down(12, 12);
    EXPECT_TRUE(SameColour(paper.Picture.pixel(12, 12), Colour(0))) << "the fill waits for the release";
    Up(12, 12);
    for (const auto &[x, y] : Box(11, 11, 19, 14))
        EXPECT_TRUE(SameColour(paper.Picture.pixel(x, y), Colour(2)));
    for (const auto &[x, y] : Outline(10, 10, 20, 15))
        EXPECT_TRUE(SameColour(paper.Picture.pixel(x, y), Colour(15)));
    EXPECT_TRUE(SameColour(paper.Picture.pixel(0, 0), Colour(0)));
    // The fill reports the whole picture as changed and not just the filled surface.
    EXPECT_EQ(ctx().DirtyRects[0], paper.Picture.rect());
}

TEST_F(DrawingTools, RectangularSpray_FirstDragSetsTheSizeThenEachStepSetsDensityPoints)
{
    // Two generators with one seed give the same numbers: the tool uses one, and the test replays
    // the other to work out where the points must fall.
    TStandardRandom generator, replay;
    generator.Seed(7);
    replay.Seed(7);
    ctx().Random = &generator;
    ctx().SprayDensity = 48;
    Use(RectSprayTool);
    Drag({{10, 10}, {16, 14}});
    EXPECT_TRUE(Painted().empty());
    EXPECT_EQ(ctx().ShapeWidth, 6);
    EXPECT_EQ(ctx().ShapeHeight, 4);

    Pixels expected;
    auto step = [&] {
        for (int i = 0; i < 48; ++i) {
            // The 6 x 4 area is centred on the press point: 20 - 3 = 17 and 20 - 2 = 18. X must be
            // drawn before y, as the tool does, or the two sequences would drift apart.
            const int x = 17 + replay.Random(6);
            const int y = 18 + replay.Random(4);
            expected.insert({x, y});
        }
    };
    // The timer tick carries no position, so the port's cursor is set to the point where the
    // button is held.
    port.cursor = {20, 20};
    Down(20, 20);
    step();
    EXPECT_EQ(port.repeatInterval, 50);
    EXPECT_EQ(Painted(), expected);
    canvas->RepeatTimerTick(); // the button is held: the spray thickens in place
    step();
    EXPECT_EQ(Painted(), expected);
    Up(20, 20);
    // The release stops the repeat timer, for which the port shows -1.
    EXPECT_EQ(port.repeatInterval, -1);
}

TEST_F(DrawingTools, RoundSpray_PointsFollowTheRadiusAndAngleRuleInsideTheArea)
{
    TStandardRandom generator, replay;
    generator.Seed(11);
    replay.Seed(11);
    ctx().Random = &generator;
    ctx().SprayDensity = 200;
    Use(RoundSprayTool);
    Drag({{0, 0}, {11, 8}});
    Down(20, 15);
    Up(20, 15);
    Pixels expected;
    for (int i = 0; i < 200; ++i) {
        // The draws are separate statements on purpose: inside one expression C++ does not fix
        // which call runs first, and the replay depends on the order. Together the two 9-bit draws
        // make one number from 0 to 262143.
        const int high = replay.Random(512);
        const int u = (high << 9) | replay.Random(512);
        const int a = replay.Random(5760);
        const int q = SprayRadius(u);
        // 5 and 4 are half of the remembered 11 x 8, rounded down, and serve as the two radii.
        // Replacing the fixed-point steps by floating point could move single points by a pixel.
        expected.insert({20 + FixedShiftDown(FixedCos(a) * FixedShiftDown(5 * q)),
                         15 + FixedShiftDown(FixedSin(a) * FixedShiftDown(4 * q))});
    }
    EXPECT_EQ(Painted(), expected);
    const QRect area(20 - 5, 15 - 4, 11, 8);
    for (const auto &[x, y] : expected)
        EXPECT_TRUE(area.contains(x, y)) << x << "," << y;
}

TEST_F(DrawingTools, ColorEraser_TurnsTheForegroundIntoTheBackgroundAndLeavesOtherColours)
{
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            paper.Picture.setPixel(x, y, Colour(x % 2 ? 15 : 4));
    SetBackColor(ctx(), PaletteIndexWord(1));
    Use(ColorEraserTool);
    // With no size remembered, the first drag only defines the eraser's 6 x 6 area and erases
    // nothing.
    Drag({{0, 0}, {6, 6}}); // size only
    Drag({{10, 10}, {14, 10}});
    // The area reaches 3 pixels left of its centre and 2 right of it. From centre 10 to centre 14
    // that covers x 10 - 3 = 7 to 14 + 2 = 16, and y 7 to 12.
    const QRect erased(QPoint(7, 7), QPoint(16, 12)); // areas 6 x 6 centred on 10..14
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Odd columns hold the foreground colour and even ones another colour, so a tool that
            // erased everything in its area would fail on the even columns.
            const int want = x % 2 ? (erased.contains(x, y) ? 1 : 15) : 4;
            ASSERT_TRUE(SameColour(paper.Picture.pixel(x, y), Colour(want))) << x << "," << y;
        }
}

TEST_F(DrawingTools, RectangularEraser_FillsItsAreaWithTheBackground)
{
    paper.Picture.fill(Colour(15));
    SetBackColor(ctx(), PaletteIndexWord(3));
    Use(RectEraserTool);
    Drag({{0, 0}, {4, 2}});
    Down(10, 10);
    Up(10, 10);
    // The paper starts in colour 15, so that is passed as the ground to compare with. The 4 x 2
    // area centred on (10, 10) begins at (8, 9).
    EXPECT_EQ(Painted(Colour(15)), Box(8, 9, 12, 11));
}

TEST_F(DrawingTools, RoundEraser_ErasesAnEllipseWithoutOutline)
{
    paper.Picture.fill(Colour(15));
    TRaster expected = paper.Picture;
    TCanvas c(expected);
    // The clear pen draws no outline, so the expected picture consists of the filling alone.
    c.setPen(TPen{Colour(0), 1, TPenStyle::Clear});
    c.setBrush(TBrush::solid(Colour(3)));
    c.ellipse(16, 12, 25, 19); // area (16, 12) 8 x 6, one more on the right and bottom
    SetBackColor(ctx(), PaletteIndexWord(3));
    Use(RoundEraserTool);
    Drag({{0, 0}, {8, 6}});
    Down(20, 15);
    Up(20, 15);
    EXPECT_EQ(paper.Picture, expected);
}

// Every drawing tool picks the foreground colour with the right button and leaves the paper
// alone.
class EveryDrawingTool : public PaintFixture, public ::testing::WithParamInterface<int> {};

TEST_P(EveryDrawingTool, RightButtonPicksTheColourUnderTheMouse)
{
    paper.Picture.setPixel(3, 3, Colour(9));
    const TRaster before = paper.Picture;
    Use(GetParam());
    Down(3, 3, TMouseButton::mbRight);
    // The pick starts with the press and follows the mouse: the colour changes with each move, and
    // the release keeps the last one under the pointer.
    EXPECT_EQ(ctx().ScreenCursor, PickColorCursor);
    EXPECT_EQ(ctx().ForeColor, PaletteIndexWord(9));
    Move(5, 5); // black
    EXPECT_EQ(ctx().ForeColor, PaletteIndexWord(0));
    Move(3, 3);
    Up(3, 3, TMouseButton::mbRight);
    EXPECT_EQ(ctx().ForeColor, PaletteIndexWord(9));
    EXPECT_EQ(ctx().ScreenCursor, 0);
    EXPECT_EQ(paper.Picture, before);
}

TEST_P(EveryDrawingTool, RightThenLeftMakesThePickedColourTheBackground)
{
    paper.Picture.setPixel(3, 3, Colour(9));
    const TRaster before = paper.Picture;
    Use(GetParam());
    Down(3, 3, TMouseButton::mbRight);
    Down(3, 3, TMouseButton::mbLeft); // the second button cancels the pick
    EXPECT_EQ(ctx().BackColor, PaletteIndexWord(9));
    // The foreground is back at the 15 it had before the right press; the picked colour has moved
    // to the background.
    EXPECT_EQ(ctx().ForeColor, PaletteIndexWord(15));
    EXPECT_FALSE(canvas->ButtonDown());
    // Both buttons are still to be released after the cancel, and neither release may paint.
    Up(3, 3, TMouseButton::mbLeft);
    Up(3, 3, TMouseButton::mbRight);
    EXPECT_EQ(paper.Picture, before);
}

// The tools have no rule of their own for Shift: a stroke with Shift held paints what it
// paints without.
TEST_P(EveryDrawingTool, ShiftChangesNothing)
{
    TStandardRandom generator;
    ctx().Random = &generator;
    auto stroke = [&](TShiftState shift) {
        // Both strokes must start from the same state: a blank paper, the same random numbers and
        // no remembered size. Otherwise a difference could come from the first stroke and not from
        // Shift.
        paper.Picture.fill(Colour(0));
        generator.Seed(3);
        ctx().ShapeWidth = ctx().ShapeHeight = 0;
        Use(GetParam());
        // The first drag gives sprays and erasers their size; only the second one makes them work
        // on the paper.
        Drag({{4, 4}, {12, 9}}, shift);
        Drag({{20, 14}, {26, 22}, {30, 20}}, shift);
        return paper.Picture;
    };
    const TRaster plain = stroke(0);
    EXPECT_EQ(stroke(ssShift), plain);
}

// A second button during a drag cancels it: nothing is drawn at the release.
TEST_P(EveryDrawingTool, SecondButtonCancelsAStrokeThatWaitsForTheRelease)
{
    const int tool = GetParam();
    // These three paint during the drag, so a cancel cannot be expected to leave the paper empty.
    // For them the test asks only that nothing is added after the second button.
    const bool paintsAsItGoes = tool == PixelsTool || tool == FreehandTool || tool == RaysTool;
    Use(tool);
    Down(10, 10);
    Move(20, 18);
    // Taken before the second button goes down, so that it holds just what the drag itself has
    // painted.
    const Pixels sofar = Painted();
    Down(20, 18, TMouseButton::mbRight);
    EXPECT_FALSE(canvas->ButtonDown());
    EXPECT_TRUE(ctx().Cancelled);
    Up(20, 18, TMouseButton::mbLeft);
    Up(20, 18, TMouseButton::mbRight);
    if (!paintsAsItGoes) {
        EXPECT_TRUE(Painted().empty());
    } else {
        EXPECT_EQ(Painted(), sofar);
    }
}

// Whatever a step paints lies inside the rectangles it reports, for every pen width, so the
// canvas and the actual-size view repaint all of it.
TEST_P(EveryDrawingTool, EveryChangedPixelIsInsideTheStepsDirtyRectangles)
{
    TStandardRandom generator;
    generator.Seed(5);
    ctx().Random = &generator;
    for (int width = 0; width <= 5; ++width) {
        paper.Picture.fill(Colour(7));
        // Every third pixel of row 15 gets the foreground colour, because the colour eraser
        // changes nothing but that colour and would have no work on a plain ground.
        for (int x = 0; x < 40; x += 3)
            paper.Picture.setPixel(x, 15, Colour(15));
        ctx().LineWidth = width;
        ctx().ShapeWidth = ctx().ShapeHeight = 0;
        Use(GetParam());
        auto check = [&](auto step) {
            // The copy is made anew for each step, so a change is compared with the rectangles of
            // the step that made it and not with those of an earlier one.
            const TRaster before = paper.Picture;
            step();
            QRect dirty;
            for (int i = 0; i < ctx().DirtyCount; ++i)
                dirty = UniteRects(dirty, ctx().DirtyRects[static_cast<size_t>(i)]);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    if (!SameColour(before.pixel(x, y), paper.Picture.pixel(x, y))) {
                        ASSERT_TRUE(dirty.contains(x, y)) << "width " << width << " at " << x << "," << y;
                    }
        };
        // Two rounds are needed: in the first, sprays and erasers only learn their size, and in
        // the second they paint with it.
        for (int round = 0; round < 2; ++round) {
            check([&] { Down(6, 5); });
            check([&] { Move(25, 22); });
            check([&] { Move(30, 8); });
            check([&] { Up(30, 8); });
        }
    }
}

// The position in this list is the tool's number, so the order must follow the tool constants.
const char *const kToolNames[] = {"Pixels", "Fill", "Freehand", "Rays", "Line", "Rectangle", "Ellipse",
                                   "FilledRectangle", "FilledEllipse", "RectangularSpray", "RoundSpray",
                                   "ColorEraser", "RectangularEraser", "RoundEraser"};

// Range leaves out its upper end and gives the tools 0 to 13. A further tool needs both a higher
// limit and a name in the list, or the lookup would read past its end.
INSTANTIATE_TEST_SUITE_P(Tools, EveryDrawingTool, ::testing::Range(0, 14),
                         [](const auto &info) { return std::string(kToolNames[info.param]); });

TEST_F(DrawingTools, CancelledMovedDragForgetsTheSize)
{
    Use(RectangleTool);
    Drag({{10, 10}, {20, 15}});
    Down(2, 2);
    Move(8, 8);
    Down(8, 8, TMouseButton::mbRight);
    Up(8, 8);
    Up(8, 8, TMouseButton::mbRight);
    // The cancelled drag had moved from (2, 2) to (8, 8). It neither stores its own 6 x 6 nor
    // keeps the earlier 10 x 5, so the next click has no size to stamp.
    EXPECT_EQ(ctx().ShapeWidth, 0);
    EXPECT_EQ(ctx().ShapeHeight, 0);
    EXPECT_EQ(Painted(), Outline(10, 10, 20, 15));
}

TEST_F(DrawingTools, ShapeStateAndSizeFollowTheBandAndTheRememberedSize)
{
    Use(RectangleTool);
    TPaintTool *t = Tool(RectangleTool);
    int32_t w = 0, h = 0;
    // The result reads the other way round from what one might expect: true means that there is no
    // size, and false that w and h have been filled in.
    EXPECT_TRUE(t->GetSize(ctx(), w, h)) << "no size yet";
    EXPECT_EQ(t->GetState(ctx()), 0);
    Down(10, 10);
    // With the button down GetSize already reports a size, although the state stays 0 until the
    // band has an extent. The two answers must not be taken for one another.
    EXPECT_FALSE(t->GetSize(ctx(), w, h));
    EXPECT_EQ(t->GetState(ctx()), 0) << "no extent yet";
    Move(14, 13);
    EXPECT_EQ(t->GetState(ctx()), 1);
    EXPECT_FALSE(t->GetSize(ctx(), w, h));
    // While the band is open the size is that of the drag so far, 14 - 10 by 13 - 10. After the
    // release the same numbers come from the remembered size.
    EXPECT_EQ(QPoint(w, h), QPoint(4, 3));
    Up(14, 13);
    EXPECT_EQ(t->GetState(ctx()), 1) << "a size is remembered";
    EXPECT_FALSE(t->GetSize(ctx(), w, h));
    EXPECT_EQ(QPoint(w, h), QPoint(4, 3));
}

TEST_F(DrawingTools, CopyPaperTo_GivesASnapshotThatTakesAStrokeBack)
{
    paper.Picture.setPixel(1, 1, Colour(6));
    paper.TransColorTable[3] = 9;
    TPaper snapshot;
    ASSERT_TRUE(canvas->CopyPaperTo(snapshot));
    Use(FilledRectangleTool);
    Drag({{5, 5}, {30, 25}});
    // Shows that the rectangle really changed the paper and that the snapshot did not change with
    // it; without this the restore below would prove nothing.
    ASSERT_FALSE(snapshot.Picture == paper.Picture);
    EXPECT_TRUE(SameColour(snapshot.Picture.pixel(1, 1), Colour(6)));
    EXPECT_EQ(snapshot.TransColorTable[3], 9);
    paper.Picture = snapshot.Picture;
    // Pixel (1, 1) was set before the snapshot, so it is the one mark left once the stroke is
    // taken back.
    EXPECT_EQ(Painted(), (Pixels{{1, 1}}));
}

} // namespace
