// A test that reads arguments from a small program with the interpreter's own reader: fresh
// document, token and error state, effects on, the reader standing on the first word.
#pragma once

#include <gtest/gtest.h>

#include "core/document.h"
#include "core/scene_file.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "core/token_state.h"
#include "platform/state.h"
#include "support/program_builder.h"

namespace tamrie::test {

class ArgumentsTest : public ::testing::Test {
protected:
    void SetUp() override { EvaluationErrors().EffectsEnabled = 1; }

    // Installs the program and puts the reader on its first word.
    void load(const ProgramBuilder &program)
    {
        program.install();
        RunPos() = 0;
        RunItemsLeft() = ProgramBuffer().count;
        FetchToken();
    }
    void scanMode() { EvaluationErrors().EffectsEnabled = 0; }
    TIconCode token() const { return TokenState().TokenCode; }

    TCurrent<TDocument>::Scoped document;
    TCurrent<TSceneState>::Scoped scene;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TTokenReaderState>::Scoped reader;
    TCurrent<TEvaluationErrors>::Scoped errors;
};

} // namespace tamrie::test
