// The canvas without its window: zoom and its cache, scrolling, the grids, the mouse protocol
// and what it draws on its screen raster.
#include "paint/frame_tools.h"
#include "paint/paint_messages.h"
#include "paint_fixture.h"
#include "platform/codepage.h"
#include "platform/key_codes.h"
#include "support/fixed_measure.h"

using namespace tamrie;
using namespace tamrie::test;

namespace {

// The shared base of the canvas tests. Its central oracle is ZoomedPaper, which works out from the
// paper alone what the screen should hold. A test can therefore draw with any tool and then ask
// whether the canvas left something behind. The checks in this file assume the small window of 60
// x 40 and the paper of 40 x 30 until a test resizes or replaces them.
class Canvas : public PaintFixture {
protected:
    // The screen as it shows the paper with nothing over it.
    TRaster ZoomedPaper() const
    {
        // Starts as bare workspace, so whatever the paper does not reach keeps that colour.
        TRaster r(canvas->ClientWidth(), canvas->ClientHeight(), kWorkspaceColor);
        const int z = canvas->Zoom();
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                // Integer division maps all z x z screen pixels to one paper pixel: at zoom 4 and
                // scroll 25, x = 0 to 3 give px = 25.
                const int px = x / z + canvas->ScrollX(), py = y / z + canvas->ScrollY();
                if (x < (paper.Picture.width() - canvas->ScrollX()) * z && y < (paper.Picture.height() - canvas->ScrollY()) * z)
                    r.setPixel(x, y, paper.Picture.pixel(px, py));
            }
        // Grids, bands and outlines are not in this picture, so comparing it with Screen() holds
        // only while none of them is shown.
        return r;
    }
    // The client pixels where the screen differs from a picture.
    static std::set<std::pair<int, int>> Differences(const TRaster &a, const TRaster &b)
    {
        // Walks the size of a and reads b at the same places, so b must be at least as large as a.
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (!SameColour(a.pixel(x, y), b.pixel(x, y)))
                    out.insert({x, y});
        return out;
    }
    // Writes straight into the picture, past the tools, so no tool step tells the canvas of the
    // change.
    void Paint(std::initializer_list<std::pair<QPoint, int>> dots)
    {
        for (const auto &[p, c] : dots)
            paper.Picture.setPixel(p.x(), p.y(), Colour(c));
        // Setting the same paper again makes the canvas draw its screen from the changed picture.
        canvas->SetPaper(&paper);
    }
};

TEST_F(Canvas, SetZoom_RefusesFactorsOutsideOneToSixteenAndTheSameFactor)
{
    // The canvas starts at zoom 1, so a refused factor shows as a zoom that is still 1.
    for (int z : {0, 17, -3}) {
        canvas->SetZoom(z);
        EXPECT_EQ(canvas->Zoom(), 1) << z;
    }
    // Forgets the repaints so far, so that what the port holds next can come only from the call
    // under test.
    port.changed.clear();
    canvas->SetZoom(1);
    EXPECT_TRUE(port.changed.empty()) << "the same zoom repaints nothing";
    canvas->SetZoom(16);
    EXPECT_EQ(canvas->Zoom(), 16);
}

TEST_F(Canvas, AtZoomOneThereIsNoCacheAndThePaperIsShownAsItIs)
{
    Paint({{{3, 4}, 12}, {{39, 29}, 9}});
    EXPECT_FALSE(canvas->HasZoomCache());
    EXPECT_EQ(canvas->Screen(), ZoomedPaper());
    EXPECT_TRUE(SameColour(canvas->Screen().pixel(3, 4), Colour(12)));
    EXPECT_TRUE(SameColour(canvas->Screen().pixel(45, 10), kWorkspaceColor)) << "beyond the picture";
}

TEST_F(Canvas, AtZoomFourEachPaperPixelIsFourByFour)
{
    // At zoom 4 the paper pixel (2, 1) covers the screen columns 8 to 11 and the rows 4 to 7,
    // which the loop below visits one by one.
    Paint({{{2, 1}, 12}});
    canvas->SetZoom(4);
    ASSERT_TRUE(canvas->HasZoomCache());
    // The whole picture would be 40 * 4 = 160 wide, but the cache holds just the 60 columns that
    // can be seen.
    EXPECT_EQ(canvas->ZoomCache().width(), 60) << "no wider than the window";
    EXPECT_EQ(canvas->Screen(), ZoomedPaper());
    for (int y = 4; y < 8; ++y)
        for (int x = 8; x < 12; ++x)
            EXPECT_TRUE(SameColour(canvas->Screen().pixel(x, y), Colour(12)));
}

TEST_F(Canvas, PixelGridMarksTheLastScreenRowAndColumnOfEachPaperPixelFromZoomFour)
{
    // A plain fill in a colour other than the two grid greys, so that isGrid cannot take a paper
    // pixel for a grid pixel.
    paper.Picture.fill(Colour(2));
    canvas->SetPixelGrid(true);
    canvas->SetZoom(3);
    EXPECT_EQ(canvas->Screen(), ZoomedPaper()) << "no grid below zoom 4";
    // At zoom 5 the picture is 200 x 150 and fills the whole window, so the loop below meets no
    // workspace.
    canvas->SetZoom(5);
    const TRaster &s = canvas->Screen();
    auto isGrid = [&](int x, int y) {
        return SameColour(s.pixel(x, y), kPixelGridLight) || SameColour(s.pixel(x, y), kPixelGridDark);
    };
    // The grid takes the last row and column of each block of five: x = 4, 9, 14 and so on, and
    // the same for y.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            EXPECT_EQ(isGrid(x, y), x % 5 == 4 || y % 5 == 4) << x << "," << y;
    EXPECT_FALSE(SameColour(s.pixel(4, 0), s.pixel(4, 1))) << "a checker of two greys";
}

