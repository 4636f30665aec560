/*
 * Checks the rules behind the value icon dialog without opening a window. Begin takes a program
 * position, or the negated code of an icon, and loads the old icon; SelectBank, SetName, SetValue,
 * SetScope and SetRole then change the choice, and the model works out the new icon, whether OK is
 * allowed and whether a question is due. Answer writes the entry text, which Definition combines
 * with the old and new codes. The last test covers the helpers for moving in the grid of kinds and
 * for describing a kind.
 */
#include <gtest/gtest.h>

#include "core/bank_slots.h"
#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "editor/value_icon_model.h"
#include "platform/codepage.h"
#include "support/editor_fixture.h"

using namespace tamrie;
using namespace tamrie::test;

namespace {

constexpr TIconCode V = 203031;

struct ValueIconModel : EditorFixture {
    TValueIconModel model;
    static ShortString &Entry(TIconCode code) { return Document().IconNames.entry(code / 1000, code % 1000).text; }
};

TEST_F(ValueIconModel, PlaceholderOpensAsANewGlobalIntegerWithoutName)
{
    program({Properties});
    model.Begin(0, false, true);
    EXPECT_EQ(model.Caption, "Nowa ikona");
    EXPECT_EQ(model.SelectedBank(), 203);
    EXPECT_EQ(model.Name, "");
    EXPECT_EQ(model.NewIcon, V); // the first free definable slot
    EXPECT_FALSE(model.OkEnabled) << "a definable icon needs a name";
    model.SetName("Licznik", true);
    EXPECT_TRUE(model.OkEnabled);
    model.SetValue(0, "5");
    ShortString text;
    ASSERT_TRUE(model.Answer(text));
    EXPECT_EQ(text, "Licznik=5");
    const TVariableDefinition d = model.Definition(text);
    EXPECT_EQ(d.OldCode, PlaceholderOldCode);
    EXPECT_EQ(d.NewCode, V);
    EXPECT_EQ(d.Position, 0);
}

TEST_F(ValueIconModel, DigitsOpenAsANumberAndBecomeANamedConstant)
{
    program({V, AssignOp, Digit(1), Digit(2)});
    // Position 3 is the last digit, yet the whole number 12 is picked up from both cells.
    model.Begin(3, false, false);
    EXPECT_EQ(model.SelectedBank(), NumberKind);
    EXPECT_EQ(model.Values[0], "12");
    EXPECT_EQ(model.NumberText, "12");
    EXPECT_EQ(Cp1250ToUtf8(model.Caption.view()), "Zmień ikonę");
    EXPECT_FALSE(model.OkEnabled) << "nothing changed yet";
    model.SelectBank(202);
    // The value survives the change of kind, and the new constant gets slot 1 of bank 202; it
    // still lacks a name.
    EXPECT_EQ(model.NewIcon, 202001);
    EXPECT_FALSE(model.OkEnabled);
    model.SetName("Tuzin", true);
    EXPECT_TRUE(model.OkEnabled);
    ShortString text;
    ASSERT_TRUE(model.Answer(text));
    EXPECT_EQ(text, "Tuzin=12");
    EXPECT_EQ(model.Definition(text).OldCode, Digit(2));
}

TEST_F(ValueIconModel, TypedStartOfANameCompletesAndShowsTheCounts)
{
    Entry(V) = "Licznik=5";
    program({V, AssignOp, V, EndOfLine, Properties});
    model.Begin(4, false, true);
    // The second argument tells that a printable key was typed. Only then is Li extended to
    // Licznik, with cznik as the added part.
    model.SetName("Li", true);
    EXPECT_EQ(model.Existing, V);
    EXPECT_EQ(model.Name, "Licznik");
    EXPECT_EQ(model.Completion, "cznik");
    EXPECT_EQ(model.ExistingValue, "5");
    EXPECT_EQ(model.ExistingCountText, "0/2(0)");
    // Without a printable key a prefix finds nothing.
    model.SetName("Li", false);
    EXPECT_EQ(model.Existing, -1);
}

TEST_F(ValueIconModel, RenamingAnIconUsedTwiceNeedsAScopeThatCoversEveryUse)
{
    Entry(V) = "Licznik";
    program({V, AssignOp, V});
    model.Begin(0, false, false);
    EXPECT_EQ(model.Name, "Licznik");
    EXPECT_FALSE(model.OkEnabled);
    model.SetName("Wynik", false);
    EXPECT_FALSE(model.OkEnabled) << "only this use of two";
    // The name belongs to the code and not to a cell, so renaming must take in both uses of V.
    model.SetScope(TValueScope::WholeProgram);
    EXPECT_TRUE(model.OkEnabled);
    model.SetRole(TValueRole::IsLabel);
    EXPECT_FALSE(model.OkEnabled) << "no use is a label";
}

TEST_F(ValueIconModel, ValuesAreCheckedByKind)
{
    program({Properties});
    struct Case {
        int bank;
        const char *value;
        bool question;
        QRgb colour;
    };
    const QRgb white = MakePixel(255, 255, 255), aqua = MakePixel(0, 255, 255), lime = MakePixel(0, 255, 0),
               yellow = MakePixel(255, 255, 0);
    // Yellow is no error by itself: abc is yellow in banks 205 and 208, but only 205 asks about
    // it. 12 is aqua in 202 and lime in 205, so the colour depends on the bank too.
    const Case cases[] = {
        {202, "12", false, aqua}, {202, "2.5", true, lime}, {202, "abc", true, yellow},
        {205, "12", false, lime}, {205, "abc", true, yellow}, {208, "abc", false, yellow},
        {203, "", false, white},  {209, "12", false, yellow},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bank << " " << c.value);
        model.Begin(0, false, true);
        model.SelectBank(c.bank);
        model.SetName("Nazwa", true);
        model.SetValue(0, c.value);
        EXPECT_EQ(model.QuestionShown, c.question);
        EXPECT_EQ(model.OkEnabled, !c.question);
        EXPECT_EQ(ValidityColour(c.bank, model.FieldKinds[0]), c.colour);
    }
}

