// The canvas window offscreen: strokes by mouse events at zoom 4 give the pixels the engine
// gives for the same strokes, and the window shows exactly the canvas's screen.
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "paint/paint_canvas_widget.h"
#include "paint/paint_paper.h"
#include "paint/paint_tools.h"
#include "platform/message_bus.h"

using namespace tamrie;

namespace {

// The event names the button that changed and, apart from it, those held after the change: a press
// includes its own button among them, a release no longer does, and a move has no changed button.
// sendEvent delivers at once, so the caller can check the result on return.
void Send(QWidget *target, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(p), target->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}

// A stroke: press at the first point, moves, release at the last.
void Stroke(QWidget *viewport, const std::vector<QPoint> &points)
{
    Send(viewport, QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton);
    for (size_t i = 1; i < points.size(); ++i)
        Send(viewport, QEvent::MouseMove, points[i], Qt::NoButton, Qt::LeftButton);
    Send(viewport, QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton);
}

// The same stroke given straight to a canvas without a window. It must match the widget version
// step for step, or the two papers would differ for reasons of the test. Both versions need at
// least one point, and a single one makes a click.
void Stroke(TPaintCanvas &canvas, const std::vector<QPoint> &points)
{
    canvas.MouseDown(TMouseButton::mbLeft, points.front().x(), points.front().y(), ssLeft);
    for (size_t i = 1; i < points.size(); ++i)
        canvas.MouseMove(points[i].x(), points[i].y(), ssLeft);
    canvas.MouseUp(TMouseButton::mbLeft, points.back().x(), points.back().y(), 0);
}

// Holds two equal papers: the widget draws on one and the engine, or nothing at all, on the other,
// which then serves as the expected picture.
class CanvasWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPaintContext(*ctx);
        InitPaper(paper, {BankWidth, BankHeight});
        InitPaper(enginePaper, {BankWidth, BankHeight});
    }
    // Runs the strokes twice, first through the widget and then on the engine. Both runs share the
    // tools and the context, so the callback must choose its tools itself, or the second run would
    // begin with the tool the first one ended with.
    void DrawBoth(const std::function<void(const std::function<void(const std::vector<QPoint> &)> &)> &strokes)
    {
        widget.resize(420, 260);
        widget.show();
        widget.Canvas().SetPaper(&paper);
        widget.Canvas().SetZoom(4);
        // The scroll bars come in with the next layout, and the picture's window shrinks.
        QCoreApplication::processEvents();
        TPaintCanvas engine;
        // Read after the layout has settled, so that both canvases have the same size and the same
        // visible part of the paper.
        engine.Resize(widget.viewport()->width(), widget.viewport()->height());
        engine.SetPaper(&enginePaper);
        engine.SetZoom(4);
        strokes([&](const std::vector<QPoint> &points) { Stroke(widget.viewport(), points); });
        strokes([&](const std::vector<QPoint> &points) { Stroke(engine, points); });
    }

    // The shared objects come first and the widget last. Members are destroyed in reverse order,
    // so the widget goes while the bus, the tools, the context and its paper still exist.
    TCurrent<TMessageBus>::Scoped bus;
    TCurrent<TPaintTools>::Scoped tools;
    TCurrent<TPaintContext>::Scoped ctx;
    TPaper paper;
    TPaper enginePaper;
    TPaintCanvasWidget widget;
};

TEST_F(CanvasWidget, LineAndFilledRectangleByMouseAtZoomFourMatchTheEngine)
{
    // Set before both runs. It is the colour that fills the rectangle, as the brush of the
    // expected picture shows.
    SetBackColor(*ctx, PaletteIndexWord(4));
    DrawBoth([&](const auto &stroke) {
        PaintTools().Tool(LineTool)->Activate(*ctx);
        stroke({{8, 8}, {50, 30}, {101, 41}});                 // paper (2, 2) to (25, 10)
        PaintTools().Tool(FilledRectangleTool)->Activate(*ctx);
        stroke({{121, 21}, {160, 60}, {201, 81}});             // paper (30, 5) to (50, 20)
    });
    EXPECT_EQ(paper.Picture, enginePaper.Picture);

    // And the pixels the drawing rules give.
    TRaster expected(BankWidth, BankHeight, PalettePixel(0));
    TCanvas c(expected);
    c.setPen(TPen{PalettePixel(15), 1, TPenStyle::Solid});
    c.moveTo(2, 2);
    c.lineTo(25, 10);
    // The end point is set on its own, so the expected line includes it whether or not lineTo
    // draws it.
    c.setPixel(25, 10, PaletteIndexWord(15));
    c.setBrush(TBrush::solid(PalettePixel(4)));
    c.rectangle(30, 5, 50, 20);
    EXPECT_EQ(paper.Picture, expected);
    EXPECT_TRUE(widget.Canvas().Modified);
}

