// The main window's pages: the page switcher and its vetoes, the menus of each page, the
// enabling by level, modified marks and runs, and the hint dispatcher of the status line.
#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include "core/document.h"
#include "core/hint_text.h"
#include "core/ui_text.h"
#include "core/named_icon_bank.h"
#include "core/program_words.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "editor/program_view_model.h"
#include "editor/program_view_widget.h"
#include "editor/command_palette.h"
#include "editor/command_palette_widget.h"
#include "editor/find_replace_form.h"
#include "editor/helper_properties_form.h"
#include "editor/helpers_form.h"
#include "editor/icon_drag_form.h"
#include "editor/inplace_edit.h"
#include "interpreter/run_window.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "platform/codepage.h"

namespace tamrie {

void TMainForm::BuildPages()
{
    menus_ = new TMainMenus(this, [this](TMainCommand c, QAction *a) { HandleCommand(c, a); });
    auto *centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("PageSwitcher"));
    auto *grid = new QGridLayout(centre);
    grid->setContentsMargins(0, 0, 0, 0);
    TToolbarGlyphs glyphs;
    for (int page = BuildingPage; page <= ProgrammingPage; ++page) {
        auto *panel = new TMainPageWidget(page, [this](TMainCommand c) { HandleCommand(c, nullptr); }, centre, &glyphs);
        pages_[static_cast<size_t>(page)] = panel;
        grid->addWidget(panel, 0, 0);
        panel->setVisible(page == BuildingPage);
    }
    setCentralWidget(centre);
    pager_.Panel0 = pages_[BuildingPage];
    pager_.Panel1 = pages_[ConjuringPage];
    pager_.Panel2 = pages_[ProgrammingPage];
    pager_.OnChange = [this](int newPage, bool &allow) {
        if (vetoesActive_)
            PageSwitcherChange(newPage, allow);
    };
    pager_.OnClick = [this] {
        place_.Page = pager_.PageIndex();
        ApplyPageMenus();
    };
    if (QLineEdit *number = pages_[BuildingPage]->NumberEdit())
        connect(number, &QLineEdit::editingFinished, this, [this, number] {
            if (number->isModified())
                SceneNumberEntered(ToShortString(number->text()).view());
            number->setModified(false);
        });

    positionPanel_ = new QLabel(statusBar());
    positionPanel_->setObjectName(QStringLiteral("PositionPanel"));
    positionPanel_->setMinimumWidth(60);
    statusBar()->addPermanentWidget(positionPanel_);

    editorServices_.OnProgramModified = [this](bool) { EnableSaveItems(); };
    editorServices_.OnRunMenuState = [this](bool enabled) { SetRunMenuState(enabled); };
    sceneWindow_.OnBuildingPage = [this] {
        if (place_.Page == ProgrammingPage)
            SetPage(BuildingPage);
    };
    sceneWindow_.OnSceneNumber = [this](const ShortString &digits) {
        if (QLineEdit *number = pages_[BuildingPage]->NumberEdit())
            number->setText(ToQString(digits));
    };
    sceneWindow_.OnModified = [this](bool) { EnableSaveItems(); };
    BuildScenePages();
    qApp->installEventFilter(this);
    ApplyPageMenus();
}

void TMainForm::SetPage(int page)
{
    const bool vetoes = vetoesActive_;
    vetoesActive_ = false;
    pager_.SetPageIndex(std::clamp(page, BuildingPage, ProgrammingPage));
    vetoesActive_ = vetoes;
    place_.Page = pager_.PageIndex();
}

bool TMainForm::ChangePage(int page)
{
    vetoesActive_ = true;
    pager_.SetPageIndex(page);
    vetoesActive_ = false;
    place_.Page = pager_.PageIndex();
    return place_.Page == page;
}

bool TMainForm::FindReplaceVisible() const { return find_ && find_->isVisible(); }

void TMainForm::PageSwitcherChange(int newPage, bool &allowChange)
{
    const TPageSwitchSteps steps =
        PageSwitchSteps(pager_.PageIndex(), newPage, FindReplaceVisible(), SceneState().SceneModified);
    if (!steps.Allowed) {
        allowChange = false;
        return;
    }
    if (steps.AskSaveScene) {
        // Cancel (or a save that did not happen) keeps the page and the child's edits; Yes
        // and No let the change go, and the scene is read again from its file when the person
        // comes back.
        if (!AskSaveScene()) {
            allowChange = false;
            return;
        }
        SetSceneModified(false);
    }
    if (steps.ReloadScene)
        SwitchSceneNumber(SceneState().SceneNumber, true);
    if (steps.BuildingButtons)
        ShowBuildingButtons();
}

