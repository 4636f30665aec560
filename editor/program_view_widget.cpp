/*
 * Shows the program as pixels in a raster and turns mouse, key and scroll bar input into changes
 * of the shared view and control state. Input reaches the handlers here, which change that state
 * and then redraw through TProgramViewPainter; the canvas only copies the raster to the screen.
 * The painted scroll fields record which position the raster shows, so a scroll can move old
 * pixels instead of drawing them again. Selection previews compare with the stored selection, so
 * they must run before the new one is stored. Bars set from code are guarded by a flag, or they
 * would scroll the model again.
 */
#include "editor/program_view_widget.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/editor_state.h"
#include "core/program_file.h"
#include "core/program_layout.h"
#include "core/text_table.h"
#include "editor/editor_helpers.h"
#include "editor/icon_drag_form.h"
#include "editor/inplace_edit.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "editor/program_view_paint.h"
#include "language/statement_text.h"
#include "platform/codepage.h"
#include "platform/cursors.h"

namespace tamrie {

namespace {

constexpr int BlockCursor = 30511;
constexpr int CommandCursor = 30514;

// Moves the raster's pixels by (dx, dy); what comes into view keeps its old pixels until it
// is painted.
void ShiftRaster(TRaster &raster, int dx, int dy)
{
    const int w = raster.width(), h = raster.height();
    // A shift by the full size or more leaves no old pixel in view, so there is nothing to move.
    if (std::abs(dx) >= w || std::abs(dy) >= h)
        return;
    const int width = w - std::abs(dx);
    // A positive dx copies from column 0 to column dx, a negative one from column -dx to column 0.
    // With dy 0 source and target lie in the same row and overlap, hence memmove.
    auto moveRow = [&](int from, int to) {
        std::memmove(raster.scanLine(to) + std::max(dx, 0), raster.scanLine(from) + std::max(-dx, 0),
                     static_cast<size_t>(width) * sizeof(QRgb));
    };
    // Moving down goes from the bottom row up, so each source row is read before it is
    // overwritten; moving up or sideways goes from the top down for the same reason.
    if (dy > 0)
        for (int y = h - 1; y >= dy; --y)
            moveRow(y - dy, y);
    else
        for (int y = 0; y < h + dy; ++y)
            moveRow(y - dy, y);
}

} // namespace

// The child that fills the view area. It keeps no view state of its own: it copies the owner's
// raster and passes size and mouse events on in its own pixel coordinates.
class TProgramViewCanvas final : public QWidget {
public:
    explicit TProgramViewCanvas(TProgramViewWidget *owner) : QWidget(owner), owner_(owner)
    {
        // Without tracking, Qt sends moves only while a button is held, and the hint and cursor
        // could not follow a free pointer.
        setMouseTracking(true);
        // Qt no longer clears the background, so paintEvent has to cover every pixel of the
        // event's rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(2 * ViewCellWidth, 2 * ViewCellHeight);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const QImage image = owner_->raster_.wrap();
        const QRect r = event->rect().intersected(image.rect());
        painter.drawImage(r.topLeft(), image, r);
        // Whatever the raster does not reach is filled black, since nothing else would draw there.
        const QRegion outside = QRegion(event->rect()).subtracted(image.rect());
        for (const QRect &part : outside)
            painter.fillRect(part, Qt::black);
    }
    void resizeEvent(QResizeEvent *) override { owner_->CanvasResized(size()); }
    void mousePressEvent(QMouseEvent *e) override
    {
        // The press lands on the canvas, but keyPressEvent belongs to the owner, so the focus goes
        // there.
        owner_->setFocus(Qt::MouseFocusReason);
        owner_->HandleMouseDown(e->button(), e->modifiers(), e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *e) override { owner_->HandleMouseMove(e->position().toPoint(), e->buttons()); }
    // At a release, buttons() names the buttons still held, which is how HandleMouseUp knows the
    // last one went up.
    void mouseReleaseEvent(QMouseEvent *e) override { owner_->HandleMouseUp(e->position().toPoint(), e->buttons()); }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        // Qt sends this event in place of the second press, so HandleMouseDown does not run for it
        // and cannot clear or start a selection first.
        if (e->button() == Qt::LeftButton)
            owner_->SelectBlockAtMouse(e->position().toPoint());
    }

private:
    TProgramViewWidget *owner_;
};

TProgramViewWidget::TProgramViewWidget(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    canvas_ = new TProgramViewCanvas(this);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(canvas_, 0, 0);
    grid->addWidget(vbar_, 0, 1);
    grid->addWidget(hbar_, 1, 0);
    // valueChanged also fires when code sets the bar, so the flag lets through only the user's
    // changes. The model scrolls first; FollowScroll then draws the result and writes the model's
    // line back to the bar.
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (syncingBars_)
            return;
        CancelPendingEdit();
        ScrollProgramToLine(value);
        FollowScroll();
    });
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (syncingBars_)
            return;
        CancelPendingEdit();
        ScrollProgramToColumn(value);
        FollowScroll();
    });
}

