// The menus of the main window's three pages as data: every item with its caption and hint
// texts, shortcut, hidden state and command, and the rules that enable them (the programming
// level, a running program, commands this version does not carry out). The window builds
// its menu bars from these tables and asks the rules; tests read them without a window.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "platform/short_string.h"

namespace tamrie {

class TIniFile;

enum class TMainCommand {
    None,
    // Scene
    NewScene, OpenScene, SaveScene, SaveSceneAs, Exit,
    // Building and Conjuring edit
    Items, DrawBank, ClearScene, Go, TurnLeft, TurnRight, ChooseAndConjure, Conjure, SoundEffects,
    // Modes
    BuildingMode, ConjuringMode, Beginner, Advanced,
    // Help
    Tutorial, ContextHelp, HelpContents, About,
    // The web pages of the service (the item's tag names the page)
    WebLink,
    // Program
    NewProgram, OpenProgram, SaveProgram, SaveProgramAs, MailProject, UploadProject, PrintProgram,
    PrintBlock, Start, RunBlock, Statistics, RecentFile,
    // Programming edit
    Undo, SelectBlock, SelectLines, SelectAll, Cut, Copy, Paste, Delete, Find, FindNext,
    FindPrevious, ResourceTable, AreaTable,
    // Options
    Fonts, CharacterTable, SortByName, SortByTag, Environment,
    // Toolbar buttons without a menu item
    MoveSceneToProgram, PreviousScene, NextScene, ClearProgram, CommandsPanel, KeysAndValues,
    SceneForProgram, BackPosition, UseScene, CancelScene, HelpersList,
};

// Kinds of rows in a menu table.
enum class TMenuRow { Item, Separator, SubmenuBegin, SubmenuEnd };

struct TMenuItemSpec {
    TMenuRow Row = TMenuRow::Item;
    // UI text numbers; Caption 0 is an item without caption, Hint 0 an item without hint.
    int Caption = 0;
    int Hint = 0;
    const char *Shortcut = "";
    bool Hidden = false;
    TMainCommand Command = TMainCommand::None;
    // A mark that shows a state (a mode, the level, the sound effects).
    bool Checkable = false;
    // A hidden item whose shortcut still acts (the New items' Ctrl+N).
    bool KeyWhenHidden = false;
    // The web page of a web-link item (the service's table of pages by tag).
    int Tag = 0;
};

struct TMenuSpec {
    int Caption = 0; // UI text of the menu's title; 0 for the menu without caption
    int Hint = 0;
    bool Hidden = false;
    std::vector<TMenuItemSpec> Items;
};

// The menus of page 0 (Building), 1 (Conjuring) or 2 (Programming), in menu-bar order.
const std::vector<TMenuSpec> &PageMenus(int page);

// One button of a page's toolbar: its hint ("short|status"), command and the command code a
// right-button grab puts into the program (0: none).
struct TToolButtonSpec {
    int Hint = 0;
    TMainCommand Command = TMainCommand::None;
    int Tag = 0;
    bool Hidden = false;
};
// The buttons of a page's toolbar from left to right.
const std::vector<TToolButtonSpec> &PageToolbar(int page);

// Whether the command can be carried out in this version of the program; the others stay in
// their menus, disabled.
bool CommandAvailable(TMainCommand command);
// Whether the programming level (0 Beginner, 1 Advanced) leaves the command enabled.
bool LevelAllows(TMainCommand command, int level);
// The Programming page's menus (by the UI text of their title) that a running program disables.
bool DisabledDuringRun(int menuCaption);

// The numbered recent programs of the Program menu: "&" + i + "." + path, the i-th from 1, at
// most historyCount of them.
std::vector<ShortString> RecentMenuCaptions(const std::vector<ShortString> &recent, int historyCount);
// Moves path to the top of the list without a duplicate (letter case aside). An empty path
// leaves the list alone; the list is not shortened.
void AddRecentPath(std::vector<ShortString> &recent, const ShortString &path);
// The recent list the [History] keys of the settings file give (in file order, as
// TIniFile::ReadSectionValues reads them): File1 to File<count>, newest first, without empty
// names and without a name met again (letter case aside), as adding them from File<count> down
// to File1 leaves it. One pass over the keys there are, however large count is.
std::vector<ShortString> RecentListFromHistory(const std::vector<std::pair<std::string, std::string>> &history,
                                               int count);
// The recent list of the settings file's [History]: File1 to File<count>, one key read each
// (so no more than count of them, however many the file holds), taken as RecentListFromHistory
// takes them.
std::vector<ShortString> ReadRecentList(const TIniFile &file, int count);

// The menu's own tag for a recent-file item: 1000 + i (1000 the separator before them).
inline constexpr int RecentTagBase = 1000;

} // namespace tamrie
