// A fresh document, token state, error flags and depth budget for each language test, with the
// operand-reader double installed and a program put in place from its icon codes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "language/operand_reader.h"
#include "language/stack_guard.h"
#include "core/token_state.h"
#include "operand_reader_double.h"
#include "platform/codepage.h"
#include "support/program_builder.h"

namespace tamrie {

// The text as UTF-8, to compare with the Polish texts written in the tests.
inline std::string Utf8(const ShortString &text) { return ToQString(text).toStdString(); }

struct LanguageFixture : ::testing::Test {
    TCurrent<TDocument>::Scoped doc;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TEvaluationErrors>::Scoped errors;
    OperandReaderSlot::Scoped slot{nullptr};
    TCurrent<TStackBudget>::Scoped budget;
    TCurrent<TTokenReaderState>::Scoped runReader;
    OperandReaderDouble reader;

    LanguageFixture() { OperandReaderSlot::install(&reader); }

    // The program becomes exactly these words; scanning starts at `at` with no faulty icon.
    void Install(const std::vector<TIconCode> &codes, int32_t at = 0)
    {
        ProgramBuilder b;
        for (TIconCode c : codes)
            b.add(c);
        b.install();
        TokenState().ScanPos = at;
        TokenState().FirstBadPos = -1;
    }
};

} // namespace tamrie