TProgramViewWidget::~TProgramViewWidget() = default;

QWidget *TProgramViewWidget::Canvas() const { return canvas_; }

bool TProgramViewWidget::RunCommand(TEditCommand command)
{
    const bool done = RunEditCommand(command);
    // Sent whether or not the command did anything, so listeners must cope with an unchanged
    // state.
    emit editStateChanged();
    return done;
}

// Painting ---------------------------------------------------------------------------------------

void TProgramViewWidget::paintArea(const QRect &clip, int32_t selectionFrom, int32_t selectionTo)
{
    // A fresh painter for each paint makes Dirty cover this paint alone, so only that part of the
    // canvas is updated.
    TProgramViewPainter painter(raster_);
    TPaintRequest request = WholeViewRequest();
    request.Clip = clip;
    request.SelectionFrom = selectionFrom;
    request.SelectionTo = selectionTo;
    painter.Paint(request);
    canvas_->update(painter.Dirty());
}

void TProgramViewWidget::RepaintProgramView()
{
    // The raster gets its size from the canvas's resize, so a repaint asked for earlier has
    // nothing to draw on.
    if (raster_.isNull())
        return;
    const TProgramViewState &view = ProgramViewState();
    paintArea(raster_.rect(), view.SelectionFrom, view.SelectionTo);
    // FollowScroll measures the next scroll from these, so they must match what was just painted.
    paintedTopLine_ = view.TopLine;
    paintedTopCell_ = view.TopCell;
    paintedLeftColumn_ = view.LeftColumn;
    // A command may have scrolled the model (to show what it changed): the bars follow.
    syncingBars_ = true;
    // setValue is held to the bar's present range; a changed program length needs
    // UpdateProgramScrollBars as well.
    vbar_->setValue(view.TopLine);
    hbar_->setValue(view.LeftColumn);
    syncingBars_ = false;
}

void TProgramViewWidget::PaintProgramView(int32_t first1, int32_t last1, int32_t first2, int32_t last2)
{
    // The raster must already show the current scroll position, as the painted fields are not
    // updated here. A range whose last index is below its first is empty; callers pass 0, -1 for
    // an unused one.
    if (raster_.isNull())
        return;
    const TProgramViewState &view = ProgramViewState();
    TProgramViewPainter painter(raster_);
    TPaintRequest request = WholeViewRequest();
    request.First1 = first1;
    request.Last1 = last1;
    request.First2 = first2;
    request.Last2 = last2;
    request.SelectionFrom = view.SelectionFrom;
    request.SelectionTo = view.SelectionTo;
    painter.Paint(request);
    canvas_->update(painter.Dirty());
}

void TProgramViewWidget::PreviewSelection(int32_t from, int32_t to, bool normalise)
{
    if (raster_.isNull())
        return;
    // Without normalise a reversed range goes to the painter as it is.
    if (normalise && from > to)
        std::swap(from, to);
    const TProgramViewState &view = ProgramViewState();
    // Only the cells whose selected look changes are drawn again.
    const int32_t a = std::min(view.SelectionFrom, view.SelectionTo), b = std::max(view.SelectionFrom, view.SelectionTo);
    const int32_t c = std::min(from, to), d = std::max(from, to);
    TProgramViewPainter painter(raster_);
    TPaintRequest request = WholeViewRequest();
    // The first range lies between the two starts, the second between the two ends. Going from
    // [10, 20) to [10, 25) gives 10..9, which is empty, and 20..24. This holds only while the
    // raster shows the stored selection, so callers store the new one afterwards.
    request.First1 = std::min(a, c);
    request.Last1 = std::max(a, c) - 1;
    request.First2 = std::min(b, d);
    request.Last2 = std::max(b, d) - 1;
    request.SelectionFrom = from;
    request.SelectionTo = to;
    painter.Paint(request);
    canvas_->update(painter.Dirty());
}

