// The selection and text frames driven by scripted mouse input on a canvas without a window:
// bands, moves, stamps, copies by the other button, Escape, rotations and flips, transparency,
// the clipboard, and texts measured with fixed metrics.
#include <QClipboard>
#include <QGuiApplication>

#include "paint/frame_tools.h"
#include "paint/paint_fixture.h"
#include "paint/paint_messages.h"
#include "platform/codepage.h"
#include "platform/key_codes.h"
#include "support/fixed_measure.h"

using namespace tamrie;
using namespace tamrie::test;

namespace {

// QRect counts its right and bottom edges as inside, so the box {10, 10, 10, 10} covers columns
// and rows 10 to 19. The box is not cut to the paper; the caller must keep it inside.
void FillBox(TPaper &paper, const QRect &r, int colour)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            paper.Picture.setPixel(x, y, Colour(colour));
}

bool AllOf(const TPaper &paper, const QRect &r, int colour)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!SameColour(paper.Picture.pixel(x, y), Colour(colour)))
                return false;
    return true;
}

// Each test starts with background colour 3 and a square of colour 12 on paper that is otherwise
// 0. Three different colours tell the lifted picture, the hole it leaves and untouched paper
// apart.
class Selection : public PaintFixture {
protected:
    void SetUp() override
    {
        PaintFixture::SetUp();
        Use(SelectionTool);
        SetBackColor(ctx(), PaletteIndexWord(3));
        FillBox(paper, square, 12);
    }
    TSelectionTool &Sel() { return *static_cast<TSelectionTool *>(Tool(SelectionTool)); }
    // The end point is not part of the frame: (10, 10) to (20, 20) gives 10 by 10 pixels, the last
    // at 19.
    void Select(QPoint from, QPoint to) { Drag({from, to}); }
    QRect Frame() { return QRect(ctx().ShapeLeft, ctx().ShapeTop, ctx().ShapeWidth, ctx().ShapeHeight); }
    bool HasFrame() { return Sel().HasFrame(ctx()); }

    const QRect square{10, 10, 10, 10};
};

TEST_F(Selection, ABandInEitherDirectionGivesTheSameFrameAndIsHeldToThePaper)
{
    struct Case {
        QPoint from, to;
        QRect frame;
    };
    // The first three bands span the same rectangle from different corners. The last is 25 by 18
    // as drawn, and 10 by 10 of it lies on the 40 by 30 paper.
    const Case cases[] = {
        {{5, 5}, {15, 12}, {5, 5, 10, 7}},
        {{15, 12}, {5, 5}, {5, 5, 10, 7}},
        {{15, 5}, {5, 12}, {5, 5, 10, 7}},
        {{30, 20}, {55, 38}, {30, 20, 10, 10}},
    };
    for (const Case &c : cases) {
        Select(c.from, c.to);
        EXPECT_TRUE(HasFrame()) << c.from.x() << "," << c.from.y();
        EXPECT_EQ(Frame(), c.frame) << c.from.x() << "," << c.from.y();
        EXPECT_EQ(ctx().FrameOrigin, c.frame.topLeft());
        // A new band drops the frame; its picture stays where it is.
        Drag({{1, 28}, {1, 28}});
        EXPECT_FALSE(HasFrame());
    }
    // The first three frames overlap the square, so lifting and dropping them unmoved has to give
    // those pixels back.
    EXPECT_TRUE(AllOf(paper, square, 12));
}

// The drag takes the frame 10 pixels to the right. The place it leaves gets colour 3, but what it
// covers is kept: Escape brings the 0 back there and the square back to where it was lifted.
TEST_F(Selection, AMoveLeavesTheBackgroundColourAndEscapePutsThePictureBack)
{
    Select({10, 10}, {20, 20});
    ASSERT_EQ(Frame(), square);
    Drag({{15, 15}, {20, 15}, {25, 15}});
    EXPECT_TRUE(AllOf(paper, square, 3));
    EXPECT_TRUE(AllOf(paper, QRect(20, 10, 10, 10), 12));
    EXPECT_EQ(Frame(), QRect(20, 10, 10, 10));
    EXPECT_TRUE(canvas->Modified);

    uint16_t key = VK_ESCAPE;
    canvas->SendKey(key, 0);
    EXPECT_FALSE(HasFrame());
    EXPECT_TRUE(AllOf(paper, square, 12));
    EXPECT_TRUE(AllOf(paper, QRect(20, 10, 10, 10), 0));
}

