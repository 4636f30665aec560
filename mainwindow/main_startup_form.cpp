// The main window's start-up: the command line, the window's place and size from the settings,
// the program and scene opened at start, and the resources, banks and pictures set up in the
// order the later steps rely on.
#include "mainwindow/main_form.h"
#include "core/help_window.h"

#include <QDir>
#include <climits>
#include <optional>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "core/document.h"
#include "core/icon_name_table.h"
#include "core/named_icon_bank.h"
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
#include "core/ui_text.h"
#include "editor/program_edit.h"
#include "editor/value_icon_dialog.h"
#include "editor/value_rename.h"
#include "mainwindow/item_bank_window.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/scene_pages.h"
#include "editor/program_view_widget.h"
#include "interpreter/run_messages.h"
#include "language/exp_tree.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"

namespace tamrie {

namespace {

QSize ScreenSize()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->geometry().size();
    return {800, 600};
}

// A stored path from the settings, made absolute.
QString AbsoluteStored(const ShortString &path)
{
    const QString mapped = MapStoredPath(path);
    return QFileInfo(mapped).isRelative() ? QDir::current().absoluteFilePath(mapped) : mapped;
}

// Every POSIX path lies on an existing "drive"; a Windows drive letter stands for the root.
bool DriveOfPathExists(const QString &path)
{
    if (path.size() >= 2 && path[1] == QLatin1Char(':'))
        return DirectoryExists(DriveRoot());
    return true;
}

// The message of a start that opens no program, in the error file (the run's first message
// replaces it). An error file that cannot be written leaves the start as it is.
void WriteStartMessage(const QString &text)
{
    try {
        ErrorFileWriterSlot::get().WriteErrorFile(EncodeCodePage(text), 1);
    } catch (const std::exception &) {
    }
}

} // namespace

TCommandLine ParseCommandLine(const QStringList &arguments)
{
    TCommandLine line;
    const QString first = arguments.value(0);
    if (!first.isEmpty() && first.toUpper() != QLatin1String("/C"))
        line.File = first;
    line.RunAtStart = arguments.value(1).left(2).toUpper() == QLatin1String("/R");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != QLatin1String("/E"))
            continue;
        line.Unattended = true;
        if (!arguments.value(i + 1).isEmpty()) {
            line.ErrorFileName = arguments.value(i + 1);
            line.StampFileName = arguments.value(i + 2);
        }
    }
    return line;
}

