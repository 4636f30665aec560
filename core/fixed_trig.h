// Fixed-point sine, cosine and spray radius of the spray tools. Angles are sixteenths of a
// degree (5760 to a turn), results are scaled by 32768.
#pragma once

#include <cstdint>

namespace tamrie {

inline constexpr int FixedFullTurn = 5760;
inline constexpr int FixedOne = 32768;

// angle 0..5760; other angles are taken modulo a full turn.
int FixedSin(int angle);
int FixedCos(int angle);
inline int FixedShiftDown(int x) { return x >> 15; }
// u 0..262144 (an even random number) to a radius 0..32768 whose points fill a disc evenly;
// u outside that range is held at its ends.
int SprayRadius(int u);

} // namespace tamrie
