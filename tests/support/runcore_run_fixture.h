// A fresh run for the run-start and error-handler tests: the document, the reader and a run
// (support/test_run.h) installed new, fake window services that record
// their calls, a scripted host for the messages, and a window control that records the blink.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document.h"
#include "core/interfaces/editor_state.h"
#include "core/run_flags.h"
#include "interpreter/blocks.h"
#include "interpreter/character.h"
#include "interpreter/joystick.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_start.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "runtime/event_queue.h"
#include "runtime/program_timers.h"
#include "runtime/variables.h"
#include "support/fake_call_log.h"
#include "support/fake_editor_services.h"
#include "support/fake_run_host.h"
#include "support/program_builder.h"
#include "support/scripted_host.h"
#include "support/test_run.h"

namespace tamrie::test {

class TRecordingWindowControl : public TNoRunWindowControl, public TFakeCallLog {
public:
    TRecordingWindowControl() : install_(*this) {}
    void CentreOverMainWindow() override { record("CentreOverMainWindow"); }
    void HideRunWindow() override { record("HideRunWindow"); }
    void StartBlink(int32_t x, int32_t y) override { record("StartBlink", x, y); }
    void StopBlink() override { record("StopBlink"); }

private:
    RunWindowControlSlot::Scoped install_;
};

class RuncoreRunFixture : public ::testing::Test {
protected:
    TCurrent<TDocument>::Scoped document;
    TCurrent<TProgramViewState>::Scoped view;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TTokenReaderState>::Scoped reader;
    TCurrent<TEvaluationErrors>::Scoped errors;
    TCurrent<TRunSceneState>::Scoped scene;
    TCurrent<TRunFlags>::Scoped flags;
    TFakeRunHost runHost;
    TFakeEditorServices editor;
    TRecordingWindowControl window;
    ScriptedHost host;
    TScopedHost hostInstalled{host};
    TTestRun testRun;

    // The program's words as the editor holds them.
    std::vector<TIconCode> Words() const
    {
        const TProgramBuffer &p = ProgramBuffer();
        return std::vector<TIconCode>(p.words.begin(), p.words.begin() + p.count);
    }
    bool Called(const std::vector<std::string> &calls, const std::string &call) const
    {
        for (const std::string &c : calls)
            if (c == call)
                return true;
        return false;
    }
};

} // namespace tamrie::test
