/*
 * Runs the file commands on the one shared Document and reports through the main window and editor
 * services. Opening goes through CloseProgram, which goes through AskSaveProgram, so a refusal at
 * any step leaves the program loaded. Saving ends in SaveProgram or FinishSaveAs, and both clear
 * the modified flag only after a successful write. That flag is also how AskSaveProgramEx learns
 * whether its save worked. The folder and name in the Document decide where files go, so the order
 * of SetProgramPath and the steps around it matters throughout.
 */
#include "core/project_commands.h"

#include <QDir>
#include <QFileInfo>

#include "core/bank_slots.h"
#include "core/document.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/interfaces/main_window_services.h"
#include "core/run_flags.h"
#include "core/program_file.h"
#include "core/project_package.h"
#include "core/resource_table.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "platform/byte_stream.h"
#include "platform/codepage.h"
#include "platform/app_paths.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace tamrie {

namespace {

QString UiText(int n) { return ToQString(GetUiText(n)); }

// The path without the extension of its file-name part (from the last point).
QString WithoutExtension(const QString &path)
{
    // Only the file-name part is searched, so a point in a folder name does no harm: "a.b/prog"
    // comes back whole, and "a/prog.v2.tpr" gives "a/prog.v2".
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : FolderPart(path) + name.left(dot);
}

// Gives the extension with its point and in capitals, so "prog.tpr" gives ".TPR" and callers
// compare with capitals only. A name without a point gives an empty string.
QString UpperExtension(const QString &path)
{
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// The closing slash is guaranteed, because callers append the program name directly to make a base
// path.
QString NativeProgramFolder()
{
    QString folder = ResolvePath(Document().ProgramFolder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString FileStamp(const QString &path)
{
    return QFileInfo(ResolvePath(path)).lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

// The commands call this before they use the program, so that an open in-place edit is finished
// first.
void CancelEdit() { ProjectCommandHooks().CancelPendingEdit(); }

bool RunActive() { return RunFlags().RunActive; }

// A person can answer a dialog: not the unattended mode, not a host that nobody answers.
bool SomeoneAnswers() { return !RunFlags().UnattendedMode && CurrentHost().Interactive(); }

void ShowStatus(int text, const ShortString &name)
{
    ShortString line = GetUiText(text);
    line += name;
    line += std::string_view("...");
    MainWindowServices().SetStatusText(line);
}

} // namespace

void ClearProgram()
{
    if (RunActive())
        return;
    CancelEdit();
    // Read after CancelEdit, so the selection covers the program as it stands once the edit has
    // ended.
    const uint16_t count = static_cast<uint16_t>(ProgramBuffer().count);
    ProgramViewState().SelectionFrom = 0;
    ProgramViewState().SelectionTo = count;
    EditorServices().SetSelection(0, count);
    EditorServices().DeleteSelectedBlock();
}

bool OpenProject(const ShortString &path)
{
    if (RunActive())
        return false;
    bool result = false;
    // NewScene comes first, and if it is refused CloseProgram is not called. The new path may be
    // set only after both: CloseProgram can still save the old program, and that save must go to
    // the old name.
    if (NewScene() && CloseProgram()) {
        TMainWindowServices &window = MainWindowServices();
        SetProgramPath(path);
        window.SetBusyCursor(true);
        ShowStatus(310, Document().ProgramName);
        TProgramLoadNotes notes;
        // The result is only kept for the caller. A failed load does not stop the scene from being
        // loaded below.
        result = LoadProgram(&notes);
        // Must come before the scene's folder and name are read to build the ".S00" path.
        SetSceneFileName(path.view());
        SceneWindow().ShowSceneNumber("00");
        TSceneState &scene = SceneState();
        ShowStatus(309, scene.SceneName);
        ShortString sceneFile = scene.SceneFolder;
        sceneFile += scene.SceneName;
        sceneFile += std::string_view(".S00");
        LoadScene(sceneFile.view());
        window.ShowHintInStatusBar();
        window.SetBusyCursor(false);
        // Told last, when the cursor is normal again and the scene is loaded, since it may clear
        // the program's name and wait for an answer.
        TellCutProgram(notes);
    }
    // Done after a refusal too, not only after a load.
    EditorServices().ResetRunViewState();
    return result;
}

QString TellCutProgram(const TProgramLoadNotes &notes)
{
    TDocument &doc = Document();
    // The text is made before the name is cleared below, while the path still names the file that
    // was read.
    const QString text = ProgramCutText(notes, FileNamePart(ToQString(ProgramFilePath())));
    // Nobody saves in the unattended mode, and the run names its files after the program: there
    // the program keeps its name and only the text is given.
    if (text.isEmpty() || RunFlags().UnattendedMode)
        return text;
    doc.ProgramName.clear();
    MainWindowServices().UpdateCaption();
    SetProgramModified(true);
    const QString told = text + QLatin1Char('\n') + DecodeCodePage(GetUiTextLong(3176));
    ShowHostMessage(told, UiText(1), TMsgIcon::Warning);
    return told;
}

void OpenProgramDialog()
{
    if (RunActive())
        return;
    CancelEdit();
    const TDocument &doc = Document();
    TFileDialogRequest request;
    request.Title = UiText(304);
    request.Filter = UiText(305);
    request.FilterIndex = 1;
    request.InitialDir = NativeProgramFolder();
    // Suggests the program's own name, else the scene's, else nothing.
    if (!doc.ProgramName.empty())
        request.FileName = ToQString(doc.ProgramName) + QStringLiteral(".tpr");
    else if (!SceneState().SceneName.empty())
        request.FileName = ToQString(SceneState().SceneName) + QStringLiteral(".tpr");
    request.FileMustExist = false;
    const TFileDialogResult chosen = CurrentHost().FileDialog(request);
    if (!chosen.Accepted)
        return;
    QString programPath;
    // An empty program path ends the command just like a failed unpacking, before anything of the
    // current project is closed.
    if (!ResolveProjectPackage(chosen.FileName, programPath, chosen.FilterIndex == 2) || programPath.isEmpty())
        return;
    const ShortString path = ToShortString(programPath);
    MainWindowServices().AddRecentFile(path);
    OpenProject(path);
}

void OpenRecentFile(int index)
{
    std::vector<ShortString> &recent = Settings().RecentFiles;
    if (index < 0 || index >= static_cast<int>(recent.size()))
        return;
    // A copy, not a reference: AddRecentFile changes the list this entry comes from, and the path
    // is needed after OpenProject has run.
    const ShortString path = recent[static_cast<size_t>(index)];
    OpenProject(path);
    MainWindowServices().AddRecentFile(path);
}

void SaveProgram()
{
    if (RunActive() || !ApplicationFlags().ApplicationReady)
        return;
    CancelEdit();
    TDocument &doc = Document();
    // A program of the installed data folder (the tutorial, a shipped example) is not written
    // there, where the next install puts the shipped file back: it is saved as the user's.
    if (doc.ProgramName.empty() || LiesInProgramFolder(ToQString(ProgramFilePath()))) {
        SaveProgramAs();
        return;
    }
    TMainWindowServices &window = MainWindowServices();
    window.SetBusyCursor(true);
    ShowStatus(2979, doc.ProgramName);
    bool saved = false;
    // An exception counts as a failed save, so the busy cursor and the status line are still put
    // back below.
    try {
        saved = SaveProgramFile(ProgramFilePath());
    } catch (const std::exception &) {
        saved = false;
    }
    // The flag stays set after a failed write, and AskSaveProgramEx reads this as not saved.
    if (saved)
        SetProgramModified(false);
    window.SetBusyCursor(false);
    window.SetStatusText(ShortString());
    // The Save-as dialog after a failed save is for a person; without one it would only hide
    // the failure (or wait for ever).
    if (!saved && SomeoneAnswers())
        SaveProgramAs();
}

bool FinishSaveAs(const ShortString &fileName)
{
    // A name whose file-name part is empty (or only an extension) would save a file named
    // ".TPR" alone: refused, the program keeps its name.
    const QString name = FileNamePart(ToQString(fileName));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    TDocument &doc = Document();
    // The old base must be taken before SetProgramPath changes the folder and the name. It is
    // compared with the new one after the save.
    ShortString oldBase = doc.ProgramFolder;
    oldBase += doc.ProgramName;
    SetProgramPath(fileName);
    ShortString newBase = doc.ProgramFolder;
    newBase += doc.ProgramName;
    TMainWindowServices &window = MainWindowServices();
    window.SetBusyCursor(true);
    ShowStatus(2979, doc.ProgramName);
    bool saved = false;
    try {
        saved = SaveProgramFile(ProgramFilePath());
    } catch (const std::exception &) {
        saved = false;
    }
    if (saved) {
        // Only a program that was written becomes a recent file.
        window.AddRecentFile(fileName);
        SetProgramModified(false);
        // Under a new base the pictures and scenes in memory belong to the former project files,
        // so the program's bitmaps are dropped and the scenes loaded again. Saving under the same
        // base keeps them.
        if (oldBase.view() != newBase.view()) {
            FreeBankBitmaps(ProgramBanks());
            LoadProjectScenes();
        }
    }
    window.SetBusyCursor(false);
    window.SetStatusText(ShortString());
    return saved;
}

// Gives each project file a new name by swapping the old base for the new one, and keeps what
// follows the program name. It reads the old folder and name from the Document, so it has to run
// before FinishSaveAs changes them.
bool CopyProjectFilesTo(const QString &chosenName)
{
    const QString newBase = MapStoredPath(WithoutExtension(chosenName));
    const TDocument &doc = Document();
    const QString oldBase = NativeProgramFolder() + ToQString(doc.ProgramName);
    // With the same base, compared without regard to case, each file would be copied onto itself,
    // so there is nothing to do and the save may go on.
    if (QFileInfo(newBase).absoluteFilePath().compare(QFileInfo(oldBase).absoluteFilePath(), Qt::CaseInsensitive) == 0)
        return true;
    const int nameLength = static_cast<int>(ToQString(doc.ProgramName).size());
    for (const QString &file : ListProjectFiles()) {
        if (QFileInfo(file).isDir())
            continue;
        // Cuts the program name off the front. For a program "demo" saved as "new", "demo.S00"
        // leaves ".S00" and becomes "new.S00". The name is measured after decoding, as the file
        // name is, so both count the same characters.
        QString rest = DecodeCodePage(ProjectRelativeName(file)).mid(nameLength);
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString target = newBase + rest;
        if (FileExists(target)) {
            QString text = UiText(3116);
            text.replace(QStringLiteral("%0:s"), FileNamePart(target))
                .replace(QStringLiteral("%1:s"), FileStamp(target))
                .replace(QStringLiteral("%2:s"), FileNamePart(file))
                .replace(QStringLiteral("%3:s"), FileStamp(file));
            TMessageRequest request;
            request.Text = text;
            request.Caption = UiText(3115);
            request.Buttons = TMsgButtons::YesNoCancel;
            request.Icon = TMsgIcon::Error;
            request.Kind = TQuestionKind::FileOperation;
            const TMsgAnswer answer = CurrentHost().Message(request);
            // Cancel ends the whole copy, but files copied before it stay. Any other answer than
            // Yes skips just this file.
            if (answer == TMsgAnswer::Cancel)
                return false;
            if (answer != TMsgAnswer::Yes)
                continue;
            ForceDirectories(FolderPart(target));
            // The read-only attribute is taken off first, as it would block the overwriting.
            if (IsReadOnly(target))
                SetFileAttributes(target, GetFileAttributes(target) & ~faReadOnly);
            CopyFile(file, target, false);
        } else {
            ForceDirectories(FolderPart(target));
            CopyFile(file, target, true);
            // A copy can take over the read-only attribute of its source, for example from a
            // write-protected project, so it is cleared on the new file.
            SetFileAttributes(target, GetFileAttributes(target) & ~faReadOnly & ~faDirectory);
        }
        // Also covers a program file that was overwritten above: FinishSaveAs writes to this
        // target next and needs it writable.
        if (UpperExtension(target) == QLatin1String(".TPR") && IsReadOnly(target))
            SetFileAttributes(target, GetFileAttributes(target) & ~faReadOnly & ~faDirectory);
    }
    return true;
}

bool PackProjectToZip(const QString &archiveName)
{
    const TPackResult result = PackProjectPackage(archiveName);
    if (result.ok())
        return true;
    QString text = UiText(3128);
    text.replace(QStringLiteral("%s"), FileNamePart(archiveName));
    ShowHostMessage(text, UiText(3115), TMsgIcon::Error);
    return false;
}

// Works out from the extension and the chosen filter which kind of save is meant: the whole
// project under a new base, a package, or the program file alone.
bool SaveProgramAs()
{
    if (!ApplicationFlags().ApplicationReady)
        return false;
    // The dialog comes back only when the copying of project files was cancelled; every other way
    // through the loop returns.
    for (;;) {
        CancelEdit();
        TDocument &doc = Document();
        TFileDialogRequest request;
        request.Save = true;
        request.Title = UiText(306);
        request.Filter = UiText(307);
        request.FilterIndex = 1;
        request.InitialDir = SaveDialogFolder(NativeProgramFolder());
        request.FileName = doc.ProgramName.empty() ? QStringLiteral("prog") : ToQString(doc.ProgramName);
        const TFileDialogResult chosen = CurrentHost().FileDialog(request);
        if (!chosen.Accepted || chosen.FileName.isEmpty())
            return false;
        const QString name = chosen.FileName;
        const QString ext = UpperExtension(name);
        const int filter = chosen.FilterIndex;
        // A bare name such as "demo" means the whole project: the other files are copied first,
        // then the program is written as "demo.tpr", over the copy of the old one.
        if (ext.isEmpty() && (filter == 1 || filter == 3)) {
            if (!CopyProjectFilesTo(name))
                continue;
            return FinishSaveAs(ToShortString(name + QStringLiteral(".tpr")));
        }
        // Filter 2 makes a package whatever the extension, so "demo" becomes "demo.tzap". Filter 3
        // does so only for the two package extensions; a bare name under filter 3 was handled
        // above.
        if (filter == 2 || (filter == 3 && (ext == QLatin1String(".ZIP") || ext == QLatin1String(".TZAP")))) {
            const QString archive = ext.isEmpty() ? name + QStringLiteral(".tzap") : name;
            bool saved = false;
            // A program without a name takes the package's name, so it is never written as a
            // bare ".tpr" and the package is never empty.
            const bool unnamed = doc.ProgramName.empty();
            // Changes are written to the program file before packing. An unnamed program packed as
            // "x/demo.tzap" is first saved as "x/demo.tpr".
            if (doc.ProgramModified || unnamed) {
                if (doc.ProgramModified) {
                    TMessageRequest ask;
                    ask.Caption = request.Title;
                    ask.Text = UiText(313) + QLatin1Char('\n') + UiText(314);
                    ask.Icon = TMsgIcon::Error;
                    ask.Buttons = TMsgButtons::OkCancel;
                    if (CurrentHost().Message(ask) != TMsgAnswer::Ok)
                        return false;
                }
                ShortString target;
                if (unnamed) {
                    target = ToShortString(WithoutExtension(archive) + QStringLiteral(".tpr"));
                } else {
                    target = doc.ProgramFolder;
                    target += doc.ProgramName;
                    target += std::string_view(".tpr");
                }
                saved = FinishSaveAs(target);
                if (!saved)
                    return false;
            }
            PackProjectToZip(archive);
            // Tells whether the program file was written, not whether the package was made:
            // packing a named program without changes gives false.
            return saved;
        }
        // A name with an extension saves the program file alone, without copying the project's
        // other files.
        return FinishSaveAs(ToShortString(name));
    }
}

bool AskSaveProgram() { return AskSaveProgramEx(false); }

bool AskSaveProgramEx(bool forced)
{
    // True means that the caller may go on, so it is also the answer when there is nothing to save
    // or nobody to ask.
    if (!ApplicationFlags().ApplicationReady || RunFlags().UnattendedMode || !Document().ProgramModified)
        return true;
    TMainWindowServices &window = MainWindowServices();
    window.ShowProgrammingPage();
    const int answer = window.RunSaveChangesForm(GetUiText(313), GetUiText(314), !forced, forced);
    if (answer == SaveChangesCancel)
        return false;
    if (answer == SaveChangesNo)
        return true;
    SaveProgram();
    // SaveProgram returns nothing, so the flag gives the result: a save that failed or was
    // cancelled leaves it set, and the caller must then stop.
    return !Document().ProgramModified;
}

bool CloseProgram()
{
    if (!AskSaveProgram())
        return false;
    TDocument &doc = Document();
    // After the answer No the changes are given up here, so nothing asks about them again.
    SetProgramModified(false);
    // Passes the folder alone, without a file name, so the next dialog still starts in the same
    // place.
    SetProgramPath(doc.ProgramFolder);
    doc.Program.clear();
    // The three signature letters are written again after the clear, so the empty program carries
    // them as well.
    doc.Program.magic[0] = 'T';
    doc.Program.magic[1] = 'P';
    doc.Program.magic[2] = 'R';
    TEditorServices &editor = EditorServices();
    ProgramViewState().resetForClose();
    editor.SetSelection(0, 0);
    doc.ProgramLastLine = 0;
    doc.ProgramWidestLine = 2;
    editor.ResetResourceTableDialog();
    editor.UpdateProgramScrollBars();
    FreeBankBitmaps(ProgramBanks());
    FreeBankBitmaps(SceneBanks());
    // The section readers run on an empty reader, which brings the resource table, areas and icon
    // names to the state that a file without these sections would give.
    ByteReader none;
    ReadTableSection(doc.ResourceTable, doc.Areas, none, false, QDateTime::currentDateTime());
    ReadTrailingSections(doc.ResourceTable, doc.Areas, doc.IconNames, none, false, QDateTime::currentDateTime());
    LoadProjectScenes();
    SceneWindow().ShowSceneNumber("00");
    MainWindowServices().ShowHintInStatusBar();
    editor.ResetRunViewState();
    TextTableClear();
    ProgramFileHooks().ResetPaintBankNumbers();
    // Repainting waits until the program, tables and bitmaps have been reset, so the view is not
    // drawn from a half-closed project.
    editor.RepaintProgramView();
    editor.RefreshHelpersIfVisible();
    return true;
}

} // namespace tamrie
