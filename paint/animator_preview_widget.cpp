#include "paint/animator_preview_widget.h"

#include <QPainter>
#include <algorithm>

#include "core/animation_track.h"
#include "core/item_drawing.h"
#include "platform/palette.h"

namespace tamrie {

namespace {

constexpr int PaneWidth = 74;
constexpr int ItemLeft = 17, ItemTop = 13;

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
    timer_.setInterval(55);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

TAnimatorPreviewWidget::~TAnimatorPreviewWidget() = default;

bool TAnimatorPreviewWidget::Playing() const { return playing_; }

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
    const bool sx = !(s.EmptyCoordinates & 1), sy = !(s.EmptyCoordinates & 2), ex = !(s.EmptyCoordinates & 4),
               ey = !(s.EmptyCoordinates & 8);
    t.SetStartX(sx ? s.StartX : ex ? s.EndX : -1);
    t.SetEndX(ex ? s.EndX : sx ? s.StartX : -1);
    t.SetStartY(sy ? s.StartY : ey ? s.EndY : -1);
    t.SetEndY(ey ? s.EndY : sy ? s.StartY : -1);
    t.SetStartPhase(std::max(0, Or(s.StartPhase, s.EndPhase, 0) - 1));
    t.SetEndPhase(std::max(0, Or(s.EndPhase, s.StartPhase, 0) - 1));
    t.EndUpdate();
    work_.fill(PalettePixel(0));
    playing_ = play;
    steps_ = static_cast<uint16_t>(s.PlaySteps >= 0 ? std::min(s.PlaySteps, 65535) : std::min(t.ticks, 65535));
    if (play) {
        t.Advance(s.Backwards, steps_, false);
        timer_.start();
    } else {
        timer_.stop();
        draw();
    }
    update();
}

void TAnimatorPreviewWidget::Tick()
{
    if (!playing_)
        return;
    if (track_->IsFinished()) {
        if (Loop) {
            Restart(sequence_, true);
        } else {
            Restart(sequence_, false);
        }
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
    const int column = item % 15, row = item / 15;
    const uint8_t trans = paper->TransColorTable[static_cast<size_t>(item)];
    const int32_t key = sequence_.Transparent && trans != NoTransparency ? PixelToColorWord(PalettePixel(trans)) : -1;
    // Each pane shows only its own half.
    TRaster pane(PaneWidth, 55);
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < PaneWidth; ++x)
            pane.setPixel(x, y, into.pixel(left + x, y));
    BlitWithVisibility(pane, ItemLeft + dx, ItemTop + dy, nullptr, level, key, row * 29, column * 39, paper->Picture, 29,
                       39);
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < PaneWidth; ++x)
            into.setPixel(left + x, y, pane.pixel(x, y));
}

void TAnimatorPreviewWidget::erase()
{
    const TAnimationTrack &t = *track_;
    if (t.oldTrace == 0)
        work_.fill(PalettePixel(0));
    const int item = t.PhaseAt(t.oldPhase);
    for (int left : {0, PaneWidth})
        drawItem(work_, left, item, t.oldX - t.x, t.oldY - t.y, t.oldTrace);
}

void TAnimatorPreviewWidget::draw()
{
    const TAnimationTrack &t = *track_;
    display_ = work_;
    const int item = t.PhaseAt(t.phase);
    for (int left : {0, PaneWidth})
        drawItem(display_, left, item, 0, 0, t.visibility);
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
