// Whole runs of programs whose values come from the person at the run (the value box, the file
// dialog) or are formatted or rounded: each program computes a value into a variable.
#include "runtime/text_values_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document.h"
#include "core/icon_codes.h"
#include "interpreter/step_loop.h"
#include "interpreter/operands.h"
#include "interpreter/output_argument.h"
#include "interpreter/run_state.h"
#include "interpreter/value_box_entry.h"
#include "runtime/assignment.h"
#include "runtime/drawing_fonts.h"
#include "runtime/text_output.h"
#include "runtime/text_output_state.h"
#include "runtime/variables.h"
#include "support/run_harness.h"
#include "support/scripted_host.h"

namespace tamrie {
namespace {

// A variable code carries its bank in the thousands and a one-based number in the last three
// digits, so 209001 is the first text variable and 209002 the second.
constexpr TIconCode IntA = 203001;
constexpr TIconCode RealA = 206001;
constexpr TIconCode TextA = 209001;

// A value box that is answered with the texts given, one a box.
class TAnsweringValueBox : public TNoValueEntryBox {
public:
    // Answers are taken from the front, one for each box. Once the list is empty Execute returns
    // false and leaves the result as it came.
    std::vector<std::string> answers;
    std::vector<TValueEntryRequest> asked;
    bool Execute(const TValueEntryRequest &request, TValueEntryResult &result) override
    {
        // The request is noted before the answers are looked at, so a box that gets no answer is
        // counted too.
        asked.push_back(request);
        if (answers.empty())
            return false;
        result.Text = answers.front();
        answers.erase(answers.begin());
        return true;
    }
};

// Fixture that runs a program under a document, an operand state, a value box and a host of its
// own. The members are built in the order written and taken down in reverse, so the box and the
// host must stand before the slots that refer to them, and the harness comes last, when everything
// is installed.
class ValueRuns : public ::testing::Test {
protected:
    void SetUp() override { InstallOutputFormats(); }
    void TearDown() override
    {
        // The formats installed in SetUp sit in a slot outside the fixture, so they must be taken
        // out here or they would stay for the next test.
        OutputFormatsSlot::install(nullptr);
    }
    void run(const ProgramBuilder &p)
    {
        // Besides running the program this checks that no run error came up. A test that expects
        // an error calls start and run on the harness itself.
        h.start(p);
        h.run(1000);
        EXPECT_EQ(h.errorText(), "");
    }
    // Code 209002 gives 2 after the remainder and index 1 in the bank. A code whose last three
    // digits are zero would index before the array.
    std::string text(TIconCode code) const { return GlobalVariables()->texts[static_cast<size_t>(code % 1000 - 1)].chars; }

