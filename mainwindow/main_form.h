// The main window: its start-up in the fixed order every start runs, the command line, its
// keys of the settings file, the close questions and shutdown, the hand-over receiver of a
// second copy and the deferred run of "/R"; the three work pages with their menus, toolbars,
// captions, hints and keys. The command palette, the program view and the scene drawing are
// windows of their own; the start-up reaches them through the named hooks below, called in
// order.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <array>
#include <deque>
#include <functional>
#include <memory>

#include "core/interfaces/main_window_services.h"
#include "core/panel_pager_widget.h"
#include "core/scene_file.h"
#include "editor/inplace_edit.h"
#include "mainwindow/main_editor_services.h"
#include "mainwindow/main_form_model.h"
#include "mainwindow/main_menu_model.h"
#include "mainwindow/paint_binding.h"
#include "mainwindow/run_program.h"
#include "mainwindow/single_instance.h"
#include "platform/short_string.h"

class QAction;
class QLabel;

namespace tamrie {

class TIniFile;
class TInlineEditHooks;
class TProgramFileHooks;
class TMainMenus;
class TCommandPaletteDropDown;
class TCommandPaletteWidget;
class TColorChoiceForm;
class TCommandPickerForm;
class TFindReplaceForm;
class THelpersForm;
class THelperPropertiesForm;
class TProgramStatisticsForm;
class TElementMenusWidget;
class TProgramViewMenus;
class TPaletteHandleWidget;
class TProgramDragger;
class TProgramPrintForm;
class TResourceTableForm;
class TProgramViewWidget;
class TScenePages;
class TMainPageWidget;
class TValueBoxInlineEditor;
class TValueFormatForm;
struct TDropFollowUp;

// What the scene operations ask of the Building and Conjuring pages: the number edit and the
// Save items follow the scene.
class TMainSceneWindow final : public TSceneWindow {
public:
    std::function<void()> OnBuildingPage;
    std::function<void(const ShortString &)> OnSceneNumber;
    std::function<void(bool)> OnModified;
    void ShowBuildingPageIfProgramming() override
    {
        if (OnBuildingPage)
            OnBuildingPage();
    }
    void ShowSceneNumber(const ShortString &twoDigits) override
    {
        if (OnSceneNumber)
            OnSceneNumber(twoDigits);
    }
    void SceneModifiedChanged(bool modified) override
    {
        if (OnModified)
            OnModified(modified);
    }
    std::function<void()> OnRedraw;
    std::function<void()> OnCaptions;
    std::function<void(const ShortString &)> OnWriteFailed;
    void RedrawScene() override
    {
        if (OnRedraw)
            OnRedraw();
    }
    void RefreshSceneButtonCaptions() override
    {
        if (OnCaptions)
            OnCaptions();
    }
    void ReportSceneWriteFailed(const ShortString &path) override
    {
        if (OnWriteFailed)
            OnWriteFailed(path);
    }
};

// What the command line asks for (the arguments after the program's name).
struct TCommandLine {
    QString File;           // the first argument, unless it is empty or "/C"
    bool RunAtStart = false;   // the second argument begins with "/R" (any case)
    bool Unattended = false;   // some argument is "/E" (exact case)
    QString ErrorFileName;     // the argument after "/E"
    QString StampFileName;     // the one after that
};
TCommandLine ParseCommandLine(const QStringList &arguments);

// The window's settings as read and written (TAMRIE and Paint keys).
struct TMainPlacement {
    int Page = BuildingPage;
    int Left = 0, Top = 0, Width = 642, Height = 453;
    bool Maximized = false;
    int CommandPanelLevel = 0; // 0 Beginner, 1 Advanced
    int CommandPanelRows = 2;
    int ThumbnailLeft = 0, ThumbnailTop = 0, ThumbnailRight = 0, ThumbnailBottom = 0;
    int AnimatorLeft = 0, AnimatorTop = 0;
};

// Placement read from the file for a screen of the given size (the limits of the start-up).
TMainPlacement ReadMainPlacement(const TIniFile &file, int screenWidth, int screenHeight);
// The thumbnail rectangle as the start-up corrects it; unchanged when too small to be real.
void CorrectThumbnailRect(TMainPlacement &place, int screenWidth, int screenHeight);

class TMainForm : public QMainWindow, public TMainWindowServices, public TRunProgramCalls {
public:
    // FormCreate: the recent-files list from the settings file. The start passes the settings
    // file it has read; without it the file is read here.
    explicit TMainForm(QWidget *parent = nullptr, const TIniFile *settingsFile = nullptr);
    ~TMainForm() override;

