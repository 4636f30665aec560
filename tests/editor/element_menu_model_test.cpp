/*
 * Pins down the rules behind the element pop-up menus and the user font menu without opening a
 * window. The menu tests look an item up by menu and action, then pass it with a context to the
 * visibility and enabling functions. The F2 tests check which kind of edit a code leads to and
 * which operators swap with each other. The font test drives one TUserFontMenu through a fixed
 * order of adding, confirming and deleting, where each check builds on the state left by the one
 * before.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/command_codes.h"
#include "editor/element_menu_model.h"
#include "support/editor_fixture.h"

using namespace tamrie;

namespace {

// The menu is needed besides the action because one action can sit in several menus: RunBlock is
// both in Selection and in BlockHere, EditText in Element and in Text.
const TElementMenuItem &ItemOf(TElementMenu menu, TElementAction action)
{
    const auto items = ElementMenuItems(menu);
    const auto it = std::find_if(items.begin(), items.end(), [action](const TElementMenuItem &i) { return i.Action == action; });
    EXPECT_NE(it, items.end());
    return *it;
}

TEST(ElementMenuModel, MenusCarryTheirCaptionsAndShortcuts)
{
    struct Case {
        TElementMenu Menu;
        TElementAction Action;
        int Caption;
        const char *Shortcut;
    };
    // EditElement and EditText share F2 in the element menu; the visibility test further down
    // shows them for different codes, 203031 for the first and 300001 for the second.
    const Case cases[] = {
        {TElementMenu::Element, TElementAction::PickCommand, 2960, ""},
        {TElementMenu::Element, TElementAction::InsertLiteral, 3008, ""},
        {TElementMenu::Element, TElementAction::InsertValueIcon, 2970, ""},
        {TElementMenu::Element, TElementAction::CutElement, 192, "Ctrl+X"},
        {TElementMenu::Element, TElementAction::DeleteElement, 198, "Ctrl+Del"},
        {TElementMenu::Element, TElementAction::EditElement, 2536, "F2"},
        {TElementMenu::Element, TElementAction::EditText, 2534, "F2"},
        {TElementMenu::Insert, TElementAction::FindElement, 260, ""},
        {TElementMenu::Selection, TElementAction::RunBlock, 2984, ""},
        {TElementMenu::BlockHere, TElementAction::RunBlock, 2984, ""},
        {TElementMenu::Text, TElementAction::EditText, 2534, "F2"},
        {TElementMenu::Button, TElementAction::GrabButton, 3012, ""},
        {TElementMenu::Button, TElementAction::ButtonHelp, 4005, ""},
    };
    for (const Case &c : cases) {
        const TElementMenuItem &item = ItemOf(c.Menu, c.Action);
        EXPECT_EQ(item.CaptionText, c.Caption) << c.Caption;
        EXPECT_STREQ(item.Shortcut, c.Shortcut) << c.Caption;
    }
    // The insert items of the item window carry the bank kind as their tag.
    EXPECT_EQ(ItemOf(TElementMenu::Element, TElementAction::InsertItem).Tag, 0);
    EXPECT_EQ(ItemOf(TElementMenu::Element, TElementAction::InsertKey).Tag, 1);
    EXPECT_EQ(ItemOf(TElementMenu::Element, TElementAction::InsertValueIcon).Tag, 2);
    EXPECT_TRUE(ItemOf(TElementMenu::Insert, TElementAction::InsertComment).InInsertSubmenu);
}

TEST(ElementMenuModel, VisibilityFollowsTheElement)
{
    struct Case {
        TIconCode Code;
        TElementAction Action;
        bool Visible;
    };
    // The rules are independent of each other: 5007 passes both DrawElement and ShowBank, 203031
    // fails DrawElement but passes EditElement, and CmdStep fails all three yet keeps CopyElement.
    const Case cases[] = {
        {5007, TElementAction::DrawElement, true},
        {203031, TElementAction::DrawElement, false},
        {CmdStep, TElementAction::DrawElement, false},
        {5007, TElementAction::ShowBank, true},
        {201003, TElementAction::ShowBank, true},
        {210120, TElementAction::ShowBank, true},
        {CmdStep, TElementAction::ShowBank, false},
        {CmdAnd, TElementAction::EditElement, true},
        {OTFont, TElementAction::EditElement, true},
        {203031, TElementAction::EditElement, true},
        {CmdStep, TElementAction::EditElement, false},
        {300001, TElementAction::EditText, true},
        {CmdStep, TElementAction::EditText, false},
        {CmdPicture, TElementAction::ShowElement, true},
        {CmdStep, TElementAction::ShowElement, false},
        {HelperHeader, TElementAction::HelperProperties, true},
        {CmdStep, TElementAction::HelperProperties, false},
        {CmdStep, TElementAction::InsertFont, false},
        {CmdStep, TElementAction::CopyElement, true},
    };
    for (const Case &c : cases) {
        TElementMenuContext context;
        context.Code = c.Code;
        EXPECT_EQ(ElementItemVisible(ItemOf(TElementMenu::Element, c.Action), context), c.Visible) << c.Code;
    }
}

TEST(ElementMenuModel, ItemsOfMissingWindowsAndAnEmptyClipboardAreDisabled)
{
    TElementMenuContext context;
    // With the default context nothing is on the clipboard and the variable definition can't be
    // edited, so PasteElement and EditElement are refused; the two flags set further down turn
    // both round.
    context.Code = 203031;
    EXPECT_FALSE(ElementItemEnabled(ItemOf(TElementMenu::Element, TElementAction::PasteElement), context));
    EXPECT_FALSE(ElementItemEnabled(ItemOf(TElementMenu::Element, TElementAction::FindElement), context));
    EXPECT_FALSE(ElementItemEnabled(ItemOf(TElementMenu::Element, TElementAction::EditElement), context));
    EXPECT_FALSE(ElementItemEnabled(ItemOf(TElementMenu::Insert, TElementAction::InsertHelper), context));
    context.ClipboardHasBlock = true;
    context.CanEditVariableDefinition = true;
    EXPECT_TRUE(ElementItemEnabled(ItemOf(TElementMenu::Element, TElementAction::PasteElement), context));
    EXPECT_TRUE(ElementItemEnabled(ItemOf(TElementMenu::Element, TElementAction::EditElement), context));
    // The swaps and the colour and font dialogs are this part's own.
    context = {};
    // The reset drops CanEditVariableDefinition again, so EditElement is enabled here by the code
    // CmdOr alone: swapping an operator needs no other window.
    context.Code = CmdOr;
    EXPECT_TRUE(ElementItemEnabled(ItemOf(TElementMenu::Element, TElementAction::EditElement), context));
}

TEST(ElementMenuModel, F2DispatchByCode)
{
    struct Case {
        TIconCode Code;
        TElementEdit Edit;
    };
    // Different codes can lead to the same edit, even when they lie far apart, as 203031 and 5001
    // do.
    const Case cases[] = {
        {CmdPicture, TElementEdit::CommandElement}, {BankPicture, TElementEdit::CommandElement},
        {BuildScene, TElementEdit::CommandElement}, {MediaWave, TElementEdit::CommandElement},
        {MediaMidi, TElementEdit::CommandElement},  {AVIFiles, TElementEdit::CommandElement},
        {AniIDDef, TElementEdit::CommandElement},   {Files, TElementEdit::CommandElement},
        {Area, TElementEdit::CommandElement},       {Format, TElementEdit::FormatConstant},
        {TextColourLiteral, TElementEdit::ColourItem}, {OTFont, TElementEdit::FontItems},
        {UnaryPlus, TElementEdit::SwapOperator},    {BitNot, TElementEdit::SwapOperator},
        {203031, TElementEdit::VariableDefinition}, {5001, TElementEdit::VariableDefinition},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ElementEditOf(c.Code), c.Edit) << c.Code;
}

TEST(ElementMenuModel, PairedOperatorsSwapBothWays)
{
    const TIconCode pairs[][2] = {{UnaryPlus, UnaryMinus}, {CmdAnd, BitAnd}, {CmdOr, BitOr}, {CmdNot, BitNot}};
    for (const auto &p : pairs) {
        EXPECT_EQ(PairedOperator(p[0]), p[1]);
        EXPECT_EQ(PairedOperator(p[1]), p[0]);
    }
    // -1 is the answer for a code outside the four pairs above.
    EXPECT_EQ(PairedOperator(CmdStep), -1);
    EXPECT_EQ(PairedOperator(TimesOp), -1);
}

TEST(UserFontMenu, GrowsToItsLimitAndNumbersFontsWithoutGaps)
{
    // The delete entry takes index 0 and the fonts 1 to 3 follow, so a font's index equals its
    // tag; the new-font entry closes the list.
    TUserFontMenu menu;
    menu.AddFontMenuItem(DeleteFontTag, {});
    for (int i = 1; i <= 3; ++i)
        menu.AddFontMenuItem(i, ShortString("Arial"));
    menu.AddFontMenuItem(NewFontTag, {});
    EXPECT_EQ(menu.Items().size(), 5u);
    // The three fonts added with AddFontMenuItem can't be deleted, so the delete submenu stays
    // empty and disabled until a font is confirmed.
    EXPECT_FALSE(menu.DeleteSubmenuEnabled());
    EXPECT_TRUE(menu.DeleteItems().empty());

    // Confirming the new-font entry gives the font the next number, 4, and pushes the entry itself
    // one place down, where it stays last.
    EXPECT_EQ(menu.ConfirmFont(NewFontTag, ShortString("Courier")), 4);
    EXPECT_EQ(menu.Items()[4].Caption.str(), "&4. Courier");
    EXPECT_EQ(menu.Items().back().Tag, NewFontTag);
    EXPECT_TRUE(menu.DeleteSubmenuEnabled());
    ASSERT_EQ(menu.DeleteItems().size(), 1u);
    EXPECT_EQ(menu.DeleteItems()[0].Tag, 4);

    // The new-font entry disappears once the list is full, which ends the loop; fonts 1 to 19 then
    // stand behind the delete entry.
    while (menu.Items().back().Tag == NewFontTag)
        menu.ConfirmFont(NewFontTag, ShortString("Times"));
    EXPECT_EQ(static_cast<int>(menu.Items().size()), MaxUserFontItems);
    EXPECT_EQ(menu.Items().back().Tag, 19);

    // A deleted font gives room again; the next font takes the free number.
    menu.DeleteFont(7);
    // Below the limit the new-font entry comes back at the end, and ConfirmFont fills the gap at 7
    // instead of going on from 19.
    EXPECT_EQ(menu.Items().back().Tag, NewFontTag);
    EXPECT_EQ(menu.ConfirmFont(NewFontTag, ShortString("Verdana")), 7);
    // The program's own fonts stay.
    menu.DeleteFont(2);
    EXPECT_EQ(menu.Items()[2].Tag, 2);
}

} // namespace
