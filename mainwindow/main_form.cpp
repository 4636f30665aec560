/*
 * Holds the main window together from construction to shutdown. The constructor builds the pages,
 * reads the recent files and installs this form and its members in the global service slots,
 * through which other code reaches them; the destructor takes them out again. A timer tick starts
 * a requested run, commits finished in-place edits and refreshes the menu items. Closing takes two
 * passes, first the questions and then a queued second close that saves the settings. Projects
 * handed over by another start wait in a queue, so one is opened at a time.
 */
#include "mainwindow/main_form.h"
#include "core/help_window.h"
#include "editor/find_replace_form.h"
#include "editor/helpers_form.h"

#include <QApplication>
#include <initializer_list>
#include <optional>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/command_banks.h"
#include "core/document.h"
#include "core/icon_name_table.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/run_flags.h"
#include "paint/picture_editor_form.h"
#include "core/program_file.h"
#include "core/project_commands.h"
#include "core/project_package.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/hint_text.h"
#include "core/ui_text.h"
#include "editor/editor_helpers.h"
#include "editor/inplace_edit_box.h"
#include "editor/edit_commands.h"
#include "editor/program_view_model.h"
#include "mainwindow/scene_pages.h"
#include "editor/program_view_widget.h"
#include "interpreter/run_messages.h"
#include "interpreter/run_window.h"
#include "language/exp_tree.h"
#include "mainwindow/environment_options.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/save_changes.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/ini_file.h"
#include "runtime/media_sounds.h"

namespace tamrie {

namespace {

constexpr int HousekeepingIntervalMs = 300;

// ".S0n" for scenes 1-9, ".Snn" for 10-99, nothing for 0: how the last scene is stored.
std::string StoredSceneSuffix(int number)
{
    if (number <= 0)
        return {};
    if (number < 10)
        return ".S0" + std::to_string(number);
    return ".S" + std::to_string(number);
}

} // namespace

TMainForm::TMainForm(QWidget *parent, const TIniFile *settingsFile) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(ToQString(GetUiText(1)));
    // Comes first because the steps below already use menus_ and pages_.
    BuildPages();

    // FormCreate
    SetSoundEffects(Settings().TamrieSounds);
    TSettings &settings = Settings();
    // Keeps a file opened here alive as long as the reference below is used; it stays empty when
    // the caller brings a file.
    std::optional<TIniFile> own;
    const TIniFile &file = settingsFile ? *settingsFile : own.emplace(SettingsPath());
    // Bounded as the options dialog bounds it: a file's own count of thousands reads no more.
    settings.HistoryCount = LimitOptionsCount(file.ReadInteger("History", "Count", DefaultHistoryCount));
    // Uses the bounded count from the line above, so the order of the two matters.
    settings.RecentFiles = ReadRecentList(file, settings.HistoryCount);
    menus_->SetRecentFiles(settings.RecentFiles, settings.HistoryCount);

    // The slots hold plain pointers to this form and its members, so the destructor has to clear
    // them before the members go.
    MainWindowServicesSlot::install(this);
    RunProgramCallsSlot::install(this);
    ProjectCommandHooksSlot::install(&commandHooks_);
    EditorServicesSlot::install(&editorServices_);
    SceneWindowSlot::install(&sceneWindow_);
    paintBinding_ = std::make_unique<TPaintBinding>();
    // Asks for the level at each call, so a later change of the command panel is seen at once.
    paintBinding_->IsBeginner = [this] { return place_.CommandPanelLevel == 0; };
    PaintServicesSlot::install(paintBinding_.get());
    InstallPictureEditorFactory();
    BuildProgramView();
    inlineBox_ = std::make_unique<TValueBoxInlineEditor>(pages_[ProgrammingPage]->ProgramPanel());
    InlineEditBoxSlot::install(inlineBox_.get());
    housekeeping_.setInterval(HousekeepingIntervalMs);
    connect(&housekeeping_, &QTimer::timeout, this, [this] { HousekeepingTimerTick(); });
    housekeeping_.start();
    // With this form as the context object, Qt drops the connection when the form is destroyed.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            ApplicationActivate();
        else
            ApplicationDeactivate();
    });
}

