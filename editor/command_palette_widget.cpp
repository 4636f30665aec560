/*
 * Puts the palette on screen and turns mouse input into drops, drags and menus. The docked palette
 * and the drop-down each own a picture that is drawn lazily from the shared table and has the
 * highlight frame painted into it, so the table's changes show only after Redraw. Both hand a
 * pressed command to the TProgramDragger; the docked one can instead drop it at a remembered point
 * in pick mode, and the drop-down closes itself before the drag. The handle between them changes
 * no height itself but reports a new row count through its signal.
 */
#include "editor/command_palette_widget.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "core/command_hints.h"
#include "core/hint_text.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/run_flags.h"
#include "core/ui_text.h"
#include "editor/command_palette.h"
#include "editor/icon_drag_form.h"
#include "editor/inplace_edit.h"
#include "editor/program_drag_widget.h"
#include "editor/program_drop.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "platform/codepage.h"

namespace tamrie {

namespace {

constexpr QRgb Lime = 0xFF00FF00u;
constexpr int CommandCursorNumber = 30504;

// Right and bottom are drawn too, so a cell 39 wide is framed with left + 38.
void FrameRect(TRaster &r, int left, int top, int right, int bottom)
{
    for (int x = left; x <= right; ++x) {
        r.setPixel(x, top, Lime);
        r.setPixel(x, bottom, Lime);
    }
    for (int y = top; y <= bottom; ++y) {
        r.setPixel(left, y, Lime);
        r.setPixel(right, y, Lime);
    }
}

// Reads the live table, so the hint follows the chosen level. The callers pass an index only once
// they know it lies on a cell.
QString CellHint(int index)
{
    ShortString hint;
    PaletteCellHint(CommandPalette().Table, index, hint);
    return DecodeCodePage(hint.view());
}

// Off the cells the code is -1, so a test for code > 0 turns down a missed cell as well.
TIconCode CellCode(int index)
{
    return index >= 0 && index < PaletteCellCount ? CommandPalette().Table[static_cast<size_t>(index)] : -1;
}

// The numbers in these three lines are 2000 above the ones given to GetUiText below: 2512, 2520
// and 4255, each with its follower.
TAMRIE_USES_TEXTS(4512, 4513);
TAMRIE_USES_TEXTS(4520, 4521);
TAMRIE_USES_TEXTS(6255, 6256);

// The command's menu: help and cancel. Its macro item is made but never shown, so the menu
// offers no way into the macro definition.
QMenu *CommandMenuFor(QWidget *parent, const std::function<void()> &onHelp, const std::function<void()> &onMacro)
{
    // The parent owns the menu. The callbacks are copied into the connections, so they may outlive
    // the caller's arguments.
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PaletteCommandMenu"));
    // Texts come in pairs: the number itself is the label and the next one the source of the
    // status tip.
    auto add = [menu](int text) {
        QAction *a = menu->addAction(ToQString(GetUiText(text)));
        a->setStatusTip(LongHint(ToQString(GetUiText(text + 1))));
        return a;
    };
    QObject::connect(add(2512), &QAction::triggered, menu, [onHelp] { onHelp(); });
    QAction *macro = add(4255);
    macro->setVisible(false);
    QObject::connect(macro, &QAction::triggered, menu, [onMacro] { onMacro(); });
    menu->addSeparator();
    // Nothing is connected to the cancel item; choosing it just closes the menu.
    add(2520);
    return menu;
}

} // namespace

// The picture -------------------------------------------------------------------------------

void TPaletteImage::Redraw()
{
    // Only marks the picture; the drawing waits until Raster is next asked for. The saved pixels
    // and the frame position go too, because they belong to the old picture and would put old
    // icons back into the new one.
    stale_ = true;
    saved_ = TRaster();
    framed_ = QPoint(-1, -1);
}

const TRaster &TPaletteImage::Raster() const
{
    // Several Redraw calls in a row cost one drawing. The fresh picture has no frame, which agrees
    // with framed_ as Redraw left it.
    if (stale_) {
        DrawCommandPalette(raster_);
        stale_ = false;
    }
    return raster_;
}

TRaster &TPaletteImage::Raster()
{
    // Without as_const this would call itself without end instead of the const version that does
    // the drawing.
    std::as_const(*this).Raster();
    return raster_;
}

// Moves the highlight to the cell whose top-left pixel is given; a negative x takes it away. The
// result is the picture area to repaint, empty when nothing changed, and callers with a border
// must shift it themselves.
QRect TPaletteImage::Frame(QPoint cell)
{
    if (cell == framed_)
        return QRect();
    // The picture must be up to date before pixels are saved from it, otherwise a later restore
    // would bring back an outdated cell.
    Raster();
    QRect changed;
    // The old cell is restored first because saved_ has room for one cell and is overwritten
    // below.
    if (framed_.x() >= 0 && !saved_.isNull()) {
        for (int y = 0; y < PaletteCellHeight; ++y)
            for (int x = 0; x < PaletteCellWidth; ++x)
                raster_.setPixel(framed_.x() + x, framed_.y() + y, saved_.pixel(x, y));
        changed = QRect(framed_, QSize(PaletteCellWidth, PaletteCellHeight));
    }
    framed_ = cell;
    if (cell.x() < 0)
        return changed;
    saved_.resize(PaletteCellWidth, PaletteCellHeight);
    for (int y = 0; y < PaletteCellHeight; ++y)
        for (int x = 0; x < PaletteCellWidth; ++x)
            saved_.setPixel(x, y, raster_.pixel(cell.x() + x, cell.y() + y));
    FrameRect(raster_, cell.x(), cell.y(), cell.x() + 38, cell.y() + 28);
    FrameRect(raster_, cell.x() + 1, cell.y() + 1, cell.x() + 37, cell.y() + 27);
    // One rectangle covers both cells and whatever lies between them: going from (0, 0) to (78,
    // 29) repaints 117 x 58.
    return changed.united(QRect(cell, QSize(PaletteCellWidth, PaletteCellHeight)));
}

// The palette ------------------------------------------------------------------------------

TCommandPaletteWidget::TCommandPaletteWidget(TProgramDragger *dragger, QWidget *parent)
    : QWidget(parent), dragger_(dragger)
{
    setObjectName(QStringLiteral("CommandPaletteImage"));
    // Hints must follow the mouse with no button held, and Qt sends such moves only with tracking
    // on.
    setMouseTracking(true);
    // Holds because paintEvent fills the whole widget before it draws the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    image_.Redraw();
    menu_ = CommandMenuFor(
        this,
        [this] {
            // Looked up when the item is chosen, so OnHelp may be set after construction, and
            // menuCode_ is the command the menu was last opened for.
            if (OnHelp)
                OnHelp(menuCode_);
        },
        [this] {
            if (OnMacro)
                OnMacro(menuCode_);
        });
}

void TCommandPaletteWidget::Redraw()
{
    image_.Redraw();
    update();
}

void TCommandPaletteWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, image_.Raster().wrap());
}

