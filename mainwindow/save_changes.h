// The save-changes question: the program's own Yes/No/Cancel window asked before unsaved work
// is lost (a changed scene or program, before closing, opening or clearing), and by the find
// windows when a search reaches the end. It runs through the host, so tests script its answer
// and the unattended mode never shows it.
#pragma once

#include <QString>

#include "core/interfaces/main_window_services.h"
#include "platform/host.h"
#include "platform/short_string.h"

namespace tamrie {

// Where the window's buttons stand (client coordinates) and which of them show.
struct TSaveChangesLayout {
    int YesX = 0;
    int NoX = 0;
    int CancelX = 0;
    bool NoVisible = true;
    bool CancelVisible = false;
};

inline constexpr int SaveChangesClientWidth = 399;
inline constexpr int SaveChangesClientHeight = 118;
inline constexpr int SaveChangesButtonWidth = 92;
inline constexpr int SaveChangesButtonHeight = 27;

// Cancel shows with withCancel or cancelInsteadOfNo; with cancelInsteadOfNo alone it takes
// No's place and No is hidden. Without Cancel, Yes and No stand 50 pixels in from either edge.
TSaveChangesLayout SaveChangesLayout(bool withCancel, bool cancelInsteadOfNo, int clientWidth = SaveChangesClientWidth,
                                     int noWidth = SaveChangesButtonWidth);

// The host's request for the question and the modal result of the host's answer. Esc and the
// window's close button answer Cancel, also when no Cancel button shows.
TMessageRequest SaveChangesRequest(const QString &line1, const QString &line2, bool withCancel,
                                   bool cancelInsteadOfNo);
int SaveChangesResult(TMsgAnswer answer);

// Asks the question: SaveChangesYes, SaveChangesNo or SaveChangesCancel.
int RunSaveChangesForm(const ShortString &line1, const ShortString &line2, bool withCancel, bool cancelInsteadOfNo);
// The common form: Cancel beside Yes and No only when withCancel.
int AskSaveChanges(const ShortString &line1, const ShortString &line2, bool withCancel);

} // namespace tamrie
