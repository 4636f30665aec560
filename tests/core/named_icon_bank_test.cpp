/*
 * Checks how names, tags and value marks are drawn into the icons of the command banks. The
 * fixture gives each test its own current state, the start pictures and a name table; a test then
 * fills in name entries, has one icon or all banks redrawn, and cuts cells out of the pictures to
 * compare. Expected results are mostly other cells, such as a blank icon or the one seen before,
 * so the tests tell which rows changed and not what each pixel must be. The last test needs no
 * drawing state.
 */
#include <gtest/gtest.h>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_name_table.h"
#include "core/item_drawing.h"
#include "core/named_icon_bank.h"
#include "core/program_words.h"
#include "core/settings.h"

using namespace tamrie;

namespace {

constexpr int W = CommandCellWidth;
constexpr int H = CommandCellHeight;

// The 39x29 cell of item (1-based) out of a bank picture.
TRaster Cell(const TRaster &picture, int item)
{
    // A copy, so a test can keep a cell while later redraws change the bank's picture.
    TRaster cell(W, H);
    const QPoint at = CommandCellOrigin(item);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            cell.setPixel(x, y, picture.pixel(at.x() + x, at.y() + y));
    return cell;
}

bool SameRows(const TRaster &a, const TRaster &b, int top, int bottom)
{
    // The bottom row is excluded: 2 and 9 compare rows 2 to 8. The mask drops the top byte, so
    // alpha plays no part.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < W; ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

bool Same(const TRaster &a, const TRaster &b) { return SameRows(a, b, 0, H); }

// The bank's picture as it is shown (a sheet still to be read is read).
const TRaster &BankPicture(int bank)
{
    // An ASSERT cannot be used in a function that returns a value, so a failed load is only
    // recorded here.
    EXPECT_TRUE(EnsureBankLoaded(ProgramTable, bank)) << bank;
    return *ProgramBanks()[static_cast<size_t>(bank)].Picture;
}

class NamedIconBank : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scoped members are built before SetUp runs, so these calls already work on the
        // fixture's own state.
        ResetBankTables();
        CommandBankPictures();
        CreateIconNameTable(Document().IconNames);
    }
    void Name(int bank, int item, const char *text, int tag = -1)
    {
        // A tag of -1 leaves the entry's tag as it was. The entry is changed first, because the
        // redraw takes only the bank and item.
        TIconNameEntry &e = Document().IconNames.entry(bank, item);
        e.text = ShortString(text);
        if (tag >= 0)
            e.tag = tag;
        RedrawNamedIconBank(bank, item);
    }

    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TCommandSheetState>::Scoped sheets;
    TCurrent<TProgramWordState>::Scoped words;
    TCurrent<TNamedIconBankState>::Scoped named;
};

TEST_F(NamedIconBank, StartPictures_KeyBankItsSheetValueBanksTheirFullSheets)
{
    const TRaster keys = LoadPaletteBitmap(ShortString("BNKEX1BITMAP"));
    ASSERT_FALSE(keys.isNull());
    EXPECT_TRUE(Same(Cell(BankPicture(201), 1), Cell(keys, 1)));
    for (int bank = 202; bank <= 210; ++bank) {
        // Bank 202 is compared with BNKEX2BITMAPFULL and bank 210 with BNKEX10BITMAPFULL.
        const TRaster full = LoadPaletteBitmap(ShortString("BNKEX" + std::to_string(bank - 200) + "BITMAPFULL"));
        ASSERT_FALSE(full.isNull()) << bank;
        EXPECT_TRUE(Same(Cell(BankPicture(bank), 31), Cell(full, 31))) << bank;
    }
    ASSERT_TRUE(ProgramBanks()[200].Picture);
    EXPECT_FALSE(BankPicture(200).isNull());
    EXPECT_EQ(ProgramBanks()[100].Transparency[0], 4);
    EXPECT_EQ(SceneBanks()[100].Transparency[149], 4);
    EXPECT_EQ(ProgramBanks()[5].Transparency[0], NoTransparency);
}