void TCommandPaletteWidget::HandleMouseMove(QPoint point)
{
    // A pick shows the hand that holds the command.
    if (CommandPalette().PickMode)
        setCursor(ProgramCursorShape(HandHoldCursor));
    else
        unsetCursor();
    // The limits are those of the picture, 624 x 261. Off it the hint is sent empty, which clears
    // the previous one.
    const int index = point.y() >= 0 && point.y() <= 260 && point.x() >= 0 && point.x() < 624 ? PaletteCellAt(point) : -1;
    emit hintChanged(index >= 0 ? CellHint(index) : QString());
    // Dividing and multiplying again snaps the point to the cell's corner: x = 100 gives 78. The
    // docked palette shows the frame in pick mode only.
    if (CommandPalette().PickMode && index >= 0)
        update(image_.Frame(QPoint(point.x() / 39 * 39, point.y() / 29 * 29)));
}

// A left click in pick mode drops the command at once, at the stored point. Every other click goes
// on to the ordinary drag, which can end in the command's menu.
void TCommandPaletteWidget::HandleMouseDown(Qt::MouseButton button, QPoint point)
{
    // As every drag starter: none while a program runs (a drop would change the program the run
    // reads).
    if (RunFlags().RunActive)
        return;
    TCommandPaletteState &palette = CommandPalette();
    const int index = PaletteCellAt(point);
    const TIconCode code = CellCode(index);
    if (palette.PickMode && button == Qt::LeftButton) {
        // The element menu's "polecenie": the command goes where that menu was opened. Ending
        // the pick first gives the palette its rows back.
        const QPoint at = palette.PickPoint;
        CancelPendingEdit();
        palette.PickMode = false;
        update(image_.Frame(QPoint(-1, -1)));
        // A click that hits no command still ends the pick, only without a drop.
        if (code > 0) {
            ProgramViewControl().MovingCell = -1;
            TDropRequest request;
            request.Tag = code;
            request.Point = at;
            const TDropResult dropped = DropCommandAt(request);
            // A bracket gets its closing half, a text its editor, a new variable its definition.
            if (dragger_) {
                // A result of 0 or more is one more command to place, and its drag starts from the
                // place of the drop rather than from the palette.
                const int32_t next = dragger_->CarryOutFollowUps(dropped);
                if (next >= 0)
                    dragger_->BeginCommandDrag(next, dragger_->ViewToGlobal(at), false);
            }
            EditorServices().RepaintProgramView();
        }
        return;
    }
    // A pending edit is ended even when the click then hits no command or is refused below.
    CancelPendingEdit();
    if (code <= 0 || !dragger_)
        return;
    const bool advanced = palette.Level >= 1;
    // In the Beginner level a right click neither drags nor opens a menu.
    if (button == Qt::RightButton && !advanced)
        return;
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    TProgramViewState &view = ProgramViewState();
    // The selection goes before the drag begins, and the repaint is asked for only when there was
    // one.
    if (view.hasSelection()) {
        SetSelection(0, 0);
        EditorServices().RepaintProgramView();
    }
    ProgramViewControl().BlockModeArmed = false;
    const TDragResult result =
        dragger_->BeginCommandDrag(code, mapToGlobal(point), button == Qt::RightButton, CellHint(index));
    // The dragger decides whether the right press was a plain click. The menu opens only then,
    // after the drag call has returned.
    if (result.RightClick)
        PopupCommandMenu(code, mapToGlobal(point));
}

