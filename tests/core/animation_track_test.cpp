/*
 * Tests the steppers that spread values and item sequences over ticks, and the animation track
 * that drives its position, visibility and phase with them. The helpers run a stepper until it
 * ends and collect its values, so a test can compare a whole run at once. RecordingTrack replaces
 * drawing with a log, which shows how often and in what order a track erases and draws.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/animation_track.h"

using namespace tamrie;

namespace {

// Collects the start value too, so n steps give n + 1 values.
std::vector<int32_t> LinearValues(int32_t a, int32_t b, uint16_t n)
{
    TLinearStepper s;
    s.Create(a, b, n);
    std::vector<int32_t> out;
    while (s.running) {
        out.push_back(s.value);
        s.Next();
    }
    return out;
}

// Items shown at every position of a run with one tick a position.
std::vector<int32_t> SequenceItems(int32_t first, int32_t last, uint16_t start, uint16_t end, int16_t reps, bool pingPong)
{
    // The probe only supplies total, the number of positions. Spread over total - 1 ticks, each
    // position gets one tick, as the first is shown before any step: 7 positions need 6 ticks.
    TSequenceStepper probe;
    probe.Create(first, last, start, end, reps, pingPong, 1);
    TSequenceStepper s;
    s.Create(first, last, start, end, reps, pingPong, static_cast<int16_t>(probe.total - 1));
    std::vector<int32_t> out;
    while (s.running) {
        out.push_back(s.value);
        s.Next();
    }
    return out;
}

// A track that records what it is asked to draw and erase.
class RecordingTrack : public TAnimationTrack {
public:
    using TAnimationTrack::TAnimationTrack;
    std::vector<std::string> log;

protected:
    // Erase logs the old x and Draw the new one, so a move shows both. Changes to y or visibility
    // leave no value in the log.
    void Erase() override { log.push_back("erase " + std::to_string(oldX)); }
    void Draw() override { log.push_back("draw " + std::to_string(x)); }
};

} // namespace

TEST(LinearStepper, SpreadsEvenlyWithHalvesRoundingUp)
{
    // The exact values are 0, 3.33, 6.67 and 10, each rounded to the nearest whole number.
    EXPECT_EQ(LinearValues(0, 10, 3), (std::vector<int32_t>{0, 3, 7, 10}));
    EXPECT_EQ(LinearValues(10, 0, 3), (std::vector<int32_t>{10, 7, 3, 0}));
    EXPECT_EQ(LinearValues(5, 5, 2), (std::vector<int32_t>{5, 5, 5}));
    EXPECT_EQ(LinearValues(-4, 4, 1), (std::vector<int32_t>{-4, 4}));
}

TEST(LinearStepper, StaysEndedUntilSetAgain)
{
    TLinearStepper s;
    s.Create(0, 10, 3);
    // Finish goes to the last step but leaves the stepper running; it takes one more Next to end
    // it.
    s.Finish();
    EXPECT_TRUE(s.running);
    EXPECT_EQ(s.value, 10);
    s.Next();
    EXPECT_FALSE(s.running);
    EXPECT_EQ(s.value, 10);
    s.Prev(); // an ended stepper does not come back by stepping
    EXPECT_FALSE(s.running);
    // Setting a step revives an ended stepper, and 9 is cut to the 3 steps it has.
    s.SetStep(9); // cut to N
    EXPECT_TRUE(s.running);
    EXPECT_EQ(s.step, 3);
    s.Reset();
    // Stepping back from the first step ends the stepper as well, with the start value kept.
    s.Prev();
    EXPECT_FALSE(s.running);
    EXPECT_EQ(s.value, 0);

    TLinearStepper none;
    none.value = 42;
    // Zero steps start nothing, and the earlier value stays.
    none.Create(1, 9, 0);
    EXPECT_FALSE(none.running);
    EXPECT_EQ(none.value, 42);
}

TEST(SequenceStepper, PingPongAndRepetitions)
{
    TSequenceStepper s;
    s.Create(1, 4, 0, 0, 1, true, 6);
    // Back and forth over four items is a cycle of 6 phases (1, 2, 3, 4, 3, 2); one repetition
    // returns to the first item, hence 7 positions.
    EXPECT_EQ(s.count, 6);
    EXPECT_EQ(s.total, 7);
    EXPECT_EQ(SequenceItems(1, 4, 0, 0, 1, true), (std::vector<int32_t>{1, 2, 3, 4, 3, 2, 1}));

    s.Create(1, 4, 0, 3, 2, false, 7);
    EXPECT_EQ(s.count, 4);
    EXPECT_EQ(s.total, 8);
    EXPECT_EQ(SequenceItems(1, 4, 0, 3, 2, false), (std::vector<int32_t>{1, 2, 3, 4, 1, 2, 3, 4}));

    EXPECT_EQ(SequenceItems(4, 1, 0, 3, 0, false), (std::vector<int32_t>{4, 3, 2, 1}));
    // A start phase after the end phase wraps round: phases 2, 3, 0, 1.
    EXPECT_EQ(SequenceItems(1, 4, 2, 1, 0, false), (std::vector<int32_t>{3, 4, 1, 2}));
    EXPECT_EQ(SequenceItems(7, 7, 0, 0, 3, true), (std::vector<int32_t>{7, 7, 7, 7}));

    s.Create(1, 4, 9, 9, 0, false, 1); // phases are cut to the last one
    EXPECT_EQ(s.startPhase, 3);
    EXPECT_EQ(s.endPhase, 3);
    // ItemOf does not cut its phase: 1 + 5 is 6, beyond the last item, 4.
    EXPECT_EQ(s.ItemOf(5), 6);
}

TEST(SequenceStepper, FewerTicksThanPositionsSkipPhases)
{
    TSequenceStepper s;
    s.Create(1, 4, 0, 3, 0, false, 2); // positions 0..3 over 2 ticks: 0, 2, 3
    std::vector<int32_t> items;
    while (s.running) {
        items.push_back(s.value);
        s.Next();
    }
    // The middle tick falls on position 1.5, which rounds up to 2, so item 2 is never shown.
    EXPECT_EQ(items, (std::vector<int32_t>{1, 3, 4}));
}

TEST(AnimationTrack, DurationInTicks)
{
    // A tick is 55 ms, rounded to the nearest with a minimum of 1: 82 / 55 is 1.49 and gives 1, 83
    // / 55 is 1.51 and gives 2, and -500 is raised to 1.
    const struct {
        int ms, ticks;
    } cases[] = {{100, 2}, {0, 1}, {27, 1}, {28, 1}, {82, 1}, {83, 2}, {55, 1}, {-500, 1}, {5500, 100}};
    for (const auto &c : cases) {
        TAnimationTrack t;
        t.SetDuration(c.ms);
        EXPECT_EQ(t.ticks, c.ticks) << c.ms;
    }
}

TEST(AnimationTrack, AllAtOnce_StepsToTheEndAndDrawsOnce)
{
    RecordingTrack t;
    t.SetDuration(100); // 2 ticks
    t.SetStartX(5);
    t.SetEndX(25);
    t.SetEndVisibility(3);
    // Five ticks are asked of a track that has two; it stops at its end, and the steps between
    // cause no drawing.
    t.Advance(false, 5, true);
    EXPECT_EQ(t.log, (std::vector<std::string>{"erase 0", "draw 25"}));
    EXPECT_EQ(t.x, 25);
    EXPECT_EQ(t.visibility, 3);
    EXPECT_TRUE(t.IsFinished());
    EXPECT_EQ(t.remaining, 0);
    EXPECT_FALSE(t.changed);
}

TEST(AnimationTrack, OneStepPerCall_ContinuesTheBatchRegardlessOfArguments)
{
    RecordingTrack t;
    t.SetDuration(100);
    t.SetStartX(5);
    t.SetEndX(25);
    // With the last argument false, a call does one step of the batch and leaves the rest to later
    // calls. Two ticks from 5 to 25 give 5, 15 and 25.
    t.Advance(false, 5, false);
    EXPECT_EQ(t.x, 5); // the start values first
    EXPECT_FALSE(t.IsFinished());
    t.Advance(true, 0, true); // arguments of a running batch are not looked at
    EXPECT_EQ(t.x, 15);
    t.Advance(true, 0, true);
    EXPECT_EQ(t.x, 25);
    // Reaching the end value is not yet the end: the next call steps past it and finishes.
    EXPECT_FALSE(t.IsFinished());
    t.log.clear();
    t.Advance(false, 5, false);
    EXPECT_TRUE(t.IsFinished());
    EXPECT_TRUE(t.log.empty()); // ended without a change
    EXPECT_TRUE(t.XStepperIdle());

    // The next call starts a new batch: backwards from the end.
    t.Advance(true, 10, true);
    EXPECT_EQ(t.x, 5);
    EXPECT_EQ(t.log, (std::vector<std::string>{"erase 25", "draw 5"}));
}

TEST(AnimationTrack, ZeroTicks_DoNothing)
{
    RecordingTrack t;
    t.SetStartX(3);
    t.Advance(false, 0, true);
    EXPECT_TRUE(t.log.empty());
    // Setting the start does not move the track; the first tick does, below.
    EXPECT_EQ(t.x, 0);
    t.Advance(false, 1, true);
    EXPECT_EQ(t.x, 3);
}

TEST(AnimationTrack, PhasesFollowThePhaseStepper)
{
    TAnimationTrack t(1, 4, true);
    t.SetRepetitions(1);
    // 330 ms are 6 ticks, and the 7 positions take 7 calls because the first one shows the start.
    t.SetDuration(6 * 55); // one position a tick
    std::vector<int32_t> items;
    for (int i = 0; i < 7; ++i) {
        t.Advance(false, 1, false);
        items.push_back(t.PhaseAt(t.phase));
    }
    EXPECT_EQ(items, (std::vector<int32_t>{1, 2, 3, 4, 3, 2, 1}));
}

TEST(AnimationTrack, UpdatesNestAndDrawOnlyWhenSomethingChanged)
{
    RecordingTrack t;
    t.BeginUpdate();
    t.BeginUpdate();
    t.SetX(4);
    t.EndUpdate();
    // The inner EndUpdate draws nothing; the outer one draws once for both changes.
    EXPECT_TRUE(t.log.empty());
    t.SetY(2);
    t.EndUpdate();
    EXPECT_EQ(t.log, (std::vector<std::string>{"erase 0", "draw 4"}));
    EXPECT_FALSE(t.moved);

    t.log.clear();
    t.BeginUpdate();
    t.SetX(4); // unchanged
    t.SetVisibility(0);
    t.EndUpdate();
    EXPECT_TRUE(t.log.empty());

    t.BeginUpdate();
    t.SetTrace(5);
    // A new trace value counts as a change without marking the image as changed.
    EXPECT_TRUE(t.changed);
    EXPECT_FALSE(t.imageChanged);
    t.EndUpdate();
}

TEST(AnimationTrack, SetPhase_IsCutToTheLastPhase)
{
    TAnimationTrack t(10, 13, false);
    t.SetPhase(9);
    EXPECT_EQ(t.phase, 3);
    EXPECT_TRUE(t.imageChanged);
    EXPECT_EQ(t.PhaseAt(t.phase), 13);
}

TEST(AnimationTrack, ChangingStartOrItemsRestartsTheTrack)
{
    TAnimationTrack t(1, 4, false);
    t.SetDuration(550);
    t.SetEndX(100);
    // Only one step of the batch is done, so the track is under way when its start is set.
    t.Advance(false, 3, false);
    EXPECT_FALSE(t.IsFinished());
    t.SetStartX(0); // the same start: no new stepper, but still a restart
    EXPECT_TRUE(t.IsFinished());
    EXPECT_EQ(t.xStepper.step, 0);

    t.SetPhase(2);
    t.SetFirstItem(2);
    // A new first item sends the phase back to 0 and leaves items 2 to 4; back and forth over
    // these three makes 4 phases.
    EXPECT_EQ(t.phase, 0);
    EXPECT_EQ(t.phaseStepper.first, 2);
    EXPECT_EQ(t.phaseStepper.count, 3);
    t.SetPingPong(true);
    EXPECT_EQ(t.phaseStepper.count, 4);
}
