// The controls around the canvas: their rules by table, and each window offscreen.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/glyph_button_widget.h"
#include "paint/actual_size_form.h"
#include "paint/color_well_widget.h"
#include "paint/paint_canvas.h"
#include "paint/paint_canvas_widget.h"
#include "paint/paint_controls.h"
#include "paint/paint_messages.h"
#include "paint/paint_paper.h"
#include "paint/paint_tools.h"
#include "paint/palette_bar_widget.h"
#include "paint/tool_flyout_widget.h"
#include "paint/tool_indicator_widget.h"
#include "platform/message_bus.h"

using namespace tamrie;

namespace {

// Writes a widget's rendered picture to a folder for a person to look at. An unset or empty
// TAMRIE_PAINT_GRAB_DIR skips the grab, so an ordinary run leaves no files behind, and the result
// of save is not checked, so a failed write does not fail the test.
void SaveGrab(QWidget &w, const char *name)
{
    if (const QByteArray out = qgetenv("TAMRIE_PAINT_GRAB_DIR"); !out.isEmpty())
        w.grab().save(QString::fromLocal8Bit(out) + QLatin1Char('/') + QLatin1String(name));
}

// Sends a press and a release straight to the target, with p in the target's own coordinates.
// sendEvent is synchronous, so the handlers have run by the time this returns and a test can check
// their effect on the next line.
void Click(QWidget *target, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), target->mapToGlobal(QPointF(p)), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    // By Qt's convention a release names its button but no longer counts it among the held ones,
    // which is why the held set is empty here and full in the press.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), target->mapToGlobal(QPointF(p)), button,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

TEST(PaletteBarModel, CellsOf304PixelsAreNineteenWideAndTheBorderRowGivesNothing)
{
    // 304 pixels over 16 colours give cells of 19. Pixel 18 is the last of cell 0, 19 the first of
    // cell 1, and 300 / 19 = 15 is the last cell.
    const QSize bar(304, 20);
    struct Case {
        QPoint at;
        int index;
    };
    // The bar is 20 high, so rows 0 to 19 give a colour and row 20 gives -1, as does a position
    // left of the bar.
    const Case cases[] = {{{0, 0}, 0}, {{18, 5}, 0}, {{19, 5}, 1}, {{300, 19}, 15}, {{303, 0}, 15},
                          {{300, 20}, -1}, {{10, 25}, -1}, {{-1, 5}, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(PaletteColorAt(c.at, bar), c.index) << c.at.x() << "," << c.at.y();
    // Cell 3 starts at 3 * 19 = 57. A margin of 2 on each side leaves x = 59, a width of 19 - 4 =
    // 15 and a height of 20 - 4 = 16.
    EXPECT_EQ(PaletteColorRect(3, bar), QRect(59, 2, 15, 16));
    // 10 pixels over 16 cells make a whole cell width of 0, so no position can name a colour.
    EXPECT_EQ(PaletteColorAt({5, 5}, QSize(10, 20)), -1) << "no room for cells";
}

TEST(PaletteBarModel, MovingTheMarkPaintsTheOldAndNewCells)
{
    // The old cell comes first, then the new one. An index of -1 stands for no mark and adds no
    // cell, and an unchanged mark needs no painting at all.
    EXPECT_EQ(PaletteMarkChange(5, 3), (std::vector<int>{5, 3}));
    EXPECT_EQ(PaletteMarkChange(-1, 3), (std::vector<int>{3}));
    EXPECT_EQ(PaletteMarkChange(5, -1), (std::vector<int>{5}));
    EXPECT_TRUE(PaletteMarkChange(4, 4).empty());
}

TEST(ColorWellModel, TheCrossIsASquareInTheMiddle)
{
    // The side is the shorter of width and height, and the rest is split evenly: (40 - 20) / 2 =
    // 10 from the left here, (30 - 20) / 2 = 5 from the top below.
    EXPECT_EQ(ColorWellCrossSquare({40, 20}), QRect(10, 0, 20, 20));
    EXPECT_EQ(ColorWellCrossSquare({20, 30}), QRect(0, 5, 20, 20));
}

TEST(FlyoutModel, ClicksElsewhereAreOfferedMovesDroppedAndTheFlyoutsOwnPass)
{
    struct Case {
        bool open;
        TFlyoutEvent event;
        bool toFlyout;
        TFlyoutAction action;
    };
    // The columns are whether a fly-out is open, the event, whether it is meant for the fly-out,
    // and the expected answer. With a fly-out open, a press or release elsewhere is offered rather
    // than swallowed, so the control under it may still get it, while a move elsewhere is dropped.
    const Case cases[] = {
        {false, TFlyoutEvent::ButtonPress, false, TFlyoutAction::Pass},
        {true, TFlyoutEvent::ButtonPress, true, TFlyoutAction::Pass},
        {true, TFlyoutEvent::ButtonRelease, true, TFlyoutAction::Pass},
        {true, TFlyoutEvent::MouseMove, true, TFlyoutAction::Pass},
        {true, TFlyoutEvent::MouseMove, false, TFlyoutAction::Drop},
        {true, TFlyoutEvent::ButtonPress, false, TFlyoutAction::OfferClick},
        {true, TFlyoutEvent::ButtonRelease, false, TFlyoutAction::OfferClick},
        {true, TFlyoutEvent::Activation, false, TFlyoutAction::Hide},
        {true, TFlyoutEvent::Other, false, TFlyoutAction::Pass},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FlyoutFilterAction(c.open, c.event, c.toFlyout), c.action)
            << c.open << " " << int(c.event) << " " << c.toFlyout;
    EXPECT_TRUE(FlyoutClosesOnRelease(false));
    EXPECT_FALSE(FlyoutClosesOnRelease(true));
}

TEST(ToolIndicatorModel, TheFaceIsTheGlyphsBottomLeftColourAndTheGlyphIsCentred)
{
    QImage glyph(16, 12, QImage::Format_RGB32);
    glyph.fill(QColor(1, 2, 3));
    // One pixel in the bottom-left corner, row 11 of 12, differs from the rest, so reading any
    // other corner would give (1, 2, 3) and fail.
    glyph.setPixel(0, 11, qRgb(200, 100, 50));
    EXPECT_EQ(ToolIndicatorFace(glyph, Qt::gray), QColor(200, 100, 50));
    // A null image has no corner to read, so the fallback colour is returned.
    EXPECT_EQ(ToolIndicatorFace(QImage(), Qt::gray), QColor(Qt::gray));
    // (30 - 16) / 2 = 7 across and (30 - 12) / 2 = 9 down.
    EXPECT_EQ(ToolIndicatorGlyphPos({30, 30}, {16, 12}), QPoint(7, 9));
}

TEST(ActualSizeModel, TheViewStaysOnThePaper)
{
    const QSize paper(585, 290), client(110, 31);
    struct Case {
        QPoint centre;
        QPoint origin;
    };
    // The origin is the centre less half the client, 55 and 15 in whole numbers, then held between
    // 0 and paper less client. So 300 - 55 = 245 stands, 580 - 55 = 525 is cut to 585 - 110 = 475,
    // and 10 - 55 is raised to 0.
    const Case cases[] = {{{300, 100}, {245, 85}}, {{580, 100}, {475, 85}}, {{10, 5}, {0, 0}},
                          {{584, 289}, {475, 259}}};
    for (const Case &c : cases)
        EXPECT_EQ(ActualSizeOrigin(c.centre, client, paper), c.origin) << c.centre.x();
    // A client larger than the paper would make the upper limit negative; the origin must then be
    // 0.
    EXPECT_EQ(ActualSizeOrigin({10, 10}, {700, 400}, paper), QPoint(0, 0));
    // The extra size is added once to the paper: 585 + 2 and 290 + 2. With false the paper is
    // ignored and the result is 32 x 32.
    EXPECT_EQ(ActualSizeMaximum(true, paper, {2, 2}), QSize(587, 292));
    EXPECT_EQ(ActualSizeMaximum(false, paper, {2, 2}), QSize(32, 32));
}

TEST(ActualSizeModel, TwoNestedBoxesKeepTheWindowStillUntilBothClose)
{
    // Apply(1) counts a box opening and Apply(0) one closing; the result is true when none is left
    // open.
    TModalCounter c;
    EXPECT_FALSE(c.Apply(1));
    EXPECT_FALSE(c.Apply(1));
    EXPECT_FALSE(c.Apply(0));
    EXPECT_TRUE(c.Apply(0));
    EXPECT_TRUE(c.Apply(0)) << "a stray close";
    // This shows that the stray close did not take the count below zero. From -1, an opening would
    // bring it back to 0 and wrongly answer true.
    EXPECT_FALSE(c.Apply(1));
}

// ---- The windows ----

TEST(PaletteBarWindow, ClicksChooseColoursAndTheMarkIsDrawn)
{
    TPaletteBar bar;
    bar.resize(304, 22);
    bar.show();
    std::vector<std::pair<TColorWord, TMouseButton>> clicks;
    // The handler must be in place before the clicks, because Click delivers its events at once.
    bar.OnColorClick = [&](TColorWord c, TMouseButton b, TShiftState) { clicks.push_back({c, b}); };
    // 300 / 19 is cell 15, and 40 / 19 below is cell 2. The button must reach the handler together
    // with the colour.
    Click(&bar, {300, 10});
    Click(&bar, {40, 10}, Qt::RightButton);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], std::make_pair(PaletteIndexWord(15), TMouseButton::mbLeft));
    EXPECT_EQ(clicks[1], std::make_pair(PaletteIndexWord(2), TMouseButton::mbRight));

    // Marking 5 first gives the second call an old mark to wipe out; marking 3 alone would not
    // test that.
    bar.SetMarked(5);
    bar.SetMarked(3);
    EXPECT_EQ(bar.Marked(), 3);
    const QImage shot = bar.grab().toImage();
    const QRect cell3 = PaletteColorRect(3, bar.size()), cell5 = PaletteColorRect(5, bar.size());
    // The mark covers the point 4 pixels in from the cell's top-left corner but not the point 4
    // pixels past its centre, so the two checks on cell 3 tell a mark from a cell painted white
    // all over.
    EXPECT_EQ(QColor(shot.pixel(cell3.topLeft() + QPoint(4, 4))), QColor(Qt::white)) << "the mark";
    EXPECT_EQ(shot.pixel(cell5.topLeft() + QPoint(4, 4)), PalettePixel(5)) << "the old mark is gone";
    EXPECT_EQ(shot.pixel(cell3.center() + QPoint(4, 4)), PalettePixel(3));
    SaveGrab(bar, "palette_bar.png");
}

TEST(ColorWellWindow, ShowsItsColourCrossedOrNot)
{
    TColorWell well;
    well.resize(40, 24);
    well.SetWellColor(PaletteIndexWord(12));
    well.show();
    QImage shot = well.grab().toImage();
    EXPECT_EQ(shot.pixel(20, 12), PalettePixel(12));
    well.SetCrossed(true);
    shot = well.grab().toImage();
    // The cross inverts what is beneath it: the mask flips the three colour bytes and leaves the
    // top byte alone.
    EXPECT_EQ(shot.pixel(20, 12), PalettePixel(12) ^ 0x00FFFFFFu) << "the cross goes through the middle";
    // ColorWellCrossSquare gives a 40 x 24 well a square from x = 8 to 31, so a point at x = 5
    // keeps the plain colour.
    EXPECT_EQ(shot.pixel(5, 12), PalettePixel(12));
    SaveGrab(well, "color_well.png");
}

TEST(ToolIndicatorWindow, ShowsTheGlyphCentredOnItsFace)
{
    // A strip of three 16 x 16 glyphs. The yellow square lies at (4, 4) to (11, 11) within the
    // middle one, so a wrong source offset shows in the result.
    QImage buttons(48, 16, QImage::Format_RGB32);
    buttons.fill(QColor(0, 170, 0));
    // The painter is a temporary that ends with this statement, so the image is no longer being
    // painted when it is handed on.
    QPainter(&buttons).fillRect(QRect(20, 4, 8, 8), QColor(255, 255, 0));
    TToolIndicator indicator;
    indicator.resize(30, 30);
    indicator.SetIndicatorGlyph(buttons, {16, 0}, {16, 16});
    indicator.show();
    const QImage shot = indicator.grab().toImage();
    // The glyph starts at (30 - 16) / 2 = 7, so (3, 3) is bare face, coloured like the glyph's
    // green bottom-left pixel. The point checked next is (6, 6) within the glyph, inside the
    // yellow square.
    EXPECT_EQ(shot.pixel(3, 3), qRgb(0, 170, 0)) << "the face";
    EXPECT_EQ(shot.pixel(7 + 6, 7 + 6), qRgb(255, 255, 0)) << "the glyph, centred";
    SaveGrab(indicator, "tool_indicator.png");
}

// An editor window with a canvas, an ordinary button and a fly-out that holds one enabled and one
// disabled button. The raw pointers are children of the editor, which deletes them when it goes.
class FlyoutWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPaintContext(*ctx);
        InitPaper(paper, {BankWidth, BankHeight});
        editor.resize(500, 300);
        canvas = new TPaintCanvasWidget(&editor);
        canvas->setGeometry(100, 0, 400, 300);
        other = new QToolButton(&editor);
        other->setGeometry(0, 0, 40, 40);
        QObject::connect(other, &QToolButton::clicked, [this] { ++otherClicks; });
        flyout = new TToolFlyout(&editor);
        enabledButton = new QToolButton(flyout);
        enabledButton->setGeometry(2, 2, 30, 30);
        disabledButton = new QToolButton(flyout);
        disabledButton->setGeometry(34, 2, 30, 30);
        disabledButton->setEnabled(false);
        flyout->resize(66, 34);
        editor.show();
        canvas->Canvas().SetPaper(&paper);
        // An active drawing tool gives the canvas test its meaning: a click that got through to
        // the canvas could leave a dot.
        PaintTools().Tool(PixelsTool)->Activate(*ctx);
    }
    // A click through the application, as a person's click arrives.
    void AppClick(QWidget *w, QPoint p)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        // A press re-posted past a closing fly-out arrives before the release.
        QCoreApplication::processEvents();
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &release);
        // Lets whatever the release posted run before the test looks at the windows.
        QCoreApplication::processEvents();
    }

    // The shared services come first, so they are built before the paper and widgets and destroyed
    // after them. The paper likewise outlives the editor, whose canvas points to it.
    TCurrent<TMessageBus>::Scoped bus;
    TCurrent<TPaintTools>::Scoped tools;
    TCurrent<TPaintContext>::Scoped ctx;
    TPaper paper;
    QWidget editor;
    TPaintCanvasWidget *canvas = nullptr;
    QToolButton *other = nullptr;
    TToolFlyout *flyout = nullptr;
    QToolButton *enabledButton = nullptr;
    QToolButton *disabledButton = nullptr;
    int otherClicks = 0;
};

