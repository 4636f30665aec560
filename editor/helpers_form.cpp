/*
 * Lists the helpers of the program in a tool window and turns mouse gestures on its rows into
 * jumps, calls and edits. The list widget draws the rows and hands mouse events on; the form owns
 * the rows, and the widget keeps their address. RefreshList rebuilds them from the program and
 * stamps them with its revision, then Layout and Draw renew the picture. A gesture passes through
 * PressRow, MoveOverList and ReleaseRow, which share the dragged row and the button state. Rows
 * hold places that an edit can make stale, so the revision or RowCurrent is checked before a row
 * is acted on.
 */
#include "editor/helpers_form.h"

#include <QFontMetrics>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/hint_text.h"
#include "core/program_file.h"
#include "core/program_words.h"
#include "core/settings.h"
#include "core/interfaces/editor_services.h"
#include "core/ui_text.h"
#include "core/interfaces/editor_state.h"
#include "editor/edit_commands.h"
#include "editor/program_clipboard.h"
#include "editor/program_edit.h"
#include "editor/program_fragment.h"
#include "editor/program_view_model.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "platform/raster_draw.h"

namespace tamrie {

namespace {

constexpr QRgb ButtonFace = 0xFFC0C0C0;
constexpr int PanelHeight = 39;

// The ids used here lie 2000 above the ones GetUiText takes: Ui(4994) asks for 2994.
QString Ui(int id) { return ToQString(GetUiText(id - 2000)); }

} // namespace

THelperListWidget::THelperListWidget(QWidget *parent) : QWidget(parent)
{
    // Qt does not clear the background of an opaque widget, so the picture has to cover it; Redraw
    // sizes picture_ to the widget for that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive just while a button is held, and the marks could not
    // follow a free pointer.
    setMouseTracking(true);
}

void THelperListWidget::SetMarks(int hoverRow, int previewRow, int markerY)
{
    if (hoverRow == hoverRow_ && previewRow == previewRow_ && markerY == markerY_)
        return;
    const bool previewChanged = previewRow != previewRow_;
    hoverRow_ = hoverRow;
    previewRow_ = previewRow;
    markerY_ = markerY;
    // The preview replaces an icon inside picture_, so the rows must be drawn again. The hover box
    // and the marker are laid over a copy in Shown, and a repaint is enough for them.
    if (previewChanged && list_)
        Redraw(*list_, firstRow_);
    update();
}

void THelperListWidget::SetTakenRow(int row)
{
    if (row == takenRow_)
        return;
    takenRow_ = row;
    update();
}

QImage THelperListWidget::Shown()
{
    QImage image = picture_.wrap().copy();
    QPainter painter(&image);
    // One test drops both -1 and a row scrolled off above the top.
    if (takenRow_ >= firstRow_) {
        const int top = (takenRow_ - firstRow_) * HelperRowHeight;
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
        painter.drawLine(4, top + 3, HelperNumberWidth - 5, top + HelperRowHeight - 4);
        painter.drawLine(HelperNumberWidth - 5, top + 3, 4, top + HelperRowHeight - 4);
    }
    if (hoverRow_ >= firstRow_) {
        const int top = (hoverRow_ - firstRow_) * HelperRowHeight;
        const int right = HelperNumberWidth - 1, bottom = top + HelperRowHeight - 1;
        painter.setPen(Qt::white);
        painter.drawLine(0, top, right, top);
        painter.drawLine(0, top, 0, bottom);
        painter.setPen(Qt::gray);
        painter.drawLine(0, bottom, right, bottom);
        painter.drawLine(right, top, right, bottom);
    }
    if (markerY_ >= 0) {
        // Drawn in XOR so that it shows on icons and on the background alike.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(Qt::white);
        const int w = image.width();
        painter.drawLine(2, markerY_, w - 2, markerY_);
        painter.drawLine(2, markerY_ + 1, w - 2, markerY_ + 1);
        for (int x : {0, 1, w - 2, w - 1})
            painter.drawLine(x, markerY_ - 10, x, markerY_ + 10);
    }
    return image;
}

void THelperListWidget::resizeEvent(QResizeEvent *)
{
    if (list_)
        Redraw(*list_, firstRow_);
}

// Keeps the address of the list for redraws on a resize or a preview change, so the vector must
// outlive that use. The form passes its own list_, which a refresh assigns in place, so the
// address stays good.
void THelperListWidget::Redraw(const std::vector<THelperEntry> &list, int firstRow)
{
    list_ = &list;
    firstRow_ = firstRow;
    picture_.resize(std::max(width(), 1), std::max(height(), 1), ButtonFace);
    TCanvas canvas(picture_);
    const TProgramBuffer &p = ProgramBuffer();
    QImage image = picture_.wrap();
    QPainter painter(&image);
    painter.setFont(font());
    for (int row = firstRow; row < static_cast<int>(list.size()); ++row) {
        const int top = (row - firstRow) * HelperRowHeight;
        // Tested on the row's top edge, so a row cut off by the bottom is still drawn in part.
        if (top >= height())
            break;
        painter.drawText(QRect(0, top, HelperNumberWidth, HelperRowHeight), Qt::AlignCenter, QString::number(row + 1));
        int x = HelperNumberWidth;
        // A row shows the cells from its header up to the next line break or header, or until the
        // width is used up. The test for i past the start lets the row's own header through;
        // without it the row would stay empty.
        for (int32_t i = list[static_cast<size_t>(row)].Index; i < p.count && x < width(); ++i) {
            if (i > list[static_cast<size_t>(row)].Index && (IsLineBreakCode(p[i]) || p[i] == HelperHeader))
                break;
            // The hovered row shows what a click puts in: a call of the helper.
            const TIconCode shown = row == previewRow_ && i == list[static_cast<size_t>(row)].Index ? CmdCallHelper : p[i];
            // The result is taken as a number of 39-pixel places: 2 moves x by 78, and 0 still
            // moves it by 39, so the next icon does not land on this one.
            x += std::max(DrawProgramIcon(canvas, shown, x, top, 0, false, false), 1) * 39;
        }
    }
    update();
}

void THelperListWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Shown());
}