void TMainForm::ShowBuildingButtons()
{
    const bool editing = switcherTag_ >= 0 || switcherTag_ == -2;
    TMainPageWidget &building = *pages_[BuildingPage];
    // A scene chosen from the Programming page's button has no argument to write it into.
    for (QAbstractButton *b : building.Buttons(TMainCommand::UseScene))
        b->setVisible(switcherTag_ >= 0);
    for (QAbstractButton *b : building.Buttons(TMainCommand::CancelScene))
        b->setVisible(editing);
    for (QAbstractButton *b : building.Buttons(TMainCommand::Exit))
        b->setVisible(!editing);
}

void TMainForm::ApplyPageMenus()
{
    CancelPendingEdit();
    const int page = pager_.PageIndex();
    QMenuBar *bar = menuBar();
    // The bar is built again only when it shows other menus than the page's.
    const QList<QMenu *> &menus = menus_->Menus(page);
    QList<QAction *> shown;
    for (QMenu *menu : menus)
        shown.append(menu->menuAction());
    if (bar->actions() != shown) {
        bar->clear();
        for (QMenu *menu : menus)
            bar->addMenu(menu);
    }
    if (page != BuildingPage) {
        switcherTag_ = -1;
        // The keys of the other pages are the window's, not the hidden scene number's.
        if (QLineEdit *number = pages_[BuildingPage]->NumberEdit(); number && number->hasFocus())
            number->clearFocus();
    }
    RefreshModeMarks();
    UpdateCaption();
    ShowHintInStatusBar();
    RedrawScene();
}

void TMainForm::RefreshModeMarks()
{
    for (int page = BuildingPage; page <= ProgrammingPage; ++page) {
        for (QAction *action : menus_->PageActions(page)) {
            switch (static_cast<TMainCommand>(action->property("command").toInt())) {
            case TMainCommand::BuildingMode: action->setChecked(page == BuildingPage); break;
            case TMainCommand::ConjuringMode: action->setChecked(page == ConjuringPage); break;
            case TMainCommand::Beginner:
                action->setChecked(page == ProgrammingPage && place_.CommandPanelLevel == 0);
                break;
            case TMainCommand::Advanced:
                action->setChecked(page == ProgrammingPage && place_.CommandPanelLevel >= 1);
                break;
            case TMainCommand::SoundEffects: action->setChecked(soundEffects_); break;
            default: break;
            }
        }
    }
}

void TMainForm::SetCommandEnabled(TMainCommand command, bool enabled)
{
    const bool on = enabled && CommandAvailable(command);
    menus_->SetEnabled(command, on);
    for (TMainPageWidget *page : pages_)
        for (QAbstractButton *b : page->Buttons(command))
            b->setEnabled(on);
}

void TMainForm::ProgrammingModeClick(int level)
{
    if (place_.Page != ProgrammingPage && !ChangePage(ProgrammingPage)) {
        RefreshModeMarks();
        return;
    }
    CancelPendingEdit();
    place_.CommandPanelLevel = level >= 1 ? 1 : 0;
    const int rows = place_.CommandPanelLevel == 0 ? 2 : 9;
    if (rows != place_.CommandPanelRows) {
        SetCommandPaletteRows(rows);
        EditorServices().UpdateProgramScrollBars();
        EditorServices().RepaintProgramView();
    }
    EnableLevelItems(place_.CommandPanelLevel);
    SetProgramPanelCursor(place_.CommandPanelLevel);
    SelectPaletteIconSet(place_.CommandPanelLevel);
}

void TMainForm::EnableLevelItems(int level)
{
    // The view's menus and right-press rules follow the level from the first click on.
    ProgramViewControl().AdvancedLevel = level >= 1;
    for (TMainCommand c : {TMainCommand::ResourceTable, TMainCommand::AreaTable, TMainCommand::SortByName,
                           TMainCommand::SortByTag, TMainCommand::KeysAndValues, TMainCommand::CommandsPanel})
        SetCommandEnabled(c, LevelAllows(c, level));
    RefreshToolbarButtons();
    if (QMenu *options = menus_->TopMenu(ProgrammingPage, 2700))
        if (QMenu *sort = options->findChild<QMenu *>(QStringLiteral("ui2715")))
            sort->menuAction()->setEnabled(level >= 1);
    RefreshModeMarks();
}

