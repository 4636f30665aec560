/*
 * Computes sine, cosine and spray radius in integers from two tables built on first use,
 * interpolating between neighbouring entries. Angles are brought into one turn, folded into a
 * quarter turn and given their sign.
 */
#include "core/fixed_trig.h"

#include <array>
#include <cmath>

namespace tamrie {

namespace {

// 32768 * sin(i degrees), i = 0..90.
const std::array<uint16_t, 91> &QuarterTable()
{
    static const std::array<uint16_t, 91> table = [] {
        std::array<uint16_t, 91> t{};
        for (int i = 0; i <= 90; ++i)
            t[static_cast<size_t>(i)] = static_cast<uint16_t>(std::lround(32768.0 * std::sin(i * M_PI / 180.0)));
        return t;
    }();
    return table;
}

// 32768 * (1 - sqrt(1 - i / 512)), i = 0..512.
const std::array<uint16_t, 513> &SprayTable()
{
    static const std::array<uint16_t, 513> table = [] {
        std::array<uint16_t, 513> t{};
        for (int i = 0; i <= 512; ++i)
            t[static_cast<size_t>(i)] = static_cast<uint16_t>(std::lround(32768.0 * (1.0 - std::sqrt(1.0 - i / 512.0))));
        return t;
    }();
    return table;
}

// a = 0..1440, a quarter turn.
int Quarter(int a)
{
    const auto &t = QuarterTable();
    const int i = a >> 4;
    const int f = a & 15;
    const int base = t[static_cast<size_t>(i)];
    if (f == 0)
        return base;
    // At a = 1440, i is 90 and f is 0, so the return above keeps i + 1 inside the table. Half a
    // degree, a = 8, gives 572 * 8 / 16 = 286.
    return base + (((t[static_cast<size_t>(i) + 1] - base) * f) >> 4);
}

int Normalise(int angle)
{
    if (angle >= 0 && angle <= FixedFullTurn)
        return angle;
    const int a = angle % FixedFullTurn;
    // The remainder keeps the sign of the angle: -16 stays -16 and becomes 5744.
    return a < 0 ? a + FixedFullTurn : a;
}

} // namespace

int FixedSin(int angle)
{
    const int a = Normalise(angle);
    // The last quarter mirrors the first: 4800 (300 degrees) gives -Quarter(960), minus the sine
    // of 60 degrees.
    if (a > 4320)
        return -Quarter(5760 - a);
    if (a > 2880)
        return -Quarter(a - 2880);
    if (a > 1440)
        return Quarter(2880 - a);
    return Quarter(a);
}

int FixedCos(int angle)
{
    const int a = Normalise(angle);
    if (a > 4320)
        return Quarter(a - 4320);
    if (a > 2880)
        return -Quarter(4320 - a);
    if (a > 1440)
        return -Quarter(a - 1440);
    return Quarter(1440 - a);
}

int SprayRadius(int u)
{
    if (u < 0)
        u = 0;
    // The upper limit gives i = 512 and f = 0, the last entry, with no neighbour read.
    if (u > 262144)
        u = 262144;
    const auto &t = SprayTable();
    const int i = u >> 9;
    const int f = u & 511;
    const int base = t[static_cast<size_t>(i)];
    if (f == 0)
        return base;
    return base + (((t[static_cast<size_t>(i) + 1] - base) * f) >> 9);
}

} // namespace tamrie
