// BMP files of the picture editor: a 4-bit writer and a reader of 1, 4, 8, 16, 24 and 32 bits
// per pixel, both driven by chunk callbacks so the same code serves files and the clipboard.
// Colours go onto the 16 standard colours by NearestPaletteColor.
#pragma once

#include <QRgb>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/paper.h"
#include "platform/raster.h"
#include "platform/short_string.h"

class QIODevice;

namespace tamrie {

inline constexpr int Bmp4HeadSize = 118;

// Bytes of one stored line: ((width * bitsPerPixel + 31) and not 31) div 8.
int BytesPerScanLine(int width, int bitsPerPixel);

// kind 0: the 118-byte head; kind 1: one line. The result is not looked at.
using TWriteChunk = std::function<bool(int kind, const uint8_t *data, size_t count)>;

// Writes size.width() x size.height() pixels of the picture as a 4-bit BMP, bottom line
// first. With border 1 the picture is read one pixel wider and higher and its leftmost column
// and top line are left out.
void WriteBmp4(const TRaster &picture, QSize size, const TWriteChunk &writeChunk, int border);

struct TBmpTarget {
    TRaster *Picture = nullptr;
    int Width = 0;
    int Height = 0;
};

// kind 0: the 14-byte file header (false = the source has none); kind 1: the info header,
// first its 4-byte size, then the rest; kind 2: the colour table; kind 3: the header is
// complete, buffer holds the 40-byte info header and the callback may set the target (false
// = stop before the pixels); kind 4: one stored line (false = no more lines).
using TReadChunk = std::function<bool(int kind, uint8_t *buffer, size_t count, TBmpTarget &target)>;

// Reads a BMP into the target at (border, border), cut at the right and bottom, on colour 0.
// Raises EImageFileError for a foreign, damaged, unknown or compressed file (before any pixel
// of the target changes). A target picture of exactly the size read into (target size plus
// border) is written in place, so a callback that raises while the lines are read leaves it
// partly read.
void ReadBmp(TBmpTarget &target, int border, const TReadChunk &readChunk);

// The same reading with each colour taken through `mapColour` instead of the 16 standard
// colours; a kind-3 callback that leaves the target's picture null gets it made at the
// header's size. `mapColour` must give a colour's picture colour from the colour alone: it is
// asked once for each entry of the file's colour table, and not again for a pixel of the
// colour it was last asked for.
void ReadBmpMapped(TBmpTarget &target, int border, const TReadChunk &readChunk,
                   const std::function<QRgb(QRgb)> &mapColour);

// Callbacks over a device: the writer writes every chunk; the reader reads each chunk except
// kind 3, and returns false only when the device runs out in the middle of a line.
TWriteChunk StreamWriteCallback(QIODevice &device);
TReadChunk StreamReadCallback(QIODevice &device);
// The same reader over bytes in memory (which must outlive it), read where they lie.
TReadChunk BytesReadCallback(const uint8_t *data, size_t size);

// Writes the paper as a 4-bit BMP file (replacing any old file only by a complete new one).
void ExportPaperToBmp(const TPaper &paper, const ShortString &fileName);
// Reads a BMP file into the paper; with resetTransparency every item loses its transparent
// colour first.
void ImportBmpIntoPaper(TPaper &paper, const ShortString &fileName, bool resetTransparency);
// Places the source at the top left of the target (cut, on colour 0) in the standard colours.
void DeviceBitmapToPaper(const TRaster &sourceBitmap, TRaster &targetBitmap);

} // namespace tamrie
