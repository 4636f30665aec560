// Time and chance, injectable: the tick count (GetTickCount: milliseconds, wrapping in 32 bits),
// the local date and time, and the pseudo-random generator of running programs. Tests install
// fakes (tests/support/fake_clock.h) and never sleep.
#pragma once

#include <QDateTime>
#include <cstdint>

#include "platform/service_slot.h"

namespace tamrie {

class TClock {
public:
    virtual ~TClock() = default;
    // Milliseconds of a monotonic clock; only differences matter.
    virtual int64_t Milliseconds() = 0;
    virtual QDateTime LocalNow() = 0;
};

class TRandomGenerator {
public:
    virtual ~TRandomGenerator() = default;
    // An integer in 0 .. n-1; 0 when n <= 0.
    virtual int32_t Random(int32_t n) = 0;
    // A real in [0, 1).
    virtual double RandomReal() = 0;
    // Seeds from something that differs from run to run.
    virtual void Randomize() = 0;
    virtual void Seed(uint64_t seed) = 0;
};

// The machine's clock.
class TSystemClock : public TClock {
public:
    int64_t Milliseconds() override;
    QDateTime LocalNow() override;
};

// A uniform generator (64-bit Mersenne twister).
class TStandardRandom : public TRandomGenerator {
public:
    TStandardRandom();
    ~TStandardRandom() override;
    int32_t Random(int32_t n) override;
    double RandomReal() override;
    void Randomize() override;
    void Seed(uint64_t seed) override;

private:
    struct Impl;
    Impl *impl_;
};

// The clock and the random numbers in use: the system clock and the standard generator while
// none is installed (a test installs its fake ones; the slots do not own them).
using ClockSlot = TServiceSlot<TClock, TSystemClock>;
using RandomSlot = TServiceSlot<TRandomGenerator, TStandardRandom>;
inline TClock &CurrentClock() { return ClockSlot::get(); }
inline TRandomGenerator &CurrentRandom() { return RandomSlot::get(); }

// GetTickCount: the low 32 bits of the clock's milliseconds.
uint32_t GetTickCount();
QDateTime LocalNow();
int32_t Random(int32_t n);
double RandomReal();
void Randomize();

} // namespace tamrie
