/*
 * Runs a modal dialog that shows one bank's page of item cells at a time and turns a press into a
 * number for the caller. Choose calls Prepare, which fills the tab bar from model_ and draws the
 * first page, and then enters the modal loop; Finish stores tag_ and ends that loop. Tab changes
 * from the bar or the two page buttons meet in TabClick, which has RefreshPage copy the bank's
 * picture into the page raster. Mouse moves draw a frame into the same raster, so scratch_ keeps
 * the pixels beneath it. Each new show needs Prepare first, because tag_, the tabs and the pressed
 * state carry over from the show before.
 */
#include "mainwindow/item_bank_window.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>

#include "core/bank_file.h"
#include "core/bank_slots.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/help_window.h"
#include "core/item_drawing.h"
#include "core/hint_text.h"
#include "core/program_words.h"
#include "core/scene_file.h"
#include "core/ui_text.h"
#include "core/interfaces/paint_services.h"
#include "editor/inplace_edit.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/raster_image_widget.h"
#include "platform/codepage.h"
#include "platform/cursors.h"
#include "platform/raster_draw.h"
#include "platform/raster_ops.h"

namespace tamrie {

namespace {

// 591 leaves PageLeft, 3 pixels, on either side of the 585 pixel page, so the three numbers must
// change together.
constexpr int ClientWidth = 591;
constexpr int ClientHeight = 400;
constexpr int PageLeft = 3;
constexpr int TabTop = ItemPageHeight;
constexpr int TabHeight = 24;
// 290 + 24 = 314. The buttons start 9 pixels lower, at 323, and are 33 high, so they end at 356,
// above the status line at 400 - 16 = 384.
constexpr int ButtonPanelTop = TabTop + TabHeight;
constexpr int StatusHeight = 16;
constexpr QRgb Lime = MakePixel(0, 255, 0);

QCursor HoldingHandCursor()
{
    const TCursorPicture picture = LoadCursorPicture(30503);
    if (picture.isNull())
        return QCursor(Qt::OpenHandCursor);
    return QCursor(QPixmap::fromImage(picture.image), picture.hotSpot.x(), picture.hotSpot.y());
}

// Takes the button's words, its short hint and its long hint from one UI text, and counts x from
// the page's left edge. The text number also goes into the object name: 372 gives
// ItemBankButton372.
QToolButton *PanelButton(QWidget *parent, int hintText, int x, int width)
{
    auto *button = new QToolButton(parent);
    const QString hint = ToQString(GetUiText(hintText));
    button->setObjectName(QStringLiteral("ItemBankButton%1").arg(hintText));
    button->setText(ShortHint(hint));
    button->setToolTip(ShortHint(hint));
    button->setStatusTip(LongHint(hint));
    button->setGeometry(PageLeft + x, ButtonPanelTop + 9, width, 33);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The right and bottom edges belong to the frame, so a frame around a cell 39 pixels wide that
// starts at 0 ends at 38.
void FrameRect(TRaster &raster, int left, int top, int right, int bottom, QRgb colour)
{
    for (int x = left; x <= right; ++x) {
        raster.setPixel(x, top, colour);
        raster.setPixel(x, bottom, colour);
    }
    for (int y = top; y <= bottom; ++y) {
        raster.setPixel(left, y, colour);
        raster.setPixel(right, y, colour);
    }
}

// The tab picture of a special bank, its top-left colour transparent.
QIcon TabPicture(int bank)
{
    // Bank 201 has a name of its own and the others count from 202, so bank 203 loads TABBITMAP1.
    const ShortString name(bank == 201 ? std::string("TABKEYBITMAP") : "TABBITMAP" + std::to_string(bank - 202));
    const TRaster picture = LoadPaletteBitmap(name);
    if (picture.isNull())
        return {};
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    // Read before the loop, because the loop's first step already makes this pixel transparent.
    const QRgb key = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == key)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

std::function<void(int negativeCode)> &TItemBankForm::EditVariableDefinition()
{
    // Lives as long as the program and stays empty until someone assigns it, so callers test it
    // before the call.
    static std::function<void(int)> hook;
    return hook;
}

TItemBankForm::TItemBankForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ItemBankForm"));
    setFixedSize(ClientWidth, ClientHeight);
    setModal(true);
    page_ = new TRasterImageWidget(ItemPageWidth, ItemPageHeight, this);
    page_->setObjectName(QStringLiteral("ItemBankPage"));
    page_->move(PageLeft, 0);
    page_->OnMouseMove = [this](int x, int y) { PageMouseMove(x, y); };
    page_->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { PageMouseDown(b, x, y); };
    page_->OnMouseLeave = [this] { ShowStatus({}); };

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("ItemBankTabs"));
    tabs_->setGeometry(PageLeft, TabTop, ItemPageWidth, TabHeight);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    tabs_->setDrawBase(false);
    QFont small = tabs_->font();
    small.setPixelSize(10);
    tabs_->setFont(small);
    tabs_->setIconSize(QSize(24, 10));
    tabs_->setToolTip(ShortHint(ToQString(GetUiText(1740))));
    tabs_->setMouseTracking(true);
    tabs_->installEventFilter(this);
    // Qt also reports index changes while tabs are added or removed, with -1 once the bar is
    // empty. Prepare sets filling_ to keep those from drawing pages for a half-built bar.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            TabClick(index);
    });

    bankButton_ = PanelButton(this, 1740, 120, 125);
    // PanelButton named and hinted this button from text 1740, which the tab bar uses too. The
    // name is replaced and the hints cleared, so entering the button empties the status line.
    bankButton_->setObjectName(QStringLiteral("ItemBankBankButton"));
    bankButton_->setToolTip(QString());
    bankButton_->setStatusTip(QString());
    previousButton_ = PanelButton(this, 1741, 245, 50);
    nextButton_ = PanelButton(this, 1742, 295, 50);
    drawButton_ = PanelButton(this, 372, 435, 45);
    helpButton_ = PanelButton(this, 1744, 480, 45);
    closeButton_ = PanelButton(this, 1743, 525, 45);
    // The page, help and close buttons show pictures (help and leaving as the toolbars show
    // them); their words stay for the hint and for those who read.
    const std::pair<QToolButton *, const char *> glyphs[] = {{previousButton_, "ITEMPREVPAGEBITMAP"},
                                                             {nextButton_, "ITEMNEXTPAGEBITMAP"},
                                                             {helpButton_, "TOOLHELPBITMAP"},
                                                             {closeButton_, "TOOLEXITBITMAP"}};
    for (const auto &[button, name] : glyphs) {
        const QIcon glyph = MakeToolbarGlyph(name);
        if (glyph.isNull())
            continue;
        button->setIcon(glyph);
        button->setIconSize(QSize(39, 29));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    connect(bankButton_, &QToolButton::clicked, this, [this] { BankButtonClick(); });
    // The model moves first and the tab bar follows. The bar signals only when its index really
    // changes; then TabClick selects the same index again and redraws the page. If the model stays
    // on its tab, no signal comes and the page is left alone.
    connect(previousButton_, &QToolButton::clicked, this, [this] {
        CancelPendingEdit();
        model_.PreviousTab();
        tabs_->setCurrentIndex(model_.CurrentTab);
        RefreshBankButton();
    });
    connect(nextButton_, &QToolButton::clicked, this, [this] {
        CancelPendingEdit();
        model_.NextTab();
        tabs_->setCurrentIndex(model_.CurrentTab);
        RefreshBankButton();
    });
    connect(drawButton_, &QToolButton::clicked, this, [this] { DrawClick(); });
    connect(helpButton_, &QToolButton::clicked, this, [this] { HelpClick(); });
    connect(closeButton_, &QToolButton::clicked, this, [this] {
        CancelPendingEdit();
        Finish(NothingChosen);
    });
    // The filter lets eventFilter put a button's long hint into the status line when the mouse
    // enters it.
    for (QToolButton *b : {bankButton_, previousButton_, nextButton_, drawButton_, helpButton_, closeButton_})
        b->installEventFilter(this);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("ItemBankStatus"));
    status_->setGeometry(PageLeft, ClientHeight - StatusHeight, ItemPageWidth, StatusHeight);
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
}

