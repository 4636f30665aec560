/*
 * Drives the helpers window, and the find window for its place, with synthetic mouse events and
 * reads the outcome back from the list, the program cells, the view state and the settings. The
 * window tests load a program, build the form and call RefreshAndShow before any pointer event,
 * then send a press, optional moves and a release to the list widget or a button. Where a gesture
 * asks a question, the answer is put into the scripted host before the event that raises it. The
 * place tests fill their own settings before the forms are constructed, because construction
 * already applies the stored places.
 */
#include "editor/helpers_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/settings.h"
#include "editor/find_replace_form.h"
#include "support/helpers_window_fixture.h"
#include "support/editor_fixture.h"
#include "support/scripted_host.h"
#include "support/keep_grab.h"

namespace tamrie::test {
namespace {

struct HelpersFormTest : HelpersWindowFixture {};

// Sends the press alone. The gesture stays open until Release is called, so a drag is Click,
// optional Move calls, then Release. sendEvent delivers at once, so the effect can be checked on
// the next line.
void Click(QWidget *w, QPoint at, Qt::MouseButton button)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}
void Release(QWidget *w, QPoint at, Qt::MouseButton button)
{
    // The released button is named as the cause but is no longer among the held ones, which is how
    // Qt reports a real release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

TEST_F(HelpersFormTest, ListNewMoveAndGrab)
{
    program(TwoHelpers());
    THelpersForm form;
    form.RefreshAndShow();
    ASSERT_EQ(form.List().size(), 2u);
    EXPECT_TRUE(form.CountLabel()->text().endsWith(QStringLiteral("2")));
    QApplication::processEvents();
    tamrie::test::KeepGrab(form, QStringLiteral("helpers_form.png"));

    // The first row's number dragged below the second row moves the helper, after a Yes.
    host.answer(TMsgAnswer::Yes);
    Click(form.ListWidget(), QPoint(10, 10), Qt::LeftButton);
    // The y lies 5 pixels below the second of two rows, in the slot after the last one, so the
    // order 1, 2 becomes 2, 1.
    Release(form.ListWidget(), QPoint(10, 2 * HelperRowHeight + 5), Qt::LeftButton);
    ASSERT_EQ(form.List().size(), 2u);
    EXPECT_EQ(form.List()[0].Value, 2);
    // The undo works on the program, so the list is read again before its first row is checked.
    ProgramEditState().Undo.Undo();
    form.RefreshList();
    EXPECT_EQ(form.List()[0].Value, 1);

    // Dragged out of the list: deleted after a Yes.
    host.answer(TMsgAnswer::Yes);
    Click(form.ListWidget(), QPoint(10, 10), Qt::LeftButton);
    Release(form.ListWidget(), QPoint(10, -20), Qt::LeftButton);
    EXPECT_EQ(form.List().size(), 1u);

    // New appends a definition from the Helpers button.
    const int32_t count = ProgramBuffer().count;
    form.NewButton()->click();
    EXPECT_EQ(ProgramBuffer().count, count + 1);
    // The count taken before the click is also the index of the first appended cell.
    EXPECT_EQ(ProgramBuffer()[count], HelperHeader);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(HelpersFormTest, ARightClickOnNewOrCallOpensThePaletteMenuOfItsCommand_AndPutsNothingIn)
{
    program(TwoHelpers());
    const std::vector<TIconCode> before = cells();
    THelpersForm form;
    form.RefreshAndShow();
    std::vector<std::pair<int32_t, QPoint>> menus;
    // A recorder takes the place of the menu callback, so the test can compare the code and
    // position of each request without a menu opening.
    form.OpenCommandMenu = [&](int32_t code, QPoint global) { menus.push_back({code, global}); };
    const QPoint at(10, 12);
    for (QPushButton *button : {form.NewButton(), form.CallButton()}) {
        Click(button, at, Qt::RightButton);
        Release(button, at, Qt::RightButton);
    }
    // One entry per button in click order: a press with its release must not report twice, and the
    // position is the pointer's own, not the button's corner.
    const std::vector<std::pair<int32_t, QPoint>> expected = {
        {HelperHeader, form.NewButton()->mapToGlobal(at)},
        {CmdCallHelper, form.CallButton()->mapToGlobal(at)},
    };
    EXPECT_EQ(menus, expected);
    EXPECT_EQ(cells(), before);
    EXPECT_TRUE(form.isVisible()) << "the window stays open under the menu";
}

} // namespace
} // namespace tamrie::test

namespace tamrie::test {
namespace {

TEST_F(HelpersFormTest, RowMenuCopiesPastesAndDeletes)
{
    program(TwoHelpers());
    THelpersForm form;
    form.RefreshAndShow();
    // A right click on the second row's number that does not move opens its menu.
    Click(form.ListWidget(), QPoint(10, HelperRowHeight + 5), Qt::RightButton);
    // The release is 2 pixels right of the press and 1 lower, still on the second row's number, so
    // so small a shift does not turn the click into a drag.
    Release(form.ListWidget(), QPoint(12, HelperRowHeight + 6), Qt::RightButton);
    QMenu *menu = form.RowMenu();
    ASSERT_TRUE(menu->isVisible());
    // The actions are fetched once and used through several showings, so the menu has to keep the
    // same action objects and only change their state between them.
    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[4]->text(), QString::fromUtf8("&Właściwości..."));
    items[1]->trigger(); // copy
    menu->hide();
    form.ShowRowMenu(0, QPoint());
    ASSERT_TRUE(items[2]->isEnabled());
    items[2]->trigger(); // paste in front of the first helper
    ASSERT_EQ(form.List().size(), 3u);
    // The copied helper 2 now stands in front, giving 2, 1, 2; a paste behind row 0 would leave 1
    // first.
    EXPECT_EQ(form.List()[0].Value, 2);
    menu->hide();
    form.ShowRowMenu(0, QPoint());
    // The row given to ShowRowMenu decides the target, so this removes the pasted copy and 1, 2 is
    // left.
    items[3]->trigger(); // delete it again
    ASSERT_EQ(form.List().size(), 2u);
    EXPECT_EQ(form.List()[0].Value, 1);
    menu->hide();
    // Row -1 means that the menu belongs to no helper, so there is nothing to delete.
    form.ShowRowMenu(-1, QPoint());
    EXPECT_FALSE(items[3]->isEnabled());
    menu->hide();
}

} // namespace
} // namespace tamrie::test

