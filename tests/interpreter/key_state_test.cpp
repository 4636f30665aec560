/*
 * Checks the queries for keys, mouse buttons and lock keys against a run state that the fixture
 * creates anew for each test; held keys and mouse places come from that state, lock keys from the
 * run window.
 */
#include "interpreter/key_state.h"

#include <gtest/gtest.h>

#include "interpreter/run_state.h"
#include "support/fake_run_host.h"

namespace tamrie {
namespace {

struct KeyState : ::testing::Test {
    TCurrent<TRunState>::Scoped run;
};

TEST_F(KeyState, HeldKeysAndButtons_AreReadFromTheRunsTables)
{
    EXPECT_FALSE(KeyHeld(65));
    EXPECT_FALSE(AnyKeyHeld());
    EXPECT_FALSE(AnyMouseButtonHeld());
    RunState().KeyDownTable[65] = 1;
    RunState().HeldKeyCount = 1;
    EXPECT_TRUE(KeyHeld(65));
    EXPECT_FALSE(KeyHeld(66));
    // -1 and 256 lie just outside the codes 0 to 255 and must be answered with false.
    EXPECT_FALSE(KeyHeld(-1));
    EXPECT_FALSE(KeyHeld(256));
    EXPECT_TRUE(AnyKeyHeld());
    EXPECT_FALSE(AnyMouseButtonHeld());
    RunState().HeldButtonCount = 1;
    EXPECT_TRUE(AnyMouseButtonHeld());
}

TEST_F(KeyState, MousePosition_GivesThePressOrTheReleasePlace)
{
    TMouseRecord &left = RunState().MousePositions[MouseLeftRecord];
    left.DownX = 10;
    left.DownY = 20;
    left.UpX = 30;
    left.UpY = 40;
    int32_t x = -1, y = -1;
    MousePosition(MouseLeftRecord, false, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    MousePosition(MouseLeftRecord, true, x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    // Record 7 gives 0, 0; the call must overwrite the 30 and 40 read before it, not leave them
    // standing.
    MousePosition(7, false, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(KeyState, LockKeys_AreAskedOfTheRunWindow)
{
    test::TFakeRunHost window;
    window.toggledKeys = {20};
    EXPECT_TRUE(IsKeyToggled(20));
    EXPECT_FALSE(IsKeyToggled(145));
}

} // namespace
} // namespace tamrie
