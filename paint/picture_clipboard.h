// The picture editor's clipboard. Three kinds of data travel through it:
// - an item of the bank page with its transparency colour, in the editor's own block (the
//   transparency byte, then a 4-bit device-independent picture of 39 x 29 in the 16 standard
//   colours), under a MIME type of our own so only this program reads it;
// - a picture (the selection), as a standard image, so pictures pass to and from other
//   programs; what comes back is put onto the 16 standard colours;
// - the text of the text tool, as plain text.
// The encoders and decoders are plain data; the few functions at the end reach the system
// clipboard.
#pragma once

#include "platform/raster.h"
#include "platform/short_string.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

namespace tamrie {

// The MIME type the item block travels under.
inline constexpr char PaintClipboardFormat[] = "application/x-tamrie-qelpaintorgobject";

// The block: 1 transparency byte, the 40-byte picture header, 16 colours of 4 bytes, then 29
// rows of 20 bytes, bottom row first.
inline constexpr int ItemBlockSize = 685;
inline constexpr int ItemBlockHeaderOffset = 1;
inline constexpr int ItemBlockPixelsOffset = 105;

struct TClipboardItem {
    TRaster Picture; // 39 x 29, standard colours only
    uint8_t TransColor = 255;
    // Bit 7 of the byte means "none", whatever the rest holds.
    bool HasTransColor() const { return (TransColor & 0x80) == 0; }
};

// The 39 x 29 item of the picture at (left, top) with its transparency byte; every pixel
// becomes the nearest of the 16 standard colours.
QByteArray EncodeItemBlock(const TRaster &picture, int left, int top, uint8_t transColor);
// The item of a block; nothing for a block shorter than 685 bytes, whose picture header is
// not the item's (39 x 29, 4 bits, one plane, no compression) or whose transparency byte is
// neither a colour 0..15 nor has bit 7 set.
std::optional<TClipboardItem> DecodeItemBlock(const QByteArray &block);

// A part of a picture as an image of the 16 standard colours (each pixel the nearest one).
QImage StandardColorImage(const TRaster &picture, const QRect &part);
// An image of any kind as a picture of the 16 standard colours, cut to at most maxWidth x
// maxHeight; nothing for an empty image.
std::optional<TRaster> ImageToStandardColors(const QImage &image, int maxWidth, int maxHeight);

// ---- The system clipboard ----

// The item block, with the item as a standard image beside it for other programs.
void PutItemOnClipboard(const QByteArray &block, const QImage &image);
void PutPictureOnClipboard(const QImage &image);
// Code page 1250 text.
void PutTextOnClipboard(const ShortString &text);

bool ClipboardHasItem();
bool ClipboardHasPicture();
bool ClipboardHasText();

// The item block as it lies on the clipboard (checked by DecodeItemBlock when used).
std::optional<QByteArray> ItemBlockFromClipboard();
// The standard image on the clipboard, or else the picture of the item block; cut to
// maxWidth x maxHeight.
std::optional<TRaster> PictureFromClipboard(int maxWidth, int maxHeight);
// The clipboard's text in code page 1250, cut to 255 bytes.
std::optional<ShortString> TextFromClipboard();

} // namespace tamrie
