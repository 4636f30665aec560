// The start and the end of a run. A run borrows the editor's program: it keeps a copy, compacts
// the buffer in place into the form the interpreter reads (no comments, no layout), remembers
// for every compacted position the editor position it came from, and at every end writes the
// copy back, so the editor gets its program unchanged and can point at the item where a stopped
// or failed run stood. The run window calls StartRun when it is shown and RunCloseQuery when it
// closes; what only the window can do goes through RunWindowControl().
#pragma once

#include <cstdint>

#include "platform/service_slot.h"
#include "platform/short_string.h"

namespace tamrie {

// What the run's start and end ask of the run window beyond the run host.
class TRunWindowControl {
public:
    virtual ~TRunWindowControl() = default;
    // Centres the run window over the main window.
    virtual void CentreOverMainWindow() = 0;
    // Hides the run window (the program view is then in sight).
    virtual void HideRunWindow() = 0;
    // The cell at (x, y) of the program view (pixels) blinks, phase 0 first, every 500 ms.
    virtual void StartBlink(int32_t x, int32_t y) = 0;
    // The blink stops and the cell is drawn as it is.
    virtual void StopBlink() = 0;
};

// While no run window exists there is nothing to place, hide or blink.
class TNoRunWindowControl : public TRunWindowControl {
public:
    void CentreOverMainWindow() override {}
    void HideRunWindow() override {}
    void StartBlink(int32_t x, int32_t y) override
    {
        (void)x;
        (void)y;
    }
    void StopBlink() override {}
};

using RunWindowControlSlot = TServiceSlot<TRunWindowControl, TNoRunWindowControl>;
inline TRunWindowControl &RunWindowControl() { return RunWindowControlSlot::get(); }

// The most helper labels a program may have.
inline constexpr int MaxHelperLabels = 2500;

void SaveProgramBackup();
// Writes the backup back (count and codes) and drops it; a second call does nothing.
void RestoreProgramBackup();
// Compacts the program in place and fills RunIndexMap, RunRangeStart and RunRangeEnd.
void CompactProgramForRun();
// The first helper label whose value an earlier one has (its position), the 2501st label
// (minus its position), or -1. Never raises; RunPos is kept.
int32_t CheckDuplicateLabels();
// One pair of double quotes removed from a text longer than one character that begins and
// ends with one.
void StripQuotes(const ShortString &text, ShortString &result);

// The editor position of the run's position pos (clamped to the compacted program): the end of
// the restored program at the end, else the position it came from. Restores the program and
// frees RunIndexMap.
int32_t RestoreAndMapRunPos(int32_t pos);

// The row and column of editor position pos, counted the way the error handler places the
// faulty item (each item as wide as its picture) or the way a user stop does (every item one
// cell; a helper label after the first column starts a row at column 1).
void ErrorItemPlace(int32_t pos, int32_t &row, int32_t &column);
void StopItemPlace(int32_t pos, int32_t &row, int32_t &column);
// Scrolls the program view to (row, column), hides the run window, enables the main window's
// menus and makes the item's cell blink; the blink position is kept in the run state.
void ShowItemInEditor(int32_t row, int32_t column);

// The run window was shown: everything a run needs before its first step, the readers of the
// output formats first.
void StartRun();
// Every end of a run passes here (the program's end, Esc, the close button, a stop after a
// recoverable error, a fatal error). Restores the editor's program and frees the run state
// in every case.
void RunCloseQuery();
// The program restored and the position map dropped (the ends without a stop position).
void RunRestoreOnEnd();

} // namespace tamrie
