// A clock that moves only when the test moves it, and a generator that gives scripted numbers.
#pragma once

#include <QDateTime>
#include <deque>

#include "platform/clock.h"

namespace tamrie::test {

class FakeClock : public TClock {
public:
    explicit FakeClock(int64_t startMs = 1000,
                       QDateTime now = QDateTime(QDate(2016, 3, 1), QTime(12, 0)))
        : ms_(startMs), now_(now)
    {
        ClockSlot::install(this);
    }
    ~FakeClock() override { ClockSlot::install(nullptr); }
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;

    // Moves the tick count and the local time on together.
    void advance(int64_t ms)
    {
        ms_ += ms;
        now_ = now_.addMSecs(ms);
    }
    void setMilliseconds(int64_t ms) { ms_ = ms; }
    void setNow(const QDateTime &now) { now_ = now; }

    int64_t Milliseconds() override { return ms_; }
    QDateTime LocalNow() override { return now_; }

private:
    int64_t ms_;
    QDateTime now_;
};

// Random(n) gives the next scripted number reduced into 0 .. n-1 (0 when the script is empty);
// RandomReal gives the next scripted real (0 when none).
class FakeRandom : public TRandomGenerator {
public:
    FakeRandom() { RandomSlot::install(this); }
    ~FakeRandom() override { RandomSlot::install(nullptr); }
    FakeRandom(const FakeRandom &) = delete;
    FakeRandom &operator=(const FakeRandom &) = delete;

    FakeRandom &push(int32_t v) { ints_.push_back(v); return *this; }
    FakeRandom &pushReal(double v) { reals_.push_back(v); return *this; }
    int randomizeCalls() const { return randomized_; }

    int32_t Random(int32_t n) override
    {
        if (n <= 0)
            return 0;
        int32_t v = 0;
        if (!ints_.empty()) {
            v = ints_.front();
            ints_.pop_front();
        }
        v %= n;
        return v < 0 ? v + n : v;
    }
    double RandomReal() override
    {
        if (reals_.empty())
            return 0;
        double v = reals_.front();
        reals_.pop_front();
        return v;
    }
    void Randomize() override { ++randomized_; }
    void Seed(uint64_t) override {}

private:
    std::deque<int32_t> ints_;
    std::deque<double> reals_;
    int randomized_ = 0;
};

} // namespace tamrie::test
