// Runs programs in the real run window, offscreen, with a fake clock: the window starts the run
// as it does when shown, and the test drives its slices, moving the clock on to each step's time.
#pragma once

#include <QCoreApplication>
#include <functional>
#include <memory>

#include "core/run_flags.h"
#include "interpreter/run_window.h"
#include "interpreter/step_loop.h"
#include "platform/host.h"
#include "support/fake_clock.h"
#include "support/fake_editor_services.h"
#include "support/program_builder.h"

namespace tamrie::test {

// A host that answers every message with OK and lets the test act while it is shown (the
// error handler's message is where the faulty icon blinks).
class TMessageWatchHost : public TUnattendedHost {
public:
    bool Interactive() const override { return true; }
    TMsgAnswer Message(const TMessageRequest &request) override
    {
        texts.push_back(request.Text);
        if (whileShown)
            whileShown();
        return request.Buttons == TMsgButtons::YesNo ? TMsgAnswer::No : TMsgAnswer::Ok;
    }
    std::vector<QString> texts;
    std::function<void()> whileShown;
};

class RunWindowFixture {
public:
    RunWindowFixture() : scopedHost(host) { form = std::make_unique<TRunForm>(); }
    ~RunWindowFixture()
    {
        if (RunFlags().RunActive)
            form->close();
    }

    void start(const ProgramBuilder &program)
    {
        program.install();
        form->BeginRun();
    }
    // Slices until the run ends (or maxSlices), the clock moved on to every step's time.
    void run(int maxSlices = 2000)
    {
        for (int i = 0; i < maxSlices && RunFlags().RunActive; ++i) {
            const int32_t ahead = StepLoopState().NextStepTime - ReadRunClock();
            if (ahead > 0)
                clock.advance(ahead);
            form->StepNow();
        }
    }

    FakeClock clock;
    TFakeEditorServices editor;
    TMessageWatchHost host;
    TScopedHost scopedHost;
    std::unique_ptr<TRunForm> form;
};

} // namespace tamrie::test
