// A helper call allocates nothing once the run is under way: its local block, its parameter
// links and the label it looks for come from what the run made at its first calls. This file
// counts the allocations of the whole process, so it is a test program of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/program_builder.h"
#include "support/run_harness.h"

namespace {

std::atomic<long> Allocations{0};

} // namespace

void *operator new(std::size_t size)
{
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace tamrie {
namespace {

using test::TRunHarness;

constexpr TIconCode Global(int n) { return 203000 + n; }
constexpr TIconCode Local(int n) { return 204000 + n; }
constexpr TIconCode LocalText(int n) { return 210000 + n; }

// Allocations of a whole run of `calls` calls of a helper that takes a value, a variable and a
// text, and sets a local of each kind.
long AllocationsOfARun(int calls)
{
    ProgramBuilder p;
    p.number(calls).add({BlockOpen, Global(1), PlusOp, AssignOp, Digit(1), EndOfLine, CmdCallHelper, Digit(1),
                         ParenOpen, Local(1), AssignOp, Global(1), CommaSeparator, Local(2), Global(2),
                         CommaSeparator, LocalText(3), AssignOp});
    p.literal("\"abc").add({ParenClose, BlockClose, EndOfLine, HelperHeader, Digit(1), EndOfLine});
    p.add({Local(2), PlusOp, AssignOp, Local(1), EndOfLine, LocalText(4), AssignOp, LocalText(3)});
    TRunHarness h;
    // The fake window's log of calls would grow with the slices.
    h.host.recording = false;
    const long before = Allocations.load();
    h.start(p);
    h.run(100000);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(h.number(Global(2)), calls * (calls + 1) / 2.0);
    h.finish();
    return Allocations.load() - before;
}

TEST(HelperCallAllocations, MoreCallsAllocateNothingMore)
{
    // The first run also makes what the process keeps (states, tables, fonts).
    AllocationsOfARun(100);
    const long few = AllocationsOfARun(100);
    const long many = AllocationsOfARun(900);
    EXPECT_EQ(many, few);
}

} // namespace
} // namespace tamrie