void TMainForm::SetCommandPaletteRows(int rows)
{
    // No level shows more rows than its palette has, whatever the settings file asks for.
    place_.CommandPanelRows = LimitPaletteRows(rows, place_.CommandPanelLevel);
    pages_[ProgrammingPage]->SetPaletteRows(place_.CommandPanelRows);
    RefreshToolbarButtons();
}

void TMainForm::ShowCommandPalette()
{
    if (!dropDown_ || !palette_ || RunFlags().RunActive)
        return;
    const std::vector<QAbstractButton *> commands = pages_[ProgrammingPage]->Buttons(TMainCommand::CommandsPanel);
    for (QAbstractButton *b : commands)
        b->setDown(true);
    const TCoveredWindow covered[] = {{find_, find_ ? &find_->CancelOnHide : nullptr},
                                      {helperProperties_, helperProperties_ ? &helperProperties_->CancelOnHide : nullptr},
                                      {helpers_, nullptr}};
    dropDown_->ShowOver(palette_, covered);
    if (!dropDown_->isVisible())
        for (QAbstractButton *b : commands)
            b->setDown(false);
}

void TMainForm::TickSoundEffects(bool on) { menus_->SetChecked(TMainCommand::SoundEffects, on); }

void TMainForm::EnableSaveItems()
{
    SetCommandEnabled(TMainCommand::SaveScene, SceneState().SceneModified);
    SetCommandEnabled(TMainCommand::SaveSceneAs, true);
    SetCommandEnabled(TMainCommand::SaveProgram, Document().ProgramModified);
    SetCommandEnabled(TMainCommand::SaveProgramAs, true);
}

void TMainForm::HideOnlineMenus()
{
    for (TMainCommand c : {TMainCommand::MailProject, TMainCommand::UploadProject})
        for (QAction *action : menus_->Actions(c))
            action->setVisible(false);
    for (int page = BuildingPage; page <= ProgrammingPage; ++page)
        for (int caption : {330, 5500})
            if (QMenu *menu = menus_->TopMenu(page, caption))
                menu->menuAction()->setVisible(false);
}

void TMainForm::LayOutPages()
{
    for (TMainPageWidget *page : pages_)
        page->LayOut();
}

void TMainForm::ShowPositionPanel(bool shown) { positionPanel_->setVisible(shown); }

void TMainForm::CreateSmallFonts()
{
    TProgramWordState &words = ProgramWords();
    if (!words.NameFont)
        words.NameFont = std::make_unique<tSmallFont>(1, 7);
    if (!words.DigitFont)
        words.DigitFont = std::make_unique<tSmallFont>(3, 7);
    TagFont();
}

void TMainForm::SetRunMenuState(bool enabled)
{
    for (int caption : {150, 5000, 180, 290, 2700})
        if (QMenu *menu = menus_->TopMenu(ProgrammingPage, caption))
            menu->menuAction()->setEnabled(enabled);
    // The run window is gone: the keys are the main window's again.
    const QWidget *active = QApplication::activeWindow();
    if (enabled && isVisible() && (!active || active == RunFormIfAny()))
        activateWindow();
    if (!Settings().MinimizeAtRun && !startedToRun_)
        return;
    if (!enabled) {
        stateBeforeRun_ = windowState() & ~Qt::WindowMinimized;
        showMinimized();
    } else {
        setWindowState(stateBeforeRun_);
        show();
    }
}

void TMainForm::ShowHint(const QString &hint)
{
    hint_ = hint;
    ShowHintInStatusBar();
}