    void InitializeMainWindow(const QStringList &arguments, const TIniFile *settingsFile = nullptr);

    // The window's events.
    void FormShow();
    void FormActivate();
    void FormResize();
    bool FormCloseQuery();
    void FormHide();
    void FormDestroy();
    void ExitClick();

    // The hand-over receiver: one packet of a second copy.
    void ApplicationMessage(const THandOverPacket &packet);
    // Every 300 ms while the window is visible.
    void HousekeepingTimerTick();
    // The application lost or got back the focus: the value preview over the resource table
    // hides meanwhile, and the table (or its area editor) takes the focus again.
    void ApplicationDeactivate();
    void ApplicationActivate();

    int Page() const { return place_.Page; }
    // Shows a page without its vetoes (the start-up, the close questions).
    void SetPage(int page);
    // The person's page change: refused while the find window is open; false when refused.
    bool ChangePage(int page);
    // Asked before every change that the person makes.
    void PageSwitcherChange(int newPage, bool &allowChange);
    // After every page change: the page's menus, caption, hint and scene.
    void ApplyPageMenus();
    // The Beginner (0) or Advanced (1) level of the Programming page.
    void ProgrammingModeClick(int level);
    // The key preview of the window; true when the key was consumed.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The Programming page's menus around a run, and the window minimised for it when asked.
    void SetRunMenuState(bool enabled);
    void ContextHelpClick();
    void HelpContentsClick();
    void TutorialClick();
    void AboutClick();
    void EnvironmentClick();
    TMainMenus &Menus() { return *menus_; }
    TMainPageWidget &PageWidget(int page) { return *pages_[static_cast<size_t>(page)]; }
    // The hint shown last (the dispatcher's input) and the status bar's position panel.
    const QString &CurrentHint() const { return hint_; }
    void ShowHint(const QString &hint);
    QLabel *PositionPanel() const { return positionPanel_; }
    const TMainPlacement &Placement() const { return place_; }
    bool RunAtStart() const { return runAtStart_; }
    bool StartedToRun() const { return startedToRun_; }
    const QString &HelpFile() const { return helpFile_; }
    QTimer &HousekeepingTimer() { return housekeeping_; }
    // The character's sounds: the option of the window and the switch of the sounds player.
    void SetSoundEffects(bool on);
    bool SoundEffects() const { return soundEffects_; }
    // The Building and Conjuring pages at work.
    TScenePages &ScenePages() { return *scenePages_; }
    // The Building page's scene-editing mode (see switcherTag_) and the last cell of the edited
    // argument.
    void SetSceneEditingMode(int argumentStart, int argumentEnd);
    // The box of the in-place edits, over the Programming page's program panel.
    TValueBoxInlineEditor &InlineEditBox() { return *inlineBox_; }

    // TMainWindowServices
    void UpdateCaption() override;
    void ShowHintInStatusBar() override;
    void SetStatusText(const ShortString &text) override;
    void SetBusyCursor(bool busy) override;
    void ShowProgrammingPage() override;
    void AddRecentFile(const ShortString &path) override;
    int RunSaveChangesForm(const ShortString &line1, const ShortString &line2, bool withCancel, bool forced) override;

