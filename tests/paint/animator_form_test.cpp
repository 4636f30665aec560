/*
 * Drives the animator window and its two kinds of chooser through their public buttons, boxes and
 * mouse events, then checks the sequence held by the form's model, the text shown and the pixels
 * of the preview. A chooser runs a loop of its own inside the click or call that opens it, so its
 * input is queued beforehand as a list of steps in a DragScript. Preview tests share a fake clock:
 * time moves when the test advances it, and the form acts on it at the next TimerStep or IdlePump.
 * Small fixtures supply a picture with known colours, a listener for the requests sent to the
 * editor, and a ready two-item sequence.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QKeyEvent>
#include <QToolButton>
#include <optional>

#include "core/paper.h"
#include "paint/animator_chooser_form.h"
#include "paint/animator_form.h"
#include "paint/animator_preview_widget.h"
#include "paint/paint_context.h"
#include "paint/paint_messages.h"
#include "platform/message_bus.h"
#include "platform/palette.h"
#include "support/drag_script.h"
#include "support/fake_clock.h"
#include "support/keep_grab.h"
#include "support/scripted_host.h"

namespace tamrie::test {
namespace {

using P = TAnimatorParam;

// Acts as a user who types a value and leaves the box. QLineEdit::setText does not emit
// textEdited, and nothing here moves the focus, so both signals are emitted by hand, in the order
// real typing gives.
void Type(QLineEdit *box, const QString &text)
{
    box->setText(text);
    emit box->textEdited(text);
    emit box->editingFinished();
}

// A mouse event at a client point of the open chooser.
void ToChooser(QEvent::Type type, QPoint at)
{
    // The chooser is looked up at the moment of the event, because it exists only while its loop
    // runs. The ASSERT leaves just this helper: the calling step carries on, with the failure
    // recorded.
    TAnimatorChooserForm *chooser = TAnimatorChooserForm::Active();
    ASSERT_NE(chooser, nullptr);
    // A move carries no held button, so the chooser sees it as hovering and not as a drag.
    QMouseEvent event(type, QPointF(at), QPointF(chooser->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(chooser, &event);
}

// Steps for the chooser's loop: the pointer moves to each point and presses there.
std::vector<std::function<void()>> Presses(const std::vector<QPoint> &points, const QString &grab = {})
{
    // The steps run later, inside the chooser's loop, when the caller's temporary point list may
    // be gone. That is why each lambda holds its own copy of the point or of the file name.
    std::vector<std::function<void()>> steps;
    for (size_t i = 0; i < points.size(); ++i) {
        const QPoint at = points[i];
        steps.push_back([at] { ToChooser(QEvent::MouseMove, at); });
        // The picture is taken between the last move and the last press: the earlier picks are
        // made, the pointer hovers over the final point and the chooser is still open.
        if (i + 1 == points.size() && !grab.isEmpty())
            steps.push_back([grab] { KeepGrab(*TAnimatorChooserForm::Active(), grab); });
        steps.push_back([at] { ToChooser(QEvent::MouseButtonPress, at); });
    }
    return steps;
}

// The half-size chooser point inside item n.
QPoint ItemPoint(int n) { return ItemRectangle(n, 2).center(); }

// A bank picture with item 1 red and item 2 blue on black; the editor's paint context over it.
struct PaperFixture {
    // Items are cells of 39 x 29 pixels, so item 1 covers x 39 to 77 and item 2 covers x 78 to
    // 116, both in rows 0 to 28.
    PaperFixture()
    {
        paper.Picture.fill(PalettePixel(0));
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 39; ++x) {
                paper.Picture.setPixel(39 + x, y, PalettePixel(12));
                paper.Picture.setPixel(78 + x, y, PalettePixel(9));
            }
        // The context points at this object's own paper, so a copied fixture would still refer to
        // the paper of the one it was copied from.
        context.Paper = &paper;
    }
    TPaper paper;
    TPaintContext context;
};

// Records the editor's requests to show an area.
class ShowAreaListener : public TBusWindow {
public:
    TMsgParam HandleBusMessage(uint32_t msg, TMsgParam wParam, TMsgParam lParam) override
    {
        if (msg == PM_SHOWAREA) {
            zoom = static_cast<int>(wParam);
            // The message carries a pointer to the record, so its content is copied here for the
            // test to read after the message is over.
            record = *ParamPointer<TShowAreaRecord>(lParam);
            ++count;
        }
        return 0;
    }
    int count = 0;
    int zoom = 0;
    TShowAreaRecord record;
};

// Goes through the form as a user would and checks the result handed to the Use callback, so that
// buttons, boxes, model and callback are covered in one pass.
TEST(AnimatorForm, TheButtonsAndBoxesComposeTheSequenceThatUseHandsOver)
{
    ScriptedHost host;
    TScopedHost hostScope(host);
    PaperFixture f;
    TAnimatorForm form;
    form.SetPaintContext(&f.context);
    std::optional<TSequence> used;
    // Use stays disabled until somebody is there to receive the sequence.
    EXPECT_FALSE(form.UseButton()->isEnabled());
    form.SetUseCallback([&](const TSequence &s) { used = s; });
    EXPECT_TRUE(form.UseButton()->isEnabled());
    {
        // The script has to exist before the click, because the click returns only after the
        // chooser's loop has ended with the second pick.
        DragScript script(Presses({ItemPoint(3), ItemPoint(8)}));
        form.ChooseButton()->click();
        EXPECT_TRUE(script.done());
    }
    Type(form.Box(P::Duration), QStringLiteral("1500"));
    form.TransferButton(1)->click();
    form.PingPongButton()->click();
    form.TransferButton(3)->click();
    // Start X is switched to cells before its value is typed. The 2 is therefore read as two cells
    // and stored as 2 * 39 = 78 pixels; typed first, it would have meant 2 pixels.
    form.UnitButton(0, true)->click();
    Type(form.Box(P::StartX), QStringLiteral("2"));
    Type(form.Box(P::PlaySteps), QStringLiteral("-12"));
    form.TransferButton(5)->click();
    form.resize(form.sizeHint());
    tamrie::test::KeepGrab(form, QStringLiteral("anim_animator.png"));
    form.UseButton()->click();
    ASSERT_TRUE(used.has_value());
    EXPECT_EQ(used->FirstItem, 3);
    EXPECT_EQ(used->LastItem, 8);
    EXPECT_EQ(used->Duration, 1500);
    EXPECT_TRUE(used->PingPong);
    EXPECT_EQ(used->StartX, 78);
    EXPECT_TRUE(used->StartXInCells);
    // The typed -12 is split into a positive count and the Backwards flag.
    EXPECT_EQ(used->PlaySteps, 12);
    EXPECT_TRUE(used->Backwards);
    // Transfer buttons 1, 3 and 5 set bits 2, 8 and 32, that is 1 shifted by the button's number.
    // Bit 0 is set without a click on its button here, and 0x400 is bit 10, which goes with start
    // X being in cells.
    EXPECT_EQ(used->Transfer, 1u | 2 | 8 | 32 | 0x400);
}

// Every box has its up-down arrows; a key that can stand in no box beeps and Enter takes the
// value and selects it.
TEST(AnimatorForm, BoxesHaveArrowsRefuseOtherKeysWithABeepAndEnterSelects)
{
    ScriptedHost host;
    TScopedHost hostScope(host);
    PaperFixture f;
    TAnimatorForm form;
    form.SetPaintContext(&f.context);
    form.show();
    // The list names the parameters one by one, so a new box with arrows has to be added here to
    // be covered.
    for (P p : {P::Frame, P::Duration, P::Repetitions, P::PlaySteps, P::StartVisibility, P::StartTrace,
                P::StartPhase, P::StartX, P::StartY, P::EndVisibility, P::EndTrace, P::EndPhase, P::EndX, P::EndY}) {
        ASSERT_NE(form.Arrow(p, true), nullptr);
        EXPECT_TRUE(form.Arrow(p, true)->isVisibleTo(&form));
        EXPECT_TRUE(form.Arrow(p, false)->isVisibleTo(&form));
    }
    // The box is still empty, so the arrow starts from the default of 1000 and goes up by 100. The
    // new value reaches the text, the model and the selection together.
    form.Arrow(P::Duration, true)->click();
    EXPECT_EQ(form.Box(P::Duration)->text(), QStringLiteral("1100")) << "from the default 1000";
    EXPECT_EQ(form.Model().Sequence().Duration, 1100);
    EXPECT_EQ(form.Box(P::Duration)->selectedText(), QStringLiteral("1100"));
    form.Arrow(P::Repetitions, false)->click();
    EXPECT_EQ(form.Model().Sequence().Repetitions, -1) << "below one from the arrow: not set";

    // The event goes straight to the box with both key and text, since a line edit inserts the
    // text of the event and not its key code.
    auto press = [](QLineEdit *target, Qt::Key key, const char *text) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QCoreApplication::sendEvent(target, &e);
    };
    QLineEdit *box = form.Box(P::EndVisibility);
    box->setFocus();
    press(box, Qt::Key_A, "a");
    press(box, Qt::Key_Minus, "-");
    // One beep for the letter and one for the minus sign: a visibility cannot be negative, so this
    // box refuses a sign that the coordinate box further down accepts.
    EXPECT_EQ(host.beeps(), 2);
    EXPECT_TRUE(box->text().isEmpty());
    press(box, Qt::Key_7, "7");
    // Return commits the 7 to the model without the box losing the focus, and selects the text so
    // that the next digit would replace it.
    press(box, Qt::Key_Return, "\r");
    EXPECT_EQ(form.Model().Sequence().EndVisibility, 7);
    EXPECT_EQ(box->selectedText(), QStringLiteral("7"));
    QLineEdit *x = form.Box(P::StartX);
    x->setFocus();
    press(x, Qt::Key_Minus, "-");
    EXPECT_EQ(host.beeps(), 2) << "a coordinate may be negative";
    EXPECT_EQ(x->text(), QStringLiteral("-"));
    form.resize(form.sizeHint());
    tamrie::test::KeepGrab(form, QStringLiteral("anim_animator_arrows.png"));
}

// Buttons 7 and 13 ask for the visibility at both ends, which needs the block of button 12 as
// well. The conflict is marked as soon as the second one is pressed, and while it lasts Use does
// not call back.
TEST(AnimatorForm, AValueForBothEndsWithoutABlockTurnsRedAndUseWaits)
{
    TAnimatorForm form;
    int uses = 0;
    form.SetUseCallback([&](const TSequence &) { ++uses; });
    form.TransferButton(7)->click();
    form.TransferButton(13)->click();
    EXPECT_EQ(form.Highlighted(), ConflictVisibility);
    form.UseButton()->click();
    EXPECT_EQ(uses, 0);
    // Adding the block settles the conflict, so the next Use goes through once and the red mark is
    // gone.
    form.TransferButton(12)->click();
    form.UseButton()->click();
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(form.Highlighted(), 0);
}

// Loading has to refresh the whole window: 12 - 10 + 1 gives 3 frames, bit 2 of Transfer (the
// value 4) checks button 2, and the frame box starts at 1.
TEST(AnimatorForm, ALoadedSequenceIsShown)
{
    TSequence s;
    s.FirstItem = 10;
    s.LastItem = 12;
    s.Repetitions = 3;
    s.Transfer = 1 | 4;
    TAnimatorForm form;
    form.LoadSequence(s);
    EXPECT_EQ(form.FrameCountLabel()->text(), QStringLiteral("3"));
    EXPECT_EQ(form.Box(P::Repetitions)->text(), QStringLiteral("3"));
    EXPECT_TRUE(form.TransferButton(2)->isChecked());
    EXPECT_EQ(form.Box(P::Frame)->text(), QStringLiteral("1"));
}


// The animator on the test paper with the sequence of items 1 and 2, on the fake clock.
struct TwoItemAnimator {
    // Members are built in this order and destroyed in reverse. The clock and the paper are there
    // before the form is built, and the form goes first, while the context it was given still
    // exists.
    FakeClock clock;
    PaperFixture f;
    TAnimatorForm form;
    TwoItemAnimator()
    {
        form.SetPaintContext(&f.context);
        TSequence s;
        s.FirstItem = 1;
        s.LastItem = 2;
        form.LoadSequence(s);
    }
};

// Follows one play of the track from the first item to the second and back to rest, reading a
// single pixel to tell which item is on show: red for item 1, blue for item 2.
TEST(AnimatorForm, ThePreviewShowsTheChosenItemsInBothPanesAndStepsWhenDue)
{
    TwoItemAnimator a;
    FakeClock &clock = a.clock;
    TAnimatorForm &form = a.form;
    form.PlayButton()->click();
    EXPECT_TRUE(form.Preview()->Playing());
    const TRaster &shown = form.Preview()->Display();
    // The item's top left corner is at (17, 13) in the first pane and 74 pixels further right in
    // the second. Five pixels in from there is well inside the item in both.
    EXPECT_EQ(shown.pixel(17 + 5, 13 + 5), PalettePixel(12));
    EXPECT_EQ(shown.pixel(74 + 17 + 5, 13 + 5), PalettePixel(12));
    EXPECT_EQ(shown.pixel(2, 2), PalettePixel(0));
    // One second over two items: the second shows after about half of the 18 steps.
    const TRaster first = shown;
    // A step is due after 55 ms, so 54 ms must leave the picture untouched. The comparison needs
    // the copy made above, because shown is a reference to the live display.
    clock.advance(54);
    form.TimerStep();
    EXPECT_EQ(form.Preview()->Display(), first); // not due yet
    int steps = 0;
    // The limit of 30 keeps a preview that never turns blue from hanging the test; it then fails
    // at the upper bound below.
    while (form.Preview()->Display().pixel(22, 18) != PalettePixel(9) && steps < 30) {
        clock.advance(55);
        form.TimerStep();
        ++steps;
    }
    // 1000 ms at 55 ms a step is about 18 steps, so the change is expected near step 9. The bounds
    // leave room for rounding while still catching a switch at the very start or the very end.
    EXPECT_GT(steps, 4);
    EXPECT_LT(steps, 14);
    // Without Repeat the finished track shows its first state again and stops.
    for (int i = 0; i < 30; ++i) {
        // Thirty more steps make 1650 ms, longer than the whole one-second track, so it has ended
        // wherever the loop above stopped.
        clock.advance(55);
        form.TimerStep();
    }
    EXPECT_FALSE(form.Preview()->Playing());
    EXPECT_EQ(form.Preview()->Display().pixel(22, 18), PalettePixel(12));
    form.resize(form.sizeHint());
    tamrie::test::KeepGrab(form, QStringLiteral("anim_animator2.png"));
}

// The preview keeps the moving item in place and scrolls what lies behind it. The same movement is
// run with trace 9 and with trace 0, and only the first may leave red pixels outside the item.
TEST(AnimatorForm, AMovingItemLeavesItsTrailBehindItWhileItStaysInThePane)
{
    FakeClock clock;
    PaperFixture f;
    struct Case {
        int trace;
        bool trailSeen;
    } cases[] = {{9, true}, {0, false}};
    for (const Case &c : cases) {
        TAnimatorForm form;
        form.SetPaintContext(&f.context);
        TSequence s;
        s.FirstItem = s.LastItem = 1;
        s.StartX = 0;
        s.EndX = 585;
        s.StartTrace = s.EndTrace = c.trace;
        // Each bit marks a coordinate without a value, in the order start X, start Y, end X, end
        // Y. 2 | 8 therefore leaves both Y values empty.
        s.EmptyCoordinates = 2 | 8; // only X moves
        form.LoadSequence(s);
        form.PlayButton()->click();
        for (int i = 0; i < 3; ++i) {
            clock.advance(55);
            form.TimerStep();
        }
        const TRaster &shown = form.Preview()->Display();
        // The item itself stays at its place in both panes...
        EXPECT_EQ(shown.pixel(17 + 20, 13 + 10), PalettePixel(12));
        // The item begins at x 17 of its pane, so red at x 10 further down can come only from the
        // trail.
        EXPECT_EQ(shown.pixel(74 + 17 + 20, 13 + 10), PalettePixel(12));
        // ...and what it left behind has scrolled to its left.
        EXPECT_EQ(shown.pixel(10, 13 + 10) == PalettePixel(12), c.trailSeen) << "trace " << c.trace;
        EXPECT_EQ(shown.pixel(74 + 10, 13 + 10) == PalettePixel(12), c.trailSeen) << "trace " << c.trace;
    }
}

// A range picked downwards must stay as picked, and the editor must be told which item to show,
// both after the choice and after a new frame number.
TEST(AnimatorForm, ChooseAnimationTakesTheRangeAsPickedAndTheEditorShowsTheFrame)
{
    ScriptedHost host;
    TScopedHost hostScope(host);
    PaperFixture f;
    ShowAreaListener listener;
    TAnimatorForm form;
    form.SetPaintContext(&f.context);
    {
        DragScript script(Presses({ItemPoint(20), ItemPoint(5)}, QStringLiteral("anim_range_chooser.png")));
        // The call runs the chooser's loop and tells by its result whether a range was taken.
        EXPECT_TRUE(form.ChooseAnimation());
    }
    EXPECT_EQ(form.Model().Sequence().FirstItem, 20);
    EXPECT_EQ(form.Model().Sequence().LastItem, 5);
    // The count keeps its sign for a downward range: 5 - 20 + 1 = -14.
    EXPECT_EQ(form.FrameCountLabel()->text(), QStringLiteral("-14"));
    EXPECT_EQ(form.Box(P::Frame)->text(), QStringLiteral("1"));
    // Stops the test when no request arrived, since the record would then hold nothing worth
    // comparing.
    ASSERT_GE(listener.count, 1);
    EXPECT_EQ(listener.zoom, 8);
    EXPECT_EQ(listener.record.Context, &f.context);
    // The bank has 15 items in a row, so item 20 = 15 + 5 lies in column 5 of row 1, which is
    // pixel (195, 29). Item 5, shown further down, has the same column in row 0.
    EXPECT_EQ(listener.record.X, 5 * 39);
    EXPECT_EQ(listener.record.Y, 1 * 29);
    EXPECT_EQ(listener.record.Kind, 5);
    // Frame 0 wraps to the last item, which the editor shows next.
    Type(form.Box(P::Frame), QStringLiteral("0"));
    EXPECT_EQ(form.Model().CurrentFrame(), 5);
    EXPECT_EQ(listener.record.X, 5 * 39);
    EXPECT_EQ(listener.record.Y, 0);
}

// A press outside the chooser ends it without a pick. What follows depends on the caller:
// ChooseAnimation reports false and leaves the range alone, while ShowAnimator(true) leaves the
// window hidden.
TEST(AnimatorForm, AClickOutsideTheChooserKeepsTheRangeAndAnEmptyPickClosesTheWindow)
{
    ScriptedHost host;
    TScopedHost hostScope(host);
    PaperFixture f;
    TAnimatorForm form;
    form.SetPaintContext(&f.context);
    TSequence s;
    s.FirstItem = 4;
    s.LastItem = 6;
    form.LoadSequence(s);
    {
        // The point lies to the right of the items; the second script uses a point to the left, so
        // both sides are covered.
        DragScript script({[] { ToChooser(QEvent::MouseButtonPress, {400, 10}); }});
        EXPECT_FALSE(form.ChooseAnimation());
    }
    EXPECT_EQ(form.Model().Sequence().FirstItem, 4);
    EXPECT_EQ(form.Model().Sequence().LastItem, 6);
    {
        DragScript script({[] { ToChooser(QEvent::MouseButtonPress, {-5, 10}); }});
        form.ShowAnimator(true);
    }
    EXPECT_FALSE(form.isVisible());
}

TEST(AnimatorForm, TheRangeChooserShadesAndRefusesItemsOutsideItsSpansWithABeepAndStaysOpen)
{
    ScriptedHost host;
    TScopedHost hostScope(host);
    PaperFixture f;
    QWidget owner;
    // Both picks are limited to items 0 to 14, the first row of the bank, which makes item 20 in
    // the second row a refused one.
    TItemRangeChooser model(&f.paper, {0, 14}, {0, 14});
    TAnimatorChooserForm window(model, &owner);
    QImage shot;
    bool openAfterTheBeep = false;
    const QRect refused = ItemRectangle(20, 2);
    // The steps write to the test's locals through references. This works because they run inside
    // Execute, while those locals are alive.
    std::vector<std::function<void()>> steps = {
        [] { ToChooser(QEvent::MouseMove, ItemPoint(20)); },
        [&shot] {
            shot = TAnimatorChooserForm::Active()->grab().toImage();
            KeepGrab(*TAnimatorChooserForm::Active(), QStringLiteral("anim_range_chooser_refused.png"));
        },
        [] { ToChooser(QEvent::MouseButtonPress, ItemPoint(20)); },
        [&openAfterTheBeep] { openAfterTheBeep = TAnimatorChooserForm::Active() != nullptr; },
    };
    // After the refusal the same window still takes two valid picks. They go downwards, 3 and then
    // 1, and are kept in that order.
    for (auto &step : Presses({ItemPoint(3), ItemPoint(1)}))
        steps.push_back(step);
    {
        DragScript script(steps);
        EXPECT_TRUE(window.Execute(QRect(0, 0, 40, 20)));
    }
    EXPECT_EQ(host.beeps(), 1);
    EXPECT_TRUE(openAfterTheBeep);
    EXPECT_EQ(model.FirstPick(), 3);
    EXPECT_EQ(model.SecondPick(), 1);
    ASSERT_FALSE(shot.isNull());
    // The second row is shaded half with the button shadow, and the item under the pointer
    // there gets no frame; the first row shows the bank as it is (item 1 red).
    // On the top edge of item 20 a pixel with an odd x + y is shaded grey; a frame would make
    // it white.
    const QPoint edge = refused.topLeft() + QPoint((refused.left() + refused.top()) % 2 ? 0 : 1, 0);
    // The mask drops the alpha byte, so only red, green and blue are compared.
    EXPECT_EQ(shot.pixel(edge) & 0xFFFFFF, MakePixel(128, 128, 128) & 0xFFFFFF);
    // Adding 2 to both x and y changes their sum by 4, so this pixel is still an odd one and must
    // be shaded too.
    EXPECT_EQ(shot.pixel(edge + QPoint(2, 2)) & 0xFFFFFF, MakePixel(128, 128, 128) & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(ItemPoint(1)) & 0xFFFFFF, PalettePixel(12) & 0xFFFFFF);
    // Two neighbours have one odd and one even sum; both being red shows that the first row
    // carries no shading pattern.
    EXPECT_EQ(shot.pixel(ItemPoint(1) + QPoint(1, 0)) & 0xFFFFFF, PalettePixel(12) & 0xFFFFFF);
}

// One button asks for both points and another for the end alone. The chosen positions are stored
// in pixels, while the boxes show them in the unit set for each.
TEST(AnimatorForm, TheCoordinateButtonsPlaceThePointsOnTheSceneField)
{
    ScriptedHost host;
    TScopedHost hostScope(host);
    PaperFixture f;
    TAnimatorForm form;
    form.SetPaintContext(&f.context);
    form.UnitButton(0, true)->click(); // start X in cells
    {
        DragScript script(Presses({{100, 50}, {300, 200}}, QStringLiteral("anim_position_chooser.png")));
        form.PointsButton(2)->click();
        EXPECT_TRUE(script.done());
    }
    const TSequence &s = form.Model().Sequence();
    EXPECT_EQ(s.EmptyCoordinates, 0);
    // Start X is in cells, so the pressed 100 snaps down to the cell edge at 2 * 39 = 78 and shows
    // as 2. The other three coordinates are in pixels and stay exactly as pressed.
    EXPECT_EQ(s.StartX, 78);
    EXPECT_EQ(s.StartY, 50);
    EXPECT_EQ(s.EndX, 300);
    EXPECT_EQ(s.EndY, 200);
    EXPECT_EQ(form.Box(P::StartX)->text(), QStringLiteral("2"));
    EXPECT_EQ(form.Box(P::EndY)->text(), QStringLiteral("200"));
    // The end button moves only the end.
    {
        // The end button takes a single press, so the script holds just one point.
        DragScript script(Presses({{40, 41}}));
        form.PointsButton(1)->click();
    }
    EXPECT_EQ(form.Model().Sequence().StartX, 78);
    EXPECT_EQ(form.Model().Sequence().EndX, 40);
    EXPECT_EQ(form.Box(P::EndY)->text(), QStringLiteral("41"));
}

// The place is worked out from plain rectangles, without a window. It starts at the button's left
// and bottom edges: 20 + 22 gives 42. On the right it is limited to 800 - 585 = 215, at the bottom
// to 600 - 290 = 310, and it never goes below zero.
TEST(AnimatorForm, AChooserOpensBelowItsButtonAndStaysOnTheScreen)
{
    const QRect screen(0, 0, 800, 600);
    const QSize field(585, 290);
    const struct {
        QRect anchor;
        QPoint at;
    } cases[] = {
        {QRect(10, 20, 80, 22), QPoint(10, 42)},
        {QRect(700, 20, 80, 22), QPoint(215, 42)}, // pushed back from the right edge
        {QRect(10, 500, 80, 22), QPoint(10, 310)}, // and from the bottom
        {QRect(-30, -40, 80, 22), QPoint(0, 0)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TAnimatorChooserForm::PlaceBelow(c.anchor, field, screen), c.at) << c.anchor.x() << "," << c.anchor.y();
}

TEST(AnimatorForm, TheTimerRunsWhileTheWindowIsShownAndEditorBoxesDisableIt)
{
    TAnimatorForm form;
    EXPECT_FALSE(form.TimerActive());
    form.show();
    EXPECT_TRUE(form.TimerActive());
    // The editor announces a modal box to the windows of its thread: 1 disables the animator and 0
    // enables it again.
    BroadcastToThreadWindows(PM_MODALBOX, 1, 0);
    EXPECT_FALSE(form.isEnabled());
    BroadcastToThreadWindows(PM_MODALBOX, 0, 0);
    EXPECT_TRUE(form.isEnabled());
    form.hide();
    EXPECT_FALSE(form.TimerActive());
}

TEST(AnimatorForm, IdleTimeStepsThePreviewOnlyWhileTheTimerRuns)
{
    TwoItemAnimator a;
    FakeClock &clock = a.clock;
    TAnimatorForm &form = a.form;
    form.PlayButton()->click();
    // Returns how many 55 ms steps pass before item 2 shows. The limit of 30 ends the loop if
    // nothing moves, so a result of 30 means the picture never changed.
    auto stepsUntilBlue = [&] {
        int steps = 0;
        while (form.Preview()->Display().pixel(22, 18) != PalettePixel(9) && steps < 30) {
            clock.advance(55);
            form.IdlePump();
            ++steps;
        }
        return steps;
    };
    EXPECT_EQ(stepsUntilBlue(), 30); // hidden: the timer is off and idle time does nothing
    form.show();
    form.PlayButton()->click();
    EXPECT_LT(stepsUntilBlue(), 14);
}

// WakeInMs tells the event loop how long it may sleep: the rest of the 55 ms step while the shown
// preview plays, and -1 when there is nothing to wake for.
TEST(AnimatorForm, WhilePlayingTheLoopIsWokenWhenTheNextStepIsDueAndOnlyThen)
{
    TwoItemAnimator a;
    FakeClock &clock = a.clock;
    TAnimatorForm &form = a.form;
    EXPECT_EQ(form.WakeInMs(), -1) << "hidden: nothing wakes the loop";
    form.show();
    form.PlayButton()->click();
    EXPECT_EQ(form.WakeInMs(), 55);
    clock.advance(20);
    const TRaster before = form.Preview()->Display();
    form.IdlePump();
    EXPECT_EQ(form.Preview()->Display(), before) << "not due yet";
    // 55 - 20 = 35. The early pump must not restart the wait, or frequent idle calls would put the
    // step off for ever.
    EXPECT_EQ(form.WakeInMs(), 35);
    clock.advance(35);
    form.IdlePump();
    EXPECT_EQ(form.WakeInMs(), 55) << "stepped, the next step is a full 55 ms away";
    // Played to its end without Repeat, the preview rests and nothing wakes the loop.
    for (int i = 0; i < 30 && form.Preview()->Playing(); ++i) {
        clock.advance(55);
        form.IdlePump();
    }
    EXPECT_FALSE(form.Preview()->Playing());
    EXPECT_EQ(form.WakeInMs(), -1);
    // Repeat on its own sets the finished track going again, without another click on Play.
    form.RepeatButton()->click();
    EXPECT_EQ(form.WakeInMs(), 55);
    form.hide();
    // Hiding wins over Repeat: the track would go on for ever, but a hidden window must not wake
    // the loop.
    EXPECT_EQ(form.WakeInMs(), -1);
}

} // namespace
} // namespace tamrie::test
