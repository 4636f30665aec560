#include "interpreter/run_window.h"
#include "interpreter/key_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <memory>

#include "core/item_drawing.h"
#include "core/interfaces/editor_services.h"
#include "core/run_flags.h"
#include "core/ui_text.h"
#include "interpreter/media_channels.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/run_errors.h"
#include "interpreter/step_loop.h"
#include "interpreter/value_box_dialog.h"
#include "core/glyph_button_widget.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/cursors.h"
#include "platform/key_codes.h"
#include "runtime/event_queue.h"
#include "runtime/media_video.h"
#include "runtime/program_timers.h"
#include "runtime/watch_panel.h"
#include "runtime/watch_panel_widget.h"

namespace tamrie {

// The hints of the buttons, by their numbers.
TAMRIE_USES_TEXTS(4300, 4308)
TAMRIE_USES_TEXTS(4992, 4993)

namespace {

constexpr int ClientWidth = 625;
constexpr int ClientHeight = 400;

QImage BitmapOf(const char *name)
{
    const TRaster r = LoadPaletteBitmap(ShortString(name));
    if (r.isNull())
        return {};
    return r.toImage();
}

QString HintText(int n)
{
    try {
        return ToQString(GetUiText(n));
    } catch (...) {
        return {};
    }
}

// Keypad digits are reported as the digit keys.
int MapKeypadDigit(int vk) { return vk >= 96 && vk <= 105 ? vk - 48 : vk; }

int ButtonVirtualKey(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// The place of each side of the frame in the client area.
QRect FrameRect(int side)
{
    switch (side) {
    case 0:
        return QRect(0, 0, 625, 20);
    case 1:
        return QRect(0, 310, 625, 20);
    case 2:
        return QRect(0, 20, 20, 290);
    default:
        return QRect(605, 20, 20, 290);
    }
}

int ButtonRecord(int vk) { return vk == 1 ? MouseLeftRecord : vk == 4 ? MouseMiddleRecord : MouseRightRecord; }

struct TRunFormHolder {
    std::unique_ptr<TRunForm> Form;
};

} // namespace

TRunForm::TRunForm(QWidget *parent) : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint)
{
    // Once per window, so that the dice differ from one start of Tamrie to the next.
    Randomize();
    setFixedSize(ClientWidth, ClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    QFont f(QStringLiteral("Courier New"));
    f.setPixelSize(11);
    f.setBold(true);
    setFont(f);

    shown_ = QImage(SceneWidth, SceneHeight, QImage::Format_RGB32);
    shown_.fill(Qt::black);

    auto button = [this](int x, int y, int w, int h) {
        auto *b = new TGlyphButton(this);
        b->setGeometry(x, y, w, h);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    VariablesButton = button(1, 333, 56, 22);
    VariablesButton->GroupIndex = 3;
    VariablesButton->AllowAllUp = true;
    GlobalsButton = button(1, 355, 28, 22);
    GlobalsButton->GroupIndex = 1;
    GlobalsButton->AllowAllUp = true;
    LocalsButton = button(29, 355, 28, 22);
    LocalsButton->GroupIndex = 2;
    LocalsButton->AllowAllUp = true;
    PrevVariablesButton = button(1, 377, 28, 22);
    NextVariablesButton = button(29, 377, 28, 22);
    PauseButton = button(574, 335, 45, 33);
    PauseButton->GroupIndex = 4;
    PauseButton->AllowAllUp = true;
    CloseButton = button(574, 366, 45, 33);
    VariablesPaintBox = new TWatchPanelWidget(this);
    VariablesPaintBox->setGeometry(60, 331, WatchPanelWidth, WatchPanelHeight);
    LoadGlyphs();
    ValueEntryForm = new TValueEntryForm(this);

    PrevVariablesButton->setToolTip(HintText(2300));
    NextVariablesButton->setToolTip(HintText(2301));
    CloseButton->setToolTip(HintText(2302));
    PauseButton->setToolTip(HintText(2992));

    VariablesButton->OnClick = [this] { VariablesButtonClick(); };
    GlobalsButton->OnClick = [this] {
        WatchPanelState().ShowGlobals = GlobalsButton->Down();
        UpdatePanelButtons();
        RefreshWatchPanelNow();
    };
    LocalsButton->OnClick = [this] {
        WatchPanelState().ShowLocals = LocalsButton->Down();
        UpdatePanelButtons();
        RefreshWatchPanelNow();
    };
    NextVariablesButton->OnClick = [this] {
        WatchPanelNextPage();
        RefreshWatchPanelNow();
    };
    PrevVariablesButton->OnClick = [this] {
        WatchPanelPreviousPage();
        RefreshWatchPanelNow();
    };
    PauseButton->OnClick = [this] { PauseButtonClick(); };
    CloseButton->OnClick = [this] { close(); };
    VariablesPaintBox->OnPaintRequest = [] { RefreshWatchPanelNow(); };

    stepTimer_ = new QTimer(this);
    stepTimer_->setInterval(50);
    connect(stepTimer_, &QTimer::timeout, this, [this] { SafeSlice(); });
    idleTimer_ = new QTimer(this);
    idleTimer_->setInterval(0);
    connect(idleTimer_, &QTimer::timeout, this, [this] { IdleTick(); });
    dueTimer_ = new QTimer(this);
    dueTimer_->setSingleShot(true);
    connect(dueTimer_, &QTimer::timeout, this, [this] { SafeSlice(); });
    blinkTimer_ = new QTimer(this);
    blinkTimer_->setInterval(500);
    connect(blinkTimer_, &QTimer::timeout, this, [this] { BlinkItem(blinkPhase_); });
    UpdatePanelButtons();
}

TRunForm::~TRunForm()
{
    // The host slots point at this window only while it exists.
    if (&RunHostSlot::get() == this)
        RunHostSlot::install(nullptr);
    if (&RunWindowControlSlot::get() == this)
        RunWindowControlSlot::install(nullptr);
}

void TRunForm::LoadGlyphs()
{
    static constexpr const char *names[4] = {"RUNFRAMETOP", "RUNFRAMEBOTTOM", "RUNFRAMELEFT", "RUNFRAMERIGHT"};
    for (int side = 0; side < 4; ++side) {
        const QRect r = FrameRect(side);
        TRaster loaded = LoadPaletteBitmap(ShortString(names[side]));
        TRaster &frame = frames_[side];
        frame = TRaster(r.width(), r.height(), qRgb(0, 0, 128));
        if (!loaded.isNull()) {
            // The picture fills its side of the frame, stretched when its size differs.
            QImage target = frame.wrap();
            QPainter p(&target);
            p.drawImage(QRect(0, 0, r.width(), r.height()), loaded.toImage());
        }
    }
    VariablesButton->SetGlyph(BitmapOf("VARIABLESBITMAP"), 2);
    GlobalsButton->SetGlyph(BitmapOf("DEBUG3BITMAP"), 2);
    LocalsButton->SetGlyph(BitmapOf("DEBUG5BITMAP"), 2);
    PrevVariablesButton->SetGlyph(BitmapOf("PREVPAGEBITMAP"), 2);
    NextVariablesButton->SetGlyph(BitmapOf("NEXTPAGEBITMAP"), 2);
    PauseButton->SetGlyph(BitmapOf("PAUSEBITMAP"), 2);
    CloseButton->SetGlyph(BitmapOf("CLOSERUNBITMAP"), 2);
}

// Running --------------------------------------------------------------------------------------

void TRunForm::BeginRun()
{
    RunHostSlot::install(this);
    RunWindowControlSlot::install(this);
    inRun_ = true;
    if (PauseButton->Down()) {
        PauseButton->AllowAllUp = true;
        PauseButton->SetDown(false);
    }
    show();
    StartRun();
    // The panel buttons take their remembered states.
    const TWatchPanelState &w = WatchPanelState();
    VariablesButton->AllowAllUp = true;
    VariablesButton->SetDown(w.Shown);
    GlobalsButton->SetDown(w.ShowGlobals);
    LocalsButton->SetDown(w.ShowLocals);
    UpdatePanelButtons();
    RefreshWatchPanelNow();
    update();
    stepTimer_->start();
}

void TRunForm::ExecuteRun()
{
    BeginRun();
    while (RunFlags().RunActive)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (isVisible())
        hide();
}

namespace {
// How long one trip through the event loop may run slices that are due at once. A trip costs
// about as much as a slice of simple statements, so at full speed several slices share one;
// keys, clicks, the pause button and Esc still wait no longer than this.
constexpr qint64 SliceTripMs = 4;
} // namespace

void TRunForm::IdleTick()
{
    // Runs only while a step is due; each slice says again when the next one is.
    // The trip's time is the run clock each slice reads at its start: a clock read costs about
    // as much as a slice's first steps. A clock that stands still (a test's) is backed by the
    // elapsed time, asked every few slices.
    QElapsedTimer trip;
    trip.start();
    const TStepLoopState &loop = StepLoopState();
    int32_t tripStart = 0;
    unsigned slices = 0;
    const auto tripOver = [&] {
        if (slices++ == 0) {
            tripStart = loop.RunClock;
            return false;
        }
        return static_cast<int32_t>(static_cast<uint32_t>(loop.RunClock) - static_cast<uint32_t>(tripStart)) >=
                   SliceTripMs ||
               (slices % 4 == 0 && trip.hasExpired(SliceTripMs));
    };
    do {
        stepDueNow_ = false;
        SafeSlice();
    } while (stepDueNow_ && RunFlags().RunActive && !tripOver());
    if (!stepDueNow_) {
        idleTimer_->stop();
        idleOnly_ = false;
    }
}

void TRunForm::SafeSlice()
{
    if (!RunFlags().RunActive)
        return;
    try {
        StepLoop();
    } catch (...) {
        // No exception leaves a timer's slot; the step loop has its own handler, so this only
        // keeps a failure of the window's own code from crossing the event loop.
    }
}

void TRunForm::StepNow() { SafeSlice(); }

void TRunForm::ScheduleNextStep(int32_t delayMs)
{
    if (delayMs <= 0) {
        // A running idle timer is left running: restarting it at every slice costs more than
        // the slice.
        stepDueNow_ = true;
        // Mostly the timers stand as the last slice's request left them: they are not asked.
        if (idleOnly_)
            return;
        if (dueTimer_->isActive())
            dueTimer_->stop();
        if (!idleTimer_->isActive())
            idleTimer_->start();
        idleOnly_ = true;
    } else {
        stepDueNow_ = false;
        idleTimer_->stop();
        dueTimer_->start(delayMs);
        idleOnly_ = false;
    }
}

void TRunForm::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

int32_t TRunForm::NestedStepDelay() const
{
    // As the slice itself tells the window after the outermost slice: nothing is due while
    // the program waits for input or the pause button is down.
    return PauseButton->Down() ? -1 : NextStepDueIn();
}

bool TRunForm::WaitUntil(const std::function<bool()> &done)
{
    // A wait inside a slice (a helper called for a value) runs the slices that fall due
    // itself: the timer that started the waiting slice cannot fire again until that slice
    // returns, and leaving them to the step timer would give each one 50 ms. A slice that
    // makes no step (the waiting statement's own slice is still open) waits for events.
    QEventLoop loop;
    QTimer due;
    due.setSingleShot(true);
    while (!done()) {
        if (!RunFlags().RunActive || !isVisible())
            break;
        const int32_t ahead = NestedStepDelay();
        if (ahead == 0) {
            QElapsedTimer trip;
            trip.start();
            bool stepped = false;
            do {
                const uint64_t before = StepLoopState().StepsDone;
                SafeSlice();
                stepped = StepLoopState().StepsDone != before;
            } while (stepped && !done() && NestedStepDelay() == 0 && !trip.hasExpired(SliceTripMs));
            if (stepped) {
                loop.processEvents(QEventLoop::AllEvents);
                continue;
            }
        } else if (ahead > 0) {
            due.start(ahead);
        }
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

void TRunForm::CloseRunWindow() { close(); }

void TRunForm::closeEvent(QCloseEvent *event)
{
    if (inRun_) {
        stepTimer_->stop();
        idleTimer_->stop();
        dueTimer_->stop();
        idleOnly_ = false;
        try {
            RunCloseQuery();
        } catch (...) {
            // The close goes ahead; the run's end is done whatever the message raised.
        }
        inRun_ = false;
        RunFlags().RunActive = false;
    }
    event->accept();
}

bool TRunForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Move) {
        // A value box that is shown follows the run window.
        PlaceValueBoxOverRunWindow();
    }
    return QWidget::event(event);
}

// The scene -------------------------------------------------------------------------------------

void TRunForm::ShowScene(const TRaster &scene, int left, int top, int right, int bottom)
{
    left = std::clamp(left, 0, SceneWidth);
    right = std::clamp(right, 0, SceneWidth);
    top = std::clamp(top, 0, SceneHeight);
    bottom = std::clamp(bottom, 0, SceneHeight);
    if (left >= right || top >= bottom || scene.isNull())
        return;
    QPainter p(&shown_);
    const QImage source(reinterpret_cast<const uchar *>(scene.pixels().data()), scene.width(), scene.height(),
                        scene.width() * 4, QImage::Format_RGB32);
    p.drawImage(QPoint(left, top), source, QRect(left, top, right - left, bottom - top));
    p.end();
    update(QRect(left + SceneLeft, top + SceneTop, right - left, bottom - top));
}

void TRunForm::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect dirty = event->rect();
    const QRect sceneRect(SceneLeft, SceneTop, SceneWidth, SceneHeight);
    for (int side = 0; side < 4; ++side) {
        const QRect r = FrameRect(side);
        const TRaster &f = frames_[side];
        if (!dirty.intersects(r) || f.isNull())
            continue;
        const QImage img(reinterpret_cast<const uchar *>(f.pixels().data()), f.width(), f.height(), f.width() * 4,
                         QImage::Format_RGB32);
        p.drawImage(r.topLeft(), img, QRect(0, 0, std::min(f.width(), r.width()), std::min(f.height(), r.height())));
    }
    if (dirty.intersects(sceneRect)) {
        const QRect r = dirty.intersected(sceneRect);
        p.drawImage(r.topLeft(), shown_, r.translated(-SceneLeft, -SceneTop));
    }
    const QRect strip(0, 330, 626, 72);
    if (dirty.intersects(strip))
        p.fillRect(strip, palette().color(QPalette::Button));
}

QImage TRunForm::Grab() { return grab().toImage(); }

TRaster *TRunForm::BorderImage(int side) { return side >= 0 && side < 4 ? &frames_[side] : nullptr; }

void TRunForm::BorderImageChanged(int side)
{
    if (side >= 0 && side < 4)
        update(FrameRect(side));
}

bool TRunForm::IsKeyToggled(int32_t virtualKey) const { return LockKeyServiceSlot::get().IsToggled(virtualKey); }

// Keys and the mouse ---------------------------------------------------------------------------

void TRunForm::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    const TWinKey key = QtKeyToWindows(event->key(), event->modifiers(), event->nativeScanCode());
    TRunState &rs = RunState();
    const bool wasPaused = PauseButton->Down();
    if (wasPaused) {
        // Any key resumes; the key itself is lost.
        PauseButton->SetDown(false);
        PauseButtonClick();
    } else {
        if (rs.InputEnabled == 0 || !RunFlags().RunActive)
            return;
        const int vk = MapKeypadDigit(key.VirtualKey);
        if (vk > 0 && vk < KeyTableSize) {
            const int scan = (key.ScanCode & 0xFF) | (key.Extended ? 0x100 : 0);
            if (!event->isAutoRepeat() && rs.KeyDownTable[static_cast<size_t>(vk)] == 0)
                ++rs.HeldKeyCount;
            rs.KeyDownTable[static_cast<size_t>(vk)] = 1;
            rs.ScanCodeDownTable[static_cast<size_t>(scan)] = 1;
            EventQueuePost(EventPressed, vk | (scan << 16));
        }
        const QByteArray text = event->text().isEmpty() ? QByteArray() : QByteArray::fromStdString(
                                                                             Utf8ToCp1250(event->text().toStdString()));
        if (text.size() == 1 && static_cast<unsigned char>(text[0]) >= 8)
            EventQueuePost(EventCharacter, static_cast<unsigned char>(text[0]));
        ScheduleNextStep(0);
    }
    if (key.VirtualKey == 27 && EventQueueState().EscStopsRun && RunFlags().RunActive &&
        (wasPaused || rs.InputEnabled != 0)) {
        rs.StopReason = 1;
        close();
    }
}

void TRunForm::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    TRunState &rs = RunState();
    if (rs.InputEnabled == 0 || !RunFlags().RunActive || event->isAutoRepeat())
        return;
    const TWinKey key = QtKeyToWindows(event->key(), event->modifiers(), event->nativeScanCode());
    const int vk = MapKeypadDigit(key.VirtualKey);
    if (vk <= 0 || vk >= KeyTableSize)
        return;
    const int scan = (key.ScanCode & 0xFF) | (key.Extended ? 0x100 : 0);
    if (rs.KeyDownTable[static_cast<size_t>(vk)] != 0 && rs.HeldKeyCount > 0)
        --rs.HeldKeyCount;
    rs.KeyDownTable[static_cast<size_t>(vk)] = 0;
    rs.ScanCodeDownTable[static_cast<size_t>(scan)] = 0;
    EventQueuePost(EventReleased, vk | (scan << 16));
    ScheduleNextStep(0);
}