// Order matters here: the model decides the tabs, the bar is rebuilt from them with its signals
// ignored, and then TabClick draws the page once. It can be called without Choose by a caller that
// runs the loop itself.
void TItemBankForm::Prepare(int tag, bool programTable, bool bankCommand)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    programTable_ = programTable;
    bankCommand_ = bankCommand;
    const bool drive = true; // paths of this system have no drives to be missing
    model_.Show(tag, [this, drive](int bank) { return drive && BankFileExists(programTable_, bank, true); });
    setWindowTitle(ToQString(ItemBankWindowCaption(model_.Special)));
    drawButton_->setVisible(!model_.Special);
    filling_ = true;
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    for (int bank : model_.Tabs) {
        const QIcon picture = bank > 200 ? TabPicture(bank) : QIcon();
        // A special bank's tab shows its picture; its text stays for those who cannot see it.
        const int index = picture.isNull() ? tabs_->addTab(ToQString(ItemBankTabText(bank)))
                                           : tabs_->addTab(picture, QString());
        tabs_->setTabToolTip(index, LongHint(ToQString(ItemBankTabHint(bank))));
        tabs_->setAccessibleTabName(index, ToQString(ItemBankTabText(bank)));
    }
    tabs_->setCurrentIndex(model_.CurrentTab);
    filling_ = false;
    // Cleared before the window shows, so closing it in a way that bypasses Finish still reads as
    // nothing chosen.
    tag_ = NothingChosen;
    // Called directly, because the index change above was ignored while filling_ was set.
    TabClick(model_.CurrentTab);
    // A press from an earlier show must not count: ChoiceAt gives a code only after a press in
    // this one.
    model_.Clicked = false;
    QApplication::restoreOverrideCursor();
}