void TProgramViewWidget::UpdateProgramScrollBars()
{
    // Comes first because the page steps and the horizontal bar's visibility below use the visible
    // counts.
    UpdateVisibleCells(canvas_->width(), canvas_->height());
    const TProgramViewState &view = ProgramViewState();
    // setRange can change a bar's value too, so the guard spans the ranges as well as the values.
    syncingBars_ = true;
    vbar_->setRange(0, VerticalScrollMaximum());
    vbar_->setPageStep(ScrollPageStep(view.VisibleRows));
    vbar_->setSingleStep(1);
    vbar_->setValue(view.TopLine);
    hbar_->setRange(0, HorizontalScrollMaximum());
    hbar_->setPageStep(ScrollPageStep(view.VisibleColumns));
    hbar_->setSingleStep(1);
    hbar_->setValue(view.LeftColumn);
    syncingBars_ = false;
    // The bar appears one column early: with 10 visible columns, from a widest line of 9.
    hbar_->setVisible(Document().ProgramWidestLine >= view.VisibleColumns - 1);
}

void TProgramViewWidget::FollowScroll()
{
    const TProgramViewState &view = ProgramViewState();
    if (raster_.isNull())
        return;
    // Measured from what the raster shows, not from the last request, so several model scrolls can
    // be followed by one call.
    const int32_t rows = view.TopLine - paintedTopLine_;
    const int32_t columns = view.LeftColumn - paintedLeftColumn_;
    if (rows == 0 && columns == 0 && view.TopCell == paintedTopCell_)
        return;
    const int dy = -rows * ViewCellHeight;
    const int dx = -columns * ViewCellWidth;
    // A step of the bar moves the pixels already drawn and paints only the strip that came
    // into view; a jump or a change of the first cell paints everything.
    const bool shift = (rows == 0) != (columns == 0) && std::abs(dy) < raster_.height() &&
                       std::abs(dx) < raster_.width() &&
                       (rows != 0 || view.TopCell == paintedTopCell_);
    // From here on the raster counts as showing the new position; both branches below make that
    // true.
    paintedTopLine_ = view.TopLine;
    paintedTopCell_ = view.TopCell;
    paintedLeftColumn_ = view.LeftColumn;
    if (!shift) {
        RepaintProgramView();
    } else {
        // The strip keeps stale pixels after this, so the clipped paint below must follow before
        // the canvas shows it.
        ShiftRaster(raster_, dx, dy);
        QRect exposed;
        if (dy > 0)
            exposed = QRect(0, 0, raster_.width(), dy);
        else if (dy < 0)
            exposed = QRect(0, raster_.height() + dy, raster_.width(), -dy);
        else if (dx > 0)
            exposed = QRect(0, 0, dx, raster_.height());
        else
            exposed = QRect(raster_.width() + dx, 0, -dx, raster_.height());
        TProgramViewPainter painter(raster_);
        TPaintRequest request = WholeViewRequest();
        request.Clip = exposed;
        painter.Paint(request);
        // Moves the pixels on screen by the same amount and lets Qt ask for the uncovered strip,
        // so no update of the whole canvas is needed.
        canvas_->scroll(dx, dy);
    }
    syncingBars_ = true;
    vbar_->setValue(view.TopLine);
    hbar_->setValue(view.LeftColumn);
    syncingBars_ = false;
}

