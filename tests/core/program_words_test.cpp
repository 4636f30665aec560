#include <gtest/gtest.h>

#include <array>

#include "core/color_literal.h"
#include "core/command_banks.h"
#include "core/command_hints.h"
#include "core/document.h"
#include "core/text_table.h"
#include "platform/palette.h"
#include "core/ui_text.h"
#include "platform/codepage.h"

using namespace tamrie;

TEST(CommandHints, CodesGetTheirTexts)
{
    struct Case { TIconCode code; const char *text; } cases[] = {
        {200001, "idź jedno pole do przodu"},
        {200231, "współrzędna X w polach (0..14)"},
        {200040, "współrzędna X w polach (0..14)"},
        {200291, "powtarzaj blok, dopóki warunek jest spełniony"},
        {200288, "albo (dokładnie jeden z warunków)"},
    };
    for (const Case &c : cases) {
        ShortString text("stale");
        CommandHintText(c.code, text);
        EXPECT_EQ(ToQString(text), QString::fromUtf8(c.text)) << c.code;
    }
}

TEST(CommandHints, CodesWithoutHint_GiveEmptyText)
{
    for (TIconCode code : {200036, 0, -200001, 200000, 200500, 100001, 310001}) {
        ShortString text("stale");
        CommandHintText(code, text);
        EXPECT_EQ(text.length(), 0) << code;
    }
}

TEST(CommandHints, SharedEntriesGiveTheSameText)
{
    const std::array<std::pair<TIconCode, TIconCode>, 4> pairs = {{
        {200231, 200040}, {200232, 200041}, {200234, 200074}, {200235, 200075}}};
    for (auto [a, b] : pairs) {
        ShortString ta, tb;
        CommandHintText(a, ta);
        CommandHintText(b, tb);
        EXPECT_GT(ta.length(), 0);
        EXPECT_EQ(ToQString(ta), ToQString(tb)) << a;
    }
}

TEST(CommandHints, PaletteCellHint_ReadsTableAndRejectsOutsideIndexes)
{
    std::array<TIconCode, PaletteCellCount> table{};
    table.fill(200036);
    table[0] = 200001;
    table[143] = 200288;
    ShortString text;
    PaletteCellHint(table, 0, text);
    EXPECT_EQ(ToQString(text), QString::fromUtf8("idź jedno pole do przodu"));
    PaletteCellHint(table, 143, text);
    EXPECT_EQ(ToQString(text), QString::fromUtf8("albo (dokładnie jeden z warunków)"));
    for (int index : {-1, 144, 1}) {
        text = ShortString("stale");
        PaletteCellHint(table, index, text);
        EXPECT_EQ(text.length(), 0) << index;
    }
}

namespace {

struct ColorLiteralFixture : ::testing::Test {
    TCurrent<TDocument>::Scoped document;
    TCurrent<TCommandSheetState>::Scoped sheets;

    TIconCode literal(int key, const char *text)
    {
        TextTableAdd(key, ShortString(text));
        return 300000 + key;
    }
};

} // namespace

TEST(ColorLiteral, StandardColorRGB_PaletteEntriesElseWhite)
{
    struct Case { int n; int32_t rgb; } cases[] = {
        {0, 0x000000}, {1, RgbWord(0, 170, 0)}, {13, RgbWord(255, 170, 0)}, {16, RgbWord(3, 3, 3)},
        {17, 0xFFFFFF}, {-1, 0xFFFFFF}, {1000, 0xFFFFFF},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StandardColorRGB(c.n), c.rgb) << c.n;
}

TEST_F(ColorLiteralFixture, ParseColorLiteral_ReadsLetterAndNumber)
{
    struct Case { const char *text; bool ok; int32_t colour; int kind; bool background; } cases[] = {
        {"C2", true, RgbWord(0, 0, 255), 0, false},
        {"c13", true, RgbWord(255, 170, 0), 0, true},
        {"C99", true, 0xFFFFFF, 0, false},
        {"T255", true, 255, 1, false},
        {"t65280", true, 65280, 1, true},
        {"R5", false, 0, 0, false},
        {"C", false, 0, 0, false},
        {"Cx1", false, 0, 0, false},
        {"\"C1", false, 0, 0, false},
        {"", false, 0, 0, false},
    };
    int key = 10000;
    for (const Case &c : cases) {
        const TIconCode code = literal(key++, c.text);
        int32_t colour = -7;
        int kind = -7;
        bool background = false;
        ASSERT_EQ(ParseColorLiteral(code, colour, kind, background), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(colour, c.colour) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(background, c.background) << c.text;
    }
}

TEST_F(ColorLiteralFixture, ParseColorLiteral_CodesWithoutText_AreRefused)
{
    int32_t colour = 0;
    int kind = 0;
    bool background = false;
    for (TIconCode code : {200246, 310077, 300001, 0, -1})
        EXPECT_FALSE(ParseColorLiteral(code, colour, kind, background)) << code;
}

TEST_F(ColorLiteralFixture, DrawColorLiteralIcon_CopiesIconAndPaintsSwatch)
{
    // Icon 200246 (cell 95) is colour 7 with a colour-0 corner; the swatch mask (cell 99) is
    // white in a 5x5 square at (10, 10).
    TRaster &sheet = SecondCommandSheet();
    sheet.resize(CommandSheetWidth, CommandSheetHeight, PalettePixel(0));
    const QPoint icon = CommandCellOrigin(96);
    const QPoint mask = CommandCellOrigin(100);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 39; ++x)
            sheet.setPixel(icon.x() + x, icon.y() + y, PalettePixel(x == 0 && y == 0 ? 0 : 7));
    for (int y = 10; y < 15; ++y)
        for (int x = 10; x < 15; ++x)
            sheet.setPixel(mask.x() + x, mask.y() + y, PalettePixel(15));

    TRaster canvas(60, 40, PalettePixel(5));
    DrawColorLiteralIcon(canvas, literal(10000, "C2"), 3, 4);
    EXPECT_TRUE(SameColour(canvas.pixel(3, 4), PalettePixel(0)));
    EXPECT_TRUE(SameColour(canvas.pixel(4, 4), PalettePixel(7)));
    EXPECT_TRUE(SameColour(canvas.pixel(3 + 12, 4 + 12), PalettePixel(2)));
    EXPECT_TRUE(SameColour(canvas.pixel(3 + 9, 4 + 12), PalettePixel(7)));
    EXPECT_TRUE(SameColour(canvas.pixel(2, 4), PalettePixel(5)));
    EXPECT_TRUE(SameColour(canvas.pixel(3 + 39, 4), PalettePixel(5)));

    // A colour value shows as its nearest palette colour.
    DrawColorLiteralIcon(canvas, literal(10001, "T250"), 3, 4);
    EXPECT_TRUE(SameColour(canvas.pixel(3 + 12, 4 + 12), PalettePixel(5))); // 250, 0, 0
}

TEST_F(ColorLiteralFixture, DrawColorLiteralIcon_OtherCode_DrawsNothing)
{
    SecondCommandSheet().resize(CommandSheetWidth, CommandSheetHeight, PalettePixel(0));
    TRaster canvas(39, 29, PalettePixel(5));
    const TRaster before = canvas;
    DrawColorLiteralIcon(canvas, literal(10000, "R1"), 0, 0);
    DrawColorLiteralIcon(canvas, 200246, 0, 0);
    EXPECT_EQ(canvas, before);
}
