// The standard palette, pictures from the compiled-in resources, masked and stretched copies,
// the character's glyphs and the drawing of one 39x29 item of a bank with a transparent colour
// and a visibility level.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <array>
#include <cstdint>

#include "core/bank_slots.h"
#include "platform/raster.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// A palette as a value: the 17 entries (the 16 standard colours and (3, 3, 3)).
struct TLogicalPalette {
    uint16_t Version = 0x300;
    std::array<QRgb, 17> Entries{};
    bool operator==(const TLogicalPalette &) const = default;
};
// A new standard palette; each call gives its own value.
TLogicalPalette CreateStandardPalette();

// Drawing mode 0..15 of programs to a raster operation.
inline constexpr std::array<uint32_t, 16> CopyModeTable = {
    0x00000042, 0x008800C6, 0x00CC0020, 0xFFFFFFFF, 0x00440328, 0x00CC0020, 0x00660046, 0x00EE0086,
    0x001100A6, 0x00CC0020, 0x00330008, 0x00CC0020, 0x00550009, 0x00BB0226, 0x00CC0020, 0x00FF0062,
};

struct TItemDrawingState {
    // The visibility level of the next DrawBankItem: 1..8 dithered, 0 and 9 solid.
    uint8_t ItemVisibility = 9;
    // When 0 or more, it replaces the transparency argument of every DrawBankItem.
    int32_t TransparencyOverride = -1;
    // The character's figures in cells 0..44 and their masks in cells 45..89.
    TRaster CharacterSheet;
    // Pattern k-1 for visibility level k: a set bit shows the item. Loaded on first use.
    std::array<TMask, 8> ShadeBitmaps;
    bool ShadesLoaded = false;
};

inline TItemDrawingState &ItemDrawing() { return Current<TItemDrawingState>(); }

// The compiled-in picture ":/resources/bitmaps/<name>.bmp" in the standard palette (each
// colour the nearest of the 17 entries); a null raster when there is none.
TRaster LoadPaletteBitmap(const ShortString &resourceName);
// The same picture into target, read where target lies when it has the picture's size (else
// target is replaced); false, and target unchanged, when there is none.
bool LoadPaletteBitmapInto(TRaster &target, const ShortString &resourceName);
// Whether there is such a compiled-in picture (nothing is read).
bool BuiltInPictureExists(const ShortString &resourceName);

// 1 (white) where the pixel equals keyColour exactly (low 24 bits), else 0.
TMask BuildImageMask(const TRaster &bitmap, QRgb keyColour);

// keyColour -1 stretches the source rectangle onto the target with the raster operation.
// Otherwise the operation is not used: pixels of the key colour leave the target unchanged and
// all others replace it. keyColour is a colour word.
void StretchWithMask(TRaster &target, int destX, int destY, int destWidth, int destHeight,
                     const TRaster &source, int srcX, int srcY, int srcWidth, int srcHeight,
                     uint32_t rasterOperation, int32_t keyColour);
void DrawPictureTransparent(TRaster &target, QRect destRect, const TRaster &source, int copyMode,
                            int32_t keyColour, QRect srcRect);

// Glyph 0..44 of the character sheet through its mask at (left, top).
void DrawMaskedGlyph(TRaster &canvas, int glyph, int left, int top);

// Draws the source rectangle at a visibility level: below 1 nothing, above 8 solid (keyed on
// keyColour unless it is -1), 1..8 through the level's 8x8 pattern aligned to the target.
// The mask (1 where the source has the key colour) goes to `mask` when given.
bool BlitWithVisibility(TRaster &dest, int x, int y, TMask *mask, int level, int32_t keyColour,
                        int srcY, int srcX, const TRaster &source, int height, int width);

// Bank number that makes DrawBankItem take table[0] as the slot itself.
inline constexpr int SlotItself = 2147483647;

// Draws item (0-based 0..149) of a bank at (x, y); bank 1000 draws a glyph of the character.
// transparency: -1 none, -2 the item's own colour, -3 the item's pixel at `point`, -4 its
// pixel (0, 28), any other value a colour word.
void DrawBankItem(TRaster &canvas, TRaster *maskCanvas, int x, int y, TBankTable table, int bank,
                  int item, int32_t transparency, int copyMode, QPoint point);

// The colour word (red in the low byte) of pixel `point` of item code (bank * 1000 + 0-based
// item index) in the program banks; -1 outside the item, for an index past 149 or when the
// bank cannot be loaded.
int32_t ItemPixelColor(int32_t code, QPoint point);

} // namespace tamrie
