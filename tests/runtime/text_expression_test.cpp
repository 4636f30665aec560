#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_codes.h"
#include "interpreter/run_errors.h"
#include "runtime/assignment.h"
#include "runtime/text_values.h"
#include "variables_fixture.h"

namespace tamrie {
namespace {

using Fixture = VariablesRunFixture;

constexpr TIconCode UpperCase = 200285;
constexpr TIconCode LowerCase = 200286;
constexpr TIconCode OpenParen = 200068;
constexpr TIconCode CloseParen = 200069;
constexpr TIconCode KeyChar = 200148;
constexpr TIconCode CodeToChar = 200283;
constexpr TIconCode NumToStr = 200146;

const int A = Letter('A');
const int B = Letter('B');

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
    cases.push_back({"one literal", ProgramBuilder().literal("\"abc"), "abc"});
    cases.push_back({"plus", ProgramBuilder().literal("\"ab").add(PlusOp).literal("\"cd"), "abcd"});
    cases.push_back({"side by side", ProgramBuilder().literal("\"ab").literal("\"cd"), "abcd"});
    cases.push_back({"upper case takes the rest", ProgramBuilder().add(UpperCase).literal("\"ab").add(PlusOp).literal("\"c"), "ABC"});
    cases.push_back({"upper case of a bracket",
                     ProgramBuilder().add({UpperCase, OpenParen}).literal("\"ab").literal("\"c").add(CloseParen),
                     "ABC"});
    cases.push_back({"lower case", ProgramBuilder().add(LowerCase).literal("\"AbC"), "abc"});
    cases.push_back({"key character 321", ProgramBuilder().add(KeyChar).number(321), "A"});
    cases.push_back({"key character -65", ProgramBuilder().add({CodeToChar, Digit(0), MinusOp}).number(65), "A"});
    cases.push_back({"code 0 is empty", ProgramBuilder().add(CodeToChar).number(0), ""});
    cases.push_back({"a number ends the expression", ProgramBuilder().literal("\"ab").add(Digit(1)), "ab"});
    for (Case &c : cases)
        EXPECT_EQ(Eval(*this, c.program), c.expected) << c.name;
}

TEST_F(Fixture, TextExpression_Indexing_Table)
{
    struct Case {
        std::vector<TIconCode> index;
        std::string expected;
    } cases[] = {
        {{Digit(2)}, "B"},
        {{Digit(2), Range, Digit(4)}, "BCD"},
        {{Digit(4), Range, Digit(2)}, "DCB"},
        {{Digit(1), Separator, Digit(5)}, "AE"},
        {{Digit(0)}, ""},
        {{Digit(3), Range}, "CDE"},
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
    EXPECT_EQ(Eval(*this, ProgramBuilder().literal("\"ABC").add({IndexOpen, Digit(1), Separator}).literal("\"-")
                              .add({Separator, Digit(3), IndexClose})),
              "A-C");
}

TEST_F(Fixture, TextExpression_MissingIndexClose_IsMissingBracket)
{
    Install(ProgramBuilder().literal("\"ABC").add({IndexOpen, Digit(2)}));
    TStringValue v;
    EXPECT_THROW(EvalStringExpression(v, false, false, false), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 4);
}

TEST_F(Fixture, TextExpression_TextVariablesAndConstants)
{
    StringValueFromView(Text(A), "xy");
    Document().IconNames.entry(208, 5).text = ShortString("nazwa=stała");
    EXPECT_EQ(Eval(*this, ProgramBuilder().add({GlobalText(A), PlusOp, 208005})), "xystała");
    // A compound text variable is its components joined.
    StringValueFromView(Text(SlotX), "1");
    StringValueFromView(Text(SlotY), "2");
    EXPECT_EQ(Eval(*this, ProgramBuilder().add(GlobalText(SlotXY))), "1, 2");
}

TEST_F(Fixture, TextExpression_MissingListElement_IsError21)
{
    Install({GlobalText(SlotList), Digit(4)});
    TStringValue v;
    EXPECT_THROW(EvalStringExpression(v, false, false, false), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 21);
}

TEST_F(Fixture, TextAssignment_AppendsAndCutsAtTheLongestText)
{
    Install(ProgramBuilder().add({GlobalText(A), Assign}).literal("\"ab"));
    ExecuteAssignment();
    EXPECT_EQ(Text(A).chars, "ab");
    EXPECT_EQ(Text(A).defined, 1);
    Install(ProgramBuilder().add({GlobalText(A), PlusOp, Assign}).literal("\"cd"));
    ExecuteAssignment();
    EXPECT_EQ(Text(A).chars, "abcd");
    // A text longer than a short string passes whole, and stops at the longest text.
    StringValueFromView(Text(B), std::string(40000, 'q'));
    Install({GlobalText(A), Assign, GlobalText(B), PlusOp, GlobalText(B)});
    ExecuteAssignment();
    EXPECT_EQ(Text(A).length(), MaxStringValueLength);
    Install({GlobalText(A), PlusOp, Assign, GlobalText(B)});
    ExecuteAssignment();
    EXPECT_EQ(Text(A).length(), MaxStringValueLength);
}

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
        {"overwrite in the middle", "abcdef", {Digit(2)}, Assign, 0, "XY", "aXYdef"},
        {"pad with spaces", "ab", {Digit(4)}, Assign, 0, "X", "ab X"},
        {"insert at a position", "abc", {Digit(2)}, PlusOp, Assign, "X", "aXbc"},
        {"remove first characters", "abcdef", {}, MinusOp, Assign, nullptr, "cdef"},
        {"remove from a position", "abcdef", {Digit(3)}, MinusOp, Assign, nullptr, "abef"},
        {"remove backward from a position", "abcdef", {Digit(3), Separator, Digit(0), MinusOp, Digit(1)}, MinusOp,
         Assign, nullptr, "adef"},
        {"remove last characters", "abcdef", {Digit(1), Separator, Digit(0), MinusOp, Digit(1)}, MinusOp, Assign,
         nullptr, "bcdef"},
        {"remove a text", "abXcdX", {}, MinusOp, Assign, "X", "abcdX"},
        {"remove a text backward", "abXcdX", {Digit(6), Separator, Digit(0), MinusOp, Digit(1)}, MinusOp, Assign, "X",
         "abXcd"},
        {"a number assigned leaves the text", "abc", {}, Assign, 0, nullptr, "abc"},
        {"insert into an empty text", "", {Digit(1)}, PlusOp, Assign, "new", "new"},
    };
    for (const Case &c : cases) {
        StringValueFromView(Text(A), c.start);
        ProgramBuilder b;
        b.add(GlobalText(A));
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
        EXPECT_EQ(Text(A).editPosition, -1) << c.name;
        EXPECT_EQ(Text(A).forward, 1) << c.name;
    }
}

