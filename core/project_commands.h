// The main window's commands on the project's program file: open, clear, save, save as (with the
// project's other files copied, or packed into a package) and close, with the question whether
// to save a changed program. Dialogs and questions go through the host; the window follows
// through the main-window and editor services.
#pragma once

#include <QString>

#include "platform/service_slot.h"
#include "platform/short_string.h"

namespace tamrie {

struct TProgramLoadNotes;

// What the commands need of the program editor's in-place text edit (the editor installs it).
class TProjectCommandHooks {
public:
    virtual ~TProjectCommandHooks() = default;
    // Ends an in-place edit of a comment or literal, keeping what was typed.
    virtual void CancelPendingEdit() = 0;
};

// Without the program editor no edit can be pending.
class TNoPendingEdit : public TProjectCommandHooks {
public:
    void CancelPendingEdit() override {}
};
using ProjectCommandHooksSlot = TServiceSlot<TProjectCommandHooks, TNoPendingEdit>;
inline TProjectCommandHooks &ProjectCommandHooks() { return ProjectCommandHooksSlot::get(); }

// Selects the whole program and deletes it through the editor (so it can be undone).
void ClearProgram();
// Starts an empty scene and closes the program (both may ask), then loads the program at path
// and scene 00 of its project. False when a question was cancelled or the file was not read.
bool OpenProject(const ShortString &path);
// After a load that read the program only in part (TProgramLoadNotes::Cut): the person is told
// at once, with the file's name and what was cut, and the program loses its name and is marked
// modified, so that a save goes to Save as and the part is never saved over the whole file. In
// the unattended mode nothing is asked or changed, and the text says only what was cut. Gives
// the text; empty after a whole load.
QString TellCutProgram(const TProgramLoadNotes &notes);
// The open dialog; a chosen package is unpacked first.
void OpenProgramDialog();
// Opens recent file number index (0 = the newest) and moves it to the top.
void OpenRecentFile(int index);
// Save: under the program's name, else Save as. A failed save is followed by Save as only when
// a person can answer it.
void SaveProgram();
// Save as; true when the program was saved.
bool SaveProgramAs();
// Asks to save a changed program (never in the unattended mode); false when cancelled.
bool AskSaveProgram();
bool AskSaveProgramEx(bool forced);
// Asks to save, then empties the program and keeps its folder; false when cancelled.
bool CloseProgram();
// Copies the project's files to the chosen name's base, asking before each overwrite; false
// only when the person cancelled.
bool CopyProjectFilesTo(const QString &chosenName);
// Renames the program to fileName and saves it there; true when the file was written.
bool FinishSaveAs(const ShortString &fileName);
// Packs the project into archiveName; a failed pack is reported. True when the archive is
// whole.
bool PackProjectToZip(const QString &archiveName);

} // namespace tamrie
