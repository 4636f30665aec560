// The drag window on the offscreen platform: it follows the pointer in its own event loop and
// hands the drop, the cancel and the item window to its caller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

#include "core/command_codes.h"
#include "editor/icon_drag_form.h"
#include "support/fake_clock.h"
#include "support/drag_script.h"

using namespace tamrie;

namespace {

// Stands in for the editor as receiver of a drag: it records each call and answers from values the
// test sets beforehand. One drag run may drop several times, so drops and tags are kept as lists
// in call order.
struct RecordingTarget final : TIconDragTarget {
    QRect droppableArea;
    std::vector<QPoint> drops;
    std::vector<int32_t> droppedTags;
    int cancels = 0;
    int finished = 0;
    std::vector<int32_t> itemWindowBanks;
    int32_t chosen = -1;
    std::deque<TDropReply> replies;

    TDragLook Track(QPoint global) override { return {droppableArea.contains(global), 0}; }
    TDropReply Drop(QPoint global, const TIconDragModel &drag) override
    {
        drops.push_back(global);
        droppedTags.push_back(drag.Tag);
        // With no reply queued the default one asks for nothing further, which ends the run after
        // this drop.
        if (replies.empty())
            return {};
        const TDropReply r = replies.front();
        replies.pop_front();
        return r;
    }
    void Cancelled(const TIconDragModel &) override { ++cancels; }
    void Finished(const TIconDragModel &) override { ++finished; }
    int32_t ChooseFromItemWindow(int32_t bank) override
    {
        itemWindowBanks.push_back(bank);
        return chosen;
    }
};

// Steps run one per turn of whichever event loop runs, so they reach the nested one.
using Script = test::DragScript;

// Takes global positions because the drag window moves, so a local position would mean a different
// place from one step to the next.
void send(QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held)
{
    test::SendToDragWindow(type, global, button, held);
}

// A shown page with a drop area and a clock moved by hand. RunDrag does not return until the drag
// is over, so a test builds its script first and checks the results afterwards.
struct IconDragFormTest : ::testing::Test {
    test::FakeClock clock;
    QWidget page;
    RecordingTarget target;
    IconDragFormTest()
    {
        page.resize(400, 300);
        page.show();
        QApplication::processEvents();
        // Only page rows 100 to 299 accept a drop. The start point at 20, 20 lies outside, so a
        // drag has to move down before it can land.
        target.droppableArea = QRect(page.mapToGlobal(QPoint(0, 100)), QSize(400, 200));
    }
    QPoint at(int x, int y) const { return page.mapToGlobal(QPoint(x, y)); }
    TDragStart start(int32_t tag) const
    {
        TDragStart s;
        s.Tag = tag;
        s.GlobalPosition = at(20, 20);
        return s;
    }
};

TEST_F(IconDragFormTest, ClickToPick_ThenClickToDrop)
{
    // The first release comes at the start point without a move, so the icon stays picked up and
    // follows the pointer with no button held until the next press.
    Script script({
        [&] { send(QEvent::MouseButtonRelease, at(20, 20), Qt::LeftButton, Qt::NoButton); },
        [&] {
            send(QEvent::MouseMove, at(200, 150), Qt::NoButton, Qt::NoButton);
            const TIconDragForm *drag = TIconDragForm::Active();
            EXPECT_TRUE(drag->isVisible());
            EXPECT_TRUE(drag->Droppable());
            // The picture is 39 by 29 and its middle pixel, 19 right and 14 down, sits on the
            // pointer: 200, 150 puts its corner at 181, 136 of the page.
            EXPECT_EQ(drag->geometry(), QRect(200 - 19, 150 - 14, 39, 29));
        },
        [&] { send(QEvent::MouseButtonPress, at(200, 150), Qt::LeftButton, Qt::LeftButton); },
    });
    const TDragResult result = RunDrag(&page, target, start(CmdStep));
    EXPECT_TRUE(result.Ran);
    EXPECT_TRUE(result.Dropped);
    EXPECT_FALSE(result.QuickClick); // it moved
    ASSERT_EQ(target.drops.size(), 1u);
    EXPECT_EQ(target.drops[0], at(200, 150));
    EXPECT_EQ(target.droppedTags[0], CmdStep);
    EXPECT_EQ(target.finished, 1);
    EXPECT_EQ(TIconDragForm::Active(), nullptr);
}

TEST_F(IconDragFormTest, OutsideTheTarget_TheIconIsCrossedOut)
{
    // Here the button stays held from the start, so moving and letting go is one drag and no
    // second press is needed.
    Script script({
        [&] { send(QEvent::MouseMove, at(30, 30), Qt::NoButton, Qt::LeftButton); },
        [&] {
            const TIconDragForm *drag = TIconDragForm::Active();
            EXPECT_FALSE(drag->Droppable());
            // The grey cross runs through the picture's middle.
            EXPECT_EQ(drag->Picture().pixel(19, 14) & 0xFFFFFF, 0x808080u);
            // The event is handled before send returns, so the new state can be checked within the
            // same step.
            send(QEvent::MouseMove, at(30, 200), Qt::NoButton, Qt::LeftButton);
            EXPECT_TRUE(drag->Droppable());
        },
        [&] { send(QEvent::MouseButtonRelease, at(30, 200), Qt::LeftButton, Qt::NoButton); },
    });
    const TDragResult result = RunDrag(&page, target, start(CmdStep));
    // Moved with the button held: the release dropped it.
    EXPECT_TRUE(result.Dropped);
    ASSERT_EQ(target.drops.size(), 1u);
    EXPECT_EQ(target.drops[0], at(30, 200));
}

TEST_F(IconDragFormTest, TheOtherButtonCancels_AndARightClickIsReported)
{
    {
        // The right press lies inside the drop area, so it is the button and not the place that
        // cancels.
        Script script({
            [&] { send(QEvent::MouseButtonRelease, at(20, 20), Qt::LeftButton, Qt::NoButton); },
            [&] { send(QEvent::MouseButtonPress, at(20, 200), Qt::RightButton, Qt::RightButton); },
        });
        const TDragResult result = RunDrag(&page, target, start(CmdStep));
        EXPECT_TRUE(result.Cancelled);
        EXPECT_EQ(target.cancels, 1);
        EXPECT_TRUE(target.drops.empty());
    }
    {
        // The right release at the start point, with reporting turned on, ends the run as a click.
        // The target is the one from the first part, so its empty drops cover both runs.
        Script script({[&] { send(QEvent::MouseButtonRelease, at(20, 20), Qt::RightButton, Qt::NoButton); }});
        TDragStart s = start(CmdStep);
        s.RightClickReport = true;
        const TDragResult result = RunDrag(&page, target, s);
        EXPECT_TRUE(result.RightClick);
        EXPECT_FALSE(result.Dropped);
        EXPECT_TRUE(target.drops.empty());
    }
}

TEST_F(IconDragFormTest, ADropMayAskForTheItemWindowOrAFurtherDrag)
{
    // The first reply asks for a further drag with the closing bracket, the second for the item
    // window of bank 7. That returns 7005, which becomes the tag of the third drag; the third drop
    // finds no reply and ends the run.
    target.replies = {TDropReply{-1, BlockClose}, TDropReply{7, -1}};
    target.chosen = 7005;
    Script script({
        [&] { send(QEvent::MouseButtonRelease, at(20, 20), Qt::LeftButton, Qt::NoButton); },
        [&] { send(QEvent::MouseButtonPress, at(50, 150), Qt::LeftButton, Qt::LeftButton); },
        // The closing bracket follows the pointer as a new icon: any button drops it.
        [&] { send(QEvent::MouseButtonPress, at(60, 160), Qt::RightButton, Qt::RightButton); },
        // The chosen item follows.
        [&] { send(QEvent::MouseButtonPress, at(70, 170), Qt::LeftButton, Qt::LeftButton); },
    });
    const TDragResult result = RunDrag(&page, target, start(BlockOpen));
    EXPECT_TRUE(result.Dropped);
    EXPECT_EQ(target.droppedTags, (std::vector<int32_t>{BlockOpen, BlockClose, 7005}));
    EXPECT_EQ(target.itemWindowBanks, std::vector<int32_t>{7});
    // Proves that all four steps ran, so the run did not end before the last drop.
    EXPECT_TRUE(script.done());
}

TEST_F(IconDragFormTest, ADragWhileOneRuns_DoesNothing)
{
    // Lives outside the step, because the inner result is checked only after the outer run has
    // returned.
    TDragResult inner;
    Script script({
        [&] {
            RecordingTarget other;
            // Called from within the outer drag's event loop. It has to return at once, or the
            // next step could not drop the outer icon.
            inner = RunDrag(&page, other, start(CmdLeft));
        },
        [&] { send(QEvent::MouseButtonPress, at(50, 150), Qt::LeftButton, Qt::LeftButton); },
    });
    const TDragResult result = RunDrag(&page, target, start(CmdStep));
    EXPECT_FALSE(inner.Ran);
    EXPECT_TRUE(result.Dropped);
}

TEST_F(IconDragFormTest, AStillClickWithinTheTimeIsAQuickClick)
{
    Script script({
        [&] { send(QEvent::MouseButtonRelease, at(20, 20), Qt::LeftButton, Qt::NoButton); },
        [&] {
            // The press comes 150 on the clock after the start and one pixel away in each
            // direction, which still counts as not having moved.
            clock.advance(150);
            send(QEvent::MouseButtonPress, at(21, 21), Qt::LeftButton, Qt::LeftButton);
        },
    });
    const TDragResult result = RunDrag(&page, target, start(CmdStep));
    EXPECT_TRUE(result.QuickClick);
}

} // namespace