void TProgramViewWidget::InvertProgramViewCell(int32_t column, int32_t row)
{
    // Column and row count from the view's corner, not the program's start. Clipping keeps the
    // writes inside the raster, and a cell wholly outside leaves an empty rectangle that the loops
    // skip.
    const QRect cell = QRect(column * ViewCellWidth, row * ViewCellHeight, ViewCellWidth, ViewCellHeight)
                           .intersected(raster_.rect());
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        // Inverting the colour bits twice gives the old colour back, so a second call undoes the
        // first if nothing repainted the cell between them. The alpha stays opaque.
        QRgb *line = raster_.scanLine(y);
        for (int x = cell.left(); x <= cell.right(); ++x)
            line[x] = kOpaque | (~line[x] & 0x00FFFFFFu);
    }
    canvas_->update(cell);
}

void TProgramViewWidget::XorOutline(const QRect &rect)
{
    const QRect r = rect.normalized();
    // The outline may reach beyond the view; pixels outside the raster are skipped.
    auto flip = [this](int x, int y) {
        if (raster_.contains(x, y))
            raster_.setPixel(x, y, ~raster_.pixel(x, y) & 0x00FFFFFFu);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        flip(x, r.top());
        // Each pixel must flip exactly once, or it would return to its old colour: a rectangle one
        // pixel high has the same top and bottom row.
        if (r.bottom() != r.top())
            flip(x, r.bottom());
    }
    // The corners were flipped with the rows, so the sides leave them out.
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        flip(r.left(), y);
        if (r.right() != r.left())
            flip(r.right(), y);
    }
    canvas_->update(r.adjusted(0, 0, 1, 1));
}

void TProgramViewWidget::PreviewLiteralWidth(int32_t cells)
{
    const TProgramBuffer &p = ProgramBuffer();
    const int32_t index = InlineEditState().Index;
    // Only a text cell has an entry to widen; an index outside the program is turned away before
    // the buffer is read.
    if (index < 0 || index >= p.count || !IsTextCode(p[index]))
        return;
    // A reference into the table: the text is changed in place so that the width function and the
    // painter see it, and is put back at the end.
    TTextEntry &entry = TextTableEntry(TextKeyOf(p[index]));
    const ShortString saved = entry.text;
    // A literal's first character is kept apart from its content, so a literal holding only that
    // character counts as empty and gets a quote mark to show.
    const int kindChars = IsLiteralCode(p[index]) && !saved.empty() ? 1 : 0;
    if (entry.text.length() <= kindChars)
        entry.text = kindChars ? ShortString(saved.str() + "\"") : ShortString("\"");
    std::string padded = entry.text.str();
    // Each space is stored before the width is measured again. The text only grows, so a smaller
    // cell count does not narrow it, and the length limit ends the loop if the width is not
    // reached.
    while (IconPixelWidth(p[index]) / ViewCellWidth < cells && padded.size() < ShortString::MaxLength) {
        padded += ' ';
        entry.text = ShortString(padded);
    }
    // Cells after the literal are painted too, because a wider icon moves those on its row.
    PaintProgramView(index, index + ProgramViewState().VisibleColumns + 10, 0, -1);
    // No return may be added between the change and this line, or the padding would stay in the
    // program's text.
    entry.text = saved;
}

// Mouse ------------------------------------------------------------------------------------------

void TProgramViewWidget::CanvasResized(QSize size)
{
    // The raster takes the new size first, since the full repaint at the end draws over its whole
    // area.
    raster_.resize(size.width(), size.height());
    UpdateProgramScrollBars();
    ScrollProgramToLine(ProgramViewState().TopLine);
    RepaintProgramView();
}

void TProgramViewWidget::updateCursor(bool offCells)
{
    // The order of the tests decides: an armed block mode rules out the command cursor and so gets
    // the block cursor, even off the cells.
    const TProgramViewControl &control = ProgramViewControl();
    // Off the cells the command cursor offers the palette; an open command picker takes the
    // press first.
    if (control.AdvancedLevel && offCells && !ProgramViewState().hasSelection() && !control.BlockModeArmed &&
        !InlineEditHooksSlot::get().CommandPickerOpen())
        canvas_->setCursor(ProgramCursorShape(CommandCursor));
    else if (control.BlockModeArmed || control.DragSelecting)
        canvas_->setCursor(ProgramCursorShape(BlockCursor));
    else
        canvas_->unsetCursor();
}

