// The palette's and the picker's rules: the table by level, the glyphs, rows and resize steps,
// the cell under a point, the picker's groups, size, placement and hints.
#include <gtest/gtest.h>

#include <vector>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/command_hints.h"
#include "core/named_icon_bank.h"
#include "core/program_words.h"
#include "editor/command_palette.h"
#include "platform/codepage.h"
#include "platform/raster_draw.h"

using namespace tamrie;

namespace {

struct CommandPaletteTest : ::testing::Test {
    TCurrent<TCommandPaletteState>::Scoped palette;
};

TEST_F(CommandPaletteTest, TheFirstTwoRowsFollowTheLevel)
{
    SelectPaletteIconSet(0);
    EXPECT_EQ(CommandPalette().Table[8], Screen);
    EXPECT_EQ(CommandPalette().Table[29], LineCommentIcon);
    EXPECT_EQ(CommandPalette().Table[32], ExponentIcon); // row 2 is the fixed table's
    SelectPaletteIconSet(1);
    EXPECT_EQ(CommandPalette().Table[14], CmdTamrie);
    EXPECT_EQ(CommandPalette().Table[30], IndexPair);
    EXPECT_EQ(CommandPalette().Table[143], CmdExit);
    EXPECT_EQ(CommandPalette().Table[16 * 8 + 5], MathFunctions);
}

TEST_F(CommandPaletteTest, SomeCommandsShowAGlyphOfTheirOwn)
{
    EXPECT_EQ(PaletteGlyphCode(TextPaletteColour), CommandCodeBase + 274);
    EXPECT_EQ(PaletteGlyphCode(OTFont), CommandCodeBase + 275);
    EXPECT_EQ(PaletteGlyphCode(Format), CommandCodeBase + 276);
    EXPECT_EQ(PaletteGlyphCode(ObjectPixelY), CommandCodeBase + 280);
    EXPECT_EQ(PaletteGlyphCode(MathFunctions), CommandCodeBase + 281);
    EXPECT_EQ(PaletteGlyphCode(CmdStep), CmdStep);
}

TEST_F(CommandPaletteTest, RowsAndResizeSteps)
{
    EXPECT_EQ(PaletteMaxRows(0), 2);
    EXPECT_EQ(PaletteMaxRows(1), 9);
    EXPECT_EQ(LimitPaletteRows(9, 0), 2); // Advanced to Beginner: nine rows shrink to two
    struct Case {
        int dy;
        int step;
    };
    for (const Case &c : {Case{10, 0}, Case{14, 0}, Case{-14, 0}, Case{15, 29}, Case{42, 29}, Case{43, 58},
                          Case{-15, -29}, Case{-43, -58}})
        EXPECT_EQ(PaletteResizeStep(c.dy), c.step) << c.dy;
    EXPECT_EQ(ResizedPaletteHeight(58, 15, 1, 1000), 87);
    EXPECT_EQ(ResizedPaletteHeight(58, 10, 1, 1000), 58);
    EXPECT_EQ(ResizedPaletteHeight(58, 400, 1, 1000), 261); // never past nine rows
    EXPECT_EQ(ResizedPaletteHeight(58, 400, 0, 1000), 58);  // the Beginner level keeps two
    EXPECT_EQ(ResizedPaletteHeight(58, -400, 1, 1000), 0);
    EXPECT_EQ(ResizedPaletteHeight(58, 100, 1, 60), 116); // the program panel keeps its room
}

TEST_F(CommandPaletteTest, TheCellUnderAPoint)
{
    EXPECT_EQ(PaletteCellAt(QPoint(0, 0)), 0);
    EXPECT_EQ(PaletteCellAt(QPoint(38, 28)), 0);
    EXPECT_EQ(PaletteCellAt(QPoint(39, 29)), 17);
    EXPECT_EQ(PaletteCellAt(QPoint(623, 260)), 143);
    EXPECT_EQ(PaletteCellAt(QPoint(624, 0)), -1);
    EXPECT_EQ(PaletteCellAt(QPoint(0, 261)), -1);
    EXPECT_EQ(PaletteCellAt(QPoint(-1, 5)), -1);
}

TEST_F(CommandPaletteTest, CommandHintsOfATableOfCodes)
{
    struct Case {
        TIconCode code;
        bool hasHint;
    };
    for (const Case &c : {Case{CmdStep, true}, Case{CellX, true}, Case{ObjectCellX, true}, Case{WhileAfterBlock, true},
                          Case{CmdExclusiveOr, true}, Case{WhileCycle, false}, Case{-5, false}, Case{5007, false}}) {
        ShortString hint;
        CommandHintText(c.code, hint);
        EXPECT_EQ(!hint.empty(), c.hasHint) << c.code;
    }
    ShortString a, b;
    CommandHintText(ObjectCellX, a);
    CommandHintText(CellX, b);
    EXPECT_EQ(a, b); // two codes share one entry
    CommandHintText(CmdStep, a);
    EXPECT_EQ(a, ToShortString(QStringLiteral("idź jedno pole do przodu")));
    PaletteCellHint(CommandPalette().Table, 0, b);
    EXPECT_EQ(a, b);
    PaletteCellHint(CommandPalette().Table, 144, b);
    EXPECT_TRUE(b.empty());
}

TEST_F(CommandPaletteTest, PickerGroupsAndTheirSizes)
{
    EXPECT_EQ(CommandPickerGroup(0).size(), 11u);
    EXPECT_EQ(CommandPickerGroup(4).size(), 2u);
    EXPECT_EQ(CommandPickerGroup(1)[2], BitXor);
    EXPECT_EQ(CommandPickerGroup(4)[1], WhileAfterBlock);
    EXPECT_TRUE(CommandPickerGroup(5).empty());
    struct Case {
        TIconCode code;
        int group;
    };
    for (const Case &c : {Case{ObjectCellX, 0}, Case{ObjectPixelY, 0}, Case{BitOperations, 1}, Case{MathFunctions, 2},
                          Case{Mouse, 3}, Case{WhileGroup, 4}, Case{CmdStep, -1}})
        EXPECT_EQ(PickerGroupOfCode(c.code), c.group) << c.code;
    EXPECT_EQ(PickerClientSize(4), QSize(43, 62)); // one column, two rows
    EXPECT_EQ(PickerClientSize(0), QSize(3 * 39 + 4, 4 * 29 + 4));
    EXPECT_EQ(PickerClientSize(2), QSize(2 * 39 + 4, 4 * 29 + 4));
}

TEST_F(CommandPaletteTest, PickerPlacementAndItsCells)
{
    // Room enough: at the point, 14 pixels above it.
    EXPECT_EQ(PickerPlacement(QPoint(100, 100), 0, 400, 120), QPoint(98, 84));
    // Near the bottom: its bottom stays 40 pixels above the parent's bottom.
    EXPECT_EQ(PickerPlacement(QPoint(100, 380), 0, 400, 120), QPoint(98, 400 - 120 - 40 - 14));
    // Never above the parent's top.
    EXPECT_EQ(PickerPlacement(QPoint(10, 5), 0, 100, 120), QPoint(8, 0));
    // Columns fill top to bottom.
    EXPECT_EQ(PickerMemberAt(0, QPoint(5, 5)), 0);
    EXPECT_EQ(PickerMemberAt(0, QPoint(5, 2 + 29 * 3 + 5)), 3);
    EXPECT_EQ(PickerMemberAt(0, QPoint(2 + 39 + 5, 5)), 4);
    EXPECT_EQ(PickerMemberAt(0, QPoint(2 + 78 + 5, 2 + 29 * 3 + 5)), -1); // cell 11: no member
    EXPECT_EQ(PickerMemberAt(4, QPoint(1, 5)), -1);                        // on the border
}

TEST_F(CommandPaletteTest, PickerHints)
{
    ShortString hint;
    PickerHintText(1, 0, hint);
    EXPECT_EQ(hint, ShortString("and (koniunkcja bitowa)"));
    PickerHintText(1, 6, hint);
    EXPECT_EQ(hint, ToShortString(QStringLiteral("shru (przesunięcie bezznakowe [bitowe] w prawo)")));
    PickerHintText(0, 10, hint);
    EXPECT_EQ(hint, ToShortString(QStringLiteral("wskaźnik myszy")));
    PickerHintText(3, 0, hint);
    EXPECT_TRUE(hint.str().find("lewy przycisk myszy") != std::string::npos);
    PickerHintText(0, 9, hint);
    EXPECT_EQ(hint, ShortString(" obszar "));
    // The while loops are not in the palette: no hint, though one of them has a command hint.
    PickerHintText(4, 0, hint);
    EXPECT_TRUE(hint.empty());
    PickerHintText(4, 1, hint);
    EXPECT_TRUE(hint.empty());
    SelectPaletteIconSet(1);
    PickerHintText(0, 0, hint); // CmdTamrie is in the Advanced palette
    EXPECT_FALSE(hint.empty());
}

} // namespace
