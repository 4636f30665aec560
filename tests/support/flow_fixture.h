// A fresh run around a program built from icon codes, for the tests of conditions, switches,
// waits and media: the program with the reader on its first word and effects on, a run with an
// event queue, timers on a fake clock, a run scene, the block stacks and a test host.
#pragma once

#include <gtest/gtest.h>

#include "core/document.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "interpreter/blocks.h"
#include "interpreter/character.h"
#include "interpreter/conditions.h"
#include "interpreter/media_channels.h"
#include "interpreter/numbers.h"
#include "interpreter/operand_reader_impl.h"
#include "interpreter/run_scene.h"
#include "interpreter/step_loop.h"
#include "interpreter/switch_statement.h"
#include "interpreter/token_reader.h"
#include "interpreter/waits.h"
#include "language/evaluation_errors.h"
#include "language/operand_reader.h"
#include "core/token_state.h"
#include "runtime/event_queue.h"
#include "runtime/program_timers.h"
#include "runtime/variables.h"
#include "support/fake_clock.h"
#include "support/program_builder.h"
#include "support/scripted_host.h"
#include "support/test_run.h"

namespace tamrie {

class FlowFixture : public ::testing::Test {
public:
    FlowFixture()
    {
        RunFlags().RunActive = true;
        // Numbers in conditions, waits and case lines are read by the interpreter's own reader.
        InstallInterpreterOperandReader();
    }

    // Installs the program and puts the reader on its first word with effects on.
    void Load(const ProgramBuilder &program)
    {
        program.install();
        RunPos() = 0;
        RunItemsLeft() = ProgramBuffer().count;
        EvaluationErrors().EffectsEnabled = 1;
        FetchToken();
    }
    void Load(std::initializer_list<TIconCode> codes) { Load(ProgramBuilder().add(codes)); }

    tMessageQueue &queue() { return *EventQueueState().EventQueue; }
    // An event taken from the queue as the last event.
    void lastEvent(uint8_t type, int32_t value) { queue().SetLastEvent(TInputEvent{type, value}); }

    TCurrent<TDocument>::Scoped document_;
    TCurrent<TTokenState>::Scoped token_;
    TCurrent<TTokenReaderState>::Scoped reader_;
    TCurrent<TEvaluationErrors>::Scoped errors_;
    OperandReaderSlot::Scoped slot_{nullptr};
    TCurrent<TRunFlags>::Scoped flags_;
    TCurrent<TSwitchValueState>::Scoped switch_;
    TCurrent<TForLoopState>::Scoped forLoop_;
    TCurrent<TSceneState>::Scoped sceneRecord_;
    TCurrent<TRunSceneState>::Scoped scene_;
    TCurrent<TSettings>::Scoped settings_;
    test::FakeClock clock;
    test::ScriptedHost host;
    TScopedHost hostScope{host};
    test::TTestRun run_;
};

} // namespace tamrie