void TRunForm::MouseButton(QMouseEvent *event, bool down)
{
    const int vk = ButtonVirtualKey(event->button());
    if (vk == 0)
        return;
    TRunState &rs = RunState();
    const QPoint pos = event->position().toPoint() - QPoint(SceneLeft, SceneTop);
    if (rs.InputEnabled == 0 || !RunFlags().RunActive)
        return;
    if (down) {
        if (!PauseButton->Down()) {
            if (!ValueBoxTakesMousePress(MapEventKind(vk)))
                EventQueuePost(EventPressed, MapEventKind(vk));
        }
        TMouseRecord &rec = rs.MousePositions[static_cast<size_t>(ButtonRecord(vk))];
        rec.DownX = pos.x();
        rec.DownY = pos.y();
        rs.MousePositions[MouseAnyRecord].DownX = pos.x();
        rs.MousePositions[MouseAnyRecord].DownY = pos.y();
        rs.KeyDownTable[static_cast<size_t>(vk)] = 1;
        // Counted also while paused: the release comes later either way.
        ++rs.HeldButtonCount;
        ++rs.HeldKeyCount;
        capturing_ = true;
    } else {
        rs.KeyDownTable[static_cast<size_t>(vk)] = 0;
        EventQueuePost(EventReleased, MapEventKind(vk));
        TMouseRecord &rec = rs.MousePositions[static_cast<size_t>(ButtonRecord(vk))];
        rec.UpX = pos.x();
        rec.UpY = pos.y();
        rs.MousePositions[MouseAnyRecord].UpX = pos.x();
        rs.MousePositions[MouseAnyRecord].UpY = pos.y();
        if (rs.HeldButtonCount > 0)
            --rs.HeldButtonCount;
        if (rs.HeldKeyCount > 0)
            --rs.HeldKeyCount;
        capturing_ = rs.HeldButtonCount > 0;
    }
    mouseMoveEvent(event);
    ScheduleNextStep(0);
}

