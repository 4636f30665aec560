/*
 * Tests how a program statement picks a data file and how an attempt to assign a file's size is
 * turned down. A test builds a token sequence, loads it, calls one interpreter function, then
 * checks the result together with where reading stopped. Much of that outcome sits in shared state
 * reached through accessors such as FileArgumentState() and RunFlags(), so tests set the fields
 * they depend on before the call. File numbers in programs count from 1, while the stored slots
 * count from 0.
 */
#include "core/command_codes.h"
#include "interpreter/file_selection.h"

#include <gtest/gtest.h>

#include "core/run_flags.h"
#include "core/ui_text.h"
#include "interpreter/file_arguments.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "runtime/assignment.h"
#include "runtime/data_file_services.h"
#include "runtime/data_files.h"
#include "runtime/variables.h"
#include "support/arguments_number_fixture.h"
#include "support/test_run.h"

namespace tamrie {
namespace {

class FileSelection : public test::NumberArgumentsTest {
protected:
    // Puts CmdEqual in front of the given codes. It adds no closing CmdStep, so callers either
    // list it themselves or chain more tokens first, as the 202 case does.
    ProgramBuilder selection(std::initializer_list<TIconCode> rest)
    {
        ProgramBuilder p;
        p.add(CmdEqual);
        for (TIconCode code : rest)
            p.add(code);
        return p;
    }

