// Scene files and the current scene of the Building and Conjuring pages. A scene file holds
// exactly one scene record; its number 00-99 is in the extension (".S05"). The operations that
// the main window offers on the current scene live here as free functions over TSceneState, so
// they run without a window; what needs a window (questions, dialogs, redrawing) goes through
// TSceneWindow, which the main window implements.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/scene.h"
#include "platform/short_string.h"
#include "platform/service_slot.h"
#include "platform/state.h"

namespace tamrie {

enum class TSceneFileResult {
    Ok,
    CannotOpen,    // missing or unreadable
    Damaged,       // shorter than a scene record
    NotASceneFile, // longer than a scene record: some other kind of file
    CannotWrite,   // the file could not be created or written; an old file stays as it was
    Cancelled,     // the person cancelled a question or dialog; nothing was changed
};

// "S05": upper-case S and two digits of number mod 100.
std::string SceneExtension(int number);
// folder + name + "." + SceneExtension(number); folder keeps its trailing separator.
ShortString SceneFilePath(std::string_view folder, std::string_view name, int number);

// Reads one scene file into record. On success every cell that is no item of a bank is empty;
// on any failure the record is left exactly as it was.
TSceneFileResult ReadSceneFile(std::string_view path, TSceneRecord &record);
// Writes the record's 619 bytes, replacing an existing file only once the new one is complete.
TSceneFileResult WriteSceneFile(std::string_view path, const TSceneRecord &record);

// Fills the cache from base + ".S00" .. base + ".S99": each entry is emptied, then read when its
// file exists; a file that fails leaves its entry empty with presence flag 0. An empty base
// clears nothing and reads nothing.
void LoadSceneCache(TSceneCache &cache, std::string_view base);

// Name handling of the scene dialogs: "a.S05.S05" with default extension "S05" gives "a.S05".
std::string DropDoubledSceneExtension(std::string_view name, std::string_view defaultExt);

// What the scene operations need of the Building and Conjuring pages. Every call has a harmless
// default, so the operations run without a window; the main window derives from TSceneWindow
// and installs itself with SceneWindowSlot::install. Caption, status line, busy cursor and the
// save-changes window come from TMainWindowServices, the file dialogs from the host, the
// program's folder and name from the document.
class TSceneWindow {
public:
    virtual ~TSceneWindow() = default;
    // Shows the Building page first when the Programming page is shown (before the question).
    virtual void ShowBuildingPageIfProgramming() = 0;
    virtual void RedrawScene() = 0;
    // The number edit shows the scene number with two digits.
    virtual void ShowSceneNumber(const ShortString &twoDigits) = 0;
    virtual void RefreshSceneButtonCaptions() = 0;
    // Enables the Save buttons and items of the Building and Conjuring pages and refreshes the
    // Edit menu's enabling.
    virtual void SceneModifiedChanged(bool modified) = 0;
    // A scene file could not be written; the scene stays modified.
    virtual void ReportSceneWriteFailed(const ShortString &path) = 0;
};

// While no main window is installed there are no pages to bring to the front or redraw.
class TNoScenePages : public TSceneWindow {
public:
    void ShowBuildingPageIfProgramming() override {}
    void RedrawScene() override {}
    void ShowSceneNumber(const ShortString &twoDigits) override { (void)twoDigits; }
    void RefreshSceneButtonCaptions() override {}
    void SceneModifiedChanged(bool modified) override { (void)modified; }
    void ReportSceneWriteFailed(const ShortString &path) override { (void)path; }
};

using SceneWindowSlot = TServiceSlot<TSceneWindow, TNoScenePages>;
inline TSceneWindow &SceneWindow() { return SceneWindowSlot::get(); }

// The current scene of the main window.
struct TSceneState {
    ShortString SceneFolder; // with its trailing separator
    ShortString SceneName;   // without extension; empty: the scene has no file
    int SceneNumber = 0;     // 0-99
    bool SceneModified = false;
    TSceneRecord SceneRecord;
    TSceneRecord RunSceneRecord; // the copy a running program works on
    TSceneCache SceneCache;
};

inline TSceneState &SceneState() { return Current<TSceneState>(); }

// The current scene's file: SceneFolder + SceneName + ".S" + two digits of SceneNumber.
ShortString CurrentSceneFilePath();

// Splits a scene path into SceneFolder, SceneName and SceneNumber and shows the number.
void SetSceneFileName(std::string_view path);
// Reads fileName into SceneRecord (unchanged when the file fails), releases the scene banks and
// redraws.
TSceneFileResult LoadScene(std::string_view fileName);
// Asks to save a changed scene; false when cancelled. Else an empty scene without a file name.
bool NewScene();
// True when the caller may go on: not modified, No, or Yes and the save succeeded.
bool AskSaveScene();
void SetSceneModified(bool modified);
// The New command: NewScene, then the scene banks are released and the scene redrawn.
bool NewSceneClick();
// Every cell empty; the character and SceneModified stay.
void ClearSceneClick();
// The Open command with the scene open dialog; the program's name gives the dialog's default
// file name when the scene has none. CannotOpen after a confirmed choice of a missing file means
// a new scene is started under that name.
TSceneFileResult OpenSceneClick();
// Saves under the current name (or asks for one); true when the file was written.
bool SaveSceneClick();
bool SaveSceneAs();
// Moves to scene number mod 100 of the current folder and name. From the page switcher the scene
// is reloaded without a question; otherwise NewScene must succeed first. Returns the read result
// (Ok also when nothing needed loading, CannotOpen for a scene without a file).
TSceneFileResult SwitchSceneNumber(int number, bool fromPageSwitcher);
// The previous/next buttons and the number edit: the scene is placed in the project
// (ProgramFolder + ProgramName, or "prog" without a program) before switching.
TSceneFileResult PreviousSceneClick();
TSceneFileResult NextSceneClick();
// Enter, Tab or leaving the number edit with its text (not a number: the current one).
TSceneFileResult SceneNumberEntered(std::string_view text);
// Whether SceneFolder + (SceneName, else the program's name, else "TAMRIE") + ".Snn" exists.
bool SceneFileExists(int number);

// The short name a scene button shows for scene `number`: the base name in lower case (longer
// than 8 letters: the first 7 and "~") and ".s" + two digits, or "???" + the extension when the
// file does not exist. ofProgram: the program's folder and name (else the scene's name), else
// the Building page's scene folder and name. The result tells whether the file exists.
bool SceneFileCaption(bool ofProgram, int number, ShortString &text);

// The project's scenes into SceneState().SceneCache: base is the document's ProgramFolder +
// ProgramName, or ProgramFolder + SceneName when the program has no name; with neither nothing
// happens. The document calls this after opening, creating or renaming a program.
void LoadProjectScenes();

} // namespace tamrie