void TProgramViewWidget::showHint(QPoint point, bool inside)
{
    const TProgramViewControl &control = ProgramViewControl();
    // Beside the cells the column comes from the pointer: x 100 with 39-pixel cells and left
    // column 3 gives 2 + 3 = 5, shown as 6, because shown numbers start at 1.
    const int32_t column = inside ? control.HitColumn : point.x() / ViewCellWidth + ProgramViewState().LeftColumn;
    std::string text = LineColumnText(control.HitLine + 1, column + 1).str();
    if (inside && isActiveWindow()) {
        const THitResult hit = HitTestProgramView(point);
        ShortString statement;
        GetStatementTextAt(hit.Index, statement);
        text += "\t" + statement.str();
    }
    const QString status = DecodeCodePage(text);
    // Moves arrive for nearly every pixel; the signal goes out only when the text differs.
    if (status != statusHint_) {
        statusHint_ = status;
        emit hintChanged(status);
    }
}

void TProgramViewWidget::HandleMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point)
{
    TProgramViewControl &control = ProgramViewControl();
    TProgramViewState &view = ProgramViewState();
    // A mark for "no point yet": the first HandleMouseMove of a drag puts the real point here.
    control.MouseDownPoint = QPoint(-10000, -10000);
    // A press that cancels a pending edit is used up by that and selects or drags nothing.
    if (CancelPendingEdit())
        return;
    const THitResult hit = HitTestProgramView(point);
    const TProgramBuffer &p = ProgramBuffer();
    const bool offCells = !hit.Inside;

    if (button == Qt::LeftButton && offCells && !view.hasSelection() && !control.BlockModeArmed &&
        control.AdvancedLevel && !(modifiers & (Qt::ShiftModifier | Qt::AltModifier))) {
        emit paletteDropDownRequested();
        HandleMouseMove(point, QApplication::mouseButtons());
        return;
    }
    // An armed block mode turns this one press into a Shift press and is then spent.
    if (control.BlockModeArmed) {
        control.BlockModeArmed = false;
        modifiers |= Qt::ShiftModifier;
    }
    const bool shiftOrAlt = modifiers & (Qt::ShiftModifier | Qt::AltModifier);
    control.LineSelectMode = modifiers & Qt::AltModifier;
    // With Shift or Alt the right button selects like the left, so it opens no menu.
    if (shiftOrAlt && button == Qt::RightButton)
        button = Qt::LeftButton;
    // Taken before the selection may be cleared below, while view is live: later hasSelection
    // calls see the cleared state, inSelection does not.
    const bool inSelection = hit.Index >= view.SelectionFrom && hit.Index < view.SelectionTo;
    // A plain left press inside the selection keeps it so the block can be dragged; a right press
    // in the Advanced level keeps it for the menu or the drag.
    if (!(button == Qt::RightButton && control.AdvancedLevel) && view.hasSelection() &&
        (shiftOrAlt || !inSelection || offCells)) {
        SetSelection(0, 0);
        RepaintProgramView();
    }

    if (offCells && !view.hasSelection() && !shiftOrAlt) {
        if (button == Qt::RightButton) {
            control.InsertPosition = hit.Index;
            control.InsertOnNewLine = hit.PastEnd;
            if (control.AdvancedLevel)
                emit insertMenuRequested(canvas_->mapToGlobal(point));
        }
    } else if (shiftOrAlt) {
        // The selection starts empty at the boundary nearest the pointer: with 39-pixel cells, x
        // 60 is 21 pixels into its cell, so the block starts after that cell. Alt starts at the
        // row's first cell instead.
        int32_t start = hit.Index;
        if (control.LineSelectMode)
            start = RowStartAtY(point.y());
        else if (point.x() % ViewCellWidth >= 20 && hit.Index < p.count)
            ++start;
        // SelectionFrom stays as the anchor for the whole drag; the moves change only SelectionTo.
        SetSelection(start, start);
        control.DragSelecting = true;
        control.MouseMovedFar = false;
    } else if (button == Qt::RightButton && control.AdvancedLevel && view.hasSelection() && (offCells || !inSelection)) {
        control.InsertPosition = hit.Index;
        control.InsertOnNewLine = hit.PastEnd;
        emit blockMenuRequested(canvas_->mapToGlobal(point), inSelection);
    } else if (!offCells) {
        // The press is on a cell here, so the index can be read from the buffer.
        const TIconCode code = p[hit.Index];
        // A right press copies; in the Beginner level it moves, except comments and literals.
        const bool rightCopies = control.AdvancedLevel || view.hasSelection() ||
                                 (IsTextCode(code) && !IsColourLiteral(code));
        const bool copy = (button == Qt::RightButton && rightCopies) || (modifiers & Qt::ControlModifier);
        control.MovingCell = copy ? -1 : hit.Index;
        control.LastClickColumn = hit.Column;
        control.LastClickRow = hit.Row;
        control.LastClickIndex = hit.Index;
        // A press on the surviving selection drags the whole block; any other drags the one cell,
        // named by its code without the flag bits.
        const int32_t tag = view.hasSelection() && inSelection ? SelectedBlockTag : p[hit.Index] & CodeMask;
        if (!copy && !view.hasSelection())
            PaintProgramView(hit.Index, hit.Index, 0, -1);
        emit dragRequested(tag, hit.Index, copy, canvas_->mapToGlobal(point), button == Qt::RightButton);
        // A directly connected slot has finished by now and may have changed the selection, so it
        // is asked for again.
        if (!view.hasSelection())
            RepaintProgramView();
    }
    emit editStateChanged();
    HandleMouseMove(point, QApplication::mouseButtons());
}