int TItemBankForm::Choose(int tag, bool programTable, bool bankCommand, const QString &finishHint)
{
    Prepare(tag, programTable, bankCommand);
    // Copied before the caller's hint replaces them, since the same window serves later callers.
    const QString ownTip = closeButton_->toolTip(), ownStatus = closeButton_->statusTip();
    if (!finishHint.isEmpty()) {
        closeButton_->setToolTip(ShortHint(finishHint));
        closeButton_->setStatusTip(LongHint(finishHint));
    }
    // Its destructor puts the hints back however the function is left, also when the modal loop
    // throws.
    struct PutBack {
        QToolButton *button;
        QString tip, status;
        ~PutBack()
        {
            button->setToolTip(tip);
            button->setStatusTip(status);
        }
    } putBack{closeButton_, ownTip, ownStatus};
    exec();
    return tag_;
}

void TItemBankForm::TabClick(int index)
{
    CancelPendingEdit();
    model_.SelectTab(index);
    bankButton_->setVisible(model_.ItemBankShown());
    setWindowTitle(ToQString(ItemBankCaption(model_.Bank())));
    RefreshPage();
}

void TItemBankForm::RefreshPage()
{
    TRaster &raster = page_->Raster();
    // Black stays visible when the bank is not valid or cannot be loaded, instead of the page
    // shown before.
    raster.fill(MakePixel(0, 0, 0));
    const int bank = model_.Bank();
    // The valid check comes first and guards both the loading and the use of the bank number as an
    // index below.
    if (IsValidBank(programTable_, bank) && EnsureBankLoaded(programTable_, bank)) {
        const TBankSlot &slot = (programTable_ ? ProgramBanks() : SceneBanks())[static_cast<size_t>(bank)];
        BitBlt(raster, 0, 0, ItemPageWidth, ItemPageHeight, *slot.Picture, 0, 0, SRCCOPY);
        TCanvas canvas(raster);
        // 15 columns by 10 rows. Item 37 is in column 7 of row 2, so its cell starts at x = 273, y
        // = 58.
        for (int i = 0; i < 150; ++i) {
            const int left = (i % ItemPageColumns) * ItemCellWidth;
            const int top = (i / ItemPageColumns) * ItemCellHeight;
            if (IsEmptyItemCell(bank, i)) {
                PatBlt(raster, left, top, ItemCellWidth, ItemCellHeight, BLACKNESS);
                continue;
            }
            if (bank < 200) {
                // Item banks alone get a marker for their transparent colour; -1 tells the drawing
                // that the item has none.
                const int colour = slot.Transparency[static_cast<size_t>(i)];
                DrawColorMarker(canvas, left, top, colour == NoTransparency ? -1 : colour);
            }
        }
    }
    model_.HoverIndex = -1;
    // The redraw has wiped the green frame, and scratch_ still holds a cell of the old picture.
    // Without this reset the next Highlight would copy that stale cell onto the new page.
    model_.HighlightIndex = -1;
    RefreshBankButton();
    page_->UpdateAll();
}

