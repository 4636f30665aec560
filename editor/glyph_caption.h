// File names written into the pictures of glyph buttons (the scene buttons and the item bank
// buttons): the text right-aligned at a point, as large as fits beside the button's picture.
#pragma once

#include <cstdint>

#include "platform/fonts.h"
#include "platform/raster.h"
#include "platform/short_string.h"

namespace tamrie {

class TGlyphButton;

// The first of 10, 9, ..., 5 points at which the text (Arial) is narrower than x - 31, else 4.
int GlyphCaptionFontSize(const ShortString &text, int32_t x);
// Writes the text with its right end at x on the base line y, opaque on the button colour.
void DrawCaptionOnGlyph(TRaster &glyph, int32_t x, int32_t y, const ShortString &text);
// The button's picture loaded from the resource bitmapName, the caption written into it.
void DrawGlyphCaption(TGlyphButton &button, int32_t x, int32_t y, const ShortString &text,
                      const ShortString &bitmapName);

} // namespace tamrie
