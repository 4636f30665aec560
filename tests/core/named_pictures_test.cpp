// Every picture the program loads by name is compiled in, has the size its users draw it at,
// and holds only colours of the standard palette, so keyed and recoloured drawing stays exact.
#include <gtest/gtest.h>

#include <string>

#include "core/item_drawing.h"
#include "platform/palette.h"

namespace tamrie {
namespace {

struct NamedPicture {
    const char *name;
    int width;
    int height;
};

constexpr int kSheetW = 585, kSheetH = 290;

const NamedPicture kPictures[] = {
    {"BNK000BITMAP", kSheetW, kSheetH},
    {"BNK100BITMAP", kSheetW, kSheetH},
    {"BNKEX0BITMAP", kSheetW, kSheetH},
    {"ARRAYBITMAP", kSheetW, kSheetH},
    {"BNKEX1BITMAP", kSheetW, kSheetH},
    {"BNKEX2BITMAP", kSheetW, kSheetH},
    {"BNKEX3BITMAP", kSheetW, kSheetH},
    {"BNKEX4BITMAP", kSheetW, kSheetH},
    {"BNKEX5BITMAP", kSheetW, kSheetH},
    {"BNKEX6BITMAP", kSheetW, kSheetH},
    {"BNKEX7BITMAP", kSheetW, kSheetH},
    {"BNKEX8BITMAP", kSheetW, kSheetH},
    {"BNKEX9BITMAP", kSheetW, kSheetH},
    {"BNKEX10BITMAP", kSheetW, kSheetH},
    {"BNKEX2BITMAPFULL", kSheetW, kSheetH},
    {"BNKEX3BITMAPFULL", kSheetW, kSheetH},
    {"BNKEX4BITMAPFULL", kSheetW, kSheetH},
    {"BNKEX5BITMAPFULL", kSheetW, kSheetH},
    {"BNKEX6BITMAPFULL", kSheetW, kSheetH},
    {"BNKEX7BITMAPFULL", kSheetW, kSheetH},
    {"BNKEX8BITMAPFULL", kSheetW, kSheetH},
    {"BNKEX9BITMAPFULL", kSheetW, kSheetH},
    {"BNKEX10BITMAPFULL", kSheetW, kSheetH},
    {"CHESSBITMAP", 78, 29},
    {"DEFAULTOBJECT", 39, 29},
    {"SHADE1BITMAP", 39, 29},
    {"SHADE2BITMAP", 39, 29},
    {"SHADE3BITMAP", 39, 29},
    {"SHADE4BITMAP", 39, 29},
    {"SHADE5BITMAP", 39, 29},
    {"SHADE6BITMAP", 39, 29},
    {"SHADE7BITMAP", 39, 29},
    {"SHADE8BITMAP", 39, 29},
    {"SMALLFONTBMP1", 339, 7},
    {"SMALLFONTBMP3", 68, 7},
    {"SMALLFONTBMP4", 1518, 7},
    // The run window: its frame around the 585x290 scene and its button glyphs, each two
    // images (normal, disabled) of the button's picture size side by side.
    {"RUNFRAMETOP", 625, 20},
    {"RUNFRAMEBOTTOM", 625, 20},
    {"RUNFRAMELEFT", 20, 290},
    {"RUNFRAMERIGHT", 20, 290},
    {"VARIABLESBITMAP", 2 * 50, 18},
    {"DEBUG3BITMAP", 2 * 22, 18},
    {"DEBUG5BITMAP", 2 * 22, 18},
    {"PREVPAGEBITMAP", 2 * 22, 18},
    {"NEXTPAGEBITMAP", 2 * 22, 18},
    {"PAUSEBITMAP", 2 * 39, 29},
    {"CLOSERUNBITMAP", 2 * 39, 29},
    // The two frames of the resource table's recording animation.
    {"MMEDIAANIREC0", 32, 32},
    {"MMEDIAANIREC1", 32, 32},
    {"ABOUT_WALLPAPER_BITMAP", 48, 48},
    {"ABOUT_TAMRIE_BITMAP", 313, 95},
};

bool IsPaletteColour(QRgb pixel)
{
    for (int n = 0; n < kPaletteEntryCount; ++n) {
        if ((PalettePixel(n) & 0xFFFFFF) == (pixel & 0xFFFFFF)) {
            return true;
        }
    }
    return false;
}

TEST(NamedPictures, EveryNamedPictureLoadsWithItsSizeInThePalette)
{
    for (const NamedPicture &p : kPictures) {
        SCOPED_TRACE(p.name);
        const TRaster picture = LoadPaletteBitmap(ShortString(p.name));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.width(), p.width);
        EXPECT_EQ(picture.height(), p.height);
        int foreign = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                foreign += IsPaletteColour(picture.pixel(x, y)) ? 0 : 1;
            }
        }
        EXPECT_EQ(foreign, 0);
    }
}

TEST(NamedPictures, UnknownNameGivesNoPicture)
{
    EXPECT_TRUE(LoadPaletteBitmap(ShortString("NOSUCHBITMAP")).isNull());
}

} // namespace
} // namespace tamrie
