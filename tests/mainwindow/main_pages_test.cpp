/*
 * Drives the main window through its menus, pages, keys and hints, and compares what it shows with
 * the menu tables and with the program state behind it. A test builds a form, or takes one from
 * TApplicationStart, acts on it by triggering menu items or calling its methods, and then reads
 * the form or the shared state. Document(), SceneState(), Settings() and the find state lie
 * outside the form, so a test fills them before the action that reads them. Questions are met by a
 * ScriptedHost whose answers are queued beforehand. Fakes put into a service slot must be taken
 * out again before they go out of scope.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/document.h"
#include "core/item_drawing.h"
#include "core/named_icon_bank.h"
#include "core/program_file.h"
#include "core/program_words.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "core/ui_text.h"
#include "core/interfaces/editor_state.h"
#include "core/interfaces/main_window_services.h"
#include "editor/find_model.h"
#include "editor/find_replace_form.h"
#include "editor/element_menus_widget.h"
#include "editor/helpers_form.h"
#include "editor/program_statistics_dialog.h"
#include "editor/inplace_edit.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "editor/program_view_widget.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "platform/ini_file.h"
#include "support/main_window_states.h"
#include "support/programming_page_states.h"
#include "support/fake_editor_services.h"
#include "support/fake_media_device.h"
#include "support/program_builder.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "support/keep_grab.h"

using namespace tamrie;
using tamrie::test::ScopedUserFolders;
using tamrie::test::ScriptedHost;

namespace {

// Takes the expected text from the same numbered table as the window, so a comparison through it
// proves the right number was used, not that the wording is right.
QString Ui(int n) { return ToQString(GetUiText(n)); }

// The fixture and its base are built before a test's body and destroyed after it, so a form local
// to the test lives entirely within the states they hold.
class MainPages : public ::testing::Test, protected test::TProgrammingPageStates {
protected:
    // mkpath also makes missing parents and succeeds when the folder is already there.
    void SetUp() override { QDir().mkpath(DataFolder()); }
    // Ends with a slash, so a file name can be appended directly.
    QString projectFolder() const { return users.dir().path() + "/proj/"; }
    // Writes a one-icon program file and returns its path for a form to be started with. The write
    // is checked with EXPECT because ASSERT needs a function returning void; after a failed write
    // the path is still returned.
    QString writeProgram(const char *name)
    {
        QDir().mkpath(projectFolder());
        const QString path = projectFolder() + name + ".TPR";
        // Has to stand before the first Document() call: the program is built in this scratch
        // document, and the one the form will use stays as it was.
        TCurrent<TDocument>::Scoped scratch;
        // The name table is made before the entry below is written into it.
        CreateIconNameTable(Document().IconNames);
        Document().Program.count = 1;
        Document().Program[0] = LiteralIcon;
        // Names slot 31 of bank 203. FreshStartDrawsKeyAndNamedVariableIcons looks for this name
        // in cell 31 and uses the unnamed cell 32 as its contrast.
        Document().IconNames.entry(203, 31).text = ShortString("Ala");
        EXPECT_TRUE(WriteProgramFile(ToShortString(path)));
        return path;
    }

};

// The items of a menu in order, submenus opened in place; separators and recent files left out.
void CollectActions(QMenu *menu, std::vector<QAction *> &out)
{
    // A submenu's own action is not collected, only the items inside it, so the flat list lines up
    // with the rows of kind TMenuRow::Item in a menu's table.
    for (QAction *a : menu->actions()) {
        // An action without data reads as 0 here; the recent files carry RecentTagBase plus their
        // number.
        if (a->isSeparator() || a->data().toInt() >= RecentTagBase)
            continue;
        if (a->menu())
            CollectActions(a->menu(), out);
        else
            out.push_back(a);
    }
}

// Walks the menu tables and the built menus side by side. The comparison is by position, so an
// item added to one and not the other, or put in another order, fails here.
TEST_F(MainPages, EveryMenuItemHasItsTextHintShortcutAndHiddenState)
{
    // The window a child meets: started as main.cpp starts it.
    TApplicationStart start({});
    TMainForm &form = *start.MainForm();
    for (int page = BuildingPage; page <= ProgrammingPage; ++page) {
        const std::vector<TMenuSpec> &specs = PageMenus(page);
        const QList<QMenu *> &menus = form.Menus().Menus(page);
        // Stops the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(menus.size(), static_cast<qsizetype>(specs.size())) << page;
        for (size_t m = 0; m < specs.size(); ++m) {
            QMenu *menu = menus[static_cast<qsizetype>(m)];
            // A caption of 0 means the table gives the menu no text, so its title is not compared.
            if (specs[m].Caption) {
                EXPECT_EQ(menu->title(), Ui(specs[m].Caption));
            }
            EXPECT_EQ(menu->menuAction()->isVisible(), !specs[m].Hidden) << specs[m].Caption;
            std::vector<QAction *> actions;
            CollectActions(menu, actions);
            // Keeps only the item rows, leaving out rows such as SubmenuBegin, to match what
            // CollectActions returns.
            std::vector<const TMenuItemSpec *> items;
            for (const TMenuItemSpec &item : specs[m].Items)
                if (item.Row == TMenuRow::Item)
                    items.push_back(&item);
            // Again a hard stop: actions[i] would run past the end if the table had more items
            // than the menu.
            ASSERT_EQ(actions.size(), items.size()) << specs[m].Caption;
            for (size_t i = 0; i < items.size(); ++i) {
                const TMenuItemSpec &item = *items[i];
                QAction *a = actions[i];
                EXPECT_EQ(a->text(), item.Caption ? Ui(item.Caption) : QString()) << item.Caption;
                EXPECT_EQ(a->statusTip(), item.Hint ? Ui(item.Hint) : QString()) << item.Caption;
                // One table string can hold several shortcuts, and listFromString splits them. The
                // lists must agree in order too, because the first one is the action's main
                // shortcut.
                EXPECT_EQ(a->shortcuts(), QKeySequence::listFromString(QString::fromLatin1(item.Shortcut))) << item.Caption;
                EXPECT_EQ(a->isVisible(), !item.Hidden) << item.Caption;
                // Checked one way only: an unavailable command must be disabled, but an available
                // one may be disabled as well, as SortByName is at the beginner level.
                if (!CommandAvailable(item.Command)) {
                    EXPECT_FALSE(a->isEnabled()) << item.Caption;
                }
            }
        }
    }
    // A few that the children see, word for word.
    EXPECT_EQ(form.Menus().Actions(TMainCommand::BuildingMode).first()->text(),
              QStringLiteral("&1. Budowanie (kierowanie komputera - od 4 lat)"));
    // Literal wording catches a changed text table, which the loop above would accept because both
    // its sides come from that table.
    EXPECT_EQ(form.Menus().Actions(TMainCommand::Tutorial).first()->text(),
              QStringLiteral("&Audiowizualny program uczący (dla nowicjuszy)"));
    EXPECT_FALSE(form.Menus().Actions(TMainCommand::MailProject).first()->isVisible());
}

// Covers the SubmenuBegin rows, which the test above leaves out because CollectActions drops the
// submenus' own actions.
TEST_F(MainPages, EverySubmenuHasItsTextHintAndShortcut)
{
    TMainForm form;
    form.InitializeMainWindow({});
    int checked = 0;
    for (int page = BuildingPage; page <= ProgrammingPage; ++page)
        for (const TMenuSpec &spec : PageMenus(page))
            for (const TMenuItemSpec &item : spec.Items) {
                if (item.Row != TMenuRow::SubmenuBegin)
                    continue;
                // Reset for each row, so a submenu found for an earlier row cannot stand in for a
                // missing one.
                QMenu *sub = nullptr;
                // Submenus are found by object name, "ui" and the caption number, for example
                // ui3048. findChild looks at all depths, so a submenu within a submenu is found
                // too, and the first top menu that has it wins.
                for (QMenu *top : form.Menus().Menus(page))
                    if (!sub)
                        sub = top->findChild<QMenu *>(QStringLiteral("ui%1").arg(item.Caption));
                ASSERT_NE(sub, nullptr) << item.Caption;
                EXPECT_EQ(sub->title(), Ui(item.Caption));
                EXPECT_EQ(sub->menuAction()->statusTip(), Ui(item.Hint)) << item.Caption;
                EXPECT_EQ(sub->menuAction()->shortcut(), QKeySequence(QString::fromLatin1(item.Shortcut)))
                    << item.Caption;
                ++checked;
            }
    // Without this the test would pass having compared nothing if the tables held no submenu rows.
    EXPECT_GT(checked, 0);
    // The print submenu of the Program menu, as the children read it.
    QMenu *print = form.Menus().TopMenu(ProgrammingPage, 150)->findChild<QMenu *>(QStringLiteral("ui3048"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->menuAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
}

TEST_F(MainPages, MenuBarShowsThePagesOwnMenus)
{
    TMainForm form;
    form.InitializeMainWindow({});
    // Building comes last, so it is reached from another page and the bar has to swap its menus
    // for it as well.
    for (int page : {ConjuringPage, ProgrammingPage, BuildingPage}) {
        form.SetPage(page);
        QList<QAction *> expected;
        for (QMenu *menu : form.Menus().Menus(page))
            expected.append(menu->menuAction());
        // Comparing whole lists checks the order and also that no menu of the page before is left
        // in the bar.
        EXPECT_EQ(form.menuBar()->actions(), expected) << page;
    }
}

TEST_F(MainPages, PageChangeRefusedWhileTheFindWindowIsOpen)
{
    TMainForm form;
    form.InitializeMainWindow({});
    // SetPage goes to the page directly, while ChangePage, used below, can refuse and says so by
    // its result.
    form.SetPage(ProgrammingPage);
    form.show();
    form.Menus().Actions(TMainCommand::Find).first()->trigger();
    ASSERT_TRUE(form.FindReplaceForm()->isVisible());
    EXPECT_FALSE(form.ChangePage(BuildingPage));
    // A triggered item returns nothing, so the refusal is read from the page the form is still on.
    form.Menus().Actions(TMainCommand::ConjuringMode).first()->trigger();
    EXPECT_EQ(form.Page(), ProgrammingPage);
    // Closing the find window lifts the refusal; the same form can change pages again at once.
    form.FindReplaceForm()->CancelButton()->click();
    EXPECT_TRUE(form.ChangePage(ConjuringPage));
    EXPECT_EQ(form.Page(), ConjuringPage);
}

TEST_F(MainPages, FindItemsSearchTheProgramAndStatisticsCountIt)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    form.show();
    // Six cells, counted from 0: CmdStep stands in cells 0 and 3, and these are the matches
    // expected below.
    ProgramBuilder().add({CmdStep, CmdLeft, EndOfLine, CmdStep, HelperHeader, Digit(1)}).install();
    RecomputeProgramLayout();
    // Selects the first cell, so opening the find window takes a pattern of one cell, CmdStep.
    SetSelection(0, 1);
    form.Menus().Actions(TMainCommand::Find).first()->trigger();
    ASSERT_TRUE(form.FindReplaceForm()->isVisible());
    EXPECT_EQ(find->FindPattern.Count, 1);
    ScriptedHost host;
    TScopedHost installed(host);
    // From the selection the first search asks to go on from the start; the window answers Yes.
    struct Yes : TNoMainWindow {
        // Answers the question of the first search with Yes; no answer is queued in the
        // ScriptedHost for it.
        int RunSaveChangesForm(const ShortString &, const ShortString &, bool, bool) override { return SaveChangesYes; }
    } yes;
    MainWindowServicesSlot::Scoped yesInstalled{yes};
    QAction *next = form.Menus().Actions(TMainCommand::FindNext).first();
    EXPECT_TRUE(next->shortcuts().contains(QKeySequence(Qt::Key_F3)));
    // shortcut() gives the first of the list, so Ctrl+F3 is the main key and F3 an additional one.
    EXPECT_EQ(next->shortcut(), QKeySequence(QStringLiteral("Ctrl+F3")));
    next->trigger();
    EXPECT_EQ(find->CurrentMatch, 0);
    next->trigger();
    // The second search goes on from match 0 and stops at the other CmdStep, in cell 3.
    EXPECT_EQ(find->CurrentMatch, 3);
    form.Menus().Actions(TMainCommand::FindPrevious).first()->trigger();
    EXPECT_EQ(find->CurrentMatch, 0);
    // Searching backwards once must not turn the stored direction round, or the next plain search
    // would go the wrong way.
    EXPECT_TRUE(find->Forwards);

    // Set inside the callback, so the check after the trigger fails if the dialog never came up
    // and its values were never compared.
    bool shown = false;
    form.StatisticsForm()->AnswerForTest = [&](TProgramStatisticsForm &dialog) {
        shown = true;
        EXPECT_EQ(dialog.LinesValue()->text(), QStringLiteral("3"));
        EXPECT_EQ(dialog.HelpersValue()->text(), QStringLiteral("1"));
        // The six cells are those added above, with the line end and the helper's digit counted.
        EXPECT_EQ(dialog.CellsValue()->text(), QStringLiteral("6"));
        EXPECT_EQ(dialog.ElementsValue()->text(), QStringLiteral("5"));
        EXPECT_EQ(dialog.SizeValue()->text(), QString::fromUtf8("0 bajtów"));
        tamrie::test::KeepGrab(dialog, QStringLiteral("program_statistics.png"));
        dialog.OkButton()->click();
    };
    form.Menus().Actions(TMainCommand::Statistics).first()->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(MainPages, GoingToProgrammingWithAModifiedSceneAsksOnce)
{
    TMainForm form;
    form.InitializeMainWindow({});
    // Set by hand, because this form is not started through TApplicationStart.
    ApplicationFlags().ApplicationReady = true;
    SetSceneModified(true);
    ScriptedHost host;
    // Just one answer is queued, for the one question expected.
    host.answer(TMsgAnswer::No);
    TScopedHost scoped(host);
    EXPECT_TRUE(form.ChangePage(ProgrammingPage));
    EXPECT_EQ(host.asked().size(), 1u);
    // Answering No gives up the changes and clears the mark, which is why the way back to the
    // Building page below asks nothing and the count stays at 1.
    EXPECT_FALSE(SceneState().SceneModified);
    EXPECT_TRUE(form.ChangePage(BuildingPage));
    EXPECT_EQ(host.asked().size(), 1u);
}

TEST_F(MainPages, CaptionFollowsThePage)
{
    const QString path = writeProgram("Zoo");
    TMainForm form;
    // Started with a program's path, the form opens on the Programming page; its caption is the
    // bare file name followed by that page's text.
    form.InitializeMainWindow({path});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zoo") + Ui(5));
    form.SetPage(BuildingPage);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zoo") + Ui(2));
    // The scene has the program's name but lies in another folder. Back on the Programming page
    // the ending is now text 7, where it was text 5 before the scene name was set.
    SetSceneFileName(ToShortString(users.dir().path() + "/inne/Zoo.S00").view());
    form.SetPage(ProgrammingPage);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zoo") + Ui(7));
    form.SetPage(ConjuringPage);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zoo") + Ui(4));
}

TEST_F(MainPages, RecentProgramsUpToHistoryCountWithoutDuplicates)
{
    {
        // Written before the form is built, since the form already has its recent items without
        // InitializeMainWindow being called.
        TIniFile file(SettingsPath());
        // Five files are stored but the count is 3, so File4 and File5 must not appear.
        file.WriteInteger("History", "Count", 3);
        for (int n = 1; n <= 5; ++n)
            file.WriteString("History", "File" + std::to_string(n), "C:\\p" + std::to_string(n) + ".tpr");
        file.UpdateFile();
    }
    TMainForm form;
    QList<QAction *> recent = form.Menus().RecentActions();
    ASSERT_EQ(recent.size(), 4); // the separator and three programs
    EXPECT_EQ(recent[0]->data().toInt(), RecentTagBase);
    EXPECT_TRUE(recent[0]->isSeparator());
    EXPECT_EQ(recent[1]->text(), QStringLiteral("&1.C:\\p1.tpr"));
    EXPECT_EQ(recent[3]->text(), QStringLiteral("&3.C:\\p3.tpr"));
    // The separator carries RecentTagBase itself and the nth program RecentTagBase + n, so the
    // number can be got back from the tag.
    EXPECT_EQ(recent[3]->data().toInt(), RecentTagBase + 3);
    // The new file goes to the front, the others move down one place, and the menu still shows
    // three: P4, p1 and p2.
    form.AddRecentFile(ShortString("c:\\P4.TPR"));
    recent = form.Menus().RecentActions();
    ASSERT_EQ(recent.size(), 4);
    EXPECT_EQ(recent[1]->text(), QStringLiteral("&1.c:\\P4.TPR"));
    EXPECT_EQ(recent[2]->text(), QStringLiteral("&2.C:\\p1.tpr"));
    // Only the shown programs were read; the list is not cut by the count.
    EXPECT_EQ(Settings().RecentFiles.size(), 4u);
}

TEST_F(MainPages, AdvancedLevelEnablesItsItemsAndBeginnerTakesThemAway)
{
    TMainForm form;
    form.InitializeMainWindow({});
    // Goes to the Programming page and sets the level in one call: 1 gives nine rows in the
    // command panel, 0 gives two.
    form.ProgrammingModeClick(1);
    EXPECT_EQ(form.Page(), ProgrammingPage);
    EXPECT_EQ(form.Placement().CommandPanelLevel, 1);
    EXPECT_EQ(form.Placement().CommandPanelRows, 9);
    EXPECT_TRUE(form.Menus().Actions(TMainCommand::SortByName).first()->isEnabled());
    EXPECT_TRUE(form.Menus().Actions(TMainCommand::Advanced).last()->isChecked());
    EXPECT_FALSE(form.Menus().Actions(TMainCommand::Beginner).last()->isChecked());
    // The panel's height follows from the row count, so the stored number and the visible panel
    // are checked against each other.
    EXPECT_EQ(form.PageWidget(ProgrammingPage).ContentPanel()->height(), 9 * PaletteRowHeight);
    form.ProgrammingModeClick(0);
    EXPECT_EQ(form.Placement().CommandPanelRows, 2);
    EXPECT_FALSE(form.Menus().Actions(TMainCommand::SortByName).first()->isEnabled());
    EXPECT_TRUE(form.Menus().Actions(TMainCommand::Beginner).last()->isChecked());
}

TEST_F(MainPages, RunDisablesTheProgrammingMenusAndMinimisesWhenAsked)
{
    TMainForm form;
    form.InitializeMainWindow({});
    Settings().MinimizeAtRun = true;
    form.show();
    // False is the state during a run and true the state after it; the second call must undo both
    // the disabled menus and the minimising.
    form.SetRunMenuState(false);
    for (int caption : {150, 5000, 180, 290, 2700})
        EXPECT_FALSE(form.Menus().TopMenu(ProgrammingPage, caption)->menuAction()->isEnabled()) << caption;
    // windowState() is a set of flags, so the one bit is tested and others, such as maximised, do
    // not matter.
    EXPECT_TRUE(form.windowState() & Qt::WindowMinimized);
    form.SetRunMenuState(true);
    for (int caption : {150, 5000, 180, 290, 2700})
        EXPECT_TRUE(form.Menus().TopMenu(ProgrammingPage, caption)->menuAction()->isEnabled()) << caption;
    EXPECT_FALSE(form.windowState() & Qt::WindowMinimized);
}

TEST_F(MainPages, KeysOfTheProgrammingPageScrollTheView)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    tamrie::test::TFakeEditorServices editor;
    // Installed after SetPage, so the record holds only what the keys ask for.
    EditorServicesSlot::install(&editor);
    ProgramViewState().TopLine = 5;
    ProgramViewState().VisibleRows = 10;
    EXPECT_TRUE(form.FormKeyDown(Qt::Key_PageDown, Qt::NoModifier));
    EXPECT_TRUE(form.FormKeyDown(Qt::Key_Home, Qt::ControlModifier));
    // False means the form did not use the key.
    EXPECT_FALSE(form.FormKeyDown(Qt::Key_A, Qt::NoModifier));
    // A key pressed on the window goes the same way.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&form, &up);
    // The slot must be emptied by hand: the fake is destroyed before the form and would otherwise
    // leave the slot pointing at a dead object.
    EditorServicesSlot::install(nullptr);
    // The fake only records, so the top line stays 5 and Up asks for 4 even after Ctrl+Home.
    // Ctrl+Home itself makes two calls, line first and then column.
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"ScrollProgramToLine(13)", "ScrollProgramToLine(0)",
                                                       "ScrollProgramToColumn(0)", "ScrollProgramToLine(4)"}));
}

// The window sees every key before the view does, so the keys whose work it keeps for itself
// must be carried out there.
TEST_F(MainPages, F6JumpsToTheMarkAndEscStopsTheMedia)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    ProgramViewState().TopCell = 7;
    ProgramEditState().MarkedPosition = 0;
    EXPECT_TRUE(form.FormKeyDown(Qt::Key_F6, Qt::NoModifier));
    // The mark was 0 and the view stood at cell 7. After the jump the mark holds 7, so pressing F6
    // again can lead back.
    EXPECT_EQ(ProgramEditState().MarkedPosition, 7) << "the jump keeps where the view stood";

    tamrie::test::TFakeMediaDevice media;
    MediaDeviceSlot::install(&media);
    form.SetPage(BuildingPage);
    // Escape is reported as not used even though it stops the media, so it can still serve others.
    EXPECT_FALSE(form.FormKeyDown(Qt::Key_Escape, Qt::NoModifier));
    MediaDeviceSlot::install(nullptr);
    // The exact list covers the page change and Escape together: three stops, from channel 2 down
    // to 0, and nothing else.
    EXPECT_EQ(media.calls, (std::vector<std::string>{"StopMediaChannel(2)", "StopMediaChannel(1)",
                                                      "StopMediaChannel(0)"}));
}

TEST_F(MainPages, TutorialNotFoundAsksWhetherToLookForIt)
{
    TMainForm form;
    form.InitializeMainWindow({});
    ApplicationFlags().ApplicationReady = true;
    // No such file is made in the test's folder, so the click has to end in the question.
    Settings().TutorialPath = ToShortString(users.dir().path() + "/TUTOR/TUTOR.TPR");
    ScriptedHost host;
    host.answer(TMsgAnswer::No);
    TScopedHost scoped(host);
    form.TutorialClick();
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].message.Caption, QStringLiteral("Audiowizualny program uczący"));
    EXPECT_EQ(host.messageTexts()[0], QStringLiteral("Tamrie nie może znaleźć programu uczącego \"") +
                                          users.dir().path() + QStringLiteral("/TUTOR/TUTOR.TPR\". Chcesz go znależć?"));
    // After No nothing is opened, and the document stays without a name.
    EXPECT_TRUE(Document().ProgramName.empty());
}

TEST_F(MainPages, HintsGoToTheStatusLineAndThePositionPanel)
{
    TMainForm form;
    form.InitializeMainWindow({});
    // The tab divides the hint: "3,5" before it goes to the position panel, and the rest to the
    // status line behind a leading space.
    QStatusTipEvent tip(QStringLiteral("3,5\tidź jedno pole"));
    QApplication::sendEvent(&form, &tip);
    EXPECT_EQ(form.statusBar()->currentMessage(), QStringLiteral(" idź jedno pole"));
    EXPECT_EQ(form.PositionPanel()->text(), QStringLiteral("3,5"));
    form.ShowHint(form.PageWidget(BuildingPage).Buttons(TMainCommand::SaveScene).front()->statusTip());
    // The text holds a short and a long hint divided by '|'; section from field 1 on takes
    // everything after the first one.
    EXPECT_EQ(form.statusBar()->currentMessage(), QStringLiteral(" ") + Ui(342).section('|', 1));
}

TEST_F(MainPages, FreshStartDrawsKeyAndNamedVariableIcons)
{
    const QString path = writeProgram("Ikony");
    TMainForm form;
    form.InitializeMainWindow({path});
    // Every slot has its picture when it is wanted (a sheet nothing drew on yet is read then).
    for (int b = 200; b <= 210; ++b)
        EXPECT_TRUE(EnsureBankLoaded(ProgramTable, b)) << b;
    // The pictures are dereferenced here, so the banks must have been loaded by the loop above.
    const TRaster &keys = *ProgramBanks()[201].Picture;
    // Read afresh as the reference, untouched by any names drawn into the bank's own picture.
    const TRaster keySheet = LoadPaletteBitmap(ShortString("BNKEX1BITMAP"));
    const TRaster &vars = *ProgramBanks()[203].Picture;
    const TRaster varSheet = LoadPaletteBitmap(ShortString("BNKEX3BITMAPFULL"));
    int keyDiffers = 0, nameDiffers = 0, otherDiffers = 0;
    // Cell 31 is the slot that writeProgram named "Ala"; cell 32 has no name.
    const QPoint ala = CommandCellOrigin(31), other = CommandCellOrigin(32);
    for (int y = 0; y < CommandCellHeight; ++y)
        for (int x = 0; x < CommandCellWidth; ++x) {
            // Each comparison adds 1 for a pixel that differs. The key bank is compared from the
            // sheet's corner, so only its first cell is looked at.
            keyDiffers += keys.pixel(x, y) != keySheet.pixel(x, y);
            nameDiffers += vars.pixel(ala.x() + x, ala.y() + y) != varSheet.pixel(ala.x() + x, ala.y() + y);
            otherDiffers += vars.pixel(other.x() + x, other.y() + y) != varSheet.pixel(other.x() + x, other.y() + y);
        }
    EXPECT_EQ(keyDiffers, 0) << "the key icon is its sheet's picture";
    EXPECT_GT(nameDiffers, 0) << "the named variable shows its name";
    EXPECT_EQ(otherDiffers, 0) << "an unnamed variable keeps its picture";
}

TEST_F(MainPages, SecondStartWithoutAFileRestoresAMinimisedWindow)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.showMinimized();
    ASSERT_TRUE(form.isMinimized());
    // An empty command line must still give at least one packet; with none the loop would send
    // nothing and the window would stay minimised.
    for (const THandOverPacket &p : CommandLinePackets({}, projectFolder()))
        form.ApplicationMessage(p);
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(Document().ProgramName.empty());
}

// Renders each page at the window's real size; with TAMRIE_GRAB_DIR set the pictures are kept.
TEST_F(MainPages, PagesShowTheirToolbarsAndPanels)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.show();
    const QString keep = qEnvironmentVariable("TAMRIE_GRAB_DIR");
    for (int page = BuildingPage; page <= ProgrammingPage; ++page) {
        form.SetPage(page);
        // Lets the layout and pending paints run, so the positions and sizes read below are those
        // of the page now shown.
        QApplication::processEvents();
        TMainPageWidget &w = form.PageWidget(page);
        EXPECT_TRUE(w.isVisible()) << page;
        EXPECT_GE(w.Toolbar()->x(), 0);
        if (page == ProgrammingPage) {
            QWidget *program = w.findChild<QWidget *>(QStringLiteral("ProgramPanel"));
            ASSERT_TRUE(program);
            EXPECT_GT(program->height(), 100);
        } else {
            EXPECT_EQ(w.ContentPanel()->size(), QSize(ScenePanelWidth, ScenePanelHeight));
            // The scene panel starts right where the toolbar ends, with no gap.
            EXPECT_EQ(w.ContentPanel()->y(), w.Toolbar()->y() + ToolbarHeight);
        }
        const QImage grab = form.grab().toImage();
        EXPECT_EQ(grab.size(), form.size());
        if (!keep.isEmpty())
            grab.save(keep + QStringLiteral("/tamrie_page_%1.png").arg(page));
    }
}

} // namespace

TEST_F(MainPages, ProgramViewFillsTheProgramPanelAndTheEditItemsEditIt)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    form.resize(800, 600);
    form.show();
    QApplication::processEvents();
    auto *view = form.findChild<TProgramViewWidget *>(QStringLiteral("ProgramView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget()->objectName(), QStringLiteral("ProgramPanel"));

    ProgramBuilder().add({CmdStep, CmdLeft, EndOfLine, CmdStep}).install();
    RecomputeProgramLayout();
    EXPECT_GT(view->height(), 29 * 2) << "the program's rows are in view, so Delete asks nothing";
    // The Edit menu sets its items' state as it opens.
    QMenu *edit = form.Menus().Menus(ProgrammingPage)[1];
    // Opens nothing: it emits aboutToShow itself, so the items are enabled or disabled for the
    // present selection and undo state before each trigger. The ASSERT leaves only the lambda, so
    // the test goes on to its later checks.
    auto trigger = [&](TMainCommand command) {
        emit edit->aboutToShow();
        QAction *action = form.Menus().Actions(command).first();
        ASSERT_TRUE(action->isEnabled()) << static_cast<int>(command);
        action->trigger();
    };
    trigger(TMainCommand::SelectAll);
    trigger(TMainCommand::Delete);
    EXPECT_EQ(ProgramBuffer().count, 0);
    EXPECT_TRUE(Document().ProgramModified);
    trigger(TMainCommand::Undo);
    // Undo must bring back all four cells; the size is settled before cell 1 is read.
    ASSERT_EQ(ProgramBuffer().count, 4);
    EXPECT_EQ(ProgramBuffer()[1], CmdLeft);
}

TEST_F(MainPages, ARunHidesTheFindAndHelpersWindows)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    form.show();
    form.Menus().Actions(TMainCommand::Find).first()->trigger();
    form.HelpersForm()->RefreshAndShow();
    // Both windows must be seen open first, or the checks after HideToolWindows would pass without
    // it doing anything.
    ASSERT_TRUE(form.FindReplaceForm()->isVisible());
    ASSERT_TRUE(form.HelpersForm()->isVisible());
    form.HideToolWindows();
    EXPECT_FALSE(form.FindReplaceForm()->isVisible());
    EXPECT_FALSE(form.HelpersForm()->isVisible());
}

TEST_F(MainPages, ElementMenuHelperItemsOpenTheHelperWindows)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    form.show();
    // Cell 0 holds the helper's call, cell 2 the line end and cell 3 the helper's header; the two
    // numbers passed below are positions in this program.
    ProgramBuilder().add({CmdCallHelper, Digit(1), EndOfLine, HelperHeader, Digit(1)}).install();
    RecomputeProgramLayout();
    // InsertHelper is a callback set from outside the menus, so it is checked to be set before it
    // is called.
    ASSERT_TRUE(form.ElementMenus()->InsertHelper);
    form.ElementMenus()->InsertHelper(2);
    EXPECT_TRUE(form.HelpersForm()->isVisible());
    // The position given to the menu's callback must reach the helpers window unchanged, as the
    // place to insert at.
    EXPECT_EQ(HelpersState().EditInsertPosition, 2);
    form.ElementMenus()->HelperProperties(0);
    EXPECT_TRUE(form.HelperPropertiesForm()->isVisible());
}