// One request to a scroll bar. The thumb position matters to the thumb codes, and smooth decides
// whether a thumb still being dragged already scrolls.
struct ScrollCase {
    const char *name;
    int start;
    int code;
    int thumb;
    bool smooth;
    int zoom;
    int expected;
};

class CanvasScrollStep : public ::testing::TestWithParam<ScrollCase> {};

// The position stays between 0 and 585 - 100 = 485. ScrollStep changes it in place and returns
// whether it moved, so a request that ends where it began must return false.
TEST_P(CanvasScrollStep, MovesByTheRequestWithinTheRange)
{
    const ScrollCase &c = GetParam();
    int pos = c.start;
    // Extent 585 paper pixels, 100 visible.
    const bool changed = TPaintCanvas::ScrollStep(pos, 585, c.code, 100, c.thumb, c.smooth, c.zoom);
    EXPECT_EQ(pos, c.expected);
    EXPECT_EQ(changed, c.expected != c.start);
}

// A page is the visible extent less 32 screen pixels, turned into paper pixels. From 10 at zoom 1
// that is 10 + 100 - 32 = 78, at zoom 4 it is 10 + 100 - 8 = 102, and a page up from 200 at zoom 2
// gives 200 - (100 - 16) = 116.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScrollStep,
    ::testing::Values(ScrollCase{"LineDown", 10, SB_LINEDOWN, 0, false, 1, 11},
                      ScrollCase{"LineUpAtTop", 0, SB_LINEUP, 0, false, 1, 0},
                      ScrollCase{"PageDownKeepsThirtyTwoScreenPixels", 10, SB_PAGEDOWN, 0, false, 1, 78},
                      ScrollCase{"PageDownAtZoomFour", 10, SB_PAGEDOWN, 0, false, 4, 102},
                      ScrollCase{"PageUp", 200, SB_PAGEUP, 0, false, 2, 116},
                      ScrollCase{"ThumbTrackWithoutSmoothWaits", 10, SB_THUMBTRACK, 300, false, 1, 10},
                      ScrollCase{"ThumbTrackSmooth", 10, SB_THUMBTRACK, 300, true, 1, 300},
                      ScrollCase{"ThumbPosition", 10, SB_THUMBPOSITION, 300, false, 1, 300},
                      ScrollCase{"ThumbBeyondTheEnd", 10, SB_THUMBPOSITION, 9000, false, 1, 485},
                      ScrollCase{"Bottom", 10, SB_BOTTOM, 0, false, 1, 485},
                      ScrollCase{"Top", 10, SB_TOP, 0, false, 1, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CanvasScroll, APageNarrowerThanTheKeptStripStillMovesForward)
{
    int pos = 10;
    // With 20 visible the page would be 20 - 32 = -12 and scroll backwards, so the step is held to
    // at least 1.
    EXPECT_TRUE(TPaintCanvas::ScrollStep(pos, 585, SB_PAGEDOWN, 20, 0, false, 1));
    EXPECT_EQ(pos, 11);
}

TEST_F(Canvas, ScrollBarsShowOnlyWhileThePaperIsLargerThanTheView)
{
    EXPECT_FALSE(canvas->HorzBar().Visible);
    EXPECT_FALSE(canvas->VertBar().Visible);
    canvas->SetZoom(4); // 15 x 10 paper pixels visible
    EXPECT_TRUE(canvas->HorzBar().Visible);
    // The maximum is the paper's size less what is visible: 40 - 15 = 25 across and 30 - 10 = 20
    // down.
    EXPECT_EQ(canvas->HorzBar().Max, 25);
    EXPECT_EQ(canvas->VertBar().Max, 20);
    // Asks for more than both maxima, to see each axis held to its own end.
    canvas->SetScrollPos({30, 30});
    EXPECT_EQ(canvas->ScrollX(), 25);
    EXPECT_EQ(canvas->ScrollY(), 20);
    // This paper pixel is the one at the window's top left corner once the view is scrolled to
    // (25, 20).
    paper.Picture.setPixel(25, 20, Colour(13));
    canvas->SetPaper(&paper);
    EXPECT_TRUE(SameColour(canvas->Screen().pixel(0, 0), Colour(13)));
    // At zoom 1 the whole paper fits again, so the old scroll position has to fall back to 0 by
    // itself.
    canvas->SetZoom(1);
    EXPECT_EQ(canvas->ScrollX(), 0);
    EXPECT_FALSE(canvas->HorzBar().Visible);
}

TEST_F(Canvas, ScrolledToTheEndWithAPartPixelLeftTheCacheShowsTheWorkspaceThere)
{
    // Only whole paper pixels count as visible, so the end is 40 - 15 = 25. The 15 paper pixels
    // left from there fill 60 columns, and columns 60 and 61 have no paper to show.
    canvas->Resize(62, 40); // 15.5 paper pixels at zoom 4
    canvas->SetZoom(4);
    canvas->Scroll(false, SB_BOTTOM);
    EXPECT_EQ(canvas->ScrollX(), 25);
    EXPECT_EQ(canvas->Screen(), ZoomedPaper());
    EXPECT_TRUE(SameColour(canvas->Screen().pixel(61, 0), kWorkspaceColor));
}

TEST_F(Canvas, AClickBeyondThePictureReachesNoTool)
{
    Use(PixelsTool);
    // The window is 60 wide but the picture ends at 40, so this press lands on the workspace.
    Down(50, 10);
    Up(50, 10);
    EXPECT_FALSE(canvas->ButtonDown());
    EXPECT_TRUE(Painted().empty());
    // The picture's right edge is exclusive: at zoom 1, x = 39 is its last column and 40 is
    // already outside.
    EXPECT_FALSE(canvas->HitsPicture(40, 0));
    EXPECT_TRUE(canvas->HitsPicture(39, 29));
}

TEST_F(Canvas, WithTheItemGridPixelsOfADragIntoTheNextItemKeepToTheFirst)
{
    // A paper two items wide: with cells of 39 x 29 the second item starts at x = 39. The window
    // is made large enough to show all of it at zoom 1.
    InitPaper(paper, {80, 30});
    canvas->SetPaper(&paper);
    canvas->Resize(100, 40);
    canvas->SetItemCell({39, 29});
    Use(PixelsTool);
    Move(35, 10);
    Down(35, 10);
    for (int x = 36; x <= 45; ++x)
        Move(x, 10);
    Up(45, 10);
    // The drag went on to x = 45, but the columns painted are 35 to 38, as the far edges of the
    // box are exclusive.
    EXPECT_EQ(Painted(), Box(35, 10, 39, 11));
    // The next drag starts in the second item and keeps to it.
    Move(45, 12);
    Down(45, 12);
    Move(30, 12);
    Up(30, 12);
    EXPECT_TRUE(SameColour(paper.Picture.pixel(45, 12), Colour(15)));
    EXPECT_TRUE(SameColour(paper.Picture.pixel(30, 12), Colour(0)));
}

TEST_F(Canvas, WithTheItemGridAFillKeepsToTheItem)
{
    InitPaper(paper, {80, 30});
    canvas->SetPaper(&paper);
    canvas->Resize(100, 40);
    canvas->SetItemCell({39, 29});
    SetForeColor(ctx(), PaletteIndexWord(2));
    Use(FillTool);
    Move(50, 5);
    Down(50, 5);
    Up(50, 5);
    // The empty paper has no border in it, so the cell alone stops the fill. Columns 78 and 79 and
    // row 29 lie outside the item and stay as they were.
    EXPECT_EQ(Painted(), Box(39, 0, 78, 29));
}

TEST_F(Canvas, HotCellFrameFollowsTheMouseAndGoesWhenItLeaves)
{
    InitPaper(paper, {80, 30});
    canvas->SetPaper(&paper);
    canvas->Resize(100, 40);
    canvas->SetItemCell({39, 29});
    // A copy of the screen with the item grid but no cell framed, to compare with once the mouse
    // has gone.
    const TRaster plain = canvas->Screen();
    Move(10, 10);
    EXPECT_EQ(canvas->HotCell(), QPoint(0, 0));
    EXPECT_FALSE(canvas->Screen() == plain);
    // The cell is column and row: 50 / 39 = 1 and 10 / 29 = 0.
    Move(50, 10);
    EXPECT_EQ(canvas->HotCell(), QPoint(1, 0));
    // The canvas gets no event here for the mouse leaving. It learns of it at the tick, where it
    // takes the frame away and stops the timer.
    port.over = false;
    canvas->HoverTimerTick();
    EXPECT_EQ(canvas->HotCell(), QPoint(-1, -1));
    EXPECT_EQ(canvas->Screen(), plain);
    EXPECT_FALSE(port.hoverRunning);
}

TEST_F(Canvas, RubberBandIsDrawnOnTheScreenAndVanishesWhenCancelled)
{
    canvas->SetZoom(4);
    Use(RectangleTool);
    // Taken after the tool is chosen, so the differences found later come from the band alone.
    const TRaster before = canvas->Screen();
    Down(8, 8);   // paper (2, 2)
    Move(24, 20); // paper (6, 5)
    // The outline of (8, 8)-(24, 20), one screen pixel inside at zoom 4.
    std::set<std::pair<int, int>> band;
    // The far edges are exclusive, so the area ends at column 23 and row 19. One pixel inside
    // that, the band runs along columns 9 and 22 and rows 9 and 18.
    for (int x = 9; x < 23; ++x) {
        band.insert({x, 9});
        band.insert({x, 18});
    }
    for (int y = 9; y < 19; ++y) {
        band.insert({9, y});
        band.insert({22, y});
    }
    EXPECT_EQ(Differences(canvas->Screen(), before), band);
    EXPECT_TRUE(Painted().empty());
    // The other button pressed during a drag cancels it: the band goes at once and the paper is
    // not painted.
    Down(24, 20, TMouseButton::mbRight);
    EXPECT_EQ(canvas->Screen(), before);
    EXPECT_TRUE(Painted().empty());
}

TEST_F(Canvas, LineBandInvertsItsEndPixelSoNothingStaysBehind)
{
    canvas->SetZoom(4);
    Use(LineTool);
    const TRaster before = canvas->Screen();
    Down(4, 4);
    // Each move takes the old band away and draws a new one. Inverting the same pixels twice
    // restores them, so a pixel left out of one of the two passes would stay as a dot.
    for (int x = 8; x <= 40; x += 4)
        Move(x, 12);
    Up(40, 12);
    // The tick takes away what the tool shows under a resting mouse, which would otherwise count
    // as a difference.
    port.over = false;
    canvas->HoverTimerTick();
    EXPECT_EQ(canvas->Screen(), ZoomedPaper()) << "only the line itself, no dots of the band";
    // Makes sure that a line was drawn at all, as the check above would also hold for an untouched
    // paper.
    EXPECT_FALSE(canvas->Screen() == before);
}

// After any stroke, with the mouse gone, the screen is the zoomed paper: the dirty rectangles
// cover all the tool painted and the bands and outlines are all taken away.
class CanvasAfterEveryTool : public Canvas, public ::testing::WithParamInterface<int> {};

TEST_P(CanvasAfterEveryTool, ScreenIsTheZoomedPaperOnceTheMouseHasGone)
{
    // A fixed seed makes tools that draw at random paint the same pixels in each run, so a failure
    // can be repeated.
    TStandardRandom generator;
    generator.Seed(9);
    ctx().Random = &generator;
    ctx().LineWidth = 2;
    canvas->SetZoom(4);
    // ZoomedPaper knows nothing of the pixel grid, which would show at zoom 4.
    canvas->SetPixelGrid(false);
    Use(GetParam());
    port.over = false;
    // The second round starts with whatever size and outline the first one left. Its strokes thus
    // run over a hover outline, which has to be taken away before the paper under it is repainted.
    for (int round = 0; round < 2; ++round) {
        Drag({{4, 4}, {20, 16}, {30, 12}});
        Move(32, 20); // hover outline shown
        Drag({{32, 20}, {44, 28}});
    }
    canvas->HoverTimerTick();
    EXPECT_EQ(canvas->Screen(), ZoomedPaper());
}

TEST_P(CanvasAfterEveryTool, ScreenIsTheZoomedPaperAfterACancel)
{
    TStandardRandom generator;
    generator.Seed(9);
    ctx().Random = &generator;
    canvas->SetZoom(4);
    Use(GetParam());
    port.over = false;
    Drag({{4, 4}, {20, 16}}); // a size for the sprays and erasers
    // The left button goes down and is never released: the right one ends the operation. The
    // expected picture is built afterwards, so the check also holds for a tool that had already
    // painted before the cancel.
    Down(24, 8);
    Move(36, 28);
    Down(36, 28, TMouseButton::mbRight);
    Up(36, 28, TMouseButton::mbRight);
    canvas->HoverTimerTick();
    EXPECT_EQ(canvas->Screen(), ZoomedPaper());
}

// Range leaves out its end, so this runs the tools 0 to 13. A tool with a higher number needs the
// end raised.
INSTANTIATE_TEST_SUITE_P(Tools, CanvasAfterEveryTool, ::testing::Range(0, 14));

// The frame, item and text tools: after each operation and each of their cancels, with the
// mouse gone, the screen is the zoomed paper (no dotted outline left behind, no cell shown
// other than it is), and a cancelled item move or copy leaves the paper as it was.
struct FrameToolCase {
    const char *name;
    int tool;
    bool bankPaper; // the item tools need whole cells
    // Naming the class with the keyword here also declares it, as its definition comes further
    // down and needs this struct first.
    std::function<void(class CanvasAfterFrameTools &)> steps;
    // When false the test merely skips the check. It does not demand that the paper changed.
    bool paperKept; // the paper ends as it started
};

// The text dialog answers with a short text.
struct TypedText : TTextToolDialogs {
    // Returning true stands for the user accepting the dialog, so a click with the text tool goes
    // straight on to a text frame.
    bool Execute(ShortString &text, int, QSize, TFontSpec &) override
    {
        text = ShortString("Ab");
        return true;
    }
};

// The steps of a case are lambdas outside the class that get the fixture by reference, so the
// mouse and key helpers are offered to them here as public methods.
class CanvasAfterFrameTools : public Canvas, public ::testing::WithParamInterface<FrameToolCase> {
public:
    void Press(int x, int y, TMouseButton b = TMouseButton::mbLeft) { Down(x, y, b); }
    void Release(int x, int y, TMouseButton b = TMouseButton::mbLeft) { Up(x, y, b); }
    void To(int x, int y) { Move(x, y); }
    void Stroke(std::vector<QPoint> points) { Drag(points); }
    void RightClick(int x, int y)
    {
        Down(x, y, TMouseButton::mbRight);
        Up(x, y, TMouseButton::mbRight);
    }
    void Key(uint16_t key) { canvas->SendKey(key, 0); }
    void DeleteFrame() { canvas->DeleteSelection(); }

protected:
    // Declared before measure, which is given its address in the test, so it is destroyed after
    // it.
    FixedMeasure fixed;
    TCurrent<TTextMeasureState>::Scoped measure;
    TypedText dialog;
    // Refers to dialog and so must stay below it: members are destroyed in reverse order, and the
    // slot is emptied while the dialog still exists.
    TextToolDialogSlot::Scoped installDialog{dialog};
};

// Runs one case and checks the screen twice: against the canvas drawn anew, which finds anything
// not repainted, and against the paper itself. The paper is filled with blocks of 3 x 5 pixels
// whose colour steps by one, so moved pixels show. Cells 39 wide that lie side by side differ by
// 39 / 3 = 13 colours, so a swap cannot pass unnoticed.
TEST_P(CanvasAfterFrameTools, ScreenIsTheZoomedPaper)
{
    const FrameToolCase &c = GetParam();
    // Texts get fixed measures, so the size of the text frame does not depend on the fonts
    // installed.
    measure->override = &fixed;
    if (c.bankPaper) {
        InitPaper(paper, {BankWidth, BankHeight});
        canvas->Resize(130, 70);
    }
    // Something in every cell and spot the tools move.
    for (int y = 0; y < paper.Picture.height(); ++y)
        for (int x = 0; x < paper.Picture.width(); ++x)
            paper.Picture.setPixel(x, y, Colour((x / 3 + y / 5) % 16));
    canvas->SetPaper(&paper);
    canvas->SetZoom(c.bankPaper ? 1 : 4);
    const TRaster before = paper.Picture;
    Use(c.tool);
    // As the editor does when it selects a tool: the item tools' grid is shown.
    canvas->InvalidateAll();
    port.over = false;
    c.steps(*this);
    canvas->HoverTimerTick();
    // What the canvas would show drawn anew from the paper (with the item grid of the item
    // tools, which is always over the picture).
    const TRaster shown = canvas->Screen();
    // Screen() returns a reference to the raster this redraws, which is why shown above has to be
    // a copy.
    canvas->InvalidateAll();
    const auto stale = Differences(shown, canvas->Screen());
    // The message is evaluated only when the check fails, and then the set has a first element, so
    // begin() is not read on an empty set.
    EXPECT_TRUE(stale.empty()) << stale.size() << " pixels, the first at " << stale.begin()->first << ", "
                               << stale.begin()->second;
    // The item tool's grid lies over the picture and is missing from ZoomedPaper, so that tool has
    // the first check alone.
    if (c.tool != ItemTool) {
        const auto other = Differences(shown, ZoomedPaper());
        EXPECT_TRUE(other.empty()) << other.size() << " pixels, the first at " << other.begin()->first << ", "
                                   << other.begin()->second;
    }
    if (c.paperKept)
        EXPECT_EQ(paper.Picture, before);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, CanvasAfterFrameTools,
    ::testing::Values(
        FrameToolCase{"SelectionDroppedByARightClickOutside", SelectionTool, false,
                      [](CanvasAfterFrameTools &t) {
                          // In paper pixels this frames (1, 1) to (6, 5).
                          t.Stroke({{4, 4}, {24, 20}});
                          t.RightClick(44, 32);
                      },
                      false},
        FrameToolCase{"SelectionMovedThenDroppedByANewBand", SelectionTool, false,
                      [](CanvasAfterFrameTools &t) {
                          t.Stroke({{4, 4}, {24, 20}});
                          // Starts inside the frame and therefore moves it, by 24 and 12 screen
                          // pixels, which is 6 and 3 on the paper.
                          t.Stroke({{12, 12}, {28, 16}, {36, 24}});
                          // Starts above the frame's new place, so it begins a new band and the
                          // moved part is dropped where it is.
                          t.Stroke({{44, 4}, {56, 12}});
                          t.RightClick(8, 36);
                      },
                      false},
        FrameToolCase{"SelectionMoveUndoneByEscape", SelectionTool, false,
                      [](CanvasAfterFrameTools &t) {
                          t.Stroke({{4, 4}, {24, 20}});
                          t.Stroke({{12, 12}, {36, 24}});
                          t.Key(VK_ESCAPE);
                      },
                      true},
        FrameToolCase{"SelectionBandCancelledByTheOtherButton", SelectionTool, false,
                      [](CanvasAfterFrameTools &t) {
                          // The buttons come up in turn after the cancel, and neither release may
                          // start or finish anything.
                          t.Press(4, 4);
                          t.To(24, 20);
                          t.Press(24, 20, TMouseButton::mbRight);
                          t.Release(24, 20, TMouseButton::mbRight);
                          t.Release(24, 20);
                      },
                      true},
        FrameToolCase{"TextDroppedByAClickBesideIt", TextTool, false,
                      [](CanvasAfterFrameTools &t) {
                          // A stroke of one point is a click. The first places the text, and the
                          // second, away from it, drops it onto the paper.
                          t.Stroke({{36, 4}});
                          t.Stroke({{8, 36}});
                      },
                      false},
        FrameToolCase{"TextMovedAndDroppedByAClickBesideIt", TextTool, false,
                      [](CanvasAfterFrameTools &t) {
                          t.Stroke({{8, 8}});
                          t.Stroke({{12, 12}, {20, 16}});
                          t.Stroke({{4, 36}});
                      },
                      false},
        FrameToolCase{"TextDroppedByEscape", TextTool, false,
                      [](CanvasAfterFrameTools &t) {
                          t.Stroke({{8, 8}});
                          t.Key(VK_ESCAPE);
                      },
                      false},
        FrameToolCase{"TextTakenOutByDelete", TextTool, false,
                      [](CanvasAfterFrameTools &t) {
                          t.Stroke({{8, 8}});
                          t.DeleteFrame();
                      },
                      true},
        FrameToolCase{"ItemsSwappedByADrag", ItemTool, true,
                      [](CanvasAfterFrameTools &t) { t.Stroke({{10, 10}, {50, 10}, {90, 40}}); },
                      false},
        FrameToolCase{"ItemDragCancelledByTheOtherButton", ItemTool, true,
                      [](CanvasAfterFrameTools &t) {
                          t.Press(10, 10);
                          t.To(50, 10);
                          t.To(90, 40);
                          t.Press(90, 40, TMouseButton::mbRight);
                          t.Release(90, 40, TMouseButton::mbRight);
                          t.Release(90, 40);
                      },
                      true},
        FrameToolCase{"ItemCopyCancelledByTheOtherButton", ItemTool, true,
                      [](CanvasAfterFrameTools &t) {
                          // The reverse of the case above: the right button drags a copy, so here
                          // the left one cancels.
                          t.Press(10, 10, TMouseButton::mbRight);
                          t.To(50, 10);
                          t.To(90, 40);
                          t.Press(90, 40);
                          t.Release(90, 40);
                          t.Release(90, 40, TMouseButton::mbRight);
                      },
                      true}),
    [](const ::testing::TestParamInfo<FrameToolCase> &info) { return std::string(info.param.name); });

TEST_F(Canvas, EraserOutlineFollowsTheMouseWhileErasing)
{
    canvas->SetZoom(4);
    paper.Picture.fill(Colour(15));
    canvas->SetPaper(&paper);
    Use(RectEraserTool);
    port.over = false;
    Drag({{0, 0}, {8, 8}}); // 2 x 2 paper pixels
    Down(20, 20);           // paper (5, 5): area (4, 4)-(6, 6)
    // Compares with the paper as it is now, so what the eraser has already erased does not count
    // and only its outline is left.
    const auto diff = Differences(canvas->Screen(), ZoomedPaper());
    EXPECT_FALSE(diff.empty());
    // The area of 2 x 2 paper pixels at (4, 4) covers the screen pixels 16 to 23 on both axes, and
    // the outline may not reach beyond it.
    for (const auto &[x, y] : diff) {
        EXPECT_GE(x, 16);
        EXPECT_LT(x, 24);
        EXPECT_GE(y, 16);
        EXPECT_LT(y, 24);
    }
    Up(20, 20);
    EXPECT_EQ(canvas->Screen(), ZoomedPaper());
}

TEST_F(Canvas, HoverOutlineShowsTheRememberedSizeAndLeavesWithTheMouse)
{
    canvas->SetZoom(2);
    Use(RectangleTool);
    port.over = false;
    Drag({{4, 4}, {14, 10}}); // 5 x 3 paper pixels
    // The paper after the drag and without any outline. The drag also set the size that the hover
    // outline takes next.
    const TRaster drawn = ZoomedPaper();
    Move(30, 30);
    EXPECT_EQ(canvas->HoverPoint(), QPoint(15, 15));
    EXPECT_FALSE(canvas->Screen() == drawn);
    canvas->HoverTimerTick();
    EXPECT_EQ(canvas->HoverPoint(), QPoint(-1, -1));
    EXPECT_EQ(canvas->Screen(), drawn);
}

TEST_F(Canvas, AnotherCanvasOfThePaperFollowsItsSteps)
{
    // Declared before the canvas that uses it, so the canvas is destroyed first.
    RecordingPort otherPort;
    TPaintCanvas other(&otherPort);
    other.Resize(40, 30);
    other.SetPaper(&paper);
    // Setting the paper may repaint too, and those entries must not satisfy the check at the end.
    otherPort.changed.clear();
    Use(PixelsTool);
    Down(7, 7);
    Up(7, 7);
    EXPECT_TRUE(SameColour(other.Screen().pixel(7, 7), Colour(15)));
    EXPECT_FALSE(otherPort.changed.empty());
}

TEST_F(Canvas, StepsSetTheModifiedFlagUntilThePaperChanges)
{
    EXPECT_FALSE(canvas->Modified);
    Use(PixelsTool);
    Down(1, 1);
    Up(1, 1);
    EXPECT_TRUE(canvas->Modified);
    TPaper other;
    InitPaper(other, {40, 30});
    canvas->SetPaper(&other);
    EXPECT_FALSE(canvas->Modified);
    // The other paper is a local and is about to go, so the canvas must not keep pointing to it.
    canvas->SetPaper(&paper);
}

TEST_F(Canvas, HintsComeFromTheHintBaseWithTheRightButtonTextInserted)
{
    canvas->Tag = CanvasHintBase;
    std::vector<std::string> hints;
    // The hint is held in code page 1250 while the expected texts are UTF-8, so it is converted
    // before it is compared.
    canvas->OnHint = [&](TPaintCanvas &c) { hints.push_back(Cp1250ToUtf8(c.Hint)); };
    Use(PixelsTool);
    Down(3, 3);
    Up(3, 3);
    // One hint comes with the press and one with the release, when the idle text returns.
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_EQ(hints[0], "|Rysuję...");
    EXPECT_EQ(hints[1], "|Kliknij, by postawić punkt; prawy = wybierz kolor, prawy+lewy = kolor tła");
}

// The selection's right button opens its pop-up or copies: its hint says so, not what the
// drawing tools' right button does.
TEST_F(Canvas, TheSelectionsHintTellsWhatItsRightButtonDoes)
{
    canvas->Tag = CanvasHintBase;
    std::vector<std::string> hints;
    canvas->OnHint = [&](TPaintCanvas &c) { hints.push_back(Cp1250ToUtf8(c.Hint)); };
    Use(SelectionTool);
    Drag({{30, 20}}); // a click makes no frame: the idle hint again
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.back(), "|Ciągnij, by zaznaczyć część obrazka; prawy = menu podręczne");
}

