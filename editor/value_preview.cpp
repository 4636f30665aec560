/*
 * Turns a resource-table cell or a scene area into the picture, caption and show flag a preview
 * needs, and works out the size and place of its window. BuildPreview treats a number of 1 or more
 * as an area; otherwise it resolves the text to a file name and loads that file. Failing paths
 * return with Show still false, though the caption may already be set. Nothing is kept between
 * calls.
 */
#include "editor/value_preview.h"

#include <algorithm>
#include <exception>

#include "core/scene_preview.h"
#include "editor/area_editor_model.h"
#include "interpreter/resource_cells.h"
#include "platform/codepage.h"
#include "platform/raster_draw.h"
#include "platform/raster_ops.h"
#include "runtime/picture_files.h"

namespace tamrie {

namespace {

// Drawn with no transparent colour at all (whatever a run left as its default).
constexpr int32_t OpaqueTransparency = -5;

// The picture a path names: a bank file's picture, a scene file's miniature or a picture file.
bool LoadPreviewPicture(const ShortString &path, TRaster &picture)
{
    // The first reader that accepts the path settles the matter, even when its picture turns out
    // null. An exception from either reader ends the search too, so the plain picture reader below
    // is not tried after one.
    try {
        if (LoadBankFilePicture(path, picture, nullptr, false) == 1)
            return !picture.isNull();
        if (LoadScenePreview(path, picture))
            return !picture.isNull();
    } catch (const std::exception &) {
        return false;
    }
    TLoadedPicture loaded;
    if (LoadPictureFile(path, loaded) != TPictureLoadResult::Ok)
        return false;
    picture = std::move(loaded.Picture);
    return !picture.isNull();
}

TRaster Stretched(const TRaster &source, QSize size)
{
    // Width and height are scaled separately, so a 200 x 200 source fitted into 100 x 70 comes out
    // flattened.
    TRaster out(size.width(), size.height(), MakePixel(0, 0, 0));
    TCanvas canvas(out);
    canvas.stretchBlt(0, 0, size.width(), size.height(), source, 0, 0, source.width(), source.height(), SRCCOPY);
    return out;
}

} // namespace

QString PreviewCaption(const ShortString &text, int areaNumber, const TAreaRecord &area)
{
    if (areaNumber < 1)
        return ToQString(text);
    ShortString coordinates;
    for (int32_t v : {area.x1, area.y1, area.x2, area.y2})
        AppendAreaNumber(coordinates, ShortString::MaxLength, v);
    return QString::number(areaNumber) + QStringLiteral(": ") + ToQString(coordinates);
}

TPreviewContent BuildPreview(const ShortString &text, int areaNumber, const TAreaRecord &area, bool realSize)
{
    TPreviewContent content;
    if (text.empty() && areaNumber < 1)
        return content;
    content.Caption = PreviewCaption(text, areaNumber, area);
    if (areaNumber >= 1) {
        if (!area.defined)
            return content;
        const TRaster bitmap = AreaPreviewBitmap(area);
        content.Picture = realSize ? bitmap : Stretched(bitmap, SmallPreviewSize);
        content.Show = true;
        return content;
    }
    bool transparent = false;
    ShortString path;
    ResolveCellFileName(&text, transparent, path);
    TRaster picture;
    if (path.empty() || !LoadPreviewPicture(path, picture))
        return content;
    const QSize size = realSize ? QSize(picture.width(), picture.height()) : SmallPreviewSize;
    content.Picture = TRaster(size.width(), size.height(), MakePixel(0, 0, 0));
    // The marker draws the picture without its own background colour: the black shows through.
    DrawPictureScaled(content.Picture, picture, 0, 0, size.width(), size.height(), picture.rect(),
                      transparent ? -2 : OpaqueTransparency, QPoint(0, 0), realSize ? ScaleNone : ScaleStretch, 5);
    content.Show = true;
    return content;
}

QSize PreviewClientSize(QSize picture, QSize screen)
{
    // Each side is limited on its own: on a 1024 x 768 screen the limits are 1004 and 748, so a
    // 1600 x 300 picture gets a 1004 x 300 client.
    return {std::min(picture.width(), screen.width() - PreviewScreenMargin),
            std::min(picture.height(), screen.height() - PreviewScreenMargin)};
}

QPoint CentredOnScreen(QSize window, QSize screen)
{
    // A window 1004 wide on a screen 1024 wide starts at 10. A window larger than the screen would
    // give a negative start, which becomes 0 so that the title and left edge stay reachable.
    return {std::max(0, (screen.width() - window.width()) / 2), std::max(0, (screen.height() - window.height()) / 2)};
}

} // namespace tamrie
