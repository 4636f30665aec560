// The picture being edited in the picture editor, as far as the bank and BMP files use it: its
// size, its picture and the transparency colour of each of the 150 items of a bank.
#pragma once

#include <array>
#include <cstdint>

#include "platform/raster.h"

namespace tamrie {

inline constexpr int BankWidth = 585;
inline constexpr int BankHeight = 290;
inline constexpr int BankItemWidth = 39;
inline constexpr int BankItemHeight = 29;
inline constexpr int BankColumns = 15;
inline constexpr int BankRows = 10;
inline constexpr int BankItemCount = BankColumns * BankRows;
// A transparency byte of this value (or any value above 16) means the item has no transparent colour.
inline constexpr uint8_t NoTransparency = 255;

// One byte per item, row by row.
using TTransColorTable = std::array<uint8_t, BankItemCount>;
using TItemFlagTable = std::array<uint8_t, BankItemCount>;

struct TPaper {
    int32_t Width = BankWidth;
    int32_t Height = BankHeight;
    // The memory picture (the DC and the bitmap selected into it are one raster here); it
    // holds only colours of the standard palette.
    TRaster Picture{BankWidth, BankHeight};
    TTransColorTable TransColorTable = [] {
        TTransColorTable t;
        t.fill(NoTransparency);
        return t;
    }();
};

} // namespace tamrie