TEST(CanvasHint, FormatsTheArgumentMarkerAndLeavesOtherTextsAlone)
{
    // Both marker forms, %s and %0:s, take the argument, and a doubled percent sign becomes a
    // single one. A text without a marker comes back without the argument.
    EXPECT_EQ(FormatCanvasHint("|a; %s", "x"), "|a; x");
    EXPECT_EQ(FormatCanvasHint("|a; %0:s.", "x"), "|a; x.");
    EXPECT_EQ(FormatCanvasHint("|100%% gotowe", "x"), "|100% gotowe");
    EXPECT_EQ(FormatCanvasHint("|bez", "x"), "|bez");
}

TEST_F(Canvas, ReportsTheItemNumberAndThePaperPointUnderTheMouse)
{
    InitPaper(paper, {BankWidth, BankHeight});
    canvas->Resize(600, 300);
    canvas->SetPaper(&paper);
    struct Report {
        bool none;
        int value;
    };
    std::vector<Report> items;
    std::vector<QPoint> points;
    canvas->OnItemNumber = [&](TPaintCanvas &, bool none, int v) { items.push_back({none, v}); };
    canvas->OnPaperPoint = [&](TPaintCanvas &, bool none, int x, int y) {
        if (!none)
            points.push_back({x, y});
    };
    Move(40, 30);
    Move(584, 289);
    ASSERT_EQ(items.size(), 2u);
    // Items are counted row by row, fifteen to a row, in cells of 39 x 29. The point (40, 30) is
    // in column 1 of row 1, so 15 + 1 = 16, and (584, 289) is in column 14 of row 9, so 9 * 15 +
    // 14 = 149.
    EXPECT_EQ(items[0].value, 16);
    EXPECT_EQ(items[1].value, 149);
    EXPECT_EQ(points.back(), QPoint(584, 289));
    port.over = false;
    canvas->HoverTimerTick();
    EXPECT_TRUE(items.back().none);
}

