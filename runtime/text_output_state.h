// What the text output of a run keeps between statements: the output fonts, the defaults that
// the font statement sets, the transparency of outputs, the item-font table, and the 101 text
// layers that remember the scene under texts written into them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/fonts.h"
#include "platform/palette.h"
#include "platform/raster.h"
#include "platform/state.h"

namespace tamrie {

struct TOutputStyle;

// A font of the text output: the face and its colour (a colour word).
struct TOutputFont {
    TFontSpec spec;
    TColorWord color = PaletteIndexWord(15);
    friend bool operator==(const TOutputFont &, const TOutputFont &) = default;
};

// The style fields from the item-font flag to the background colour, which an output without a
// font of its own takes from the last font statement.
struct TOutputStyleDefaults {
    uint8_t itemFontOn = 0;
    uint8_t fontGiven = 0;
    uint8_t packedItems = 0;
    int32_t itemFont = 0;
    int16_t size = 39;
    int32_t background = 0;
};

struct TItemFontEntry {
    int32_t base = 0;
    uint8_t enabled = 0;
};

struct TTextLayer {
    uint8_t initialized = 0;
    std::vector<TRaster> bitmaps;
    // left * 65536 + top of each bitmap.
    std::vector<int32_t> positions;
};

inline constexpr int TextLayerTotal = 101;

struct TTextOutputState {
    TOutputFont OutputFont;
    TOutputFont DefaultOutputFont;
    TOutputStyleDefaults OutputStyleDefaults;
    // The cursor is moved by outputs (off while an output has an area).
    uint8_t CursorFollowsOutput = 1;
    // The scene scrolls up when a line would fall below it.
    uint8_t ScrollOnOutput = 0;
    // -1 opaque background, other values transparent.
    int32_t OutputTransparency = -1;
    int32_t DefaultTransparency = -1;
    // x, y of the item pixel whose colour is transparent in mode -3.
    std::array<int32_t, 2> OutputTransparencyPoint{0, 28};
    // Characters 0-127 and 128-255 drawn as items of a bank.
    std::array<TItemFontEntry, 2> ItemFontTable{};
    // The output argument is a data file: its text is drawn instead.
    uint8_t ShowFileText = 0;
    std::array<TTextLayer, TextLayerTotal> TextLayers;
};

inline TTextOutputState &TextOutputState() { return Current<TTextOutputState>(); }


} // namespace tamrie
