// The drag rules without a window: moves, button drags, what a release and a press mean.
#include <gtest/gtest.h>

#include <vector>

#include "core/command_codes.h"
#include "editor/icon_drag.h"

using namespace tamrie;

namespace {

// Runs tables of small cases, each against a fresh TIconDragModel, to check what a button release,
// a button press and the end of a drag mean. The model is driven by hand through Start, the moves
// and then Release, Press or Finish, with times passed in as plain numbers, so no window or clock
// is involved. A release that picks the icon up leaves its button in DropButton. The press table
// replays that release first, because the next press is judged against the remembered button.
struct ReleaseCase {
    const char *name;
    int32_t tag;
    bool commandDrag;
    bool rightClickReport;
    QPoint moveTo;           // from (100, 100), with the button held
    Qt::MouseButton button;  // released
    TIconDragModel::TRelease expected;
    Qt::MouseButton remembered;
};

TEST(IconDragModel, ReleaseAfterThePickUpPress)
{
    using R = TIconDragModel::TRelease;
    // The rows at 105 and 106 fix the threshold: five pixels from (100, 100) on both axes is still
    // a click, six on one axis is a drag.
    const std::vector<ReleaseCase> cases = {
        {"still left click picks up", CmdStep, false, false, {102, 103}, Qt::LeftButton, R::Follow, Qt::LeftButton},
        {"still right click picks up", CmdStep, false, false, {100, 100}, Qt::RightButton, R::Follow, Qt::RightButton},
        {"right click reported", CmdStep, false, true, {101, 100}, Qt::RightButton, R::ReportRightClick, Qt::NoButton},
        {"button drag drops on release", CmdStep, false, true, {106, 100}, Qt::LeftButton, R::Drop, Qt::NoButton},
        {"five pixels is no button drag", CmdStep, false, false, {105, 105}, Qt::LeftButton, R::Follow, Qt::LeftButton},
        {"prepared insertion remembers nothing", PreparedDragTag, true, false, {100, 100}, Qt::LeftButton, R::Follow,
         Qt::NoButton},
        {"drop-on-release tag", DropOnReleaseTag, false, false, {100, 100}, Qt::LeftButton, R::Drop, Qt::NoButton},
    };
    for (const ReleaseCase &c : cases) {
        TIconDragModel m;
        m.Start(c.tag, 0, c.commandDrag, c.rightClickReport);
        // Start is given no position, so this first move sets the point that the next one is
        // measured from.
        m.Move(QPoint(100, 100), c.button);
        m.Move(c.moveTo, c.button);
        EXPECT_EQ(m.Release(c.button), c.expected) << c.name;
        EXPECT_EQ(m.DropButton, c.remembered) << c.name;
    }
}

struct PressCase {
    const char *name;
    bool commandDrag;
    Qt::MouseButton remembered; // released after the pick-up (NoButton: none)
    Qt::MouseButton pressed;
    // Holds the pressed button too, so a second button held down shows here even when the pressed
    // one would drop.
    Qt::MouseButtons held;
    TIconDragModel::TPress expected;
};

TEST(IconDragModel, ThePressThatDropsOrCancels)
{
    using P = TIconDragModel::TPress;
    const std::vector<PressCase> cases = {
        {"the picking button drops", false, Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, P::Drop},
        {"the other button cancels", false, Qt::LeftButton, Qt::RightButton, Qt::RightButton, P::Cancel},
        {"both buttons cancel", false, Qt::LeftButton, Qt::LeftButton, Qt::LeftButton | Qt::RightButton, P::Cancel},
        {"the middle button cancels", true, Qt::NoButton, Qt::MiddleButton, Qt::MiddleButton, P::Cancel},
        {"any single button drops a command", true, Qt::NoButton, Qt::RightButton, Qt::RightButton, P::Drop},
        {"nothing picked yet: a click drops", false, Qt::NoButton, Qt::LeftButton, Qt::LeftButton, P::Drop},
    };
    for (const PressCase &c : cases) {
        TIconDragModel m;
        m.Start(CmdStep, 0, c.commandDrag, false);
        // With NoButton the release is skipped and the model stays as Start left it.
        if (c.remembered != Qt::NoButton)
            m.Release(c.remembered);
        EXPECT_EQ(m.Press(c.pressed, c.held), c.expected) << c.name;
        EXPECT_EQ(m.Cancelled, c.expected == P::Cancel) << c.name;
        if (c.expected == P::Cancel) {
            EXPECT_EQ(m.Tag, DragCancelledTag) << c.name;
        }
    }
}

TEST(IconDragModel, QuickClickIsAShortDragWithoutAMove)
{
    struct Case {
        QPoint to;
        int64_t after;
        bool quick;
    };
    // Both limits are exclusive: a time of 399 is quick and 400 is not, four pixels on both axes
    // are quick and five on one are not.
    for (const Case &c : {Case{{100, 100}, 399, true}, Case{{100, 100}, 400, false}, Case{{104, 96}, 10, true},
                          Case{{105, 100}, 10, false}}) {
        TIconDragModel m;
        m.Start(CmdStep, 1000, false, false);
        m.Move(QPoint(100, 100), Qt::NoButton);
        m.Move(c.to, Qt::NoButton);
        m.Finish(1000 + c.after);
        EXPECT_EQ(m.QuickClick, c.quick) << c.to.x() << "," << c.to.y() << " after " << c.after;
        EXPECT_FALSE(m.Dragging);
    }
}

} // namespace