namespace {

// A place worked out in 64 bits, back in the window system's int range.
int WindowCoordinate(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// The thumbnail rectangle is taken only when it is more than 10 pixels each way.
bool ThumbnailRectIsReal(const TMainPlacement &p)
{
    return int64_t{p.ThumbnailLeft} + 10 < p.ThumbnailRight && int64_t{p.ThumbnailTop} + 10 < p.ThumbnailBottom;
}

} // namespace

TMainPlacement ReadMainPlacement(const TIniFile &file, int screenWidth, int screenHeight)
{
    TMainPlacement p;
    p.Page = file.ReadInteger("TAMRIE", "Page", 0);
    if (p.Page < BuildingPage || p.Page > ProgrammingPage)
        p.Page = BuildingPage;
    // Worked out in 64 bits: any 32-bit value the file holds stays in range. A size below 0 is
    // no size: it counts as 0, as the window takes it.
    const int64_t sw = screenWidth, sh = screenHeight;
    const int64_t width = std::clamp<int64_t>(file.ReadInteger("TAMRIE", "Width", 642), 0, std::max<int64_t>(0, sw));
    const int64_t height =
        std::clamp<int64_t>(file.ReadInteger("TAMRIE", "Height", 453), 0, std::max<int64_t>(0, sh - 20));
    int64_t left = file.ReadInteger("TAMRIE", "Left", static_cast<int>((sw - width) / 2));
    left = std::clamp<int64_t>(left, 30 - width, std::max<int64_t>(30 - width, sw - 30));
    int64_t top = file.ReadInteger("TAMRIE", "Top", static_cast<int>((sh - height - 20) / 2));
    top = std::clamp<int64_t>(top, 0, std::max<int64_t>(0, sh - 50));
    p.Width = WindowCoordinate(width);
    p.Height = WindowCoordinate(height);
    p.Left = WindowCoordinate(left);
    p.Top = WindowCoordinate(top);
    p.Maximized = file.ReadBool("TAMRIE", "Maximized", false);
    p.CommandPanelLevel = std::clamp(file.ReadInteger("TAMRIE", "CommandPanelLevel", 0), 0, 2);
    const int rows = file.ReadInteger("TAMRIE", "CommandPanelHeight", -1);
    if (rows < 0) {
        p.CommandPanelLevel = 0;
        p.CommandPanelRows = 2;
    } else {
        p.CommandPanelRows = rows;
    }
    return p;
}

void CorrectThumbnailRect(TMainPlacement &p, int screenWidth, int screenHeight)
{
    if (!ThumbnailRectIsReal(p))
        return;
    // Worked out in 64 bits, as the main window's place: the moves of a rectangle from one end
    // of the 32-bit range to the other stay in range, and a rectangle wider than the range
    // keeps the range's end.
    int64_t left = p.ThumbnailLeft, top = p.ThumbnailTop, right = p.ThumbnailRight, bottom = p.ThumbnailBottom;
    if (right >= screenWidth) {
        const int64_t shift = right - screenWidth;
        left -= shift;
        right -= shift;
    }
    if (bottom >= screenHeight) {
        const int64_t shift = bottom - screenHeight;
        top -= shift;
        bottom -= shift;
    }
    if (left < 0) {
        right -= left;
        left = 0;
    }
    if (top < 0) {
        bottom -= top;
        top = 0;
    }
    p.ThumbnailLeft = WindowCoordinate(left);
    p.ThumbnailTop = WindowCoordinate(top);
    p.ThumbnailRight = WindowCoordinate(right);
    p.ThumbnailBottom = WindowCoordinate(bottom);
}

void TMainForm::CreateRenameUndo() { RenameUndoCreate(); }

void TMainForm::ConnectValueIconDialog()
{
    InstallValueIconDialog();
    TValueIconForm::ChooseIcon() = [](int tag) { return ItemBankForm().Choose(tag, true, false); };
    TItemBankForm::EditVariableDefinition() = [](int negativeCode) { EditVariableDefinition(negativeCode); };
}

void TMainForm::InitializeMainWindow(const QStringList &arguments, const TIniFile *settingsFile)
{
    // 1.
    initialising_ = true;
    NamedIconBanks().KeepStartPictures = true;
    // The picture editor's two settings have their defaults since TPaintBinding was made.
    // 2. This platform's windows have no system menu to take a Start item.
    // 3. The about box takes its place when it is shown as the splash (ShowAboutSplash).
    std::optional<TIniFile> own;
    const TIniFile &file = settingsFile ? *settingsFile : own.emplace(SettingsPath());
    UiTextBase = 2000;
    SceneState().SceneNumber = 0;
    // 4.
    const QSize screen = ScreenSize();
    place_ = ReadMainPlacement(file, screen.width(), screen.height());
    SetPage(place_.Page);
    resize(place_.Width, place_.Height);
    move(place_.Left, place_.Top);
    SetProgramPanelCursor(place_.CommandPanelLevel);
    SelectPaletteIconSet(place_.CommandPanelLevel);
    SceneState().SceneName.clear();
    Document().ProgramName.clear();
    bool sceneMayOpen = true;
    bool programMayOpen = true;
    // 5.
    const TCommandLine line = ParseCommandLine(arguments);
    // Why the name on the command line opens no program, for the error file of an unattended
    // start, which nobody watches.
    QString startRefusal;
    if (!line.File.isEmpty()) {
        QString path = ToQString(RealFileName(ToShortString(MapStoredPath(line.File))));
        path = QDir::current().absoluteFilePath(path);
        QString programPath;
        if (ResolveProjectPackage(path, programPath, true, &startRefusal) && !programPath.isEmpty()) {
            sceneMayOpen = programMayOpen = DriveOfPathExists(programPath);
            if (programMayOpen) {
                const ShortString stored = ToShortString(programPath);
                SetSceneFileName(stored.view());
                SetProgramPath(stored);
            }
            if (!Document().ProgramName.empty())
                SetPage(ProgrammingPage);
            if (!SceneState().SceneName.empty() && QFileInfo(programPath).suffix().toUpper().startsWith(QLatin1Char('S')))
                SetPage(BuildingPage);
        }
    }
    runAtStart_ = line.RunAtStart;
    if (line.Unattended) {
        RunFlags().UnattendedMode = true;
        UnattendedState().ErrorFileName = EncodeCodePage(line.ErrorFileName);
        UnattendedState().StampFileName = EncodeCodePage(line.StampFileName);
        if (!startRefusal.isEmpty())
            WriteStartMessage(startRefusal);
    }
    // 6. SetUpMainResources
    {
        TSettings &settings = Settings();
        ReadSettings(settings, file, ProgramFolderShort());
        BuildUserFontsMenu();
        ShowPositionPanel(settings.ShowPosition);
        LoadCharacterSheet();
        CreateSmallFonts();
        CreateIconNameTable(Document().IconNames);
        // No item of the program view's pop-up menus depends on a "/C" start.
        ConnectPaintSaveSequence();
        // The Conjuring page's current-item button draws its default picture when it needs it
        // (TScenePages::SetCurrentItemGlyph); the second command sheet comes with the command
        // banks (step 17).
        CreateRenameUndo();
        ConnectValueIconDialog();
        InitInlineEditState();
        // The item-bank and conjure panels got their handlers in BuildScenePages. The undo and
        // macro stores are part of the program editor's state and exist with it.
        CreateExpTreeRegistry();
        // The text output's defaults are the first values of its state (TTextOutputState).
    }
    // 7.
    const bool autoOpen = Settings().AutoOpenLast;
    if (SceneState().SceneName.empty() && sceneMayOpen && autoOpen) {
        const ShortString scene = file.ReadShortString("TAMRIE", "Scene", ShortString());
        if (!scene.empty() && DriveOfPathExists(ToQString(scene)))
            SetSceneFileName(ToShortString(AbsoluteStored(scene)).view());
    }
    if (Document().ProgramName.empty() && programMayOpen) {
        if (autoOpen) {
            const ShortString program = file.ReadShortString("TAMRIE", "Program", ShortString());
            programMayOpen = !program.empty() && DriveOfPathExists(ToQString(program));
            if (programMayOpen)
                SetProgramPath(ToShortString(AbsoluteStored(program)));
            programTop_ = file.ReadInteger("TAMRIE", "ProgramTop", 0);
            programLeft_ = file.ReadInteger("TAMRIE", "ProgramLeft", 0);
        } else {
            SetProgramPath(ShortString());
        }
    }
    // 8.
    ReadPaintPlacement(file);
    SceneState().SceneModified = false;
    UpdateCaption();
    // 9. - 11. Cursors are read from the resources when first shown (LoadCursorPicture); the
    // Programming page's layouts fit the program view and its scroll bars to their panel.
    ResetConjureState();
    RunFlags().RunActive = false;
    // 12. The help file: it names our own pages, shipped with its keyword index beside them.
    helpFile_ = ProgramFolder() + QStringLiteral("resources/help/TAMRIE.CHM");
    HelpBinding().SetHelpFile(helpFile_);
    // The help stands beside the window, or over its lower part: the page's toolbar stays in
    // sight.
    HelpBinding().SetMainWindow(this, [this] {
        const QWidget *toolbar = pages_[static_cast<size_t>(place_.Page)]->Toolbar();
        return toolbar->mapToGlobal(QPoint(0, toolbar->height())).y() - 1;
    });
    // 13. - 15.
    ProgramBuffer().clear();
    ResetProgramViewScroll();
    ResetBankTables();
    CreateSceneImages();
    SetBusyCursor(true);
    // 16.
    SceneState().SceneRecord = TSceneRecord();
    if (sceneMayOpen && !SceneState().SceneName.empty()) {
        const TSceneState &st = SceneState();
        LoadScene(SceneFilePath(st.SceneFolder.view(), st.SceneName.view(), st.SceneNumber).view());
    }
    // 17.
    LoadCommandBankSlots();
    if (place_.CommandPanelLevel == 2)
        place_.CommandPanelLevel = 1;
    // 18.
    DrawCommandPalette();
    SetCommandPaletteRows(place_.CommandPanelRows);
    EnableLevelItems(place_.CommandPanelLevel);
    TickSoundEffects(soundEffects_);
    // 19.
    TextTableReset();
    tamrie::InitProgramEditorState();
    // The shade patterns are read on first use (ShadeBitmaps).
    // 20.
    // A program that cannot be read is a new program of that name, a file that is no program an
    // empty program, one read in part an unnamed program (TellCutProgram): an unattended start
    // says each, as nobody sees the program.
    TProgramLoadNotes loadNotes;
    if (programMayOpen && !Document().ProgramName.empty()) {
        const QString name = FileNamePart(ToQString(ProgramFilePath()));
        QString told;
        if (!LoadProgram(&loadNotes))
            told = ToQString(GetUiText(3138)).replace(QStringLiteral("%s"), name);
        else if (loadNotes.NotAProgram)
            told = ToQString(GetUiText(3175)).replace(QStringLiteral("%s"), name);
        else
            told = TellCutProgram(loadNotes);
        if (line.Unattended && !told.isEmpty())
            WriteStartMessage(told);
    }
    SetBusyCursor(false);
    // 21.
    startedToRun_ = runAtStart_;
    Settings().SkipSettingsOnHide = startedToRun_;
    if (startedToRun_)
        CloseAboutSplash();
    // 22.
    FormResize();
    ApplyPageMenus();
    EditorServices().SetCurrentItemGlyph(-1);
    CreateCommandPalette();
    EnableSceneDrawing();
    EditorServices().RepaintProgramView();
    RedrawScene();
    SetProgramModified(loadNotes.Cut());
    NamedIconBanks().KeepStartPictures = false;
    initialising_ = false;
}

void TMainForm::BuildUserFontsMenu()
{
    const TFontList &fonts = Settings().FontList;
    EditorServices().AddFontMenuItem(-2, ShortString());
    int entries = 1;
    for (int i = 0; i < 20; ++i) {
        if (fonts[i].empty())
            continue;
        EditorServices().AddFontMenuItem(i + 1, fonts[i]);
        ++entries;
    }
    if (entries < 20)
        EditorServices().AddFontMenuItem(-1, ShortString());
}

void TMainForm::ReadPaintPlacement(const TIniFile &file)
{
    // The picture editor component's own values are the defaults.
    TakePaintDialogPlacement();
    place_.ThumbnailLeft = file.ReadInteger("Paint", "ThumbnailLeft", place_.ThumbnailLeft);
    place_.ThumbnailTop = file.ReadInteger("Paint", "ThumbnailTop", place_.ThumbnailTop);
    place_.ThumbnailRight = file.ReadInteger("Paint", "ThumbnailRight", place_.ThumbnailRight);
    place_.ThumbnailBottom = file.ReadInteger("Paint", "ThumbnailBottom", place_.ThumbnailBottom);
    const QSize screen = ScreenSize();
    CorrectThumbnailRect(place_, screen.width(), screen.height());
    place_.AnimatorLeft = file.ReadInteger("Paint", "AnimatorLeft", place_.AnimatorLeft);
    place_.AnimatorTop = file.ReadInteger("Paint", "AnimatorTop", place_.AnimatorTop);
    if (ThumbnailRectIsReal(place_))
        paintBinding_->PaintDialog.ActualSizeBounds =
            QRect(place_.ThumbnailLeft, place_.ThumbnailTop, place_.ThumbnailRight - place_.ThumbnailLeft,
                  place_.ThumbnailBottom - place_.ThumbnailTop);
    paintBinding_->PaintDialog.AnimatorOrigin = QPoint(place_.AnimatorLeft, place_.AnimatorTop);
}

void TMainForm::ResetProgramViewScroll()
{
    ProgramViewState().resetForClose();
    EditorServices().UpdateProgramScrollBars();
}

void TMainForm::LoadCommandBankSlots() { CommandBankPictures(); }

} // namespace tamrie
