// A fresh interpreter around a program built from icon codes, for the tests of number reading:
// the program, the reader at its first word with effects on, and a fresh run (global variables,
// an event queue, ...) with its own run scene.
#pragma once

#include <gtest/gtest.h>

#include "core/document.h"
#include "interpreter/blocks.h"
#include "interpreter/numbers.h"
#include "interpreter/operand_reader_impl.h"
#include "interpreter/operands.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "core/token_state.h"
#include "runtime/event_queue.h"
#include "runtime/variables.h"
#include "support/program_builder.h"
#include "support/test_run.h"

namespace tamrie {

// Global variable icons: integer slot n, real slot n.
inline TIconCode IntVar(int n) { return 203000 + n; }
inline TIconCode RealVar(int n) { return 206000 + n; }

class NumbersFixture : public ::testing::Test {
protected:
    void SetUp() override { InstallInterpreterOperandReader(); }

    // Installs the program and puts the reader on its first word with effects on.
    void Load(const ProgramBuilder &program)
    {
        program.install();
        RunPos() = 0;
        RunItemsLeft() = ProgramBuffer().count;
        EvaluationErrors().EffectsEnabled = 1;
        FetchToken();
    }

    void SetInt(int slot, int32_t v) { GlobalVariables()->ints[static_cast<size_t>(slot - 1)].value = v; }
    void SetReal(int slot, double v) { GlobalVariables()->reals[static_cast<size_t>(slot - 1)].value = v; }

    TCurrent<TDocument>::Scoped document_;
    TCurrent<TTokenState>::Scoped token_;
    TCurrent<TTokenReaderState>::Scoped reader_;
    TCurrent<TEvaluationErrors>::Scoped errors_;
    TCurrent<TOperandState>::Scoped operands_;
    OperandReaderSlot::Scoped slot_{nullptr};
    TCurrent<TRunSceneState>::Scoped scene_;
    test::TTestRun run_;
};

} // namespace tamrie
