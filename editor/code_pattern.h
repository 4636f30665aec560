// A short sequence of program words as the find window and the undo store keep it: a count and
// up to 50 codes.
#pragma once

#include <array>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/program_buffer.h"

namespace tamrie {

inline constexpr int MaxPatternCodes = 50;

struct TCodePattern {
    int32_t Count = 0;
    std::array<TIconCode, MaxPatternCodes> Codes{};
};

} // namespace tamrie