TEST_F(FlyoutWindow, ADisabledButtonKeepsItOpenAnEnabledOneClosesIt)
{
    flyout->PopOut({50, 50});
    ASSERT_EQ(OpenFlyout(), flyout);
    SaveGrab(*flyout, "tool_flyout.png");
    // The disabled button has to come first, since the enabled one closes the fly-out.
    AppClick(disabledButton, {5, 5});
    EXPECT_TRUE(flyout->isVisible());
    AppClick(enabledButton, {5, 5});
    EXPECT_FALSE(flyout->isVisible());
    EXPECT_EQ(OpenFlyout(), nullptr);
}

// The editor's own buttons: a greyed one does not take the release, which then reaches the
// fly-out itself; the fly-out stays open all the same.
TEST_F(FlyoutWindow, AGreyedGlyphButtonKeepsItOpen)
{
    auto *greyed = new TGlyphButton(flyout);
    greyed->setGeometry(34, 2, 30, 30);
    greyed->setEnabled(false);
    int clicks = 0;
    greyed->OnClick = [&clicks] { ++clicks; };
    // The plain disabled button has the same place as the greyed one, so it is hidden to leave one
    // button there.
    disabledButton->hide();
    flyout->PopOut({50, 50});
    AppClick(greyed, {5, 5});
    EXPECT_TRUE(flyout->isVisible());
    EXPECT_EQ(clicks, 0);
    AppClick(enabledButton, {5, 5});
    EXPECT_FALSE(flyout->isVisible());
}

