/*
 * Plays a sequence in two small panes, the left using a kept copy of the paper and the right the
 * live one. Restart loads the sequence into the track, and TimerStep advances it when a step is
 * due. The track's Erase and Draw come back to the widget through TTrack. work_ holds the
 * background with the traces left so far, and display_ is that plus the current item, which is
 * what paintEvent shows. The item stays in place while the background scrolls under it.
 */
#include "paint/animator_preview_widget.h"

#include <QPainter>
#include <algorithm>

#include "core/animation_track.h"
#include "core/item_drawing.h"
#include "platform/clock.h"
#include "platform/palette.h"

namespace tamrie {

namespace {

constexpr int PaneWidth = 74;
constexpr int ItemLeft = 17, ItemTop = 13;
constexpr int64_t StepMs = 55;

// An empty start or end takes the value of its partner: start -1 and end 4 give 4 for both, and
// two empty ones give the fallback.
int32_t Or(int32_t value, int32_t other, int32_t fallback) { return value >= 0 ? value : other >= 0 ? other : fallback; }

} // namespace

class TAnimatorPreviewWidget::TTrack final : public TAnimationTrack {
public:
    explicit TTrack(TAnimatorPreviewWidget &owner) : owner_(owner) {}

protected:
    void Draw() override { owner_.draw(); }
    void Erase() override { owner_.erase(); }

private:
    TAnimatorPreviewWidget &owner_;
};

TAnimatorPreviewWidget::TAnimatorPreviewWidget(QWidget *parent)
    : QWidget(parent), track_(std::make_unique<TTrack>(*this))
{
    setFixedSize(176, 61);
    work_.fill(PalettePixel(0));
    display_.fill(PalettePixel(0));
}

// Defined here because destroying the track needs the full TTrack type, which only this source
// has.
TAnimatorPreviewWidget::~TAnimatorPreviewWidget() = default;

bool TAnimatorPreviewWidget::Playing() const { return playing_; }

int64_t TAnimatorPreviewWidget::MsToNextStep() const
{
    // The same conditions as in TimerStep, so no wake-up is asked for when a step would do
    // nothing.
    if (!playing_ || !HasRange || !(LivePaper && LivePaper()))
        return -1;
    return std::max<int64_t>(0, dueMs_ - CurrentClock().Milliseconds());
}

void TAnimatorPreviewWidget::TakeCopy()
{
    if (const TPaper *paper = LivePaper ? LivePaper() : nullptr) {
        copy_ = *paper;
        hasCopy_ = true;
    }
}

void TAnimatorPreviewWidget::Restart(const TSequence &s, bool play)
{
    sequence_ = s;
    // A restart keeps an existing copy, so the left pane goes on showing the earlier picture until
    // TakeCopy is called again.
    if (!hasCopy_)
        TakeCopy();
    TTrack &t = *track_;
    t.Restart();
    t.BeginUpdate();
    t.SetFirstItem(s.FirstItem);
    t.SetLastItem(s.LastItem);
    t.SetDuration(s.Duration >= 0 ? s.Duration : 1000);
    t.SetRepetitions(s.Repetitions >= 0 ? s.Repetitions : 1);
    t.SetPingPong(s.PingPong);
    t.SetStartVisibility(Or(s.StartVisibility, s.EndVisibility, 9));
    t.SetEndVisibility(Or(s.EndVisibility, s.StartVisibility, 9));
    t.SetStartTrace(Or(s.StartTrace, s.EndTrace, 0));
    t.SetEndTrace(Or(s.EndTrace, s.StartTrace, 0));
    // Coordinates cannot go through Or, since a negative one is valid; the empty bits decide
    // instead. With only the end X set to 80, both ends get 80 and the item does not move
    // sideways.
    const bool sx = !(s.EmptyCoordinates & 1), sy = !(s.EmptyCoordinates & 2), ex = !(s.EmptyCoordinates & 4),
               ey = !(s.EmptyCoordinates & 8);
    t.SetStartX(sx ? s.StartX : ex ? s.EndX : -1);
    t.SetEndX(ex ? s.EndX : sx ? s.StartX : -1);
    t.SetStartY(sy ? s.StartY : ey ? s.EndY : -1);
    t.SetEndY(ey ? s.EndY : sy ? s.StartY : -1);
    // The boxes count phases from 1 and the track from 0: 5 becomes 4, while 0 or two empty boxes
    // give 0.
    t.SetStartPhase(std::max(0, Or(s.StartPhase, s.EndPhase, 0) - 1));
    t.SetEndPhase(std::max(0, Or(s.EndPhase, s.StartPhase, 0) - 1));
    t.EndUpdate();
    work_.fill(PalettePixel(0));
    drawn_ = false;
    playing_ = play;
    // Capped before the cast, as the model allows up to 99999, which would wrap to 34463 in 16
    // bits. Without a number the track's own ticks are used.
    steps_ = static_cast<uint16_t>(s.PlaySteps >= 0 ? std::min(s.PlaySteps, 65535) : std::min(t.ticks, 65535));
    if (play) {
        dueMs_ = CurrentClock().Milliseconds() + StepMs;
        t.Advance(s.Backwards, steps_, false);
    } else {
        draw();
    }
    update();
}

void TAnimatorPreviewWidget::TimerStep()
{
    if (!playing_ || !HasRange || !(LivePaper && LivePaper()))
        return;
    const int64_t now = CurrentClock().Milliseconds();
    if (now < dueMs_)
        return;
    // Counted from now, not from the missed due time, so a late step is not followed by a burst of
    // catching up.
    dueMs_ = now + StepMs;
    if (track_->IsFinished()) {
        // Without Loop this restarts with play off, which shows a still picture and makes later
        // timer steps return at once.
        Restart(sequence_, Loop);
        return;
    }
    track_->Advance(sequence_.Backwards, steps_, false);
    update();
}

void TAnimatorPreviewWidget::drawItem(TRaster &into, int left, int item, int dx, int dy, int level)
{
    const TPaper *paper = left == 0 ? (hasCopy_ ? &copy_ : nullptr) : (LivePaper ? LivePaper() : nullptr);
    if (!paper || item < 0 || item > 149 || level < 1)
        return;
    // The picture holds 15 items to a row, each 39 by 29 pixels: item 17 is column 2, row 1, so
    // its corner is at 78, 29.
    const int column = item % 15, row = item / 15;
    const uint8_t trans = paper->TransColorTable[static_cast<size_t>(item)];
    const int32_t key = sequence_.Transparent && trans != NoTransparency ? PixelToColorWord(PalettePixel(trans)) : -1;
    // Each pane shows only its own half.
    TRaster pane(PaneWidth, 55);
    // The item covers columns 17 to 55, so a dx above 18 takes it past the pane's last column, 73;
    // the separate raster keeps that out of the neighbouring pane.
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < PaneWidth; ++x)
            pane.setPixel(x, y, into.pixel(left + x, y));
    BlitWithVisibility(pane, ItemLeft + dx, ItemTop + dy, nullptr, level, key, row * 29, column * 39, paper->Picture, 29,
                       39);
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < PaneWidth; ++x)
            into.setPixel(left + x, y, pane.pixel(x, y));
}

