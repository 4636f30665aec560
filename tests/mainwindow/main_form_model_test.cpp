/*
 * Checks the decisions behind the main window as plain function results, with no window opened:
 * its caption, page changes, centring, keys, recent files and menu tables. The larger tests hold
 * an array of cases, pass each row to one function and compare the fields it returns, so a new
 * rule is usually a new row. The key tests start from the context that Programming() builds and
 * change only what a row needs. Expected captions are put together from GetUiText, while a few
 * literal texts pin the table entries themselves.
 */
#include <gtest/gtest.h>

#include "core/hint_text.h"
#include "core/ui_text.h"
#include "mainwindow/main_form_model.h"
#include "mainwindow/main_menu_model.h"
#include "platform/codepage.h"

using namespace tamrie;

namespace {

// Keeps the stored characters as they are, so captions are compared without the conversion that
// ToQString makes.
std::string Ui(int n) { return GetUiText(n).str(); }

// The page picks whose name leads: the program's on ProgrammingPage, the scene's on BuildingPage
// and ConjuringPage. An empty name gives a fixed text with nothing in front. Otherwise the ending
// depends on folder and name both matching: on ProgrammingPage, folder X with name a on both sides
// takes entry 5, but a different folder or name takes 7. The match is case-sensitive, so a and A
// count as two projects.
TEST(MainCaption, FollowsThePageAndWhetherProgramAndSceneAreOneProject)
{
    struct Case {
        int page;
        const char *programFolder, *programName, *sceneFolder, *sceneName;
        std::string caption;
    } cases[] = {
        {ProgrammingPage, "X\\", "", "X\\", "", Ui(6)},
        {ProgrammingPage, "X\\", "a", "X\\", "a", "a" + Ui(5)},
        {ProgrammingPage, "X\\", "a", "Y\\", "a", "a" + Ui(7)},
        {ProgrammingPage, "X\\", "a", "X\\", "b", "a" + Ui(7)},
        {ProgrammingPage, "X\\", "a", "X\\", "A", "a" + Ui(7)},
        {BuildingPage, "X\\", "", "X\\", "", Ui(3)},
        {BuildingPage, "X\\", "a", "X\\", "a", "a" + Ui(2)},
        {ConjuringPage, "X\\", "a", "Y\\", "a", "a" + Ui(4)},
        {BuildingPage, "X\\", "", "X\\", "s", "s" + Ui(4)},
    };
    for (const Case &c : cases) {
        const TCaptionNames names{ShortString(c.programFolder), ShortString(c.programName),
                                  ShortString(c.sceneFolder), ShortString(c.sceneName)};
        // The rows share this one check, so the streamed names are what identifies a failing row.
        EXPECT_EQ(MainCaption(c.page, names).str(), c.caption) << c.programName << " / " << c.sceneName;
    }
}

// The test above takes both sides from the same string table and would not notice a changed entry.
// These literals fix the wording, including the leading space that separates a name from its
// ending.
TEST(MainCaption, TextsAreTheWindowsOwn)
{
    EXPECT_EQ(ToQString(GetUiText(6)), QStringLiteral("nowy program - Tamrie"));
    EXPECT_EQ(ToQString(GetUiText(7)), QStringLiteral(" (program) - Tamrie"));
    EXPECT_EQ(ToQString(GetUiText(3)), QStringLiteral("nowa scena - Tamrie"));
}

// An open find window blocks the switch in either direction, and a blocked switch asks for no
// further step, even with a modified scene. The save question comes only when a modified scene is
// left for ProgrammingPage: going on to ConjuringPage does not ask. Leaving ProgrammingPage
// reloads the scene, and arriving at BuildingPage turns on its buttons, so ProgrammingPage to
// BuildingPage needs both.
TEST(PageSwitch, StepsByPagesFindWindowAndModifiedScene)
{
    struct Case {
        int from, to;
        bool find, modified;
        bool allowed, ask, reload, buttons;
    } cases[] = {
        {BuildingPage, ProgrammingPage, true, true, false, false, false, false},
        {ProgrammingPage, BuildingPage, true, false, false, false, false, false},
        {BuildingPage, ProgrammingPage, false, true, true, true, false, false},
        {ConjuringPage, ProgrammingPage, false, false, true, false, false, false},
        {ProgrammingPage, BuildingPage, false, false, true, false, true, true},
        {ProgrammingPage, ConjuringPage, false, true, true, false, true, false},
        {BuildingPage, ConjuringPage, false, true, true, false, false, false},
        {ConjuringPage, BuildingPage, false, false, true, false, false, true},
    };
    for (const Case &c : cases) {
        const TPageSwitchSteps s = PageSwitchSteps(c.from, c.to, c.find, c.modified);
        EXPECT_EQ(s.Allowed, c.allowed) << c.from << "->" << c.to;
        EXPECT_EQ(s.AskSaveScene, c.ask) << c.from << "->" << c.to;
        EXPECT_EQ(s.ReloadScene, c.reload) << c.from << "->" << c.to;
        EXPECT_EQ(s.BuildingButtons, c.buttons) << c.from << "->" << c.to;
    }
}

TEST(PageLayout, ScenePagesCentreToolbarAndPanelTogether)
{
    // Integer halves round down: Left is 49 / 2 = 24, ToolbarTop is 39 / 2 = 19, and PanelTop
    // follows 41 lower at 60. The spare height is split around toolbar and panel as one block, so
    // they never drift apart.
    const TPagePlacement p = CentreScenePage(642, 400, 585, 290, 41);
    EXPECT_EQ(p.Left, (642 - 585 - 8) / 2);
    EXPECT_EQ(p.ToolbarTop, (400 - 290 - 41 - 30) / 2);
    EXPECT_EQ(p.PanelTop, p.ToolbarTop + 41);
    // With too little room the halves would be negative (500 - 585 - 8 = -93 and 300 - 290 - 41 -
    // 30 = -61), so the position stops at 0 from the left and 2 from the top.
    const TPagePlacement small = CentreScenePage(500, 300, 585, 290, 41);
    EXPECT_EQ(small.Left, 0);
    EXPECT_EQ(small.ToolbarTop, 2);
    // CentredLeft keeps the same margin of 8 as the scene pages: (700 - 585 - 8) / 2 = 53, where
    // plain centring would give 57.
    EXPECT_EQ(CentredLeft(700, 585), 53);
    EXPECT_EQ(CentredLeft(500, 585), 0);
}

// The view starts away from every edge, so that a step in any direction shows in the result. The
// expected numbers in the key tests are worked out from these values; changing one here means
// recalculating them.
TKeyContext Programming()
{
    TKeyContext c;
    c.Page = ProgrammingPage;
    c.TopLine = 10;
    c.LeftColumn = 5;
    c.VisibleRows = 12;
    c.VisibleColumns = 16;
    c.LastLine = 40;
    c.WidestLine = 30;
    return c;
}

// Page keys move by the visible size less 2, so two rows or columns stay in sight: PageDown goes
// from 10 to 10 + 12 - 2 = 20, and Ctrl+Right from 5 to 5 + 16 - 2 = 19. Ctrl+Left would reach 5 -
// 14 = -9 and stops at 0. Adding Shift to Ctrl+Right brings back the single step to 6. Ctrl+End
// leaves room below the last line: 41 - 12 + 3 = 32.
TEST(KeyTable, ProgrammingPageScrollsTheProgramView)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        bool movesRow;
        int row;
        bool movesColumn;
        int column;
    } cases[] = {
        {Qt::Key_PageUp, Qt::NoModifier, true, 0, false, 0},
        {Qt::Key_PageDown, Qt::NoModifier, true, 20, false, 0},
        {Qt::Key_End, Qt::NoModifier, false, 0, true, 30},
        {Qt::Key_End, Qt::ControlModifier, true, 41 - 12 + 3, true, 0},
        {Qt::Key_Home, Qt::NoModifier, false, 0, true, 0},
        {Qt::Key_Home, Qt::ControlModifier, true, 0, true, 0},
        {Qt::Key_Left, Qt::NoModifier, false, 0, true, 4},
        {Qt::Key_Right, Qt::NoModifier, false, 0, true, 6},
        {Qt::Key_Left, Qt::ControlModifier, false, 0, true, 0},
        {Qt::Key_Right, Qt::ControlModifier, false, 0, true, 19},
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, false, 0, true, 6},
        {Qt::Key_Up, Qt::NoModifier, true, 9, false, 0},
        {Qt::Key_Down, Qt::NoModifier, true, 11, false, 0},
    };
    for (const Case &c : cases) {
        const TKeyResult r = MainKeyAction(c.key, c.mods, Programming());
        EXPECT_TRUE(r.Consumed) << c.key;
        EXPECT_EQ(r.Command, TKeyCommand::Scroll) << c.key;
        EXPECT_EQ(r.MovesRow, c.movesRow) << c.key;
        EXPECT_EQ(r.MovesColumn, c.movesColumn) << c.key;
        // Row and Column mean something only when their Moves flag is set, so the 0 in the other
        // rows of the table is a filler and is not compared.
        if (c.movesRow)
            EXPECT_EQ(r.Row, c.row) << c.key;
        if (c.movesColumn)
            EXPECT_EQ(r.Column, c.column) << c.key;
        EXPECT_TRUE(r.Refresh);
    }
    EXPECT_TRUE(MainKeyAction(Qt::Key_Down, Qt::NoModifier, Programming()).ShowFirstRow);
}

