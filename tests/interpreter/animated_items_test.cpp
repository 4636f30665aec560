/*
 * Checks how animated items are reset, painted, leave a trail and tick to the end of a play. The
 * tests change an item through its setters and then look at the state it shares with the rest of
 * the run: the dirty rectangle, the background and the step loop. Moves are grouped between
 * BeginUpdate and EndUpdate where the result depends on the item going from one place to the next
 * in a single change. Painting takes its limits from the dirty rectangle, so a test that paints
 * has to know what that holds.
 */
#include "interpreter/animated_items.h"

#include <gtest/gtest.h>

#include "interpreter/run_state.h"
#include "support/scene_fixture.h"
#include "support/test_run.h"

namespace tamrie {
namespace {

using test::Palette;
using test::SceneFixture;

class AnimatedItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Bank 5: item n filled with colour n mod 16, no transparent colour.
        SceneFixture::InstallBank(
            5, [](int item, int, int) { return Palette(item % 16); }, [](int) -> uint8_t { return 255; });
        RunSceneState().DirtyRect.clear();
    }
    TRunAnimatedItem &item(int n) { return AnimatedItemState().AnimatedItems[static_cast<size_t>(n)]; }

    SceneFixture scene;
    test::TTestRun run;
};

TEST_F(AnimatedItemsTest, Reset_OneAllOrNone)
{
    item(3).SetX(100);
    item(3).Fresh = false;
    item(3).Transparency = 4;
    // Item 4 is the control: resetting item 3 must leave both its state and its place as the
    // running item alone.
    item(4).Fresh = false;
    AnimatedItemState().RunningAnimItem = 4;

    ResetAnimatedItems(3);
    EXPECT_TRUE(item(3).Fresh);
    EXPECT_EQ(item(3).Transparency, -1);
    EXPECT_EQ(item(3).x, 0);
    EXPECT_FALSE(item(4).Fresh);
    EXPECT_EQ(AnimatedItemState().RunningAnimItem, 4);
    // The old rectangle was marked.
    EXPECT_EQ(RunSceneState().DirtyRect, (TDirtyRect{100, 0, 139, 29}));

    ResetAnimatedItems(100);
    EXPECT_FALSE(item(4).Fresh);
    ResetAnimatedItems(-1);
    EXPECT_TRUE(item(4).Fresh);
    EXPECT_EQ(AnimatedItemState().RunningAnimItem, -1);
}

TEST_F(AnimatedItemsTest, Paint_DrawsTheCurrentPictureWhereTheItemIs)
{
    TRunAnimatedItem &a = item(0);
    // First and last picture are the same, so the current picture is item 3, in colour 3.
    a.SetFirstItem(5003);
    a.SetLastItem(5003);
    a.BeginUpdate();
    a.SetX(200);
    a.SetY(100);
    a.SetVisibility(9);
    a.EndUpdate();
    EXPECT_EQ(RunSceneState().DirtyRect, (TDirtyRect{200, 100, 239, 129}));

    TRaster canvas(585, 290, Palette(0));
    PaintAnimatedItems(canvas);
    EXPECT_EQ(RgbOf(canvas.pixel(205, 105)), RgbOf(Palette(3)));
    EXPECT_EQ(RgbOf(canvas.pixel(199, 105)), 0u);

    // Invisible, or outside the dirty rectangle: not drawn.
    canvas.fill(Palette(0));
    RunSceneState().DirtyRect = TDirtyRect{0, 0, 100, 100};
    PaintAnimatedItems(canvas);
    EXPECT_EQ(RgbOf(canvas.pixel(205, 105)), 0u);
    a.SetVisibility(0);
    PaintAnimatedItem(0, canvas);
    EXPECT_EQ(RgbOf(canvas.pixel(205, 105)), 0u);
}

TEST_F(AnimatedItemsTest, Trail_LeavesACopyInTheBackground)
{
    TRunAnimatedItem &a = item(1);
    a.SetFirstItem(5004);
    a.SetLastItem(5004);
    a.SetVisibility(9);
    a.SetTrace(9);
    // The first update puts the item at 39, 29 and the second takes it on to 117, 29. The copy
    // left behind covers x from 39 to 77, so pixel 40, 30 shows colour 4.
    a.BeginUpdate();
    a.SetX(39);
    a.SetY(29);
    a.EndUpdate();
    a.BeginUpdate();
    a.SetX(117);
    a.EndUpdate();
    // The place it left holds a copy; the new place is only dirty.
    EXPECT_EQ(RgbOf(scene.background().pixel(40, 30)), RgbOf(Palette(4)));
    EXPECT_EQ(RgbOf(scene.background().pixel(118, 30)), 0u);
}

TEST_F(AnimatedItemsTest, RunningAnimation_TicksUntilFinished)
{
    TRunAnimatedItem &a = item(7);
    a.SetFirstItem(5001);
    a.SetLastItem(5001);
    a.SetVisibility(9);
    a.SetStartX(0);
    a.SetEndX(117);
    a.SetDuration(3 * 55);
    // A play of four ticks (the start and three steps): the first is shown at once, the step
    // loop ticks the rest.
    a.Advance(false, 4, false);
    AnimatedItemState().RunningAnimItem = 7;
    AnimatedItemState().RunningAnimTransparency = -2;
    StepLoopState().NextStepTime = 1000;
    StepLoopState().CurrentCommand = CmdStep;

    int ticks = 0;
    while (AnimatedItemState().RunningAnimItem >= 0) {
        ASSERT_TRUE(AdvanceAnimation());
        // The limit makes a play that does not end fail here instead of hanging the test.
        ASSERT_LT(++ticks, 20);
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(a.x, 117);
    EXPECT_EQ(a.Transparency, -2);
    EXPECT_EQ(AnimatedItemState().CurrentAnimItem, 7);
    EXPECT_EQ(StepLoopState().CurrentCommand, NoCommand);
    // Three ticks give a lower bound of 1000 + 2 * 55 = 1110.
    EXPECT_GE(StepLoopState().NextStepTime, 1000 + (ticks - 1) * 55);
    EXPECT_FALSE(AdvanceAnimation());
}

} // namespace
} // namespace tamrie
