// Whole runs of programs that call helpers with arguments and locals, and that take loop counts
// from variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/token_state.h"
#include "core/ui_text.h"
#include "interpreter/blocks.h"
#include "interpreter/kept_forms.h"
#include "interpreter/run_scene.h"
#include "interpreter/token_reader.h"
#include "support/program_builder.h"
#include "support/run_harness.h"

namespace tamrie {
namespace {

using test::TRunHarness;

constexpr TIconCode Global(int n) { return 203000 + n; }
constexpr TIconCode Local(int n) { return 204000 + n; }

TEST(HelperCalls, ArgumentsReachTheLocalsOfEveryCall)
{
    // helper 1 adds its local 1 (the argument) and local 2 (its own) to global 1.
    ProgramBuilder p;
    p.add({CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, Digit(5), ParenClose, EndOfLine});
    p.add({CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, Digit(7), ParenClose, EndOfLine});
    p.add({CmdCallHelper, Digit(2), EndOfLine});
    p.add({HelperHeader, Digit(1), EndOfLine});
    p.add({Local(2), AssignOp, Digit(1), Digit(0), EndOfLine});
    p.add({Global(1), PlusOp, AssignOp, Local(1), PlusOp, Local(2), EndOfLine});
    p.add({HelperHeader, Digit(2), EndOfLine});
    p.add({Global(2), AssignOp, Global(1), EndOfLine});
    TRunHarness h;
    h.start(p);
    h.run(1000);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(h.errorText(), "") << "at " << h.errorPos();
    EXPECT_EQ(h.number(Global(1)), 5 + 10 + 7 + 10);
    EXPECT_EQ(h.number(Global(2)), 32);
}

TEST(HelperCalls, EveryCallSeesItsLocalsAsNew)
{
    // helper 1 adds its locals to globals 1 to 3 before it sets them, and counts its calls in
    // global 4; it calls itself 70 levels deep, every level below the first giving local 1 a
    // number, and is called so five times. helper 2, whose locals are a parameter and a real,
    // adds the real to global 6 before it sets it.
    const TIconCode LocalReal = 207002, LocalText = 210002;
    ProgramBuilder p;
    p.add({Digit(5), BlockOpen, CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, Digit(7), Digit(0), ParenClose,
           EndOfLine, CmdCallHelper, Digit(2), ParenOpen, Local(1), AssignOp, Digit(3), ParenClose, BlockClose,
           EndOfLine, Global(5), AssignOp, Digit(1), EndOfLine});
    p.add({HelperHeader, Digit(1), EndOfLine});
    p.add({Global(1), PlusOp, AssignOp, Local(2), EndOfLine, 206003, PlusOp, AssignOp, LocalReal, EndOfLine});
    p.add({Global(3), PlusOp, AssignOp, StrLen, ParenOpen, LocalText, ParenClose, EndOfLine, Global(4), IncreaseOp,
           EndOfLine});
    p.add({Local(2), AssignOp, Digit(9), EndOfLine, LocalReal, AssignOp, Digit(2), EndOfLine, LocalText, AssignOp});
    p.literal("\"abc");
    p.add({EndOfLine, CmdIf, Local(1), CmdGreater, Digit(1), CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp,
           Local(1), MinusOp, Digit(1), ParenClose, EndOfLine});
    p.add({HelperHeader, Digit(2), EndOfLine, Global(6), PlusOp, AssignOp, LocalReal, EndOfLine, LocalReal, AssignOp,
           Local(1), EndOfLine});
    TRunHarness h;
    h.start(p);
    h.run(100000);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(h.errorText(), "") << "at " << h.errorPos();
    EXPECT_EQ(h.number(Global(4)), 5 * 70);
    EXPECT_EQ(h.number(Global(1)), 0);
    EXPECT_EQ(h.number(206003), 0);
    EXPECT_EQ(h.number(Global(3)), 0);
    EXPECT_EQ(h.number(Global(5)), 1);
    EXPECT_EQ(h.number(Global(6)), 0);
}

// A kept call leaves the reader on the helper's first word with that word as its token, where
// the reader reads the word in full (a text variable) as where it classifies it inline.
TEST(HelperCalls, ACallLeavesTheHelpersFirstWordAsTheToken)
{
    const TIconCode Text = 209001;
    ProgramBuilder p;
    p.add({Digit(5), BlockOpen, CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, Global(1), ParenClose, Text,
           PlusOp, AssignOp});
    p.literal("\"a");
    p.add({BlockClose, EndOfLine, Global(2), AssignOp, Digit(1), EndOfLine, HelperHeader, Digit(1)});
    const auto first = static_cast<int32_t>(p.codes().size());
    p.add({Text, PlusOp, AssignOp});
    p.literal("\"b");
    p.add({EndOfLine, Global(1), PlusOp, AssignOp, Local(1)});
    TRunHarness h;
    h.start(p, 0);
    int entered = 0;
    for (int i = 0; i < 2000 && h.running(); ++i) {
        h.slice();
        if (!h.running() || RunPos() != first)
            continue;
        // A slice that ended with the call.
        ++entered;
        const TTokenState left = TokenState();
        FetchToken();
        EXPECT_EQ(left.TokenCode, TokenState().TokenCode);
        EXPECT_EQ(left.TokenClass, TokenState().TokenClass);
    }
    EXPECT_GT(entered, 0);
    EXPECT_GT(KeptForms().rounds[static_cast<size_t>(TKeptKind::HelperCall)], 0u);
    EXPECT_EQ(h.errorText(), "") << "at " << h.errorPos();
}

// A helper's return leaves the reader on the caller's word behind the call with that word as its
// token, where the reader reads the word in full (a text variable) as where it classifies it
// inline, and where the frame gives its links back as where it gives nothing back.
TEST(HelperCalls, AReturnLeavesTheCallersWordAsTheToken)
{
    const TIconCode Text = 209001;
    struct Case {
        const char *name;
        std::vector<TIconCode> arguments;
        bool textBehind;
    };
    const std::vector<TIconCode> bound = {ParenOpen, Local(1), AssignOp, Global(3), ParenClose};
    const std::vector<TIconCode> linked = {ParenOpen, Local(1), Global(3), ParenClose};
    const std::vector<Case> cases = {
        {"a block end behind a bound argument", bound, false},
        {"a text statement behind a bound argument", bound, true},
        {"a block end behind a linked argument", linked, false},
        {"a text statement behind a linked argument", linked, true},
    };
    for (const Case &c : cases) {
        ProgramBuilder p;
        p.add({Global(3), AssignOp, Digit(4), EndOfLine, Digit(6), Digit(0), BlockOpen, CmdCallHelper, Digit(1)});
        for (const TIconCode code : c.arguments)
            p.add(code);
        const auto back = static_cast<int32_t>(p.codes().size());
        if (c.textBehind)
            p.add({Text, PlusOp, AssignOp}).literal("\"a");
        p.add({BlockClose, EndOfLine, Global(2), AssignOp, Digit(1), EndOfLine, HelperHeader, Digit(1), EndOfLine,
               Global(1), PlusOp, AssignOp, Local(1), EndOfLine});
        // Seven steps a round, whatever stands behind the call: the slices, of 30 steps each, end
        // at every step of a round in turn.
        if (!c.textBehind)
            p.add(EndOfLine);
        for (const bool kept : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (kept ? ", kept" : ", read each time"));
            TRunHarness h;
            h.start(p);
            KeptForms().on.fill(kept);
            int returned = 0;
            for (int i = 0; i < 2000 && h.running(); ++i) {
                h.slice();
                if (!h.running() || RunPos() != back)
                    continue;
                // A slice that ended with the return.
                ++returned;
                const TTokenState left = TokenState();
                FetchToken();
                EXPECT_EQ(left.TokenCode, TokenState().TokenCode);
                EXPECT_EQ(left.TokenClass, TokenState().TokenClass);
            }
            EXPECT_GT(returned, 0);
            EXPECT_EQ(h.errorText(), "") << "at " << h.errorPos();
            EXPECT_EQ(h.number(Global(1)), 60 * 4);
            EXPECT_EQ(h.number(Global(2)), 1);
        }
    }
}

TEST(HelperCalls, ACallPastTheCallDepthStopsTheRunAtTheCall)
{
    // helper 1 counts in global 1 and calls itself until the call stack is full, with its calls'
    // kept forms and without them.
    ProgramBuilder p;
    p.add({CmdCallHelper, Digit(1), EndOfLine, Global(2), AssignOp, Digit(1), EndOfLine, HelperHeader, Digit(1),
           EndOfLine, Global(1), IncreaseOp, EndOfLine});
    const int32_t innerCall = 13;
    p.add({CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, Local(1), PlusOp, Digit(1), ParenClose});
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "kept" : "read each time");
        TRunHarness h;
        h.start(p);
        KeptForms().on.fill(kept);
        h.run(100000);
        EXPECT_FALSE(h.running());
        EXPECT_EQ(h.errorText(), std::string(GetUiText(2132).view()));
        EXPECT_EQ(h.errorPos(), innerCall + 1);
        EXPECT_EQ(h.number(Global(1)), MaxCallDepth);
        EXPECT_EQ(h.number(Global(2)), 0);
        EXPECT_EQ(KeptForms().rounds[static_cast<size_t>(TKeptKind::HelperCall)] > 0, kept);
    }
}