THelpersForm::THelpersForm(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("THelpersForm"));
    TAMRIE_USES_TEXTS(4994, 4996);
    TAMRIE_USES_TEXTS(4999, 4999);
    TAMRIE_USES_TEXTS(6003, 6003);
    setWindowTitle(Ui(4994));
    setMinimumSize(220, 100);
    setAttribute(Qt::WA_ShowWithoutActivating);
    listWidget_ = new THelperListWidget(this);
    scroll_ = new QScrollBar(Qt::Vertical, this);
    // An explicit hide, so showing the window does not bring the bar up with it. Layout shows it
    // when the rows do not fit.
    scroll_->hide();
    connect(scroll_, &QScrollBar::valueChanged, this, [this] { Draw(); });
    panel_ = new QWidget(this);
    auto button = [&](const QString &text, int hint) {
        auto *b = new QPushButton(text, panel_);
        b->resize(b->sizeHint().width() + 8, 27);
        // The tooltip takes the part before the first '|': "A|B" gives A.
        if (hint)
            b->setToolTip(Ui(hint).section(QLatin1Char('|'), 0, 0));
        return b;
    };
    // The two buttons show the icons they put into the program (drawn when the window shows:
    // the command pictures are loaded with the program's banks, after the window is made).
    auto iconButton = [&](int hint) {
        auto *b = button(QString(), hint);
        b->setIconSize(QSize(39, 29));
        b->resize(49, 33);
        return b;
    };
    newButton_ = iconButton(4995);
    callButton_ = iconButton(4996);
    countLabel_ = new QLabel(panel_);
    cancelButton_ = button(Ui(6003), 0);
    // The clicked signal answers the left button; the right press is caught in eventFilter.
    newButton_->installEventFilter(this);
    callButton_->installEventFilter(this);
    connect(newButton_, &QPushButton::clicked, this, [this] { NewClick(); });
    connect(callButton_, &QPushButton::clicked, this, [this] { CallClick(); });
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::hide);
    listWidget_->OnPress = [this](QMouseEvent *e) { PressRow(e->position().toPoint(), e->button()); };
    listWidget_->OnRelease = [this](QMouseEvent *e) { ReleaseRow(e->position().toPoint(), e->button()); };
    listWidget_->OnMove = [this](QMouseEvent *e) { MoveOverList(e->position().toPoint(), e->buttons()); };
    listWidget_->OnLeave = [this] { LeaveList(); };
    resize(421, 273 + PanelHeight);
    const TWindowPlace &place = Settings().HelpersPlace;
    // A stored size counts if both sides are positive, and is raised to the minimum of 220 by 100.
    // Otherwise the default of 421 by 312 stays.
    if (place.Width > 0 && place.Height > 0)
        resize(std::max(place.Width, minimumWidth()), std::max(place.Height, minimumHeight()));
    if (place.Left >= 0 && place.Top >= 0)
        move(place.Left, place.Top);

    TAMRIE_USES_TEXTS(2192, 2199);
    TAMRIE_USES_TEXTS(6704, 6705);
    // ShowRowMenu reaches the items by index, so the order in which they are added here must match
    // it.
    rowMenu_ = new QMenu(this);
    auto item = [this](int text, int hint, auto action) {
        QAction *a = rowMenu_->addAction(Ui(text));
        a->setStatusTip(Ui(hint));
        connect(a, &QAction::triggered, this, action);
    };
    auto copy = [this] {
        int32_t first = 0, last = -1;
        HelperBlockRange(list_, menuRow_, first, last);
        // For menuRow_ -1 the range comes back as 0 to -1, and the first test stops before the
        // clipboard is touched.
        return last >= first && RowCurrent(menuRow_) && WriteProgramClipboard(BuildFragment(first, last));
    };
    item(2192, 2193, [this, copy] {
        // The block goes after the clipboard has taken it, so a failed write loses nothing.
        if (copy())
            DeleteRow(menuRow_);
    });
    item(2194, 2195, copy);
    // The main window's paste, at the row's definition (the end without a row).
    item(2196, 2197, [this] {
        const int row = menuRow_ >= 0 ? menuRow_ : static_cast<int>(list_.size());
        if (!RowCurrent(row))
            return;
        TProgramViewControl &control = ProgramViewControl();
        // PasteBlockHere is given no place and works from the control's insert position, so that
        // is lent to it and put back afterwards.
        const int32_t insertPosition = control.InsertPosition;
        const bool onNewLine = control.InsertOnNewLine;
        control.InsertPosition = row < static_cast<int>(list_.size()) ? list_[static_cast<size_t>(row)].Index
                                                                     : ProgramBuffer().count;
        control.InsertOnNewLine = false;
        PasteBlockHere();
        control.InsertPosition = insertPosition;
        control.InsertOnNewLine = onNewLine;
        RefreshList(false);
    });
    item(2198, 2199, [this] { DeleteRow(menuRow_); });
    item(6704, 6705, [this] { PropertiesOfRow(menuRow_); });
}

