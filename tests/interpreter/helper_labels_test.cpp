// The table of helper labels against the walk over the program it stands in for: the same
// helpers found, the same words and traces left, the same errors at the same places, whole runs
// that end as before; and a table that follows the program when it changes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/program_file.h"
#include "core/token_state.h"
#include "interpreter/blocks.h"
#include "interpreter/helper_labels.h"
#include "interpreter/run_errors.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "support/program_builder.h"
#include "support/run_harness.h"

namespace tamrie {
namespace {

using test::TRunHarness;

// Both give the code of a numbered variable: Global(2) is 203002 and Local(1) is 204001.
constexpr TIconCode Global(int n) { return 203000 + n; }
constexpr TIconCode Local(int n) { return 204000 + n; }

// What a search leaves: found or the error it raised, and the words and traces after it.
struct TSearch {
    // Stays false both when the search returns false and when it raises; only the error text tells
    // the two apart.
    bool found = false;
    // Type name and message of the error raised, empty when there was none. The type name's
    // spelling depends on the compiler, so it is only compared with that of another search in the
    // same process.
    std::string error;
    // Taken after one further FetchToken, so this is the place behind the word the search left to
    // be read, not the place where the search stopped.
    int32_t runPos = 0, itemsLeft = 0;
    TIconCode token = 0;
    int32_t scanPos = 0, errorCode = 0, trapped = 0;
    uint8_t selectionOnly = 0;
    // The defaulted comparison takes in each field, so a field added here joins the check by
    // itself, while the printing below has to be extended by hand.
    bool operator==(const TSearch &) const = default;
};

// GoogleTest finds this through the namespace of TSearch when an EXPECT_EQ fails; without it the
// failure would show raw bytes instead of the two outcomes.
std::ostream &operator<<(std::ostream &out, const TSearch &s)
{
    return out << (s.found ? "found" : "not found") << " '" << s.error << "' at " << s.runPos << " (" << s.itemsLeft
               << " left, token " << s.token << ", scan " << s.scanPos << ", errors " << s.errorCode << "/"
               << s.trapped << ")";
}

// Runs one search from a fixed state and records what it leaves. Everything compared later must be
// set or read here, or a difference between two searches could come from the search before and not
// from the table.
TSearch Search(const TCallLabel &call, bool tableOn)
{
    HelperLabelState().TableOn = tableOn;
    // The start values are the same for both ways of searching. An odd value such as 77 also shows
    // whether a field was written: if neither the search nor the fetch touches it, it comes back
    // as it was.
    RunPos() = 1;
    RunItemsLeft() = 3;
    TokenState().ScanPos = 77;
    // Error numbers a label's reading may set again.
    EvaluationErrors().ProgramErrorCode = 9;
    EvaluationErrors().TrappedErrorNumber = -3;
    TSearch s;
    try {
        s.found = FindCalledHelper(call);
    } catch (const EProgramError &e) {
        s.error = typeid(e).name() + std::string(" ") + e.message().str();
    }
    // Done after a raised error as well as after a find: a reader left one word off shows up as
    // another token. It stands outside the try, so an error raised by the fetch itself is not
    // recorded as the search's.
    FetchToken();
    s.runPos = RunPos();
    s.itemsLeft = RunItemsLeft();
    s.token = TokenState().TokenCode;
    s.scanPos = TokenState().ScanPos;
    s.errorCode = EvaluationErrors().ProgramErrorCode;
    s.trapped = EvaluationErrors().TrappedErrorNumber;
    s.selectionOnly = TokenReaderState().RunSelectionOnly;
    return s;
}

// The text is left as the default constructor makes it; TextLabel fills it in afterwards.
TCallLabel NumberLabel(TValueKind kind, double value)
{
    TCallLabel call;
    call.value.Kind = kind;
    call.value.Value = value;
    return call;
}

TCallLabel TextLabel(const std::string &text)
{
    TCallLabel call = NumberLabel(KindText, 0);
    call.text = ShortString(text);
    return call;
}

// Helper 1 adds 1 to global 1, helper 2 adds 10 to global 2.
ProgramBuilder &AddCountingHelpers(ProgramBuilder &p, std::initializer_list<TIconCode> label1,
                                   std::initializer_list<TIconCode> label2)
{
    // Each helper opens with a line end, so the program before it must not bring its own, and the
    // last line stays open: whoever adds more has to start with EndOfLine.
    p.add({EndOfLine, HelperHeader}).add(label1).add({EndOfLine, Global(1), PlusOp, AssignOp, Digit(1)});
    p.add({EndOfLine, HelperHeader}).add(label2).add({EndOfLine, Global(2), PlusOp, AssignOp, Digit(1), Digit(0)});
    return p;
}

// No expected results are written down: the walk's outcome is the measure, and the table has to
// match it in found state, error and each recorded field.
TEST(HelperLabels, TheTableFindsAndLeavesWhatTheWalkDoes)
{
    // A number too large for a real: a label the reader cannot read.
    const std::initializer_list<TIconCode> unreadable = {Digit(9), ExponentIcon, Digit(9), Digit(9), Digit(9)};
    struct Case {
        const char *name;
        ProgramBuilder program;
    };
    std::vector<Case> cases;
    {
        ProgramBuilder p;
        // Label 12 stands ahead of label 1, so a call of 1 that matched on the first digit alone
        // would stop at the wrong helper.
        p.add({CmdStep, EndOfLine, HelperHeader, Digit(1), Digit(2), EndOfLine, CmdStep});
        cases.push_back({"number labels", AddCountingHelpers(p, {Digit(1)}, {Digit(2)})});
    }
    {
        ProgramBuilder p;
        p.add({CmdStep, EndOfLine, HelperHeader}).literal("\"a").add({EndOfLine, CmdStep, EndOfLine, HelperHeader});
        p.literal("\"b").add({EndOfLine, CmdStep});
        cases.push_back({"text labels", p});
    }
    {
        // Reading a literal's number resets the trapped error number, as the walk's reading does.
        ProgramBuilder p;
        p.add({CmdStep, EndOfLine, HelperHeader}).literal("04").add({EndOfLine, CmdStep, EndOfLine, HelperHeader});
        p.literal("02").add({EndOfLine, CmdStep});
        cases.push_back({"number literal labels", p});
    }
    {
        ProgramBuilder p;
        p.add(CmdStep);
        cases.push_back({"a real label", AddCountingHelpers(p, {Digit(1), DecimalPointIcon, Digit(5)}, {Digit(2)})});
    }
    {
        ProgramBuilder p;
        p.add(CmdStep);
        // In program order the labels are 1, the unreadable one and 2, so the calls of 1 and 2 aim
        // at either side of the label that cannot be read.
        AddCountingHelpers(p, {Digit(1)}, unreadable).add({EndOfLine, HelperHeader, Digit(2), EndOfLine, CmdStep});
        cases.push_back({"an unreadable label after the first", p});
    }
    {
        ProgramBuilder p;
        p.add({CmdStep, EndOfLine, HelperHeader}).add(unreadable).add({EndOfLine, HelperHeader, Digit(1)});
        cases.push_back({"an unreadable label first", p});
    }
    {
        ProgramBuilder p;
        cases.push_back({"no labels", p.add({CmdStep, EndOfLine, CmdStep})});
    }
    // Every call is tried on every program, so most pairs are misses on purpose. 3 and "c" are
    // labels in none of them, and 2.0 asks with a real for what is written as the integer 2.
    const std::vector<std::pair<const char *, TCallLabel>> calls = {
        {"1", NumberLabel(KindInteger, 1)},     {"2", NumberLabel(KindInteger, 2)},
        {"12", NumberLabel(KindInteger, 12)},   {"4", NumberLabel(KindInteger, 4)},
        {"1.5", NumberLabel(KindReal, 1.5)},    {"2.0", NumberLabel(KindReal, 2.0)},
        {"3", NumberLabel(KindInteger, 3)},     {"\"a", TextLabel("a")},
        {"\"b", TextLabel("b")},               {"\"c", TextLabel("c")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h;
        h.start(c.program);
        // The second round repeats the calls without a new start, so it meets whatever the first
        // round left behind, including after searches that raised an error.
        for (int round = 0; round < 2; ++round) {
            for (const auto &[name, call] : calls) {
                SCOPED_TRACE(testing::Message() << "call " << name << ", round " << round);
                const TSearch walk = Search(call, false);
                EXPECT_EQ(Search(call, true), walk);
            }
        }
    }
}

// Here the expected globals and error are written out, and the walk and the table must each reach
// them in a whole run.
TEST(HelperLabels, RunsCallingHelpersEndAsBefore)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
        std::vector<double> globals;
        std::string error;
    };
    std::vector<Case> cases;
    {
        ProgramBuilder p;
        p.add({Digit(3), BlockOpen, CmdCallHelper, Digit(2), EndOfLine, CmdCallHelper, Digit(1), BlockClose});
        // Three rounds, each calling helper 2 and then helper 1: 3 times 1 in global 1 and 3 times
        // 10 in global 2.
        cases.push_back({"number labels, called in a loop", AddCountingHelpers(p, {Digit(1)}, {Digit(2)}), {3, 30, 0}, ""});
    }
    {
        ProgramBuilder p;
        p.add({CmdCallHelper}).literal("\"b").add({EndOfLine, CmdCallHelper}).literal("\"a");
        p.add({EndOfLine, HelperHeader}).literal("\"a").add({EndOfLine, Global(1), PlusOp, AssignOp, Digit(1)});
        p.add({EndOfLine, HelperHeader}).literal("\"b").add({EndOfLine, Global(2), PlusOp, AssignOp, Digit(1)});
        cases.push_back({"text labels", p, {1, 1, 0}, ""});
    }
    {
        ProgramBuilder p;
        p.add({CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, Digit(5), ParenClose, EndOfLine});
        p.add({HelperHeader, Digit(1), EndOfLine, Global(1), PlusOp, AssignOp, Local(1), EndOfLine});
        p.add({CmdIf, Local(1), CmdGreater, Digit(1), CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, Local(1),
               MinusOp, Digit(1), ParenClose});
        // The argument goes 5, 4, 3, 2, 1 and each level adds its own to global 1, which makes 15;
        // at 1 the condition fails and the calls end.
        cases.push_back({"a helper that calls itself", p, {15, 0, 0}, ""});
    }
    {
        ProgramBuilder p;
        p.add({Global(3), AssignOp, HelperResultInteger, Digit(2), ParenOpen, Local(1), AssignOp, Digit(4), ParenClose});
        p.add({EndOfLine, HelperHeader, Digit(1), EndOfLine, Global(1), AssignOp, Digit(1)});
        p.add({EndOfLine, HelperHeader, Digit(2), EndOfLine, HelperResultInteger, AssignOp, Local(1), TimesOp, Digit(3)});
        // 4 times 3 gives the 12 in global 3. Global 1 stays 0 because helper 1, though it stands
        // first, is never entered.
        cases.push_back({"a helper called for a value", p, {0, 0, 12}, ""});
    }
    {
        ProgramBuilder p;
        p.add({CmdCallHelper, Digit(1), EndOfLine, CmdCallHelper, Digit(3)});
        // The first call still counts, so global 1 is 1 when the call of 3 stops the run.
        cases.push_back({"no helper of the value", AddCountingHelpers(p, {Digit(1)}, {Digit(2)}), {1, 0, 0},
                         "ERuntimeError"});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool tableOn : {false, true}) {
            SCOPED_TRACE(tableOn ? "table" : "walk");
            TRunHarness h;
            h.start(c.program);
            HelperLabelState().TableOn = tableOn;
            h.run(1000);
            EXPECT_FALSE(h.running());
            EXPECT_EQ(h.errorClass(), c.error) << h.errorText();
            if (!c.error.empty()) {
                // Counted from 0, the first call, its label and the line end take 0 to 2, so 3 is
                // the second CmdCallHelper. Another failing case would need a position of its own.
                EXPECT_EQ(h.errorPos(), 3) << "the second call";
            }
            EXPECT_EQ(std::vector<double>({h.number(Global(1)), h.number(Global(2)), h.number(Global(3))}), c.globals);
        }
    }
}

