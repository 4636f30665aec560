// The low-level text and spray drawing of the run: one line of styled text onto a picture of
// the run (alignment, background, clipping, text layers, growing pictures), the tab expansion
// of texts to draw, and the random pixels of the rectangular spray.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QRect>

#include "platform/palette.h"
#include "platform/raster.h"

namespace tamrie {

struct TOutputStyle;

// The backspace character: drawn as a one-pixel step back.
inline constexpr char BackspaceChar = 8;

// Each tab becomes SpacesInTab blanks unless the setting is -1; the result is cut to maxLen.
void ExpandTabs(std::string &text, int32_t maxLen);

// Draws text (code page 1250) with the working output font at (x, y) in the box
// (x, y)..(xMax, yMax): left-aligned from x, centred on x or ending at x (on the box's middle or
// right edge with alignToBox, which also clips a text that does not fit). The background is
// filled under the text while the output is opaque; with layer >= 0 the scene under the text is
// saved on that text layer first. growBitmap grows the picture to hold the text (error code 18
// when it cannot). markDirty adds the text's rectangle to the scene's dirty rectangle and shows
// it. Afterwards x is the end of the text (at most xMax) and y the bottom of its line.
void DrawStyledText(TRaster &bitmap, std::string_view text, int32_t &x, bool alignToBox, bool growBitmap,
                    bool markDirty, int32_t layer, const TOutputStyle &style, int32_t xMax, int32_t yMax,
                    int32_t &y);

// count times one random pixel (left + dx, top + dy) of the rectangle set to colour; the y
// offset is drawn first. The rectangle's corners may come in any order.
void SprayRectPixels(TRaster &canvas, const QRect &rect, int32_t count, QRgb colour);
// The same with the corners given one by one (left, top, right, bottom as written).
void SprayRectPixels(TRaster &canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t count,
                     QRgb colour);

} // namespace tamrie