namespace {

// A target with a tool window over the page that takes the drop itself while the whole
// picture lies over it.
struct ToolWindowTarget final : TIconDragTarget {
    QWidget *tool = nullptr;
    std::vector<QWidget *> dropsOn;
    // Starts true, so the test's check for false passes only if Drop was really called with the
    // picture hidden.
    bool shownAtDrop = true;
    TDragLook Track(QPoint global) override
    {
        // ShowOn stays unset unless the whole picture fits in the tool window; the picture then
        // belongs on the page.
        TDragLook look{true, 0};
        if (DragPictureInside(tool, global))
            look.ShowOn = tool;
        return look;
    }
    TDropReply Drop(QPoint global, const TIconDragModel &) override
    {
        dropsOn.push_back(TIconDragForm::Active()->parentWidget());
        shownAtDrop = TIconDragForm::Active()->isVisible();
        (void)global;
        return {};
    }
};

TEST_F(IconDragFormTest, OverAToolWindowThePictureMovesOntoIt_AndBackOntoThePageBeyondIt)
{
    QWidget tool(nullptr, Qt::Tool);
    // The tool window covers 200 by 100 pixels of the page from 100, 100, which leaves room beside
    // it for the case on the page.
    tool.setGeometry(QRect(page.mapToGlobal(QPoint(100, 100)), QSize(200, 100)));
    tool.show();
    QApplication::processEvents();
    ToolWindowTarget toolTarget;
    toolTarget.tool = &tool;
    struct Case {
        const char *name;
        QPoint pointer; // in the tool window
        bool onTool;
    };
    // The picture reaches 19 pixels to each side of the pointer and 14 up and down. At 19, 14 it
    // starts exactly at 0, 0; at x 18 it sticks out by one. At y 86 it reaches row 100, one past
    // the last row 99, while 180, 85 ends exactly at 199, 99.
    const std::vector<Case> cases = {
        {"the whole picture inside", QPoint(100, 50), true},
        {"the corners just inside", QPoint(19, 14), true},
        {"the left edge sticks out", QPoint(18, 50), false},
        {"the bottom edge sticks out", QPoint(100, 86), false},
        {"inside again", QPoint(180, 85), true},
        {"beside the window on the page", QPoint(-40, 50), false},
    };
    // The steps refer to the entries of the case list by reference and run later inside RunDrag,
    // so that list must stay alive and unchanged until it returns.
    std::vector<std::function<void()>> steps;
    for (const Case &c : cases)
        steps.push_back([&] {
            const QPoint global = tool.mapToGlobal(c.pointer);
            send(QEvent::MouseMove, global, Qt::NoButton, Qt::NoButton);
            const TIconDragForm *drag = TIconDragForm::Active();
            EXPECT_EQ(drag->parentWidget(), c.onTool ? &tool : &page) << c.name;
            // Qt hides a widget when its parent changes, so the drag window has to be shown again
            // after each switch.
            EXPECT_TRUE(drag->isVisible()) << c.name;
            // Compared in global coordinates, because the widget's own position is relative to
            // whichever parent it has at the moment.
            EXPECT_EQ(drag->mapToGlobal(QPoint(0, 0)), global - QPoint(19, 14)) << c.name << ": centred on the pointer";
            EXPECT_EQ(QWidget::mouseGrabber(), drag) << c.name << ": it keeps the mouse";
        });
    // The last case left the picture on the page. This move puts it back on the tool window, where
    // the press then drops it.
    steps.push_back([&] { send(QEvent::MouseMove, tool.mapToGlobal(QPoint(60, 40)), Qt::NoButton, Qt::NoButton); });
    steps.push_back([&] { send(QEvent::MouseButtonPress, tool.mapToGlobal(QPoint(60, 40)), Qt::LeftButton, Qt::LeftButton); });
    Script script(steps);
    // Filled by hand, because the fixture's start does not set the command flag.
    TDragStart s;
    s.Tag = CmdStep;
    s.CommandDrag = true;
    s.GlobalPosition = at(20, 20);
    const TDragResult result = RunDrag(&page, toolTarget, s);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(result.Dropped);
    EXPECT_EQ(toolTarget.dropsOn, std::vector<QWidget *>{&tool}) << "dropped while shown on the tool window";
    EXPECT_FALSE(toolTarget.shownAtDrop) << "the picture is gone before the tool window takes the drop";
    EXPECT_TRUE(tool.findChildren<TIconDragForm *>().isEmpty()) << "the tool window keeps no drag picture";
}

} // namespace