void TProgramViewWidget::HandleMouseMove(QPoint point, Qt::MouseButtons buttons)
{
    (void)buttons;
    TProgramViewControl &control = ProgramViewControl();
    TProgramViewState &view = ProgramViewState();
    // A drag outside the canvas scrolls one column or line for each move event.
    if (!InlineEditBoxSlot::get().Visible() && !canvas_->rect().contains(point) && control.DragSelecting) {
        bool moved = false;
        if (point.x() < 0)
            moved = ScrollProgramToColumn(view.LeftColumn - 1);
        else if (point.x() >= canvas_->width())
            moved = ScrollProgramToColumn(view.LeftColumn + 1);
        // The scroll call stands before the "or", so it runs even when the column already moved
        // and a diagonal drag scrolls both ways.
        if (point.y() < 0)
            moved = ScrollProgramToLine(view.TopLine - 1) || moved;
        else if (point.y() >= canvas_->height())
            moved = ScrollProgramToLine(view.TopLine + 1) || moved;
        if (moved)
            FollowScroll();
        // Brought back to the nearest edge, so the selection ends at a cell in view.
        point = QPoint(std::clamp(point.x(), 0, std::max(canvas_->width() - 1, 0)),
                       std::clamp(point.y(), 0, std::max(canvas_->height() - 1, 0)));
    }
    const THitResult hit = HitTestProgramView(point);
    if (control.DragSelecting) {
        // HandleMouseDown calls this method itself with the press point, so that is the point
        // stored.
        if (control.MouseDownPoint == QPoint(-10000, -10000))
            control.MouseDownPoint = point;
        // Five pixels either way make it a real drag. The flag stays set even if the pointer
        // returns.
        if (std::abs(point.x() - control.MouseDownPoint.x()) > 4 || std::abs(point.y() - control.MouseDownPoint.y()) > 4)
            control.MouseMovedFar = true;
        int32_t end = hit.Index;
        // Past the end of a row the row's last cell, its break included, belongs to the block.
        if (!hit.Inside && !hit.PastEnd)
            ++end;
        end = std::min<int32_t>(end, ProgramBuffer().count);
        if (control.LineSelectMode)
            end = RowStartAtY(point.y());
        // The preview must come before the store, as it redraws only the difference from the
        // stored selection. SelectionTo may lie before SelectionFrom until HandleMouseUp sorts
        // them.
        PreviewSelection(view.SelectionFrom, end, true);
        view.SelectionTo = static_cast<uint16_t>(end);
    } else {
        showHint(point, hit.Inside);
    }
    updateCursor(!hit.Inside);
}

