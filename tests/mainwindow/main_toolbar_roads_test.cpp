// The Programming page's toolbar as a child meets it in the main window that main.cpp starts:
// which buttons the level enables, the item window each bank button opens, the button menus of
// a right press, Clear, Back, the Helpers button, Start's right button and the hints.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <vector>
#include <QTimer>
#include <deque>
#include <optional>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/interfaces/editor_state.h"
#include "core/named_icon_bank.h"
#include "core/program_file.h"
#include "core/program_layout.h"
#include "core/program_words.h"
#include "core/run_flags.h"
#include "core/ui_text.h"
#include "interpreter/run_messages.h"
#include "interpreter/run_window.h"
#include "interpreter/token_reader.h"
#include "support/fake_clock.h"
#include "editor/command_palette.h"
#include "editor/command_palette_widget.h"
#include "editor/element_menus_widget.h"
#include "editor/helpers_form.h"
#include "editor/helpers_model.h"
#include "editor/icon_drag_form.h"
#include "editor/inplace_edit.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "editor/program_view_widget.h"
#include "mainwindow/application_start.h"
#include "mainwindow/item_bank_model.h"
#include "mainwindow/item_bank_window.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/raster_image_widget.h"
#include "platform/codepage.h"
#include "support/drag_script.h"
#include "support/keep_grab.h"
#include "support/main_window_states.h"
#include "support/programming_page_window.h"
#include "support/program_builder.h"

using namespace tamrie;

namespace {

// The mouse as a child uses it, sent to the widget under it.
void Mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::MouseButtons held)
{
    // The point is given in the widget's own coordinates and mapped to the screen here, so both
    // positions in the event agree. `button` is the one that changed and `held` the state after
    // the change. sendEvent delivers at once, so the caller can check the effects on return.
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
// Passes the button as held too, since a press event counts its own button among those down. No
// release follows, so a test that uses this alone shows that the press by itself does the work.
void Press(QWidget *w, Qt::MouseButton button, QPoint at = QPoint(5, 5))
{
    Mouse(w, QEvent::MouseButtonPress, button, at, button);
}
// The release reports no button held, as Qt does once the last one is up.
void Click(QWidget *w, QPoint at = QPoint(5, 5))
{
    Press(w, Qt::LeftButton, at);
    Mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, at, Qt::NoButton);
}
void Escape(QWidget *w)
{
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &esc);
}

// Drops the next drag that runs at a global point: once the drag window is there, the pointer
// moves to the point and presses there (after letting go where a press started the drag).
class DropWhenDragRuns {
public:
    // The steps are handed over when the object is built, so it has to exist before the click that
    // starts the drag and live until the drop is done.
    explicit DropWhenDragRuns(QPoint target, std::optional<QPoint> releaseAt = std::nullopt)
        : script_(Steps(target, releaseAt), test::DragScript::WhileDragging)
    {
    }

private:
    // Builds the steps in the order they run: two without `releaseAt`, three with it. The lambdas
    // run after this function has returned, so they copy the points instead of referring to them.
    static std::vector<std::function<void()>> Steps(QPoint target, std::optional<QPoint> releaseAt)
    {
        std::vector<std::function<void()>> steps;
        if (releaseAt)
            steps.push_back([p = *releaseAt] { test::SendToDragWindow(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); });
        steps.push_back([target] { test::SendToDragWindow(QEvent::MouseMove, target, Qt::NoButton, Qt::NoButton); });
        steps.push_back([target] { test::SendToDragWindow(QEvent::MouseButtonPress, target, Qt::LeftButton, Qt::LeftButton); });
        return steps;
    }
    test::DragScript script_;
};

// The window tests share this fixture, which gives them a window of 800 by 700 with its pending
// events handled before the test body computes points from widget sizes.
class ToolbarRoads : public test::TProgrammingPageWindow {
protected:
    void SetUp() override
    {
        TProgrammingPageWindow::SetUp();
        // Room for the program under the Advanced palette's nine rows.
        form.resize(800, 700);
        // Lets the resize reach the layout, so positions taken from the canvas, bar or panel
        // belong to the new size.
        QApplication::processEvents();
    }
};