TEST_F(ValueIconModel, ConstantsAreWrittenInTheirOwnKind)
{
    program({Properties});
    struct Case {
        int bank;
        const char *value;
        const char *text;
    };
    // 2.7 is cut to 2 and not rounded, text that is no number becomes 0, and bank 205 keeps its
    // fraction. An empty value gives 0 in 202 but stays empty in 208.
    const Case cases[] = {{202, "2.7", "A=2"}, {202, "", "A=0"}, {205, "x", "A=0"}, {205, "2.5", "A=2.5"},
                          {208, "", "A="}};
    for (const Case &c : cases) {
        model.Begin(0, false, true);
        model.SelectBank(c.bank);
        model.SetName("A", true);
        model.SetValue(0, c.value);
        ShortString text;
        model.Answer(text);
        EXPECT_EQ(text, c.text) << c.bank << " " << c.value;
    }
}

TEST_F(ValueIconModel, AnAreaShowsFourFields)
{
    Entry(203149) = "x1y1x2y2=1,2,3,4";
    program({});
    // The program is empty, so the icon is named by its negated code instead of a position.
    model.Begin(-203149, true, false);
    EXPECT_EQ(model.FieldCount, 4);
    EXPECT_EQ(model.Values, (std::array<ShortString, 4>{"1", "2", "3", "4"}));
    EXPECT_EQ(model.Scope, TValueScope::WholeProgram);
    EXPECT_FALSE(model.WholeProgramEnabled) << "the icon is not in the program";
    model.SetValue(3, "9");
    ShortString text;
    model.Answer(text);
    EXPECT_EQ(text, "x1y1x2y2=1,2,3,9");
}

TEST_F(ValueIconModel, ItemFortySixOfTheFirstBankIsAnItemLikeAnyOther)
{
    program({47});
    model.Begin(0, false, false);
    EXPECT_EQ(model.SelectedBank(), ItemKind);
    EXPECT_FALSE(model.OkEnabled) << "nothing changed yet";
    model.SetValue(0, "46");
    EXPECT_FALSE(model.Invalid);
    EXPECT_FALSE(model.QuestionShown);
    EXPECT_TRUE(model.OkEnabled);
    ShortString text;
    EXPECT_TRUE(model.Answer(text));
    EXPECT_EQ(model.NewIcon, 46);
}

TEST_F(ValueIconModel, CodesThatNameNoIconAreInvalid)
{
    program({201005});
    model.Begin(0, false, false);
    EXPECT_EQ(model.SelectedBank(), KeyConstantBank);
    EXPECT_EQ(model.Values[0], "5");
    // The value is the slot, 201005 showing as 5. 69 is accepted as 201069, while 70, 0 and texts
    // that are no whole number are refused.
    for (const char *value : {"70", "0", "abc", "2.5"}) {
        model.SetValue(0, value);
        EXPECT_TRUE(model.Invalid) << value;
        EXPECT_FALSE(model.OkEnabled) << value;
    }
    model.SetValue(0, "69");
    EXPECT_FALSE(model.Invalid);
    EXPECT_EQ(model.NewIcon, 201069);
}

TEST_F(ValueIconModel, AnotherIconOfTheNameWithItsOwnValueAsksWhichValueStays)
{
    Entry(V) = "Licznik=5";
    program({Properties});
    model.Begin(0, false, true);
    model.SetName("Licznik", true);
    EXPECT_FALSE(model.NeedsValueConflictQuestion()) << "no value typed";
    model.SetValue(0, "7");
    ASSERT_TRUE(model.NeedsValueConflictQuestion());
    // True keeps the value of the existing icon, so the 7 typed above is dropped.
    model.ResolveValueConflict(true);
    ShortString text;
    ASSERT_TRUE(model.Answer(text));
    EXPECT_EQ(model.NewIcon, V);
    EXPECT_EQ(text, "Licznik=5");
}

TEST_F(ValueIconModel, RestoringTheOldIconBringsBackItsEntry)
{
    Entry(V) = "Licznik=5";
    program({V});
    model.Begin(0, false, false);
    model.SelectBank(205);
    EXPECT_EQ(model.SelectedBank(), 205);
    model.RestoreOld();
    EXPECT_EQ(model.NewIcon, V);
    EXPECT_EQ(model.Name, "Licznik");
    EXPECT_EQ(model.Values[0], "5");
}

TEST_F(ValueIconModel, KindGridWrapsInBothDirections)
{
    // Arguments are the kind, the step across and the step down. 200 is at the left of the top row
    // and 201 at its right, so a step left from 200 wraps to 201; a step up wraps to 208 at the
    // bottom of the column.
    EXPECT_EQ(KindGridStep(200, -1, 0), 201);
    EXPECT_EQ(KindGridStep(200, 0, -1), 208);
    EXPECT_EQ(KindGridStep(210, 1, 0), 208);
    EXPECT_EQ(KindGridStep(210, 0, 1), 201);
    EXPECT_EQ(KindGridStep(5, 0, 1), 203); // an item bank stands where the item kind does
    // The texts come in code page 1250 and are converted before they are compared with the UTF-8
    // literals.
    EXPECT_EQ(Cp1250ToUtf8(TypeDescription(202, true).view()), "całkowita, stała");
    EXPECT_EQ(Cp1250ToUtf8(TypeDescription(210, false).view()), "ciąg znaków, zmienna lokalna");
    EXPECT_EQ(TypeDescription(201, true), "klawisz");
}

} // namespace
