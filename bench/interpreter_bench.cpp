// Five programs run through the real step loop at speed 10, with a run window that does
// nothing and a clock that never moves (no step is ever delayed at speed 10):
//   W1 a counted loop of 1,000,000 rounds of i = i + 1, s = s + i % 7;
//   W2 loops 1000 x 1000 with if (a * b) % 3 = 0 then c = c + 1;
//   W3 a helper with one argument called 200,000 times, adding it to a global;
//   W4 a text built by 10,000 appends of one character;
//   W5 an array of 10,000 integers filled with i * i and summed 100 times.
// Each prints its time, the steps per second and the cost of one 30-step slice.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/neighbours/shared_flags.h"
#include "core/document.h"
#include "core/neighbours/run_host.h"
#include "core/text_table.h"
#include "interpreter/character.h"
#include "interpreter/media_channels.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_support.h"
#include "interpreter/token_reader.h"
#include "interpreter/waits.h"
#include "language/evaluation_errors.h"
#include "runtime/variables.h"

#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "platform/clock.h"

namespace tamrie {
namespace {

// The run's start without a window: the run state, the reader on the first word, effects on.
void StartRunOfDocument()
{
    InitRunState();
    InitMediaRunState();
    InitSceneRunState();
    RunSceneRecord() = TSceneRecord();
    InitCharacterRunState();
    TTokenReaderState &r = TokenReaderState();
    r.RunSelectionOnly = 0;
    r.RunPos = 0;
    r.RunItemsLeft = CountItemsToNextLabel(0, false);
    EvaluationErrors().EffectsEnabled = 1;
    RunFlags().RunActive = true;
    FetchToken();
}

void EndRunOfDocument()
{
    RunFlags().RunActive = false;
    FreeMediaRunState();
    FreeRunState();
}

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

constexpr TIconCode Assign = 200085, Plus = 200042, Times = 200026, Mod = 200087, Equal = 200082;
constexpr TIconCode Begin = 200027, End = 200028, Eol = 200015, If = 200034, Open = 200068, Close = 200069;
constexpr TIconCode Call = 200048, Label = 200047, OpenIndex = 200267, CloseIndex = 200268;
constexpr TIconCode I = 203001, S = 203002, A = 203003, B = 203004, C = 203005, T = 209001, Arr = 203121;
constexpr TIconCode L = 204001;

TIconCode Digit(int d) { return 200016 + d; }

struct TProgram {
    std::vector<TIconCode> codes;
    std::vector<std::pair<int32_t, std::string>> texts;
    TProgram &add(std::initializer_list<TIconCode> c)
    {
        codes.insert(codes.end(), c.begin(), c.end());
        return *this;
    }
    TProgram &number(int64_t n)
    {
        for (char ch : std::to_string(n))
            codes.push_back(Digit(ch - '0'));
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
    p.number(1000000).add({Begin, I, Assign, I, Plus, Digit(1), Eol, S, Assign, S, Plus, I, Mod, Digit(7), End});
    return p;
}

TProgram W2()
{
    TProgram p;
    p.number(1000).add({Begin, A, Assign, A, Plus, Digit(1), Eol, B, Assign, Digit(0), Eol});
    p.number(1000).add({Begin, B, Assign, B, Plus, Digit(1), Eol});
    p.add({If, Open, A, Times, B, Close, Mod, Digit(3), Equal, Digit(0), C, Assign, C, Plus, Digit(1), Eol, End, End});
    return p;
}

TProgram W3()
{
    TProgram p;
    // The argument is given to the helper's local 1; the helper is the range behind its label.
    p.number(200000).add({Call, Digit(1), Open, L, Assign, Digit(3), Close, Eol, Label, Digit(1), Eol});
    p.add({S, Assign, S, Plus, L});
    return p;
}

TProgram W4()
{
    TProgram p;
    p.number(10000).add({Begin, T, Assign, T, Plus});
    p.literal("\"a");
    p.add({End});
    return p;
}

TProgram W5()
{
    TProgram p;
    p.add({Arr, Equal}).number(10000).add({Eol, I, Assign, Digit(0), Eol});
    p.number(10000).add({Begin, I, Assign, I, Plus, Digit(1), Eol, Arr, OpenIndex, I, CloseIndex, Assign, I, Times, I, End, Eol});
    p.number(100).add({Begin, I, Assign, Digit(0), Eol});
    p.number(10000).add({Begin, I, Assign, I, Plus, Digit(1), Eol, S, Assign, S, Plus, Arr, OpenIndex, I, CloseIndex, End});
    p.add({End});
    return p;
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
    for (auto _ : state) {
        program.install();
        StartRunOfDocument();
        StepLoopState().EffectiveSpeed = 10;
        const uint64_t before = StepLoopState().StepsDone;
        while (RunFlags().RunActive) {
            StepLoop();
            ++slices;
        }
        steps += StepLoopState().StepsDone - before;
        EndRunOfDocument();
        if (!StepLoopState().LastErrorText.empty())
            state.SkipWithError(StepLoopState().LastErrorText.c_str());
    }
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
