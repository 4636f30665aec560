// Five programs run through the real step loop at speed 10, with a run window that does
// nothing and a clock that never moves (no step is ever delayed at speed 10):
//   W1 a counted loop of 1,000,000 rounds of i = i + 1, s = s + i % 7;
//   W2 loops 1000 x 1000 with if (a * b) % 3 = 0 then c = c + 1;
//   W3 a helper with one argument called 200,000 times, adding it to a global;
//   W4 a text built by 10,000 appends of one character;
//   W5 an array of 10,000 integers filled with i * i and summed 100 times.
// Each prints its time, the steps per second and the cost of one 30-step slice, and checks the
// result the program leaves (the variable, the text's length, the sum).
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/run_flags.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/interfaces/run_host.h"
#include "core/text_table.h"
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
class TQuietHost : public TRunHost {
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

constexpr TIconCode I = 203001, S = 203002, A = 203003, B = 203004, C = 203005, T = 209001, Arr = 203121;
constexpr TIconCode Sum = 206001;
constexpr TIconCode L = 204001;

struct TProgram {
    std::vector<TIconCode> codes;
    std::vector<std::pair<int32_t, std::string>> texts;
    // The variable that holds the result (a text: its length) and the value it must have.
    TIconCode result = 0;
    double expected = 0;
    TProgram &add(std::initializer_list<TIconCode> c)
    {
        for (TIconCode code : c)
            codes.push_back(code);
        return *this;
    }
    TProgram &number(int64_t n)
    {
        for (char ch : std::to_string(n))
            codes.push_back(DigitIcon(ch - '0'));
        return *this;
    }
    TProgram &literal(const std::string &text)
    {
        const int32_t key = 10000 + static_cast<int32_t>(texts.size()) + 1;
        texts.emplace_back(key, text);
        codes.push_back(300000 + key);
        return *this;
    }
    void install() const
    {
        TDocument &doc = Document();
        doc.Program.clear();
        doc.TextTable.clear();
        for (size_t i = 0; i < codes.size(); ++i)
            doc.Program.words[i] = codes[i];
        doc.Program.count = static_cast<int16_t>(codes.size());
        for (const auto &t : texts)
            doc.TextTable.add(t.first, ShortString(t.second));
    }
};

TProgram W1()
{
    TProgram p;
    p.number(1000000).add({BlockOpen, I, AssignOp, I, PlusOp, DigitIcon(1), EndOfLine, S, AssignOp, S, PlusOp, I,
                           ModuloOp, DigitIcon(7), BlockClose});
    p.result = S;
    for (int64_t i = 1; i <= 1000000; ++i)
        p.expected += static_cast<double>(i % 7);
    return p;
}

TProgram W2()
{
    TProgram p;
    p.number(1000).add(
        {BlockOpen, A, AssignOp, A, PlusOp, DigitIcon(1), EndOfLine, B, AssignOp, DigitIcon(0), EndOfLine});
    p.number(1000).add({BlockOpen, B, AssignOp, B, PlusOp, DigitIcon(1), EndOfLine});
    p.add({CmdIf, ParenOpen, A, TimesOp, B, ParenClose, ModuloOp, DigitIcon(3), CmdEqual, DigitIcon(0), C, AssignOp, C,
           PlusOp, DigitIcon(1), EndOfLine, BlockClose, BlockClose});
    p.result = C;
    for (int64_t a = 1; a <= 1000; ++a)
        for (int64_t b = 1; b <= 1000; ++b)
            p.expected += (a * b) % 3 == 0 ? 1 : 0;
    return p;
}

TProgram W3()
{
    TProgram p;
    // The argument is given to the helper's local 1; the helper is the range behind its label.
    // 200000 here is the number of calls, no word.
    p.number(200000).add({CmdCallHelper, DigitIcon(1), ParenOpen, L, AssignOp, DigitIcon(3), ParenClose, EndOfLine,
                          HelperHeader, DigitIcon(1), EndOfLine});
    p.add({S, AssignOp, S, PlusOp, L});
    p.result = S;
    p.expected = 200000.0 * 3;
    return p;
}

TProgram W4()
{
    TProgram p;
    p.number(10000).add({BlockOpen, T, AssignOp, T, PlusOp});
    p.literal("\"a");
    p.add({BlockClose});
    p.result = T;
    p.expected = 10000;
    return p;
}

TProgram W5()
{
    TProgram p;
    p.add({Arr, CmdEqual}).number(10000).add({EndOfLine, I, AssignOp, DigitIcon(0), EndOfLine});
    p.number(10000).add({BlockOpen, I, AssignOp, I, PlusOp, DigitIcon(1), EndOfLine, Arr, IndexOpen, I, IndexClose,
                         AssignOp, I, TimesOp, I, BlockClose, EndOfLine});
    p.number(100).add({BlockOpen, I, AssignOp, DigitIcon(0), EndOfLine});
    // The sum outgrows whole numbers: it is a real.
    p.number(10000).add({BlockOpen, I, AssignOp, I, PlusOp, DigitIcon(1), EndOfLine, Sum, AssignOp, Sum, PlusOp, Arr,
                         IndexOpen, I, IndexClose, BlockClose});
    p.add({BlockClose});
    p.result = Sum;
    for (int64_t i = 1; i <= 10000; ++i)
        p.expected += static_cast<double>(i * i);
    p.expected *= 100;
    return p;
}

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

void RunWorkload(benchmark::State &state, TProgram (*make)())
{
    TStillClock clock;
    SetCurrentClock(&clock);
    TQuietHost host;
    RunHostSlot::Scoped installHost(host);
    const TProgram program = make();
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
    SetCurrentClock(nullptr);
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["slice_ns"] = benchmark::Counter(
        static_cast<double>(slices), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(RunWorkload, W1_counted_loop, &W1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunWorkload, W2_nested_loops_with_if, &W2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunWorkload, W3_helper_calls, &W3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunWorkload, W4_text_appends, &W4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunWorkload, W5_array_fill_and_sum, &W5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamrie
