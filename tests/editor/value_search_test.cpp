/*
 * Runs the value search over small programs and checks which cells it counts, finds and replaces.
 * A code, a role filter and a scope, the whole program or one helper, decide what matches;
 * repeated calls carry a position and a search state forward until a negative result ends the
 * search. The tests also cover what goes with it: reading the name of a helper or call, comparing
 * two values and swapping cells in the buffer.
 */
#include <gtest/gtest.h>

#include "core/command_codes.h"
#include "core/icon_name_table.h"
#include "core/token_state.h"
#include "editor/value_search.h"
#include "interpreter/token_reader.h"
#include "support/editor_fixture.h"

using namespace tamrie;
using namespace tamrie::test;

namespace {

constexpr TIconCode V = 203031;     // a global integer variable
constexpr TIconCode W = 203040;     // another one
constexpr TIconCode L = 204031;     // a local integer variable
constexpr TIconCode Skok = 208001;  // a text constant that names a helper
constexpr TIconCode Seven = 202001; // an integer constant

struct ValueSearch : EditorFixture {
    ValueSearch()
    {
        // The name comes before the = and the value after it, so Skok stands for the text abc and
        // Seven for 7; the variables have a name alone.
        Name(Skok, "Skok=abc");
        Name(Seven, "Siedem=7");
        Name(V, "V");
        Name(L, "L");
    }
    static void Name(TIconCode code, const char *text)
    {
        Document().IconNames.entry(code / 1000, code % 1000).text = ShortString(text);
    }
    // main: V = 1; call Skok with L = V. Skok: L = V.
    void HelperProgram()
    {
        program({V, AssignOp, Digit(1), EndOfLine,                       // 0-3
                 CmdCallHelper, Skok, L, AssignOp, V, EndOfLine,          // 4-9
                 HelperHeader, Skok, EndOfLine,                           // 10-12
                 L, AssignOp, V, EndOfLine});                             // 13-16
    }
};

TEST_F(ValueSearch, CountsUsesByRoleAndHelper)
{
    HelperProgram();
    struct Case {
        TIconCode code;
        int32_t index;
        // The second number counts uses as a helper's name, the first the other uses.
        TRoleCounts program;
        int32_t helperLabel;
        TValueKind labelKind;
        TRoleCounts helper;
        int32_t helperCount;
    };
    // V stands in cells 0, 8 and 15, L in 6 and 13, and Skok in 5 and 11.
    const Case cases[] = {
        // The variable at 15 lies in Skok; the use in the call's argument belongs to the main part.
        {V, 15, {3, 0}, Skok, KindText, {1, 0}, 1},
        // Outside helpers there are no helper counts.
        {V, 0, {3, 0}, -1, KindInteger, {-1, -1}, 1},
        // A local variable set in a call counts for the called helper.
        {L, 6, {2, 0}, Skok, KindText, {2, 0}, 1},
        // The helper's name: once as the called name, once as the definition's name.
        {Skok, 11, {0, 2}, Skok, KindText, {0, 1}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " at " << c.index);
        const TValueOccurrences r = CountValueOccurrences(c.code, c.index);
        EXPECT_EQ(r.program, c.program);
        EXPECT_EQ(r.helperLabel, c.helperLabel);
        EXPECT_EQ(r.labelKind, c.labelKind);
        EXPECT_EQ(r.helper, c.helper);
        EXPECT_EQ(r.helperCount, c.helperCount);
    }
}

TEST_F(ValueSearch, LeavesTheReadingStateAsItWas)
{
    HelperProgram();
    // Marks to compare afterwards: a search that moves the reading position or token and does not
    // put it back fails here.
    RunPos() = 5;
    TokenState().ScanPos = 7;
    TokenState().TokenCode = PlusOp;
    CountValueOccurrences(V, 0);
    int32_t position = 0;
    TValueSearchState state;
    FindNextValueOccurrence(V, position, -1, KindInteger, true, true, true, true, false, state);
    EXPECT_EQ(RunPos(), 5);
    EXPECT_EQ(TokenState().ScanPos, 7);
    EXPECT_EQ(TokenState().TokenCode, PlusOp);
}

TEST_F(ValueSearch, NumbersCountToThreeDecimals)
{
    program({V, AssignOp, Digit(5), DecimalPointIcon, Digit(0), Digit(0), Digit(0), Digit(1), EndOfLine,
             W, AssignOp, Digit(5), DecimalPointIcon, Digit(0), Digit(0), Digit(0), Digit(4), Digit(9), EndOfLine,
             V, AssignOp, Digit(5), DecimalPointIcon, Digit(0), Digit(1)});
    // The negated code asks for a number instead of one icon. To three decimals 5.0004, 5.0001 and
    // 5.00049 are all 5.000, while 5.01 is 5.010, so two uses match.
    EXPECT_EQ(CountValueOccurrences(-DecimalPointIcon, 2, 5.0004).program, (TRoleCounts{2, 0}));
}

TEST_F(ValueSearch, NumberInsideAHelperNamedByANumberLeavesTheName)
{
    // Helper "12" uses the number 2.
    program({HelperHeader, Digit(1), Digit(2), EndOfLine, V, AssignOp, Digit(2), EndOfLine});
    TValueSearchState state;
    int32_t position = 0;
    // The digit in cell 2 is part of the name 12, not a number 2, so the first hit is cell 6. The
    // second call goes on from the moved position and finds no more.
    const int32_t found =
        FindNextValueOccurrence(-Digit(2), position, 12, KindInteger, false, true, true, true, false, state, "2");
    EXPECT_EQ(found, 6);
    EXPECT_EQ(state.enclosingLabel, 12);
    EXPECT_EQ(FindNextValueOccurrence(-Digit(2), position, 12, KindInteger, false, true, true, true, false, state,
                                      "2"),
              -1);
}

TEST_F(ValueSearch, HelperScopeKeepsToItsHelperAndItsCalledLocals)
{
    program({HelperHeader, Skok, EndOfLine, V, AssignOp, L, EndOfLine,            // 0-6: Skok uses V and L
             HelperHeader, Seven, EndOfLine, V, AssignOp, L, EndOfLine,           // 7-13: helper 7 uses them too
             CmdCallHelper, Skok, L, AssignOp, V, EndOfLine});                    // 14-19: in helper 7, calls Skok
    auto findAll = [](TIconCode code, int32_t label, TValueKind kind) {
        std::vector<int32_t> found;
        TValueSearchState state;
        int32_t position = 0;
        // Position and state are handed back to each call, so it goes on after the last hit; a new
        // search needs both fresh.
        for (int32_t at; (at = FindNextValueOccurrence(code, position, label, kind, false, true, true, true, false,
                                                       state)) >= 0;)
            found.push_back(at);
        return found;
    };
    // The local in cell 16 belongs to Skok, which the call names, though the call itself stands in
    // helper 7.
    EXPECT_EQ(findAll(L, Skok, KindText), (std::vector<int32_t>{5, 16}));
    EXPECT_EQ(findAll(V, Skok, KindText), (std::vector<int32_t>{3}));
    // The argument's value belongs to the helper that holds the call.
    EXPECT_EQ(findAll(V, 7, KindInteger), (std::vector<int32_t>{10, 18}));
    EXPECT_EQ(findAll(L, 7, KindInteger), (std::vector<int32_t>{12}));
}

TEST_F(ValueSearch, LocalsOfACallByVariableAreFoundOnlyByThePendingPass)
{
    program({CmdCallHelper, W, L, AssignOp, Digit(1), EndOfLine, HelperHeader, Skok, EndOfLine, L});
    TValueSearchState state;
    int32_t position = 0;
    EXPECT_EQ(FindNextValueOccurrence(L, position, Skok, KindText, false, true, true, true, false, state), 9);
    TValueSearchState pending;
    position = 0;
    // Which helper W names is not known before the run, so the usual pass skips cell 2. The
    // pending pass gives that cell alone and not the sure use in cell 9.
    EXPECT_EQ(FindNextValueOccurrence(L, position, Skok, KindText, false, false, true, true, true, pending), 2);
    EXPECT_EQ(FindNextValueOccurrence(L, position, Skok, KindText, false, false, true, true, true, pending), -1);
}

TEST_F(ValueSearch, RoleFilterSeparatesCalledNamesFromOtherUses)
{
    // Cell 1 is the called name, 4 the definition's name and 8 a plain value.
    // CountValueOccurrences groups the definition's name with the called one, but this filter puts
    // it with the other uses.
    program({CmdCallHelper, Skok, EndOfLine, HelperHeader, Skok, EndOfLine, V, AssignOp, Skok});
    auto first = [](bool labels, bool others) {
        TValueSearchState state;
        int32_t position = 0;
        return FindNextValueOccurrence(Skok, position, -1, KindInteger, true, true, labels, others, false, state);
    };
    EXPECT_EQ(first(true, false), 1);
    // A definition's name is no called name.
    EXPECT_EQ(first(false, true), 4);
}

TEST_F(ValueSearch, ReadsNamesAsDefinitionsAndCallsDo)
{
    ProgramBuilder b;
    b.add({Digit(1), Digit(2), EndOfLine, Seven, EndOfLine, 1025, EndOfLine, Digit(1), PlusOp, Digit(2), EndOfLine,
           V, EndOfLine});
    // The literal's code is read from cell 13 after loading, so the cases below can't be built
    // earlier.
    b.literal("\"abc");
    program(b);
    struct Case {
        int32_t at;
        bool atDefinition;
        TValueKind kind;
        int32_t value;
        // One past the last cell read: 12 read from cell 0 ends at 2. Where nothing is read it
        // stays at the start, as for a variable in a definition.
        int32_t end;
    };
    const Case cases[] = {
        {0, false, KindInteger, 12, 2},
        {3, false, KindInteger, 7, 4},
        {5, false, KindRunTime, 1025, 6},
        {7, false, KindBad, -2, 10},  // an expression
        {7, true, KindInteger, 1, 8}, // a definition reads no expression
        {11, false, KindBad, -2, 12}, // a variable is known only when the program runs
        {11, true, KindInteger, 0, 11},
        {13, false, KindText, ProgramBuffer()[13], 14},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.at);
        int32_t value = 0, end = 0;
        EXPECT_EQ(ReadSearchValueAt(c.at, value, c.atDefinition, end), c.kind);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(end, c.end);
    }
}

