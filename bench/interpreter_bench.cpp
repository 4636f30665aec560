// The workloads of bench/workloads.h, in every shape, run through the real step loop at speed 10, with a
// run window that does nothing and a clock that never moves (no step is ever delayed at speed 10).
// Each prints its time, the steps per second and the cost of one 30-step slice, and checks the
// result the program leaves (the variable, the text's length, the sum).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/workloads.h"
#include "core/run_flags.h"
#include "core/interfaces/run_host.h"
#include "interpreter/run_start.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "platform/clock.h"
#include "runtime/variables.h"

namespace tamrie {
namespace {

// The run starts as the run window starts it, and ends as closing the window ends it.
void StartRunOfDocument() { StartRun(); }

void EndRunOfDocument() { RunCloseQuery(); }

class TStillClock : public TClock {
public:
    int64_t Milliseconds() override { return 1000; }
    QDateTime LocalNow() override { return QDateTime(QDate(2016, 3, 1), QTime(12, 0)); }
};

// A window that shows nothing; a nested loop runs the step loop as the step timer would.
class TQuietHost : public TNoRunWindow {
public:
    bool WaitUntil(const std::function<bool()> &done) override
    {
        while (!done() && RunFlags().RunActive)
            StepLoop();
        return done();
    }
    void ProcessMessages() override { StepLoop(); }
    void CloseRunWindow() override { closed = true; }
    bool closed = false;
};

// The value of a global variable the run left; of a text, its length.
double ResultOf(TIconCode code)
{
    TVariableBlock *globals = GlobalVariables();
    if (!globals)
        return -1;
    if (code / 1000 == 209)
        return globals->texts[static_cast<size_t>(code % 1000 - 1)].length();
    return ReadNumericVariable(*globals, code, 0);
}

void RunWorkload(benchmark::State &state, bench::TWorkloadMaker make)
{
    TStillClock clock;
    ClockSlot::install(&clock);
    TQuietHost host;
    RunHostSlot::Scoped installHost(host);
    const bench::TWorkload program = make({});
    uint64_t steps = 0;
    uint64_t slices = 0;
    double result = 0;
    for (auto _ : state) {
        program.install();
        StepLoopState().LastErrorText.clear();
        StartRunOfDocument();
        StepLoopState().EffectiveSpeed = 10;
        const uint64_t before = StepLoopState().StepsDone;
        while (RunFlags().RunActive) {
            StepLoop();
            ++slices;
        }
        steps += StepLoopState().StepsDone - before;
        const std::string error = StepLoopState().LastErrorText;
        result = ResultOf(program.result);
        EndRunOfDocument();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        if (result != program.expected) {
            state.SkipWithError(("the result is " + std::to_string(result) + ", not " +
                                 std::to_string(program.expected)).c_str());
            break;
        }
    }
    state.counters["result"] = result;
    ClockSlot::install(nullptr);
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["slice_ns"] = benchmark::Counter(
        static_cast<double>(slices), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Every workload in every shape, under its name (w1, w1_for, ...).
const bool Registered = [] {
    for (bench::TWorkloadMaker make : bench::AllWorkloads())
        benchmark::RegisterBenchmark(make({}).name.c_str(), [make](benchmark::State &state) { RunWorkload(state, make); })
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
} // namespace tamrie