// popup returns before anything is chosen, so the code has to be kept in menuCode_ for the
// callbacks to find it later.
void TCommandPaletteWidget::PopupCommandMenu(int32_t code, QPoint globalPoint)
{
    ProgramViewControl().InsertPosition = code;
    menuCode_ = code;
    menu_->popup(globalPoint);
}

void TCommandPaletteWidget::mouseMoveEvent(QMouseEvent *event) { HandleMouseMove(event->position().toPoint()); }

void TCommandPaletteWidget::mousePressEvent(QMouseEvent *event)
{
    HandleMouseDown(event->button(), event->position().toPoint());
}

// The resize handle ------------------------------------------------------------------------

TPaletteHandleWidget::TPaletteHandleWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaletteHandle"));
    setFixedHeight(PaletteHandleHeight);
}

void TPaletteHandleWidget::SetResizable(bool resizable)
{
    resizable_ = resizable;
    if (resizable)
        setCursor(Qt::SplitVCursor);
    else
        unsetCursor();
}

// Positions are global because the bar itself moves as the palette changes height, which would
// shift local coordinates during the drag.
void TPaletteHandleWidget::HandleMouseDown(QPoint globalPoint)
{
    if (!resizable_)
        return;
    resizing_ = true;
    start_ = globalPoint;
    // PaletteHeight is called here as the widget's own callback, which hides the constant of the
    // same name. Without a callback the drag starts from 0.
    startHeight_ = PaletteHeight ? PaletteHeight() : 0;
    rows_ = startHeight_ / PaletteCellHeight;
}

