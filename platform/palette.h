// The one palette of the system and the colour words that programs, settings and files use.
// A colour word is a Windows colour value: red + 256 * green + 65536 * blue in the low 24 bits;
// a top byte of 1 makes it a palette index (low 16 bits), a top byte of 2 the palette colour
// nearest to the RGB in the low 24 bits; a negative word means "no colour" (the transparency
// and default modes of the callers). ColorWordToPixel and PixelToColorWord are the only two
// places where words and pixels meet.
#pragma once

#include "platform/raster.h"

#include <array>
#include <cstdint>

namespace tamrie {

using TColorWord = int32_t;

struct TPaletteEntry {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t flags;
};

inline constexpr int kStandardColorCount = 16; // the colours a program can name
inline constexpr int kPaletteEntryCount = 17;  // plus the near-black entry 16

// Index = colour number; entry 16 (3, 3, 3) follows the sixteen.
inline constexpr std::array<TPaletteEntry, kPaletteEntryCount> StandardColors = {{
    {0, 0, 0, 0},       {0, 170, 0, 0},     {0, 0, 255, 0},     {0, 0, 170, 0},
    {170, 0, 85, 0},    {170, 0, 0, 0},     {170, 170, 85, 0},  {170, 170, 170, 0},
    {85, 85, 85, 0},    {0, 255, 0, 0},     {0, 255, 255, 0},   {170, 85, 255, 0},
    {255, 85, 85, 0},   {255, 170, 0, 0},   {255, 255, 0, 0},   {255, 255, 255, 0},
    {3, 3, 3, 0},
}};

inline constexpr TColorWord kPaletteIndexFlag = 0x01000000;
inline constexpr TColorWord kPaletteRelativeFlag = 0x02000000;
// What a pixel read outside a picture gives (Windows' CLR_INVALID).
inline constexpr TColorWord kInvalidColorWord = -1;

inline constexpr TColorWord PaletteIndexWord(int n) { return kPaletteIndexFlag | (n & 0xFFFF); }
inline constexpr TColorWord RgbWord(int r, int g, int b)
{
    return (r & 255) | ((g & 255) << 8) | ((b & 255) << 16);
}
inline constexpr bool IsNoColorWord(TColorWord w) { return w < 0; }

// The pixel of palette entry n; an index outside 0..16 gives entry 0, as a DC does for an
// index its palette lacks.
QRgb PalettePixel(int n);

// The pixel a colour word stands for. A negative word ("no colour") gives black: callers that
// give negative words a meaning test IsNoColorWord first.
QRgb ColorWordToPixel(TColorWord word);

// The plain RGB word of a pixel (top byte 0).
TColorWord PixelToColorWord(QRgb pixel);

// The palette entry (0..16) nearest to a pixel: the least squared distance of red, green and
// blue, the lower index winning a tie, which is how a palette device matches a colour.
int NearestPaletteIndex(QRgb pixel);
// Its pixel.
QRgb NearestPalettePixel(QRgb pixel);

// The colour a picture in the standard palette really shows for a colour word: the nearest of
// the 17 entries, as a plain RGB word. A negative word stays as it is.
TColorWord NearestDeviceColor(TColorWord word);

} // namespace tamrie
