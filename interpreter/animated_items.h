// The 100 animated items of a run: sprites over the scene, each an animation track that moves
// an item (or a range of items as phases) between two places while its visibility, its trail
// and its phase change, in 55 ms ticks. A moving item with a trail leaves copies of itself in
// the scene's background.
#pragma once

#include <array>
#include <cstdint>

#include "core/animation_track.h"
#include "platform/raster.h"
#include "platform/state.h"

namespace tamrie {

inline constexpr int AnimatedItemCount = 100;
// Run time of one animation tick.
inline constexpr int32_t AnimationTickMs = 55;

class TRunAnimatedItem : public TAnimationTrack {
public:
    uint8_t Shown = 1;
    // -1: the run's current transparency.
    int32_t Transparency = -1;
    // The item pixel whose colour is transparent when the transparency mode asks for one.
    int32_t SamplePoint[2] = {0, 28};
    // Not yet named by a statement since its reset.
    bool Fresh = true;

    // The item code of the picture shown at a phase.
    int32_t PictureAt(int phaseIndex) const { return PhaseAt(phaseIndex); }
    // The transparency it is drawn with.
    int32_t EffectiveTransparency() const;
    // Shows the item at once (the track's draw operation).
    void Redraw() { Draw(); }

protected:
    void Draw() override;
    void Erase() override;
};

struct TAnimatedItemState {
    std::array<TRunAnimatedItem, AnimatedItemCount> AnimatedItems;
    // The item the animated-item statement works on (0..99), -1 outside one.
    int32_t CurrentAnimItem = -1;
    // The item whose animation the step loop plays, -1 none.
    int32_t RunningAnimItem = -1;
    // Given to the item when its animation ends.
    int32_t RunningAnimTransparency = -1;
    uint8_t InAnimBlock = 0;
};

inline TAnimatedItemState &AnimatedItemState() { return Current<TAnimatedItemState>(); }


// n < 0 resets all 100 items (and no animation plays any more), 0..99 item n, 100 or more
// nothing. A reset item's rectangle becomes dirty; it is shown, with the run's transparency
// and the sample point (0, 28), fresh, with an empty track.
void ResetAnimatedItems(int32_t n);

// Draws item n (0..99) at its place onto the canvas when it is visible and its bank loads.
void PaintAnimatedItem(int32_t n, TRaster &canvas);
// Every item whose rectangle meets the scene's dirty rectangle.
void PaintAnimatedItems(TRaster &canvas);

// The animated-item statement, RunPos behind its icon: the item's number (a minus and a
// number 1..99 resets that item, a minus alone all of them), then its settings up to the line
// end, or up to the block end when a block begins the settings. A play hands the item to the
// step loop, which plays it to its end before the next statement.
void ExecuteAnimatedItemCommand();

// The step loop's third priority: one tick of the animation the program waits for. False when
// none plays.
bool AdvanceAnimation();

} // namespace tamrie