    // GoogleTest constructs a new fixture for every test, so both members are created afresh;
    // flags is built before run and destroyed after it.
    TCurrent<TRunFlags>::Scoped flags;
    test::TTestRun run;
};

TEST_F(FileSelection, SelectCurrentFile_MakesTheNamedSlotCurrent)
{
    struct Case {
        const char *what;
        // An initializer_list only refers to its codes. They live as long as the cases array, so a
        // Case copied out of it must not outlast it.
        std::initializer_list<TIconCode> program;
        int32_t current;
        // Index of the CmdStep where reading must stop. With CmdEqual at 0, Files at 1 and the
        // digit at 2, it is 3.
        int32_t endPos;
    } cases[] = {
        {"a number", {Digit(3), CmdStep}, 2, 2},
        {"the file icon and a number", {Files, Digit(5), CmdStep}, 4, 3},
        {"a minus sign chooses the file all the same", {MinusOp, Digit(2), CmdStep}, 1, 3},
        {"no number keeps the current file", {CmdStep}, 6, 1},
        {"0 is the current file", {Digit(0), CmdStep}, 6, 2},
    };
    for (const Case &c : cases) {
        // Slot 6 matches no number used in the cases, so a result of 6 proves the slot was kept;
        // Digit(3) must give 2.
        FileArgumentState().CurrentFileNumber = 6;
        load(selection(c.program));
        SelectCurrentFile();
        EXPECT_EQ(FileArgumentState().CurrentFileNumber, c.current) << c.what;
        EXPECT_EQ(RunPos(), c.endPos) << c.what;
    }
}

TEST_F(FileSelection, SelectCurrentFile_NamedFileIsRememberedForNumber201)
{
    load(ProgramBuilder().add(CmdEqual).literal("\"wyniki.txt").add(CmdStep));
    SelectCurrentFile();
    EXPECT_EQ(FileArgumentState().CurrentFileNumber, NamedFileSlot);
    // The literal's leading quote mark is not part of the remembered name.
    EXPECT_EQ(FileArgumentState().RememberedFileEntry.str(), "wyniki.txt");

    // Another name replaces the named file; 201 brings the remembered one back.
    load(ProgramBuilder().add(Files).literal("\"inny.txt").add(CmdStep));
    ReadFileSlotArgument();
    load(ProgramBuilder().number(201).add(CmdStep));
    EXPECT_EQ(ReadFileSlotArgument(), NamedFileSlot);
    ASSERT_TRUE(RunState().NamedFileEntry.has_value());
    EXPECT_EQ(RunState().NamedFileEntry->str(), "wyniki.txt");
}

TEST_F(FileSelection, SelectCurrentFile_FreezeAndScreenSwitchTheQuestions)
{
    struct Case {
        std::initializer_list<TIconCode> program;
        // The two values always differ, so a call that leaves the flag alone fails the case.
        bool before, after;
    } cases[] = {
        {{Freeze, CmdStep}, false, true},
        {{Freeze, Digit(1), CmdStep}, false, true},
        {{Freeze, Digit(0), CmdStep}, true, false},
        {{Screen, CmdStep}, true, false},
    };
    for (const Case &c : cases) {
        RunFlags().NoFileConfirm = c.before;
        FileArgumentState().CurrentFileNumber = 3;
        load(selection(c.program));
        SelectCurrentFile();
        EXPECT_EQ(RunFlags().NoFileConfirm, c.after);
        // In these cases the digit after Freeze is an on/off value, not a file number: Digit(1)
        // would otherwise have selected slot 0.
        EXPECT_EQ(FileArgumentState().CurrentFileNumber, 3) << "the current file stays";
        EXPECT_EQ(TokenState().TokenCode, CmdStep);
    }
}

TEST_F(FileSelection, SelectCurrentFile_NumberPastTheNamedFileIsTheFileNumberError)
{
    load(selection({}).number(202).add(CmdStep));
    // Cleared first so that the 10 checked below can only come from this call.
    EvaluationErrors().ProgramErrorCode = 0;
    EXPECT_THROW(SelectCurrentFile(), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 10);
    EXPECT_EQ(FileArgumentState().CurrentFileNumber, 0);
}

TEST_F(FileSelection, SelectCurrentFile_ScanModeOnlyMovesOverTheArguments)
{
    scanMode();
    load(selection({Freeze, Digit(1), CmdStep}));
    SelectCurrentFile();
    // Outside scan mode, Freeze with 1 turns this flag on; here the tokens are passed over without
    // that effect.
    EXPECT_FALSE(RunFlags().NoFileConfirm);
    EXPECT_EQ(RunPos(), 3);
    load(ProgramBuilder().add(CmdEqual).literal("\"x.txt").add(CmdStep));
    SelectCurrentFile();
    EXPECT_EQ(FileArgumentState().CurrentFileNumber, 0);
    EXPECT_TRUE(FileArgumentState().RememberedFileEntry.empty());
    EXPECT_EQ(TokenState().TokenCode, CmdStep);
}

TEST_F(FileSelection, FileSizeAssignment_IsRefusedOnceTheValueIsRead)
{
    struct Case {
        const char *what;
        std::initializer_list<TIconCode> program;
    } cases[] = {
        {"assign", {AssignOp, Digit(5), CmdStep}},
        {"a file number and increase", {Digit(3), IncreaseOp, Digit(1), CmdStep}},
        {"plus and assign", {PlusOp, AssignOp, Digit(1), CmdStep}},
        {"decrease", {DecreaseOp, Digit(2), CmdStep}},
    };
    for (const Case &c : cases) {
        ProgramBuilder p;
        for (TIconCode code : c.program)
            p.add(code);
        load(p);
        try {
            FileSizeAssignment(FileLength);
            // ADD_FAILURE is non-fatal, so the token check below and the remaining cases still
            // run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ESyntaxError &e) {
            EXPECT_EQ(e.message(), GetUiText(2120)) << c.what;
        }
        // The refusal comes after the whole value is consumed, leaving the reader on the closing
        // CmdStep rather than in the middle of the expression.
        EXPECT_EQ(TokenState().TokenCode, CmdStep) << c.what << ": the value was read";
    }
}

TEST_F(FileSelection, FileSizeAssignment_WithoutAnAssignmentIsAnotherStatement)
{
    for (std::initializer_list<TIconCode> program :
         {std::initializer_list<TIconCode>{CmdStep}, {Digit(3), CmdStep}, {Digit(3), CmdEqual, Digit(4), CmdStep}}) {
        ProgramBuilder p;
        for (TIconCode code : program)
            p.add(code);
        load(p);
        EXPECT_FALSE(FileSizeAssignment(FileCount));
        // A false result must leave the program unread: position 0, the full item count and
        // effects enabled, so the caller can try the same tokens as another statement.
        EXPECT_EQ(RunPos(), 0);
        EXPECT_EQ(RunItemsLeft(), static_cast<int32_t>(program.size()));
        EXPECT_EQ(EvaluationErrors().EffectsEnabled, 1);
    }
}

TEST_F(FileSelection, FileSizeAssignment_FileNumberOutOfRangeIsTheFileNumberError)
{
    load(ProgramBuilder().number(250).add({AssignOp, Digit(1), CmdStep}));
    EvaluationErrors().ProgramErrorCode = 0;
    EXPECT_THROW(FileSizeAssignment(FileLength), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 10);
}

} // namespace
} // namespace tamrie