void TRunForm::mousePressEvent(QMouseEvent *event) { MouseButton(event, true); }
void TRunForm::mouseReleaseEvent(QMouseEvent *event) { MouseButton(event, false); }

void TRunForm::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint client = event->position().toPoint();
    const QPoint pos = client - QPoint(SceneLeft, SceneTop);
    TMouseRecord &now = RunState().MousePositions[MousePointerRecord];
    now.DownX = now.UpX = pos.x();
    now.DownY = now.UpY = pos.y();
    if (client.y() >= 330) {
        unsetCursor();
        shownCursor_ = -1;
    }
    else
        SetSceneCursor(RunState().SceneCursor);
}

void TRunForm::ReleaseMouseButtons()
{
    TRunState &rs = RunState();
    for (int vk : {1, 2, 4}) {
        if (rs.KeyDownTable[static_cast<size_t>(vk)] != 0) {
            rs.KeyDownTable[static_cast<size_t>(vk)] = 0;
            EventQueuePost(EventReleased, MapEventKind(vk));
            if (rs.HeldKeyCount > 0)
                --rs.HeldKeyCount;
        }
    }
    rs.HeldButtonCount = 0;
    capturing_ = false;
    unsetCursor();
    const QPoint pos = mapFromGlobal(QCursor::pos()) - QPoint(SceneLeft, SceneTop);
    TMouseRecord &now = rs.MousePositions[MousePointerRecord];
    now.DownX = now.UpX = pos.x();
    now.DownY = now.UpY = pos.y();
}

