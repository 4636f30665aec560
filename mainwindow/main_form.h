// The main window: its start-up in the fixed order every start runs, the command line, its
// keys of the settings file, the close questions and shutdown, the hand-over receiver of a
// second copy and the deferred run of "/R". The work pages, menus, command palette and scene
// view come later; their places in the start-up are the named hooks below, called in order.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <memory>

#include "core/interfaces/main_window_services.h"
#include "editor/inplace_edit.h"
#include "mainwindow/main_editor_services.h"
#include "mainwindow/run_program.h"
#include "mainwindow/single_instance.h"
#include "platform/short_string.h"

class QStackedWidget;

namespace tamrie {

class TIniFile;
class TValueBoxInlineEditor;

// What the command line asks for (the arguments after the program's name).
struct TCommandLine {
    QString File;           // the first argument, unless it is empty or "/C"
    bool RunAtStart = false;   // the second argument begins with "/R" (any case)
    bool Unattended = false;   // some argument is "/E" (exact case)
    QString ErrorFileName;     // the argument after "/E"
    QString StampFileName;     // the one after that
};
TCommandLine ParseCommandLine(const QStringList &arguments);

// Pages of the main window.
inline constexpr int BuildingPage = 0;
inline constexpr int ConjuringPage = 1;
inline constexpr int ProgrammingPage = 2;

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
    // FormCreate: the recent-files list from the settings file.
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    void InitializeMainWindow(const QStringList &arguments);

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

    int Page() const { return place_.Page; }
    void SetPage(int page);
    const TMainPlacement &Placement() const { return place_; }
    bool RunAtStart() const { return runAtStart_; }
    bool StartedToRun() const { return startedToRun_; }
    const QString &HelpFile() const { return helpFile_; }
    QTimer &HousekeepingTimer() { return housekeeping_; }
    // The character's sounds: the option of the window and the switch of the sounds player.
    void SetSoundEffects(bool on);
    bool SoundEffects() const { return soundEffects_; }
    // The box of the in-place edits, over the Programming page until the program view exists.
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
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Hooks of later windows, in the order the start-up calls them.
    void FillPaintSettingsDefaults() {}
    void AddStartToSystemMenu(const ShortString &text) { (void)text; }
    void PlaceAboutBox() {}
    void SetProgramPanelCursor(int level) { (void)level; }
    void SelectPaletteIconSet(int level) { (void)level; }
    void BuildUserFontsMenu();
    void ShowPositionPanel(bool shown) { (void)shown; }
    void LoadCharacterSheet() {}
    void CreateSmallFonts() {}
    void ShowStartMenuItems(bool shown) { (void)shown; }
    void ConnectPaintSaveSequence() {}
    void LoadDefaultObjectPicture() {}
    void CreateRenameUndo() {}
    void SetUpBankPanels() {}
    void CreateUndoAndMacros() {}
    void SetUpTextOutputDefaults() {}
    void ReadPaintPlacement(const TIniFile &file);
    void LoadScreenCursors() {}
    void ApplyMainFormTexts() {}
    void AlignProgramView() {}
    void ResetConjureState() {}
    void ResetProgramViewScroll() {}
    void CreateSceneImages() {}
    void LoadCommandBankSlots();
    void DrawCommandPalette() {}
    void SetCommandPaletteRows(int rows) { (void)rows; }
    void EnableLevelItems(int level) { (void)level; }
    void TickSoundEffects(bool on) { (void)on; }
    void InitInlineEdit() { InitInlineEditState(); }
    void InitProgramEditorState() {}
    void LoadShadeBitmaps() {}
    void CloseAboutSplash() {}
    void ApplyPageMenus() {}
    void CreateCommandPalette() {}
    void EnableSceneDrawing() {}
    // FormShow
    void EnableSaveItems() {}
    void HideOnlineMenus() {}
    void LayOutPages() {}
    void ScrollProgramViewTo(int column, int row);
    // FormCloseQuery
    void CancelPendingEdit();

    void FreeMainResources();
    void ProcessHandOverQueue();
    void WritePlacement(TIniFile &file);
    void WritePaintPlacement(TIniFile &file);

    QStackedWidget *pages_ = nullptr;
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

    TInlineEditCommandHooks commandHooks_;
    TMainEditorServices editorServices_;
    std::unique_ptr<TValueBoxInlineEditor> inlineBox_;
};

} // namespace tamrie
