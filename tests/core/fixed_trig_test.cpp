/*
 * Checks fixed-point sine, cosine, spray radius and shift against exact integers. 32768 stands for
 * 1.0 and 5760 units make a full turn, so 480 is 30 degrees and its sine 16384.
 */
#include <gtest/gtest.h>

#include "core/fixed_trig.h"

using namespace tamrie;

TEST(FixedTrig, SineAndCosine_AtQuadrantsAndBetweenTableEntries)
{
    const struct {
        int angle, sin, cos;
    } cases[] = {
        {0, 0, 32768},        {480, 16384, 28378},  {1440, 32768, 0},   {2880, 0, -32768},
        {4320, -32768, 0},    {5760, 0, 32768},     {8, 286, 32765},    {3000, -4276, -32486},
        {5000, -24158, 22137}, {-1440, -32768, 0},  {7200, 32768, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FixedSin(c.angle), c.sin) << c.angle;
        EXPECT_EQ(FixedCos(c.angle), c.cos) << c.angle;
    }
}

TEST(FixedTrig, SineIsOddAboutAFullTurn)
{
    for (int a = 0; a <= 5760; a += 37)
        EXPECT_EQ(FixedSin(5760 - a), -FixedSin(a)) << a;
}

TEST(FixedTrig, SprayRadius_FromTableWithInterpolation)
{
    // The values follow 1 - sqrt(1 - u/262144): half of 262144 gives 0.2929 * 32768, or 9598.
    // Outside 0..262144 the result is clamped.
    const struct {
        int u, radius;
    } cases[] = {
        // u is a distance, not an icon code.
        {0, 0}, {256, 16}, {131072, 9598}, {200000, 16813}, {262144, 32768}, {-5, 0}, {300000, 32768},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SprayRadius(c.u), c.radius) << c.u;
}

TEST(FixedTrig, ShiftDownIsArithmetic)
{
    EXPECT_EQ(FixedShiftDown(32768 * 5), 5);
    EXPECT_EQ(FixedShiftDown(-32768), -1);
    // Rounds towards minus infinity; a division would give 0.
    EXPECT_EQ(FixedShiftDown(-1), -1);
}