namespace tamrie::test {
namespace {

TEST(WindowPlaces, TheSettingsPlaceTheWindows_AndEveryShowAndHideKeepsTheirPlace)
{
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TFindState>::Scoped find;
    TCurrent<THelpersState>::Scoped helpers;
    // The fields are the shown flag, left, top, width and height. The find window gets -1 for both
    // sizes, and only its position is checked below.
    Settings().FindPlace = {false, 30, 40, -1, -1};
    Settings().HelpersPlace = {false, 50, 60, 300, 200};
    TFindReplaceForm findForm;
    THelpersForm helpersForm;
    EXPECT_EQ(findForm.pos(), QPoint(30, 40));
    EXPECT_EQ(helpersForm.pos(), QPoint(50, 60));
    EXPECT_EQ(helpersForm.size(), QSize(300, 200));
    EXPECT_FALSE(Settings().FindPlace.Shown) << "only a shown window is written";

    findForm.show();
    findForm.move(70, 80);
    findForm.hide();
    // The flag is still true after the hide: it tells that a place was written, not that the
    // window is visible now.
    EXPECT_TRUE(Settings().FindPlace.Shown);
    EXPECT_EQ(Settings().FindPlace.Left, 70);
    EXPECT_EQ(Settings().FindPlace.Top, 80);

    // Moved and resized while still hidden, so the show and hide that follow must write the
    // current geometry and not the 50, 60, 300, 200 it was built with.
    helpersForm.move(90, 100);
    helpersForm.resize(320, 210);
    helpersForm.show();
    helpersForm.hide();
    const TWindowPlace &h = Settings().HelpersPlace;
    EXPECT_TRUE(h.Shown);
    EXPECT_EQ(QRect(h.Left, h.Top, h.Width, h.Height), QRect(90, 100, 320, 210));
}

TEST(WindowPlaces, WithoutSettingsTheWindowsKeepTheirDesignSize)
{
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TFindState>::Scoped find;
    TCurrent<THelpersState>::Scoped helpers;
    THelpersForm helpersForm;
    TFindReplaceForm findForm;
    EXPECT_EQ(findForm.size(), QSize(455, 285));
    EXPECT_EQ(helpersForm.width(), 421);
}

} // namespace
} // namespace tamrie::test