TEST_F(ToolbarRoads, TheLevelEnablesTheButtons)
{
    struct TCase {
        TMainCommand Command;
        bool Beginner, Advanced;
    };
    // At the Advanced level the palette shows all nine rows, so Commands has nothing to open.
    const TCase cases[] = {
        {TMainCommand::Items, true, true},         {TMainCommand::KeysAndValues, false, true},
        {TMainCommand::CommandsPanel, false, false}, {TMainCommand::ClearProgram, true, true},
        {TMainCommand::HelpersList, true, true},   {TMainCommand::ResourceTable, false, true},
        {TMainCommand::DrawBank, true, true},      {TMainCommand::SceneForProgram, true, true},
    };
    // Advanced comes last, so the two checks after the loop run at that level.
    for (TMainCommand level : {TMainCommand::Beginner, TMainCommand::Advanced}) {
        ChooseLevel(level);
        for (const TCase &c : cases) {
            QAbstractButton *b = Button(c.Command);
            ASSERT_NE(b, nullptr) << static_cast<int>(c.Command);
            EXPECT_TRUE(b->isVisible()) << static_cast<int>(c.Command);
            // Visibility is checked apart from this: a button the level forbids is greyed but
            // still stands in the toolbar.
            EXPECT_EQ(b->isEnabled(), level == TMainCommand::Beginner ? c.Beginner : c.Advanced)
                << static_cast<int>(c.Command) << " at level " << static_cast<int>(level);
        }
        test::KeepGrab(form, level == TMainCommand::Beginner ? QStringLiteral("programming_beginner.png")
                                                             : QStringLiteral("programming_advanced.png"));
    }
    EXPECT_TRUE(Button(TMainCommand::HelpersList)->statusTip().startsWith(QStringLiteral("Lista pomocników")));
    // Back shows only while there is a row to go back to.
    EXPECT_FALSE(Button(TMainCommand::BackPosition)->isVisible());
}

TEST_F(ToolbarRoads, CommandsOpensWhenThePaletteShowsFewerRows_AndPolecenieFollowsIt)
{
    ChooseLevel(TMainCommand::Advanced);
    QAbstractButton *commands = Button(TMainCommand::CommandsPanel);
    ASSERT_FALSE(commands->isEnabled());
    // The bar under the palette pulled up by five rows.
    QWidget *bar = form.PageWidget(ProgrammingPage).PaletteBar()->findChild<TPaletteHandleWidget *>();
    ASSERT_NE(bar, nullptr);
    // The grip is the middle of the bar, 4 pixels down. The target stays in the bar's coordinates,
    // so its y is negative, 4 - 5 * PaletteRowHeight. Nine rows less five leave the 4 checked
    // below.
    const QPoint grip(bar->width() / 2, 4);
    const QPoint up = grip - QPoint(0, 5 * PaletteRowHeight);
    Press(bar, Qt::LeftButton, grip);
    // A move changes no button, so the first is NoButton, while the left one is reported as held
    // to make this a drag and not a hover.
    Mouse(bar, QEvent::MouseMove, Qt::NoButton, up, Qt::LeftButton);
    Mouse(bar, QEvent::MouseButtonRelease, Qt::LeftButton, up, Qt::NoButton);
    ASSERT_EQ(form.Placement().CommandPanelRows, 4);
    ASSERT_TRUE(commands->isEnabled());
    // The button works as a toggle: the first click opens the drop-down and keeps the button down,
    // the second closes it and lets the button up.
    Click(commands);
    ASSERT_TRUE(form.PaletteDropDown()->isVisible());
    EXPECT_TRUE(commands->isDown());
    Click(commands);
    EXPECT_FALSE(form.PaletteDropDown()->isVisible());
    EXPECT_FALSE(commands->isDown());
    // Back at the Beginner level there is no Commands button to follow.
    ChooseLevel(TMainCommand::Beginner);
    EXPECT_FALSE(commands->isEnabled());
}