TEST_F(Fixture, StrPos_FindsFromStartAndDirection)
{
    struct Case {
        std::vector<TIconCode> tail; // after the two texts
        double expected;
    } cases[] = {
        {{CloseParen}, 2},
        {{Separator, Digit(3), CloseParen}, 5},
        {{Separator, Separator, Digit(0), MinusOp, Digit(1), CloseParen}, 5},
        {{Separator, Digit(6), Separator, Digit(2), CloseParen}, 0},
    };
    for (const Case &c : cases) {
        ProgramBuilder b;
        b.add({StrPos, OpenParen}).literal("\"b").add(Separator).literal("\"abcabc");
        for (TIconCode code : c.tail)
            b.add(code);
        Install(b);
        double position = -1;
        EXPECT_EQ(EvalStrPos(position), 0);
        EXPECT_EQ(position, c.expected);
        EXPECT_EQ(TokenState().TokenCode, CloseParen);
    }
    Install(ProgramBuilder().add(StrPos).literal("\"b"));
    double position = 0;
    EXPECT_EQ(EvalStrPos(position), 2);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 5);
}

TEST_F(Fixture, NumToStr_WritesWholeNumbers)
{
    EXPECT_EQ(Eval(*this, ProgramBuilder().add(NumToStr).number(42)), "42");
    EXPECT_EQ(Eval(*this, ProgramBuilder().add({NumToStr, OpenParen, Digit(4), PlusOp, Digit(3), CloseParen})), "7");
    // Followed by a text: the text itself.
    EXPECT_EQ(Eval(*this, ProgramBuilder().add(NumToStr).literal("\"t")), "t");
}

TEST_F(Fixture, Events_LetterOfTheLastEvent)
{
    InitEventQueueRunState();
    EXPECT_EQ(Eval(*this, ProgramBuilder().add(Events)), "");
    EventQueueState().EventQueue->SetLastEvent(TInputEvent{2, 65});
    EXPECT_EQ(Eval(*this, ProgramBuilder().add(Events)), "U");
    EventQueueState().EventQueue->SetLastEvent(TInputEvent{3, 65}, true, 65);
    EXPECT_EQ(Eval(*this, ProgramBuilder().add(Events)), "C");
    EXPECT_EQ(Eval(*this, ProgramBuilder().add(KeyChar)), "A");
    FreeEventQueueRunState();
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
    const std::vector<Case> cases = {
        {"a text literal", ProgramBuilder().literal("\"abc"), true},
        {"a number literal", ProgramBuilder().literal("#12"), false},
        {"a text variable", ProgramBuilder().add(209001), true},
        {"a text constant", ProgramBuilder().add(208001), true},
        {"a number variable", ProgramBuilder().add(203001), false},
        {"the typed character", ProgramBuilder().add(KeyChar), true},
        {"upper case", ProgramBuilder().add({UpperCase, 209001}), true},
        {"a number made text", ProgramBuilder().add({NumToStr, Digit(1)}), true},
        {"keyboard input as a number text", ProgramBuilder().add({200060, NumToStr}), true},
        {"keyboard input alone", ProgramBuilder().add({200060, 200001}), false},
        {"keyboard input before a line end", ProgramBuilder().add(200060), false},
        {"a step", ProgramBuilder().add(200001), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Install(c.program);
        // The word as the program holds it: the token reader reports a literal by its kind.
        const TIconCode code = Document().Program[RunPos()];
        NextToken();
        const int32_t pos = RunPos();
        EXPECT_EQ(IsTextValueCode(code), c.text);
        EXPECT_EQ(RunPos(), pos);
    }
}

} // namespace
} // namespace tamrie