// Offsets run from the new position to the old one: moving from 100 to 105 gives dx = -5. The
// scroll must come before the trace, which is drawn already shifted by dx and would otherwise move
// twice.
void TAnimatorPreviewWidget::erase()
{
    const TAnimationTrack &t = *track_;
    const int dx = t.oldX - t.x, dy = t.oldY - t.y;
    if ((dx != 0 || dy != 0) && drawn_)
        scrollPanes(dx, dy);
    if (t.oldTrace > 0) {
        const int item = t.PhaseAt(t.oldPhase);
        for (int left : {0, PaneWidth})
            drawItem(work_, left, item, dx, dy, t.oldTrace);
    }
}

void TAnimatorPreviewWidget::scrollPanes(int dx, int dy)
{
    // Each pane on its own: what comes in from outside the pane is black.
    const TRaster before = work_;
    const QRgb black = PalettePixel(0);
    for (int left : {0, PaneWidth})
        for (int y = 0; y < work_.height(); ++y)
            for (int x = 0; x < PaneWidth; ++x) {
                // Looks back to where the pixel came from: with dx = -5, column 0 takes column 5,
                // and columns 69 to 73 turn black.
                const int sx = x - dx, sy = y - dy;
                const bool inside = sx >= 0 && sx < PaneWidth && sy >= 0 && sy < work_.height();
                work_.setPixel(left + x, y, inside ? before.pixel(left + sx, sy) : black);
            }
}

void TAnimatorPreviewWidget::draw()
{
    const TAnimationTrack &t = *track_;
    // The item goes only onto this fresh copy, so work_ never holds it and nothing has to be
    // removed before the next step.
    display_ = work_;
    const int item = t.PhaseAt(t.phase);
    for (int left : {0, PaneWidth})
        drawItem(display_, left, item, 0, 0, t.visibility);
    drawn_ = true;
    update();
}

void TAnimatorPreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QImage image = display_.toImage();
    // Two sunken panes, the left from the copy and the right from the live paper.
    for (int pane = 0; pane < 2; ++pane) {
        const QRect frame(pane * 95, 0, 79, 60);
        p.setPen(palette().dark().color());
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        p.drawImage(QPoint(frame.left() + 2, 2), image, QRect(pane * PaneWidth, 0, PaneWidth, 55));
    }
}

} // namespace tamrie