TEST_F(FlyoutWindow, AClickOnTheCanvasClosesItWithoutDrawingAndAnotherButtonStillGetsItsClick)
{
    flyout->PopOut({50, 50});
    // A full copy, taken before the click, to compare pixel by pixel afterwards.
    const TRaster before = paper.Picture;
    AppClick(canvas->viewport(), {20, 20});
    EXPECT_FALSE(flyout->isVisible());
    EXPECT_EQ(paper.Picture, before) << "no dot";

    // The click on the canvas closed the fly-out, so it is opened again. This time the click has
    // to do two things: close the fly-out and reach the button exactly once.
    flyout->PopOut({50, 50});
    AppClick(other, {10, 10});
    EXPECT_FALSE(flyout->isVisible());
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(FlyoutWindow, OnlyOneFlyoutIsOpen)
{
    // Although it has a parent, this fly-out lives on the stack. It is destroyed first, at the end
    // of the test, and Qt then takes it off the editor's list of children, so it is not deleted
    // twice.
    TToolFlyout second(&editor);
    second.resize(40, 20);
    flyout->PopOut({10, 10});
    second.PopOut({30, 30});
    EXPECT_FALSE(flyout->isVisible());
    EXPECT_EQ(OpenFlyout(), &second);
}

// A bank paper on a canvas without a window.
class ActualSizeWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPaintContext(*ctx);
        InitPaper(paper, {BankWidth, BankHeight});
        // The paper is not set here; a test calls SetPaper itself, after it has prepared the
        // picture.
        canvas.Resize(300, 200);
    }

    TCurrent<TMessageBus>::Scoped bus;
    TCurrent<TPaintTools>::Scoped tools;
    TCurrent<TPaintContext>::Scoped ctx;
    TPaper paper;
    // Declared after the paper it points to, so it is destroyed before it.
    TPaintCanvas canvas;
};

