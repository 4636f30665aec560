/*
 * Collects command codes into a sequence and finds where that sequence stands in the program
 * buffer. Each edit of the sequence ends in Changed(), which clears the hit counter, lays the
 * window out again and redraws the strip into picture_; eventFilter() then paints that picture
 * onto the strip widget. A search starts from the view's selection or its top cell and selects the
 * hit, so repeated searches walk from hit to hit. While the window is shown, an application-wide
 * event filter holds back the main window's keys and clicks and turns left presses into codes
 * through CodeAt. showEvent() installs that filter and hideEvent() removes it, as a pair.
 */
#include "editor/find_sequence_form.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/program_words.h"
#include "core/settings.h"
#include "core/ui_text.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/interfaces/main_window_services.h"
#include "editor/find_model.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "platform/raster_draw.h"

namespace tamrie {

namespace {

constexpr QRgb ButtonFace = 0xFFC0C0C0;
constexpr int StripWidth = 390;
constexpr int StripHeight = 29;
// A cell is 39 pixels wide, so the strip holds 390 / 39 = 10 cells.
constexpr int StripCells = StripWidth / 39;
constexpr int ClientWidth = 415;
constexpr int ClientHeight = 95;

// Ids here are 2000 above the ones GetUiText() takes: Ui(4400) reads text 2400.
QString Ui(int id) { return ToQString(GetUiText(id - 2000)); }

// Makes no range test of its own: start and the sequence.size() - 1 cells after it must lie inside
// the program.
bool MatchesAt(const TProgramBuffer &p, const std::vector<TIconCode> &sequence, int32_t start)
{
    for (size_t i = 0; i < sequence.size(); ++i)
        if (!CellsMatch(p, p[start + static_cast<int32_t>(i)], sequence[i]))
            return false;
    return true;
}

// How many cells a code takes in the strip.
int CellsOf(TIconCode code)
{
    // The icon is drawn into a throwaway raster because the drawing call is what returns its cell
    // count. Codes below 1 are not drawn and count as one cell, the width DrawStrip() gives them.
    TRaster scratch(39 * 8, 29, ButtonFace);
    TCanvas canvas(scratch);
    return std::max(code < 1 ? 1 : DrawProgramIcon(canvas, code, 0, 0, 0, false, false), 1);
}

} // namespace

// Tests start itself first and then steps one cell at a time. A start outside 0..count - n gives
// -1 at once, in either direction.
int32_t FindSequenceFrom(const TProgramBuffer &p, const std::vector<TIconCode> &sequence, int32_t start, bool up)
{
    const int32_t n = static_cast<int32_t>(sequence.size());
    // An empty sequence would match at every position, so it counts as not met.
    if (n == 0)
        return -1;
    // With 10 cells and 3 codes s stays within 0..7, so MatchesAt() reads no further than cell 9.
    for (int32_t s = start; s >= 0 && s <= p.count - n; s += up ? -1 : 1)
        if (MatchesAt(p, sequence, s))
            return s;
    return -1;
}

TFindSequenceForm::TFindSequenceForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TFindSequenceForm"));
    TAMRIE_USES_TEXTS(4400, 4401);
    TAMRIE_USES_TEXTS(4403, 4403);
    TAMRIE_USES_TEXTS(4405, 4410);
    setCursor(Qt::SizeAllCursor);
    title_ = new QLabel(Ui(4400), this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    title_->setGeometry(12, 6, 120, 18);
    counter_ = new QLabel(this);
    counter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    counter_->setGeometry(ClientWidth - 132, 6, 120, 18);
    strip_ = new QWidget(this);
    strip_->setGeometry(12, 26, StripWidth, StripHeight);
    // The text holds two parts divided by a bar: the first becomes the tooltip, the rest the
    // status tip.
    strip_->setToolTip(Ui(4401).section(QLatin1Char('|'), 0, 0));
    strip_->setStatusTip(Ui(4401).section(QLatin1Char('|'), 1));
    strip_->setCursor(Qt::ArrowCursor);
    // Lets eventFilter() paint the strip, so a plain QWidget is enough for it.
    strip_->installEventFilter(this);
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setGeometry(12, 26 + StripHeight, StripWidth, 16);
    scroll_->setPageStep(7);
    scroll_->setCursor(Qt::ArrowCursor);
    scroll_->hide();
    connect(scroll_, &QScrollBar::valueChanged, this, [this] { DrawStrip(); });
    auto button = [this](const QString &text, int hint) {
        auto *b = new QPushButton(text, this);
        b->setCursor(Qt::ArrowCursor);
        b->setToolTip(Ui(hint).section(QLatin1Char('|'), 0, 0));
        b->setStatusTip(Ui(hint).section(QLatin1Char('|'), 1));
        // A click on the button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // The two search buttons show arrows of their own.
    down_ = button(QString(QChar(0x25BC)), 4403);
    up_ = button(QString(QChar(0x25B2)), 4405);
    back_ = button(Ui(4409), 4410);
    cancel_ = button(Ui(4406), 4407);
    down_->setDefault(true);
    connect(down_, &QPushButton::clicked, this, [this] { SearchClick(false); });
    connect(up_, &QPushButton::clicked, this, [this] { SearchClick(true); });
    connect(back_, &QPushButton::clicked, this, [this] {
        if (!sequence_.empty())
            RemoveAt(static_cast<int>(sequence_.size()) - 1);
    });
    connect(cancel_, &QPushButton::clicked, this, [this] { CloseSequence(); });
    setFixedSize(ClientWidth, ClientHeight);
    const TWindowPlace &place = Settings().FindPlace;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    // The saved place counts only when the window's corner stays at least 10 pixels inside the
    // right and bottom edges: on 1024 x 768 Left may be 0..1014 and Top 0..758.
    if (place.Left >= 0 && place.Left <= screenSize.width() - 10 && place.Top >= 0 &&
        place.Top <= screenSize.height() - 10)
        move(place.Left, place.Top);
    // Gives the buttons their first geometry and draws the empty strip, so all the child widgets
    // must exist by now.
    Changed();
}

TFindSequenceForm::~TFindSequenceForm()
{
    // Covers destruction while the window is shown: once the base destructor runs, this class's
    // hideEvent() can no longer be reached.
    if (filtering_)
        qApp->removeEventFilter(this);
}

bool TFindSequenceForm::AddCode(TIconCode code)
{
    if (static_cast<int>(sequence_.size()) >= MaxSequenceCodes) {
        CurrentHost().Beep();
        return false;
    }
    // Keeps the low 24 bits: 0x01000005 is stored as 5.
    sequence_.push_back(code & 0xFFFFFF);
    Changed();
    return true;
}

void TFindSequenceForm::RemoveAt(int index)
{
    if (index < 0 || index >= static_cast<int>(sequence_.size())) {
        CurrentHost().Beep();
        return;
    }
    sequence_.erase(sequence_.begin() + index);
    Changed();
}

void TFindSequenceForm::ResetCounter()
{
    // -1 means no hit yet, so the next hit becomes the one the others are counted from.
    firstHit_ = -1;
    count_ = 0;
    counter_->clear();
}

// Runs after each change of sequence_. The counter goes first, because its hits belong to the
// sequence as it was.
void TFindSequenceForm::Changed()
{
    ResetCounter();
    back_->setEnabled(!sequence_.empty());
    int total = 0;
    for (TIconCode code : sequence_)
        total += CellsOf(code);
    const bool fits = total <= StripCells;
    // The first code from which the rest fits into the strip.
    int maximum = 0;
    if (!fits) {
        int width = 0;
        maximum = static_cast<int>(sequence_.size()) - 1;
        // Walks back from the last code until the strip overflows. With twelve one-cell codes, i =
        // 1 brings the width to 11, so maximum becomes 2 and codes 2..11 fill the ten cells.
        for (int i = static_cast<int>(sequence_.size()) - 1; i >= 0; --i) {
            width += CellsOf(sequence_[static_cast<size_t>(i)]);
            if (width > StripCells) {
                // A last code wider than the whole strip would give i + 1 = size; the limit keeps
                // the scrollbar on an existing code.
                maximum = std::min(i + 1, static_cast<int>(sequence_.size()) - 1);
                break;
            }
        }
    }
    // The scrollbar is 16 pixels high: the buttons start at 61 without it and at 77 with it, and
    // the window grows from 95 to 111.
    const int buttonsTop = 26 + StripHeight + (fits ? 6 : 22);
    // Setting the range and value would otherwise emit valueChanged and draw the strip before the
    // scrollbar is shown or hidden; DrawStrip() at the end draws it once.
    scroll_->blockSignals(true);
    scroll_->setRange(0, maximum);
    // Scrolls to the end, so a code just added is in view.
    scroll_->setValue(maximum);
    scroll_->blockSignals(false);
    scroll_->setVisible(!fits);
    setFixedSize(ClientWidth, ClientHeight + (fits ? 0 : 16));
    const int w = 92, gap = 8;
    down_->setGeometry(12, buttonsTop, 44, 25);
    up_->setGeometry(12 + 44 + gap, buttonsTop, 44, 25);
    back_->setGeometry(ClientWidth - 12 - 2 * w - gap, buttonsTop, w, 25);
    cancel_->setGeometry(ClientWidth - 12 - w, buttonsTop, w, 25);
    DrawStrip();
}

void TFindSequenceForm::DrawStrip()
{
    picture_.resize(StripWidth, StripHeight, ButtonFace);
    TCanvas canvas(picture_);
    // isHidden() concerns the scrollbar alone, so its value also counts while the window itself is
    // not on screen and isVisible() is false.
    const int first = scroll_->isVisible() || !scroll_->isHidden() ? scroll_->value() : 0;
    int x = 0;
    for (int i = std::max(first, 0); i < static_cast<int>(sequence_.size()) && x < StripWidth; ++i) {
        const TIconCode code = sequence_[static_cast<size_t>(i)];
        // A code below 1 has no icon and takes one black cell, as CellsOf() counts it.
        if (code < 1) {
            QImage image = picture_.wrap();
            QPainter(&image).fillRect(x, 0, 39, StripHeight, Qt::black);
            x += 39;
            continue;
        }
        // Advances by at least one cell, in step with CellsOf(), so the layout in Changed() agrees
        // with what is drawn.
        x += std::max(DrawProgramIcon(canvas, code, x, 0, 0, false, false), 1) * 39;
    }
    strip_->update();
}

void TFindSequenceForm::NotFound()
{
    TMessageRequest r;
    r.Caption = Ui(4400);
    r.Text = Ui(4408);
    r.Icon = TMsgIcon::Information;
    r.Buttons = TMsgButtons::Ok;
    CurrentHost().Message(r);
}

// Counts from the first hit since the last reset, which shows 0. Three hits going down and then
// one going up to the hit before show 0, 1, 2, 1. Meeting the first hit again sets 0, so a walk
// round the whole program starts over.
void TFindSequenceForm::CountHit(int32_t start, bool up)
{
    if (firstHit_ < 0) {
        firstHit_ = start;
        count_ = 0;
    } else if (start == firstHit_) {
        count_ = 0;
    } else {
        count_ += up ? -1 : 1;
    }
    counter_->setText(QString::number(count_));
}

void TFindSequenceForm::SearchClick(bool up)
{
    DrawStrip();
    if (sequence_.empty()) {
        NotFound();
        return;
    }
    const TProgramBuffer &p = ProgramBuffer();
    const TProgramViewState &view = ProgramViewState();
    const int32_t n = static_cast<int32_t>(sequence_.size());
    // Starts beside the selection so that the current hit is not met again. With cells 5..7
    // selected (From 5, To 8) down starts at 8 and up at 4; going up, a hit may therefore overlap
    // the selected one.
    int32_t start = view.hasSelection() ? (up ? view.SelectionFrom - 1 : view.SelectionTo) : view.TopCell;
    int32_t hit = FindSequenceFrom(p, sequence_, start, up);
    if (hit < 0) {
        TAMRIE_USES_TEXTS(4988, 4991);
        const int answer = MainWindowServices().RunSaveChangesForm(GetUiText(up ? 2989 : 2988),
                                                                   GetUiText(up ? 2991 : 2990), false, false);
        // Any answer but Yes closes the window instead of going on from the other end.
        if (answer != SaveChangesYes) {
            CloseSequence();
            return;
        }
        // The second pass starts at the far end and covers the whole program. With 100 cells and 3
        // codes, up starts at 97, the last place they fit. A program shorter than the sequence
        // gives a negative start and so no hit.
        start = up ? p.count - n : 0;
        hit = FindSequenceFrom(p, sequence_, start, up);
        if (hit < 0) {
            NotFound();
            return;
        }
    }
    int32_t column = 0, line = 0;
    ProgramLineAndColumn(hit, column, line);
    ScrollProgramToLine(line);
    // The view moves sideways only when the hit's column is out of sight, and then puts it about
    // the middle: column 50 with 20 visible columns makes 40 the left one.
    if (column < view.LeftColumn || column > view.LeftColumn + view.VisibleColumns)
        ScrollProgramToColumn(std::max(0, column - view.VisibleColumns / 2));
    // The selection marks the hit and is also where the next search starts from.
    SetSelection(hit, hit + n);
    EditorServices().UpdateProgramScrollBars();
    EditorServices().RepaintProgramView();
    CountHit(hit, up);
}

// The window is hidden, not destroyed, so the sequence is still there when it is shown again.
// Hiding a shown window runs hideEvent(), which gives the main window its input and menu back.
void TFindSequenceForm::CloseSequence()
{
    hide();
    SetSelection(0, 0);
    EditorServices().RepaintProgramView();
}

void TFindSequenceForm::showEvent(QShowEvent *event)
{
    // The main window's menu goes while the window collects commands, and its input is kept.
    if (auto *main = qobject_cast<QMainWindow *>(parentWidget()); main && main->menuWidget()) {
        // Remembered so that hideEvent() does not show a menu that was hidden before.
        menuWasShown_ = main->menuWidget()->isVisible();
        main->menuWidget()->hide();
    }
    // filtering_ keeps installation and removal paired, and eventFilter() tests it before it holds
    // anything back.
    if (!filtering_) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
    QWidget::showEvent(event);
}

void TFindSequenceForm::hideEvent(QHideEvent *event)
{
    if (filtering_) {
        qApp->removeEventFilter(this);
        filtering_ = false;
    }
    if (auto *main = qobject_cast<QMainWindow *>(parentWidget()); main && main->menuWidget() && menuWasShown_)
        main->menuWidget()->show();
    menuWasShown_ = false;
    QWidget::hideEvent(event);
}

// window() climbs to the top-level widget, so widgets in dialogs or in this window do not count.
// Without a parent the answer is false and no input is held back.
bool TFindSequenceForm::InMainWindow(QObject *watched) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    return widget && main && widget->window() == main;
}

bool TFindSequenceForm::eventFilter(QObject *watched, QEvent *event)
{
    // The strip has had this filter since the constructor, so it is painted whatever filtering_
    // says.
    if (watched == strip_ && event->type() == QEvent::Paint) {
        QPainter painter(strip_);
        painter.drawImage(0, 0, picture_.wrap());
        return true;
    }
    // The application filter sees events of other windows too; these go through, and so does
    // everything while a widget has grabbed the mouse.
    if (!filtering_ || watched == this || QWidget::mouseGrabber() || !InMainWindow(watched))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F3)
            SearchClick(key->modifiers() & Qt::ShiftModifier);
        return true;
    }
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut: return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: {
        // Tested before the press is read as a command, so these widgets and their children get it
        // themselves and no code is added. The cast holds because InMainWindow() has checked that
        // watched is a widget.
        for (QWidget *through : PassThrough)
            if (through && (watched == through || through->isAncestorOf(static_cast<QWidget *>(watched))))
                return false;
        // A double click arrives as press, release, double click, release, so it adds one code.
        // The press is held back whether or not a code lies under it.
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *press = static_cast<QMouseEvent *>(event);
            if (press->button() == Qt::LeftButton && CodeAt) {
                const TIconCode code = CodeAt(static_cast<QWidget *>(watched), press->globalPosition().toPoint());
                if (code != 0)
                    AddCode(code);
            }
        }
        return true;
    }
    default: return QWidget::eventFilter(watched, event);
    }
}