    // TRunProgramCalls
    void HideToolWindows() override;
    void OpenProject(const ShortString &path) override;
    bool RunOnceMode() const override { return startedToRun_; }
    void CloseMainWindow() override;
    void RedrawScene() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The steps of the start-up, in the order it calls them.
    void SetProgramPanelCursor(int level);
    void SelectPaletteIconSet(int level);
    void BuildUserFontsMenu();
    void ShowPositionPanel(bool shown);
    void LoadCharacterSheet();
    void CreateSmallFonts();
    void ConnectPaintSaveSequence();
    // The animator's result for the statement the picture editor was opened from.
    void PaintSaveSequence(const ShortString &fileName, const TSequence &sequence);
    // "Ed&ytuj..." and F2 on a command that refers to a scene, a bank, a picture or an animation.
    void EditCommandElement(int32_t index);
    // "&Pokaż", F4 and Space on a command that refers to a picture, scene, bank, area, sound,
    // music, CD track, video or helper.
    void PreviewCommandElement(int32_t index);
    void CreateRenameUndo();
    // The value icon dialog for the editor's icon commands, picking its icons in the item
    // window, and the item window's right click on a value icon.
    void ConnectValueIconDialog();
    void ReadPaintPlacement(const TIniFile &file);
    void ResetConjureState();
    void ResetProgramViewScroll();
    void CreateSceneImages();
    void LoadCommandBankSlots();
    void DrawCommandPalette();
    void SetCommandPaletteRows(int rows);
    void EnableLevelItems(int level);
    void TickSoundEffects(bool on);
    void CloseAboutSplash();
    void CreateCommandPalette();
    void EnableSceneDrawing();
    // FormShow
    void EnableSaveItems();
    void HideOnlineMenus();
    void LayOutPages();
    void ScrollProgramViewTo(int column, int row);
    // FormCloseQuery
    void CancelPendingEdit();

    void FreeMainResources();
    // The Draw items and buttons: the picture editor, at the bank opened last, on the
    // program's banks (every Edit menu's item, the Programming page's button) or the scene's
    // (the Building and Conjuring buttons).
    void DrawBankClick(bool menuItem);
    void BuildPages();
    void BuildScenePages();
    // The scene commands of the Building and Conjuring pages; false for any other command.
    bool HandleSceneCommand(TMainCommand command);
    void UseSceneClick(bool use);
    void HandleCommand(TMainCommand command, QAction *action);
    void SetCommandEnabled(TMainCommand command, bool enabled);
    void RefreshModeMarks();
    void ShowBuildingButtons();
    void SortValueIcons(bool byName);
    bool FindReplaceVisible() const;
    void ProcessHandOverQueue();
    void WritePlacement(TIniFile &file);
    void WritePaintPlacement(TIniFile &file);
    // The picture editor's thumbnail and animator places as its dialog holds them now.
    void TakePaintDialogPlacement();

    TPanelPager pager_;
    std::array<TMainPageWidget *, 3> pages_{};
    TMainMenus *menus_ = nullptr;
    QLabel *positionPanel_ = nullptr;
    QString hint_;
    // The pager asks PageSwitcherChange only for the person's changes.
    bool vetoesActive_ = false;
    // The Building page's scene-editing mode: the program position of the scene number being
    // edited (>= 0), -2 for a scene chosen from the Programming page, -1 none.
    int switcherTag_ = -1;
    Qt::WindowStates stateBeforeRun_ = Qt::WindowNoState;
    TMainPlacement place_;
    bool initialising_ = false;
    bool runAtStart_ = false;
    bool startedToRun_ = false;
    bool closingConfirmed_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    bool shownOnce_ = false;
    bool soundEffects_ = false;
    int programTop_ = -1, programLeft_ = -1;
    QString helpFile_;
    QTimer housekeeping_;

    THandOverReceiver receiver_;
    std::deque<THandOverPacket> handOverQueue_;
    bool handOverBusy_ = false;
    // Whether the housekeeping tick has refreshed the edit items since the run began.
    bool editItemsRefreshedInRun_ = false;

    TInlineEditCommandHooks commandHooks_;
    TMainEditorServices editorServices_;
    std::unique_ptr<TPaintBinding> paintBinding_;
    TMainSceneWindow sceneWindow_;
    std::unique_ptr<TValueBoxInlineEditor> inlineBox_;
    TProgramViewWidget *programView_ = nullptr;
    std::unique_ptr<TScenePages> scenePages_;
    int sceneArgumentEnd_ = -1;

    // The program view on the Programming page, with its Edit items.
    void BuildProgramView();
    // True when the item is one of the editor's Edit commands (then it has been carried out).
    bool RunEditItem(TMainCommand item);
    void RefreshEditItems();
    // A menu of the page opens: a pending edit ends and an armed block selection is disarmed,
    // then the items are refreshed.
    void ProgrammingMenuOpens();

