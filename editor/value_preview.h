// What the value preview shows without its window: the picture a resource-table cell names
// (in its own size or fitted into the small preview) or an area of the scene framed like the
// run window, the caption, and where the window goes on the screen.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include "core/resource_table.h"
#include "platform/raster.h"
#include "platform/short_string.h"

namespace tamrie {

inline constexpr QSize SmallPreviewSize{100, 70};
// How much smaller than the screen the window stays.
inline constexpr int PreviewScreenMargin = 20;

struct TPreviewContent {
    // False: there is nothing to show (no text and no area, an undefined area, a picture that
    // cannot be read); the window closes.
    bool Show = false;
    TRaster Picture;
    QString Caption;
};

// A picture cell (areaNumber < 1) or area areaNumber (1-200) with its record. realSize draws
// the picture in its own size, else fitted into SmallPreviewSize.
TPreviewContent BuildPreview(const ShortString &text, int areaNumber, const TAreaRecord &area, bool realSize);

// The caption: the cell text for a picture, "n: x1,y1,x2,y2" for an area.
QString PreviewCaption(const ShortString &text, int areaNumber, const TAreaRecord &area);

// The client size for a picture on a screen: the picture, at most the screen less the margin.
QSize PreviewClientSize(QSize picture, QSize screen);
// The top left corner that centres a window on the screen, never above or left of it.
QPoint CentredOnScreen(QSize window, QSize screen);

} // namespace tamrie