void TRunForm::SetSceneCursor(int16_t cursor)
{
    // 0 is the ordinary arrow and 30512 hides the pointer; other numbers are the program's own
    // cursors, the arrow where none has that number. Moves of the mouse ask again each time.
    if (cursor == shownCursor_ && testAttribute(Qt::WA_SetCursor))
        return;
    shownCursor_ = cursor;
    if (cursor == 30512) {
        setCursor(Qt::BlankCursor);
        return;
    }
    const TCursorPicture picture = cursor != 0 ? LoadCursorPicture(cursor) : TCursorPicture();
    if (picture.isNull())
        unsetCursor();
    else
        setCursor(QCursor(QPixmap::fromImage(picture.image), picture.hotSpot.x(), picture.hotSpot.y()));
}

void TRunForm::MovePointerTo(int32_t sceneX, int32_t sceneY)
{
    QCursor::setPos(mapToGlobal(QPoint(sceneX + SceneLeft, sceneY + SceneTop)));
}

// Pause and the panel ---------------------------------------------------------------------------

bool TRunForm::PauseButtonDown() const { return PauseButton->Down(); }

void TRunForm::SetPauseButton(bool down)
{
    if (PauseButton->Down() == down)
        return;
    PauseButton->SetDown(down);
    PauseButtonClick();
}