TEST_F(ToolbarRoads, TheBankButtonsOpenTheItemWindowOnTheirBank_AndTheChosenIconGoesIntoTheProgram)
{
    ChooseLevel(TMainCommand::Advanced);
    struct TCase {
        TMainCommand Command;
        int Bank;
    };
    for (const TCase &c : {TCase{TMainCommand::Items, 0}, TCase{TMainCommand::KeysAndValues, KeyConstantBank}}) {
        int shownBank = -1;
        bool shown = false;
        // Queued before the click, because the item window runs its own event loop inside it and
        // the timer fires there. The lambda stores what it sees in locals and the checks follow
        // after Click returns. Without the Escape the click would not come back.
        QTimer::singleShot(0, [&] {
            TItemBankForm &items = ItemBankForm();
            shown = items.isVisible();
            shownBank = items.Model().Bank();
            Escape(&items);
        });
        Click(Button(c.Command));
        EXPECT_TRUE(shown) << c.Bank;
        EXPECT_EQ(shownBank, c.Bank);
    }
    // Leaving the window by Escape twice has put nothing into the program, so what is found
    // further down comes from the drop.
    EXPECT_EQ(ProgramBuffer().count, 0);
    // An item chosen there follows the pointer and drops into the program.
    DropWhenDragRuns drop(Canvas()->mapToGlobal(QPoint(10, 14)));
    QTimer::singleShot(0, [] {
        TItemBankForm &items = ItemBankForm();
        auto &page = items.Page();
        // x is 39 * 2 + 3 = 81, three pixels into the third step of 39 from the left, in the top
        // row. The token expected in the program below is 3.
        Press(&page, Qt::LeftButton, QPoint(39 * 2 + 3, 3));
    });
    Click(Button(TMainCommand::Items));
    // Has to stop the test on an empty program, as the next line would then read index -1. The
    // last token is compared, so others may stand before it.
    ASSERT_GE(ProgramBuffer().count, 1);
    EXPECT_EQ(ProgramBuffer()[ProgramBuffer().count - 1], 3);
}

TEST_F(ToolbarRoads, ARightPressOpensTheButtonMenuWithTheButtonsTag_ButNotOnKeys)
{
    ChooseLevel(TMainCommand::Advanced);
    TElementMenusWidget *menus = form.ElementMenus();
    struct TCase {
        TMainCommand Command;
        int32_t Tag;
    };
    const TCase cases[] = {{TMainCommand::DrawBank, PaintObject},
                           {TMainCommand::Items, Objects},
                           {TMainCommand::ResourceTable, MultimediaTable},
                           {TMainCommand::SceneForProgram, BuildScene}};
    for (const TCase &c : cases) {
        QAbstractButton *b = Button(c.Command);
        Press(b, Qt::RightButton);
        QMenu *menu = menus->Menu(TElementMenu::Button);
        ASSERT_TRUE(menu->isVisible()) << c.Tag;
        // Both items of the menu take the button's tag.
        EXPECT_EQ(menus->ButtonTag(), c.Tag);
        // Hidden before the next turn, so a menu left open cannot pass for the next button's, nor
        // fail the check on the keys button after the loop.
        menu->hide();
    }
    Press(Button(TMainCommand::KeysAndValues), Qt::RightButton);
    EXPECT_FALSE(menus->Menu(TElementMenu::Button)->isVisible());
}

TEST_F(ToolbarRoads, ClearEmptiesTheProgram)
{
    ShowProgram(ProgramBuilder().add({CmdStep, EndOfLine, CmdLeft}));
    Click(Button(TMainCommand::ClearProgram));
    EXPECT_EQ(ProgramBuffer().count, 0);
    EXPECT_TRUE(Document().ProgramModified);
}

TEST_F(ToolbarRoads, BackShowsWithABackPosition_AndTwoPressesReturn)
{
    ProgramBuilder builder;
    for (int row = 0; row < 60; ++row)
        builder.add({CmdStep, EndOfLine});
    ShowProgram(builder);
    EditorServices().ScrollProgramToLine(30);
    SetBackPosition(2);
    QApplication::processEvents();
    // The tick is called by hand instead of waiting for the timer, and the button is looked at
    // after it.
    form.HousekeepingTimerTick();
    QAbstractButton *back = Button(TMainCommand::BackPosition);
    ASSERT_TRUE(back->isVisible());
    // The first click goes to row 2 and keeps row 30 as the place to return to, so the second
    // click brings the view back to 30.
    Click(back);
    EXPECT_EQ(ProgramViewState().TopLine, 2);
    Click(back);
    EXPECT_EQ(ProgramViewState().TopLine, 30);
}