// A tool that records what reaches it and can paste.
class ProbeTool : public TPaintTool {
public:
    ProbeTool() : TPaintTool(&ToolHintsOf(SelectionTool), 109) {}
    void LeftMove(TPaintContext &, TShiftState shift, int x, int y) override { moves.push_back({shift, QPoint(x, y)}); }
    bool CanPaste(TPaintContext &) override { return pasteable; }
    void Paste(TPaintContext &, TBusWindow *) override { ++pastes; }
    std::vector<std::pair<TShiftState, QPoint>> moves;
    bool pasteable = true;
    int pastes = 0;
};

TEST_F(Canvas, ReleasingTheOtherButtonIsAMoveWithThatButtonInTheShiftState)
{
    auto probe = std::make_unique<ProbeTool>();
    // The toolbox takes over ownership in the next line, so the plain pointer is kept to look at
    // the probe afterwards.
    ProbeTool *p = probe.get();
    PaintTools().Tools[SelectionTool] = std::move(probe);
    ctx().Tool = p;
    Down(5, 5);
    p->moves.clear();
    // The probe keeps the operation going (it does not cancel), as a moving frame does.
    canvas->MouseUp(TMouseButton::mbRight, 6, 6, ssLeft);
    ASSERT_EQ(p->moves.size(), 1u);
    // The shift state passed in names the left button alone. The canvas adds the released one, so
    // the tool can tell this move from a plain one.
    EXPECT_EQ(p->moves[0].first, ssLeft | ssRight);
    EXPECT_TRUE(canvas->ButtonDown());
    Up(6, 6);
    EXPECT_FALSE(canvas->ButtonDown());
}

