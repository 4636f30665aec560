/*
 * Applies value definitions to small programs of icon cells and checks the cells, the name table
 * and the undo that follows. A definition carries the old and new code, the cell it was asked at
 * and the scope of the change; applying it rewrites the matching cells and stores the new text.
 * The buffer, name table and undo record are shared state, so a loop over cases sets up again what
 * it needs.
 */
#include <gtest/gtest.h>

#include "core/command_codes.h"
#include "core/icon_name_table.h"
#include "editor/edit_commands.h"
#include "editor/value_rename.h"
#include "support/editor_fixture.h"

using namespace tamrie;
using namespace tamrie::test;

namespace {

constexpr TIconCode V = 203031;
constexpr TIconCode W = 203032;
constexpr TIconCode L = 204031;
constexpr TIconCode Skok = 208001;
constexpr TIconCode Twelve = 202001;

struct ValueRename : EditorFixture {
    // A code holds its bank in the thousands and its slot in the rest: 203031 is bank 203, slot
    // 31. The result is a reference into the document's table, so assigning to it changes the
    // entry itself.
    static ShortString &Entry(TIconCode code) { return Document().IconNames.entry(code / 1000, code % 1000).text; }

    // BeyondThis and WholeProgram together carry the change past the cell at Position to the uses
    // in the whole program. IncludeLabels and IncludeOthers keep their defaults, which let both
    // roles change.
    static TVariableDefinition WholeProgram(TIconCode oldCode, TIconCode newCode, const char *text)
    {
        TVariableDefinition d;
        d.OldCode = oldCode;
        d.NewCode = newCode;
        d.Position = 0;
        d.BeyondThis = d.WholeProgram = true;
        d.Text = text;
        return d;
    }
};

TEST_F(ValueRename, VariableUsedAsArgumentLabelAndValueMovesEverywhereAndUndoes)
{
    Entry(V) = "Licznik=5";
    Entry(Skok) = "Skok=abc";
    // V names a called helper, is a call's argument value and is a plain value.
    program({CmdCallHelper, V, L, AssignOp, V, EndOfLine, V, AssignOp, V, PlusOp, Digit(1)});
    const std::vector<TIconCode> before = cells();
    ApplyVariableDefinition(WholeProgram(V, W, "Wynik=5"));
    EXPECT_EQ(cells(), (std::vector<TIconCode>{CmdCallHelper, W, L, AssignOp, W, EndOfLine, W, AssignOp, W, PlusOp,
                                               Digit(1)}));
    EXPECT_EQ(Entry(W), "Wynik=5");
    // Every use moved: the old definition is free.
    EXPECT_EQ(Entry(V), "");
    EXPECT_TRUE(Document().ProgramModified);

    ASSERT_TRUE(CanUndoLastEdit());
    UndoLastEdit();
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(Entry(V), "Licznik=5");
    EXPECT_EQ(Entry(W), "");
    EXPECT_FALSE(CanUndoLastEdit());
}

TEST_F(ValueRename, RoleAndScopeChooseTheUsesThatChange)
{
    Entry(V) = "Licznik";
    program({CmdCallHelper, V, EndOfLine, V, AssignOp, Digit(1)});
    struct Case {
        bool labels, others, whole;
        std::vector<TIconCode> after;
        ShortString oldEntry;
    };
    // With one role left out, a V stays in the program, so its definition must stay too; with both
    // moved, nothing uses V and its text is emptied.
    const Case cases[] = {
        {true, true, true, {CmdCallHelper, W, EndOfLine, W, AssignOp, Digit(1)}, ""},
        {false, true, true, {CmdCallHelper, V, EndOfLine, W, AssignOp, Digit(1)}, "Licznik"},
        {true, false, true, {CmdCallHelper, W, EndOfLine, V, AssignOp, Digit(1)}, "Licznik"},
    };
    for (const Case &c : cases) {
        // The previous case has changed the cells and may have emptied V's entry, so both are set
        // again.
        program({CmdCallHelper, V, EndOfLine, V, AssignOp, Digit(1)});
        Entry(V) = "Licznik";
        TVariableDefinition d = WholeProgram(V, W, "Nowy");
        d.IncludeLabels = c.labels;
        d.IncludeOthers = c.others;
        ApplyVariableDefinition(d);
        EXPECT_EQ(cells(), c.after);
        EXPECT_EQ(Entry(V), c.oldEntry);
    }
}

TEST_F(ValueRename, OnlyThisUseChangesOneIcon)
{
    Entry(V) = "Licznik";
    program({V, AssignOp, V});
    TVariableDefinition d;
    d.OldCode = V;
    d.NewCode = W;
    // Cell 2 is the second V. Without BeyondThis the change stops there, and the V in cell 0 still
    // needs its definition.
    d.Position = 2;
    d.Text = "Nowy";
    ApplyVariableDefinition(d);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{V, AssignOp, W}));
    EXPECT_EQ(Entry(V), "Licznik");
}