// Serves the keys this window gets itself, which eventFilter() lets through. Escape closes the
// window from here, while in the main window it is just swallowed.
void TFindSequenceForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3) {
        SearchClick(event->modifiers() & Qt::ShiftModifier);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        CloseSequence();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFindSequenceForm::paintEvent(QPaintEvent *)
{
    // A raised outer bevel and a sunken inner one.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(ButtonFace));
    // drawLine() includes both end points, so the last row and column lie one pixel inside the
    // size.
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    painter.setPen(Qt::white);
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    painter.setPen(Qt::darkGray);
    painter.drawLine(outer.bottomLeft(), outer.bottomRight());
    painter.drawLine(outer.topRight(), outer.bottomRight());
    const QRect inner = outer.adjusted(4, 4, -4, -4);
    painter.setPen(Qt::darkGray);
    painter.drawLine(inner.topLeft(), inner.topRight());
    painter.drawLine(inner.topLeft(), inner.bottomLeft());
    painter.setPen(Qt::white);
    painter.drawLine(inner.bottomLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomRight());
}

// The surface outside the buttons and the strip's scrollbar moves the window.
void TFindSequenceForm::mousePressEvent(QMouseEvent *event)
{
    // Keeps the pointer's offset from the window's corner. A press at (110, 205) on a window at
    // (100, 200) keeps (10, 5); moving the pointer to (150, 225) then puts the corner at (140,
    // 220).
    if (event->button() == Qt::LeftButton)
        dragFrom_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void TFindSequenceForm::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - dragFrom_);
    QWidget::mouseMoveEvent(event);
}

} // namespace tamrie