namespace tamrie::test {
namespace {

// A move names no causing button; the held ones are passed apart, and with none held the list
// treats it as plain hovering.
void Move(QWidget *w, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

TEST_F(HelpersFormTest, ThePointerShowsTheHoverBoxTheCallPreviewAndTheMarker)
{
    program(TwoHelpers());
    const std::vector<TIconCode> before = cells();
    THelpersForm form;
    form.RefreshAndShow();
    THelperListWidget *list = form.ListWidget();
    struct Case {
        const char *name;
        QPoint at;
        int hover, preview;
    };
    // The three x values hit the three columns of a row: 10 the number, 40 the call icons, 100 the
    // name. Hover belongs to the number and preview to the icons, so no case expects both.
    const std::vector<Case> cases = {
        {"over the second row's number", {10, HelperRowHeight + 5}, 1, -1},
        {"over the first row's first icon", {40, 5}, -1, 0},
        {"over the first row's name", {100, 5}, -1, -1},
        {"below the last row", {10, 3 * HelperRowHeight + 5}, -1, -1},
    };
    // One widget runs through the cases in order, so each also checks that the state set by the
    // case before it is cleared.
    for (const Case &c : cases) {
        Move(list, c.at);
        EXPECT_EQ(list->HoverRow(), c.hover) << c.name;
        EXPECT_EQ(list->PreviewRow(), c.preview) << c.name;
        EXPECT_EQ(list->MarkerY(), -1) << c.name;
    }
    // The last case left the pointer below the rows, so it goes back over the icons to bring the
    // preview up for the picture.
    Move(list, QPoint(40, 5));
    tamrie::test::KeepGrab(form, QStringLiteral("helpers_preview.png"));
    EXPECT_EQ(cells(), before) << "the preview draws the call, the program keeps its definition";

    // The number taken: the marker stands at the top of the row under the pointer, at the slot
    // after the last row below it, and nowhere outside the list.
    Click(list, QPoint(10, 10), Qt::LeftButton);
    // Three pixels into the second row the marker snaps to that row's top edge, not to the
    // pointer.
    Move(list, QPoint(100, HelperRowHeight + 3), Qt::LeftButton);
    EXPECT_EQ(list->MarkerY(), HelperRowHeight);
    EXPECT_EQ(list->HoverRow(), -1);
    // Two rows are listed, so a pointer five row heights down is limited to slot 2, at twice the
    // row height.
    Move(list, QPoint(100, 5 * HelperRowHeight), Qt::LeftButton);
    EXPECT_EQ(list->MarkerY(), 2 * HelperRowHeight);
    tamrie::test::KeepGrab(form, QStringLiteral("helpers_marker.png"));
    Move(list, QPoint(100, -20), Qt::LeftButton);
    EXPECT_EQ(list->MarkerY(), -1);
    // Let go on the row it was taken from, which is no move, so no answer is needed from the host
    // and the program stays as it was.
    Release(list, QPoint(10, 10), Qt::LeftButton);
    EXPECT_EQ(cells(), before);
}

} // namespace
} // namespace tamrie::test

namespace tamrie::test {
namespace {

TEST_F(HelpersFormTest, TheListHintsWhatAPressDoes_AndAHeldButtonBelowItScrollsItRowByRow)
{
    // Twelve helpers of two lines each: more rows than the list shows.
    ProgramBuilder b;
    for (int i = 1; i <= 12; ++i)
        b.add({HelperHeader, Digit(i / 10), Digit(i % 10), EndOfLine, CmdStep, EndOfLine});
    program(b);
    THelpersForm form;
    std::vector<QString> status;
    form.ShowHint = [&](const QString &s) { status.push_back(s); };
    form.RefreshAndShow();
    THelperListWidget *list = form.ListWidget();
    QScrollBar *bar = form.findChild<QScrollBar *>();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->isHidden());
    // The scrollbar's maximum is the highest first row. It must exceed 1 for the checks of both
    // directions below to mean something.
    const int last = bar->maximum();
    ASSERT_GT(last, 1);