void TPaletteHandleWidget::HandleMouseMove(QPoint globalPoint)
{
    if (!resizing_)
        return;
    // With no Room callback, 10000 sets no real limit, as the full palette is 261 high.
    const int room = Room ? Room() : 10000;
    // Always reckoned from the start of the drag, so rounding does not add up over many moves.
    // From 58 at level 1, a drag of 50 pixels gives 116, which is 4 rows.
    const int height = ResizedPaletteHeight(startHeight_, globalPoint.y() - start_.y(), CommandPalette().Level, room);
    const int rows = height / PaletteCellHeight;
    // Remembering the last count keeps the signal to one per changed row, not one per mouse move.
    if (rows != rows_) {
        rows_ = rows;
        emit rowsChanged(rows);
    }
}

void TPaletteHandleWidget::HandleMouseUp() { resizing_ = false; }

void TPaletteHandleWidget::mousePressEvent(QMouseEvent *event) { HandleMouseDown(event->globalPosition().toPoint()); }
void TPaletteHandleWidget::mouseMoveEvent(QMouseEvent *event) { HandleMouseMove(event->globalPosition().toPoint()); }
void TPaletteHandleWidget::mouseReleaseEvent(QMouseEvent *) { HandleMouseUp(); }

void TPaletteHandleWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (resizable_) {
        // Two grooves say the bar can be dragged.
        painter.setPen(palette().dark().color());
        const int mid = width() / 2;
        painter.drawLine(mid - 20, 3, mid + 20, 3);
        painter.drawLine(mid - 20, 6, mid + 20, 6);
    }
}

// The drop-down ----------------------------------------------------------------------------

TCommandPaletteDropDown::TCommandPaletteDropDown(TProgramDragger *dragger, QWidget *parent)
    : QWidget(parent), dragger_(dragger)
{
    setObjectName(QStringLiteral("CommandPaletteDropDown"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::StrongFocus);
    image_.Redraw();
    // The extra 4 leaves a border of 2 pixels all round; this is why points lose (2, 2) below and
    // repaint areas gain it.
    resize(PaletteWidth + 4, PaletteHeight + 4);
    menu_ = CommandMenuFor(
        this,
        [this] {
            if (OnHelp)
                OnHelp(menuCode_);
        },
        [this] {
            if (OnMacro)
                OnMacro(menuCode_);
        });
    // The mouse comes back to the open drop-down when its menu closes, however it closes.
    connect(menu_, &QMenu::aboutToHide, this, [this] {
        if (isVisible())
            grabMouse();
    });
    hide();
}

void TCommandPaletteDropDown::Redraw()
{
    image_.Redraw();
    update();
}

// Does nothing when already open. That matters for the list of hidden windows, which would be
// lost, and for the override cursor, which would be set twice but taken back once.
void TCommandPaletteDropDown::ShowOver(QWidget *palette, std::span<const TCoveredWindow> covered)
{
    if (RunFlags().RunActive || !palette || !parentWidget() || isVisible())
        return;
    // Two pixels up and to the left puts the picture, inside its border, exactly over the docked
    // palette's own.
    const QPoint topLeft = parentWidget()->mapFromGlobal(palette->mapToGlobal(QPoint(0, 0))) - QPoint(2, 2);
    const QSize room = parentWidget()->size();
    move(topLeft);
    // Keeps the drop-down inside the parent and 40 pixels clear of its bottom; the picture is then
    // cut off, not scaled.
    resize(std::min(PaletteWidth + 4, room.width() - topLeft.x()),
           std::min(PaletteHeight + 4, room.height() - topLeft.y() - 40));
    show();
    hidden_.clear();
    for (const TCoveredWindow &c : covered) {
        if (!c.Window || !c.Window->isVisible())
            continue;
        // The flag must be false by the time hide() runs, in case the window consults it while
        // hiding.
        if (c.CancelOnHide)
            *c.CancelOnHide = false;
        // Only windows that were visible are noted, so closing does not open ones that were hidden
        // before. The guarded pointer turns null if a window is destroyed meanwhile.
        hidden_.emplace_back(c.Window);
        c.Window->hide();
    }
    raise();
    setFocus();
    QGuiApplication::setOverrideCursor(ProgramCursorShape(CommandCursorNumber));
    grabMouse();
}

// Undoes ShowOver: mouse grab, cursor, frame, then the covered windows. The visibility test makes
// a second call harmless to the cursor stack.
void TCommandPaletteDropDown::HideDropDown()
{
    if (!isVisible())
        return;
    releaseMouse();
    QGuiApplication::restoreOverrideCursor();
    update(image_.Frame(QPoint(-1, -1)).translated(2, 2));
    hide();
    // The windows it hid come back.
    std::vector<QPointer<QWidget>> again;
    // The list is emptied before any window is shown, so code that runs during show() finds no
    // leftovers in it.
    again.swap(hidden_);
    for (const QPointer<QWidget> &w : again)
        if (w)
            w->show();
    // Called last, when the drop-down is gone and the covered windows are back.
    if (OnHidden)
        OnHidden();
}

void TCommandPaletteDropDown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.drawImage(2, 2, image_.Raster().wrap());
}

