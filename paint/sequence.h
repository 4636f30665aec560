// The animator's result: one animated item, a range of items of the bank shown one after
// another, how long and how often, with its start and end parameters. The host turns it into
// program commands field by field.
#pragma once

#include <cstdint>

namespace tamrie {

struct TSequence {
    int32_t FirstItem = 0; // item numbers within the bank, row * 15 + column
    int32_t LastItem = 0;  // may be smaller than FirstItem
    int32_t Duration = -1; // ms; -1 = not set
    int32_t Repetitions = -1;
    int32_t PlaySteps = -1; // a count; -1 = no limit
    bool PingPong = false;
    bool Backwards = false;
    bool Transparent = true;
    int32_t StartVisibility = -1;
    int32_t StartTrace = -1;
    int32_t StartPhase = -1;
    int32_t StartX = -1;
    int32_t StartY = -1;
    bool StartXInCells = false;
    bool StartYInCells = false;
    int32_t EndVisibility = -1;
    int32_t EndTrace = -1;
    int32_t EndPhase = -1;
    int32_t EndX = -1;
    int32_t EndY = -1;
    bool EndXInCells = false;
    bool EndYInCells = false;
    uint32_t Transfer = 1;        // bit n = part n is turned into commands; bit 0 the items
    uint8_t EmptyCoordinates = 15; // bit 0 start X, 1 start Y, 2 end X, 3 end Y: box left empty

    friend bool operator==(const TSequence &, const TSequence &) = default;
};

} // namespace tamrie