    Move(list, QPoint(10, 10));
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), QStringLiteral("lewy przycisk=przesuń, prawy przycisk=kopiuj lub menu lokalne"));
    EXPECT_TRUE(list->toolTip().isEmpty()) << "the hints have no short part";
    Move(list, QPoint(50, 10));
    EXPECT_EQ(status.back(), QStringLiteral("Wprowadź wywołanie pomocnika:"));

    // A held button over a name shows that helper's definition in the program view.
    Click(list, QPoint(100, 5), Qt::LeftButton);
    Move(list, QPoint(100, HelperRowHeight + 5), Qt::LeftButton);
    EXPECT_EQ(status.back(), QString::fromUtf8("Przewiń na definicję tego pomocnika (lewy przycisk=początek, "
                                               "prawy przycisk=poprzednia pozycja"));
    EXPECT_EQ(ProgramViewState().TopLine, 2);
    Move(list, QPoint(10, HelperRowHeight + 5), Qt::LeftButton);
    EXPECT_EQ(ProgramViewState().TopLine, 0) << "off the names the view goes back";
    Release(list, QPoint(10, HelperRowHeight + 5), Qt::LeftButton);

    // The first row's number taken: every move below the list scrolls one row, up to the end.
    Click(list, QPoint(10, 10), Qt::LeftButton);
    EXPECT_EQ(list->TakenRow(), 0) << "the moved helper's number is crossed out";
    const QPoint below(10, list->height() + 5);
    // The two extra moves past the maximum check that the bar stops there. With a maximum of 5 the
    // expected values are 1, 2, 3, 4, 5, 5, 5.
    for (int expected = 1; expected <= last + 2; ++expected) {
        Move(list, below, Qt::LeftButton);
        EXPECT_EQ(bar->value(), std::min(expected, last));
    }
    EXPECT_EQ(list->FirstRow(), last);
    tamrie::test::KeepGrab(form, QStringLiteral("helpers_scrolled.png"));
    EXPECT_EQ(status.back(), QStringLiteral("Usuń pomocnika"));
    // Above the list the same held button scrolls the other way, again by one row for one move.
    Move(list, QPoint(10, -3), Qt::LeftButton);
    EXPECT_EQ(bar->value(), last - 1);
    Move(list, QPoint(200, 40), Qt::LeftButton);
    EXPECT_EQ(bar->value(), last - 1) << "inside the list it stays";
    EXPECT_EQ(status.back(), QStringLiteral("Przesuń pomocnika"));
    // Let go out of the list: the delete question, answered No.
    host.answer(TMsgAnswer::No);
    Release(list, QPoint(10, -3), Qt::LeftButton);
    EXPECT_EQ(list->TakenRow(), -1);
    EXPECT_EQ(status.back(), QString());
    EXPECT_EQ(form.List().size(), 12u);
    // With the button up the pointer below the list scrolls nothing.
    Move(list, below);
    EXPECT_EQ(bar->value(), last - 1);
}

} // namespace
} // namespace tamrie::test
