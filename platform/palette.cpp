/*
 * Turns colour words into opaque pixels and back, and matches pixels to the fixed table by a
 * linear search. A word naming a palette entry or asking for the nearest one goes through the
 * table; NearestDeviceColor chains word to pixel, match, and pixel back to word. No state is kept.
 */
#include "platform/palette.h"

namespace tamrie {

QRgb PalettePixel(int n)
{
    if (n < 0 || n >= kPaletteEntryCount)
        n = 0;
    const TPaletteEntry &e = StandardColors[static_cast<size_t>(n)];
    return MakePixel(e.red, e.green, e.blue);
}

QRgb ColorWordToPixel(TColorWord word)
{
    if (word < 0)
        return MakePixel(0, 0, 0);
    const uint32_t w = static_cast<uint32_t>(word);
    // The sign was ruled out above, so kind is 0..127. 0x0100000C gives kind 1 and entry 12, the
    // pixel (255, 85, 85).
    const uint32_t kind = w >> 24;
    if (kind == 1)
        return PalettePixel(static_cast<int>(w & 0xFFFF));
    const QRgb rgb = MakePixel(static_cast<int>(w & 255), static_cast<int>((w >> 8) & 255),
                               static_cast<int>((w >> 16) & 255));
    if (kind == 2)
        return NearestPalettePixel(rgb);
    // Other top bytes carry no meaning a program can give them; the RGB part stands.
    return rgb;
}

TColorWord PixelToColorWord(QRgb pixel)
{
    return RgbWord(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

int NearestPaletteIndex(QRgb pixel)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < kPaletteEntryCount; ++i) {
        const TPaletteEntry &e = StandardColors[static_cast<size_t>(i)];
        const long dr = qRed(pixel) - e.red;
        const long dg = qGreen(pixel) - e.green;
        const long db = qBlue(pixel) - e.blue;
        const long d = dr * dr + dg * dg + db * db;
        // The -1 start makes entry 0 the first candidate. Pixel (2, 2, 2) is 12 from entry 0 but 3
        // from entry 16, so 16 wins.
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

QRgb NearestPalettePixel(QRgb pixel) { return PalettePixel(NearestPaletteIndex(pixel)); }

TColorWord NearestDeviceColor(TColorWord word)
{
    if (word < 0)
        return word;
    return PixelToColorWord(NearestPalettePixel(ColorWordToPixel(word)));
}

} // namespace tamrie