void THelpersForm::ShowRowMenu(int row, QPoint globalPoint)
{
    // popup returns before an item is chosen, so the row is kept here for the actions, which run
    // later and check it again.
    menuRow_ = row >= 0 && row < static_cast<int>(list_.size()) ? row : -1;
    const QList<QAction *> items = rowMenu_->actions();
    const bool hasRow = menuRow_ >= 0;
    items[0]->setEnabled(hasRow);
    items[1]->setEnabled(hasRow);
    items[2]->setEnabled(ProgramClipboardHasBlock());
    items[3]->setEnabled(hasRow);
    items[4]->setEnabled(hasRow);
    rowMenu_->popup(globalPoint);
}

bool THelpersForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == newButton_ || watched == callButton_)) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::RightButton) {
            if (OpenCommandMenu)
                OpenCommandMenu(watched == newButton_ ? HelperHeader : CmdCallHelper, press->globalPosition().toPoint());
            // Swallows the press, so the button does not react to it even when no menu handler is
            // set.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void THelpersForm::showEvent(QShowEvent *event)
{
    Settings().HelpersPlace.Keep(x(), y(), width(), height());
    for (const auto &[b, code] : {std::pair{newButton_, HelperHeader}, std::pair{callButton_, CmdCallHelper}}) {
        TRaster icon(39, 29, ButtonFace);
        TCanvas canvas(icon);
        DrawProgramIcon(canvas, code, 0, 0, 0, false, false);
        b->setIcon(QPixmap::fromImage(icon.wrap().copy()));
    }
    QWidget::showEvent(event);
}

void THelpersForm::hideEvent(QHideEvent *event)
{
    Settings().HelpersPlace.Keep(x(), y(), width(), height());
    QWidget::hideEvent(event);
}

void THelpersForm::resizeEvent(QResizeEvent *)
{
    Layout();
}

void THelpersForm::Layout()
{
    const int listHeight = std::max(0, height() - PanelHeight - 4);
    // isHidden tells the bar's own state; isVisible would also be false while the window itself is
    // closed.
    const int scrollWidth = !scroll_->isHidden() ? scroll_->sizeHint().width() : 0;
    listWidget_->setGeometry(0, 0, width() - scrollWidth, listHeight);
    scroll_->setGeometry(width() - scroll_->sizeHint().width(), 0, scroll_->sizeHint().width(), listHeight);
    panel_->setGeometry(1, listHeight + 2, width() - 2, PanelHeight);
    newButton_->move(4, 3);
    callButton_->move(newButton_->x() + newButton_->width() + 4, 3);
    cancelButton_->move(panel_->width() - 6 - cancelButton_->width(), 6);
    const int left = callButton_->x() + callButton_->width() + 8;
    const QString count = QString::number(list_.size());
    countLabel_->setText(width() < left + cancelButton_->width() + 115 ? count : Ui(4999) + QLatin1Char(' ') + count);
    countLabel_->setGeometry(left, 6, std::max(0, cancelButton_->x() - left - 4), 27);
    const int rows = std::max(1, listHeight / HelperRowHeight);
    const bool needed = static_cast<int>(list_.size()) > rows;
    // The bar is not in the state needed: it is switched and the layout runs once more, since the
    // list's width changes. The number of rows that fit depends on the height alone, so the second
    // pass finds the state right and the recursion ends.
    if (needed == scroll_->isHidden()) {
        scroll_->setValue(0);
        scroll_->setVisible(needed);
        Layout();
        return;
    }
    // One more than the last row needs, so that an empty slot comes into view where a helper can
    // be dropped at the end. With 10 helpers and 4 rows that fit, the maximum is 7: rows 7, 8, 9
    // and the slot.
    scroll_->setRange(0, std::max(0, static_cast<int>(list_.size()) - rows + 1));
    scroll_->setPageStep(rows);
    Draw();
}

void THelpersForm::Draw()
{
    listWidget_->Redraw(list_, !scroll_->isHidden() ? scroll_->value() : 0);
}

void THelpersForm::RefreshList(bool remember)
{
    // Line numbers start at 0, so -1 matches no line and the scan leaves the back list alone.
    list_ = RefreshHelperList(remember ? topLineAtOpen_ : -1);
    listRevision_ = Document().ProgramRevision;
    Layout();
}

void THelpersForm::RefreshIfChanged()
{
    // While a button is held, draggedRow_ is an index into this list, so the rebuild waits;
    // ReleaseRow compares the revision instead.
    if (isVisible() && !buttonDown_ && listRevision_ != Document().ProgramRevision)
        RefreshList(false);
}

void THelpersForm::ProgramChanged()
{
    if (!isVisible() || refreshQueued_)
        return;
    // The flag folds a burst of changes into one rebuild, and the zero timer runs it once control
    // is back in the event loop. It is cleared first there, so a later change can queue another.
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        RefreshIfChanged();
    });
}