// Consumed and Command are independent. A key can be swallowed with nothing to do, as Return is on
// BuildingPage, or cause a command and still be passed on, as Space does. Escape serves one thing
// at a time: a drag first, then an open palette, then media, and only cancelling the drag consumes
// the key. With the number edit focused, Return and Home are left for the field.
TEST(KeyTable, CommandsByPageAndState)
{
    struct Case {
        int page;
        int key;
        Qt::KeyboardModifiers mods;
        bool dragging, palette, deleteEnabled, undo, wholeRows, numberEdit;
        bool consumed;
        TKeyCommand command;
    } cases[] = {
        {ConjuringPage, Qt::Key_Return, {}, false, false, false, false, false, false, true, TKeyCommand::ChooseAndConjure},
        {BuildingPage, Qt::Key_Return, {}, false, false, false, false, false, false, true, TKeyCommand::None},
        {BuildingPage, Qt::Key_Return, {}, false, false, false, false, false, true, false, TKeyCommand::None},
        {BuildingPage, Qt::Key_Home, {}, false, false, false, false, false, true, false, TKeyCommand::None},
        {ConjuringPage, Qt::Key_Left, {}, false, false, false, false, false, false, true, TKeyCommand::TurnLeft},
        {ConjuringPage, Qt::Key_Right, {}, false, false, false, false, false, false, true, TKeyCommand::TurnRight},
        {ConjuringPage, Qt::Key_Up, {}, false, false, false, false, false, false, true, TKeyCommand::Go},
        {ConjuringPage, Qt::Key_Down, {}, false, false, false, false, false, false, true, TKeyCommand::Conjure},
        {BuildingPage, Qt::Key_Up, {}, false, false, false, false, false, false, true, TKeyCommand::None},
        {BuildingPage, Qt::Key_PageDown, {}, false, false, false, false, false, false, true, TKeyCommand::None},
        {ProgrammingPage, Qt::Key_Control, {}, true, false, false, false, false, false, false, TKeyCommand::DragToCopy},
        {ProgrammingPage, Qt::Key_Control, {}, false, false, false, false, false, false, false, TKeyCommand::None},
        {ProgrammingPage, Qt::Key_Escape, {}, true, true, false, false, false, false, true, TKeyCommand::CancelDrag},
        {ProgrammingPage, Qt::Key_Escape, {}, false, true, false, false, false, false, false, TKeyCommand::HideCommandPalette},
        {ProgrammingPage, Qt::Key_Escape, {}, false, false, false, false, false, false, false, TKeyCommand::StopMedia},
        {ProgrammingPage, Qt::Key_Space, {}, false, false, false, false, false, false, false, TKeyCommand::ItemCommand},
        {ProgrammingPage, Qt::Key_F2, {}, false, false, false, false, false, false, false, TKeyCommand::ItemCommand},
        {BuildingPage, Qt::Key_F4, {}, false, false, false, false, false, false, false, TKeyCommand::ItemCommand},
        {ProgrammingPage, Qt::Key_Delete, {}, false, false, true, false, false, false, true, TKeyCommand::DeleteBlock},
        {ProgrammingPage, Qt::Key_Delete, {}, false, false, false, false, false, false, false, TKeyCommand::None},
        {BuildingPage, Qt::Key_Delete, {}, false, false, true, false, false, false, false, TKeyCommand::None},
        {ProgrammingPage, Qt::Key_Z, Qt::ControlModifier, false, false, false, true, false, false, true, TKeyCommand::UndoEdit},
        {ProgrammingPage, Qt::Key_Z, Qt::ControlModifier, false, false, false, false, false, false, false, TKeyCommand::None},
        {ProgrammingPage, Qt::Key_F6, {}, false, false, false, false, false, false, true, TKeyCommand::JumpToMark},
        {ConjuringPage, Qt::Key_F6, {}, false, false, false, false, false, false, false, TKeyCommand::None},
        {ProgrammingPage, Qt::Key_F8, {}, false, false, false, false, true, false, false, TKeyCommand::IndentLines},
        {ProgrammingPage, Qt::Key_F8, {}, false, false, false, false, false, false, false, TKeyCommand::None},
        {ProgrammingPage, Qt::Key_A, {}, false, false, false, false, false, false, false, TKeyCommand::None},
    };
    for (const Case &c : cases) {
        // A new context for each row keeps flags set by one case from leaking into the next. The
        // scroll fields stay as Programming() set them, since these cases do not look at them.
        TKeyContext context = Programming();
        context.Page = c.page;
        context.Dragging = c.dragging;
        context.PaletteDropDownVisible = c.palette;
        context.DeleteEnabled = c.deleteEnabled;
        context.UndoPending = c.undo;
        context.WholeRowsSelected = c.wholeRows;
        context.NumberEditFocused = c.numberEdit;
        const TKeyResult r = MainKeyAction(c.key, c.mods, context);
        EXPECT_EQ(r.Consumed, c.consumed) << c.page << " " << c.key;
        EXPECT_EQ(r.Command, c.command) << c.page << " " << c.key;
    }
    // F8 needs whole rows selected. The command is the same in both directions, and only the sign
    // of Indent tells them apart: Shift turns 1 into -1.
    TKeyContext rows = Programming();
    rows.WholeRowsSelected = true;
    EXPECT_EQ(MainKeyAction(Qt::Key_F8, Qt::NoModifier, rows).Indent, 1);
    EXPECT_EQ(MainKeyAction(Qt::Key_F8, Qt::ShiftModifier, rows).Indent, -1);
}