TEST(HelperCalls, AHelperCalledForAValueReturnsWhatItsResultStatementAssigns)
{
    // helper 1 doubles its argument; helper 2 is the factorial of its argument and calls itself.
    const std::vector<TIconCode> doubling = {HelperHeader, Digit(1), EndOfLine,
                                             HelperResultInteger, AssignOp, Local(1), TimesOp, Digit(2), EndOfLine};
    const std::vector<TIconCode> factorial = {
        HelperHeader, Digit(2), EndOfLine,
        CmdIf, Local(1), CmdLess, Digit(2), HelperResultInteger, AssignOp, Digit(1), EndOfLine,
        CmdIf, Local(1), CmdGreater, Digit(1), HelperResultInteger, AssignOp, Local(1), TimesOp,
        HelperResultInteger, Digit(2), ParenOpen, Local(1), AssignOp, Local(1), MinusOp, Digit(1), ParenClose,
        EndOfLine};
    struct Case {
        const char *name;
        std::vector<TIconCode> call;
        double expected;
    };
    const std::vector<Case> cases = {
        {"a value", {HelperResultInteger, Digit(1), ParenOpen, Local(1), AssignOp, Digit(5), ParenClose}, 10},
        {"inside an expression",
         {Digit(3), PlusOp, HelperResultInteger, Digit(1), ParenOpen, Local(1), AssignOp, Digit(4), ParenClose},
         11},
        {"a helper that calls itself",
         {HelperResultInteger, Digit(2), ParenOpen, Local(1), AssignOp, Digit(5), ParenClose}, 120},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder p;
        p.add({Global(1), AssignOp});
        for (const std::vector<TIconCode> *part : {&c.call, &doubling, &factorial}) {
            if (part == &doubling)
                p.add({EndOfLine, Global(2), AssignOp, Digit(1), EndOfLine});
            for (const TIconCode code : *part)
                p.add(code);
        }
        TRunHarness h;
        h.start(p);
        h.run(1000);
        EXPECT_FALSE(h.running());
        EXPECT_EQ(h.errorText(), "") << "at " << h.errorPos();
        EXPECT_EQ(h.number(Global(1)), c.expected);
        EXPECT_EQ(h.number(Global(2)), 1);
    }
}

