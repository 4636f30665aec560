// The animator's live preview: two 74x55 panes side by side, the left one drawn from the copy
// of the paper taken when the range was chosen, the right one from the paper being edited, so
// the child sees the animation before and after the last strokes. A step is due every 55 ms;
// the animator's timer and the editor's idle time ask for it. When the item moves, the trail it
// leaves scrolls away behind it, so the item stays in the middle of each pane.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "core/paper.h"
#include "paint/sequence.h"
#include "platform/raster.h"

namespace tamrie {

class TAnimatorPreviewWidget : public QWidget {
public:
    explicit TAnimatorPreviewWidget(QWidget *parent = nullptr);
    ~TAnimatorPreviewWidget() override;

    // The paper being edited (null while there is none).
    std::function<const TPaper *()> LivePaper;
    // Takes the copy of the live paper for the left pane.
    void TakeCopy();
    // Programs the track from the sequence and plays it (or shows its first state).
    void Restart(const TSequence &sequence, bool play);
    // The timer's step: nothing without a range or a paper or before the step is due; then
    // the next step is due in 55 ms and the track advances, or, finished, starts again when
    // looping and otherwise shows its first state.
    void TimerStep();
    bool Loop = false;
    // A range of items was chosen or loaded.
    bool HasRange = false;

    const TRaster &Display() const { return display_; }
    bool Playing() const;
    // Milliseconds until the next step is due (0: now), -1 while nothing plays.
    int64_t MsToNextStep() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class TTrack;
    friend class TTrack;
    void erase();
    void draw();
    void scrollPanes(int dx, int dy);
    void drawItem(TRaster &into, int left, int phaseItem, int dx, int dy, int level);

    std::unique_ptr<TTrack> track_;
    TSequence sequence_;
    TPaper copy_;
    bool hasCopy_ = false;
    bool playing_ = false;
    bool drawn_ = false;
    uint16_t steps_ = 0;
    int64_t dueMs_ = 0;
    TRaster work_{148, 55};
    TRaster display_{148, 55};
};

} // namespace tamrie
