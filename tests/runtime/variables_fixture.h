// A fresh run of the variable store for each test: the document, the token reader, the error
// flags, the number state, the call stack and the variables, with effects on, the run active
// and GlobalVariables made as the run start makes them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/run_flags.h"
#include "interpreter/blocks.h"
#include "interpreter/numbers.h"
#if __has_include("interpreter/operand_reader_impl.h")
#include "interpreter/operand_reader_impl.h"
#define TAMRIE_HAS_OPERAND_READER 1
#endif
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "language/operand_reader.h"
#include "core/token_state.h"
#include "runtime/event_queue.h"
#include "runtime/variables.h"
#include "support/program_builder.h"
#include "support/test_run.h"

namespace tamrie {

// Value icons of the global banks by slot.
inline TIconCode GlobalInt(int slot) { return 203000 + slot; }
inline TIconCode GlobalReal(int slot) { return 206000 + slot; }
inline TIconCode GlobalText(int slot) { return 209000 + slot; }
inline TIconCode LocalInt(int slot) { return 204000 + slot; }
inline TIconCode LocalReal(int slot) { return 207000 + slot; }
inline TIconCode LocalText(int slot) { return 210000 + slot; }
// Slots of the plain letters A, B, C, ... and of the compounds.
inline int Letter(char c) { return 31 + (c - 'A'); }
inline constexpr int SlotX = 136, SlotY = 137, Slotx = 138, Sloty = 139;
inline constexpr int SlotXY = 144, Slotxy = 145, Slotx1y1 = 146, SlotArea = 149;
inline constexpr int SlotList = 120, SlotArr1 = 121;

struct VariablesRunFixture : ::testing::Test {
    TCurrent<TDocument>::Scoped doc;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TTokenReaderState>::Scoped reader;
    TCurrent<TEvaluationErrors>::Scoped errors;
    TCurrent<TRunFlags>::Scoped flags;
    OperandReaderSlot::Scoped slot{nullptr};
    test::TTestRun run;

    VariablesRunFixture()
    {
        EvaluationErrors().EffectsEnabled = 1;
        RunFlags().RunActive = true;
#ifdef TAMRIE_HAS_OPERAND_READER
        InstallInterpreterOperandReader();
#endif
    }

    // The program becomes these words (a line end is added so that reading stops there) and
    // RunPos stands at `at`.
    void Install(ProgramBuilder b, int32_t at = 0)
    {
        b.add(EndOfLine);
        b.install();
        RunPos() = at;
        RunItemsLeft() = Document().Program.count - at;
        FetchToken();
    }
    void Install(std::initializer_list<TIconCode> codes, int32_t at = 0)
    {
        ProgramBuilder b;
        b.add(codes);
        Install(b, at);
    }

    TIntCell &Int(int slot) { return GlobalVariables()->ints[static_cast<size_t>(slot - 1)]; }
    TRealCell &Real(int slot) { return GlobalVariables()->reals[static_cast<size_t>(slot - 1)]; }
    TStringValue &Text(int slot) { return GlobalVariables()->texts[static_cast<size_t>(slot - 1)]; }
};

} // namespace tamrie