TEST_F(CanvasWidget, TheWindowShowsTheCanvasScreenAndItsScrollBarsFollowTheZoom)
{
    DrawBoth([&](const auto &stroke) {
        PaintTools().Tool(EllipseTool)->Activate(*ctx);
        stroke({{12, 12}, {180, 120}});
    });
    QScrollBar *h = widget.horizontalScrollBar();
    // The bar counts paper pixels, so the viewport's width is divided by the zoom.
    EXPECT_EQ(h->maximum(), BankWidth - widget.viewport()->width() / 4);
    EXPECT_EQ(h->value(), 0);
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(widget.Canvas().ScrollX(), 1);
    EXPECT_EQ(h->value(), 1);
    // Scrolls back to 0, so that the ellipse is looked for below at its unscrolled place.
    h->triggerAction(QAbstractSlider::SliderSingleStepSub);

    // Brought to a plain 32-bit format, so that the pixels can be compared directly with those of
    // the raster.
    const QImage shown = widget.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const TRaster &screen = widget.Canvas().Screen();
    ASSERT_EQ(shown.width(), screen.width());
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            ASSERT_TRUE(SameColour(shown.pixel(x, y), screen.pixel(x, y))) << x << "," << y;
    // The ellipse is on the screen, zoomed.
    EXPECT_TRUE(SameColour(screen.pixel(12 + 2, 12 + (120 - 12) / 2), PalettePixel(15)));

    // Runs only when the variable names a file. It draws on the same paper, so it has to come
    // after the checks.
    if (const QByteArray out = qgetenv("TAMRIE_PAINT_GRAB"); !out.isEmpty()) {
        // A picture to look at, at the window's real size: shapes in a few colours, the pixel
        // grid, the item grid's frame round the item under the mouse and a hover outline.
        SetBackColor(*ctx, PaletteIndexWord(14));
        SetForeColor(*ctx, PaletteIndexWord(2));
        PaintTools().Tool(FilledRectangleTool)->Activate(*ctx);
        Stroke(widget.viewport(), {{200, 40}, {300, 120}});
        SetForeColor(*ctx, PaletteIndexWord(12));
        ctx->LineWidth = 1;
        PaintTools().Tool(FreehandTool)->Activate(*ctx);
        Stroke(widget.viewport(), {{40, 200}, {80, 150}, {120, 210}, {160, 160}, {200, 220}});
        widget.Canvas().SetPixelGrid(true);
        widget.Canvas().SetItemCell({BankItemWidth, BankItemHeight});
        PaintTools().Tool(RectangleTool)->Activate(*ctx);
        // A move with no button held, which brings up the hover outline and the frame of the item.
        Send(widget.viewport(), QEvent::MouseMove, {330, 150}, Qt::NoButton, Qt::NoButton);
        widget.grab().save(QString::fromLocal8Bit(out));
    }
}

