// The variables panel below the scene: the defined variables of the run as entries of 29
// characters (the name right-aligned in 11, ":", the value), integers first, then reals, then
// texts, each type the globals before the current helper's locals. The entries are rebuilt from
// the variable blocks at every paint; the run window only owns the surface and the buttons.
#pragma once

#include <cstdint>
#include <vector>

#include "core/interfaces/run_host.h"
#include "platform/raster.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

struct TVariableBlock;

inline constexpr int WatchPanelWidth = 504;
inline constexpr int WatchPanelHeight = 70;
inline constexpr int WatchEntryLength = 29;
inline constexpr int WatchNameLength = 11;

struct TWatchPanelState {
    bool Shown = false;
    // Number of the first entry shown, from 1.
    int32_t PageStart = 1;
    bool ShowGlobals = true;
    bool ShowLocals = true;
    // Entries follow the last cell shown.
    bool MoreEntries = false;
    // Re-entry guard of the painter.
    bool Painting = false;
    // Cells of the last paint (a page).
    int32_t PageCells = 0;
};

inline TWatchPanelState &WatchPanelState() { return Current<TWatchPanelState>(); }

enum class TWatchEntryType : uint8_t { Integer, Real, Text };

struct TWatchEntry {
    ShortString Text; // exactly WatchEntryLength characters
    TWatchEntryType Type = TWatchEntryType::Integer;
    bool Local = false;
    bool operator==(const TWatchEntry &) const = default;
};

// Every entry in the panel's order. locals may be null (no helper frame).
std::vector<TWatchEntry> WatchPanelEntries(const TVariableBlock *globals, const TVariableBlock *locals,
                                           bool showGlobals, bool showLocals);

// The plain name of a slot: the picture captions for 1-30, "A".."W" for 31-53, the letters with
// "1", "2" or "3" for 54-119, "Arr1".."Arr15", the coordinate names; else empty.
ShortString VariableDisplayName(int slot);

// Paints the page into surface (WatchPanelWidth x WatchPanelHeight); sets MoreEntries and
// PageCells. Nothing is painted when the panel is hidden, no run is active or a paint runs.
void PaintWatchPanel(TRaster &surface);

// The panel painted again now (the run window's surface, through the run host). Every store of a
// statement asks, most often with the panel hidden: that question is inline.
void RefreshShownWatchPanel(TRunHost &host);
inline void RefreshWatchPanelNow(TRunHost &host)
{
    if (host.WatchPanelShown())
        RefreshShownWatchPanel(host);
}
inline void RefreshWatchPanelNow() { RefreshWatchPanelNow(RunHost()); }
void WatchPanelNextPage();
void WatchPanelPreviousPage();
// Back to the state of a freshly opened program: hidden, first page, both kinds shown.
void ResetWatchPanelState();
// The freeze statement's value (1 when it has none): the variables panel is drawn blank while
// it is non-zero.
void SetWatchPanelFrozenTo(int32_t value);

} // namespace tamrie
