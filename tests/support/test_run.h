// A fresh run for a test's lifetime in one line (`test::TTestRun run;`): every run-scoped state
// (interpreter/run.h) is built fresh when the test starts and put back when it ends, and a run
// that StartRun begins inside the test ends with it, so nothing of one test's run reaches the
// next. Declare it after the document, the settings and the fake clock it reads.
#pragma once

#include "interpreter/run.h"
#include "platform/state.h"

namespace tamrie::test {

class TTestRun {
private:
    TRun run_;
    // Declared after the run: a run begun inside the test sits on top of it and ends first.
    TCurrent<TActiveRun>::Scoped active_;
};

} // namespace tamrie::test