TEST(RecentFiles, NewestFirstWithoutDuplicatesAndShownUpToTheCount)
{
    std::vector<ShortString> recent;
    // Added oldest first, so the list then reads a, b, c, d, e.
    for (const char *p : {"e.tpr", "d.tpr", "c.tpr", "b.tpr", "a.tpr"})
        AddRecentPath(recent, ShortString(p));
    // Paths are matched without regard to case. The old c.tpr goes, and the new spelling takes the
    // front, giving C.TPR, a, b, d, e, still five entries.
    AddRecentPath(recent, ShortString("C.TPR"));
    // An empty path is ignored and must not take up a place.
    AddRecentPath(recent, ShortString());
    ASSERT_EQ(recent.size(), 5u);
    EXPECT_EQ(recent[0].str(), "C.TPR");
    EXPECT_EQ(recent[1].str(), "a.tpr");
    EXPECT_EQ(recent[4].str(), "e.tpr");
    // The number in a caption counts from 1 while the list counts from 0, and the ampersand makes
    // that digit the menu's shortcut key.
    const std::vector<ShortString> three = RecentMenuCaptions(recent, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].str(), "&1.C.TPR");
    EXPECT_EQ(three[2].str(), "&3.b.tpr");
    // The count is only an upper limit: 0 shows nothing, and 9 with five paths shows five.
    EXPECT_TRUE(RecentMenuCaptions(recent, 0).empty());
    EXPECT_EQ(RecentMenuCaptions(recent, 9).size(), 5u);
}

