// The run window seeds the random generator once, when it is made.
#include <gtest/gtest.h>

#include "interpreter/run_window.h"
#include "platform/clock.h"

namespace tamrie {
namespace {

class CountingRandom : public TRandomGenerator {
public:
    int32_t Random(int32_t) override { return 0; }
    double RandomReal() override { return 0; }
    void Randomize() override { ++seeded; }
    void Seed(uint64_t) override {}
    int seeded = 0;
};

TEST(RunWindowRandom, MakingTheWindowSeedsTheGeneratorOnce)
{
    CountingRandom random;
    RandomSlot::install(&random);
    {
        TRunForm form;
        EXPECT_EQ(random.seeded, 1);
    }
    RandomSlot::install(nullptr);
    EXPECT_EQ(random.seeded, 1);
}

} // namespace
} // namespace tamrie
