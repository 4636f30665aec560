/*
 * Checks the rules of the animator's data without a window: typed text goes in through Commit or
 * Step and comes back as the text a box should show, while Sequence gives the stored values. The
 * stored form differs from the shown one in several places, such as pixels against cells or a
 * count with a separate direction, so the tests look at both sides. Each test or table row builds
 * its own model, because one committed value would otherwise carry over into the next check.
 */
#include <gtest/gtest.h>

#include "paint/animator_model.h"

namespace tamrie::test {
namespace {

using P = TAnimatorParam;

TEST(AnimatorModel, TypedValuesAreLimitedStoredAndShownAgain)
{
    const struct {
        P param;
        const char *typed;
        const char *shown;
    } cases[] = {
        {P::Duration, "0", "1"},          {P::Duration, "250000", "99999"}, {P::Duration, "", ""},
        {P::Repetitions, "-3", ""},       {P::StartVisibility, "12", "9"},  {P::EndTrace, "-1", ""},
        {P::StartPhase, "7", "7"},        {P::PlaySteps, "-", "-"},         {P::PlaySteps, "-25", "-25"},
        {P::PlaySteps, "", ""},           {P::StartX, "-120", "-120"},      {P::EndY, "", ""},
        {P::Frame, "2", "2"},             {P::Frame, "9", "1"},
    };
    for (const auto &c : cases) {
        TAnimatorModel m;
        // The range gives the frame cases their meaning: 3 to 6 has four frames, so 2 stays while
        // 9 falls outside and comes back as 1. A lone minus sign is kept for the play steps, as it
        // may be the start of a negative number.
        m.ChooseRange(3, 6);
        EXPECT_EQ(m.Commit(c.param, QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown))
            << static_cast<int>(c.param) << " " << c.typed;
    }
}

// Frames are counted from 1 within the range. For 3 to 6, frame 2 is item 4, frame 0 wraps to the
// last item 6 and frame 5, one past the four, to the first item 3.
TEST(AnimatorModel, AFrameOutsideTheRangeWrapsToItsOtherEnd)
{
    const struct {
        int first, last;
        const char *typed;
        int item;
    } cases[] = {
        {3, 6, "0", 6}, {3, 6, "5", 3}, {3, 6, "2", 4},
        // A range picked downwards is counted as an ascending one and reaches only its ends.
        {20, 5, "0", 5}, {20, 5, "1", 20}, {20, 5, "3", 20},
    };
    for (const auto &c : cases) {
        TAnimatorModel m;
        m.ChooseRange(c.first, c.last);
        m.Commit(P::Frame, QString::fromLatin1(c.typed));
        EXPECT_EQ(m.CurrentFrame(), c.item) << c.first << ".." << c.last << " frame " << c.typed;
    }
}

TEST(AnimatorModel, ChosenPointsAreStoredInPixelsAndShownInTheBoxesUnit)
{
    TAnimatorModel m;
    m.SetUnit(0, true, false);
    // A chosen point arrives in pixels whatever the unit is; the unit affects only the display,
    // where 78 / 39 shows as 2.
    m.SetStartPoint(78, 50);
    m.SetEndPoint(300, 200);
    EXPECT_EQ(m.Sequence().EmptyCoordinates, 0);
    EXPECT_EQ(m.Sequence().StartX, 78);
    EXPECT_EQ(m.Display(P::StartX), QStringLiteral("2"));
    EXPECT_EQ(m.Display(P::EndX), QStringLiteral("300"));
    EXPECT_EQ(m.PointValue(3), 200);
    bool snap[2][2];
    m.SnapFlags(snap);
    // The first index is the end and the second the axis, so only start X, the one coordinate in
    // cells, asks the chooser to snap.
    EXPECT_TRUE(snap[0][0]);
    EXPECT_FALSE(snap[0][1]);
    EXPECT_FALSE(snap[1][0]);
    TAnimatorModel empty;
    // -1 stands for a coordinate that has no value.
    EXPECT_EQ(empty.PointValue(0), -1);
}

TEST(AnimatorModel, ThePlayStepsKeepTheirDirectionApart)
{
    TAnimatorModel m;
    m.Commit(P::PlaySteps, QStringLiteral("-25"));
    EXPECT_EQ(m.Sequence().PlaySteps, 25);
    EXPECT_TRUE(m.Sequence().Backwards);
    m.Commit(P::PlaySteps, QStringLiteral("4"));
    EXPECT_FALSE(m.Sequence().Backwards);
}

TEST(AnimatorModel, CoordinatesInCellsAreStoredInPixelsAndEmptyBoxesMarked)
{
    TAnimatorModel m;
    m.SetUnit(0, true, false);
    EXPECT_EQ(m.Commit(P::StartX, QStringLiteral("3")), QStringLiteral("3"));
    EXPECT_EQ(m.Sequence().StartX, 117);
    // 14 = 2 + 4 + 8: the bit of start X is cleared by the value, and the other three coordinates
    // are still empty.
    EXPECT_EQ(m.Sequence().EmptyCoordinates, 14);
    EXPECT_TRUE(m.Transfer(10));
    m.SetUnit(0, false, true);
    // Changing the unit leaves the stored 117 pixels alone and only shows them differently, so
    // switching back and forth loses nothing.
    EXPECT_EQ(m.Display(P::StartX), QStringLiteral("117"));
    m.Commit(P::StartX, QString());
    EXPECT_EQ(m.Sequence().EmptyCoordinates, 15);
    m.SetUnit(0, false, false);
    EXPECT_FALSE(m.Transfer(10));
}

TEST(AnimatorModel, ArrowsStepFromTheDefaultOrTheRoundedValue)
{
    TAnimatorModel m;
    EXPECT_EQ(m.Step(P::Duration, QString(), true), QStringLiteral("1100"));
    // 1250 is first rounded down to 1200 and then lowered by 100. A plain subtraction would have
    // given 1150.
    EXPECT_EQ(m.Step(P::Duration, QStringLiteral("1250"), false), QStringLiteral("1100"));
    EXPECT_EQ(m.Step(P::Repetitions, QStringLiteral("1"), false), QString());
    EXPECT_EQ(m.Sequence().Repetitions, -1);
    EXPECT_EQ(m.Step(P::StartVisibility, QString(), true), QStringLiteral("9"));
}

TEST(AnimatorModel, BothEndsOfAValueWithoutABlockConflict)
{
    TAnimatorModel m;
    m.SetTransfer(7, true);
    m.SetTransfer(13, true);
    // Transfer 8 alone is one end of another value and causes no conflict. Asking for the trace
    // mask shows that the result is limited to the kinds asked for.
    m.SetTransfer(8, true);
    EXPECT_EQ(m.Conflicts(ConflictAll), ConflictVisibility);
    EXPECT_EQ(m.Conflicts(ConflictTrace), 0);
    m.SetTransfer(12, true);
    EXPECT_EQ(m.Conflicts(ConflictAll), 0);
}

} // namespace
} // namespace tamrie::test
