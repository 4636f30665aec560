// The paint context and the tool engine: dirty rectangles, colours and their broadcasts, tool
// activation with the zoom tool's suspension, hints, and tools used without a canvas.
#include "paint/paint_messages.h"
#include "paint_fixture.h"
#include "support/scripted_host.h"

#include <stdexcept>

using namespace tamrie;
using namespace tamrie::test;

namespace {

// Checks the paint context through the state that its functions and the tools leave in it: dirty
// rectangles, colours, and the current and the previous tool. The fixture's ctx() is shared by the
// calls of a test, so the order of Use, Activate and Drag decides what the later checks find.
// Broadcasts are caught by small bus windows that store the first message parameter, which lets a
// test compare a whole sequence of messages as one list. Where deactivation matters, a counting
// tool stands in for one from the tool table.
class ToolEngine : public PaintFixture {};

// The growth on each side is (lineWidth + 1) / 2 in whole numbers: 0 gives 0, 1 and 2 give 1, 3
// gives 2 and 17 gives 9. For 17 the 5 by 4 rectangle at 10,10 therefore becomes 23 by 22 at 1,1.
// With grow false the width has no effect.
struct GrowCase {
    int lineWidth;
    bool grow;
    QRect expected;
};

class DirtyGrowth : public PaintFixture, public ::testing::WithParamInterface<GrowCase> {};

TEST_P(DirtyGrowth, AWidePenGrowsTheRectangleByWhatItReachesBeyondTheLine)
{
    const GrowCase &c = GetParam();
    ctx().LineWidth = c.lineWidth;
    ResetDirty(ctx());
    AddPaintDirtyRect(ctx(), QRect(10, 10, 5, 4), c.grow, true);
    ASSERT_EQ(ctx().DirtyCount, 1);
    EXPECT_EQ(ctx().DirtyRects[0], c.expected);
    EXPECT_TRUE(ctx().Modified);
}

INSTANTIATE_TEST_SUITE_P(Widths, DirtyGrowth,
                         ::testing::Values(GrowCase{0, true, QRect(10, 10, 5, 4)},
                                           GrowCase{1, true, QRect(9, 9, 7, 6)},
                                           GrowCase{2, true, QRect(9, 9, 7, 6)},
                                           GrowCase{3, true, QRect(8, 8, 9, 8)},
                                           GrowCase{3, false, QRect(10, 10, 5, 4)},
                                           GrowCase{17, true, QRect(1, 1, 23, 22)}));

TEST_F(ToolEngine, FromTheEighthDirtyRectangleOnEachIsUnitedIntoTheFirst)
{
    ResetDirty(ctx());
    // Steps of 3 leave gaps, so a united rectangle can be told from a stored one. Rectangles 0 to
    // 6 fill seven entries; those at x 21 and 24 are merged into entry 0, which then spans x 0 to
    // 24, while entry 6 stays at x 18. Only the last call passes true as its final argument, and
    // that alone must set Modified.
    for (int i = 0; i < 9; ++i)
        AddPaintDirtyRect(ctx(), QRect(i * 3, 0, 1, 1), false, i == 8);
    EXPECT_EQ(ctx().DirtyCount, 7);
    EXPECT_EQ(ctx().DirtyRects[0], QRect(QPoint(0, 0), QPoint(24, 0)));
    EXPECT_EQ(ctx().DirtyRects[6], QRect(18, 0, 1, 1));
    EXPECT_TRUE(ctx().Modified);
    ResetDirty(ctx());
    EXPECT_EQ(ctx().DirtyCount, 0);
    EXPECT_FALSE(ctx().Modified);
}

TEST_F(ToolEngine, DirtyRectanglesAreCutToThePapersClipBox)
{
    ctx().Paper = &paper;
    ResetDirty(ctx());
    // This one sticks out on the left, top and right. Of its rows -5 to 4 only 0 to 4 lie in the
    // clip box, hence the height of 5 expected below.
    AddPaintDirtyRect(ctx(), QRect(-5, -5, 100, 10), false, true);
    ctx().PaperDC.Clip = QRect(0, 0, 10, 10);
    AddPaintDirtyRect(ctx(), QRect(5, 5, 10, 10), false, true);
    ClipDirtyRects(ctx());
    EXPECT_EQ(ctx().DirtyRects[0], QRect(0, 0, 10, 5));
    EXPECT_EQ(ctx().DirtyRects[1], QRect(5, 5, 5, 5));
    // Without a paper there is no area to cut to, so the rectangles must come out empty instead of
    // keeping their last size.
    ctx().PaperDC.Clip.reset();
    ctx().Paper = nullptr;
    ClipDirtyRects(ctx());
    EXPECT_TRUE(ctx().DirtyRects[0].isEmpty()) << "no paper, nothing to repaint";
}

TEST_F(ToolEngine, PenCorrectionMovesLeftAndTopOutForEvenWidths)
{
    ctx().LineWidth = 0;
    // The corners are given right to left, and both ends belong to the result: x 8 and 5 give a
    // left of 5 and a width of 4. Width 0 is left uncorrected although it is even.
    EXPECT_EQ(PenCorrectedRect(ctx(), 8, 5, 5, 5), QRect(5, 5, 4, 1));
    ctx().LineWidth = 3;
    EXPECT_EQ(PenCorrectedRect(ctx(), 8, 5, 5, 5), QRect(5, 5, 4, 1));
    ctx().LineWidth = 4;
    // For width 4 only left and top move, from 5 to 4; right and bottom stay at 8 and 5.
    EXPECT_EQ(PenCorrectedRect(ctx(), 8, 5, 5, 5), QRect(QPoint(4, 4), QPoint(8, 5)));
}

// Collects the first parameter of two broadcasts. Other messages are ignored, so the lists hold
// nothing but colour changes and message box brackets.
class ColourWatcher : public TBusWindow {
public:
    TMsgParam HandleBusMessage(uint32_t msg, TMsgParam w, TMsgParam) override
    {
        if (msg == PM_COLORCHANGED)
            changes.push_back(static_cast<int>(w));
        if (msg == PM_MODALBOX)
            modal.push_back(static_cast<int>(w));
        return 0;
    }
    std::vector<int> changes;
    std::vector<int> modal;
};

// The context starts with foreground 15 and background 0, so the first and the last call change
// nothing and send nothing. The other two send 1 for the foreground and 0 for the background.
TEST_F(ToolEngine, AColourChangeIsToldOnlyWhenItChangesSomething)
{
    ColourWatcher watcher;
    SetForeColor(ctx(), PaletteIndexWord(15));
    SetForeColor(ctx(), PaletteIndexWord(3));
    SetBackColor(ctx(), PaletteIndexWord(3));
    SetBackColor(ctx(), PaletteIndexWord(3));
    EXPECT_EQ(watcher.changes, (std::vector<int>{1, 0}));
}

TEST_F(ToolEngine, APickedRgbBecomesTheNearestOfTheSixteenColours)
{
    EXPECT_EQ(NearestPaintIndex(RgbWord(250, 250, 250)), 15);
    EXPECT_EQ(NearestPaintIndex(RgbWord(3, 3, 3)), 0) << "the seventeenth entry is not a paint colour";
    // A word that already holds a palette index gives that index back.
    EXPECT_EQ(NearestPaintIndex(PaletteIndexWord(11)), 11);
}

TEST_F(ToolEngine, ReturningFromTheZoomToolKeepsTheToolsStateAndAnyOtherChoiceDropsIt)
{
    Use(RectangleTool);
    Drag({{2, 2}, {8, 6}});
    // The width of the drag, 8 - 2, serves as the mark of kept state: it must survive the zoom
    // tool and be gone after another tool is chosen.
    ASSERT_EQ(ctx().ShapeWidth, 6);
    Use(ZoomTool);
    EXPECT_EQ(ctx().PreviousTool, Tool(RectangleTool));
    // Activate returns false when it only resumes the suspended tool and true when it starts one
    // afresh. Resuming also clears PreviousTool.
    EXPECT_FALSE(Tool(RectangleTool)->Activate(ctx())) << "back from the suspension";
    EXPECT_EQ(ctx().ShapeWidth, 6);
    EXPECT_EQ(ctx().PreviousTool, nullptr);
    Use(ZoomTool);
    EXPECT_TRUE(Tool(EllipseTool)->Activate(ctx()));
    EXPECT_EQ(ctx().ShapeWidth, 0);
    EXPECT_EQ(ctx().Tool, Tool(EllipseTool));
}

// Counts its deactivations. It borrows the hints and the cursor number of the pixels tool, because
// the base class needs both, but it is no entry of the tool table.
class CountingTool : public TPaintTool {
public:
    CountingTool() : TPaintTool(&ToolHintsOf(PixelsTool), 100) {}
    void Deactivate(TPaintContext &) override { ++deactivated; }
    int deactivated = 0;
};

TEST_F(ToolEngine, OnlyTheZoomToolSuspendsTheToolBeforeIt)
{
    CountingTool probe;
    probe.Activate(ctx());
    Use(ZoomTool);
    EXPECT_EQ(probe.deactivated, 0);
    Use(LineTool);
    EXPECT_EQ(probe.deactivated, 1) << "the suspended tool ends when another is chosen";
    // The second round goes straight to another tool without the zoom tool between, so the
    // deactivation must come at once.
    probe.Activate(ctx());
    Use(LineTool);
    EXPECT_EQ(probe.deactivated, 2);
}

// A canvas that keeps the hint numbers its tools send.
class HintCanvas : public TPaintCanvas {
public:
    using TPaintCanvas::TPaintCanvas;
    // The message is recorded first and then passed on, so the canvas still handles it as usual.
    TMsgParam HandleBusMessage(uint32_t msg, TMsgParam w, TMsgParam l) override
    {
        if (msg == PM_TOOLHINT)
            hints.push_back(static_cast<int>(w));
        return TPaintCanvas::HandleBusMessage(msg, w, l);
    }
    std::vector<int> hints;
};

// Seven mouse events give six hints, as the move sends none. The first drag leaves a size behind,
// which is why the next left press, made without a move, stamps that shape (29) instead of
// starting a new one (11).
TEST_F(ToolEngine, HintsFollowTheButtonAndTheToolsState)
{
    HintCanvas c;
    c.Resize(40, 30);
    c.SetPaper(&paper);
    Use(RectangleTool);
    c.MouseDown(TMouseButton::mbLeft, 2, 2, 0);
    c.MouseMove(8, 6, 0);
    c.MouseUp(TMouseButton::mbLeft, 8, 6, 0);
    c.MouseDown(TMouseButton::mbLeft, 20, 20, 0); // a stamp
    c.MouseUp(TMouseButton::mbLeft, 20, 20, 0);
    c.MouseDown(TMouseButton::mbRight, 1, 1, 0);
    c.MouseUp(TMouseButton::mbRight, 1, 1, 0);
    // Draw a new one, idle with a size, stamp, idle with a size, pick, idle.
    EXPECT_EQ(c.hints, (std::vector<int>{11, 27, 29, 27, 1, 27}));
}

TEST_F(ToolEngine, ToolsDrawOnThePaperWithoutACanvas)
{
    ctx().Paper = &paper;
    ctx().CanvasWindow = nullptr;
    TPaintTool *line = Tool(LineTool);
    line->Activate(ctx());
    // No canvas handles the button here, so the test sets Tracking itself around the three mouse
    // calls.
    ctx().Tracking = true;
    ToolMouseDown(line, ctx(), TMouseButton::mbLeft, 1, 1, 0);
    ToolMouseMove(line, ctx(), 0, 5, 1);
    ToolMouseUp(line, ctx(), TMouseButton::mbLeft, 5, 1, 0);
    ctx().Tracking = false;
    // The line covers x 1 to 5 in row 1; the box names its right and bottom edges one past the
    // last pixel.
    EXPECT_EQ(Painted(), Box(1, 1, 6, 2));
}

TEST_F(ToolEngine, InitialContextHasThePixelsToolWhiteOnBlackAndArial)
{
    EXPECT_EQ(ctx().Tool, Tool(PixelsTool));
    EXPECT_EQ(ctx().ForeColor, PaletteIndexWord(15));
    EXPECT_EQ(ctx().BackColor, PaletteIndexWord(0));
    EXPECT_EQ(ctx().Font.name, QStringLiteral("Arial"));
    EXPECT_EQ(ctx().Font.size, 10);
    EXPECT_EQ(ctx().LineWidth, 0);
    EXPECT_EQ(ctx().SprayDensity, 30);
    // The pen is one wider than LineWidth: 0 gives 1 and 17 gives 18.
    EXPECT_EQ(SelectToolPen(ctx(), ctx().ForeColor).width, 1);
    ctx().LineWidth = 17;
    EXPECT_EQ(SelectToolPen(ctx(), ctx().ForeColor).width, 18);
}

TEST_F(ToolEngine, ToolTableGivesEachToolItsCursorAndHints)
{
    EXPECT_EQ(ToolCursorOf(PixelsTool), 100);
    EXPECT_EQ(ToolCursorOf(FillTool), 103);
    EXPECT_EQ(ToolCursorOf(TransparencyTool), 114);
    EXPECT_EQ(ToolHintsOf(SelectionTool).State[1].DrawHint, 34);
    // The tool constants are positions in the table, so looking up a tool must return the constant
    // it was fetched with.
    EXPECT_EQ(PaintTools().IndexOf(Tool(RoundEraserTool)), RoundEraserTool);
    EXPECT_EQ(PaintTools().IndexOf(nullptr), -1);
    for (int i = 0; i < PaintToolCount; ++i)
        EXPECT_EQ(Tool(i)->Cursor, ToolCursorOf(i));
}

class ThrowingHost : public ScriptedHost {
public:
    TMsgAnswer Message(const TMessageRequest &) override { throw std::runtime_error("no box"); }
};

// The other windows get 1 before the box and 0 after it. The 0 must also come when the host
// throws, or they would go on behaving as if a box were open.
TEST_F(ToolEngine, AMessageBoxOfTheEditorIsBracketedForTheOtherWindows)
{
    ColourWatcher watcher;
    ScriptedHost host;
    host.answer(TMsgAnswer::Yes);
    {
        TScopedHost scoped(host);
        EXPECT_EQ(PaintMessageBox("Tekst", "Tytuł", TMsgButtons::YesNo, TMsgIcon::Question), TMsgAnswer::Yes);
    }
    EXPECT_EQ(watcher.modal, (std::vector<int>{1, 0}));
    ThrowingHost broken;
    TScopedHost scoped(broken);
    EXPECT_THROW(PaintMessageBox("Tekst", "Tytuł", TMsgButtons::Ok, TMsgIcon::None), std::runtime_error);
    EXPECT_EQ(watcher.modal, (std::vector<int>{1, 0, 1, 0}));
}

// The probe is still the current tool at shutdown, so it must get its one Deactivate there.
TEST_F(ToolEngine, ShutDownLetsTheCurrentToolGo)
{
    CountingTool probe;
    probe.Activate(ctx());
    PaintUnitShutDown();
    EXPECT_EQ(probe.deactivated, 1);
}

} // namespace