void TRunForm::PauseButtonClick()
{
    const bool down = PauseButton->Down();
    if (down) {
        pauseStart_ = GetTickCount();
    } else {
        // The step clock does not see the pause.
        StepLoopState().RunStartTime += static_cast<int32_t>(GetTickCount() - pauseStart_);
    }
    ApplyTimePause(down);
    PauseButton->setToolTip(HintText(2992 + (down ? 1 : 0)));
    EditorServices().SetVideoPaused(down);
    // The program's own video and media channels pause with it.
    SetVideoPaused(down);
    PauseMediaChannels(down);
    if (!down)
        ScheduleNextStep(0);
}

void TRunForm::VariablesButtonClick()
{
    WatchPanelState().Shown = VariablesButton->Down();
    UpdatePanelButtons();
    if (WatchPanelState().Shown)
        RefreshWatchPanelNow();
    else
        VariablesPaintBox->Blank();
}

void TRunForm::UpdatePanelButtons()
{
    const TWatchPanelState &w = WatchPanelState();
    GlobalsButton->setVisible(w.Shown);
    LocalsButton->setVisible(w.Shown);
    PrevVariablesButton->setVisible(w.Shown && w.PageStart > 1);
    NextVariablesButton->setVisible(w.Shown && w.MoreEntries);
    VariablesButton->setToolTip(HintText(2303 + (w.Shown ? 1 : 0)));
    GlobalsButton->setToolTip(HintText(2305 + (w.ShowGlobals ? 1 : 0)));
    LocalsButton->setToolTip(HintText(2307 + (w.ShowLocals ? 1 : 0)));
}

