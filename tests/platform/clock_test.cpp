/*
 * Checks the replaceable clock and random source that the free functions read. A fake takes over
 * while it is in scope, so the tests can set the time and the drawn numbers exactly; the standard
 * generator is checked by its ranges and by repeating a seed.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "support/fake_clock.h"

namespace tamrie {
namespace {

TEST(ClockTest, FakeClockMovesOnlyWhenTold)
{
    test::FakeClock clock(5000, QDateTime(QDate(2016, 1, 5), QTime(8, 30)));
    EXPECT_EQ(GetTickCount(), 5000u);
    EXPECT_EQ(GetTickCount(), 5000u);
    clock.advance(1500);
    EXPECT_EQ(GetTickCount(), 6500u);
    EXPECT_EQ(LocalNow(), QDateTime(QDate(2016, 1, 5), QTime(8, 30, 1, 500)));
}

TEST(ClockTest, TickCountWrapsIn32Bits)
{
    // The clock starts at the largest 32-bit value, so 2 ms more pass through 0 to 1.
    test::FakeClock clock(0xFFFFFFFFll);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
    clock.advance(2);
    EXPECT_EQ(GetTickCount(), 1u);
    // Differences across the wrap stay right in 32-bit arithmetic.
    EXPECT_EQ(GetTickCount() - 0xFFFFFFFFu, 2u);
}

TEST(ClockTest, FakeIsRemovedAfterScope)
{
    {
        test::FakeClock clock(7);
        EXPECT_EQ(&CurrentClock(), &clock);
    }
    EXPECT_NE(dynamic_cast<TSystemClock *>(&CurrentClock()), nullptr);
}

TEST(RandomTest, StandardGeneratorStaysInRange)
{
    TStandardRandom r;
    r.Seed(1);
    for (int n : {1, 2, 7, 65535, 2147483647}) {
        for (int i = 0; i < 200; ++i) {
            int v = r.Random(n);
            EXPECT_GE(v, 0);
            EXPECT_LT(v, n);
        }
    }
    // A bound of zero or less has no valid range, and the answer is 0.
    EXPECT_EQ(r.Random(0), 0);
    EXPECT_EQ(r.Random(-5), 0);
    for (int i = 0; i < 200; ++i) {
        double d = r.RandomReal();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
}

TEST(RandomTest, SameSeedSameNumbers)
{
    TStandardRandom a, b;
    a.Seed(42);
    b.Seed(42);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.Random(1000), b.Random(1000));
}

TEST(RandomTest, FakeGivesScriptedNumbers)
{
    test::FakeRandom fake;
    // Scripted numbers are brought into the range asked for: with bound 10, 12 gives 2 and -1
    // gives 9. Real numbers come from a script of their own, so 0.25 is still there after the
    // whole numbers run out.
    fake.push(5).push(12).push(-1).pushReal(0.25);
    EXPECT_EQ(Random(10), 5);
    EXPECT_EQ(Random(10), 2);
    EXPECT_EQ(Random(10), 9);
    EXPECT_EQ(Random(10), 0); // script used up
    EXPECT_EQ(RandomReal(), 0.25);
    Randomize();
    EXPECT_EQ(fake.randomizeCalls(), 1);
}

} // namespace
} // namespace tamrie