TEST_F(ValueSearch, TextNamesCompareByTheirTexts)
{
    ProgramBuilder b;
    b.literal("\"abc").literal("\"Abc");
    program(b);
    const TIconCode abc = ProgramBuffer()[0], capital = ProgramBuffer()[1];
    EXPECT_TRUE(ValuesEqual(KindText, KindText, Skok, abc));
    EXPECT_FALSE(ValuesEqual(KindText, KindText, Skok, capital));
    // Two bad values are not equal even when both are -2. Kinds must match as well, so integer 3
    // is not real 3.
    EXPECT_FALSE(ValuesEqual(KindBad, KindBad, -2, -2));
    EXPECT_FALSE(ValuesEqual(KindInteger, KindReal, 3, 3));
    EXPECT_TRUE(ValuesEqual(KindRunTime, KindRunTime, 1025, 1025));
    EXPECT_EQ(TextOfValueCode(V), "");
}

TEST_F(ValueSearch, ReplaceAtChangesTheProgramsLength)
{
    program({V, Digit(1), Digit(2), EndOfLine});
    int32_t position = 1;
    // The result is the change in length: 12 took two cells and 3.5 takes three, so 1. A number is
    // replaced as a whole from its first digit, and an empty text removes it, which gives -3
    // below.
    EXPECT_EQ(ReplaceAt(position, false, 0, "3.5", false), 1);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{V, Digit(3), DecimalPointIcon, Digit(5), EndOfLine}));
    position = 1;
    EXPECT_EQ(ReplaceAt(position, false, 0, "", false), -3);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{V, EndOfLine}));
    position = 0;
    EXPECT_EQ(ReplaceAt(position, true, W, "", true), 0);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{W, EndOfLine}));
    // Cell 2 is just past the two cells left, so nothing is written.
    position = 2;
    EXPECT_EQ(ReplaceAt(position, true, V, "", true), 0);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{W, EndOfLine}));
}