bool THelpersForm::RowCurrent(int row)
{
    if (HelperRowCurrent(list_, row))
        return true;
    CurrentHost().Beep();
    RefreshList(false);
    return false;
}

void THelpersForm::RefreshAndShow()
{
    draggedRow_ = -1;
    listWidget_->SetMarks(-1, -1, -1);
    // Set before RefreshList, which hands it to the scan. MoveOverList later brings the view back
    // to this line.
    topLineAtOpen_ = ProgramViewState().TopLine;
    // Comes before RefreshList, whose scan may set the back position again when the top line lies
    // ahead of the first helper.
    SetBackPosition(std::max(ProgramEditState().BackPosition, 0));
    RefreshList();
    show();
    raise();
}

bool THelpersForm::Ask(int textId)
{
    TAMRIE_USES_TEXTS(5066, 5069);
    TMessageRequest r;
    r.Caption = Ui(5066);
    r.Text = Ui(textId);
    r.Buttons = TMsgButtons::YesNo;
    r.OwnBox = true;
    return CurrentHost().Message(r) == TMsgAnswer::Yes;
}

void THelpersForm::PressRow(QPoint point, Qt::MouseButton button)
{
    // Done before buttonDown_ is set, since the refresh is held off while it is.
    RefreshIfChanged();
    downPoint_ = point;
    buttonDown_ = true;
    const int row = listWidget_->RowAt(point.y());
    draggedRow_ = point.x() < HelperNumberWidth && row >= 0 && row < static_cast<int>(list_.size()) ? row : -1;
    // Unlike draggedRow_, this also holds below the last row, where the menu opens without a row.
    rightClickPending_ = button == Qt::RightButton && point.x() < HelperNumberWidth;
    if (draggedRow_ >= 0) {
        // The left button moves the helper, any other copies it.
        listWidget_->setCursor(ProgramCursorShape(button == Qt::LeftButton ? HandHoldCursor : HandPlusCursor));
        listWidget_->SetTakenRow(button == Qt::LeftButton ? draggedRow_ : -1);
    } else {
        listWidget_->unsetCursor();
    }
}

