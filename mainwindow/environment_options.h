// The rules of the environment options dialog without its window: the values it edits while
// open, how they come from the settings and go back, the number edits of the history and tab
// counts, the colour defaults, and what the program redraws after OK.
#pragma once

#include <QString>
#include <array>

#include "core/settings.h"

namespace tamrie {

// The three item colours of the drop-down, in its order (UI 4800, 4801, 4802).
enum TItemColor { CommentTextItemColor = 0, CommentBackgroundItemColor = 1, CommandItemColor = 2 };

inline constexpr int OptionsCountLimit = 20;

struct TEnvironmentOptions {
    bool ShowTransparent = true;
    bool WholeCommands = true;
    bool ShowErrors = true;
    bool AutoIndent = true;
    bool AutoPopup = false;
    bool ShowPosition = true;
    bool MinimizeAtRun = false;
    bool SaveProgramAtRun = false;
    bool PromptBeforeSaving = false;
    bool AutoOpenLast = false;
    bool ProgramSounds = true;
    bool ExitPrompt = false;
    int HistoryCount = DefaultHistoryCount;
    bool TabsAsSpaces = true;
    int TabSpaces = 1;
    std::array<int, 3> ItemColors = {DefaultCommentTextColor, DefaultCommentBackgroundColor, DefaultCommandColor};
    std::array<int, 3> DebugColors = {DefaultDebugColors[0], DefaultDebugColors[1], DefaultDebugColors[2]};

    // The prompt can be ticked only while saving before a run is.
    bool PromptEnabled() const { return SaveProgramAtRun; }
    // Unticking the save also unticks the prompt.
    void SetSaveProgramAtRun(bool on);
    // "Domyślne": the three item colours; "Domyślny": the three variable colours.
    void SetDefaultItemColors();
    void SetDefaultDebugColors();
};

// 0..20.
int LimitOptionsCount(int value);
// A count typed into a number edit and left: not a number keeps the previous value; limited
// to 0..20.
int ReadOptionsCount(const QString &text, int previous);
// The up and down buttons of a number edit: +1 and -1, limited; up is disabled at 20, down at 0.
int StepOptionsCount(int value, int step);
bool CountUpEnabled(int value);
bool CountDownEnabled(int value);

// The dialog's values as the settings hold them: the prompt shows ticked only with the save
// before a run, the tab box ticked when SpacesInTab >= 0 with |SpacesInTab| limited, the history
// count limited.
TEnvironmentOptions OptionsFromSettings(const TSettings &settings);

// What the program redraws once OK has stored the options.
class TOptionsEffects {
public:
    virtual ~TOptionsEffects() = default;
    virtual void ShowPositionPanel(bool shown) = 0;
    // The command bank in the new command colour (LoadCommandBanks with -1).
    virtual void ReloadCommandBanks() = 0;
    // The editor's bank cells and the command palette in the new colours.
    virtual void RedrawEditorBanks() = 0;
    virtual void RepaintProgramView() = 0;
    // The Program menu's recent list with the new history count.
    virtual void RebuildRecentList() = 0;
};

// OK: every option into the settings and the redrawing it calls for. commandColorBefore is the
// command colour when the dialog opened (the preview may have changed the setting already).
void StoreEnvironmentOptions(const TEnvironmentOptions &options, TSettings &settings, int commandColorBefore,
                             TOptionsEffects &effects);

} // namespace tamrie