TEST_F(Canvas, PasteWithAToolThatCannotPasteOffersTheFirstThatCan)
{
    auto probe = std::make_unique<ProbeTool>();
    ProbeTool *p = probe.get();
    PaintTools().Tools[SelectionTool] = std::move(probe);
    Use(FreehandTool);
    canvas->PasteFromClipboard();
    // The active tool cannot paste and no handler is set yet, so the probe is not used although it
    // could paste.
    EXPECT_EQ(p->pastes, 0) << "no one to switch the tool";
    std::vector<TPaintTool *> offered;
    canvas->OnToolChange = [&](TPaintCanvas &, TPaintTool *t) {
        offered.push_back(t);
        // The handler has to make the offered tool the active one, since the paste goes on within
        // the same call.
        t->Activate(ctx());
    };
    canvas->PasteFromClipboard();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], p);
    EXPECT_EQ(p->pastes, 1);
    EXPECT_TRUE(canvas->CanPasteAny());
    p->pasteable = false;
    EXPECT_FALSE(canvas->CanPasteAny());
}

TEST_F(Canvas, APostedPopupRequestOpensAtTheMouseWithItsPaperPoint)
{
    canvas->SetZoom(2);
    // In screen pixels. At zoom 2 this is the paper point 21 / 2 = 10 and 9 / 2 = 4.
    port.cursor = {21, 9};
    PostBusMessage(canvas.get(), PM_CANVASPOPUP, 1, 0);
    EXPECT_TRUE(port.popups.empty()) << "posted, so it opens after the current handler";
    MessageBus().DeliverPosted();
    ASSERT_EQ(port.popups.size(), 1u);
    EXPECT_EQ(port.popups[0].first, 1);
    EXPECT_EQ(PackedPointX(port.popups[0].second), 10);
    EXPECT_EQ(PackedPointY(port.popups[0].second), 4);
}

