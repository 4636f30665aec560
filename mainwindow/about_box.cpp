/*
 * Makes the two things the about box shows, its version line and its panel picture; each call
 * builds them anew and keeps no state.
 */
#include "mainwindow/about_box.h"

#include "core/item_drawing.h"
#include "core/shared_helpers.h"
#include "core/ui_text.h"
#include "platform/codepage.h"
#include "platform/palette.h"

namespace tamrie {

QString AboutVersionLine()
{
    QString line = ToQString(GetUiText(1722));
    line.replace(QStringLiteral("%0:s"), ToQString(GetExeVersionText()) + QStringLiteral(" U"));
    line.replace(QStringLiteral("%1:s"), ToQString(GetUiText(22)));
    return line;
}

TRaster ComposeAboutPicture(int width, int height)
{
    TRaster picture(width, height);
    picture.fill(PalettePixel(7));
    const TRaster wallpaper = LoadPaletteBitmap(ShortString("ABOUT_WALLPAPER_BITMAP"));
    // A bitmap without width or height is skipped, because a step of 0 would never end the loops.
    // The inner bounds cut the last tiles at the edges: a tile 100 wide in a panel of 391 gives
    // three whole copies and 91 columns of a fourth.
    if (wallpaper.width() > 0 && wallpaper.height() > 0)
        for (int y = 0; y < height; y += wallpaper.height())
            for (int x = 0; x < width; x += wallpaper.width())
                for (int sy = 0; sy < wallpaper.height() && y + sy < height; ++sy)
                    for (int sx = 0; sx < wallpaper.width() && x + sx < width; ++sx)
                        picture.setPixel(x + sx, y + sy, wallpaper.pixel(sx, sy));
    const TRaster logo = LoadPaletteBitmap(ShortString("ABOUT_TAMRIE_BITMAP"));
    if (logo.width() > 0 && logo.height() > 0)
        BlitWithVisibility(picture, AboutLogoLeft, AboutLogoTop, nullptr, 9, PixelToColorWord(logo.pixel(0, 0)), 0, 0,
                           logo, logo.height(), logo.width());
    return picture;
}

} // namespace tamrie