TEST_F(CanvasWidget, ASecondButtonCancelsTheDrag)
{
    widget.resize(200, 150);
    widget.show();
    widget.Canvas().SetPaper(&paper);
    PaintTools().Tool(RectangleTool)->Activate(*ctx);
    QWidget *v = widget.viewport();
    Send(v, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    Send(v, QEvent::MouseMove, {60, 50}, Qt::NoButton, Qt::LeftButton);
    Send(v, QEvent::MouseButtonPress, {60, 50}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    // The left button comes up while the right one is still down, so the rectangle must not be
    // finished by this release.
    Send(v, QEvent::MouseButtonRelease, {60, 50}, Qt::LeftButton, Qt::RightButton);
    Send(v, QEvent::MouseButtonRelease, {60, 50}, Qt::RightButton, Qt::NoButton);
    // The engine's paper is not used in this test and is still as SetUp left it.
    EXPECT_EQ(paper.Picture, enginePaper.Picture) << "nothing drawn";
    EXPECT_FALSE(widget.Canvas().ButtonDown());
}

TEST_F(CanvasWidget, ASprayHeldDownRunsTheRepeatTimer)
{
    widget.resize(200, 150);
    widget.show();
    widget.Canvas().SetPaper(&paper);
    PaintTools().Tool(RectSprayTool)->Activate(*ctx);
    QWidget *v = widget.viewport();
    // The drag gives the spray its size, which the press below then uses.
    Stroke(v, {{10, 10}, {20, 20}}); // the size
    // Pressed and not released: while the button is down and the mouse rests, the timer keeps the
    // spray going.
    Send(v, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(widget.RepeatTimerActive());
    EXPECT_EQ(widget.RepeatTimerInterval(), 50);
    Send(v, QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(widget.RepeatTimerActive());
}

TEST_F(CanvasWidget, ASelectionDraggedByMouseAtZoomTwoMovesThePictureAndShowsItsFrame)
{
    widget.resize(420, 260);
    widget.show();
    widget.Canvas().SetPaper(&paper);
    widget.Canvas().SetZoom(2);
    QCoreApplication::processEvents();
    SetBackColor(*ctx, PaletteIndexWord(7));
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 40; ++x)
            paper.Picture.setPixel(x, y, PalettePixel(12));
    // The pixels were written past the canvas, so it has to be told to draw the screen anew.
    widget.Canvas().InvalidateAll();
    PaintTools().Tool(SelectionTool)->Activate(*ctx);
    QWidget *v = widget.viewport();
    Stroke(v, {{20, 20}, {50, 40}, {80, 60}});                       // paper (10, 10) to (40, 30)
    // The screen points halved: from (10, 10) to (40, 30), which is 30 wide and 20 high.
    EXPECT_EQ(QRect(ctx->ShapeLeft, ctx->ShapeTop, ctx->ShapeWidth, ctx->ShapeHeight), QRect(10, 10, 30, 20));
    EXPECT_EQ(widget.Canvas().CursorAt(50, 40), -22) << "inside: the move cursor";
    // The frame ends at (50, 30) to (80, 50), clear of its old place. All of the old area
    // therefore shows the background colour 7, without any part of the moved picture over it.
    Stroke(v, {{50, 40}, {90, 60}, {130, 80}});                      // by (40, 20) paper pixels
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 40; ++x) {
            ASSERT_TRUE(SameColour(paper.Picture.pixel(x, y), PalettePixel(7))) << x << "," << y;
        }
    EXPECT_TRUE(SameColour(paper.Picture.pixel(50, 30), PalettePixel(12)));
    EXPECT_TRUE(SameColour(paper.Picture.pixel(79, 49), PalettePixel(12)));
    // The dotted frame: every other pixel of the border inverted on the screen.
    const TRaster &screen = widget.Canvas().Screen();
    // The frame's corner, paper (50, 30), is at (100, 60) on the screen at zoom 2. The exclusive
    // or flips the three colour channels.
    EXPECT_TRUE(SameColour(screen.pixel(100, 60), PalettePixel(12) ^ 0x00FFFFFFu));
    EXPECT_TRUE(SameColour(screen.pixel(101, 60), PalettePixel(12)));
    if (const QByteArray out = qgetenv("TAMRIE_PAINT_GRAB_DIR"); !out.isEmpty())
        widget.grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/canvas_selection.png"));

    // The transparency tool shows the item grid and a marker in each item with a colour.
    paper.TransColorTable[0] = 12;
    // Item 16 is the second item of the second row, as a row has fifteen.
    paper.TransColorTable[16] = 3;
    PaintTools().Tool(TransparencyTool)->Activate(*ctx);
    // The reference taken above shows the canvas's current screen, so these checks see what the
    // change of tool redrew.
    EXPECT_TRUE(SameColour(screen.pixel(100, 60), PalettePixel(12))) << "the old frame's outline went";
    EXPECT_TRUE(SameColour(screen.pixel(8, 4), PalettePixel(12))) << "the marker";
    // The second item starts at paper column 39, which is screen column 78 at zoom 2. The grid
    // inverts the empty paper there.
    EXPECT_TRUE(SameColour(screen.pixel(2 * 39, 10), PalettePixel(0) ^ 0x00FFFFFFu)) << "the grid";
    if (const QByteArray out = qgetenv("TAMRIE_PAINT_GRAB_DIR"); !out.isEmpty())
        widget.grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/canvas_transparency.png"));
}

TEST(PaintCursors, EditorCursorsAndStandardShapes)
{
    EXPECT_EQ(PaintCursor(0).shape(), Qt::ArrowCursor);
    // Numbers 0 and -22 give standard shapes of the platform, while 105 is a picture of the
    // editor's own, whose hot spot has to be set to match it.
    EXPECT_EQ(PaintCursor(-22).shape(), Qt::SizeAllCursor);
    EXPECT_EQ(PaintCursor(105).shape(), Qt::BitmapCursor);
    EXPECT_EQ(PaintCursor(105).hotSpot(), QPoint(10, 10));
}

} // namespace