// The right button drags a copy and leaves the original. Because the mouse moved, the release is
// not a click and opens no popup.
TEST_F(Selection, TheOtherButtonCopiesAndHeldDuringAMoveStampsEveryStep)
{
    Select({10, 10}, {20, 20});
    Down(15, 15, TMouseButton::mbRight);
    Move(25, 15, ssRight);
    Up(25, 15, TMouseButton::mbRight);
    EXPECT_TRUE(AllOf(paper, square, 12)) << "the first picture stays";
    EXPECT_TRUE(AllOf(paper, QRect(20, 10, 10, 10), 12));
    EXPECT_TRUE(port.popups.empty());

    Drag({{1, 1}, {1, 1}});
    FillBox(paper, QRect(0, 0, 40, 30), 0);
    FillBox(paper, square, 12);
    Select({10, 10}, {20, 20});
    Down(15, 15);
    // The press is 5 pixels inside the left edge, so the mouse at 18, 21 and 24 puts the frame at
    // 13, 16 and 19. Its last column is then 28, which makes the filled run 19 wide and leaves
    // column 29 at 0.
    Move(18, 15, ssLeft | ssRight);
    Move(21, 15, ssLeft | ssRight);
    Move(24, 15, ssLeft);
    Up(24, 15);
    // Copies at 10 (the start), 13 and 16 stay; the frame went on to 19.
    EXPECT_TRUE(AllOf(paper, QRect(10, 10, 19, 10), 12));
    EXPECT_TRUE(AllOf(paper, QRect(29, 10, 5, 10), 0));
}

// A right press and release on one spot asks for a popup. Inside the frame the frame stays; at
// (35, 25), outside it, the frame is dropped with its picture in place and the popup still comes.
TEST_F(Selection, ARightClickInsideOpensThePopupAndOutsideDropsTheFrameFirst)
{
    Select({10, 10}, {20, 20});
    port.cursor = {15, 15};
    Down(15, 15, TMouseButton::mbRight);
    Up(15, 15, TMouseButton::mbRight);
    // The request for the popup is a posted message, so it must be delivered before the popups are
    // counted.
    MessageBus().DeliverPosted();
    ASSERT_EQ(port.popups.size(), 1u);
    EXPECT_EQ(port.popups[0].first, 0);
    EXPECT_TRUE(HasFrame());

    port.cursor = {35, 25};
    Down(35, 25, TMouseButton::mbRight);
    Up(35, 25, TMouseButton::mbRight);
    MessageBus().DeliverPosted();
    ASSERT_EQ(port.popups.size(), 2u);
    EXPECT_EQ(port.popups[1].second, PackPaperPoint(35, 25));
    EXPECT_FALSE(HasFrame());
    EXPECT_TRUE(AllOf(paper, square, 12));
}

// The dragged side follows the mouse position, not the distance moved: at x 30 the width is 30 -
// 10 = 20, although the mouse travelled 11 pixels from 19.
TEST_F(Selection, AnEdgeDragResizesThePictureInTheFrame)
{
    Select({10, 10}, {20, 20});
    // The right edge, 1 pixel inside it.
    Drag({{19, 15}, {25, 15}, {30, 15}});
    EXPECT_EQ(Frame(), QRect(10, 10, 20, 10));
    EXPECT_TRUE(AllOf(paper, QRect(10, 10, 20, 10), 12));
    EXPECT_EQ(ctx().FrameOrigin, QPoint(-1, -1));
}