void THelpersForm::SetHint(int textId)
{
    TAMRIE_USES_TEXTS(4997, 4998);
    TAMRIE_USES_TEXTS(5078, 5081);
    if (textId == hintText_)
        return;
    hintText_ = textId;
    const QString hint = textId ? Ui(textId) : QString();
    listWidget_->setToolTip(ShortHint(hint));
    if (ShowHint)
        ShowHint(LongHint(hint));
}

void THelpersForm::LeaveList()
{
    // While a button is held, MoveOverList goes on setting the marks outside the list too, so they
    // are left to it.
    if (!buttonDown_) {
        listWidget_->SetMarks(-1, -1, -1);
        SetHint(0);
    }
}

void THelpersForm::MoveOverList(QPoint point, Qt::MouseButtons held)
{
    // More than 4 pixels off in either direction turns the click into a drag for good, even if the
    // pointer comes back: 4 still counts as a click, 5 does not.
    if (std::abs(point.x() - downPoint_.x()) > 4 || std::abs(point.y() - downPoint_.y()) > 4)
        rightClickPending_ = false;
    THelperListPointer pointer;
    pointer.X = point.x();
    pointer.Y = point.y();
    pointer.Width = listWidget_->width();
    pointer.Height = listWidget_->height();
    pointer.RowTaken = draggedRow_ >= 0;
    pointer.LeftDown = held & Qt::LeftButton;
    pointer.ButtonDown = buttonDown_ && held != Qt::NoButton;
    SetHint(HelperListHint(pointer));
    if (pointer.ButtonDown) {
        // Scrolled before RowAt is asked below, since its answer starts from the first row shown.
        const int first = HelperListScroll(pointer, scroll_->value(), scroll_->maximum(), !scroll_->isHidden());
        if (first != scroll_->value())
            scroll_->setValue(first);
    }

    const int count = static_cast<int>(list_.size());
    const int row = listWidget_->RowAt(point.y());
    const bool inside = listWidget_->rect().contains(point);
    if (draggedRow_ >= 0) {
        // Where the dragged helper would go: the top of the row under the pointer, or the slot
        // after the last row.
        const int slot = std::min(row, count);
        const int y = (slot - listWidget_->FirstRow()) * HelperRowHeight;
        listWidget_->SetMarks(-1, -1, inside && row >= 0 ? y : -1);
    } else {
        const bool onRow = inside && row >= 0 && row < count;
        const int x = point.x();
        // The number column gives the hover box, the part from there to HelperCallAreaEnd the call
        // preview, and the rest of the row neither.
        listWidget_->SetMarks(onRow && x < HelperNumberWidth ? row : -1,
                              onRow && x >= HelperNumberWidth && x < HelperCallAreaEnd ? row : -1, -1);
    }
    if (pointer.ButtonDown) {
        const int32_t line = HelperListViewLine(pointer, list_, inside ? row : -1, topLineAtOpen_);
        // Without this test the program view would be repainted on each move with a button held.
        if (line != ProgramViewState().TopLine) {
            ScrollProgramToLine(line);
            EditorServices().UpdateProgramScrollBars();
            EditorServices().RepaintProgramView();
        }
    }
}

