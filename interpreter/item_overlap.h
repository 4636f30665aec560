// Pixel-exact tests on the pictures of items: whether a pixel of an item is solid (not its
// transparent colour), whether two items overlap, and whether an item touches a rectangle.
// Item codes name bank (code - 1) div 1000 and item (code - 1) mod 1000 of the program's banks.
#pragma once

#include <QRgb>
#include <cstdint>

namespace tamrie {

// The index 0..15 of the standard colour nearest to a pixel: the least sum of the absolute
// differences of red, green and blue, the first of equal distances winning.
int NearestBankColor(QRgb pixel);

// Pixel (x, y) of an item's 39x29 picture differs from the item's transparent colour. False
// outside the picture, for an item past the bank's 150 and when the bank cannot be loaded;
// true everywhere for bank -1.
bool IsItemPixelSolid(int32_t x, int32_t y, int32_t bank, int32_t index);

// b's picture lies dx pixels right of and dy pixels below a's: some pixel is solid in both.
bool ItemsOverlap(int32_t a, int32_t b, int32_t dx, int32_t dy);

// Some solid pixel of the item lies in the rectangle given in the item's own pixels, bounds
// included.
bool ItemTouchesRect(int32_t code, int32_t left, int32_t top, int32_t right, int32_t bottom);

} // namespace tamrie