TEST_F(Selection, TwoTurnsClockwiseGiveThePictureUpsideDownLikeAFlipBothWays)
{
    // An asymmetric picture: a column and a dot.
    FillBox(paper, QRect(5, 5, 1, 7), 9);
    paper.Picture.setPixel(12, 6, Colour(14));
    const TRaster before = paper.Picture;
    Select({5, 5}, {15, 12});
    canvas->RotateSelection(true);
    // One turn swaps width and height and keeps the top left corner. The upright frame reaches
    // down to row 14 and for a while covers part of the square.
    EXPECT_EQ(Frame(), QRect(5, 5, 7, 10));
    canvas->RotateSelection(true);
    EXPECT_EQ(Frame(), QRect(5, 5, 10, 7));
    // After two turns the pixel at offset (x, y) comes from (9 - x, 6 - y). The dot at (12, 6) has
    // offset (7, 1), so it lands at offset (2, 5), which is (7, 10) on the paper.
    const TRaster turned = paper.Picture;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_TRUE(SameColour(turned.pixel(5 + x, 5 + y), before.pixel(5 + 9 - x, 5 + 6 - y))) << x << "," << y;

    canvas->RotateSelection(false);
    canvas->RotateSelection(false);
    // Whole pictures are compared, so this also proves that the part of the square under the
    // upright frame came back.
    EXPECT_EQ(paper.Picture, before);
    canvas->FlipSelection(true, true);
    EXPECT_EQ(paper.Picture, turned);
}

TEST_F(Selection, ATransparentFrameLetsThePictureShowThroughItsBackgroundPixels)
{
    // Pixels of the background colour are the see-through ones, so it is set to the colour of the
    // hole.
    SetBackColor(ctx(), PaletteIndexWord(0));
    FillBox(paper, QRect(14, 14, 2, 2), 0); // a hole of the background colour
    FillBox(paper, QRect(25, 10, 5, 10), 9);
    Select({10, 10}, {20, 20});
    canvas->SetFrameTransparent(true);
    // The hole moves to columns 24 and 25, and the stripe of colour 9 starts at 25. Row 14
    // therefore shows blank paper at 24, the stripe at 25 and the square's own colour at 26.
    Drag({{15, 15}, {25, 15}});
    EXPECT_TRUE(SameColour(paper.Picture.pixel(25, 14), Colour(9))) << "seen through the hole";
    EXPECT_TRUE(SameColour(paper.Picture.pixel(24, 14), Colour(0)));
    EXPECT_TRUE(SameColour(paper.Picture.pixel(26, 14), Colour(12)));

    canvas->SetFrameTransparent(false);
    EXPECT_TRUE(SameColour(paper.Picture.pixel(25, 14), Colour(0)));
}

TEST_F(Selection, ACopiedPictureIsAStandardImageAndPastesAsAFrameAtTheTopLeft)
{
    Select({10, 10}, {20, 20});
    ASSERT_TRUE(canvas->CanCopy());
    canvas->CopyToClipboard();
    const QImage image = QGuiApplication::clipboard()->image();
    ASSERT_EQ(image.size(), QSize(10, 10));
    EXPECT_TRUE(SameColour(image.pixel(4, 4), Colour(12)));

    // Once the selection is deleted, the paste can take its picture only from the clipboard.
    canvas->DeleteSelection();
    EXPECT_TRUE(AllOf(paper, square, 3));
    ASSERT_TRUE(canvas->CanPasteAny());
    canvas->PasteFromClipboard();
    EXPECT_EQ(Frame(), QRect(0, 0, 10, 10));
    EXPECT_TRUE(AllOf(paper, QRect(0, 0, 10, 10), 12));
    EXPECT_EQ(ctx().FrameOrigin, QPoint(-1, -1));
}

TEST_F(Selection, PastingWithTheFreehandToolSwitchesToTheSelection)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 0));
    QGuiApplication::clipboard()->setImage(image);
    Use(FreehandTool);
    // The canvas hands over the tool that the paste needs, and the handler activates it before the
    // frame is looked at.
    canvas->OnToolChange = [this](TPaintCanvas &, TPaintTool *tool) { tool->Activate(ctx()); };
    canvas->PasteFromClipboard();
    EXPECT_EQ(ctx().Tool, Tool(SelectionTool));
    EXPECT_EQ(Frame(), QRect(0, 0, 4, 3));
    EXPECT_TRUE(AllOf(paper, QRect(0, 0, 4, 3), 14));
}

