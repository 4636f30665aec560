/*
 * Keeps the animated items on screen by marking rectangles dirty and painting later.
 * AdvanceAnimation ticks the one running item's track; Draw and Erase only invalidate rectangles,
 * except that Erase also stamps a trail into the scene's background. PaintAnimatedItems then draws
 * the items that meet the dirty rectangle.
 */
#include "interpreter/animated_items.h"

#include "core/bank_slots.h"
#include "core/item_drawing.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"

namespace tamrie {

namespace {

// Bank and item of an item code; false when the bank cannot be loaded.
bool LoadedItem(int32_t code, int32_t &bank, int32_t &item)
{
    if (code < 1)
        return false;
    // Codes count from 1, a thousand to a bank: 1000 is bank 0, item 999, and 2001 is bank 2, item
    // 0.
    bank = (code - 1) / 1000;
    item = (code - 1) % 1000;
    return bank < ProgramBankCount && EnsureBankLoaded(ProgramTable, bank);
}

} // namespace

int32_t TRunAnimatedItem::EffectiveTransparency() const
{
    // Resolved at each draw, so an item left at -1 follows later changes of the run's
    // transparency.
    return Transparency == -1 ? RunState().CurrentTransparency : Transparency;
}

void TRunAnimatedItem::Draw()
{
    if (visibility != 0)
        InvalidateRectAt(x, y);
}

void TRunAnimatedItem::Erase()
{
    if (oldVisibility != 0)
        InvalidateRectAt(oldX, oldY);
    int32_t bank = 0, item = 0;
    // The trail goes into the background itself, so it stays after the item moves on, even when
    // the item was invisible there.
    if (oldTrace != 0 && LoadedItem(PictureAt(oldPhase), bank, item)) {
        ItemDrawing().ItemVisibility = oldTrace;
        DrawBankItem(RunSceneState().SceneBackground, nullptr, oldX, oldY, ProgramBanks(), bank, item,
                     EffectiveTransparency(), 5, QPoint(SamplePoint[0], SamplePoint[1]));
        InvalidateRectAt(oldX, oldY);
    }
}

void ResetAnimatedItems(int32_t n)
{
    TAnimatedItemState &st = AnimatedItemState();
    auto reset = [](TRunAnimatedItem &a) {
        // Marks the place the item still holds, before Create starts its track anew.
        InvalidateRectAt(a.x, a.y);
        a.Create(0, 0, false);
        a.Shown = 1;
        a.Transparency = -1;
        a.SamplePoint[0] = 0;
        a.SamplePoint[1] = 28;
        a.Fresh = true;
    };
    if (n < 0) {
        for (TRunAnimatedItem &a : st.AnimatedItems)
            reset(a);
        st.RunningAnimItem = -1;
    } else if (n < AnimatedItemCount) {
        reset(st.AnimatedItems[static_cast<size_t>(n)]);
    }
}

void PaintAnimatedItem(int32_t n, TRaster &canvas)
{
    if (n < 0 || n >= AnimatedItemCount)
        return;
    const TRunAnimatedItem &a = AnimatedItemState().AnimatedItems[static_cast<size_t>(n)];
    int32_t bank = 0, item = 0;
    if (!a.Shown || a.visibility == 0 || !LoadedItem(a.PictureAt(a.phase), bank, item))
        return;
    ItemDrawing().ItemVisibility = a.visibility;
    DrawBankItem(canvas, nullptr, a.x, a.y, ProgramBanks(), bank, item, a.EffectiveTransparency(), 5,
                 QPoint(a.SamplePoint[0], a.SamplePoint[1]));
}

void PaintAnimatedItems(TRaster &canvas)
{
    const TDirtyRect &d = RunSceneState().DirtyRect;
    for (int n = 0; n < AnimatedItemCount; ++n) {
        const TRunAnimatedItem &a = AnimatedItemState().AnimatedItems[static_cast<size_t>(n)];
        // Strict comparisons leave out rectangles that only touch: with d.left 100, an item at x
        // 61 ends at 100 and is skipped, one at 62 is painted.
        if (a.x < d.right && a.x + 39 > d.left && a.y < d.bottom && a.y + 29 > d.top)
            PaintAnimatedItem(n, canvas);
    }
}

bool AdvanceAnimation()
{
    TAnimatedItemState &st = AnimatedItemState();
    if (st.RunningAnimItem < 0 || st.RunningAnimItem >= AnimatedItemCount)
        return false;
    TRunAnimatedItem &a = st.AnimatedItems[static_cast<size_t>(st.RunningAnimItem)];
    TStepLoopState &loop = StepLoopState();
    a.Advance(false, 0, false);
    if (!a.IsFinished()) {
        // Added to the planned time, not to the present one, so a late tick does not shift those
        // after it.
        loop.NextStepTime += AnimationTickMs;
        return true;
    }
    if (a.XStepperIdle())
        FlushScene();
    else
        loop.NextStepTime += AnimationTickMs;
    st.CurrentAnimItem = st.RunningAnimItem;
    st.RunningAnimItem = -1;
    // Set before Redraw, so that the repaint it asks for uses the final transparency.
    a.Transparency = st.RunningAnimTransparency;
    a.Redraw();
    a.BeginUpdate();
    a.EndUpdate();
    loop.CurrentCommand = NoCommand;
    return true;
}

} // namespace tamrie