void TProgramViewWidget::HandleMouseUp(QPoint point, Qt::MouseButtons buttons)
{
    TProgramViewControl &control = ProgramViewControl();
    const TProgramViewState &view = ProgramViewState();
    // With several buttons down, the drag ends only when the last is released.
    if (control.DragSelecting && buttons == Qt::NoButton) {
        control.DragSelecting = false;
        // A click without a drag picks a row by the nearest row edge. With 29-pixel rows, 20
        // pixels into row 3 spans the starts of rows 3 and 4 and selects row 3; 5 pixels in
        // selects row 2; exactly 14 selects nothing.
        if (control.MouseMovedFar)
            SetSelection(std::min(view.SelectionFrom, view.SelectionTo), std::max(view.SelectionFrom, view.SelectionTo));
        else
            SetSelection(RowStartAtY(point.y() - 14), RowStartAtY(point.y() + 14));
        RepaintProgramView();
        updateCursor(false);
        emit editStateChanged();
    }
    // A press that got past the early returns has cleared this flag, so it is still set only if
    // the press was used up before that or the mode was armed since.
    if (control.BlockModeArmed) {
        control.BlockModeArmed = false;
        SetSelection(0, 0);
        RecomputeProgramLayout();
        RepaintProgramView();
    }
}

void TProgramViewWidget::SelectBlockAtMouse(QPoint point)
{
    const THitResult hit = HitTestProgramView(point);
    if (!hit.Inside)
        return;
    int32_t first = 0, last = 0;
    BlockRangeByIndent(hit.Index, first, last);
    // A first index above the last means no block was found, and the selection stays as it was.
    if (first > last)
        return;
    // The range includes its last cell, while selections end one past it, hence the + 1.
    // Previewing before storing draws the change, so no full repaint follows.
    PreviewSelection(first, last + 1, false);
    SetSelection(first, last + 1);
    emit editStateChanged();
}

// Keys -------------------------------------------------------------------------------------------

void TProgramViewWidget::scrollByKey(int key, Qt::KeyboardModifiers modifiers)
{
    const TProgramViewState &view = ProgramViewState();
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_PageUp:
        // Two rows less than a page, so some rows stay in view: 12 visible rows move by 10.
        ScrollProgramToLine(view.TopLine - (view.VisibleRows - 2));
        break;
    case Qt::Key_PageDown:
        ScrollProgramToLine(view.TopLine + (view.VisibleRows - 2));
        break;
    case Qt::Key_End:
        if (ctrl) {
            ScrollProgramToLine(LineCount() - view.VisibleRows + 3);
            ScrollProgramToColumn(0);
        } else {
            ScrollProgramToColumn(Document().ProgramWidestLine);
        }
        break;
    case Qt::Key_Home:
        if (ctrl)
            ScrollProgramToLine(0);
        ScrollProgramToColumn(0);
        break;
    case Qt::Key_Left:
        ScrollProgramToColumn(view.LeftColumn - (ctrl ? view.VisibleColumns - 2 : 1));
        break;
    case Qt::Key_Right:
        ScrollProgramToColumn(view.LeftColumn + (ctrl ? view.VisibleColumns - 2 : 1));
        break;
    case Qt::Key_Up:
        ScrollProgramToLine(view.TopLine - 1);
        break;
    case Qt::Key_Down:
        ScrollProgramToLine(view.TopLine + 1);
        break;
    default:
        break;
    }
    // One call covers both scrolls of a key; if line and column both changed, it repaints
    // everything.
    FollowScroll();
}

void TProgramViewWidget::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        scrollByKey(key, modifiers);
        return;
    case Qt::Key_Delete:
        RunCommand(TEditCommand::Delete);
        return;
    case Qt::Key_F6:
        RunCommand(TEditCommand::JumpToMark);
        return;
    case Qt::Key_F8:
        // Shift reverses the direction of the indent.
        RunCommand(modifiers & Qt::ShiftModifier ? TEditCommand::UnindentRows : TEditCommand::IndentRows);
        return;
    case Qt::Key_Z:
        if (modifiers & Qt::ControlModifier) {
            RunCommand(TEditCommand::Undo);
            return;
        }
        // Z without Ctrl is not a command here and goes on to the base class.
        break;
    default:
        break;
    }
    // The base class ignores keys it does not use, so Qt offers them to the parent widget.
    QWidget::keyPressEvent(event);
}

} // namespace tamrie