// The copy shows the paper as if nothing floated: 3 where the picture was lifted and 0 under its
// present place. Making it must change neither the paper nor the frame.
TEST_F(Selection, TheUndoCopyLeavesTheFloatingPictureOut)
{
    Select({10, 10}, {20, 20});
    Drag({{15, 15}, {25, 15}});
    TPaper copy;
    ASSERT_TRUE(canvas->CopyPaperTo(copy));
    EXPECT_TRUE(AllOf(copy, QRect(10, 10, 10, 10), 3));
    EXPECT_TRUE(AllOf(copy, QRect(20, 10, 10, 10), 0));
    EXPECT_TRUE(AllOf(paper, QRect(20, 10, 10, 10), 12)) << "the paper keeps it";
    EXPECT_TRUE(HasFrame());
}

TEST_F(Selection, TheUndoCopyLeavesOutTheFrameOfASelectionSuspendedByTheZoomTool)
{
    Select({10, 10}, {20, 20});
    Drag({{15, 15}, {25, 15}});
    // The selection tool is no longer the active one, yet its floating picture has to be found and
    // left out of the copy.
    Use(ZoomTool);
    TPaper copy;
    ASSERT_TRUE(canvas->CopyPaperTo(copy));
    EXPECT_TRUE(AllOf(copy, QRect(20, 10, 10, 10), 0));
    Use(SelectionTool);
    EXPECT_TRUE(HasFrame()) << "back from the zoom tool, the frame is still there";
    EXPECT_TRUE(AllOf(paper, QRect(20, 10, 10, 10), 12));
}

TEST_F(Selection, TheCursorShowsWhatADragWouldDo)
{
    Select({10, 10}, {30, 25});
    struct Case {
        QPoint at;
        int16_t cursor;
    };
    // The frame covers columns 10 to 29 and rows 10 to 24. The points are its middle, three
    // corners, the left and top edges, and a spot outside; the two opposite corners share a
    // cursor.
    const Case cases[] = {
        {{20, 17}, -22}, {{10, 10}, -8}, {{29, 24}, -8}, {{29, 10}, -6},
        {{10, 17}, -9},  {{20, 10}, -7}, {{36, 17}, 109},
    };
    for (const Case &c : cases)
        EXPECT_EQ(canvas->CursorAt(c.at.x(), c.at.y()), c.cursor) << c.at.x() << "," << c.at.y();
}

TEST_F(Selection, ASecondButtonCancelsABandButNotAMove)
{
    Down(5, 5);
    Move(15, 15, ssLeft);
    // The right press ends the band at once, so the left release after it finds nothing to finish.
    Down(15, 15, TMouseButton::mbRight);
    Up(15, 15);
    EXPECT_FALSE(HasFrame());
    EXPECT_FALSE(canvas->ButtonDown());

    Select({10, 10}, {20, 20});
    Down(15, 15);
    Move(18, 15, ssLeft);
    Down(18, 15, TMouseButton::mbRight);
    EXPECT_TRUE(canvas->ButtonDown()) << "the move goes on";
    // ssLeft says that the left button is still down, so the move carries on to x 25, 10 pixels
    // from where it began.
    Up(18, 15, TMouseButton::mbRight, ssLeft);
    Move(25, 15, ssLeft);
    Up(25, 15);
    EXPECT_EQ(Frame(), QRect(20, 10, 10, 10));
}

TEST_F(Selection, SelectingARectangleLiftsThatPartHeldToThePaper)
{
    canvas->SelectRect(QRect(-5, -5, 100, 100));
    EXPECT_EQ(Frame(), QRect(0, 0, 40, 30));
    EXPECT_EQ(ctx().FrameOrigin, QPoint(0, 0));
    canvas->DeleteSelection();
    EXPECT_TRUE(AllOf(paper, QRect(0, 0, 40, 30), 3));
}

