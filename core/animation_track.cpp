/*
 * Moves an item step by step between start and end values for its place, visibility and trace
 * while cycling its pictures. The steppers hold the schedule and the track holds what is shown;
 * Advance carries values from one to the other through setters that raise change flags, and
 * EndUpdate redraws only when a flag is up. All steppers share one tick count, so the x stepper
 * alone tells whether the track runs. Changing an end point, a phase setting or the duration
 * restarts the whole schedule.
 */
#include "core/animation_track.h"

#include <algorithm>
#include <cstdlib>

namespace tamrie {

// ---- TLinearStepper ----

void TLinearStepper::Create(int32_t a, int32_t b, uint16_t n)
{
    start = a;
    end = b;
    steps = n;
    // Added before the division in ValueAt, this rounds to the nearest whole value instead of
    // down.
    half = static_cast<uint16_t>(n / 2);
    step = 0;
    running = false;
    Reset();
}

int32_t TLinearStepper::ValueAt(uint16_t s) const
{
    if (steps == 0)
        return value;
    // From 0 to 10 in 4 steps, half is 2 and the offsets are 2/4 = 0, 12/4 = 3, 22/4 = 5, 32/4 = 8
    // and 42/4 = 10. Step times range can pass 32 bits, hence the wider product.
    const int64_t offset = (static_cast<int64_t>(s) * range + half) / steps;
    return static_cast<int32_t>(descending ? start - offset : start + offset);
}

void TLinearStepper::SetStep(uint16_t s)
{
    resumeState = TStepState::Fresh;
    step = std::min(s, steps);
    range = static_cast<int32_t>(std::llabs(static_cast<int64_t>(end) - start));
    descending = start > end;
    // Zero steps leave nothing to divide by: the stepper ends at once and value stays as it was.
    if (steps == 0) {
        running = false;
        resumeState = TStepState::Ended;
        return;
    }
    value = ValueAt(step);
    running = true;
    resumeState = TStepState::Active;
}

void TLinearStepper::Next()
{
    // A step on from the last one ends the run but keeps value at end; after that only SetStep,
    // through Reset or Finish, makes it run again.
    if (resumeState != TStepState::Active || step >= steps) {
        running = false;
        resumeState = TStepState::Ended;
        return;
    }
    ++step;
    value = ValueAt(step);
}

void TLinearStepper::Prev()
{
    if (resumeState != TStepState::Active || step == 0) {
        running = false;
        resumeState = TStepState::Ended;
        return;
    }
    --step;
    value = ValueAt(step);
}

// ---- TSequenceStepper ----

void TSequenceStepper::Create(int32_t firstItem, int32_t lastItem, uint16_t startPhaseIndex, uint16_t endPhaseIndex,
                              int16_t repetitionCount, bool pingPongStyle, int16_t tickCount)
{
    first = firstItem;
    last = lastItem;
    repetitions = repetitionCount;
    pingPong = pingPongStyle;
    ticks = tickCount;
    descending = first > last;
    count = static_cast<uint16_t>(std::llabs(static_cast<int64_t>(last) - first) + 1);
    baseCount = count;
    // Back and forth shows the two end items once per cycle: items 3 to 6 give 2 * 4 - 2 = 6
    // phases, 3 4 5 6 5 4. A single item has no way back and keeps its count of 1.
    if (pingPong && count >= 2)
        count = static_cast<uint16_t>(2 * count - 2);
    const uint16_t maxPhase = static_cast<uint16_t>(count - 1);
    startPhase = std::min(startPhaseIndex, maxPhase);
    endPhase = std::min(endPhaseIndex, maxPhase);
    const uint16_t cycles = static_cast<uint16_t>(count * repetitions);
    // After the repetitions comes the stretch from start phase to end phase, both included, which
    // may wrap: with 4 phases, start 3, end 1 and no repetitions, total is 0 + 4 + 1 - 3 + 1 = 3,
    // the phases 3, 0, 1.
    if (endPhase >= startPhase)
        total = static_cast<uint16_t>(cycles + endPhase - startPhase + 1);
    else
        total = static_cast<uint16_t>(cycles + count + endPhase - startPhase + 1);
    // An end phase just before the start phase makes that stretch a full cycle, which then counts
    // as one of the repetitions: 4 phases from 0 to 3 with 2 repetitions give 12 - 4 = 8
    // positions.
    if (!pingPong && count != 0 && startPhase == (endPhase + 1) % count && repetitions > 0)
        total = static_cast<uint16_t>(total - count);
    // Positions are spread over the ticks, so a long sequence in few ticks passes over phases and
    // a short one holds them for several.
    positions.Create(0, static_cast<int32_t>(total) - 1, static_cast<uint16_t>(ticks));
    Reset();
}

void TSequenceStepper::Recompute()
{
    if (!positions.running) {
        running = false;
        resumeState = TStepState::Ended;
        return;
    }
    running = true;
    resumeState = TStepState::Active;
    phaseIndex = static_cast<int16_t>(PhaseOf(positions.value));
    value = ItemOf(phaseIndex);
}

void TSequenceStepper::SetTick(uint16_t t)
{
    resumeState = TStepState::Fresh;
    positions.SetStep(t);
    Recompute();
}

void TSequenceStepper::Next()
{
    if (resumeState != TStepState::Active) {
        running = false;
        return;
    }
    positions.Next();
    Recompute();
}

void TSequenceStepper::Prev()
{
    if (resumeState != TStepState::Active) {
        running = false;
        return;
    }
    positions.Prev();
    Recompute();
}

uint16_t TSequenceStepper::PhaseOf(int32_t position) const
{
    if (count == 0)
        return startPhase;
    int32_t p = position % count;
    if (p < 0)
        p += count;
    // Both terms are below count, so one subtraction is enough to wrap: with 4 phases and start 3,
    // position 2 gives 5 - 4 = 1.
    int32_t phase = p + startPhase;
    if (phase >= count)
        phase -= count;
    return static_cast<uint16_t>(phase);
}

int32_t TSequenceStepper::ItemOf(int32_t phase) const
{
    if (first == last)
        return first;
    int32_t i = phase;
    // The way back mirrors the way out: for items 3 to 6, phase 4 of 6 becomes 6 - 4 = 2, which is
    // item 5.
    if (pingPong && i >= baseCount)
        i = count - i;
    return descending ? first - i : first + i;
}

// ---- TAnimationTrack ----

void TAnimationTrack::Init()
{
    x = y = 0;
    oldX = oldY = 0;
    xStepper.Create(0, 0, 1);
    yStepper.Create(0, 0, 1);
    visibility = oldVisibility = 0;
    visibilityStepper.Create(9, 9, 1);
    trace = oldTrace = 0;
    traceStepper.Create(0, 0, 1);
    ticks = 1;
    phase = oldPhase = 0;
    phaseStepper.Create(0, 0, 0, 0, 0, false, 1);
    updateDepth = 0;
    changed = moved = imageChanged = false;
    advanceState = TAdvanceState::Restarted;
    remaining = 0;
    backwards = false;
}

void TAnimationTrack::Create(int32_t firstItem, int32_t lastItem, bool pingPong)
{
    Init();
    phaseStepper.Create(firstItem, lastItem, 0, 0, 0, pingPong, 1);
}

void TAnimationTrack::BeginUpdate()
{
    // Only the outermost call saves the old state, which Erase needs to remove the item where it
    // was. Setters therefore belong between BeginUpdate and EndUpdate, and nested pairs merge into
    // one redraw.
    if (updateDepth == 0) {
        oldX = x;
        oldY = y;
        oldVisibility = visibility;
        oldTrace = trace;
        oldPhase = phase;
    }
    ++updateDepth;
}

void TAnimationTrack::EndUpdate()
{
    // An unmatched call leaves the depth at 0 instead of wrapping the unsigned counter.
    if (updateDepth > 0)
        --updateDepth;
    if (updateDepth == 0 && changed) {
        Erase();
        Draw();
        changed = moved = imageChanged = false;
    }
}

void TAnimationTrack::SetX(int32_t v)
{
    if (v == x)
        return;
    x = v;
    changed = moved = imageChanged = true;
}

void TAnimationTrack::SetY(int32_t v)
{
    if (v == y)
        return;
    y = v;
    changed = moved = imageChanged = true;
}

void TAnimationTrack::SetVisibility(int v)
{
    const auto b = static_cast<uint8_t>(v);
    if (b == visibility)
        return;
    visibility = b;
    changed = imageChanged = true;
}

void TAnimationTrack::SetTrace(int v)
{
    const auto b = static_cast<uint8_t>(v);
    if (b == trace)
        return;
    trace = b;
    changed = true;
}

void TAnimationTrack::SetPhase(int v)
{
    if (v == phase)
        return;
    if (v >= phaseStepper.count)
        v = phaseStepper.count - 1;
    phase = static_cast<int16_t>(v);
    changed = imageChanged = true;
}

namespace {

void SetStartOf(TLinearStepper &s, int32_t v, int32_t ticks, bool &changed)
{
    // An unchanged value keeps the stepper and leaves changed alone; the callers restart the track
    // either way, which puts all steppers back on step 0 together.
    if (v != s.start) {
        s.Create(v, s.end, static_cast<uint16_t>(ticks));
        changed = true;
    }
}

void SetEndOf(TLinearStepper &s, int32_t v, int32_t ticks, bool &changed)
{
    if (v != s.end) {
        s.Create(s.start, v, static_cast<uint16_t>(ticks));
        changed = true;
    }
}

} // namespace

void TAnimationTrack::SetStartX(int32_t v) { SetStartOf(xStepper, v, ticks, changed); Restart(); }
void TAnimationTrack::SetEndX(int32_t v) { SetEndOf(xStepper, v, ticks, changed); Restart(); }
void TAnimationTrack::SetStartY(int32_t v) { SetStartOf(yStepper, v, ticks, changed); Restart(); }
void TAnimationTrack::SetEndY(int32_t v) { SetEndOf(yStepper, v, ticks, changed); Restart(); }
void TAnimationTrack::SetStartVisibility(int32_t v) { SetStartOf(visibilityStepper, v, ticks, changed); Restart(); }
void TAnimationTrack::SetEndVisibility(int32_t v) { SetEndOf(visibilityStepper, v, ticks, changed); Restart(); }
void TAnimationTrack::SetStartTrace(int32_t v) { SetStartOf(traceStepper, v, ticks, changed); Restart(); }
void TAnimationTrack::SetEndTrace(int32_t v) { SetEndOf(traceStepper, v, ticks, changed); Restart(); }

void TAnimationTrack::RecreatePhaseStepper(int32_t firstItem, int32_t lastItem, uint16_t startPhase, uint16_t endPhase,
                                           int16_t repetitions, bool pingPong)
{
    phaseStepper.Create(firstItem, lastItem, startPhase, endPhase, repetitions, pingPong, static_cast<int16_t>(ticks));
    changed = true;
}

void TAnimationTrack::SetStartPhase(int v)
{
    const TSequenceStepper &p = phaseStepper;
    if (v != p.startPhase)
        RecreatePhaseStepper(p.first, p.last, static_cast<uint16_t>(v), p.endPhase, p.repetitions, p.pingPong);
    Restart();
}

void TAnimationTrack::SetEndPhase(int v)
{
    const TSequenceStepper &p = phaseStepper;
    if (v != p.endPhase)
        RecreatePhaseStepper(p.first, p.last, p.startPhase, static_cast<uint16_t>(v), p.repetitions, p.pingPong);
    Restart();
}

void TAnimationTrack::SetRepetitions(int v)
{
    const TSequenceStepper &p = phaseStepper;
    if (v != p.repetitions)
        RecreatePhaseStepper(p.first, p.last, p.startPhase, p.endPhase, static_cast<int16_t>(v), p.pingPong);
    Restart();
}

void TAnimationTrack::SetPingPong(bool v)
{
    // The stored phases were already cut to the old cycle length. With 4 items, an end phase of 5
    // given before back and forth is switched on is kept as 3, so set the phases after this.
    const TSequenceStepper &p = phaseStepper;
    if (v != p.pingPong)
        RecreatePhaseStepper(p.first, p.last, p.startPhase, p.endPhase, p.repetitions, v);
    Restart();
}

void TAnimationTrack::SetFirstItem(int32_t v)
{
    const TSequenceStepper &p = phaseStepper;
    if (v != p.first) {
        RecreatePhaseStepper(v, p.last, p.startPhase, p.endPhase, p.repetitions, p.pingPong);
        phase = 0;
        imageChanged = true;
    }
    Restart();
}

void TAnimationTrack::SetLastItem(int32_t v)
{
    const TSequenceStepper &p = phaseStepper;
    if (v != p.last) {
        RecreatePhaseStepper(p.first, v, p.startPhase, p.endPhase, p.repetitions, p.pingPong);
        phase = 0;
        imageChanged = true;
    }
    Restart();
}

void TAnimationTrack::SetDuration(int ms)
{
    // The phase stepper counts its ticks in 16 bits.
    const int64_t t = std::clamp<int64_t>((static_cast<int64_t>(ms) + 27) / 55, 1, 32767);
    // Adding 27 before dividing by 55 rounds to the nearest tick: 82 ms gives 1 and 83 ms gives 2.
    // Every stepper is rebuilt with the same count because SingleStep relies on them ending
    // together.
    if (t != ticks) {
        ticks = static_cast<int32_t>(t);
        const auto n = static_cast<uint16_t>(ticks);
        xStepper.Create(xStepper.start, xStepper.end, n);
        yStepper.Create(yStepper.start, yStepper.end, n);
        visibilityStepper.Create(visibilityStepper.start, visibilityStepper.end, n);
        traceStepper.Create(traceStepper.start, traceStepper.end, n);
        const TSequenceStepper &p = phaseStepper;
        RecreatePhaseStepper(p.first, p.last, p.startPhase, p.endPhase, p.repetitions, p.pingPong);
        changed = true;
    }
    Restart();
}

void TAnimationTrack::Restart()
{
    // The shown values stay until the next Advance; a batch still under way is dropped with its
    // remaining steps.
    advanceState = TAdvanceState::Restarted;
    remaining = 0;
    xStepper.Reset();
    yStepper.Reset();
    visibilityStepper.Reset();
    traceStepper.Reset();
    phaseStepper.Reset();
}

void TAnimationTrack::SingleStep()
{
    // A stopped track starts over, from the far end when going backwards. Ending takes a step of
    // its own, so with 4 ticks a round is the five steps 0 to 4 and one more that ends it.
    if (!xStepper.running) {
        if (backwards) {
            xStepper.Finish();
            yStepper.Finish();
            visibilityStepper.Finish();
            traceStepper.Finish();
            phaseStepper.Finish();
        } else {
            xStepper.Reset();
            yStepper.Reset();
            visibilityStepper.Reset();
            traceStepper.Reset();
            phaseStepper.Reset();
        }
    } else if (backwards) {
        xStepper.Prev();
        yStepper.Prev();
        visibilityStepper.Prev();
        traceStepper.Prev();
        phaseStepper.Prev();
    } else {
        xStepper.Next();
        yStepper.Next();
        visibilityStepper.Next();
        traceStepper.Next();
        phaseStepper.Next();
    }
    if (remaining > 0)
        --remaining;
    // The end cancels the rest of the batch, so one request does not loop: 10 steps asked after
    // Restart with 4 ticks stop at the sixth.
    if (!xStepper.running)
        remaining = 0;
}

void TAnimationTrack::CopyStepperValues()
{
    SetX(xStepper.value);
    SetY(yStepper.value);
    SetVisibility(visibilityStepper.value);
    SetTrace(traceStepper.value);
    SetPhase(phaseStepper.phaseIndex);
}

void TAnimationTrack::Advance(bool goBackwards, uint16_t tickCount, bool allAtOnce)
{
    // While a batch is open the arguments are ignored; each call does one step with the count and
    // direction given at its start, so a request for 3 steps takes three calls.
    if (advanceState == TAdvanceState::InBatch) {
        BeginUpdate();
        SingleStep();
        CopyStepperValues();
        EndUpdate();
        if (remaining == 0)
            advanceState = TAdvanceState::Idle;
        return;
    }
    if (advanceState == TAdvanceState::Restarted) {
        // Stepping back from step 0 ends every stepper, so the first step shows the start.
        xStepper.Prev();
        yStepper.Prev();
        visibilityStepper.Prev();
        traceStepper.Prev();
        phaseStepper.Prev();
        advanceState = TAdvanceState::Idle;
    }
    remaining = tickCount;
    backwards = goBackwards;
    if (remaining == 0)
        return;
    BeginUpdate();
    if (allAtOnce) {
        // SingleStep lowers remaining on each pass, so the loop ends; only the last state is
        // copied out and drawn.
        while (remaining > 0)
            SingleStep();
    } else {
        SingleStep();
    }
    CopyStepperValues();
    EndUpdate();
    advanceState = remaining > 0 ? TAdvanceState::InBatch : TAdvanceState::Idle;
}

} // namespace tamrie