// The window has a frame of its own: its edges resize it, no smaller than 32 x 32 and no larger
// than the paper with the frame; its inside moves it.
TEST_F(ActualSizeWindow, ItsFrameResizesItWithinItsLimits)
{
    canvas.SetPaper(&paper);
    std::unique_ptr<TActualSizeForm> form(ShowActualSizeWindow(nullptr, &canvas, QRect(20, 20, 120, 60)));
    // The global position is worked out at the moment of sending, so it takes in any move or
    // resize caused by the event before.
    auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(p), form->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &e);
    };
    auto drag = [&](QPoint from, QPoint by) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
    };
    // Column 119 is the last of a window 120 wide, and 120 + 40 gives 160.
    drag({119, 30}, {40, 0}); // the right edge
    EXPECT_EQ(form->size(), QSize(160, 60));
    drag({80, 59}, {0, 1000}); // the bottom edge, far down
    EXPECT_EQ(form->height(), BankHeight + 8) << "the paper and the frame at most";
    drag({0, 0}, {500, 500}); // the top-left corner, past the other side
    EXPECT_EQ(form->size(), QSize(32, 32));
    // Read after the corner drag, which may itself have moved the window.
    const QPoint at = form->pos();
    // (16, 16) is the middle of the 32 x 32 window, clear of its edges, so the drag moves the
    // window and leaves its size alone.
    drag({16, 16}, {10, 5}); // the inside
    EXPECT_EQ(form->pos(), at + QPoint(10, 5));
    EXPECT_EQ(form->size(), QSize(32, 32));
    form->resize(120, 60);
    SaveGrab(*form, "actual_size_window.png");
}

