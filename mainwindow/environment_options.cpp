/*
 * Carries the option values from the settings to the dialog's working copy and back, and keeps
 * them in range on the way. OptionsFromSettings makes the copy, the setters and count functions
 * serve while it is edited, and StoreEnvironmentOptions writes it back and calls the effects
 * between its writes. Plain check boxes go through one table in both directions; the prompt, the
 * counts and the colours have rules of their own.
 */
#include "mainwindow/environment_options.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace tamrie {

// Ticking the save never ticks the prompt, so turning the save off and on again leaves the prompt
// off.
void TEnvironmentOptions::SetSaveProgramAtRun(bool on)
{
    SaveProgramAtRun = on;
    if (!on)
        PromptBeforeSaving = false;
}

void TEnvironmentOptions::SetDefaultItemColors()
{
    ItemColors = {DefaultCommentTextColor, DefaultCommentBackgroundColor, DefaultCommandColor};
}

void TEnvironmentOptions::SetDefaultDebugColors()
{
    DebugColors = {DefaultDebugColors[0], DefaultDebugColors[1], DefaultDebugColors[2]};
}

namespace {

// The check boxes that stand for one option of the settings each, the same both ways (the
// prompt before saving has its own rule).
struct TCheckOption {
    bool TEnvironmentOptions::*Dialog;
    bool TSettings::*Setting;
};
// The loops in both directions run over this table, so an entry is both loaded and stored. The
// form pairs its boxes with the same options in its own list, Checks.
constexpr TCheckOption CheckOptions[] = {
    {&TEnvironmentOptions::ShowTransparent, &TSettings::ShowTransparent},
    {&TEnvironmentOptions::WholeCommands, &TSettings::WholeCommands},
    {&TEnvironmentOptions::ShowErrors, &TSettings::ShowErrors},
    {&TEnvironmentOptions::AutoIndent, &TSettings::AutoIndent},
    {&TEnvironmentOptions::AutoPopup, &TSettings::AutoPopup},
    {&TEnvironmentOptions::ShowPosition, &TSettings::ShowPosition},
    {&TEnvironmentOptions::MinimizeAtRun, &TSettings::MinimizeAtRun},
    {&TEnvironmentOptions::SaveProgramAtRun, &TSettings::SaveProgramAtRun},
    {&TEnvironmentOptions::AutoOpenLast, &TSettings::AutoOpenLast},
    {&TEnvironmentOptions::ProgramSounds, &TSettings::ProgramSounds},
    {&TEnvironmentOptions::ExitPrompt, &TSettings::ExitPrompt},
};

} // namespace

int LimitOptionsCount(int value) { return std::clamp(value, 0, OptionsCountLimit); }

int ReadOptionsCount(const QString &text, int previous)
{
    bool ok = false;
    // Empty text, letters or a number too big for int clear ok and keep the previous value; "35"
    // gives 20 and "-3" gives 0.
    const int value = text.trimmed().toInt(&ok);
    return LimitOptionsCount(ok ? value : previous);
}

int StepOptionsCount(int value, int step) { return LimitOptionsCount(value + step); }

bool CountUpEnabled(int value) { return value < OptionsCountLimit; }

bool CountDownEnabled(int value) { return value > 0; }

TEnvironmentOptions OptionsFromSettings(const TSettings &s)
{
    TEnvironmentOptions o;
    for (const TCheckOption &c : CheckOptions)
        o.*c.Dialog = s.*c.Setting;
    o.PromptBeforeSaving = s.PromptBeforeSaving && s.SaveProgramAtRun;
    o.HistoryCount = LimitOptionsCount(s.HistoryCount);
    // The sign holds the tick and the magnitude the count: 4 loads as ticked with 4, -4 as
    // unticked with 4, 0 as ticked with 0.
    o.TabsAsSpaces = s.SpacesInTab >= 0;
    // The lowest int has no magnitude of its own: it is out of range either way.
    o.TabSpaces = s.SpacesInTab == INT_MIN ? OptionsCountLimit : LimitOptionsCount(std::abs(s.SpacesInTab));
    o.ItemColors = {s.CommentTextColor, s.CommentBackgroundColor, s.CommandColor};
    o.DebugColors = s.DebugColor;
    return o;
}

void StoreEnvironmentOptions(const TEnvironmentOptions &o, TSettings &s, int commandColorBefore,
                             TOptionsEffects &effects)
{
    // Taken before the writes below replace it, for the comparison that decides on the redraw.
    const int commentBackgroundBefore = s.CommentBackgroundColor;
    for (const TCheckOption &c : CheckOptions)
        s.*c.Setting = o.*c.Dialog;
    s.PromptBeforeSaving = o.PromptBeforeSaving && o.SaveProgramAtRun;
    s.CommentTextColor = o.ItemColors[CommentTextItemColor];
    s.CommentBackgroundColor = o.ItemColors[CommentBackgroundItemColor];
    s.CommandColor = o.ItemColors[CommandItemColor];
    effects.ShowPositionPanel(s.ShowPosition);
    s.SpacesInTab = o.TabsAsSpaces ? LimitOptionsCount(o.TabSpaces) : -1;
    // A new command colour calls for both effects, the reload before the redraw; a new comment
    // background calls for the redraw alone.
    const bool commandChanged = s.CommandColor != commandColorBefore;
    if (commandChanged)
        effects.ReloadCommandBanks();
    if (commandChanged || s.CommentBackgroundColor != commentBackgroundBefore)
        effects.RedrawEditorBanks();
    // The debug colours are stored before the repaint and the history count before the rebuild, so
    // an effect that reads the settings finds the new values.
    s.DebugColor = o.DebugColors;
    effects.RepaintProgramView();
    s.HistoryCount = LimitOptionsCount(o.HistoryCount);
    effects.RebuildRecentList();
}

} // namespace tamrie