TEST_F(Selection, AnotherPaperTakesTheFloatingPictureAlong)
{
    Select({10, 10}, {20, 20});
    Drag({{15, 15}, {25, 15}});
    TPaper second;
    InitPaper(second, {40, 30});
    canvas->SetPaper(&second);
    EXPECT_TRUE(AllOf(paper, QRect(20, 10, 10, 10), 0)) << "the old paper without it";
    EXPECT_TRUE(AllOf(second, QRect(20, 10, 10, 10), 12));
    Drag({{25, 15}, {30, 15}});
    // Moved by 5, the frame uncovers columns 20 to 24, which must show the second paper's own 0.
    EXPECT_TRUE(AllOf(second, QRect(20, 10, 5, 10), 0));
    EXPECT_TRUE(AllOf(paper, QRect(20, 10, 10, 10), 0));
    // The second paper ends with this test but the canvas belongs to the fixture, so the canvas
    // gets the fixture's paper back first.
    canvas->SetPaper(&paper);
}

TEST_F(Selection, WithTheItemGridOnAFrameIsNotHeldToTheItem)
{
    // With cells of 39 by 29, the last column (39) and last row (29) of this box lie in
    // neighbouring items. A frame held to one item would be 9 by 9.
    canvas->SetItemCell({39, 29});
    FillBox(paper, QRect(30, 20, 10, 10), 12);
    Move(31, 21);
    Select({30, 20}, {40, 30});
    EXPECT_EQ(Frame(), QRect(30, 20, 10, 10)) << "past the item's edge at 39";
    Drag({{35, 25}, {30, 20}});
    EXPECT_TRUE(AllOf(paper, QRect(25, 15, 10, 10), 12)) << "moved across the item's edge";
}

// ---- Text ----

struct ScriptedTextDialog : TTextToolDialogs {
    // The call and the size are noted before ok is looked at, so a cancelled dialog can be checked
    // too. On cancel the text is left untouched.
    bool Execute(ShortString &text, int, QSize size, TFontSpec &) override
    {
        ++calls;
        lastSize = size;
        if (!ok)
            return false;
        text = answer;
        return true;
    }
    bool ok = true;
    ShortString answer{"Hi"};
    int calls = 0;
    QSize lastSize;
};

class Text : public PaintFixture {
protected:
    void SetUp() override
    {
        measure->override = &fixed;
        PaintFixture::SetUp();
        Use(TextTool);
        SetForeColor(ctx(), PaletteIndexWord(14));
    }
    TTextTool &TextTool_() { return *static_cast<TTextTool *>(Tool(TextTool)); }
    bool HasFrame() { return TextTool_().HasFrame(ctx()); }
    QRect Frame() { return QRect(ctx().ShapeLeft, ctx().ShapeTop, ctx().ShapeWidth, ctx().ShapeHeight); }

    FixedMeasure fixed;
    // Declared after fixed, which it points to: members are destroyed in reverse order, so the
    // pointer goes first. The dialog and its slot below follow the same order.
    TCurrent<TTextMeasureState>::Scoped measure;
    ScriptedTextDialog dialog;
    TextToolDialogSlot::Scoped installDialog{dialog};
};