TEST_F(NamedIconBank, NamedVariable_ShowsItsNameOverTheBlankIconAndItsTagUnder)
{
    // Item 120 is never named here and serves as the picture of a variable without a name.
    const TRaster blank = Cell(BankPicture(203), 120);
    Name(203, 31, "Ala", 31);
    const TRaster ala = Cell(BankPicture(203), 31);
    EXPECT_FALSE(SameRows(ala, blank, 2, 9)) << "the name is written in the first text line";
    EXPECT_FALSE(SameRows(ala, blank, 18, 25)) << "the tag is written under it";
    Name(203, 31, "Ola", 31);
    const TRaster ola = Cell(BankPicture(203), 31);
    EXPECT_FALSE(SameRows(ala, ola, 2, 9));
    // Only the name changed, so the rows from 18 down, where the tag stands, must be the same.
    EXPECT_TRUE(SameRows(ala, ola, 18, H));
    Name(203, 31, "Ola", 32);
    EXPECT_FALSE(SameRows(ola, Cell(BankPicture(203), 31), 18, 25));
    // Without a name the icon is the blank variable again.
    Name(203, 31, "");
    // The entry still has tag 32 at this point, so an empty name must hide the tag too.
    EXPECT_TRUE(Same(Cell(BankPicture(203), 31), blank));
}

TEST_F(NamedIconBank, LongNameBreaksOntoASecondLine)
{
    const TRaster blank = Cell(BankPicture(204), 120);
    Name(204, 40, "Ab");
    // A short name leaves rows 10 to 16, the second text line, blank.
    EXPECT_TRUE(SameRows(Cell(BankPicture(204), 40), blank, 10, 17));
    Name(204, 40, "Abcdefghijklmnop");
    EXPECT_FALSE(SameRows(Cell(BankPicture(204), 40), blank, 10, 17));
}

TEST_F(NamedIconBank, VariableWithAValueGetsItsMark)
{
    Name(203, 50, "x");
    const QPoint cell = CommandCellOrigin(50);
    const QRgb before = BankPicture(203).pixel(cell.x() + 7, cell.y() + 18);
    Name(203, 50, "x=5");
    const QRgb after = BankPicture(203).pixel(cell.x() + 7, cell.y() + 18);
    // The grey mark in the standard palette.
    EXPECT_NE(after & 0xFFFFFF, before & 0xFFFFFF);
    // Two points of the mark, (7, 18) and (9, 20) within the cell, share one colour.
    EXPECT_EQ(after, BankPicture(203).pixel(cell.x() + 9, cell.y() + 20));
}

TEST_F(NamedIconBank, NamedConstant_DrawnWithItsNameAndBlankWithout)
{
    const TRaster before = Cell(BankPicture(202), 1);
    Name(202, 1, "start=1");
    EXPECT_FALSE(Same(Cell(BankPicture(202), 1), before));
    Name(202, 1, "");
    // A constant without a name goes back to the cell at the same place in the second command
    // sheet.
    EXPECT_TRUE(Same(Cell(BankPicture(202), 1), Cell(SecondCommandSheet(), 1)));
    // A predefined constant is not the user's to draw.
    const TRaster black = Cell(BankPicture(202), 106);
    // Item 106 is the first one past the user's constants, which end at 105.
    Document().IconNames.entry(202, 106).text = ShortString("inny=3");
    RedrawNamedIconBank(202, 106);
    EXPECT_TRUE(Same(Cell(BankPicture(202), 106), black));
}

TEST_F(NamedIconBank, WholeBankRedraw_DrawsEveryNamedIconAndLeavesTheKeyBank)
{
    Document().IconNames.entry(206, 31).text = ShortString("Pi");
    Document().IconNames.entry(206, 60).text = ShortString("Suma");
    const TRaster keys = BankPicture(201);
    // Copied before the redraw, to have the start picture to compare with.
    const TRaster full = BankPicture(206);
    RedrawNamedIconBanks();
    EXPECT_FALSE(Same(Cell(BankPicture(206), 31), Cell(full, 31)));
    EXPECT_FALSE(Same(Cell(BankPicture(206), 60), Cell(full, 60)));
    // Item 70 has no name and keeps its start picture.
    EXPECT_TRUE(Same(Cell(BankPicture(206), 70), Cell(full, 70)));
    EXPECT_TRUE(Same(Cell(BankPicture(201), 1), Cell(keys, 1)));
}

TEST(UserValueIcons, WhichIconsTheUserDefines)
{
    // The codes sit on both sides of each limit. Bank 203 has a gap: 203119 is the user's, 203120
    // is not, and 203135 is again.
    struct Case {
        TIconCode code;
        bool user;
    } cases[] = {
        {-5, true},      {202105, true},  {202106, false}, {205120, true}, {205121, false},
        {208120, true},  {203030, false}, {203031, true},  {203119, true}, {203120, false},
        {203135, true},  {203136, false}, {210121, true},  {201001, false}, {CmdUnhide, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsUserValueIcon(c.code), c.user) << c.code;
}

} // namespace
