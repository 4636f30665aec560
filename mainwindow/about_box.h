// What the about box shows, apart from its window: the version line and the picture of its
// panel (the wallpaper tiled from the top left, the logo keyed on its top-left pixel's colour).
// The same box is the splash of the start-up.
#pragma once

#include <QString>

#include "platform/raster.h"

namespace tamrie {

inline constexpr int AboutClientWidth = 400;
inline constexpr int AboutClientHeight = 461;
inline constexpr int AboutPanelLeft = 4;
inline constexpr int AboutPanelTop = 5;
inline constexpr int AboutPanelWidth = 391;
inline constexpr int AboutPanelHeight = 451;
inline constexpr int AboutLogoLeft = 74;
inline constexpr int AboutLogoTop = 46;

// UI 1722 with the program's version (followed by " U") and UI 22.
QString AboutVersionLine();

// The panel's picture: wallpaper tiles row by row, then the logo through its key colour. A
// missing picture leaves its part grey.
TRaster ComposeAboutPicture(int width = AboutPanelWidth, int height = AboutPanelHeight);

} // namespace tamrie