TEST_F(ToolbarRoads, TheHelpersButtonOpensTheListToInsertNowhere_ItsRightClickGoesBack_NothingDuringARun)
{
    // Row 0 and the 40 rows after it fill rows 0 to 40, the helper's header is row 41 and its body
    // rows 42 to 81. Row 50, used below, therefore lies inside the helper.
    ProgramBuilder builder;
    builder.add({CmdStep, EndOfLine});
    for (int row = 0; row < 40; ++row)
        builder.add({CmdStep, EndOfLine});
    builder.add({HelperHeader, Digit(1), EndOfLine});
    for (int row = 0; row < 40; ++row)
        builder.add({CmdStep, EndOfLine});
    ShowProgram(builder);
    // Any value other than -1 would do here; it shows that the click resets the position and does
    // not just find it unset.
    HelpersState().EditInsertPosition = 7;
    Click(Button(TMainCommand::HelpersList));
    ASSERT_TRUE(form.HelpersForm()->isVisible());
    EXPECT_EQ(HelpersState().EditInsertPosition, -1);
    form.HelpersForm()->hide();

    // Inside the helper, a right click remembers where it was and goes back.
    EditorServices().ScrollProgramToLine(50);
    SetBackPosition(3);
    // Emptied first, so the one entry counted below was added by this press.
    HelpersState().BackList.clear();
    Press(Button(TMainCommand::HelpersList), Qt::RightButton);
    EXPECT_EQ(ProgramViewState().TopLine, 3);
    ASSERT_EQ(HelpersState().BackList.size(), 1u);
    EXPECT_EQ(HelpersState().BackList[0].Index, 50);
    EXPECT_EQ(ProgramEditState().BackPosition, 50);

    // The flag alone stands for a run. The list was hidden above and the back position is now 50,
    // so a press that was obeyed would show the list or move the view from 3 to 50.
    RunFlags().RunActive = true;
    Click(Button(TMainCommand::HelpersList));
    Press(Button(TMainCommand::HelpersList), Qt::RightButton);
    RunFlags().RunActive = false;
    EXPECT_FALSE(form.HelpersForm()->isVisible());
    EXPECT_EQ(ProgramViewState().TopLine, 3);
}

TEST_F(ToolbarRoads, StartsRightButtonAndAltF9RunTheSelectedBlock_NothingWithoutASelection)
{
    test::FakeClock clock;
    TCurrent<TUnattendedState>::Scoped unattended;
    RunFlags().UnattendedMode = true;
    ShowProgram(ProgramBuilder().add({CmdNeMrak, EndOfLine, CmdNeMrak}));
    QAbstractButton *start = Button(TMainCommand::Start);
    // An empty selection runs nothing.
    // A run of the whole program leaves the end of its range at 0, of a block after the block.
    TokenReaderState().RunRangeEnd = -5;
    Press(start, Qt::RightButton);
    EXPECT_EQ(TokenReaderState().RunRangeEnd, -5);
    EXPECT_FALSE(form.Menus().Actions(TMainCommand::RunBlock).first()->isEnabled());

    SetSelection(0, 1);
    // The selection has just changed, and the tick is called by hand before the menu item's state
    // is read.
    form.HousekeepingTimerTick();
    Press(start, Qt::RightButton);
    EXPECT_GT(TokenReaderState().RunRangeEnd, 0);
    QAction *runBlock = form.Menus().Actions(TMainCommand::RunBlock).first();
    ASSERT_TRUE(runBlock->isEnabled());
    EXPECT_EQ(runBlock->shortcut(), QKeySequence(QStringLiteral("Alt+F9")));
    // Alt+F9 is the item's shortcut.
    TokenReaderState().RunRangeEnd = -5;
    // The mark was set again above, or the value left by the right press would satisfy the next
    // check. A disabled action ignores trigger(), so the item has to be enabled first, as
    // asserted.
    runBlock->trigger();
    EXPECT_GT(TokenReaderState().RunRangeEnd, 0);
    FreeRunForm();
}

