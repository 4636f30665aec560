// Runs a program the way the run window does, without a window: installs it, starts the run,
// and drives StepLoop slice by slice with a fake clock and the fake run host, moving the clock
// on to the next step's time between slices. Every drive has a bound on slices, so a program
// that never ends (or waits for input that never comes) ends the test instead of hanging it.
#pragma once

#include <cstdint>
#include <string>

#include "support/fake_clock.h"
#include "support/fake_run_host.h"
#include "support/program_builder.h"

namespace tamrie::test {

class TRunHarness {
public:
    TRunHarness();
    ~TRunHarness();
    TRunHarness(const TRunHarness &) = delete;
    TRunHarness &operator=(const TRunHarness &) = delete;

    // Installs the program and starts a run of it at speed 10 (no step delays).
    void start(const ProgramBuilder &program, int32_t speed = 10);
    // Starts a run of the document's program as it stands (a program file loaded).
    void startLoaded(int32_t speed = 10);
    // Starts a run of the program with the reader on its first word and effects as given (0 is
    // scan mode, as a statement behind an if not taken is passed over), for reading a statement
    // by hand.
    void startAtFirstWord(const ProgramBuilder &program, uint8_t effects);
    // One slice. The clock first moves on to the next step's time when that lies ahead.
    void slice();
    // Slices until the run has ended or maxSlices were run; the number of slices run.
    int run(int maxSlices = 100000);
    bool running() const;

    // The value of a numeric variable of the run (global, or local of the innermost helper).
    double number(int32_t code) const;

    // The last error that ended a slice: its class name ("ESyntaxError", ...), its message (code
    // page 1250) and RunPos when it was raised; empty when none.
    std::string errorClass() const;
    std::string errorText() const;
    int32_t errorPos() const;

    // The run window was asked to close (the run has ended and every slice has unwound).
    bool closed() const { return closed_; }
    // Ends the run (when it still runs) and frees its state.
    void finish();

    FakeClock clock;
    TFakeRunHost host;

private:
    bool started_ = false;
    bool closed_ = false;
};

} // namespace tamrie::test
