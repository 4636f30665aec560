/*
 * Supplies the system clock and a Mersenne twister generator, and the free functions that programs
 * call for time and chance. Those functions go through whichever clock or generator is current at
 * the call, so a replacement takes effect at once.
 */
#include "platform/clock.h"

#include <QElapsedTimer>
#include <chrono>
#include <random>

namespace tamrie {

int64_t TSystemClock::Milliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QDateTime TSystemClock::LocalNow() { return QDateTime::currentDateTime(); }

struct TStandardRandom::Impl {
    // The fixed seed gives the same sequence in every run until Randomize or Seed is called.
    std::mt19937_64 engine{5489u};
};

TStandardRandom::TStandardRandom() : impl_(new Impl) {}
TStandardRandom::~TStandardRandom() { delete impl_; }

int32_t TStandardRandom::Random(int32_t n)
{
    if (n <= 0)
        return 0;
    // Both bounds are inclusive, hence n - 1; n = 1 can only give 0.
    std::uniform_int_distribution<int32_t> d(0, n - 1);
    return d(impl_->engine);
}

double TStandardRandom::RandomReal()
{
    // 53 random bits: never 1.0.
    return static_cast<double>(impl_->engine() >> 11) * (1.0 / 9007199254740992.0);
}

void TStandardRandom::Randomize()
{
    std::random_device rd;
    uint64_t seed = (static_cast<uint64_t>(rd()) << 32) ^ rd() ^
                    static_cast<uint64_t>(
                        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    impl_->engine.seed(seed);
}

void TStandardRandom::Seed(uint64_t seed) { impl_->engine.seed(seed); }

// Unsigned subtraction keeps differences right across the wrap: from 4294967290 to 5 is 11
// milliseconds.
uint32_t GetTickCount() { return static_cast<uint32_t>(CurrentClock().Milliseconds()); }
QDateTime LocalNow() { return CurrentClock().LocalNow(); }
int32_t Random(int32_t n) { return CurrentRandom().Random(n); }
double RandomReal() { return CurrentRandom().RandomReal(); }
void Randomize() { CurrentRandom().Randomize(); }

} // namespace tamrie