// The order comes from the number in each key, not from where the key stands, and key names match
// in any case. Only numbers from 1 up to count are taken, written without leading zeros, so
// File02, File0 and File-1 drop out, as does a number too large for an int. The count is the
// argument; a Count entry among the keys is not read. The row with 2147483647 requires that the
// work does not grow with the count.
TEST(RecentFiles, ListFromTheSettingsKeysIsWhatAddingThemDownFromTheCountLeaves)
{
    using Keys = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char *what;
        Keys keys;
        int count;
        std::vector<std::string> recent;
    } cases[] = {
        {"in file order or not", {{"Count", "3"}, {"File3", "c"}, {"File1", "a"}, {"FILE2", "b"}}, 3, {"a", "b", "c"}},
        {"past the count", {{"File1", "a"}, {"File2", "b"}, {"File3", "c"}}, 2, {"a", "b"}},
        {"a count far past the names", {{"File1", "a"}, {"File2", "b"}}, 2147483647, {"a", "b"}},
        {"no count", {{"File1", "a"}}, 0, {}},
        {"a name met again keeps its first place", {{"File1", "x"}, {"File2", "y"}, {"File3", "X"}}, 5, {"x", "y"}},
        {"empty names and other keys",
         {{"File1", ""}, {"File2", "b"}, {"File02", "z"}, {"File0", "z"}, {"File-1", "z"}, {"Files", "z"},
          {"File99999999999", "z"}, {"Count", "z"}},
         9, {"b"}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> got;
        for (const ShortString &s : RecentListFromHistory(c.keys, c.count))
            got.push_back(s.str());
        EXPECT_EQ(got, c.recent) << c.what;
        // The same as adding File<count> down to File1 one by one (for counts that can be walked).
        if (c.count <= 9) {
            std::vector<ShortString> added;
            // Walking down makes File1 the last one added and so the first in the list. With x, y,
            // X this adds X, then y, then x, which replaces X at the front and leaves x, y.
            for (int n = c.count; n >= 1; --n)
                for (const auto &[key, value] : c.keys)
                    if (QString::fromStdString(key).compare("File" + QString::number(n), Qt::CaseInsensitive) == 0) {
                        AddRecentPath(added, ShortString(value));
                        // Only the first key with this number counts, even if a later one would
                        // match too.
                        break;
                    }
            std::vector<std::string> expected;
            for (const ShortString &s : added)
                expected.push_back(s.str());
            EXPECT_EQ(got, expected) << c.what;
        }
    }
}