    // Dragging, the program clipboard and the command palette of the Programming page.
    void BuildProgramEditing();
    // The program view's pop-up menus and the colour choice dialog.
    void BuildElementMenus();
    bool RunClipboardItem(TMainCommand item);
    void RefreshClipboardItems(bool idle);
    bool PaletteDropDownShown() const;
    // The drop-down opens over the palette with the Commands button down (nothing during a
    // run); the find and helper windows hide meanwhile.
    void ShowCommandPalette();
    // The item window on a bank (its tag as the window takes it); the icon chosen there
    // follows the pointer into the program.
    void ShowBankClick(int tag);
    // What a drop leaves for the main window's dialogs and editors.
    void CarryOutDropFollowUp(const TDropFollowUp &followUp);
    TValueFormatForm &FormatForm();
    QPointer<TValueFormatForm> formatForm_;
    // The palette's rows before a "polecenie" pick grew it; -1 while none runs.
    int pickRows_ = -1;
    void ItemsButtonClick();
    void KeysButtonClick();
    // The helpers window with no place to insert at; its right click goes back as Back does.
    void HelpersButtonClick();
    void HelpersButtonRightClick();
    void BackButtonClick();
    // Start's right button and Alt+F9: the selected block runs.
    void RunSelectedBlock();
    // Back shown while there is a row to go back to; Commands and the run of a block by their
    // rules.
    void RefreshToolbarButtons();
    void UninstallEditingHooks();
    // What the in-place edit and the program file ask of the editor's windows.
    std::unique_ptr<TInlineEditHooks> inlineHooks_;
    std::unique_ptr<TProgramFileHooks> fileHooks_;
    TProgramDragger *dragger_ = nullptr;
    TCommandPaletteWidget *palette_ = nullptr;
    TPaletteHandleWidget *paletteHandle_ = nullptr;
    TCommandPaletteDropDown *dropDown_ = nullptr;
    TCommandPickerForm *picker_ = nullptr;
    TElementMenusWidget *elementMenus_ = nullptr;
    TProgramViewMenus *viewMenus_ = nullptr;
    TColorChoiceForm *colorChoice_ = nullptr;

    // The find and replace window and the statistics dialog of the Programming page.
    void BuildFindWindows();
    bool RunFindItem(TMainCommand item);
    // "Znajdź..." of the element and selection menus: the search starts at the selection's
    // start, or at the element clicked when nothing is selected.
    void FindFromElementMenu(int32_t index);
    TFindReplaceForm *find_ = nullptr;
    TProgramStatisticsForm *statistics_ = nullptr;
    THelpersForm *helpers_ = nullptr;
    THelperPropertiesForm *helperProperties_ = nullptr;

    // The resource table and print dialogs of the Programming page, made on first use.
    void ResourceTableClick();
    void PrintProgramClick(bool whole);
    // The block print item needs a block.
    void RefreshPrintItems(bool idle);
    TResourceTableForm *resourceTable_ = nullptr;
    TProgramPrintForm *printForm_ = nullptr;

public:
    // The end of a "polecenie" pick: the palette's rows and the Commands button as before.
    void EndPalettePickRows();
    THelpersForm *HelpersForm() const { return helpers_; }
    THelperPropertiesForm *HelperPropertiesForm() const { return helperProperties_; }
    TFindReplaceForm *FindReplaceForm() const { return find_; }
    TProgramStatisticsForm *StatisticsForm() const { return statistics_; }
    TResourceTableForm &ResourceTableDialog();
    TProgramPrintForm &PrintDialog();
    TCommandPaletteWidget *Palette() const { return palette_; }
    TCommandPaletteDropDown *PaletteDropDown() const { return dropDown_; }
    TCommandPickerForm *CommandPicker() const { return picker_; }
    TProgramDragger *Dragger() const { return dragger_; }
    TElementMenusWidget *ElementMenus() const { return elementMenus_; }
    TColorChoiceForm *ColorChoice() const { return colorChoice_; }
};

} // namespace tamrie
