/*
 * Builds the menus and toolbars of the three pages as constant tables, answers whether a command
 * or menu may be enabled, and keeps the list of recent files. Small builders make single rows, the
 * page functions put the rows together, and PageMenus and PageToolbar hand out the finished tables
 * by reference. A menu is a flat list in which a submenu is the run of rows between its begin and
 * end rows, so the two must stay paired. The enabling rules are independent of each other and of
 * the tables, which carry only the hidden state. For recent files, ReadRecentList collects the
 * stored keys and passes them to RecentListFromHistory, AddRecentPath updates the list in place,
 * and RecentMenuCaptions makes the texts to show.
 */
#include "mainwindow/main_menu_model.h"

#include <QSet>
#include <algorithm>
#include <cstdint>

#include "core/command_codes.h"
#include "mainwindow/main_form_model.h"
#include "platform/codepage.h"
#include "platform/ini_file.h"

namespace tamrie {

namespace {

using C = TMainCommand;

TMenuItemSpec Item(int caption, C command, const char *shortcut = "", bool hidden = false)
{
    TMenuItemSpec s;
    s.Caption = caption;
    // UI texts come in pairs, the hint right after its caption: item 42 has hint 43. An item
    // without caption must have its hint set back to 0 by the caller, or it would get text 1.
    s.Hint = caption + 1;
    s.Shortcut = shortcut;
    s.Hidden = hidden;
    s.Command = command;
    return s;
}

// Checkable only says that the row can carry a tick; the tick itself is state and is not kept in
// these constant tables.
TMenuItemSpec Mark(int caption, C command, bool hidden = false)
{
    TMenuItemSpec s = Item(caption, command, "", hidden);
    s.Checkable = true;
    return s;
}

TMenuItemSpec Separator()
{
    TMenuItemSpec s;
    s.Row = TMenuRow::Separator;
    return s;
}

TMenuItemSpec Submenu(int caption, const char *shortcut = "")
{
    TMenuItemSpec s;
    // Opens a nesting level: the rows that follow belong to this submenu until the SubmenuEnd row.
    // Command stays None, as the row itself carries out nothing.
    s.Row = TMenuRow::SubmenuBegin;
    s.Caption = caption;
    s.Shortcut = shortcut;
    s.Hint = caption + 1;
    return s;
}

TMenuItemSpec SubmenuEnd()
{
    TMenuItemSpec s;
    s.Row = TMenuRow::SubmenuEnd;
    return s;
}

TMenuSpec Menu(int caption, std::vector<TMenuItemSpec> items, bool hidden = false)
{
    // Caption 0 means a menu without title, so its hint stays 0 too instead of becoming 1.
    return TMenuSpec{caption, caption == 0 ? 0 : caption + 1, hidden, std::move(items)};
}

// Every page has the same Modes menu; the page's own item is ticked by the window.
TMenuSpec ModesMenu()
{
    return Menu(5000, {Mark(5002, C::BuildingMode), Mark(5004, C::ConjuringMode), Submenu(5010),
                       Mark(5006, C::Beginner), Mark(5008, C::Advanced), SubmenuEnd()});
}

// An item that opens the service's web page of the tag.
TMenuItemSpec WebItem(int caption, int tag)
{
    // All web items share one command, so the tag is the only thing that tells their pages apart.
    TMenuItemSpec s = Item(caption, C::WebLink);
    s.Tag = tag;
    return s;
}

// A hidden New item: Ctrl+N still opens the Open/New dialog.
TMenuItemSpec NewItem(int caption, C command)
{
    TMenuItemSpec s = Item(caption, command, "Ctrl+N", true);
    s.KeyWhenHidden = true;
    return s;
}

// The Help menu: its own context help and contents items; the tutorial, the web pages and the
// about item are the Building page's. The web pages stay while the WWW and News menus hide.
TMenuSpec HelpMenu(int caption, int contextHelp, int contents)
{
    // The two help texts are passed in because their numbers follow no common step from the menu's
    // caption: Building gives 78 and 72 for menu 70, Conjuring 142 and 144 for menu 140.
    return Menu(caption, {Item(3110, C::Tutorial), Separator(), Item(contextHelp, C::ContextHelp, "Ctrl+F1"),
                          Item(contents, C::HelpContents, "Ctrl+Alt+F1"), Separator(), WebItem(332, 0),
                          WebItem(5508, 13), WebItem(5510, 14), Separator(), Item(74, C::About)});
}

// The web-link menus: hidden when the window is shown, and nothing shows them again.
TMenuSpec WwwMenu()
{
    return Menu(330, {WebItem(332, 0), WebItem(334, 1), WebItem(336, 2), WebItem(338, 3)}, true);
}
TMenuSpec NewsMenu()
{
    // Tags 13 and 14 with their captions also stand in HelpMenu, as does tag 0 of the WWW menu, so
    // a renumbered page has to be changed in both places.
    return Menu(5500, {WebItem(5502, 10), WebItem(5504, 11), WebItem(5506, 12), WebItem(5508, 13), WebItem(5510, 14)},
                true);
}

TMenuSpec SceneMenu(int caption)
{
    // The item texts follow the menu's title in steps of two, leaving room for each hint.
    // SceneMenu(25) uses captions 27, 29, 31, 33 and 35 with hints 28 to 36, and SceneMenu(80)
    // starts at 82. A new caption therefore needs the whole block of texts laid out this way.
    const int n = caption + 2;
    return Menu(caption, {NewItem(n, C::NewScene), Item(n + 2, C::OpenScene, "Ctrl+O"),
                          Item(n + 4, C::SaveScene, "Ctrl+S"), Item(n + 6, C::SaveSceneAs, "Ctrl+A"), Separator(),
                          Item(n + 8, C::Exit, "Alt+F4")});
}

std::vector<TMenuSpec> BuildingMenus()
{
    return {SceneMenu(25),
            Menu(40, {Item(42, C::Items), Item(44, C::DrawBank), Separator(), Item(48, C::ClearScene)}),
            ModesMenu(),
            HelpMenu(70, 78, 72),
            WwwMenu(),
            NewsMenu()};
}

std::vector<TMenuSpec> ConjuringMenus()
{
    // The sound effects mark sits in a hidden menu of its own without caption, and the item is
    // hidden as well.
    return {SceneMenu(80),
            Menu(100, {Item(102, C::Go), Item(104, C::TurnLeft), Item(106, C::TurnRight), Separator(),
                       Item(108, C::ChooseAndConjure), Item(110, C::Conjure), Separator(), Item(112, C::DrawBank),
                       Item(114, C::ClearScene)}),
            ModesMenu(),
            Menu(0, {Mark(2725, C::SoundEffects, true)}, true),
            HelpMenu(140, 142, 144),
            WwwMenu(),
            NewsMenu()};
}

std::vector<TMenuSpec> ProgrammingMenus()
{
    TMenuItemSpec runBlock = Item(0, C::RunBlock, "Alt+F9");
    // Item made this 1 from caption 0; 0 stands for no hint.
    runBlock.Hint = 0;
    // The menu title numbers here are also the keys DisabledDuringRun compares with. If one is
    // changed only here, that menu stays enabled while a program runs.
    return {Menu(150, {NewItem(152, C::NewProgram), Item(154, C::OpenProgram, "Ctrl+O"),
                       Item(156, C::SaveProgram, "Ctrl+S"), Item(158, C::SaveProgramAs, "Ctrl+A"), Separator(),
                       Item(166, C::MailProject, "Ctrl+E", true), Item(168, C::UploadProject, "Ctrl+W", true),
                       Submenu(3048, "Ctrl+P"), Item(3050, C::PrintProgram), Item(3052, C::PrintBlock), SubmenuEnd(),
                       Separator(), Item(160, C::Start, "Ctrl+F9"), runBlock, Item(4450, C::Statistics),
                       Separator(), Item(164, C::Exit, "Alt+F4")}),
            Menu(180, {Item(190, C::Undo, "Ctrl+Z"), Separator(), Item(2532, C::SelectBlock),
                       Item(3014, C::SelectLines), Item(3016, C::SelectAll), Separator(), Item(192, C::Cut, "Ctrl+X"),
                       Item(194, C::Copy, "Ctrl+C"), Item(196, C::Paste, "Ctrl+V"), Item(198, C::Delete, "Ctrl+Del"),
                       Separator(), Item(260, C::Find, "Ctrl+F"), Item(264, C::FindNext, "Ctrl+F3"),
                       Item(268, C::FindPrevious, "Shift+F3"), Separator(), Item(258, C::DrawBank),
                       Item(262, C::ResourceTable), Item(266, C::AreaTable, "", true)}),
            ModesMenu(),
            Menu(2700, {Item(2702, C::Fonts, "", true), Item(2706, C::CharacterTable), Submenu(2715),
                        Item(2717, C::SortByName), Item(2719, C::SortByTag), SubmenuEnd(), Separator(),
                        Item(3028, C::Environment)}),
            HelpMenu(290, 292, 294),
            WwwMenu(),
            NewsMenu()};
}

std::vector<TToolButtonSpec> BuildingToolbar()
{
    // The fields are filled by position, so the hidden buttons at the end must spell out tag 0 to
    // reach the Hidden flag.
    return {{341, C::OpenScene},  {342, C::SaveScene},   {352, C::ClearScene},
            {351, C::MoveSceneToProgram},           {346, C::PreviousScene},
            {347, C::NextScene},  {344, C::Items},       {348, C::DrawBank},
            {349, C::ContextHelp}, {350, C::Exit},       {3076, C::UseScene, 0, true},
            {3077, C::CancelScene, 0, true}};
}

std::vector<TToolButtonSpec> ConjuringToolbar()
{
    return {{353, C::OpenScene}, {354, C::SaveScene},   {364, C::ClearScene},      {351, C::MoveSceneToProgram},
            {356, C::Go},        {357, C::TurnLeft},    {358, C::TurnRight},       {359, C::ChooseAndConjure},
            {360, C::Conjure},   {361, C::DrawBank},    {362, C::ContextHelp},     {363, C::Exit}};
}

std::vector<TToolButtonSpec> ProgrammingToolbar()
{
    // The third value is the command code a grab of the button yields; buttons without one keep
    // tag 0.
    return {{366, C::OpenProgram},     {367, C::SaveProgram},   {368, C::ClearProgram},
            {369, C::Start},           {2956, C::CommandsPanel}, {2957, C::KeysAndValues},
            {371, C::Items, Objects},                {372, C::DrawBank, PaintObject},
            {378, C::ResourceTable, MultimediaTable},        {2974, C::HelpersList},
            {3108, C::SceneForProgram, BuildScene},
            {3109, C::BackPosition, 0, true}, {373, C::ContextHelp},    {374, C::Exit}};
}

} // namespace

const std::vector<TToolButtonSpec> &PageToolbar(int page)
{
    // The tables are built on the first call and live until the program ends, so callers may keep
    // the reference. A page number other than Conjuring or Programming gets the Building table.
    static const std::vector<TToolButtonSpec> building = BuildingToolbar();
    static const std::vector<TToolButtonSpec> conjuring = ConjuringToolbar();
    static const std::vector<TToolButtonSpec> programming = ProgrammingToolbar();
    switch (page) {
    case ConjuringPage: return conjuring;
    case ProgrammingPage: return programming;
    default: return building;
    }
}

const std::vector<TMenuSpec> &PageMenus(int page)
{
    static const std::vector<TMenuSpec> building = BuildingMenus();
    static const std::vector<TMenuSpec> conjuring = ConjuringMenus();
    static const std::vector<TMenuSpec> programming = ProgrammingMenus();
    switch (page) {
    case ConjuringPage: return conjuring;
    case ProgrammingPage: return programming;
    default: return building;
    }
}

// A list of what is allowed: a command added to the enum stays disabled until it gets a case here.
// None, the command of separators and submenu rows, also gives false.
bool CommandAvailable(TMainCommand command)
{
    switch (command) {
    case C::NewScene:
    case C::OpenScene:
    case C::SaveScene:
    case C::SaveSceneAs:
    case C::Exit:
    case C::ClearScene:
    case C::SoundEffects:
    case C::BuildingMode:
    case C::ConjuringMode:
    case C::Beginner:
    case C::Advanced:
    case C::Tutorial:
    case C::ContextHelp:
    case C::HelpContents:
    case C::About:
    case C::WebLink:
    case C::Environment:
    case C::NewProgram:
    case C::OpenProgram:
    case C::SaveProgram:
    case C::SaveProgramAs:
    case C::Start:
    case C::RecentFile:
    case C::SortByName:
    case C::SortByTag:
    case C::CharacterTable:
    case C::PreviousScene:
    case C::MoveSceneToProgram:
    case C::NextScene:
    case C::Items:
    case C::DrawBank:
    case C::Go:
    case C::TurnLeft:
    case C::TurnRight:
    case C::ChooseAndConjure:
    case C::Conjure:
    case C::UseScene:
    case C::CancelScene:
    case C::SceneForProgram:
    case C::Undo:
    case C::SelectBlock:
    case C::SelectLines:
    case C::SelectAll:
    case C::Delete:
    case C::Find:
    case C::FindNext:
    case C::FindPrevious:
    case C::Statistics:
    case C::ResourceTable:
    case C::PrintProgram:
    case C::PrintBlock:
    case C::ClearProgram:
    case C::CommandsPanel:
    case C::KeysAndValues:
    case C::BackPosition:
    case C::RunBlock:
    case C::HelpersList:
        return true;
    default:
        return false;
    }
}

// Looks at the level alone. AreaTable passes here at level 1 and is still refused by
// CommandAvailable, so a caller has to ask both.
bool LevelAllows(TMainCommand command, int level)
{
    switch (command) {
    case C::ResourceTable:
    case C::AreaTable:
    case C::SortByName:
    case C::SortByTag:
    case C::KeysAndValues:
    case C::CommandsPanel:
        return level >= 1;
    default:
        return true;
    }
}

bool DisabledDuringRun(int menuCaption)
{
    return menuCaption == 150 || menuCaption == 5000 || menuCaption == 180 || menuCaption == 290 ||
           menuCaption == 2700;
}

std::vector<ShortString> RecentMenuCaptions(const std::vector<ShortString> &recent, int historyCount)
{
    std::vector<ShortString> captions;
    // A negative count is raised to 0 before the cast; as size_t, -1 would turn into a huge number
    // and let the whole list through.
    const size_t shown = std::min(recent.size(), static_cast<size_t>(std::max(historyCount, 0)));
    for (size_t i = 0; i < shown; ++i) {
        // The number counts from 1 and the "&" before it makes its first digit the access key: the
        // first path gets "&1." in front.
        ShortString caption("&" + std::to_string(i + 1) + ".");
        caption += recent[i];
        captions.push_back(caption);
    }
    return captions;
}

std::vector<ShortString> RecentListFromHistory(const std::vector<std::pair<std::string, std::string>> &history,
                                               int count)
{
    std::vector<std::pair<int, ShortString>> numbered;
    for (const auto &[key, value] : history) {
        // "File" (letter case aside) and a number from 1 to count, as "File" + n spells it.
        if (key.size() < 5 || key.size() > 14 || value.empty())
            continue;
        bool file = true;
        // Setting bit 0x20 turns an ASCII capital into its small letter, 'F' (0x46) into 'f'
        // (0x66), so "FILE3" and "file3" both match.
        for (size_t i = 0; i < 4; ++i)
            file = file && (key[i] | 0x20) == "file"[i];
        // Refuses File0 and spellings such as File01, which would otherwise count as number 1 a
        // second time.
        if (!file || key[4] == '0')
            continue;
        // The length check above leaves at most ten digits, up to 9999999999, which overflows 32
        // bits but fits here.
        int64_t n = 0;
        // A character that is no digit sets n to -1, which ends the loop and fails the range check
        // below: "File1x" is dropped.
        for (size_t i = 4; i < key.size() && n >= 0; ++i)
            n = key[i] >= '0' && key[i] <= '9' ? n * 10 + (key[i] - '0') : -1;
        if (n < 1 || n > count)
            continue;
        numbered.emplace_back(static_cast<int>(n), ShortString(value));
    }
    // The keys arrive in file order, where File10 may stand before File2. The lowest number is the
    // newest, and the pass below keeps the first of equal paths, so the order must be right before
    // it.
    std::sort(numbered.begin(), numbered.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<ShortString> recent;
    QSet<QString> seen;
    for (const auto &[n, path] : numbered) {
        // Only the comparison uses the folded form; the list keeps the path as it was written.
        // With File1=A.PRG and File3=a.prg, A.PRG stays.
        const QString folded = ToQString(path).toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        recent.push_back(path);
    }
    return recent;
}

std::vector<ShortString> ReadRecentList(const TIniFile &file, int count)
{
    std::vector<std::pair<std::string, std::string>> history;
    for (int n = 1; n <= count; ++n) {
        const std::string key = "File" + std::to_string(n);
        // Missing numbers are skipped, so gaps in the section close up. An empty value is still
        // passed on and dropped by RecentListFromHistory.
        if (file.ValueExists("History", key))
            history.emplace_back(key, file.ReadString("History", key, ""));
    }
    return RecentListFromHistory(history, count);
}

void AddRecentPath(std::vector<ShortString> &recent, const ShortString &path)
{
    if (path.empty())
        return;
    const QString wanted = ToQString(path);
    // Must come before the insertion, or the new entry would be erased with the old ones. As this
    // moves the elements, path must not refer to an entry of the same list.
    std::erase_if(recent, [&](const ShortString &s) { return ToQString(s).compare(wanted, Qt::CaseInsensitive) == 0; });
    // The entry takes the letter case of the new path, not that of the one it replaces.
    recent.insert(recent.begin(), path);
}

} // namespace tamrie
