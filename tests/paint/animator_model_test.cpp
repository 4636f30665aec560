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
        m.ChooseRange(3, 6);
        EXPECT_EQ(m.Commit(c.param, QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown))
            << static_cast<int>(c.param) << " " << c.typed;
    }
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
    EXPECT_EQ(m.Sequence().EmptyCoordinates, 14);
    EXPECT_TRUE(m.Transfer(10));
    m.SetUnit(0, false, true);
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
    m.SetTransfer(8, true);
    EXPECT_EQ(m.Conflicts(ConflictAll), ConflictVisibility);
    EXPECT_EQ(m.Conflicts(ConflictTrace), 0);
    m.SetTransfer(12, true);
    EXPECT_EQ(m.Conflicts(ConflictAll), 0);
}

} // namespace
} // namespace tamrie::test