class TrackWindow : public TBusWindow {
public:
    TMsgParam HandleBusMessage(uint32_t msg, TMsgParam, TMsgParam l) override
    {
        if (msg == PM_TRACKPOINT)
            points.push_back({PackedPointX(l), PackedPointY(l)});
        return 0;
    }
    void InvalidateWindow() override { ++invalidated; }
    std::vector<QPoint> points;
    int invalidated = 0;
};

TEST_F(Canvas, TheActualSizeWindowIsToldThePointAndRepaintedWithANewPaper)
{
    TrackWindow actual;
    canvas->ActualSizeWindow = &actual;
    canvas->SetZoom(2);
    Move(21, 9);
    Down(21, 9);
    Move(-5, 3); // dragged off the picture: the point can be negative
    Up(-5, 3);
    // The press and the release at an unchanged point add no report, so two remain. The division
    // rounds towards zero, so -5 / 2 gives -2, and the packed point has to keep the sign.
    EXPECT_EQ(actual.points, (std::vector<QPoint>{{10, 4}, {-2, 1}}));
    TPaper other;
    InitPaper(other, {40, 30});
    canvas->SetPaper(&other);
    EXPECT_EQ(actual.invalidated, 1);
    canvas->SetPaper(&paper);
    // The window is a local of this test and is destroyed before the canvas, which must not keep
    // its address.
    canvas->ActualSizeWindow = nullptr;
}