TMainForm::~TMainForm()
{
    FormDestroy();
    UninstallEditingHooks();
    // Each slot is cleared only if it still points to this form's object. If another form has
    // installed its own in the meantime, that one keeps working.
    if (&MainWindowServices() == this)
        MainWindowServicesSlot::install(nullptr);
    if (&RunProgramCalls() == this)
        RunProgramCallsSlot::install(nullptr);
    if (&ProjectCommandHooks() == &commandHooks_)
        ProjectCommandHooksSlot::install(nullptr);
    // Done whatever the slot holds, as editorServices_ belongs to this form and must not keep a
    // pointer to the view.
    editorServices_.AttachView(nullptr);
    if (&EditorServices() == &editorServices_)
        EditorServicesSlot::install(nullptr);
    if (&SceneWindow() == &sceneWindow_)
        SceneWindowSlot::install(nullptr);
    if (&PaintServices() == paintBinding_.get())
        PaintServicesSlot::install(nullptr);
    if (&InlineEditBoxSlot::get() == inlineBox_.get())
        InlineEditBoxSlot::install(nullptr);
}

void TMainForm::BuildProgramView()
{
    QWidget *panel = pages_[ProgrammingPage]->ProgramPanel();
    programView_ = new TProgramViewWidget(panel);
    programView_->setObjectName(QStringLiteral("ProgramView"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(programView_);
    editorServices_.AttachView(programView_);
    connect(programView_, &TProgramViewWidget::hintChanged, this, [this](const QString &hint) { ShowHint(hint); });
    connect(programView_, &TProgramViewWidget::editStateChanged, this, [this] { RefreshEditItems(); });
    // Items are brought up to date just before a menu appears, without waiting for the next timer
    // tick.
    for (QMenu *menu : menus_->Menus(ProgrammingPage))
        connect(menu, &QMenu::aboutToShow, this, [this] { ProgrammingMenuOpens(); });
    // The scroll bars carry their own hints.
    const std::pair<QWidget *, int> bars[] = {{programView_->HorizontalBar(), 375}, {programView_->VerticalBar(), 376}};
    for (const auto &[bar, text] : bars) {
        const QString hint = ToQString(GetUiText(text));
        bar->setToolTip(ShortHint(hint));
        bar->setStatusTip(LongHint(hint));
    }
    BuildProgramEditing();
    BuildFindWindows();
    RefreshEditItems();
}

namespace {

struct TEditItem {
    TMainCommand Item;
    TEditCommand Command;
};

// The Edit menu's items that the program editor carries out.
constexpr TEditItem EditItems[] = {
    {TMainCommand::Undo, TEditCommand::Undo},           {TMainCommand::SelectBlock, TEditCommand::SelectBlock},
    {TMainCommand::SelectLines, TEditCommand::SelectRows}, {TMainCommand::SelectAll, TEditCommand::SelectAll},
    {TMainCommand::Delete, TEditCommand::Delete},
};

} // namespace

// Tries the clipboard items first and then the table above. False means that the item belongs to
// neither, so the caller can handle it elsewhere; true comes back even when there is no view to
// run the command.
bool TMainForm::RunEditItem(TMainCommand item)
{
    if (RunClipboardItem(item)) {
        RefreshEditItems();
        return true;
    }
    for (const TEditItem &e : EditItems)
        if (e.Item == item) {
            if (programView_)
                programView_->RunCommand(e.Command);
            RefreshEditItems();
            return true;
        }
    return false;
}

void TMainForm::RefreshEditItems()
{
    if (!menus_)
        return;
    // During a run nothing may be edited, so idle overrules what the commands themselves would
    // allow.
    const bool idle = !RunFlags().RunActive;
    for (const TEditItem &e : EditItems)
        menus_->SetEnabled(e.Item, idle && EditCommandEnabled(e.Command));
    RefreshClipboardItems(idle);
    RefreshPrintItems(idle);
    RefreshToolbarButtons();
}

void TMainForm::ProgrammingMenuOpens()
{
    CancelPendingEdit();
    TProgramViewControl &control = ProgramViewControl();
    // Opening a menu ends a block selection that was armed but not begun, and gives the canvas its
    // normal cursor back. It happens before the refresh, so the items reflect the state after it.
    if (control.BlockModeArmed) {
        control.BlockModeArmed = false;
        if (programView_)
            programView_->Canvas()->unsetCursor();
    }
    RefreshEditItems();
}

void TMainForm::ScrollProgramViewTo(int column, int row)
{
    EditorServices().ScrollProgramToColumn(column);
    EditorServices().ScrollProgramToLine(row);
}

void TMainForm::CancelPendingEdit() { tamrie::CancelPendingEdit(); }

// Keeps the form's field, the settings, the sound player and the tick in step. Changing one of
// them elsewhere would let them disagree.
void TMainForm::SetSoundEffects(bool on)
{
    soundEffects_ = on;
    Settings().TamrieSounds = on;
    TamSounds().SoundsOn = on;
    TickSoundEffects(on);
}

void TMainForm::FormShow()
{
    EnableSaveItems();
    HideOnlineMenus();
    // Remembered before the page switches below, so that the last SetPage can return to it.
    const int page = place_.Page;
    SetPage(ProgrammingPage);
    LayOutPages();
    SetPage(BuildingPage);
    SetPage(page);
    UpdateCaption();
    // -1 means that no position is waiting. If just one is set, the other counts as 0: top 40 with
    // left -1 scrolls to column 0, row 40. Both go back to -1 so the position is used once.
    if (programTop_ >= 0 || programLeft_ >= 0) {
        ScrollProgramViewTo(std::max(programLeft_, 0), std::max(programTop_, 0));
        programTop_ = programLeft_ = -1;
    }
    if (RunFlags().UnattendedMode) {
        // A stamp that cannot be written goes to the error file rather than being lost.
        try {
            WriteRunStamp();
        } catch (const std::exception &e) {
            // A failure to write the error file is dropped too, so the window still finishes
            // showing.
            try {
                WriteErrorFile(e.what(), 1);
            } catch (const std::exception &) {
            }
        }
    }
    // A program started to run starts as soon as the window stands, not a housekeeping
    // interval later.
    if (runAtStart_)
        QTimer::singleShot(0, this, [this] { HousekeepingTimerTick(); });
}

void TMainForm::FormActivate()
{
    CloseAboutSplash();
    // A window raised over a running program gives the keys back to the run.
    TRunForm *run = RunFormIfAny();
    if (RunFlags().RunActive && run && run->isVisible())
        run->activateWindow();
}

void TMainForm::FormResize()
{
    CancelPendingEdit();
    LayOutPages();
}

// Asks about the scene, then the program, then leaving itself; the first refusal skips the rest.
// Once closing has been confirmed it answers yes without asking again.
bool TMainForm::FormCloseQuery()
{
    if (closingConfirmed_)
        return true;
    CancelPendingEdit();
    // The questions may switch pages. The old page is put back at the end whatever the answer, and
    // it is also the page WritePlacement stores.
    const int page = place_.Page;
    bool allowed = AskSaveScene();
    if (allowed)
        allowed = AskSaveProgram();
    // A window that was started to run a program leaves without this question, as does one whose
    // settings turn it off.
    if (allowed && !startedToRun_ && Settings().ExitPrompt) {
        TMessageRequest request;
        request.Text = ToQString(GetUiText(19));
        request.Caption = ToQString(GetUiText(1));
        request.Buttons = TMsgButtons::YesNo;
        request.Icon = TMsgIcon::Question;
        // Nobody answers in the unattended mode: the program is let go.
        request.UnattendedAnswer = TMsgAnswer::Yes;
        allowed = CurrentHost().Message(request) == TMsgAnswer::Yes;
    }
    SetPage(page);
    return allowed;
}

void TMainForm::WritePlacement(TIniFile &file)
{
    file.WriteInteger("TAMRIE", "Page", place_.Page);
    file.WriteBool("TAMRIE", "Maximized", isMaximized());
    // A maximised or minimised window has no size worth restoring, so the values already in the
    // file stay as they are.
    if (!isMaximized() && !isMinimized()) {
        file.WriteInteger("TAMRIE", "Width", width());
        file.WriteInteger("TAMRIE", "Height", height());
        file.WriteInteger("TAMRIE", "Left", x());
        file.WriteInteger("TAMRIE", "Top", y());
    }
    file.WriteInteger("TAMRIE", "CommandPanelLevel", place_.CommandPanelLevel);
    file.WriteInteger("TAMRIE", "CommandPanelHeight", place_.CommandPanelRows);
    const TSceneState &scene = SceneState();
    // Folder, name and scene number become one string: scene 7 ends in .S07, scene 12 in .S12, and
    // number 0 adds nothing.
    ShortString scenePath = scene.SceneFolder;
    scenePath += scene.SceneName;
    scenePath += std::string_view(StoredSceneSuffix(scene.SceneNumber));
    file.WriteString("TAMRIE", "Scene", scenePath.view());
    ShortString program = Document().ProgramFolder;
    program += Document().ProgramName;
    file.WriteString("TAMRIE", "Program", program.view());
    file.WriteInteger("TAMRIE", "ProgramTop", ProgramViewState().TopLine);
    file.WriteInteger("TAMRIE", "ProgramLeft", ProgramViewState().LeftColumn);
}

void TMainForm::TakePaintDialogPlacement()
{
    const QRect bounds = paintBinding_->PaintDialog.ActualSizeBounds;
    place_.ThumbnailLeft = bounds.left();
    // Left plus width, not QRect::right(), which is one less: left 10 and width 100 store 110,
    // where right() would give 109.
    place_.ThumbnailTop = bounds.top();
    place_.ThumbnailRight = bounds.left() + bounds.width();
    place_.ThumbnailBottom = bounds.top() + bounds.height();
    place_.AnimatorLeft = paintBinding_->PaintDialog.AnimatorOrigin.x();
    place_.AnimatorTop = paintBinding_->PaintDialog.AnimatorOrigin.y();
}

void TMainForm::WritePaintPlacement(TIniFile &file)
{
    // The dialog may have moved since place_ was filled, so its present position is fetched before
    // writing.
    TakePaintDialogPlacement();
    file.WriteInteger("Paint", "ThumbnailLeft", place_.ThumbnailLeft);
    file.WriteInteger("Paint", "ThumbnailTop", place_.ThumbnailTop);
    file.WriteInteger("Paint", "ThumbnailRight", place_.ThumbnailRight);
    file.WriteInteger("Paint", "ThumbnailBottom", place_.ThumbnailBottom);
    file.WriteInteger("Paint", "AnimatorLeft", place_.AnimatorLeft);
    file.WriteInteger("Paint", "AnimatorTop", place_.AnimatorTop);
}

// Saves the settings at most once in the form's life. hidden_ is set before the skip test, so a
// skipped save is not made up for by a later call.
void TMainForm::FormHide()
{
    if (hidden_)
        return;
    hidden_ = true;
    if (Settings().SkipSettingsOnHide)
        return;
    TIniFile file(SettingsPath());
    // The two callbacks let the form add its own placement values to the same file while the
    // settings are written.
    WriteSettingsAtShutdown(
        file, Settings(), ProgramFolderShort(), [this](TIniFile &f) { WritePlacement(f); },
        [this](TIniFile &f) { WritePaintPlacement(f); });
}

void TMainForm::FormDestroy()
{
    // The destructor calls this as well, so a second call must do nothing.
    if (destroyed_)
        return;
    destroyed_ = true;
    // Stopped before the tables are freed, so no tick can refresh menus or start a run on top of
    // them.
    housekeeping_.stop();
    HelpBinding().CloseWindow();
    FreeMainResources();
    // The last mailed package has been read by now, or never will be.
    RemoveSendingFolder();
}

void TMainForm::FreeMainResources()
{
    TextTableClear();
    FreeIconNameTable(Document().IconNames);
    FreeExpTreeRegistry();
    InitInlineEditState();
}

void TMainForm::ExitClick()
{
    // Ignored during a run; otherwise close() goes through closeEvent and its questions.
    if (RunFlags().RunActive)
        return;
    CancelPendingEdit();
    close();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events come again, for example when a hidden window returns, but the start-up steps may
    // run just once.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Second pass: the questions were answered in the first, so the settings are saved and the
    // window may go.
    if (closingConfirmed_) {
        FormHide();
        event->accept();
        return;
    }
    // The questions are answered first; then a new close request passes, so the page shown
    // before the questions is the one left behind.
    event->ignore();
    if (FormCloseQuery()) {
        closingConfirmed_ = true;
        // Queued, so the second close starts after this event has been dealt with and not inside
        // it.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // While the window is still being set up a new size is not laid out; FormShow does that
    // itself.
    if (!initialising_)
        FormResize();
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // This event also comes when the window loses activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TMainForm::ApplicationMessage(const THandOverPacket &packet)
{
    // Each packet joins the queue, even when it could be handled at once, so there is one path and
    // one order. The flag stops a nested call from starting a second loop over the same queue.
    handOverQueue_.push_back(packet);
    // Opening a project may ask questions, whose loop lets further packets in: they wait in
    // the queue, in the order they came.
    if (!handOverBusy_)
        ProcessHandOverQueue();
}

void TMainForm::ProcessHandOverQueue()
{
    handOverBusy_ = true;
    while (!handOverQueue_.empty()) {
        // Copied before it is removed, since a reference to the front would be left dangling by
        // pop_front.
        const THandOverPacket packet = handOverQueue_.front();
        handOverQueue_.pop_front();
        // A second start without a file sends only the end mark: a minimised window comes back,
        // any other is left as it is.
        if (IsHandOverEndMark(packet) && isMinimized())
            showNormal();
        // False until the receiver has a complete hand-over, so several packets may pass before a
        // project is opened.
        if (!receiver_.Feed(packet))
            continue;
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
        QString programPath;
        try {
            // A name that leads to no program file changes nothing.
            if (ResolveProjectPackage(HandOverFile(receiver_), programPath, true) && !programPath.isEmpty() &&
                FileExists(programPath)) {
                tamrie::OpenProject(ToShortString(programPath));
                // Only a request: the next housekeeping tick starts the run, and not before the
                // project above has opened without an exception.
                runAtStart_ = HandOverRunsAtStart(receiver_);
            }
        } catch (const std::exception &) {
            // A failed open leaves the window as it was; the next hand-over works again.
        }
    }
    // Exceptions from opening are caught inside the loop so that this line is reached. Left set,
    // the flag would make later packets pile up unread.
    handOverBusy_ = false;
}

void TMainForm::HousekeepingTimerTick()
{
    if (!isVisible())
        return;
    if (!RunFlags().RunActive && runAtStart_) {
        // Cleared before the start: a run may let further ticks in, and a start that fails must
        // not be repeated every 300 ms.
        runAtStart_ = false;
        try {
            RunProgram({});
        } catch (const std::exception &) {
        }
    }
    // An in-place edit the person accepted or cancelled.
    CommitFinishedTextEdit();
    // Loads, runs and the panels change what can be edited without the view saying so. A run
    // disables every edit item at once, so one refresh after it begins is enough: refreshing on
    // every tick of a long run only takes time from the run.
    const bool running = RunFlags().RunActive;
    // Idle ticks refresh each time. In a run the first tick refreshes and the following ones skip
    // it, until the first tick after the run refreshes again.
    if (!running || !editItemsRefreshedInRun_)
        RefreshEditItems();
    editItemsRefreshedInRun_ = running;
}

void TMainForm::UpdateCaption()
{
    const TCaptionNames names{Document().ProgramFolder, Document().ProgramName, SceneState().SceneFolder,
                              SceneState().SceneName};
    setWindowTitle(ToQString(MainCaption(place_.Page, names)));
}

// hint_ carries two parts split by a tab: what stands before it goes to the position panel, the
// rest to the status bar. A run blanks the bar and a pending in-place edit puts its own
// instruction there, but the position panel is updated in each case.
void TMainForm::ShowHintInStatusBar()
{
    if (RunFlags().RunActive)
        statusBar()->clearMessage();
    else if (InlineEditState().Pending) {
        const int text = InlineEditState().EntryKindColour == CommentEntryColour ? 2981 : 2980;
        statusBar()->showMessage(QStringLiteral(" ") + ToQString(GetUiText(text)));
    } else {
        statusBar()->showMessage(QStringLiteral(" ") + ToQString(TextAfterTab(ToShortString(hint_))));
    }
    positionPanel_->setText(ToQString(TextBeforeTab(ToShortString(hint_))));
}

void TMainForm::SetStatusText(const ShortString &text) { statusBar()->showMessage(ToQString(text)); }

void TMainForm::SetBusyCursor(bool busy)
{
    // Qt stacks override cursors, so two calls with true need two with false before the normal
    // cursor returns.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TMainForm::ShowProgrammingPage() { SetPage(ProgrammingPage); }

void TMainForm::AddRecentFile(const ShortString &path)
{
    AddRecentPath(Settings().RecentFiles, path);
    // The menu holds its own view of the list, so it is filled again after the list changes.
    menus_->SetRecentFiles(Settings().RecentFiles, Settings().HistoryCount);
}

int TMainForm::RunSaveChangesForm(const ShortString &line1, const ShortString &line2, bool withCancel, bool forced)
{
    return tamrie::RunSaveChangesForm(line1, line2, withCancel, forced);
}

void TMainForm::HideToolWindows()
{
    // A window that has not been made yet is a null pointer and is passed over.
    for (QWidget *w : std::initializer_list<QWidget *>{find_, helpers_, helperProperties_})
        if (w)
            w->hide();
}

void TMainForm::OpenProject(const ShortString &path) { tamrie::OpenProject(path); }

// Queued, so the caller returns before the window begins to close and asks its questions.
void TMainForm::CloseMainWindow() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

void TMainForm::RedrawScene() { SceneWindow().RedrawScene(); }

} // namespace tamrie
