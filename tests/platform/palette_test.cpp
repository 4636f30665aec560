#include "platform/palette.h"

#include <gtest/gtest.h>

namespace tamrie {
namespace {

TEST(Palette, SeventeenthEntryIsNearBlack)
{
    EXPECT_EQ(StandardColors.size(), 17u);
    EXPECT_EQ(RgbOf(PalettePixel(16)), 0x030303u);
    EXPECT_EQ(RgbOf(PalettePixel(4)), 0xAA0055u);
    EXPECT_EQ(RgbOf(PalettePixel(15)), 0xFFFFFFu);
}

TEST(Palette, ColorWordToPixel_ReadsEveryKindOfWord)
{
    struct Case {
        TColorWord word;
        QRgb rgb;
    } cases[] = {
        {0x000000FF, 0xFF0000},                   // red in the low byte
        {0x00FF0000, 0x0000FF},                   // blue in the third byte
        {RgbWord(0x12, 0x34, 0x56), 0x123456},    // any RGB stays exact
        {0x01000000 + 11, 0xAA55FF},              // palette index 11
        {0x01000000 + 16, 0x030303},              // the extra entry
        {0x01000000 + 300, 0x000000},             // an index the palette lacks
        {0x02000000 + RgbWord(250, 250, 250), 0xFFFFFF}, // palette-relative: nearest entry
        {0x02000000 + RgbWord(1, 1, 1), 0x000000},
        {0x02000000 + RgbWord(4, 4, 4), 0x030303},
        {-1, 0x000000},                           // no colour
    };
    for (const Case &c : cases)
        EXPECT_EQ(RgbOf(ColorWordToPixel(c.word)), c.rgb) << std::hex << c.word;
}

TEST(Palette, PixelToColorWord_RoundTripsRgbWords)
{
    for (TColorWord w : {0, 0xFFFFFF, RgbWord(1, 2, 3), RgbWord(255, 0, 128)})
        EXPECT_EQ(PixelToColorWord(ColorWordToPixel(w)), w);
    EXPECT_EQ(PixelToColorWord(MakePixel(0x10, 0x20, 0x30)), 0x302010);
    // Palette words come back as the plain RGB of their entry.
    EXPECT_EQ(PixelToColorWord(ColorWordToPixel(PaletteIndexWord(2))), 0xFF0000);
}

TEST(Palette, NearestPaletteIndex_LeastSquaredDistanceLowerIndexWinsTies)
{
    struct Case {
        QRgb pixel;
        int index;
    } cases[] = {
        {MakePixel(0, 0, 0), 0},
        {MakePixel(3, 3, 3), 16},
        {MakePixel(2, 2, 2), 16},       // 12 against 27 for black
        {MakePixel(1, 2, 1), 0},        // 6 against 9: black
        {MakePixel(1, 2, 2), 16},       // 9 against 6
        {MakePixel(170, 170, 170), 7},
        {MakePixel(128, 128, 128), 7},  // nearer 170 than 85 by squares (3*42^2 < 3*43^2)
        {MakePixel(0, 130, 205), 3},    // 18125 from both 3 and 10: the lower index wins
        {MakePixel(0, 205, 130), 1},    // 18125 from both 1 and 10
        {MakePixel(0, 0, 213), 2},
        {MakePixel(0, 0, 212), 3},      // 42 from 170 against 43 from 255
    };
    for (const Case &c : cases)
        EXPECT_EQ(NearestPaletteIndex(c.pixel), c.index) << std::hex << c.pixel;
}

TEST(Palette, NearestDeviceColor_GivesAPaletteRgbAndKeepsNoColour)
{
    EXPECT_EQ(NearestDeviceColor(RgbWord(250, 90, 80)), RgbWord(255, 85, 85));
    EXPECT_EQ(NearestDeviceColor(PaletteIndexWord(13)), RgbWord(255, 170, 0));
    EXPECT_EQ(NearestDeviceColor(-2), -2);
}

} // namespace
} // namespace tamrie