class KeyTool : public TPaintTool {
public:
    KeyTool() : TPaintTool(&ToolHintsOf(PixelsTool), 100) {}
    void KeyDown(TPaintContext &ctx, uint16_t &key, TShiftState) override
    {
        keys.push_back(key);
        hadPaper = ctx.Paper != nullptr;
        // The key comes by reference, and setting it to 0 tells the caller that it has been used
        // up.
        key = 0;
    }
    std::vector<int> keys;
    bool hadPaper = false;
};

TEST_F(Canvas, KeysGoToTheToolWithTheContextSetUpAndTheClippingRemovedAfterwards)
{
    KeyTool keys;
    ctx().Tool = &keys;
    // Left set on purpose, to see that the canvas clears the clipping when the key has been
    // handled.
    ctx().PaperDC.Clip = QRect(0, 0, 5, 5);
    uint16_t key = 27;
    canvas->SendKey(key, 0);
    EXPECT_EQ(keys.keys, (std::vector<int>{27}));
    EXPECT_EQ(key, 0) << "the tool may take the key";
    EXPECT_TRUE(keys.hadPaper);
    EXPECT_FALSE(ctx().PaperDC.Clip.has_value());
    // The context points to a tool on this test's stack, so a tool from the toolbox is put back
    // before it goes.
    ctx().Tool = Tool(PixelsTool);
}

TEST_F(Canvas, RepeatTimerWithoutAButtonStopsItself)
{
    // Pretends that the timer is running although no button is down. The port notes a stopped
    // timer as -1.
    port.repeatInterval = 50;
    canvas->RepeatTimerTick();
    EXPECT_EQ(port.repeatInterval, -1);
}

TEST_F(Canvas, CursorIsTheToolsUnlessADragSetAScreenCursor)
{
    Use(LineTool);
    EXPECT_EQ(canvas->CursorAt(5, 5), 104);
    EXPECT_EQ(canvas->CursorAt(50, 5), 0) << "beyond the picture";
    // The right button picks a colour, and its cursor replaces the tool's own until the button is
    // released.
    Down(5, 5, TMouseButton::mbRight);
    EXPECT_EQ(canvas->CursorAt(5, 5), PickColorCursor);
    Up(5, 5, TMouseButton::mbRight);
    EXPECT_EQ(canvas->CursorAt(5, 5), 104);
}

} // namespace