    TCurrent<TDocument>::Scoped document;
    TCurrent<TOperandState>::Scoped rounding;
    TAnsweringValueBox box;
    ValueEntrySlot::Scoped boxSlot{box};
    test::ScriptedHost host;
    TScopedHost hostScope{host};
    test::TRunHarness h;
};

TEST_F(ValueRuns, TheTypedTextOfTheValueBoxAsAText)
{
    box.answers = {"Ala ma kota", "12"};
    // T := input as text ("?"), then N := input.
    run(ProgramBuilder()
            .add({TextA, AssignOp, CmdKbdInput, Num2Str, ParenOpen})
            .literal("\"?")
            .add({ParenClose, EndOfLine, IntA, AssignOp, CmdKbdInput}));
    EXPECT_EQ(text(TextA), "Ala ma kota");
    // The second box gives the text "12", which becomes the number 12 because the target is an
    // integer variable.
    EXPECT_EQ(h.number(IntA), 12);
    ASSERT_EQ(box.asked.size(), 2u);
    // The argument in the parentheses arrives as the text the box starts with, not as its answer.
    EXPECT_EQ(box.asked[0].InitialText.str(), "?");
}

TEST_F(ValueRuns, TheFileDialogGivesTheChosenNameOrNothing)
{
    // The answers are queued in the order of the dialogs: a name for the first one, a cancel for
    // the second.
    host.answerFile("/tmp/wybrany.txt").cancelFile();
    // T := input file ("", "*.txt"); U := input file
    run(ProgramBuilder()
            .add({TextA, AssignOp, CmdKbdInput, Files, ParenOpen, CommaSeparator})
            .literal("\"*.txt")
            .add({ParenClose, EndOfLine, 209002, AssignOp})
            .literal("\"x")
            .add({EndOfLine, 209002, AssignOp, CmdKbdInput, Files}));
    EXPECT_EQ(text(TextA), "/tmp/wybrany.txt");
    // The program puts "x" into this variable before the second dialog, so an empty text shows
    // that a cancelled dialog assigns an empty value rather than skipping the assignment.
    EXPECT_EQ(text(209002), "");
    ASSERT_EQ(host.asked().size(), 2u);
    // A bare pattern describes itself; without one every file is offered.
    EXPECT_EQ(host.asked()[0].file.Filter, "*.txt|*.txt");
    EXPECT_EQ(host.asked()[1].file.Filter, "Wszystkie pliki|*.*");
    for (const auto &asked : host.asked())
        EXPECT_EQ(asked.file.Title, "Nazwa pliku");
}

TEST_F(ValueRuns, AFileDialogArgumentListMustBeClosed)
{
    // The error message is itself a question to the host, so it needs an answer queued before the
    // run starts.
    host.answer(TMsgAnswer::Ok); // the run error's message
    h.start(ProgramBuilder().add({TextA, AssignOp, CmdKbdInput, Files, ParenOpen}).literal("\"x").add(EndOfLine));
    h.run(1000);
    EXPECT_EQ(h.errorClass(), "ESyntaxError");
    // The open argument list must be found before the dialog is shown, so no question of the file
    // sort may have reached the host.
    for (const auto &asked : host.asked())
        EXPECT_NE(asked.what, "file");
}

TEST_F(ValueRuns, NumbersAsTextsWithAndWithoutAFormat)
{
    // T := Num2Str 42 Format + 5 number (a field of five); U := Num2Str 7
    run(ProgramBuilder()
            .add({TextA, AssignOp, Num2Str, Digit(4), Digit(2), Format, PlusOp, Digit(5), NumberOfObject, EndOfLine})
            .add({209002, AssignOp, Num2Str, Digit(7)}));
    // The number takes two of the five places and is set to the right, which leaves three blanks
    // before it.
    EXPECT_EQ(text(TextA), "   42");
    EXPECT_EQ(text(209002), "7");
}

TEST_F(ValueRuns, TheCodeOfATextsFirstCharacter)
{
    // A := code "Bc"; B := code ("c")
    run(ProgramBuilder()
            .add({IntA, AssignOp, KbdCharCode})
            .literal("\"Bc")
            .add({EndOfLine, 203002, AssignOp, KbdCharCode, ParenOpen})
            .literal("\"c")
            .add(ParenClose));
    // The rest of the text does not count: "Bc" gives the code of 'B', with parentheses or
    // without.
    EXPECT_EQ(h.number(IntA), 'B');
    EXPECT_EQ(h.number(203002), 'c');
}

TEST_F(ValueRuns, RoundingToSignificantDigits)
{
    // A := real(10, 3) (three significant digits from now on); X := real(4, 3.14159);
    // Y := real(4, 12345)
    run(ProgramBuilder()
            .add({IntA, AssignOp, FceFunctionSet, ParenOpen, Digit(1), Digit(0), CommaSeparator, Digit(3), ParenClose,
                  EndOfLine})
            .add({RealA, AssignOp, FceFunctionSet, ParenOpen, Digit(4), CommaSeparator, Digit(3), DecimalPointIcon,
                  Digit(1), Digit(4), Digit(1), Digit(5), Digit(9), ParenClose, EndOfLine})
            .add({206002, AssignOp, FceFunctionSet, ParenOpen, Digit(4), CommaSeparator})
            .number(12345)
            .add(ParenClose));
    // The call that sets the precision returns the one in force until then, and 0 is what a fresh
    // state holds.
    EXPECT_EQ(h.number(IntA), 0) << "the precision before";
    EXPECT_DOUBLE_EQ(h.number(RealA), 3.14);
    // Three significant digits are counted from the first digit, not from the decimal point:
    // 3.14159 becomes 3.14 and 12345 becomes 12300.
    EXPECT_DOUBLE_EQ(h.number(206002), 12300);
}

TEST_F(ValueRuns, AFontAfterTheOutputCursorSetsLaterOutputsAsTheFontStatementDoes)
{
    h.start(ProgramBuilder().add(EndOfLine));
    h.run(1000);
    // The background in force after an empty program is the base the font statement is compared
    // with.
    const int32_t before = TextOutputState().OutputStyleDefaults.background;
    h.start(ProgramBuilder().add({OTFont, BackPaletteColour, Digit(9)}));
    h.run(1000);
    const int32_t byStatement = TextOutputState().OutputStyleDefaults.background;
    // If the font statement left the background as it was, the comparison at the end would prove
    // nothing, so the test stops here.
    ASSERT_NE(byStatement, before);
    // output cursor, font with background 9
    h.start(ProgramBuilder().add({OutText, OTFont, BackPaletteColour, Digit(9)}));
    h.run(1000);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(TextOutputState().OutputStyleDefaults.background, byStatement);
}

} // namespace
} // namespace tamrie