void TCommandPaletteDropDown::HandleMouseMove(QPoint point)
{
    // Over the Commands button the frame goes and the status line keeps the last hint.
    if (commandsButton_ && commandsButton_->isVisible() &&
        commandsButton_->rect().contains(commandsButton_->mapFromGlobal(mapToGlobal(point)))) {
        update(image_.Frame(QPoint(-1, -1)).translated(2, 2));
        return;
    }
    const QPoint p = point - QPoint(2, 2);
    if (p.x() >= 0 && p.x() < PaletteWidth && p.y() >= 0 && p.y() < PaletteHeight) {
        emit hintChanged(CellHint(PaletteCellAt(p)));
        // Here the frame follows every hover, not just a pick. Leaving the picture clears the hint
        // but leaves the frame on the last cell.
        update(image_.Frame(QPoint(p.x() / 39 * 39, p.y() / 29 * 29)).translated(2, 2));
    } else {
        emit hintChanged(QString());
    }
}

void TCommandPaletteDropDown::HandleMouseDown(Qt::MouseButton button, QPoint point)
{
    const QPoint p = point - QPoint(2, 2);
    const bool overImage = p.x() >= 0 && p.x() < PaletteWidth && p.y() >= 0 && p.y() < PaletteHeight;
    if (button == Qt::RightButton) {
        // A right click elsewhere does nothing; over a command it opens the command's menu
        // and the drop-down stays open.
        if (!overImage)
            return;
        menuCode_ = CellCode(PaletteCellAt(p));
        ProgramViewControl().InsertPosition = menuCode_;
        // The menu needs the mouse for itself; the aboutToHide connection takes it back
        // afterwards.
        releaseMouse();
        menu_->popup(mapToGlobal(point));
        return;
    }
    const QPoint global = mapToGlobal(point);
    // Closing first releases the mouse grab and uncovers the windows below before the drag starts.
    // A press off the picture, or with another button, does no more than close.
    HideDropDown();
    if (button == Qt::LeftButton && overImage && dragger_) {
        const int index = PaletteCellAt(p);
        dragger_->BeginCommandDrag(CellCode(index), global, false, CellHint(index));
    }
}

void TCommandPaletteDropDown::mouseMoveEvent(QMouseEvent *event) { HandleMouseMove(event->position().toPoint()); }

void TCommandPaletteDropDown::mousePressEvent(QMouseEvent *event)
{
    HandleMouseDown(event->button(), event->position().toPoint());
}

void TCommandPaletteDropDown::mouseReleaseEvent(QMouseEvent *)
{
    // The mouse comes back to the drop-down after its menu.
    if (isVisible() && !menu_->isVisible())
        grabMouse();
}

// Escape closes it without a drag; other keys keep QWidget's handling.
void TCommandPaletteDropDown::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        HideDropDown();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tamrie