TEST(HelperCalls, ALocalOutsideAHelperStopsTheRun)
{
    ProgramBuilder p;
    p.add({Global(1), AssignOp, Local(1), EndOfLine});
    TRunHarness h;
    h.start(p);
    h.run(100);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(h.errorClass(), "ESyntaxError");
    // The message shown follows the error code; the error itself carries the general text.
    EXPECT_EQ(h.errorText(), std::string(GetUiText(2122).view()));
    EXPECT_EQ(h.errorPos(), 2);
}

TEST(LoopCounts, RepeatCountsAreReadFromVariablesAndExpressions)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
        int column; // the character starts in column 1
    };
    const std::vector<Case> cases = {
        {"a variable", ProgramBuilder().add({Global(1), AssignOp, Digit(3), EndOfLine, Global(1), TimesOp, CmdStep}),
         4},
        {"an expression in brackets",
         ProgramBuilder().add({Global(1), AssignOp, Digit(2), EndOfLine, ParenOpen, Global(1), PlusOp, Digit(2),
                               ParenClose, TimesOp, BlockOpen, CmdStep, BlockClose}),
         5},
        {"a count of zero",
         ProgramBuilder().add({Global(1), AssignOp, Digit(0), EndOfLine, Global(1), TimesOp, CmdStep, EndOfLine,
                               Global(2), AssignOp, Digit(1)}), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h;
        h.start(c.program);
        h.run(1000);
        EXPECT_FALSE(h.running());
        EXPECT_EQ(h.errorText(), "");
        EXPECT_EQ(RunSceneRecord().column, c.column);
    }
}

} // namespace
} // namespace tamrie