TEST_F(ActualSizeWindow, FollowsThePointerAndThePaperAndKeepsStillUnderBoxes)
{
    // Blocks of 39 x 29 pixels in changing colours, so that a view taken from the wrong place is
    // likely to show the wrong colour.
    for (int x = 0; x < BankWidth; ++x)
        for (int y = 0; y < BankHeight; ++y)
            paper.Picture.setPixel(x, y, PalettePixel((x / 39 + y / 29) % 16));
    canvas.SetPaper(&paper);
    canvas.SetZoom(4);
    TActualSizeForm *form = ShowActualSizeWindow(nullptr, &canvas, QRect(20, 20, 120, 60));
    std::unique_ptr<TActualSizeForm> owned(form);
    EXPECT_EQ(canvas.ActualSizeWindow, form);

    // The picture inside the window's frame of 4 pixels: 112 x 52.
    constexpr int frame = 4;
    // Mouse positions are in canvas pixels. At zoom 4 with no scrolling, 400 and 160 are paper
    // pixel (100, 40).
    canvas.MouseMove(4 * 100, 4 * 40, 0);
    EXPECT_EQ(form->Centre(), QPoint(100, 40));
    EXPECT_EQ(form->Origin(), QPoint(100 - 56, 40 - 26));
    // Near the right end the view shows the last columns.
    SendBusMessage(form, PM_TRACKPOINT, 0, PackPaperPoint(580, 280));
    // Centring on (580, 280) would start the view at (524, 254); it is held to the paper's size
    // less the view's. The view's last pixel, (111, 51), then shows the paper's last, (584, 289).
    EXPECT_EQ(form->Origin(), QPoint(BankWidth - 112, BankHeight - 52));
    QImage shot = form->grab().toImage();
    EXPECT_EQ(shot.pixel(frame + 111, frame + 51), paper.Picture.pixel(584, 289));
    SaveGrab(*form, "actual_size_form.png");

    // A step of the canvas shows at once.
    PaintTools().Tool(PixelsTool)->Activate(*ctx);
    SetForeColor(*ctx, PaletteIndexWord(15));
    canvas.MouseDown(TMouseButton::mbLeft, 4 * 40, 4 * 40, ssLeft);
    canvas.MouseUp(TMouseButton::mbLeft, 4 * 40, 4 * 40, 0);
    SendBusMessage(form, PM_TRACKPOINT, 0, PackPaperPoint(40, 40));
    shot = form->grab().toImage();
    // Centred on (40, 40), the origin is (0, 14): 40 - 56 is raised to 0 and 40 - 26 = 14. The dot
    // is therefore at (44, 30) in the window, frame included.
    EXPECT_EQ(shot.pixel(frame + 40 - form->Origin().x(), frame + 40 - form->Origin().y()), PalettePixel(15));

    BroadcastToThreadWindows(PM_MODALBOX, 1, 0);
    BroadcastToThreadWindows(PM_MODALBOX, 1, 0);
    // Two boxes opened and one closed leaves one open, so the window must still be disabled; the
    // next close enables it.
    BroadcastToThreadWindows(PM_MODALBOX, 0, 0);
    EXPECT_FALSE(form->isEnabled());
    BroadcastToThreadWindows(PM_MODALBOX, 0, 0);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->maximumSize(), QSize(BankWidth + 2 * frame, BankHeight + 2 * frame));
}

} // namespace