void THelpersForm::ReleaseRow(QPoint point, Qt::MouseButton button)
{
    // The marks and the held flag are reset ahead of the branches, since several of them return
    // early.
    listWidget_->SetMarks(-1, -1, -1);
    listWidget_->SetTakenRow(-1);
    listWidget_->unsetCursor();
    buttonDown_ = false;
    SetHint(0);
    if (listRevision_ != Document().ProgramRevision) {
        // The program changed while the button was held: the row it went down on may name
        // another helper now.
        draggedRow_ = -1;
        rightClickPending_ = false;
        CurrentHost().Beep();
        RefreshList(false);
        return;
    }
    // Below the last row this gives the one slot after it; above the list it stays -1.
    const int row = std::min(listWidget_->RowAt(point.y()), static_cast<int>(list_.size()));
    const bool inside = listWidget_->rect().contains(point);
    const bool rightClick = rightClickPending_ && std::abs(point.x() - downPoint_.x()) <= 4 &&
                            std::abs(point.y() - downPoint_.y()) <= 4;
    rightClickPending_ = false;
    // A right click on a number that stayed where it went down opens the row's menu (below
    // the last row: the menu of no row, which pastes at the end).
    if (button == Qt::RightButton && rightClick) {
        const int row = draggedRow_;
        draggedRow_ = -1;
        ShowRowMenu(row, listWidget_->mapToGlobal(point));
        return;
    }
    if (draggedRow_ >= 0) {
        const int dragged = draggedRow_;
        draggedRow_ = -1;
        bool changed = false;
        // Nothing is asked about a row that no longer names its helper.
        if (!inside) {
            if (button == Qt::LeftButton && RowCurrent(dragged) && Ask(5067))
                changed = DeleteHelper(list_, dragged);
        } else if (row != dragged && row != dragged + 1 && row >= 0 &&
                   (button == Qt::LeftButton || button == Qt::RightButton) && RowCurrent(dragged) &&
                   RowCurrent(row)) {
            // Slots dragged and dragged + 1 are both the helper's present place: row 2 dropped at
            // 2 or 3 would not move. The condition above leaves them out, and nothing is asked.
            if (button == Qt::LeftButton && Ask(5068))
                changed = MoveHelper(list_, dragged, row);
            else if (button == Qt::RightButton && Ask(5069))
                changed = CopyHelper(list_, dragged, row);
        }
        if (changed)
            RefreshList(false);
        return;
    }
    if (row < 0 || row >= static_cast<int>(list_.size()))
        return;
    const THelperEntry entry = list_[static_cast<size_t>(row)];
    // A click places a call unless it lands right of HelperCallAreaEnd while no insert position is
    // set; with one set, the whole row means a call.
    const bool call = !(point.x() >= HelperCallAreaEnd && HelpersState().EditInsertPosition < 0);
    hide();
    if (!call) {
        // Jump to the definition (the right button: to where the view stood inside it last).
        int32_t line = LineNumberAt(entry.Index);
        // Entries of BackList carry a line number in Index, not a place in the program, so it is
        // used without LineNumberAt.
        if (button == Qt::RightButton)
            for (const THelperEntry &back : HelpersState().BackList)
                if (SameHelper(back, entry)) {
                    line = back.Index;
                    break;
                }
        ScrollProgramToLine(line);
        EditorServices().UpdateProgramScrollBars();
        EditorServices().RepaintProgramView();
        return;
    }
    // A call of this helper: its name follows the pointer into the program or a strip.
    int32_t nameEnd = entry.Index + 1;
    ReadHelperName(entry.Index, nameEnd);
    // The drag is given a tag alone, so the place of the name must stand here before it starts.
    // HelperNameEnd is one past the last cell of the name.
    TFindState &find = FindState();
    find.HelperNameFirst = entry.Index + 1;
    find.HelperNameEnd = nameEnd;
    if (StartCommandDrag)
        StartCommandDrag(HelperCallTag);
}

void THelpersForm::NewClick()
{
    const int32_t position = HelpersState().EditInsertPosition;
    // Worked out before the insertion makes the program longer: with 100 cells the new header
    // lands at 100, while the count afterwards is 101.
    const int32_t at = position < 0 ? ProgramBuffer().count : position;
    // When the word does not fit, the window stays open and no macro is started.
    if (!InsertHelperWord(position, HelperHeader))
        return;
    if (position < 0)
        ScrollProgramToLine(LineNumberAt(at));
    hide();
    ProgramEditState().Macros.Start(HelperHeader, 0, at);
}

void THelpersForm::CallClick()
{
    hide();
    const int32_t position = HelpersState().EditInsertPosition;
    if (position < 0) {
        if (StartCommandDrag)
            StartCommandDrag(CmdCallHelper);
    } else {
        InsertHelperWord(position, CmdCallHelper);
    }
}

// For the slot after the last row RowCurrent passes, but DeleteHelper finds an empty block and
// refuses. Row -1 is turned down by RowCurrent with a beep.
void THelpersForm::DeleteRow(int row)
{
    if (RowCurrent(row) && DeleteHelper(list_, row))
        RefreshList(false);
}

void THelpersForm::PropertiesOfRow(int row)
{
    // The bounds are tested here as well, since RowCurrent lets the list size through, and list_
    // has no entry there.
    if (Properties && row >= 0 && row < static_cast<int>(list_.size()) && RowCurrent(row))
        Properties->OpenHelperProperties(list_[static_cast<size_t>(row)].Index);
}

} // namespace tamrie