bool TRunForm::WatchPanelShown() const { return WatchPanelState().Shown; }

TRaster *TRunForm::WatchPanelSurface() { return WatchPanelState().Shown ? &VariablesPaintBox->Surface() : nullptr; }

void TRunForm::PresentWatchPanel()
{
    VariablesPaintBox->update();
    UpdatePanelButtons();
}

// The window's place and the blink ------------------------------------------------------------

void TRunForm::CentreOverMainWindow()
{
    QWidget *main = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    if (main && main != this) {
        const QPoint c = main->frameGeometry().center();
        move(c.x() - width() / 2, c.y() - height() / 2);
    }
}

void TRunForm::HideRunWindow() { hide(); }

void TRunForm::StartBlink(int32_t x, int32_t y)
{
    blinkX_ = x;
    blinkY_ = y;
    blinkPhase_ = 0;
    blinkTimer_->start();
}

void TRunForm::StopBlink()
{
    blinkTimer_->stop();
    BlinkItem(1);
}

bool TRunForm::BlinkRunning() const { return blinkTimer_->isActive(); }

void TRunForm::BlinkItem(int phase)
{
    if (phase != blinkPhase_)
        return;
    EditorServices().InvertProgramViewCell(blinkX_ / 39, blinkY_ / 29);
    blinkPhase_ ^= 1;
}

// The one window ---------------------------------------------------------------------------------

TRunForm &RunForm()
{
    TRunFormHolder &h = Current<TRunFormHolder>();
    if (!h.Form)
        h.Form = std::make_unique<TRunForm>();
    return *h.Form;
}

TRunForm *RunFormIfAny() { return Current<TRunFormHolder>().Form.get(); }

void FreeRunForm() { Current<TRunFormHolder>().Form.reset(); }

} // namespace tamrie