TEST_F(ValueRename, NumberBecomesANamedConstantAndUndoWritesTheDigitsBack)
{
    // The first 12 fills cells 2 and 3 and becomes one icon, so the program shrinks by a cell;
    // undo must put two cells back for the one.
    program({V, AssignOp, Digit(1), Digit(2), EndOfLine, W, AssignOp, Digit(1), Digit(2)});
    TVariableDefinition d;
    d.OldCode = Digit(2);
    d.NewCode = Twelve;
    d.Position = 3; // the cursor on the number's last digit
    d.Text = "Tuzin=12";
    d.NumberText = "12";
    ApplyVariableDefinition(d);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{V, AssignOp, Twelve, EndOfLine, W, AssignOp, Digit(1), Digit(2)}));
    EXPECT_EQ(Entry(Twelve), "Tuzin=12");
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{V, AssignOp, Digit(1), Digit(2), EndOfLine, W, AssignOp, Digit(1),
                                               Digit(2)}));
    EXPECT_EQ(Entry(Twelve), "");
}

TEST_F(ValueRename, NumberRenamedInTheWholeProgramByItsCharacters)
{
    program({V, AssignOp, Digit(1), Digit(2), EndOfLine, W, AssignOp, Digit(1), Digit(2), Digit(3)});
    // NumberKindCode says that the new value is a number spelled from Text, here one digit in
    // place of two. NumberText is matched against a whole number, so 123 stays although it begins
    // with 12.
    TVariableDefinition d = WholeProgram(Digit(1), NumberKindCode, "7");
    d.NumberText = "12";
    ApplyVariableDefinition(d);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{V, AssignOp, Digit(7), EndOfLine, W, AssignOp, Digit(1), Digit(2),
                                               Digit(3)}));
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{V, AssignOp, Digit(1), Digit(2), EndOfLine, W, AssignOp, Digit(1),
                                               Digit(2), Digit(3)}));
}

TEST_F(ValueRename, PlaceholderDefinedThenUndoneIsRemoved)
{
    // The Properties icon in cell 2 is the placeholder that the definition fills. Undo takes the
    // cell out and does not bring Properties back, so two cells remain.
    program({V, AssignOp, Properties});
    TVariableDefinition d;
    d.OldCode = PlaceholderOldCode;
    d.NewCode = W;
    d.Position = 2;
    d.Text = "Nowa=3";
    ApplyVariableDefinition(d);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{V, AssignOp, W}));
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{V, AssignOp}));
    EXPECT_EQ(Entry(W), "");
}

TEST_F(ValueRename, UndoAfterAnotherChangeOfCellsChangesNothing)
{
    Entry(V) = "Licznik";
    program({V, AssignOp, V});
    ApplyVariableDefinition(WholeProgram(V, W, "Nowy"));
    // This direct write makes the program differ from what the rename left. Undo then keeps the
    // cells, with both W in place, and drops its record.
    ProgramBuffer()[1] = PlusOp;
    UndoVariableDefinition();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{W, PlusOp, W}));
    EXPECT_FALSE(ProgramEditState().RenameUndo.Active);
}