void TItemBankForm::RefreshBankButton()
{
    // Stays empty for special banks, whose button TabClick hides.
    ShortString name;
    const int bank = model_.Bank();
    if (model_.ItemBankShown()) {
        BankFileName(programTable_, bank, name);
        // A scene's own bank file carries the scene's name, which differs from the program's
        // when the scene lies outside the program's project.
        const TSceneState &scene = SceneState();
        if (!programTable_ && !scene.SceneName.empty() && SceneBanks()[static_cast<size_t>(bank)].Picture &&
            Current<TBankState>().OwnBankFlags[static_cast<size_t>(bank)] == 1)
            name = ToShortString(ToQString(scene.SceneName + BankFileExtension(bank)).toLower());
    }
    bankButton_->setText(ToQString(name));
    const QIcon glyph = GlyphWithCaption("BTNBANKBITMAP", bankButton_->width() - 7, bankButton_->height() - 12, name);
    bankButton_->setIcon(glyph);
    bankButton_->setIconSize(bankButton_->size());
    // The file name is drawn into the glyph, so the button shows either the picture or, without
    // one, the plain text set above.
    bankButton_->setToolButtonStyle(glyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
}

// Moves the green frame to a cell, or just removes it for a negative index. The frame is painted
// into the page raster itself, so the cell's own pixels are saved in scratch_ first and copied
// back on the next call.
void TItemBankForm::Highlight(int index)
{
    TRaster &raster = page_->Raster();
    auto cellRect = [](int i) {
        return QRect((i % ItemPageColumns) * ItemCellWidth, (i / ItemPageColumns) * ItemCellHeight, ItemCellWidth,
                     ItemCellHeight);
    };
    if (model_.HighlightIndex >= 0) {
        const QRect r = cellRect(model_.HighlightIndex);
        BitBlt(raster, r.x(), r.y(), r.width(), r.height(), scratch_, 0, 0, SRCCOPY);
        page_->UpdateRect(r);
    }
    model_.HighlightIndex = index;
    if (index < 0)
        return;
    const QRect r = cellRect(index);
    // Must come after the old cell is put back and before the new frame is drawn, as scratch_ has
    // room for one cell.
    BitBlt(scratch_, 0, 0, r.width(), r.height(), raster, r.x(), r.y(), SRCCOPY);
    // Two nested frames make a border two pixels thick. For index 16 the outer one runs from (39,
    // 29) to (77, 57), still inside the cell.
    FrameRect(raster, r.x(), r.y(), r.x() + 38, r.y() + 28, Lime);
    FrameRect(raster, r.x() + 1, r.y() + 1, r.x() + 37, r.y() + 27, Lime);
    page_->UpdateRect(r);
}

void TItemBankForm::ShowStatus(const ShortString &hint)
{
    const QString text = ToQString(hint);
    page_->setToolTip(ShortHint(text));
    status_->setText(LongHint(text));
}

void TItemBankForm::PageMouseMove(int x, int y)
{
    const int index = ItemIndexAt(x, y);
    if (index < 0) {
        ShowStatus({});
        return;
    }
    const int bank = model_.Bank();
    ShowStatus(ItemBankItemHint(bank, index, Document().IconNames));
    const bool empty = IsEmptyItemCell(bank, index);
    page_->setCursor(empty ? QCursor(Qt::ArrowCursor) : HoldingHandCursor());
    // The frame is redrawn only when the mouse enters another cell. Over an empty cell it stays on
    // the last cell that held something, while HoverIndex still records the empty one.
    if (index != model_.HoverIndex) {
        if (!empty)
            Highlight(index);
        model_.HoverIndex = index;
    }
}

void TItemBankForm::PageMouseDown(Qt::MouseButton button, int x, int y)
{
    CancelPendingEdit();
    const int bank = model_.Bank();
    const int index = ItemIndexAt(x, y);
    // A right press in a value bank edits and never chooses. Bank 203 with index 4 sends -203005;
    // outside the page, or with no hook set, nothing happens.
    if (button == Qt::RightButton && bank >= FirstValueBank && bank <= LastValueBank) {
        if (index >= 0 && EditVariableDefinition()) {
            EditVariableDefinition()(-(bank * 1000 + index + 1));
            RefreshPage();
        }
        return;
    }
    // Must be set before ChoiceAt, which refuses a choice without a press.
    model_.Clicked = true;
    const int code = model_.ChoiceAt(x, y);
    if (code == NothingChosen)
        return;
    // Any button other than the right one, the middle one included, counts as left.
    chosenButton_ = button == Qt::RightButton ? Qt::RightButton : Qt::LeftButton;
    Finish(code);
}

void TItemBankForm::BankButtonClick()
{
    if (!model_.ItemBankShown())
        return;
    // Tells the caller that no mouse button chose an item.
    chosenButton_ = Qt::NoButton;
    // A caller that takes items only gets nothing, and the program editor's buffer stays as
    // it was; without a literal left nothing is handed over either.
    Finish(bankCommand_ && PrepareBankCommand(model_.Bank()) ? PreparedDragTag : NothingChosen);
}

void TItemBankForm::HelpClick()
{
    try {
        HelpBinding().ShowHelpKeyword(QLatin1String(ItemBankHelpKeyword(model_.Bank())));
    } catch (const std::exception &) {
        // A help file that cannot be read leaves the window as it is.
    }
}

void TItemBankForm::DrawClick()
{
    if (!model_.ItemBankShown())
        return;
    PaintServices().OpenPictureEditorOnBank(programTable_ ? TPaintBankKind::Program : TPaintBankKind::Scene,
                                            model_.Bank(), 0, false);
    // The picture may have been changed by the editor, so the page is copied again from the bank.
    RefreshPage();
}

// Records the answer before ending the loop, because Choose reads tag_ as soon as exec returns.
// When the window is not visible there is no loop to end, but Tag and LastBank still answer.
void TItemBankForm::Finish(int tag)
{
    tag_ = tag;
    lastBank_ = model_.Bank();
    if (isVisible())
        done(tag == NothingChosen ? QDialog::Rejected : QDialog::Accepted);
}

bool TItemBankForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabs_ && event->type() == QEvent::MouseMove) {
        const int index = tabs_->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        // tabAt gives -1 beside the tabs, and then the bar's general text is shown.
        ShowStatus(index >= 0 && index < static_cast<int>(model_.Tabs.size())
                       ? ItemBankTabHint(model_.Tabs[static_cast<size_t>(index)])
                       : GetUiText(1740));
    } else if (event->type() == QEvent::Enter) {
        if (auto *button = qobject_cast<QToolButton *>(watched))
            status_->setText(button->statusTip());
    }
    // The filter only looks on; the event still goes its usual way.
    return QDialog::eventFilter(watched, event);
}

void TItemBankForm::keyPressEvent(QKeyEvent *event)
{
    // Handled here because QDialog's own Escape would reject the dialog without passing through
    // Finish.
    if (event->key() == Qt::Key_Escape) {
        Finish(NothingChosen);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        HelpClick();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TItemBankForm::hideEvent(QHideEvent *event)
{
    // Covers a window closed by its frame, which does not go through Finish.
    lastBank_ = model_.Bank();
    QDialog::hideEvent(event);
}

TItemBankForm &ItemBankForm()
{
    // The window belongs to the main window and goes with it; a later caller gets a new one.
    static QPointer<TItemBankForm> form;
    // QPointer turns null when the form is deleted with its parent. If no main window exists yet,
    // the form is made without a parent and stays for later callers.
    if (!form) {
        QWidget *parent = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("QMainWindow")) {
                parent = w;
                break;
            }
        form = new TItemBankForm(parent);
    }
    return *form;
}

} // namespace tamrie