TEST(HelperLabels, AnEditedProgramOrANewRunIsSearchedAgain)
{
    // Helper 1 adds 1 to global 1, helper 2 adds 10 to global 2; the loop calls helper 1.
    ProgramBuilder p;
    p.add({Digit(9), Digit(9), BlockOpen, CmdCallHelper, Digit(1), BlockClose});
    AddCountingHelpers(p, {Digit(1)}, {Digit(2)});
    const std::vector<TIconCode> &codes = p.codes();
    std::vector<int32_t> labels;
    // Keeps the index of the code behind each header, which is the label's single digit, so that
    // the swap below can overwrite it in place.
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == HelperHeader)
            labels.push_back(static_cast<int32_t>(i + 1));
    ASSERT_EQ(labels.size(), 2u);

    TRunHarness h;
    h.start(p);
    h.slice();
    const double before = h.number(Global(1));
    // The edit has to fall in the middle of the 99 calls: with none made there would be no earlier
    // search to outdate, and with all made nothing would be left to reach the new helper.
    ASSERT_GT(before, 0) << "the first calls have made the table";
    ASSERT_LT(before, 99);
    // The helpers swap their labels, as an edit would.
    ProgramBuffer()[labels[0]] = Digit(2);
    ProgramBuffer()[labels[1]] = Digit(1);
    // The codes were written straight into the buffer, so the change is announced here, before the
    // run goes on.
    SetProgramModified(true);
    h.run(1000);
    EXPECT_EQ(h.errorText(), "");
    // A call begun before the edit may still add its 1.
    EXPECT_GE(h.number(Global(1)), before);
    EXPECT_LE(h.number(Global(1)), before + 1);
    // Each of the 99 calls adds either 1 to global 1 or 10 to global 2. With 40 calls before the
    // edit, the end is 40 and 590, or 41 and 580 if one call was already under way.
    EXPECT_EQ(h.number(Global(1)) + h.number(Global(2)) / 10, 99) << "the calls after the edit reach the new helper 1";

    // A new run of another program with the same length: its own labels.
    ProgramBuilder other;
    other.add({Digit(9), Digit(9), BlockOpen, CmdCallHelper, Digit(1), BlockClose});
    AddCountingHelpers(other, {Digit(2)}, {Digit(1)});
    // With equal lengths, size alone cannot tell this program from the one built first.
    ASSERT_EQ(other.codes().size(), codes.size());
    h.start(other, 10);
    h.run(1000);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(h.number(Global(1)), 0);
    // All 99 calls add 10, and the sum only fits if global 2 starts again from 0 and keeps nothing
    // of the run before.
    EXPECT_EQ(h.number(Global(2)), 990);
}

} // namespace
} // namespace tamrie
