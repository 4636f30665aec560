/*
 * Puts the save-changes question to the current host and turns its answer into one of three
 * results. The request builder packs the lines and flags into one message, and the host's answer
 * is mapped back. The button layout is computed separately from the same two flags.
 */
#include "mainwindow/save_changes.h"

#include "core/ui_text.h"
#include "platform/codepage.h"

namespace tamrie {

TSaveChangesLayout SaveChangesLayout(bool withCancel, bool cancelInsteadOfNo, int clientWidth, int noWidth)
{
    TSaveChangesLayout l;
    l.CancelVisible = withCancel || cancelInsteadOfNo;
    if (l.CancelVisible) {
        l.YesX = 21;
        l.NoX = 131;
    } else {
        l.YesX = 50;
        // With the default widths No starts at 399 - 92 - 50 = 257 and ends at 349, 50 short of
        // the edge.
        l.NoX = clientWidth - noWidth - 50;
    }
    if (cancelInsteadOfNo && !withCancel) {
        l.CancelX = l.NoX;
        l.NoVisible = false;
    } else {
        l.CancelX = 241;
        l.NoVisible = true;
    }
    return l;
}

TMessageRequest SaveChangesRequest(const QString &line1, const QString &line2, bool withCancel, bool cancelInsteadOfNo)
{
    TMessageRequest r;
    // The Qt host splits at the first line break, so line1 must not contain one.
    r.Text = line1 + QLatin1Char('\n') + line2;
    r.Caption = ToQString(GetUiText(13));
    // When both flags are set withCancel wins, as in SaveChangesLayout.
    r.Buttons = withCancel ? TMsgButtons::YesNoCancel
                           : (cancelInsteadOfNo ? TMsgButtons::YesCancel : TMsgButtons::YesNo);
    r.Icon = TMsgIcon::Question;
    r.SaveChangesBox = true;
    return r;
}

int SaveChangesResult(TMsgAnswer answer)
{
    switch (answer) {
    case TMsgAnswer::Yes: return SaveChangesYes;
    case TMsgAnswer::No: return SaveChangesNo;
    default: return SaveChangesCancel;
    }
}

int RunSaveChangesForm(const ShortString &line1, const ShortString &line2, bool withCancel, bool cancelInsteadOfNo)
{
    return SaveChangesResult(
        CurrentHost().Message(SaveChangesRequest(ToQString(line1), ToQString(line2), withCancel, cancelInsteadOfNo)));
}

int AskSaveChanges(const ShortString &line1, const ShortString &line2, bool withCancel)
{
    return RunSaveChangesForm(line1, line2, withCancel, false);
}

} // namespace tamrie
