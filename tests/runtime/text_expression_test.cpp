/*
 * Checks how icon programs that yield text are evaluated, assigned and recognised. Most tests
 * build a program with ProgramBuilder, install it in the fixture and then call one evaluator
 * directly, which reads the words from there. Results come back in a TStringValue or in the text
 * variables reached through Text, while error numbers are read from EvaluationErrors. Table tests
 * install a new program for each row, so a row does not depend on where the row before it stopped
 * reading. Positions in texts count from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_codes.h"
#include "interpreter/run_errors.h"
#include "runtime/assignment.h"
#include "runtime/text_values.h"
#include "support/test_run.h"
#include "variables_fixture.h"

namespace tamrie {
namespace {

using Fixture = VariablesRunFixture;

const int A = Letter('A');
const int B = Letter('B');

// Evaluates the program as one text expression from its first word. It hands back the characters
// alone, so tests that need the thrown error or its number call EvalStringExpression themselves.
std::string Eval(Fixture &f, ProgramBuilder b)
{
    f.Install(b);
    TStringValue v;
    EvalStringExpression(v, false, false, false);
    return v.chars;
}

TEST_F(Fixture, TextExpression_TermsJoin_Table)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
        std::string expected;
    };
    std::vector<Case> cases;
    // The quote that opens a literal marks it as text and is not part of the value, so this one
    // yields three characters.
    cases.push_back({"one literal", ProgramBuilder().literal("\"abc"), "abc"});
    cases.push_back({"plus", ProgramBuilder().literal("\"ab").add(PlusOp).literal("\"cd"), "abcd"});
    cases.push_back({"side by side", ProgramBuilder().literal("\"ab").literal("\"cd"), "abcd"});
    // Without a bracket the operator covers the whole joined text after it: ab plus c gives ABC,
    // not ABc.
    cases.push_back({"upper case takes the rest",
                     ProgramBuilder().add(StrToUpper).literal("\"ab").add(PlusOp).literal("\"c"), "ABC"});
    cases.push_back({"upper case of a bracket",
                     ProgramBuilder().add({StrToUpper, ParenOpen}).literal("\"ab").literal("\"c").add(ParenClose),
                     "ABC"});
    cases.push_back({"lower case", ProgramBuilder().add(StrToLower).literal("\"AbC"), "abc"});
    // 321 is 256 + 65, and the result is the character with code 65, which is A.
    cases.push_back({"key character 321", ProgramBuilder().add(KbdChar).number(321), "A"});
    // The negative code is written as the subtraction 0 - 65, and it gives the same character as
    // 65 would.
    cases.push_back({"key character -65", ProgramBuilder().add({KbdCode2Char, Digit(0), MinusOp}).number(65), "A"});
    cases.push_back({"code 0 is empty", ProgramBuilder().add(KbdCode2Char).number(0), ""});
    // A digit cannot continue a text, so evaluation ends before it without an error and keeps ab.
    cases.push_back({"a number ends the expression", ProgramBuilder().literal("\"ab").add(Digit(1)), "ab"});
    for (Case &c : cases)
        EXPECT_EQ(Eval(*this, c.program), c.expected) << c.name;
}

TEST_F(Fixture, TextExpression_Indexing_Table)
{
    // The index picks characters of ABCDE. An interval whose ends are swapped reads backwards, so
    // 4 to 2 gives DCB, and one without an end runs to the last character, so 3 onwards gives CDE.
    // Position 0 names no character and yields an empty text instead of an error.
    struct Case {
        std::vector<TIconCode> index;
        std::string expected;
    } cases[] = {
        {{Digit(2)}, "B"},
        {{Digit(2), CmdInterval, Digit(4)}, "BCD"},
        {{Digit(4), CmdInterval, Digit(2)}, "DCB"},
        {{Digit(1), CommaSeparator, Digit(5)}, "AE"},
        {{Digit(0)}, ""},
        {{Digit(3), CmdInterval}, "CDE"},
    };
    for (const Case &c : cases) {
        ProgramBuilder b;
        b.literal("\"ABCDE").add(IndexOpen);
        for (TIconCode code : c.index)
            b.add(code);
        b.add(IndexClose);
        EXPECT_EQ(Eval(*this, b), c.expected);
    }
    // A text item in the list is inserted as it is.
    EXPECT_EQ(Eval(*this, ProgramBuilder().literal("\"ABC").add({IndexOpen, Digit(1), CommaSeparator}).literal("\"-")
                              .add({CommaSeparator, Digit(3), IndexClose})),
              "A-C");
}

TEST_F(Fixture, TextExpression_MissingIndexClose_IsMissingBracket)
{
    // The program ends right after the position, where the closing bracket is due. The failure
    // shows in two ways, and both are checked: the exception stops the evaluation, and the number
    // 4 is left behind for the caller.
    Install(ProgramBuilder().literal("\"ABC").add({IndexOpen, Digit(2)}));
    TStringValue v;
    EXPECT_THROW(EvalStringExpression(v, false, false, false), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 4);
}

TEST_F(Fixture, TextExpression_TextVariablesAndConstants)
{
    StringValueFromView(Text(A), "xy");
    // Entry 5 of group 208 belongs to the word 208005, which is 208 * 1000 + 5. The part before
    // the equals sign names the constant, and only the part after it becomes the value.
    Document().IconNames.entry(208, 5).text = ShortString("nazwa=stała");
    EXPECT_EQ(Eval(*this, ProgramBuilder().add({GlobalText(A), PlusOp, 208005})), "xystała");
    // A compound text variable is its components joined.
    StringValueFromView(Text(SlotX), "1");
    StringValueFromView(Text(SlotY), "2");
    // The comma and space come from the joining, as neither component holds them.
    EXPECT_EQ(Eval(*this, ProgramBuilder().add(GlobalText(SlotXY))), "1, 2");
}

TEST_F(Fixture, TextExpression_MissingListElement_IsError21)
{
    // This test puts nothing into the list, so element 4 does not exist when the expression asks
    // for it.
    Install({GlobalText(SlotList), Digit(4)});
    TStringValue v;
    EXPECT_THROW(EvalStringExpression(v, false, false, false), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 21);
}

TEST_F(Fixture, TextAssignment_AppendsAndCutsAtTheLongestText)
{
    Install(ProgramBuilder().add({GlobalText(A), AssignOp}).literal("\"ab"));
    ExecuteAssignment();
    EXPECT_EQ(Text(A).chars, "ab");
    EXPECT_EQ(Text(A).defined, 1);
    // With PlusOp before AssignOp the source goes behind the present text, so ab becomes abcd
    // instead of cd.
    Install(ProgramBuilder().add({GlobalText(A), PlusOp, AssignOp}).literal("\"cd"));
    ExecuteAssignment();
    EXPECT_EQ(Text(A).chars, "abcd");
    // A text longer than a short string passes whole, and stops at the longest text.
    StringValueFromView(Text(B), std::string(40000, 'q'));
    // Two copies of 40000 characters would need 80000, so the assignment has to cut the result.
    Install({GlobalText(A), AssignOp, GlobalText(B), PlusOp, GlobalText(B)});
    ExecuteAssignment();
    EXPECT_EQ(Text(A).length(), MaxStringValueLength);
    // A is already full here, so appending must leave its length unchanged.
    Install({GlobalText(A), PlusOp, AssignOp, GlobalText(B)});
    ExecuteAssignment();
    EXPECT_EQ(Text(A).length(), MaxStringValueLength);
}

// The optional brackets hold a start position and a direction, with -1 written as 0 - 1. Removing
// 2 characters from position 3 of abcdef takes c and d and leaves abef; with direction -1 it takes
// c and b and leaves adef. From position 1 backwards there is only one character to take, so just
// a goes. Removing a text deletes one occurrence: the first X of abXcdX going forwards, the last
// one going backwards from 6.
TEST_F(Fixture, TextAssignment_EditPositions_Table)
{
    struct Case {
        const char *name;
        const char *start;
        std::vector<TIconCode> position; // inside the brackets after the target; empty = none
        TIconCode op1, op2;               // op2 0 when the operator is one icon
        const char *source;               // nullptr: the number 2
        const char *expected;
    } cases[] = {
        {"overwrite in the middle", "abcdef", {Digit(2)}, AssignOp, 0, "XY", "aXYdef"},
        {"pad with spaces", "ab", {Digit(4)}, AssignOp, 0, "X", "ab X"},
        {"insert at a position", "abc", {Digit(2)}, PlusOp, AssignOp, "X", "aXbc"},
        {"remove first characters", "abcdef", {}, MinusOp, AssignOp, nullptr, "cdef"},
        {"remove from a position", "abcdef", {Digit(3)}, MinusOp, AssignOp, nullptr, "abef"},
        {"remove backward from a position", "abcdef", {Digit(3), CommaSeparator, Digit(0), MinusOp, Digit(1)}, MinusOp,
         AssignOp, nullptr, "adef"},
        {"remove last characters", "abcdef", {Digit(1), CommaSeparator, Digit(0), MinusOp, Digit(1)}, MinusOp, AssignOp,
         nullptr, "bcdef"},
        {"remove a text", "abXcdX", {}, MinusOp, AssignOp, "X", "abcdX"},
        {"remove a text backward", "abXcdX", {Digit(6), CommaSeparator, Digit(0), MinusOp, Digit(1)}, MinusOp, AssignOp,
         "X", "abXcd"},
        {"a number assigned leaves the text", "abc", {}, AssignOp, 0, nullptr, "abc"},
        {"insert into an empty text", "", {Digit(1)}, PlusOp, AssignOp, "new", "new"},
    };
    for (const Case &c : cases) {
        StringValueFromView(Text(A), c.start);
        ProgramBuilder b;
        b.add(GlobalText(A));
        // Rows without a position leave the brackets out altogether, which is a different program
        // from one with empty brackets.
        if (!c.position.empty()) {
            b.add(IndexOpen);
            for (TIconCode code : c.position)
                b.add(code);
            b.add(IndexClose);
        }
        b.add(c.op1);
        if (c.op2)
            b.add(c.op2);
        if (c.source)
            b.literal(std::string("\"") + c.source);
        else
            b.add(Digit(2));
        Install(b);
        ExecuteAssignment();
        EXPECT_EQ(Text(A).chars, c.expected) << c.name;
        // The position and direction belong to one assignment. They must be back at their defaults
        // afterwards, or the next assignment to A would start from an old place.
        EXPECT_EQ(Text(A).editPosition, -1) << c.name;
        EXPECT_EQ(Text(A).forward, 1) << c.name;
    }
}

TEST_F(Fixture, StrPos_FindsFromStartAndDirection)
{
    // The text b stands at 2 and 5 in abcabc. A start of 3 skips the first one; an omitted start
    // with direction -1 searches from the end and finds 5. From 6 forwards only c is left, and 0
    // reports that nothing was found.
    struct Case {
        std::vector<TIconCode> tail; // after the two texts
        double expected;
    } cases[] = {
        {{ParenClose}, 2},
        {{CommaSeparator, Digit(3), ParenClose}, 5},
        {{CommaSeparator, CommaSeparator, Digit(0), MinusOp, Digit(1), ParenClose}, 5},
        {{CommaSeparator, Digit(6), CommaSeparator, Digit(2), ParenClose}, 0},
    };
    for (const Case &c : cases) {
        ProgramBuilder b;
        b.add({StrPos, ParenOpen}).literal("\"b").add(CommaSeparator).literal("\"abcabc");
        for (TIconCode code : c.tail)
            b.add(code);
        Install(b);
        // Starts at -1 so that an expected 0 can only come from the call itself.
        double position = -1;
        EXPECT_EQ(EvalStrPos(position), KindInteger);
        EXPECT_EQ(position, c.expected);
        EXPECT_EQ(TokenState().TokenCode, ParenClose);
    }
    // The second text is missing. This error is reported through the returned kind and the error
    // number, not by an exception.
    Install(ProgramBuilder().add(StrPos).literal("\"b"));
    double position = 0;
    EXPECT_EQ(EvalStrPos(position), KindBad);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 5);
}

TEST_F(Fixture, NumToStr_WritesWholeNumbers)
{
    EXPECT_EQ(Eval(*this, ProgramBuilder().add(Num2Str).number(42)), "42");
    EXPECT_EQ(Eval(*this, ProgramBuilder().add({Num2Str, ParenOpen, Digit(4), PlusOp, Digit(3), ParenClose})), "7");
    // Followed by a text: the text itself.
    EXPECT_EQ(Eval(*this, ProgramBuilder().add(Num2Str).literal("\"t")), "t");
}

TEST_F(Fixture, Events_LetterOfTheLastEvent)
{
    test::TTestRun run;
    // No event has been set yet, and that gives an empty text, not an error.
    EXPECT_EQ(Eval(*this, ProgramBuilder().add(Events)), "");
    EventQueueState().EventQueue->SetLastEvent(TInputEvent{2, 65});
    EXPECT_EQ(Eval(*this, ProgramBuilder().add(Events)), "U");
    // This event also carries the character code 65, which KbdChar reads back below as A.
    EventQueueState().EventQueue->SetLastEvent(TInputEvent{3, 65}, true, 65);
    EXPECT_EQ(Eval(*this, ProgramBuilder().add(Events)), "C");
    EXPECT_EQ(Eval(*this, ProgramBuilder().add(KbdChar)), "A");
}

} // namespace
} // namespace tamrie

namespace tamrie {
namespace {

// Statement words that yield a text: the step loop writes them out; the reader stands on the
// word after the one asked about.
TEST_F(Fixture, IsTextValueCode_TextWordsAndWhatFollowsThem)
{
    struct Case {
        const char *name;
        ProgramBuilder program; // its first word is asked about
        bool text;
    };
    // The keyboard input rows share their first word, so that word alone does not decide: it
    // counts as text only when Num2Str follows it.
    const std::vector<Case> cases = {
        {"a text literal", ProgramBuilder().literal("\"abc"), true},
        {"a number literal", ProgramBuilder().literal("#12"), false},
        {"a text variable", ProgramBuilder().add(209001), true},
        {"a text constant", ProgramBuilder().add(208001), true},
        {"a number variable", ProgramBuilder().add(203001), false},
        {"the typed character", ProgramBuilder().add(KbdChar), true},
        {"upper case", ProgramBuilder().add({StrToUpper, 209001}), true},
        {"a number made text", ProgramBuilder().add({Num2Str, Digit(1)}), true},
        {"keyboard input as a number text", ProgramBuilder().add({CmdKbdInput, Num2Str}), true},
        {"keyboard input alone", ProgramBuilder().add({CmdKbdInput, CmdStep}), false},
        {"keyboard input before a line end", ProgramBuilder().add(CmdKbdInput), false},
        {"a step", ProgramBuilder().add(CmdStep), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Install(c.program);
        // The word as the program holds it: the token reader reports a literal by its kind.
        const TIconCode code = Document().Program[RunPos()];
        NextToken();
        // The check may look at the following word, but it must leave the reader where it was,
        // because the caller goes on reading from there.
        const int32_t pos = RunPos();
        EXPECT_EQ(IsTextValueCode(code), c.text);
        EXPECT_EQ(RunPos(), pos);
    }
}

} // namespace
} // namespace tamrie
