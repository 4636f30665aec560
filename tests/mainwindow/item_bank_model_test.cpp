/*
 * Tests the item bank window's logic without a window: which tabs exist and which is current, the
 * captions and hints, the unused cells, and the item code that a click gives. A bank's existence
 * is asked through a callback, so the tests invent the bank files they need. Item codes are bank *
 * 1000 plus an item number counted from 1, while cell indexes count from 0.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "editor/program_edit.h"
#include "mainwindow/item_bank_model.h"
#include "platform/codepage.h"

using namespace tamrie;

namespace {

std::string S(const ShortString &s) { return std::string(s.view()); }
std::string Ui(int n) { return S(GetUiText(n)); }

TEST(ItemBankModel, NoBankFile_GivesOneTabForTheBuiltInBank)
{
    TItemBankModel model;
    // The callback denies even bank 0, which still gets its tab because it is built in.
    model.Show(0, [](int) { return false; });
    ASSERT_EQ(model.Tabs, std::vector<int>{0});
    EXPECT_EQ(S(ItemBankTabText(0)), "0");
    EXPECT_EQ(model.Bank(), 0);
}

TEST(ItemBankModel, StartBankIsSelected_TagZeroKeepsTheLastTabClamped)
{
    const std::set<int> files{0, 3, 7, 120};
    auto exists = [&](int bank) { return files.count(bank) != 0; };
    TItemBankModel model;
    // The tag is the bank number plus one, which leaves 0 free to mean that no start bank is
    // named.
    model.Show(7 + 1, exists);
    EXPECT_EQ(model.Tabs, (std::vector<int>{0, 3, 7, 120}));
    EXPECT_EQ(model.Bank(), 7);
    model.NextTab();
    EXPECT_EQ(model.Bank(), 120);
    model.Show(0, exists);
    EXPECT_EQ(model.Bank(), 120) << "tag 0 keeps the tab shown last";
    // The last tab was index 3; with only banks 0 and 5 left it is clamped to index 1.
    model.Show(0, [](int bank) { return bank == 0 || bank == 5; });
    EXPECT_EQ(model.CurrentTab, 1) << "fewer tabs now: the last one";
    EXPECT_EQ(model.Bank(), 5);
    // Bank 50 has no tab, so index 1 stays, although it now stands for bank 3.
    model.Show(50 + 1, exists);
    EXPECT_EQ(model.CurrentTab, 1) << "a start bank without a tab keeps the current tab";
}

TEST(ItemBankModel, SpecialBanks_TabsSpec1ToSpec10)
{
    TItemBankModel model;
    // The flag is added to the same bank-plus-one tag, here choosing bank 206.
    model.Show(SpecialBanksFlag + 206 + 1, [](int) { return true; });
    ASSERT_EQ(model.Tabs.size(), 10u);
    EXPECT_EQ(model.Tabs.front(), 201);
    EXPECT_EQ(S(ItemBankTabText(201)), "Spec1");
    EXPECT_EQ(S(ItemBankTabText(210)), "Spec10");
    EXPECT_EQ(model.Bank(), 206);
    EXPECT_FALSE(model.ItemBankShown());
    EXPECT_TRUE(model.Special);
}

TEST(ItemBankModel, CaptionsAndTabHints)
{
    // Item banks below 100 are named b and two digits, later ones c and the number less 100: 7
    // gives b07 and 142 gives c42. Special banks use their caption as the tab hint.
    struct Case {
        int bank;
        std::string caption, tabHint;
    } cases[] = {
        {7, Ui(3054), "|" + Ui(3065) + "b07"},
        {42, Ui(3054), "|" + Ui(3065) + "b42"},
        {105, Ui(3054), "|" + Ui(3065) + "c05"},
        {142, Ui(3054), "|" + Ui(3065) + "c42"},
        {201, Ui(3055), "|" + Ui(3055)},
        {202, Ui(3056) + Ui(3059), "|" + Ui(3056) + Ui(3059)},
        {206, Ui(3057) + Ui(3060), "|" + Ui(3057) + Ui(3060)},
        {210, Ui(3058) + Ui(3061), "|" + Ui(3058) + Ui(3061)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(S(ItemBankCaption(c.bank)), c.caption) << c.bank;
        EXPECT_EQ(S(ItemBankTabHint(c.bank)), c.tabHint) << c.bank;
    }
    EXPECT_EQ(ToQString(ItemBankCaption(206)), QStringLiteral("Rzeczywiste  zmienne globalne"));
    EXPECT_EQ(ToQString(ItemBankWindowCaption(false)), QStringLiteral("Bank przedmiotów"));
    EXPECT_EQ(ToQString(ItemBankWindowCaption(true)), QStringLiteral("Specjalne banki (klawisze, stałe, zmienne)"));
}

TEST(ItemBankModel, HelpKeywordByBank)
{
    EXPECT_STREQ(ItemBankHelpKeyword(0), "Objects");
    EXPECT_STREQ(ItemBankHelpKeyword(201), "CmdKey");
    for (int bank : {202, 205, 208})
        EXPECT_STREQ(ItemBankHelpKeyword(bank), "Constants");
    for (int bank : {203, 204, 206, 207, 209, 210})
        EXPECT_STREQ(ItemBankHelpKeyword(bank), "Variables");
}

TEST(ItemBankModel, UnusedChooserCells)
{
    // The rows stand on both sides of each limit: key cell 69 is used and 70 is not. In bank 202
    // the unused cells are not one run, as 136 and 149 are used.
    struct Case {
        TIconCode code;
        bool unused;
    } cases[] = {
        {201069, false}, {201070, true}, {201150, true}, {202134, false}, {202135, true}, {202136, false},
        {202148, true},  {202150, true}, {202149, false}, {205126, false}, {205127, true}, {205135, true},
        {208133, false}, {208134, true}, {203135, false}, {3007, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsUnusedChooserCell(c.code), c.unused) << c.code;
}

TEST(ItemBankModel, ItemHints)
{
    TCurrent<TDocument>::Scoped document;
    CreateIconNameTable(Document().IconNames);
    const TIconNameTable &names = Document().IconNames;
    // Index 6 is the seventh cell, hence 3007.
    EXPECT_EQ(S(ItemBankItemHint(3, 6, names)), "|" + Ui(316) + "3007");
    EXPECT_EQ(S(ItemBankItemHint(3, 6, names)), "| przedmiot 3007");
    // A key: the code, two blanks and the key's number.
    EXPECT_EQ(S(ItemBankItemHint(201, 4, names)), "|" + Ui(316) + "201005  (" + Ui(325) + "5)");
    EXPECT_EQ(S(ItemBankItemHint(201, 70, names)), "") << "an unused key cell";
    // A named variable shows its whole entry; an unnamed one its default name.
    Document().IconNames.entry(203, 31).text = ShortString("Ala=5");
    EXPECT_EQ(S(ItemBankItemHint(203, 30, names)), "|Ala=5");
    Document().IconNames.entry(206, 31).text = ShortString("=2,5");
    // An entry that starts with "=" has a value but no name, so the default name is put in front
    // of it.
    EXPECT_EQ(S(ItemBankItemHint(206, 30, names)), "|" + S(ShortString("A")) + "=2,5");
    EXPECT_EQ(S(ItemBankItemHint(202, 134, names)), "") << "an unused constant cell";
}

TEST(ItemBankModel, ChoiceNeedsAPressAndAnItem)
{
    TItemBankModel model;
    model.Show(SpecialBanksFlag + 201 + 1, [](int) { return false; });
    EXPECT_EQ(model.ChoiceAt(10, 10), NothingChosen) << "no press in this window yet";
    model.Clicked = true;
    // Cells are 39 by 29 pixels in rows of 15. Here x = 157 falls in column 4 of row 0, which is
    // item 5.
    EXPECT_EQ(model.ChoiceAt(39 * 4 + 1, 1), 201005);
    // Column 10 of row 4 is 4 * 15 + 10 + 1 = 71.
    EXPECT_EQ(model.ChoiceAt(39 * 10, 29 * 4), NothingChosen) << "item 71: unused";
    EXPECT_EQ(model.ChoiceAt(585, 10), NothingChosen);
    EXPECT_EQ(model.ChoiceAt(-1, 10), NothingChosen);
    // The last pixel inside 15 columns and 10 rows gives index 149; x = 585 above is already
    // outside.
    EXPECT_EQ(ItemIndexAt(584, 289), 149);
}

TEST(ItemBankModel, BankCommand_TheBankPictureCommandAndAnIntegerLiteral)
{
    TCurrent<TDocument>::Scoped document;
    TCurrent<TProgramEditState>::Scoped edit;
    PrepareBankCommand(12);
    const std::vector<TIconCode> &buffer = ProgramEditState().InsertBuffer;
    ASSERT_EQ(buffer.size(), 2u);
    EXPECT_EQ(buffer[0], BankPicture);
    ASSERT_TRUE(IsLiteralCode(buffer[1]));
    // The literal code leads to its text by its last five digits, and the bank number is padded to
    // three digits.
    EXPECT_EQ(S(TextTableEntry(buffer[1] % 100000).text), "012");
}

} // namespace