// The listed commands need level 1, while Start is open from level 0. The second half checks menu
// numbers that are locked during a run, with 330 as the one that stays available.
TEST(MenuRules, LevelAndRunEnabling)
{
    for (TMainCommand c : {TMainCommand::ResourceTable, TMainCommand::AreaTable, TMainCommand::SortByName,
                           TMainCommand::SortByTag, TMainCommand::KeysAndValues, TMainCommand::CommandsPanel}) {
        EXPECT_FALSE(LevelAllows(c, 0));
        EXPECT_TRUE(LevelAllows(c, 1));
    }
    EXPECT_TRUE(LevelAllows(TMainCommand::Start, 0));
    for (int menu : {150, 5000, 180, 290, 2700})
        EXPECT_TRUE(DisabledDuringRun(menu));
    EXPECT_FALSE(DisabledDuringRun(330));
}

TEST(MenuTables, EveryCaptionAndHintIsInTheStringTable)
{
    // Relies on the page constants running upwards without gaps from BuildingPage to
    // ProgrammingPage.
    for (int page = BuildingPage; page <= ProgrammingPage; ++page) {
        for (const TMenuSpec &menu : PageMenus(page)) {
            // A caption or hint of 0 means there is none, so it is not looked up.
            if (menu.Caption)
                EXPECT_NO_THROW(GetUiText(menu.Caption)) << menu.Caption;
            for (const TMenuItemSpec &item : menu.Items) {
                if (item.Caption)
                    EXPECT_NO_THROW(GetUiText(item.Caption)) << item.Caption;
                if (item.Hint)
                    EXPECT_NO_THROW(GetUiText(item.Hint)) << item.Hint;
            }
        }
        // Toolbar hints are looked up without a test for 0, so a button must have one, and it must
        // contain the bar that ShortHint and LongHint split at.
        for (const TToolButtonSpec &button : PageToolbar(page))
            EXPECT_NE(ToQString(GetUiText(button.Hint)).indexOf(QLatin1Char('|')), -1) << button.Hint;
    }
}

TEST(HintText, SplitsAtTheBar)
{
    EXPECT_EQ(ShortHint(QStringLiteral("Start|Uruchom program")), QStringLiteral("Start"));
    EXPECT_EQ(LongHint(QStringLiteral("Start|Uruchom program")), QStringLiteral("Uruchom program"));
    // Without a bar the long hint is the whole text rather than an empty one.
    EXPECT_EQ(LongHint(QStringLiteral("bez kreski")), QStringLiteral("bez kreski"));
}

} // namespace
