// Animated items: a track moves an item between two places, fades its visibility and trail and
// cycles its pictures, all over the same number of 55 ms ticks. Steppers are resumable: each
// call continues where the previous one stopped. A track does not draw; its users derive from it
// and supply Draw and Erase.
#pragma once

#include <cstdint>

namespace tamrie {

// Where a stepper continues: fresh (not started), active, or ended until it is set again.
enum class TStepState : uint8_t { Fresh, Active, Ended };

// Spreads a value evenly from A to B over N steps.
struct TLinearStepper {
    int32_t range = 0;
    bool descending = false;
    uint16_t steps = 0;
    uint16_t half = 0;
    uint16_t step = 0;
    TStepState resumeState = TStepState::Fresh;
    int32_t start = 0;
    int32_t end = 0;
    int32_t value = 0;
    bool running = false;

    void Create(int32_t a, int32_t b, uint16_t n);
    void SetStep(uint16_t s);
    void Reset() { SetStep(0); }
    void Finish() { SetStep(steps); }
    void Next();
    void Prev();
    int32_t ValueAt(uint16_t s) const;
};

// Walks the phases first..last (or back and forth) with repetitions over a number of ticks.
struct TSequenceStepper {
    bool descending = false;
    uint16_t baseCount = 0;
    uint16_t total = 0;
    int16_t ticks = 0;
    TLinearStepper positions;
    TStepState resumeState = TStepState::Fresh;
    uint16_t count = 0;
    int16_t repetitions = 0;
    uint16_t startPhase = 0;
    uint16_t endPhase = 0;
    int32_t first = 0;
    int32_t last = 0;
    bool pingPong = false;
    int16_t phaseIndex = 0;
    int32_t value = 0;
    bool running = false;

    void Create(int32_t firstItem, int32_t lastItem, uint16_t startPhaseIndex, uint16_t endPhaseIndex,
                int16_t repetitionCount, bool pingPongStyle, int16_t tickCount);
    void SetTick(uint16_t t);
    void Reset() { SetTick(0); }
    void Finish() { SetTick(static_cast<uint16_t>(ticks)); }
    void Next();
    void Prev();
    uint16_t PhaseOf(int32_t position) const;
    int32_t ItemOf(int32_t phase) const;

private:
    void Recompute();
};

class TAnimationTrack {
public:
    TAnimationTrack() { Init(); }
    TAnimationTrack(int32_t firstItem, int32_t lastItem, bool pingPong) { Create(firstItem, lastItem, pingPong); }
    virtual ~TAnimationTrack() = default;

    void Create(int32_t firstItem, int32_t lastItem, bool pingPong);
    void Init();
    void BeginUpdate();
    void EndUpdate();

    void SetX(int32_t v);
    void SetY(int32_t v);
    void SetVisibility(int v);
    void SetTrace(int v);
    void SetPhase(int v);
    void SetStartX(int32_t v);
    void SetEndX(int32_t v);
    void SetStartY(int32_t v);
    void SetEndY(int32_t v);
    void SetStartVisibility(int32_t v);
    void SetEndVisibility(int32_t v);
    void SetStartTrace(int32_t v);
    void SetEndTrace(int32_t v);
    void SetStartPhase(int v);
    void SetEndPhase(int v);
    void SetFirstItem(int32_t v);
    void SetLastItem(int32_t v);
    void SetRepetitions(int v);
    void SetPingPong(bool v);
    void SetDuration(int ms);
    void Restart();
    void Advance(bool backwards, uint16_t tickCount, bool allAtOnce);
    bool IsFinished() const { return remaining == 0; }
    bool XStepperIdle() const { return !xStepper.running; }
    int32_t PhaseAt(int phase) const { return phaseStepper.ItemOf(phase); }

    TLinearStepper xStepper, yStepper;
    uint8_t visibility = 0, oldVisibility = 0;
    TLinearStepper visibilityStepper;
    uint8_t trace = 0, oldTrace = 0;
    TLinearStepper traceStepper;
    int32_t ticks = 1;
    int16_t phase = 0, oldPhase = 0;
    uint8_t updateDepth = 0;
    bool changed = false, moved = false, imageChanged = false;
    // Where Advance continues: just restarted, between batches, or inside a step-by-step batch.
    enum class TAdvanceState : uint8_t { Restarted, Idle, InBatch } advanceState = TAdvanceState::Restarted;
    uint16_t remaining = 0;
    bool backwards = false;
    TSequenceStepper phaseStepper;
    int32_t x = 0, y = 0;
    int32_t oldX = 0, oldY = 0;

protected:
    // A track that only counts its steps (no item on a screen) draws nothing.
    // Shows the item at the current state.
    virtual void Draw() {}
    // Removes the item at the old state.
    virtual void Erase() {}

private:
    void RecreatePhaseStepper(int32_t firstItem, int32_t lastItem, uint16_t startPhase, uint16_t endPhase,
                              int16_t repetitions, bool pingPong);
    void SingleStep();
    void CopyStepperValues();
};

} // namespace tamrie
