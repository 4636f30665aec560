// Pictures going in and out of a running program's scene: loading picture, bank and scene files
// and drawing them (scaled, with a transparent colour and a copy mode), saving a region of a
// picture as a BMP file or into a bank file, clearing the scene and printing.
#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <string>

#include "core/paper.h"
#include "platform/raster.h"
#include "platform/short_string.h"

namespace tamrie {

// Run-time error numbers recorded while the program traps errors.
inline constexpr int32_t PictureLoadErrorNumber = -103;
inline constexpr int32_t PictureSaveErrorNumber = -105;

// Every cell empty, the scene black and shown anew, the output cursor at (0, 0).
void ClearScene();

// A picture read from a file, in the standard colours. An icon keeps a mask of its opaque
// pixels (1 = drawn) and is drawn at its natural size on what lies under it.
struct TLoadedPicture {
    TRaster Picture;
    bool IsIcon = false;
    TMask Opaque;
};

enum class TPictureLoadResult { Ok, NotFound, UnknownFormat, CannotOpen };

// Largest width or height of a picture a program reads, makes or draws into; larger ones are
// refused (as damaged files, or as impossible transfers), so that no program can make the
// run ask for more memory than a picture of the scene's kind needs.
inline constexpr int MaxPictureSide = 4096;

// Loads a BMP (by its "BM" head) or an ICO file; a WMF or any other kind is an unknown
// format. Never raises.
TPictureLoadResult LoadPictureFile(const ShortString &path, TLoadedPicture &out);

// The 8-bit BMP of a region that SaveRegionAsBmp writes: 14-byte file header, 40-byte info
// header, the 17 palette entries, then the lines bottom-up, each padded to 4 bytes. Pixels
// outside the source are black.
std::string BuildRegionBmp(const TRaster &source, int x, int y, int width, int height);
// Writes BuildRegionBmp to the file (replacing an old file only by a complete new one). An
// existing file is replaced only when overwrite is set or the overwrite question says yes;
// false when it was declined. Raises EBankFileWrite when the file cannot be written.
bool SaveRegionAsBmp(const TRaster &source, int x, int y, bool overwrite, const ShortString &fileName, int height,
                     int width);

// Saves the region (origin, size) of the bitmap as a bank file (by the name's extension) or a
// BMP file. Failures are the picture errors of the program (recorded as -105 while it traps
// errors); nothing happens for an empty size or an origin outside the scene.
void SaveSceneAreaToFile(const TRaster &bitmap, QPoint origin, QSize size, bool overwrite, const ShortString &name);
// The region onto a bank picture at its place (the current program's loaded bank is the base,
// else a black one) and the bank written to the file; the program's bank slot takes the new
// picture. A failed write leaves an existing file as it was.
void SaveIntoBankFile(const TRaster &bitmap, QRect region, bool overwrite, const ShortString &name);

// 1 when the path names a bank file (.Bnn, .Cnn): its picture from the program's bank table
// when it is the current program's loaded bank, else from the file (a missing or damaged file
// raises EPictureFileNotFound), as the 585x290 bank picture or, asScene, with its 150 items
// laid out as a scene would show them (the same picture). mask gets 1 where an item shows
// its transparent colour. 0 for other names.
int LoadBankFilePicture(const ShortString &path, TRaster &target, TMask *mask, bool asScene);

// How a picture is fitted into the target rectangle: 0 its own size (both cut to the smaller),
// 1 stretched, 2 the height follows the width, 3 the width follows the height.
enum TScaleType : int { ScaleNone = 0, ScaleStretch = 1, ScaleByWidth = 2, ScaleByHeight = 3 };

// Draws the part src of source into target at (x, y) with size (width, height) by the scale
// type, through the transparency mode (-1 opaque or the run's default transparent colour, -2
// and -4 the source's bottom-left pixel, -3 its pixel at tpoint, 0 or more a colour word) and
// the copy mode. Drawing into the run's scene marks the rectangle dirty.
void DrawPictureScaled(TRaster &target, const TRaster &source, int x, int y, int width, int height, QRect src,
                       int32_t transparency, QPoint tpoint, int type, int drawMode);

// Where and how DrawPictureFile draws.
struct TPictureDraw {
    QPoint At{0, 0};
    // The target size (for the scale types 1..3).
    QSize Size{0, 0};
    int Type = ScaleNone;
    // The part of the picture (inclusive corners; RectUnset for a far corner not given);
    // partGiven false takes the whole picture (or a resource row's own rectangle).
    bool PartGiven = false;
    int32_t Part[4] = {0, 0, 2147483647, 2147483647};
    // A resource-table picture row (1..200), 0 for a plain name.
    int32_t Row = 0;
    int32_t Transparency = -1;
    QPoint TransparencyPoint{0, 0};
    int DrawMode = 5;
    // Bank pictures are drawn through their items' transparent colours.
    bool BankMask = false;
};

// Loads the picture a name stands for (a bank file, a scene file's miniature or a picture
// file) and draws the part of it into target. The errors of the program: no name or a missing
// file (EPictureFileNotFound), an unknown format (2233) or a damaged file (2234), each
// recorded as -103 while it traps errors. The drawn rectangle of the run's scene is marked
// dirty.
void DrawPictureFile(TRaster &target, const ShortString &name, const TPictureDraw &how);

// Prints the bitmap on one page (fitted when fit is set) with the program's title; the run is
// paused meanwhile. An empty bitmap prints nothing. In the unattended mode, where nobody can
// choose a printer, the run ends with a run error.
void PrintPicture(const TRaster &bitmap, bool fit);

// count pixels of the colour at random places of the ellipse inside the rectangle (right and
// bottom exclusive): a random angle and a radius that fills the disc evenly.
void SprayPixels(TRaster &canvas, const QRect &rect, int32_t count, QRgb colour);

// UI text n with its "%s" replaced by the name.
std::string FormatPictureText(int n, const ShortString &name);

} // namespace tamrie
