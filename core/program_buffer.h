// The program being edited: one fixed buffer laid out like the head of the program file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tamrie {

// One program word (see the icon-code classifiers for its ranges).
using TIconCode = int32_t;

inline constexpr int MaxProgramWords = 32000;

struct TProgramBuffer {
    char magic[3] = {'T', 'P', 'R'};
    uint8_t version = 3;
    int16_t count = 0; // 0 to MaxProgramWords
    std::array<TIconCode, MaxProgramWords> words{};

    TIconCode &operator[](int i) { return words[static_cast<size_t>(i)]; }
    TIconCode operator[](int i) const { return words[static_cast<size_t>(i)]; }
    // A word at i, or -1 (an empty cell) outside the program, so lookahead never reads past it.
    TIconCode at(int i) const { return i >= 0 && i < count ? words[static_cast<size_t>(i)] : -1; }
    void clear()
    {
        count = 0;
        version = 3;
    }
};

} // namespace tamrie