bool TMainForm::event(QEvent *event)
{
    // Every hint of the window's menus, buttons and panels comes here, so the status line and
    // its position panel follow one rule.
    if (event->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::KeysBackAfterHide(QWidget *hidden)
{
    // Menus, drop-downs and tool tips never had the keys.
    if (hidden == this || !hidden->isWindow() || hidden->windowType() == Qt::Popup || hidden->windowType() == Qt::ToolTip)
        return;
    // Once the window system has taken the keys from the window that closed: when no other
    // window took them, they come back here.
    QTimer::singleShot(0, this, [this, hidden = QPointer<QWidget>(hidden)] {
        const QWidget *active = QApplication::activeWindow();
        if ((active && active != hidden && active->isVisible()) || (hidden && hidden->isVisible()))
            return;
        // A modal window keeps the keys while it is open.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            modal->activateWindow();
            return;
        }
        if (isVisible() && !isMinimized())
            activateWindow();
    });
}

bool TMainForm::PressHelpButtonOnF1(QObject *watched, const QKeyEvent *key)
{
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !watched->isWidgetType())
        return false;
    QWidget *target = static_cast<QWidget *>(watched);
    QWidget *window = target->window();
    // Once, where the key arrives first; the main window's F1 is its context help item, and in
    // the run window F1 is a key of the running program.
    const QWidget *first = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    if (target != first || window == this || window == RunFormIfAny())
        return false;
    const QString help = ToQString(GetUiText(4005));
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->window() == window && button->isVisible() && button->isEnabled() && button->text() == help) {
            button->click();
            return true;
        }
    return false;
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The palette's own panel, beside the palette: the Items button's hint, and its click.
    if (pages_[ProgrammingPage] && watched == pages_[ProgrammingPage]->PalettePanel()) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
            ShowHint(QStringLiteral("|") + LongHint(ToQString(GetUiText(371))));
        } else if (event->type() == QEvent::MouseButtonPress &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
                   // A press a button let through is not the panel's.
                   !pages_[ProgrammingPage]->PalettePanel()->childAt(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            CancelPendingEdit();
            ItemsButtonClick();
            return true;
        }
    }
    // With the automatic pop-up the drop-down opens as soon as the pointer passes over the
    // Commands button, when the button is enabled and up.
    if (event->type() == QEvent::MouseMove && Settings().AutoPopup && pages_[ProgrammingPage] && !PaletteDropDownShown())
        for (QAbstractButton *b : pages_[ProgrammingPage]->Buttons(TMainCommand::CommandsPanel))
            if (watched == b && b->isEnabled() && !b->isDown()) {
                ShowCommandPalette();
                break;
            }
    // The wheel scrolls the program two rows a notch, wherever the pointer is in the window.
    if (event->type() == QEvent::Wheel && programView_ && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        const int notches = static_cast<QWheelEvent *>(event)->angleDelta().y() / 120;
        QScrollBar *bar = programView_->VerticalBar();
        bar->setValue(bar->value() - 2 * notches);
        return true;
    }
    // The right button on Start runs the selected block; on the Helpers button it goes back.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton &&
        pages_[ProgrammingPage]) {
        for (const auto &[command, action] :
             {std::pair<TMainCommand, void (TMainForm::*)()>{TMainCommand::Start, &TMainForm::RunSelectedBlock},
              {TMainCommand::HelpersList, &TMainForm::HelpersButtonRightClick}})
            for (QAbstractButton *b : pages_[ProgrammingPage]->Buttons(command))
                if (watched == b && b->isEnabled()) {
                    (this->*action)();
                    return true;
                }
    }
    if (event->type() == QEvent::Hide && watched->isWidgetType())
        KeysBackAfterHide(static_cast<QWidget *>(watched));
    // A key goes first to the focus widget (the window itself when none has the focus); the
    // window previews it there, once.
    const QWidget *first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (event->type() == QEvent::KeyPress && PressHelpButtonOnF1(watched, static_cast<QKeyEvent *>(event)))
        return true;
    // Text typed into an edit of the window (other than the scene number, whose keys the table
    // knows) stays the edit's.
    const bool textEdit = qobject_cast<const QLineEdit *>(first) && first->objectName() != QLatin1String("SceneNumberEdit");
    if (event->type() == QEvent::KeyPress && watched == first && first->window() == this && !textEdit) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Esc gives up a "polecenie" pick: the palette and the Commands button come back.
        if (key->key() == Qt::Key_Escape && CommandPalette().PickMode && !PaletteDropDownShown() &&
            !TIconDragForm::Active()) {
            CancelPendingEdit();
            return true;
        }
        if (!key->isAutoRepeat() || key->key() != Qt::Key_Control)
            return FormKeyDown(key->key(), key->modifiers());
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tamrie
