/*
 * Shows a pattern as a row of icons and runs the drag of one cell out of it. Redraw paints the
 * pattern from scroll_ on into picture_, which paintEvent only copies, so a changed pattern stays
 * invisible until Redraw is called. TStripDrag holds the source strip in source_ for as long as
 * the drag is undecided. RemoveSource settles it, called either by the strip that takes the drop
 * or by Run afterwards. The strip keeps a pointer to the caller's pattern, which must outlive it.
 */
#include "editor/pattern_strip_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "core/program_words.h"
#include "editor/find_model.h"
#include "editor/program_view_model.h"
#include "platform/raster_draw.h"

namespace tamrie {

namespace {

constexpr QRgb WindowColour = 0xFFFFFFFF;
constexpr int CellWidth = 39;

// A code that reports no columns still takes one cell, so each step through a pattern advances x.
int CellPixels(TIconCode code) { return std::max(CellColumns(code), 1) * CellWidth; }

// Ctrl pressed or released while a cell is dragged out of a strip. The key goes to whichever
// window has the focus (mostly the main window), never to the drag window, so the whole
// application is watched for as long as the drag runs.
class TCtrlWatch final : public QObject {
public:
    explicit TCtrlWatch(std::function<void(bool down)> changed) : changed_(std::move(changed))
    {
        qApp->installEventFilter(this);
    }
    ~TCtrlWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // A held key sends repeated presses; only the real press and release change the mode.
            if (key->key() == Qt::Key_Control && !key->isAutoRepeat())
                changed_(event->type() == QEvent::KeyPress);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool down)> changed_;
};

} // namespace

TPatternStrip::TPatternStrip(TCodePattern &pattern, QWidget *parent, int width)
    : QWidget(parent), pattern_(&pattern), width_(width)
{
    setFixedSize(width_, PatternStripHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture_.resize(width_, PatternStripHeight, WindowColour);
}

void TPatternStrip::SetScrollPosition(int position)
{
    // Count - 1 keeps at least the last cell in view; the inner max turns the -1 of an empty
    // pattern into 0.
    scroll_ = std::clamp(position, 0, std::max(0, pattern_->Count - 1));
}

bool TPatternStrip::Redraw(int index)
{
    // The pattern may have shrunk since the last drawing, so the position is brought back into
    // range.
    SetScrollPosition(scroll_);
    bool overflow = false;
    bool drawn = index < 0;
    for (int pass = 0; pass < 2; ++pass) {
        picture_.resize(width_, PatternStripHeight, WindowColour);
        TCanvas canvas(picture_);
        int x = 0;
        overflow = false;
        for (int i = scroll_; i < pattern_->Count; ++i) {
            if (x >= width_) {
                overflow = true;
                break;
            }
            const int cells = DrawProgramIcon(canvas, pattern_->Codes[static_cast<size_t>(i)], x, 0, 0, false,
                                              i == MarkedIndex);
            // A cell cut off by the right edge does not count as drawn. In a strip 390 wide, ten
            // single cells fit; index 10 is missed from scroll 0, and after one step it lies at
            // 351 and ends exactly at 390.
            if (i == index && x + cells * CellWidth <= width_)
                drawn = true;
            x += std::max(cells, 1) * CellWidth;
        }
        if (drawn || scroll_ >= pattern_->Count - 1)
            break;
        ++scroll_;
        drawn = true; // one step on, as the strip does after every insertion
    }
    update();
    return overflow;
}

int TPatternStrip::IndexAt(int x) const
{
    int left = 0;
    int i = scroll_;
    const TCodePattern &p = *pattern_;
    while (i < p.Count) {
        const int width = CellPixels(p.Codes[static_cast<size_t>(i)]);
        // With three single cells from scroll 0, x 38 gives 0, x 39 gives 1 and x 117 gives 3, the
        // append position.
        if (left + width > x)
            break;
        left += width;
        ++i;
    }
    return i;
}

int TPatternStrip::CellLeft(int index) const
{
    int x = 0;
    for (int i = scroll_; i < index && i < pattern_->Count; ++i)
        x += CellPixels(pattern_->Codes[static_cast<size_t>(i)]);
    return x;
}

void TPatternStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_.wrap());
}

void TPatternStrip::mousePressEvent(QMouseEvent *event)
{
    const int index = IndexAt(event->position().toPoint().x());
    if (OnPress && index < pattern_->Count)
        OnPress(index, event->button(), event->modifiers());
}

void TStripDrag::Run(TPatternStrip &strip, int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (source_ || index < 0 || index >= strip.Pattern().Count)
        return;
    source_ = &strip;
    index_ = index;
    startCopy_ = button == Qt::RightButton;
    copy_ = startCopy_ || (modifiers & Qt::ControlModifier);
    strip.MarkedIndex = copy_ ? -1 : index;
    strip.Redraw();
    const TIconCode code = strip.Pattern().Codes[static_cast<size_t>(index)];
    if (!StartCommandDrag) {
        // Marking it a copy makes RemoveSource drop the mark and leave the pattern alone.
        copy_ = true;
        RemoveSource(0);
        return;
    }
    // Lives until Run returns, so it covers the whole drag. startCopy_ keeps a right-button drag a
    // copy when Ctrl is let go.
    TCtrlWatch ctrl([this](bool down) { SetCopyMode(down || startCopy_); });
    const TDragResult result = StartCommandDrag(code, copy_);
    // Still pending after the drag: it went into the program or nowhere, not into a strip.
    if (source_) {
        // A cancelled move is turned into a copy so that the cell stays in its strip.
        if (!result.Dropped)
            copy_ = true;
        RemoveSource(0);
    }
}

void TStripDrag::SetCopyMode(bool copy)
{
    if (!source_ || copy == copy_)
        return;
    copy_ = copy;
    source_->MarkedIndex = copy ? -1 : index_;
    source_->Redraw();
    // Over a bank or help button the drag shows that button's cursor; it keeps it.
    TIconDragForm *drag = TIconDragForm::Active();
    if (drag && drag->Model().Tag > 0 &&
        (drag->DragCursor() == HandHoldCursor || drag->DragCursor() == HandPlusCursor))
        drag->SetDragCursor(copy ? HandPlusCursor : HandHoldCursor);
    if (ShowDragMode)
        ShowDragMode(copy);
}

int TStripDrag::RemoveSource(int index)
{
    if (!source_)
        return 0;
    int shift = 0;
    if (!copy_) {
        PatternRemove(source_->Pattern(), index_);
        // Moving cell 2 to index 5 gives 1, as the cells behind it slid left; moving it to index 2
        // or before gives 0.
        shift = index > index_ ? 1 : 0;
    }
    source_->MarkedIndex = -1;
    // Cleared before the owner is told, so a redraw from OnSourceChanged finds no drag pending.
    source_ = nullptr;
    index_ = -1;
    if (OnSourceChanged)
        OnSourceChanged();
    return shift;
}

} // namespace tamrie