TEST_F(Text, MeasureWrapsAtWordsAndHoldsTheSizeToTheLargestFrame)
{
    struct Case {
        const char *text;
        int limit;
        QSize size;
    };
    const std::string word195(195, 'w'), word200(200, 'w');
    std::string lines40;
    for (int i = 0; i < 40; ++i)
        lines40 += "a\n";
    // The text "aaa bbb" takes 7 x 6 = 42, so it fits into 48, where cc would make 60 and wraps. A
    // single word is not broken: 195 letters run past the limit to 1170. That is the largest
    // width, twice 585, so 200 letters (1200) are held to it, and 40 lines (640) are held to 580,
    // twice 290.
    const Case cases[] = {
        {"", 585, {0, 0}},
        {"abc", 585, {18, 16}},
        {"aaa bbb", 585, {42, 16}},
        {"aaa bbb", 30, {18, 32}},
        {"aaa bbb cc", 48, {42, 32}},
        {"one\r\ntwo", 585, {18, 32}},
        {word195.c_str(), 585, {1170, 16}},
        {word200.c_str(), 585, {1170, 16}},
        {lines40.c_str(), 585, {6, 580}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MeasureText(ShortString(c.text), ctx().Font, {c.limit, 290}), c.size) << c.text;
}

TEST_F(Text, AClickThenCancelLeavesNoFrameAndNothingDrawn)
{
    dialog.ok = false;
    const TRaster before = paper.Picture;
    Drag({{5, 5}, {5, 5}});
    EXPECT_EQ(dialog.calls, 1);
    EXPECT_EQ(dialog.lastSize, QSize(195, 97));
    EXPECT_FALSE(HasFrame());
    EXPECT_EQ(paper.Picture, before);
}

TEST_F(Text, AClickWritesTheTextInAFrameOfItsMeasuredSize)
{
    Drag({{5, 5}, {5, 5}});
    ASSERT_TRUE(HasFrame());
    EXPECT_EQ(Frame(), QRect(5, 5, 12, 16));
    EXPECT_EQ(ctx().FrameText.str(), "Hi");
    // Only the foreground colour is drawn, and only inside the frame.
    const auto painted = Painted();
    // Without this check a text that drew nothing would pass the loop.
    EXPECT_FALSE(painted.empty());
    for (auto [x, y] : painted) {
        EXPECT_TRUE(Frame().contains(x, y)) << x << "," << y;
        EXPECT_TRUE(SameColour(paper.Picture.pixel(x, y), Colour(14)));
    }
}

TEST_F(Text, MovingTheTextRestoresThePictureUnderItsOldPlace)
{
    FillBox(paper, QRect(0, 0, 40, 30), 9);
    Drag({{5, 5}, {5, 5}});
    ASSERT_TRUE(HasFrame());
    // The press is inside the text, so this moves it by (10, 2). The loop stops before column 15,
    // because the frame at its new place still covers the old columns 15 and 16.
    Drag({{10, 12}, {20, 14}});
    EXPECT_EQ(Frame(), QRect(15, 7, 12, 16));
    // No hole where the text was: the picture shows again.
    for (int y = 5; y < 21; ++y)
        for (int x = 5; x < 15; ++x)
            ASSERT_TRUE(SameColour(paper.Picture.pixel(x, y), Colour(9))) << x << "," << y;
}

TEST_F(Text, ASecondClickBesideTheTextLeavesItAndStartsNothing)
{
    Drag({{5, 5}, {5, 5}});
    const TRaster withText = paper.Picture;
    // This click is outside the frame and is used up by dropping the text, which stays in the
    // picture; the dialog is not asked again.
    Drag({{30, 25}, {30, 25}});
    EXPECT_EQ(dialog.calls, 1);
    EXPECT_FALSE(HasFrame());
    EXPECT_EQ(paper.Picture, withText);
}

TEST_F(Text, APastedTextKeepsItsFirst255CharactersAndCopiesAsText)
{
    QGuiApplication::clipboard()->setText(QString(300, QLatin1Char('a')));
    ASSERT_TRUE(canvas->CanPasteAny());
    canvas->PasteFromClipboard();
    // A ShortString holds at most 255 characters, so 45 of the 300 are cut off.
    EXPECT_EQ(ctx().FrameText.size(), 255);
    EXPECT_TRUE(HasFrame());
    EXPECT_EQ(Frame().topLeft(), QPoint(0, 0));

    ctx().FrameText = ToShortString(QStringLiteral("Ala ma kota"));
    canvas->CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Ala ma kota"));
}

TEST_F(Text, PropertiesChangeTheTextInPlace)
{
    Drag({{5, 5}, {5, 5}});
    dialog.answer = ShortString("Hello");
    // The dialog is given the present frame size. The new text is measured afresh, 5 x 6 = 30
    // wide, and the top left corner stays.
    canvas->EditProperties();
    EXPECT_EQ(dialog.lastSize, QSize(12, 16));
    EXPECT_EQ(Frame(), QRect(5, 5, 30, 16));
    EXPECT_EQ(ctx().FrameText.str(), "Hello");
}

} // namespace
