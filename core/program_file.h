// The project's program file (.TPR) and the operations the main window runs on it: naming,
// writing, saving and loading (with the fix-ups old files need), and the line layout the
// program view needs after a load. They work on the document (Current<TDocument>()); what
// must reach a window goes through the editor and main-window services (core/interfaces/).
//
// The file, all integers little-endian, short strings as a length byte and cp1250 bytes:
//  1. head: "TPR", version byte (3 written; 1 to 3 read), int16 count of words;
//  2. count x int32 words;
//  3. the resource table section;
//  4. only in files dated before 1999-03-09 21:30: the old area list;
//  5. the text-table section;
//  6. the icon-name section.
// The file date (its last-write time, local) picks the old layouts.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <string>

#include "core/document.h"
#include "platform/service_slot.h"
#include "platform/short_string.h"

namespace tamrie {

// What the program file needs beyond the editor and main-window services: the value-icon
// sort mark of the editor's sort commands and the picture editor's remembered banks. Every
// call has a harmless default, so the operations run without a window.
class TProgramFileHooks {
public:
    virtual ~TProgramFileHooks() = default;
    // Whether the value icons are at this moment ordered by name (the sort command); when they
    // are, SortValueIconsByTag puts them back in tag order before a write.
    virtual bool ValueIconsSortedByName() const = 0;
    virtual void SortValueIconsByTag() = 0;
    // The picture editor forgets the program and scene banks it had open.
    virtual void ResetPaintBankNumbers() = 0;
};

// While no program editor is installed the value icons stay in tag order and no picture
// editor has bank numbers to forget.
class TNoProgramEditor : public TProgramFileHooks {
public:
    bool ValueIconsSortedByName() const override { return false; }
    void SortValueIconsByTag() override {}
    void ResetPaintBankNumbers() override {}
};

using ProgramFileHooksSlot = TServiceSlot<TProgramFileHooks, TNoProgramEditor>;
inline TProgramFileHooks &ProgramFileHooks() { return ProgramFileHooksSlot::get(); }
// Not owned; nullptr puts the do-nothing defaults back.
inline void SetProgramFileHooks(TProgramFileHooks *hooks) { ProgramFileHooksSlot::install(hooks); }

// What a load found wrong with a file it still loaded, for the caller to tell the user.
struct TProgramLoadNotes {
    // The head's count was above 32000 (or negative): 32000 words were kept, the rest skipped.
    bool CountCut = false;
    // A section ended inside an entry; what was read before stays.
    bool SectionCut = false;
    // The count the head gave, as the unsigned number it is stored as.
    unsigned StoredCount = 0;
    // The file was read but its head is not that of a program: it loaded as an empty program.
    bool NotAProgram = false;
    // Whether the program in memory is less than the file holds, so that a save under the
    // file's name would put the part over the whole.
    bool Cut() const { return CountCut || SectionCut; }
};
// What was cut, in the person's words ("" when the load was whole): the file's name and what
// the load left out.
QString ProgramCutText(const TProgramLoadNotes &notes, const QString &fileName);

// Stores the mark and tells the window.
void SetProgramModified(bool modified);

// folder + name + ".TPR".
ShortString ProgramFilePath();
// GetProgramBaseName (the name, or "prog") is in core/bank_slots.h, beside the bank file names
// that use it.

// folder := the path's folder (with its trailing "\"), name := its file name cut at its first
// "."; an empty path gives the current folder and an empty name; a folder that does not exist
// becomes the executable's folder. Then the caption is refreshed.
void SetProgramPath(const ShortString &path);

// The whole file as it is written: head and words, the table, text-table and icon-name
// sections. The head in the buffer becomes "TPR", 3.
std::string ProgramFileBytes();
// Writes the file (first putting the value icons back in tag order when they are ordered by
// name). The old file is replaced only by a complete new one: false, and the old file as it
// was, when anything failed.
bool WriteProgramFile(const ShortString &fileName);
// WriteProgramFile; a write-protected file is offered to be overwritten; a failure after that
// is shown. False whenever the program was not written.
bool SaveProgramFile(const ShortString &fileName);

// Loads folder + name + ".TPR" into the document and the project's scenes into the scene
// cache (LoadProjectScenes, core/scene_file.h) (see the file layout above). False when the
// file could not be opened (an empty program stays, with its name); true otherwise, also for
// a file whose head is bad (it loads as an empty program).
bool LoadProgram(TProgramLoadNotes *notes = nullptr);
// The reading part of LoadProgram, on bytes already read; for files of that date.
void LoadProgramBytes(const std::string &bytes, const QDateTime &fileDate, TProgramLoadNotes *notes = nullptr);
// The date-keyed fix-ups of step 6 of a load.
void ApplyLegacyFixUps(const QDateTime &fileDate);

// ProgramLastLine and ProgramWidestLine from the program, then the view re-applies them.
void RecomputeProgramLayout();

// "Nie można wykonać konwersji programu z Tamriego 2.0." as a warning.
void ShowConversionFailed();

} // namespace tamrie
