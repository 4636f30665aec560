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

namespace tamrie {
namespace {

constexpr TIconCode FileIcon = 200116;
constexpr TIconCode CompareEqual = 200082;
constexpr TIconCode FreezeIcon = 200140;
constexpr TIconCode ScreenIcon = 200029;
constexpr TIconCode PlusIcon = 200042;
constexpr TIconCode Step = 200001;

class FileSelection : public test::NumberArgumentsTest {
protected:
    void SetUp() override
    {
        NumberArgumentsTest::SetUp();
        InitVariablesRunState();
    }
    void TearDown() override { FreeVariablesRunState(); }
    ProgramBuilder selection(std::initializer_list<TIconCode> rest)
    {
        ProgramBuilder p;
        p.add(CompareEqual);
        for (TIconCode code : rest)
            p.add(code);
        return p;
    }

    TCurrent<TVariablesState>::Scoped variables;
    TCurrent<TFileArgumentState>::Scoped fileArguments;
    TCurrent<TRunFlags>::Scoped flags;
    TCurrent<TRunState>::Scoped runState;
    TCurrent<TDataFileState>::Scoped files;
    TCurrent<TRecordPosCacheState>::Scoped cache;
};

TEST_F(FileSelection, SelectCurrentFile_MakesTheNamedSlotCurrent)
{
    struct Case {
        const char *what;
        std::initializer_list<TIconCode> program;
        int32_t current;
        int32_t endPos;
    } cases[] = {
        {"a number", {Digit(3), Step}, 2, 2},
        {"the file icon and a number", {FileIcon, Digit(5), Step}, 4, 3},
        {"a minus sign chooses the file all the same", {MinusOp, Digit(2), Step}, 1, 3},
        {"no number keeps the current file", {Step}, 6, 1},
        {"0 is the current file", {Digit(0), Step}, 6, 2},
    };
    for (const Case &c : cases) {
        FileArgumentState().CurrentFileNumber = 6;
        load(selection(c.program));
        SelectCurrentFile();
        EXPECT_EQ(FileArgumentState().CurrentFileNumber, c.current) << c.what;
        EXPECT_EQ(RunPos(), c.endPos) << c.what;
    }
}

TEST_F(FileSelection, SelectCurrentFile_NamedFileIsRememberedForNumber201)
{
    load(ProgramBuilder().add(CompareEqual).literal("\"wyniki.txt").add(Step));
    SelectCurrentFile();
    EXPECT_EQ(FileArgumentState().CurrentFileNumber, NamedFileSlot);
    EXPECT_EQ(FileArgumentState().RememberedFileEntry.str(), "wyniki.txt");

    // Another name replaces the named file; 201 brings the remembered one back.
    load(ProgramBuilder().add(FileIcon).literal("\"inny.txt").add(Step));
    ReadFileSlotArgument();
    load(ProgramBuilder().number(201).add(Step));
    EXPECT_EQ(ReadFileSlotArgument(), NamedFileSlot);
    ASSERT_TRUE(RunState().NamedFileEntry.has_value());
    EXPECT_EQ(RunState().NamedFileEntry->str(), "wyniki.txt");
}

TEST_F(FileSelection, SelectCurrentFile_FreezeAndScreenSwitchTheQuestions)
{
    struct Case {
        std::initializer_list<TIconCode> program;
        bool before, after;
    } cases[] = {
        {{FreezeIcon, Step}, false, true},
        {{FreezeIcon, Digit(1), Step}, false, true},
        {{FreezeIcon, Digit(0), Step}, true, false},
        {{ScreenIcon, Step}, true, false},
    };
    for (const Case &c : cases) {
        RunFlags().NoFileConfirm = c.before;
        FileArgumentState().CurrentFileNumber = 3;
        load(selection(c.program));
        SelectCurrentFile();
        EXPECT_EQ(RunFlags().NoFileConfirm, c.after);
        EXPECT_EQ(FileArgumentState().CurrentFileNumber, 3) << "the current file stays";
        EXPECT_EQ(TokenState().TokenCode, Step);
    }
}

TEST_F(FileSelection, SelectCurrentFile_NumberPastTheNamedFileIsTheFileNumberError)
{
    load(selection({}).number(202).add(Step));
    EvaluationErrors().ProgramErrorCode = 0;
    EXPECT_THROW(SelectCurrentFile(), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 10);
    EXPECT_EQ(FileArgumentState().CurrentFileNumber, 0);
}

TEST_F(FileSelection, SelectCurrentFile_ScanModeOnlyMovesOverTheArguments)
{
    scanMode();
    load(selection({FreezeIcon, Digit(1), Step}));
    SelectCurrentFile();
    EXPECT_FALSE(RunFlags().NoFileConfirm);
    EXPECT_EQ(RunPos(), 3);
    load(ProgramBuilder().add(CompareEqual).literal("\"x.txt").add(Step));
    SelectCurrentFile();
    EXPECT_EQ(FileArgumentState().CurrentFileNumber, 0);
    EXPECT_TRUE(FileArgumentState().RememberedFileEntry.empty());
    EXPECT_EQ(TokenState().TokenCode, Step);
}

TEST_F(FileSelection, FileSizeAssignment_IsRefusedOnceTheValueIsRead)
{
    struct Case {
        const char *what;
        std::initializer_list<TIconCode> program;
    } cases[] = {
        {"assign", {AssignIcon, Digit(5), Step}},
        {"a file number and increase", {Digit(3), IncreaseIcon, Digit(1), Step}},
        {"plus and assign", {PlusIcon, AssignIcon, Digit(1), Step}},
        {"decrease", {DecreaseIcon, Digit(2), Step}},
    };
    for (const Case &c : cases) {
        ProgramBuilder p;
        for (TIconCode code : c.program)
            p.add(code);
        load(p);
        try {
            FileSizeAssignment(200119);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ESyntaxError &e) {
            EXPECT_EQ(e.message(), GetUiText(2120)) << c.what;
        }
        EXPECT_EQ(TokenState().TokenCode, Step) << c.what << ": the value was read";
    }
}

TEST_F(FileSelection, FileSizeAssignment_WithoutAnAssignmentIsAnotherStatement)
{
    for (std::initializer_list<TIconCode> program :
         {std::initializer_list<TIconCode>{Step}, {Digit(3), Step}, {Digit(3), CompareEqual, Digit(4), Step}}) {
        ProgramBuilder p;
        for (TIconCode code : program)
            p.add(code);
        load(p);
        EXPECT_FALSE(FileSizeAssignment(200121));
        EXPECT_EQ(RunPos(), 0);
        EXPECT_EQ(RunItemsLeft(), static_cast<int32_t>(program.size()));
        EXPECT_EQ(EvaluationErrors().EffectsEnabled, 1);
    }
}

TEST_F(FileSelection, FileSizeAssignment_FileNumberOutOfRangeIsTheFileNumberError)
{
    load(ProgramBuilder().number(250).add({AssignIcon, Digit(1), Step}));
    EvaluationErrors().ProgramErrorCode = 0;
    EXPECT_THROW(FileSizeAssignment(200119), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 10);
}

} // namespace
} // namespace tamrie