TEST_F(ValueRename, CoordinateComponentsFollowEachOther)
{
    // Slots 140 to 143 hold x1, y1, x2 and y2; 146 and 147 hold the two points, and 149 holds all
    // four numbers.
    const int bank = 203;
    auto entry = [&](int slot) -> ShortString & { return Entry(bank * 1000 + slot); };
    entry(140) = "x1";
    entry(146) = "x1y1=7,8";
    entry(149) = "x1y1x2y2=7,8,9,10";
    TVariableDefinition d;
    d.OldCode = -1;
    d.NewCode = bank * 1000 + 140;
    d.Text = "x1=5";
    ApplyVariableDefinition(d);
    EXPECT_EQ(entry(146), "x1y1=5,8");
    EXPECT_EQ(entry(149), "x1y1x2y2=5,8,9,10");

    // Now the other direction: the four fields of 149 are split among the single slots and the two
    // pairs, also into slots that this test has not set itself.
    d.NewCode = bank * 1000 + 149;
    d.Text = "x1y1x2y2=1,2,3,4";
    ApplyVariableDefinition(d);
    EXPECT_EQ(IconEntryValue(Document().IconNames.entry(bank, 140)), "1");
    EXPECT_EQ(IconEntryValue(Document().IconNames.entry(bank, 141)), "2");
    EXPECT_EQ(IconEntryValue(Document().IconNames.entry(bank, 142)), "3");
    EXPECT_EQ(IconEntryValue(Document().IconNames.entry(bank, 143)), "4");
    EXPECT_EQ(IconEntryValue(Document().IconNames.entry(bank, 146)), "1,2");
    EXPECT_EQ(IconEntryValue(Document().IconNames.entry(bank, 147)), "3,4");
}

TEST_F(ValueRename, CompositeFieldsKeepTheirPlaces)
{
    struct Case {
        const char *entry;
        int field;
        const char *text;
        const char *after;
    };
    // Fields count from zero. Writing field 2 of p=5 needs an empty field 1 between, giving
    // p=5,,new; an empty field before a filled one keeps its comma, and when none is filled the =
    // goes too.
    const Case cases[] = {
        {"p=5", 2, "new", "p=5,,new"},
        {"p=1,2,3,4", 1, "9", "p=1,9,3,4"},
        {"p=1,2", 0, "", "p=,2"},
        {"p=,2", 1, "", "p"},
        {"p", 0, "4", "p=4"},
    };
    for (const Case &c : cases) {
        Entry(203149) = c.entry;
        SetCompositeComponent(203, 149, c.field, c.text);
        EXPECT_EQ(Entry(203149), c.after) << c.entry << " field " << c.field;
    }
}

TEST_F(ValueRename, HelperScopeAsksForLocalsOfCallsByVariable)
{
    Entry(Skok) = "Skok=abc";
    // Helper Skok sets L; two calls through a variable set L, and one call of Skok by name does.
    program({HelperHeader, Skok, EndOfLine, L, AssignOp, Digit(1), EndOfLine,             // 0-6
             CmdCallHelper, V, L, AssignOp, Digit(2), EndOfLine,                         // 7-12
             CmdCallHelper, V, L, AssignOp, Digit(3), EndOfLine,                         // 13-18
             CmdCallHelper, Skok, L, AssignOp, Digit(4)});                               // 19-23
    struct Case {
        std::vector<TReplaceAnswer> answers;
        int asked;
        std::vector<int32_t> changed;
    };
    const TIconCode M = 204032;
    // Cells 3 and 21 surely belong to Skok, so they change without a question. Cells 9 and 15 are
    // in calls whose target is held in a variable, so they need an answer: All covers both with
    // one question, and Cancel leaves both but keeps the changes at 3 and 21.
    const Case cases[] = {
        {{TReplaceAnswer::Yes, TReplaceAnswer::No}, 2, {3, 9, 21}},
        {{TReplaceAnswer::All}, 1, {3, 9, 15, 21}},
        {{TReplaceAnswer::Cancel}, 1, {3, 21}},
    };
    for (const Case &c : cases) {
        program({HelperHeader, Skok, EndOfLine, L, AssignOp, Digit(1), EndOfLine, CmdCallHelper, V, L, AssignOp,
                 Digit(2), EndOfLine, CmdCallHelper, V, L, AssignOp, Digit(3), EndOfLine, CmdCallHelper, Skok, L,
                 AssignOp, Digit(4)});
        TVariableDefinition d;
        d.OldCode = L;
        d.NewCode = M;
        d.Position = 3;
        d.BeyondThis = true;
        d.Text = "M";
        d.LabelValue = Skok;
        d.LabelKind = KindText;
        int asked = 0;
        // Answers are taken in turn, so a case must list at least as many as the questions it
        // causes.
        ApplyVariableDefinition(d, [&](int32_t) { return c.answers[static_cast<size_t>(asked++)]; });
        EXPECT_EQ(asked, c.asked);
        std::vector<int32_t> changed;
        for (int32_t i = 0; i < ProgramBuffer().count; ++i)
            if (ProgramBuffer()[i] == M)
                changed.push_back(i);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(selection(), (std::pair<int, int>{0, 0}));
    }
}

} // namespace