TEST_F(ToolbarRoads, TheScrollBarsCarryTheirHints)
{
    auto *view = form.findChild<TProgramViewWidget *>(QStringLiteral("ProgramView"));
    for (const auto &[bar, text] : {std::pair<QScrollBar *, int>{view->HorizontalBar(), 375}, {view->VerticalBar(), 376}}) {
        const QString hint = ToQString(GetUiText(text));
        // Checked before the comparison, since any text contains the empty string and a bar
        // without a hint would pass.
        EXPECT_FALSE(bar->statusTip().isEmpty());
        EXPECT_TRUE(hint.contains(bar->statusTip())) << text;
    }
}

} // namespace


namespace {

TEST_F(ToolbarRoads, TheWheelScrollsTwoRowsANotch_AndTheLevelRulesTheViewFromTheStart)
{
    // The start-up leaves the Beginner's rules in the view.
    EXPECT_FALSE(ProgramViewControl().AdvancedLevel);
    ProgramBuilder builder;
    for (int row = 0; row < 60; ++row)
        builder.add({CmdStep, EndOfLine});
    ShowProgram(builder);
    EditorServices().ScrollProgramToLine(10);
    struct TCase {
        int Delta, TopLine;
    };
    // Half a notch waits for the other half; a fine wheel's eight steps of 15 make one notch.
    std::vector<TCase> turns = {{240, 6}, {-120, 8}, {-360, 14}, {60, 14}, {60, 12}};
    for (int step = 1; step <= 8; ++step)
        turns.push_back({15, step < 8 ? 12 : 10});
    // The turns build on each other from row 10, with 120 units to a notch and two rows to a
    // notch: 240 goes up four rows to 6, -120 down to 8, -360 down to 14. The first 60 moves
    // nothing, the second completes the notch and gives 12, and eight times 15 gives 10.
    for (const TCase &c : turns) {
        const QPoint at(20, 20);
        QWheelEvent wheel(QPointF(at), QPointF(Canvas()->mapToGlobal(at)), QPoint(), QPoint(0, c.Delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Canvas(), &wheel);
        EXPECT_EQ(ProgramViewState().TopLine, c.TopLine) << c.Delta;
    }
    ChooseLevel(TMainCommand::Advanced);
    EXPECT_TRUE(ProgramViewControl().AdvancedLevel);
}

} // namespace

namespace {

TEST_F(ToolbarRoads, ThePanelRoundThePaletteHintsAndClicksAsTheItemsButton)
{
    QWidget *panel = form.PageWidget(ProgrammingPage).PalettePanel();
    ASSERT_NE(panel, nullptr);
    // A point of the panel that no palette, bar or toolbar covers.
    const QPoint beside(1, panel->height() - 2);
    // The events below are sent straight to the panel, whatever lies at the point, so this makes
    // sure that a real pointer there would meet the panel too.
    ASSERT_EQ(panel->childAt(beside), nullptr);
    // A hover, with no button changed or held, sets both the hint and the cursor checked next.
    Mouse(panel, QEvent::MouseMove, Qt::NoButton, beside, Qt::NoButton);
    EXPECT_EQ(form.CurrentHint(), QStringLiteral("|Wybierz przedmiot, klawisz, stałą lub zmienną i wstaw do programu"));
    EXPECT_NE(panel->cursor().shape(), Qt::ArrowCursor);
    bool opened = false;
    int bank = -1;
    // As with the bank buttons, the timer has to be queued before the press, which returns after
    // Escape has closed the item window.
    QTimer::singleShot(0, [&] {
        opened = ItemBankForm().isVisible();
        bank = ItemBankForm().Model().Bank();
        Escape(&ItemBankForm());
    });
    Press(panel, Qt::LeftButton, beside);
    EXPECT_TRUE(opened);
    EXPECT_EQ(bank, 0);
}

} // namespace
