/*
 * Runs the resource table as a modal dialog over a working copy of the document's table. Execute()
 * calls Begin() to load the copy into cells_, runs the window, and lets End() write the copy back
 * or restore the areas. cells_ holds the full texts, while the grid shows shortened ones except in
 * the current cell. Typed, pasted and deleted text passes through SetCellText(), which updates
 * cells_ and then the grid. column_ and row_ name the current cell for the buttons, menu, keys and
 * preview; they follow the grid through CellSelected().
 */
#include "editor/resource_table_form.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/glyph_button_widget.h"
#include "core/help_window.h"
#include "core/hint_text.h"
#include "core/program_file.h"
#include "core/ui_text.h"
#include "editor/area_editor_form.h"
#include "editor/dialog_glyphs.h"
#include "editor/editor_helpers.h"
#include "editor/value_preview_window.h"
#include "platform/codepage.h"

namespace tamrie {

TAMRIE_USES_TEXTS(7100, 7125)
TAMRIE_USES_TEXTS(4008, 4008)
TAMRIE_USES_TEXTS(3784, 3785)
TAMRIE_USES_TEXTS(2378, 2378)
TAMRIE_USES_TEXTS(2192, 2199)
TAMRIE_USES_TEXTS(5082, 5086)
TAMRIE_USES_TEXTS(4017, 4017)
TAMRIE_USES_TEXTS(4020, 4028)
TAMRIE_USES_TEXTS(4030, 4035)
TAMRIE_USES_TEXTS(4045, 4045)
TAMRIE_USES_TEXTS(4053, 4054)

namespace {

constexpr int GrabButtonWidth = 43;
constexpr int GrabButtonHeight = 33;
constexpr int BottomButtonHeight = 27;
constexpr int RowHeight = 17;

} // namespace

// Makes the controls and connects them once; Begin() fills them for each run and LayOut() gives
// them their places. The area editor and the preview are children of the dialog and are destroyed
// with it.
TResourceTableForm::TResourceTableForm(QWidget *parent)
    : QDialog(parent), areaEditor_(new TAreaEditorForm(this)), preview_(new TValuePreviewForm(this))
{
    setObjectName(QStringLiteral("ResourceTableForm"));
    setWindowTitle(DialogText(5100));
    // A hidden window gets its resize event only when it is about to be shown, so LayOut() does
    // not run from here before the controls exist.
    resize(620, 439);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    setFont(font);

    grid_ = new QTableWidget(ResourceRows, ResourceColumns, this);
    grid_->setObjectName(QStringLiteral("TableGrid"));
    grid_->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid_->verticalHeader()->setMinimumSectionSize(RowHeight);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->setWordWrap(false);
    // Lets eventFilter() see the grid's keys before the grid acts on them.
    grid_->installEventFilter(this);
    // The view has to follow the pointer with no button held for the cells' status tips to appear.
    grid_->setMouseTracking(true);
    for (int c = 0; c < ResourceColumns; ++c) {
        auto *title = new QTableWidgetItem(DialogText(5120 + c));
        // Takes everything after the first bar: "a|b" gives "b", and a text without a bar gives an
        // empty tool tip.
        title->setToolTip(DialogText(ColumnSyntaxHint(c)).section(QLatin1Char('|'), 1));
        grid_->setHorizontalHeaderItem(c, title);
    }
    for (int r = 0; r < ResourceRows; ++r) {
        grid_->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r + 1)));
        for (int c = 0; c < ResourceColumns; ++c) {
            // The cells' hint is the column's syntax, for the status line only (no tool tip).
            auto *cell = new QTableWidgetItem();
            cell->setStatusTip(LongHint(DialogText(ColumnSyntaxHint(c))));
            grid_->setItem(r, c, cell);
        }
    }
    // The signal names the row first, CellSelected() the column first.
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { CellSelected(column, row); });
    // The signal comes for the dialog's own writes as well as for typing. filling_ marks the
    // former; without the check a shortened text put into the grid would replace the full one in
    // cells_.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (filling_)
            return;
        SetCellText(item->column(), item->row(), ToShortString(item->text()));
    });
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        const QModelIndex index = grid_->indexAt(at);
        if (!index.isValid())
            return;
        // The clicked cell becomes the current one first, because PrepareCellMenu() and the menu's
        // actions work on column_ and row_.
        grid_->setCurrentCell(index.row(), index.column());
        PrepareCellMenu();
        cellMenu_->popup(grid_->viewport()->mapToGlobal(at));
    });

    // The names are in column order, as the loop below uses the column as their index.
    static constexpr const char *grabNames[ResourceColumns] = {"AreaGrabButton",  "FileGrabButton",
                                                               "WaveGrabButton",  "MidiGrabButton",
                                                               "PictureGrabButton", "VideoGrabButton"};
    for (int c = 0; c < ResourceColumns; ++c) {
        auto *b = new TGlyphButton(this);
        b->setObjectName(QLatin1String(grabNames[c]));
        b->resize(GrabButtonWidth, GrabButtonHeight);
        b->Options = boOpaque | boRightClicks;
        b->SetGlyph(CommandGlyph(ColumnGrab(c).Command), 1);
        SetDialogHint(b, 5118);
        b->OnClick = [this, c] { GrabClick(c); };
        b->OnRightClick = [this, c] {
            if (OnCommandMenu)
                OnCommandMenu(ColumnGrab(c).Command, QCursor::pos());
        };
        grabButtons_[static_cast<size_t>(c)] = b;
    }
    tableGrabButton_ = new TGlyphButton(this);
    tableGrabButton_->setObjectName(QStringLiteral("TableGrabButton"));
    tableGrabButton_->resize(GrabButtonWidth, GrabButtonHeight);
    tableGrabButton_->Options = boOpaque | boRightClicks;
    tableGrabButton_->SetGlyph(CommandGlyph(MultimediaTable), 1);
    SetDialogHint(tableGrabButton_, 378);
    tableGrabButton_->OnClick = [this] { GrabClick(-1); };
    tableGrabButton_->OnRightClick = [this] {
        if (OnCommandMenu)
            OnCommandMenu(MultimediaTable, QCursor::pos());
    };
    rowLabel_ = new QLabel(this);
    rowLabel_->setObjectName(QStringLiteral("RowNumberLabel"));
    QFont bold = font;
    bold.setBold(true);
    bold.setPixelSize(14);
    rowLabel_->setFont(bold);

    auto glyphPush = [this](const char *name, TDialogGlyph glyph, int hint) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->resize(46, BottomButtonHeight);
        b->setIcon(QIcon(QPixmap::fromImage(DialogGlyph(glyph))));
        b->setIconSize(QSize(24, 20));
        // A push button in a dialog takes over Enter when it has the focus, unless autoDefault is
        // off. This keeps OK as the default button.
        b->setAutoDefault(false);
        SetDialogHint(b, hint);
        return b;
    };
    playButton_ = glyphPush("PlayButton", TDialogGlyph::Play, 5112);
    stopButton_ = glyphPush("StopButton", TDialogGlyph::Stop, 5113);
    recordButton_ = glyphPush("RecordButton", TDialogGlyph::Record, 5114);
    connect(playButton_, &QPushButton::clicked, this, [this] { PlayClick(); });
    connect(stopButton_, &QPushButton::clicked, this, [this] { StopClick(); });
    connect(recordButton_, &QPushButton::clicked, this, [this] { RecordClick(); });
    recordTimeLabel_ = new QLabel(this);
    recordTimeLabel_->setObjectName(QStringLiteral("RecordTimeLabel"));
    recordTimeLabel_->resize(44, BottomButtonHeight);
    SetDialogHint(recordTimeLabel_, 5119);
    recordTimeLabel_->hide();
    recordingImage_ = new QLabel(this);
    recordingImage_->setObjectName(QStringLiteral("RecordingImage"));
    recordingImage_->resize(32, 32);
    recordingImage_->hide();

    deleteButton_ = new TGlyphButton(this);
    deleteButton_->setObjectName(QStringLiteral("DeleteButton"));
    deleteButton_->resize(40, BottomButtonHeight);
    deleteButton_->SetGlyph(DialogGlyph(TDialogGlyph::Delete), 1);
    SetDialogHint(deleteButton_, 5115);
    deleteButton_->OnClick = [this] { DeleteBlock(); };

    previewButton_ = new QPushButton(DialogText(5101), this);
    previewButton_->setObjectName(QStringLiteral("PreviewButton"));
    previewButton_->setCheckable(true);
    previewButton_->setAutoDefault(false);
    previewButton_->resize(85, BottomButtonHeight);
    SetDialogHint(previewButton_, 5117);
    // The click has already flipped the checked state when this runs, so the preview only needs to
    // be shown again. The menu entry and OnToggleSize have to flip it themselves.
    connect(previewButton_, &QPushButton::clicked, this, [this] { ShowPreview(); });
    browseButton_ = new QPushButton(DialogText(5102), this);
    browseButton_->setObjectName(QStringLiteral("BrowseButton"));
    browseButton_->setAutoDefault(false);
    browseButton_->resize(85, BottomButtonHeight);
    SetDialogHint(browseButton_, 5111);
    connect(browseButton_, &QPushButton::clicked, this, [this] { BrowseClick(); });
    useButton_ = new TGlyphButton(this);
    useButton_->setObjectName(QStringLiteral("UseButton"));
    useButton_->resize(40, BottomButtonHeight);
    useButton_->SetGlyph(DialogGlyph(TDialogGlyph::Use), 1);
    SetDialogHint(useButton_, 5116);
    useButton_->OnClick = [this] { UseClick(); };
    // Begin() shows it when the run has an element to use a cell in.
    useButton_->hide();

    okButton_ = new QPushButton(DialogText(2008), this);
    okButton_->setObjectName(QStringLiteral("OkButton"));
    okButton_->setDefault(true);
    okButton_->resize(70, BottomButtonHeight);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    cancelButton_ = new QPushButton(DialogText(1784), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    cancelButton_->setAutoDefault(false);
    cancelButton_->resize(70, BottomButtonHeight);
    SetDialogHint(cancelButton_, 1785);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    cellMenu_ = new QMenu(this);
    // Adds one entry to the cell menu. Hint 0 means no status tip; otherwise the part after the
    // last bar is used, or the whole text if it has no bar.
    auto item = [this](int caption, int hint, auto slot) {
        QAction *a = cellMenu_->addAction(DialogText(caption));
        if (hint)
            a->setStatusTip(DialogText(hint).section(QLatin1Char('|'), -1));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    browseItem_ = item(5102, 5111, [this] { BrowseClick(); });
    editItem_ = item(5103, 5104, [this] { EditClick(); });
    runItem_ = item(5105, 5106, [this] { EditClick(); });
    playItem_ = item(5107, 5108, [this] { PlayClick(); });
    previewItem_ = item(3082, 3084, [this] {
        previewButton_->setChecked(!previewButton_->isChecked());
        ShowPreview();
    });
    transparentItem_ = item(5109, 2017, [this] { TransparentClick(); });
    // The check mark a click leaves behind does not matter: PrepareCellMenu() sets it from the
    // cell's text before the next popup.
    transparentItem_->setCheckable(true);
    useItem_ = item(3086, 0, [this] { UseClick(); });
    // column_ is read when the entry is chosen, so GrabClick() takes its branch for the current
    // column and grabs the cell itself.
    grabItem_ = item(5110, 2045, [this] { GrabClick(column_); });
    cellMenu_->addSeparator();
    QAction *cut = item(192, 193, [this] { CutCell(); });
    cut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    QAction *copy = item(194, 195, [this] { CopyCell(); });
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    QAction *paste = item(196, 197, [this] { PasteCell(); });
    paste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    QAction *del = item(198, 199, [this] { DeleteCell(); });
    del->setShortcut(QKeySequence(QStringLiteral("Ctrl+Del")));

    recordTimer_.setInterval(400);
    connect(&recordTimer_, &QTimer::timeout, this, [this] { RecordingTick(); });
    previewTimer_.setInterval(500);
    // CellSelected() restarts this on each move to another picture or area cell, so running
    // through the rows with the arrow keys shows only the cell where the selection rests for half
    // a second.
    previewTimer_.setSingleShot(true);
    connect(&previewTimer_, &QTimer::timeout, this, [this] { ShowPreview(); });

    // The button's checked state is the one record of the wanted size; the preview asks for it
    // here instead of keeping its own.
    preview_->RealSizeWanted = [this] { return previewButton_->isChecked(); };
    preview_->SmallAnchor = [this] { return SmallPreviewAnchor(); };
    preview_->OnToggleSize = [this] {
        previewButton_->setChecked(!previewButton_->isChecked());
        ShowPreview();
    };
    preview_->OnEdit = [this] {
        // PrepareCellMenu() has to be called first, as it is what brings editItem_'s enabled state
        // up to date for the current cell.
        if (PrepareCellMenu().EditVisible && editItem_->isEnabled())
            EditClick();
    };
    preview_->OnClosed = [this] { previewButton_->setChecked(false); };

    ResetState();
    LayOut();
}

TResourceTableForm::~TResourceTableForm()
{
    // Playing is stopped before the notification is taken off, so that the device is left with no
    // call into a destroyed dialog.
    StopMedia();
    MediaDevice().SetEditorChannelEndNotification(nullptr);
}

// A negative column stands for the whole table, as in GrabClick(); a column past the end gives the
// last button.
TGlyphButton *TResourceTableForm::GrabButton(int column) const
{
    return column < 0 ? tableGrabButton_ : grabButtons_[static_cast<size_t>(std::clamp(column, 0, ResourceColumns - 1))];
}

// Forgets the selection kept between runs, so the next Begin() without a position starts at the
// first cell.
void TResourceTableForm::ResetState()
{
    ResetResourceTableState();
    column_ = 0;
    row_ = 0;
}

// Execute ---------------------------------------------------------------------------------------

void TResourceTableForm::Begin(int32_t elementStart, int32_t elementEnd, int column, int row)
{
    recordTimer_.stop();
    elementStart_ = elementStart;
    elementEnd_ = elementEnd;
    grabResult_ = 0;
    // Kept for End(), because EditClick() changes the document's areas while the dialog is still
    // open.
    areasAtOpen_ = Document().Areas;
    CopyTableToGrid(Document().ResourceTable, Document().Areas, cells_);
    // A negative column or row keeps the one from the last run. A column past the end is ignored
    // too, while a row past the end becomes the last row.
    if (column >= 0 && column < ResourceColumns)
        column_ = column;
    if (row >= 0)
        row_ = std::clamp(row, 0, ResourceRows - 1);
    // The current cell is already set at this point, so RefreshCell() gives it the full text and
    // the others the shortened one.
    filling_ = true;
    for (int c = 0; c < ResourceColumns; ++c)
        for (int r = 0; r < ResourceRows; ++r)
            RefreshCell(c, r);
    filling_ = false;
    useButton_->setVisible(elementStart_ >= 0);
    areaEditor_->setWindowModality(Qt::ApplicationModal);
    // Cleared before CellSelected(), whose UpdateButtons() reads it to enable Play and Stop.
    ResourceTableState().Playing = false;
    grid_->setCurrentCell(row_, column_);
    // The grid sends no signal when the cell was already current, so the call is made directly as
    // well. It finds the cell unchanged and starts no preview timer; showEvent() opens the
    // preview.
    CellSelected(column_, row_);
    // The places of the bottom buttons depend on whether Use is hidden, which was decided above.
    LayOut();
}

void TResourceTableForm::End(bool accepted)
{
    preview_->ClosePreview();
    if (ResourceTableState().Recording) {
        // Closed while recording: nothing was named to keep it in, so the capture is dropped
        // rather than left running with the device held.
        recordTimer_.stop();
        MediaDevice().StopRecording(ShortString());
        ResourceTableState().Recording = false;
        recordTimeLabel_->hide();
        recordingImage_->hide();
        deleteButton_->show();
    }
    // A grab or a use keeps the edits just as OK does. The program is marked as modified even if
    // no cell was changed.
    if (accepted || grabResult_ != 0) {
        CopyGridToTable(cells_, Document().ResourceTable, Document().Areas);
        SetProgramModified(true);
    } else {
        // Whatever the area editor changed meanwhile is taken back with the rest of the table.
        Document().Areas = areasAtOpen_;
    }
    // UseClick() does nothing from here until the next Begin() gives an element.
    elementStart_ = -1;
    StopMedia();
    ResetMainWindowZOrder();
}

// Returns 0 after OK and after Cancel alike; a grab gives its command and a used cell gives -1.
int32_t TResourceTableForm::Execute(int32_t elementStart, int32_t elementEnd, int column, int row)
{
    if (QWidget *owner = parentWidget()) {
        const QRect r = owner->frameGeometry();
        // The height follows the owner's, with a minimum: an owner 600 high gives 530, one 200
        // high gives 150 and not 130.
        resize(width(), std::max(150, r.height() - 70));
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    Begin(elementStart, elementEnd, column, row);
    const bool accepted = exec() == QDialog::Accepted;
    End(accepted);
    return grabResult_;
}

// Cells -----------------------------------------------------------------------------------------

QString TResourceTableForm::ShownCellText(int column, int row) const
{
    const QTableWidgetItem *item = grid_->item(row, column);
    return item ? item->text() : QString();
}

void TResourceTableForm::RefreshCell(int column, int row)
{
    QTableWidgetItem *item = grid_->item(row, column);
    if (!item)
        return;
    const ShortString &full = cells_.at(column, row);
    ShortString shown = full;
    // The current cell keeps its full text because editing starts from what the grid shows, and
    // the edited text then replaces the one in cells_.
    if (!(column == column_ && row == row_))
        AbbreviatedCellText(full, shown);
    // The old value is put back instead of false, so that a call from the loop in Begin() does not
    // end that loop's own filling.
    const bool was = filling_;
    filling_ = true;
    item->setText(ToQString(shown));
    filling_ = was;
}

// Stores the text first, because RefreshCell() and UpdateCaption() both read it from cells_. A
// position outside the table is ignored.
void TResourceTableForm::SetCellText(int column, int row, const ShortString &text)
{
    if (column < 0 || column >= ResourceColumns || row < 0 || row >= ResourceRows)
        return;
    cells_.at(column, row) = text;
    RefreshCell(column, row);
    if (column == column_ && row == row_)
        UpdateCaption();
}

// Moves the grid's current cell only; column_ and row_ follow through the signal and
// CellSelected(). A position outside the table goes to the nearest cell.
void TResourceTableForm::SelectCell(int column, int row)
{
    grid_->setCurrentCell(std::clamp(row, 0, ResourceRows - 1), std::clamp(column, 0, ResourceColumns - 1));
}

void TResourceTableForm::CellSelected(int column, int row)
{
    // The grid reports -1 when it has no current cell; the last one is then kept.
    if (column < 0 || row < 0)
        return;
    previewTimer_.stop();
    const int oldColumn = column_, oldRow = row_;
    const bool same = oldColumn == column && oldRow == row;
    column_ = column;
    row_ = row;
    // The old cell is redrawn after column_ and row_ have moved on, so it gets its shortened text
    // and the new one its full text. Done before the move, the old cell would stay at full length.
    if (!same)
        RefreshCell(oldColumn, oldRow);
    RefreshCell(column, row);
    ResourceTableState().PreviewColumn = PreviewColumnOf(column) ? 1 : 0;
    // Going from one filled picture or area cell to another leaves an open preview standing until
    // the timer renews it.
    if (!PreviewColumnOf(column) || same || cells_.at(column, row).empty())
        preview_->ClosePreview();
    if (PreviewColumnOf(column) && !same)
        previewTimer_.start();
    // This is the text Esc brings back; Enter replaces it with the text of that moment.
    textAtSelection_ = cells_.at(column, row);
    UpdateCaption();
    UpdateButtons();
    PlaceRowLabel();
}

void TResourceTableForm::UpdateCaption()
{
    QString caption = DialogText(5100);
    const ShortString &full = cells_.at(column_, row_);
    if (!full.empty())
        caption += QStringLiteral(" - ") + ToQString(full);
    setWindowTitle(caption);
}

// Works from the shared playing and recording flags and the current column, so it has to be called
// after any of them changes.
void TResourceTableForm::UpdateButtons()
{
    const TResourceTableState &s = ResourceTableState();
    const bool recording = s.Recording;
    playButton_->setEnabled(!s.Playing && !recording && column_ != ColumnAreas && column_ != ColumnFiles);
    stopButton_->setEnabled(s.Playing || recording);
    // Stays enabled during a recording in the wave column, whatever the playing flag says.
    recordButton_->setEnabled(column_ == ColumnWave && (!s.Playing || recording));
    previewButton_->setEnabled(PreviewColumnOf(column_));
    browseButton_->setEnabled(column_ != ColumnAreas && !recording);
}

void TResourceTableForm::PlaceRowLabel()
{
    const TGlyphButton *b = grabButtons_[static_cast<size_t>(column_)];
    // Rows count from 0 inside and from 1 on the screen.
    rowLabel_->setText(QString::number(std::clamp(row_ + 1, 1, ResourceRows)));
    rowLabel_->adjustSize();
    rowLabel_->move(b->x() + b->width() + 4, b->y() + (b->height() - rowLabel_->height()) / 2);
}

// Layout ----------------------------------------------------------------------------------------

void TResourceTableForm::LayOut()
{
    const int w = width(), h = height();
    const int bottomTop = h - 2 - BottomButtonHeight;
    const int grabTop = bottomTop - 6 - GrabButtonHeight;
    grid_->setGeometry(0, 0, w, std::max(grabTop - 2, 40));

    // Columns 6 down to 2 take their share of what is left, column 1 the rest.
    const int header = std::max(grid_->verticalHeader()->width(), grid_->verticalHeader()->sizeHint().width());
    int rest = w - header - grid_->verticalScrollBar()->sizeHint().width() - 2 * grid_->frameWidth();
    // Below 180 pixels the columns stop shrinking, which keeps about 30 for each of the six.
    rest = std::max(rest - 16, 6 * 30);
    for (int c = ResourceColumns - 1; c >= 1; --c) {
        // Dividing what is left by the number of columns still to serve spreads the rounding. With
        // 605 pixels, the columns from the last to the second get 100, 101, 101, 101 and 101, and
        // 101 remain for the first.
        const int share = rest / (c + 1);
        grid_->setColumnWidth(c, share);
        rest -= share;
    }
    grid_->setColumnWidth(0, rest + 1);

    const int gridLeft = header + grid_->frameWidth();
    int x = gridLeft;
    for (int c = 0; c < ResourceColumns; ++c) {
        const int cw = grid_->columnWidth(c);
        // Centres each grab button under its column, so this has to follow the setting of the
        // widths.
        grabButtons_[static_cast<size_t>(c)]->move(x + (cw - GrabButtonWidth) / 2, grabTop);
        x += cw;
    }
    tableGrabButton_->move(2, grabTop);
    // A narrow first column brings its own grab button under the table's; the table's then moves
    // up over the lower left corner of the grid.
    if (tableGrabButton_->geometry().intersects(grabButtons_[0]->geometry()))
        tableGrabButton_->move(2, grabTop - GrabButtonHeight - 2);

    playButton_->move(4, bottomTop);
    stopButton_->move(52, bottomTop);
    recordButton_->move(100, bottomTop);
    recordTimeLabel_->move(150, bottomTop);
    recordingImage_->move(196, h - 2 - 32);
    deleteButton_->move(160, bottomTop);
    // isHidden() tells whether the button itself was hidden, while isVisible() would also be false
    // before the dialog is shown, when Begin() calls this. With Use present, Preview and Browse
    // move from 265 and 354 to 221 and 310, and Use stands at 399.
    const int shift = useButton_->isHidden() ? 0 : 44;
    previewButton_->move(265 - shift, bottomTop);
    browseButton_->move(354 - shift, bottomTop);
    useButton_->move(354 - shift + 89, bottomTop);
    cancelButton_->move(w - 4 - cancelButton_->width(), bottomTop);
    okButton_->move(cancelButton_->x() - 6 - okButton_->width(), bottomTop);
    PlaceRowLabel();
}

void TResourceTableForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayOut();
}

// Preview ---------------------------------------------------------------------------------------

QPoint TResourceTableForm::SmallPreviewAnchor() const
{
    // A point just right of the row numbers and near the bottom edge of the grid, turned into
    // screen coordinates.
    const QPoint local(grid_->verticalHeader()->width() + 2 + grid_->frameWidth(), grid_->height() - 2);
    return grid_->mapToGlobal(local);
}

// Stops the timer first, so that a preview asked for by hand is not shown a second time by a
// pending one. Columns other than pictures and areas show nothing here.
void TResourceTableForm::ShowPreview()
{
    previewTimer_.stop();
    const ShortString &cell = cells_.at(column_, row_);
    if (column_ == ColumnPictures) {
        preview_->ShowValue(cell, 0, TAreaRecord{});
    } else if (column_ == ColumnAreas) {
        // An area has no file name, so it is passed as its number, counted from 1, and its parsed
        // values.
        preview_->ShowValue(ShortString(), row_ + 1, ParseAreaText(cell));
    }
    // The focus returns to the grid in every case, so that the arrow keys and the keys of
    // eventFilter() go on working after a button was clicked.
    grid_->setFocus();
}

void TResourceTableForm::PreviewClick() { ShowPreview(); }

// Keys ------------------------------------------------------------------------------------------

bool TResourceTableForm::eventFilter(QObject *watched, QEvent *event)
{
    // The cell's editor takes its own keys; these reach the grid outside editing.
    if (watched == grid_ && event->type() == QEvent::ShortcutOverride) {
        // Alt with a letter belongs to the dialog's buttons, not to the cell it would start
        // editing: the grid takes the key and presses the button below.
        if (AcceleratorButton(*static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
    }
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (QAbstractButton *button = AcceleratorButton(*key)) {
            button->click();
            return true;
        }
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // Esc undoes the typing into the current cell only; the dialog stays open.
            SetCellText(column_, row_, textAtSelection_);
            return true;
        }
        // Other modifiers may be held as well: Ctrl+Shift+C copies just like Ctrl+C.
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        if (ctrl && key->key() == Qt::Key_A) {
            grid_->selectAll();
            return true;
        }
        if (ctrl && key->key() == Qt::Key_C) {
            CopyCell();
            return true;
        }
        if (ctrl && key->key() == Qt::Key_V) {
            PasteCell();
            return true;
        }
        if (ctrl && key->key() == Qt::Key_X) {
            CutCell();
            return true;
        }
        if (ctrl && key->key() == Qt::Key_Delete) {
            DeleteBlock();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter accepts the typing, so a later Esc comes back to this text and not to an older
            // one. Returning true keeps the key from reaching the dialog, where it would press OK.
            textAtSelection_ = cells_.at(column_, row_);
            if (PreviewColumnOf(column_))
                ShowPreview();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Finds the dialog button whose caption marks the typed letter as its accelerator, or null. Only
// Alt alone counts, so Alt+Shift with a letter finds nothing.
QAbstractButton *TResourceTableForm::AcceleratorButton(const QKeyEvent &key) const
{
    if (key.modifiers() != Qt::AltModifier || key.text().isEmpty())
        return nullptr;
    // The letter is made upper case and converted to the program's code page before the
    // comparison; one that converts to nothing matches no button.
    const ShortString letter = ToShortString(key.text().toUpper());
    if (letter.empty())
        return nullptr;
    // Through uint8_t, as a plain char may be signed: byte 0xC0 has to give 192 and not -64.
    const int32_t wanted = static_cast<uint8_t>(letter.str()[0]);
    // Only direct children are searched, which leaves out the grid's inner button and those of the
    // area editor and preview windows. Of several matches the first visible and enabled one wins.
    for (QAbstractButton *button : findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (button->isVisible() && button->isEnabled() && AcceleratorChar(ToShortString(button->text())) == wanted)
            return button;
    return nullptr;
}

void TResourceTableForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The table opens with the preview of its cell when that is a picture or an area.
    if (PreviewColumnOf(column_) && !cells_.at(column_, row_).empty())
        ShowPreview();
}

void TResourceTableForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        // A failure to show the help is dropped, so that F1 cannot end the dialog's modal run.
        try {
            HelpBinding().ShowHelpKeyword(QStringLiteral("MultimediaTable"));
        } catch (const std::exception &) {
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void TResourceTableForm::hideEvent(QHideEvent *event)
{
    // The preview is a window of its own, so it is closed here for each way of hiding the dialog.
    preview_->ClosePreview();
    previewButton_->setChecked(false);
    if (video_ != NoMedia)
        WaitOrStopVideo(-1);
    QDialog::hideEvent(event);
}

void TResourceTableForm::changeEvent(QEvent *event)
{
    // Another window of the program took the focus: the small preview stops covering it,
    // unless the main window has hidden it for the application's deactivation and brings it
    // back itself.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && preview_->isVisible() &&
        !preview_->ModalPreview && !ResourceTableState().PreviewHiddenByDeactivation)
        preview_->SetTopmost(false);
    QDialog::changeEvent(event);
}

// accept() and reject() both come through here, so OK, Cancel, a grab and a used cell share this
// clearing up before the window hides and exec() returns.
void TResourceTableForm::done(int result)
{
    // A preview the deactivation hid is not to come back once the table has gone, and a video
    // that ended while the focus was away must not leave the dialog disabled for next time.
    ResourceTableState().PreviewHiddenByDeactivation = false;
    setEnabled(true);
    QDialog::done(result);
}

} // namespace tamrie