TEST_F(ValueSearch, ReplaceAtRefusesToPassTheProgramLimit)
{
    std::vector<TIconCode> full(MaxProgramWords, EndOfLine);
    full[0] = V;
    ProgramBuilder b;
    for (TIconCode c : full)
        b.add(c);
    program(b);
    int32_t position = 0;
    // Two digits in place of one icon would need one cell more than the limit allows, so the call
    // returns 0 and changes nothing.
    EXPECT_EQ(ReplaceAt(position, true, 0, "12", false), 0);
    EXPECT_EQ(ProgramBuffer().count, MaxProgramWords);
    EXPECT_EQ(ProgramBuffer()[0], V);
}

TEST_F(ValueSearch, DefaultCaptionsCoverTheFirstThirtySlots)
{
    EXPECT_EQ(DefaultVariableCaption(255, 203003), "Facet");
    // The first argument is the longest length allowed: 3 cuts Facet to Fac. Slots 0 and 31 lie
    // outside the captions and give an empty text.
    EXPECT_EQ(DefaultVariableCaption(3, 203003), "Fac");
    EXPECT_EQ(DefaultVariableCaption(255, 203000), "");
    EXPECT_EQ(DefaultVariableCaption(255, 203031), "");
    EXPECT_TRUE(IsLocalValueCode(210005));
    EXPECT_FALSE(IsLocalValueCode(209005));
}

} // namespace
