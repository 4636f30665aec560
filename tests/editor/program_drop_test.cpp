// Every rule of a drop into the program, with what it asks windows to do afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/text_table.h"
#include "editor/edit_commands.h"
#include "editor/find_model.h"
#include "editor/program_clipboard.h"
#include "editor/program_drop.h"
#include "editor/program_edit.h"
#include "editor/program_fragment.h"
#include "support/editor_fixture.h"

using namespace tamrie;

namespace {

constexpr TIconCode A = CmdStep, B = CmdLeft, C = CmdRight, E = EndOfLine, S = EmptyField;
using K = TDropFollowUpKind;

// The drag window's centre that drops before the cell at layout column c of view row r.
QPoint Before(int c, int r) { return QPoint(c * 39 - 14, r * 29 + 14); }

// Calls DropCommandAt directly, with no view or mouse. A drop changes the program itself but opens
// no window: whatever should happen next comes back as follow-ups in the result, and these are
// what the tests read.
struct ProgramDrop : test::EditorFixture {
    TDropResult drop(int32_t tag, QPoint at, TDropSpot spot = TDropSpot::View)
    {
        TDropRequest r;
        r.Tag = tag;
        r.Point = at;
        r.Spot = spot;
        return DropCommandAt(r);
    }
    // Keeps the order of the follow-ups, so the tests fix not only which ones are asked for but
    // also their sequence.
    static std::vector<K> kinds(const TDropResult &r)
    {
        std::vector<K> k;
        for (const TDropFollowUp &f : r.FollowUps)
            k.push_back(f.Kind);
        return k;
    }
};

// One drop of a new icon: the program before, the icon and the point, then the program and the
// follow-ups expected. group stays -1 where no picker is expected.
struct NewIconCase {
    const char *name;
    std::vector<TIconCode> program;
    TIconCode tag;
    QPoint at;
    std::vector<TIconCode> expected;
    std::vector<K> followUps;
    int group = -1; // of the picker follow-up
};

TEST_F(ProgramDrop, NewIcons)
{
    // Before(1, 0) is the point (25, 14), that is 39 - 14 across and half a row down. Columns past
    // a row's end, like 4 here, and rows below the last one are allowed and test where the icon is
    // put then.
    const std::vector<NewIconCase> cases = {
        {"between two icons", {A, B, E, C}, C, Before(1, 0), {A, C, B, E, C}, {K::StartMacro}},
        {"past a row's end, before its break", {A, B, E, C}, C, Before(4, 0), {A, B, C, E, C}, {K::StartMacro}},
        {"past the last icon of the program", {A, E, B}, C, Before(3, 1), {A, E, B, C}, {K::StartMacro}},
        {"below the last row starts a row", {A, E, B}, C, Before(0, 4), {A, E, B, E, C}, {K::StartMacro}},
        {"a helper label below needs no break", {A, E, B}, HelperHeader, Before(0, 4), {A, E, B, HelperHeader},
         {K::StartMacro}},
        {"the sign becomes the unary minus", {A}, SignIcon, Before(0, 0), {UnaryMinus, A}, {K::StartMacro}},
        {"a pair puts its opening and drags its closing", {A}, BlockPair, Before(1, 0), {A, BlockOpen},
         {K::StartDrag, K::StartMacro}},
        {"the index pair", {A}, IndexPair, Before(0, 0), {IndexOpen, A}, {K::StartDrag, K::StartMacro}},
        {"a coordinate without its object opens group 0", {A}, ObjectCellX, Before(1, 0), {A, ObjectCellX},
         {K::OpenPicker, K::StartMacro}, 0},
        {"a coordinate before its object opens nothing", {CmdTamrie}, ObjectPixelY, Before(0, 0),
         {ObjectPixelY, CmdTamrie}, {K::StartMacro}},
        {"the inverse functions open group 2", {A}, MathFunctions, Before(1, 0), {A, MathFunctions},
         {K::OpenPicker, K::StartMacro}, 2},
        {"before a function they open nothing", {FceSin}, MathFunctions, Before(0, 0), {MathFunctions, FceSin},
         {K::StartMacro}},
        {"the bit operations give way to group 1", {A}, BitOperations, Before(1, 0), {A},
         {K::OpenPicker, K::StartMacro}, 1},
        {"the mouse icon gives way to group 3", {A}, Mouse, Before(1, 0), {A}, {K::OpenPicker, K::StartMacro}, 3},
        {"the while group gives way to group 4", {A}, WhileGroup, Before(1, 0), {A}, {K::OpenPicker, K::StartMacro},
         4},
        {"the font opens its dialog", {A}, OTFont, Before(1, 0), {A, OTFont}, {K::FontItems, K::StartMacro}},
        {"the text colour opens the colour choice", {A}, TextPaletteColour, Before(1, 0), {A, TextPaletteColour},
         {K::ColourChoice, K::StartMacro}},
        {"the format opens its dialog", {A}, Format, Before(1, 0), {A, Format}, {K::FormatConstant, K::StartMacro}},
        {"a new value icon opens its definition", {A}, Properties, Before(1, 0), {A, Properties},
         {K::EditDefinition, K::StartMacro}},
        {"an unnamed variable opens its definition", {A}, 203031, Before(1, 0), {A, 203031},
         {K::EditDefinition, K::StartMacro}},
        {"an item is put as it is", {A}, 5007, Before(1, 0), {A, 5007}, {K::StartMacro}},
    };
    for (const NewIconCase &c : cases) {
        program(ProgramBuilder().add(std::initializer_list<TIconCode>{}));
        // The codes are in a vector, while the builder takes a braced list or a single code, so
        // they are added one by one.
        ProgramBuilder builder;
        for (TIconCode code : c.program)
            builder.add(code);
        program(builder);
        const TDropResult r = drop(c.tag, c.at);
        EXPECT_EQ(cells(), c.expected) << c.name;
        EXPECT_EQ(kinds(r), c.followUps) << c.name;
        // The group is checked only where a picker is asked for; a missing picker has already
        // failed the comparison of kinds above.
        if (const TDropFollowUp *picker = r.Find(K::OpenPicker)) {
            EXPECT_EQ(picker->Group, c.group) << c.name;
        }
        // Expected also for the icons that give way to a picker and leave the cells as they were.
        EXPECT_TRUE(Document().ProgramModified) << c.name;
    }
}

TEST_F(ProgramDrop, ThePairDragsItsClosingHalfToFollow)
{
    program({A, E, B});
    const TDropResult r = drop(ParenPair, Before(1, 0));
    ASSERT_NE(r.Find(K::StartDrag), nullptr);
    // The opening half is already in the program; the follow-up names the half that is still to be
    // placed.
    EXPECT_EQ(r.Find(K::StartDrag)->Code, ParenClose);
    // The closing half, dropped after it, closes the pair.
    drop(ParenClose, Before(2, 0));
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, ParenOpen, ParenClose, E, B}));
}

TEST_F(ProgramDrop, ANamedVariableOpensNoDefinition)
{
    // The code 203031 is entry 31 of bank 203. With a name there, the same drop that opened a
    // definition in the table of NewIcons no longer does.
    Document().IconNames.entry(203, 31).text = ShortString("licznik=0");
    program({A});
    EXPECT_EQ(drop(203031, Before(1, 0)).Find(K::EditDefinition), nullptr);
}

TEST_F(ProgramDrop, CommentsAndLiteralsGetTextsOfTheirOwn)
{
    // The level decides whether a dropped literal is edited at once, so the test sets it
    // explicitly for both halves.
    ProgramViewControl().AdvancedLevel = false;
    program({A});
    TDropResult r = drop(CommentIcon, Before(1, 0));
    ASSERT_EQ(cells().size(), 2u);
    EXPECT_TRUE(IsCommentCode(cells()[1]));
    ASSERT_NE(r.Find(K::InlineEdit), nullptr); // a comment is written at once, at every level
    EXPECT_EQ(r.Find(K::InlineEdit)->Index, 1);
    r = drop(LiteralIcon, Before(2, 0));
    EXPECT_TRUE(IsLiteralCode(cells()[2]));
    EXPECT_EQ(r.Find(K::InlineEdit), nullptr); // in the Beginner level a literal waits
    ProgramViewControl().AdvancedLevel = true;
    r = drop(LiteralIcon, Before(0, 0));
    EXPECT_NE(r.Find(K::InlineEdit), nullptr);
    // A copied literal (a drop that is no move) is a new element with a copy of the text.
    const TIconCode old = cells().back();
    ASSERT_TRUE(IsLiteralCode(old));
    // Writes a text into the old literal, so that the copy below can be told from a new, blank
    // one.
    TextTableEntry(TextKeyOf(old)).text = ShortString("\"abc");
    drop(old, Before(0, 0));
    // The copy has a code of its own, so a later change to one text leaves the other alone.
    EXPECT_NE(cells()[0], old);
    EXPECT_TRUE(IsLiteralCode(cells()[0]));
    EXPECT_EQ(TextTableEntry(TextKeyOf(cells()[0])).text, ShortString("\"abc"));
}

TEST_F(ProgramDrop, AMovedCellMoves_AndOneUndoPutsItBack)
{
    program({A, B, E, C});
    // MovingCell is what turns the drop into a move: cell 0 is taken out once the icon has its new
    // place. Left at -1, the same drop would leave the old cell in.
    ProgramViewControl().MovingCell = 0;
    drop(A, Before(2, 1)); // after C, the last icon
    EXPECT_EQ(cells(), (std::vector<TIconCode>{B, E, C, A}));
    // The drop resets the index itself, so the next one does not take a cell out by mistake.
    EXPECT_EQ(ProgramViewControl().MovingCell, -1);
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, E, C}));
}

TEST_F(ProgramDrop, AMovedCellDroppedOffTheView_IsDeleted_AndUndoBringsItBack)
{
    program({A, B, E, C});
    ProgramViewControl().MovingCell = 1;
    // x = 600 lies beyond the view, and letting go of a moved cell there deletes it.
    const TDropResult r = drop(B, QPoint(600, 20));
    EXPECT_TRUE(r.Changed);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, E, C}));
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, E, C}));
}

// One drop outside the program view. code is what the follow-up hands on: the bank for items and
// variables, the command for help, the closing half for a pair.
struct ButtonCase {
    const char *name;
    TIconCode tag;
    TDropSpot spot;
    K followUp;
    int32_t code;
};

TEST_F(ProgramDrop, DropsOnThePagesButtons_KeepAMovedCell)
{
    const std::vector<ButtonCase> cases = {
        {"an item on Draw", 5007, TDropSpot::DrawButton, K::OpenPictureEditor, 5},
        {"an item on Items", 5007, TDropSpot::ItemsButton, K::OpenItemWindow, 5},
        {"a variable on Keys", 206040, TDropSpot::KeysButton, K::OpenItemWindow, 206 + ValueBankMarker},
        {"a command on Help", A, TDropSpot::HelpButton, K::ShowHelp, A},
        {"a pair elsewhere", BlockPair, TDropSpot::Elsewhere, K::StartDrag, BlockClose},
    };
    for (const ButtonCase &c : cases) {
        program({c.tag, E, B});
        // Set anew for each case, because a drop may clear it. The cell must survive even though
        // the point lies above the view, where a moved cell could be taken as thrown away.
        ProgramViewControl().MovingCell = 0;
        const TDropResult r = drop(c.tag, QPoint(100, -30), c.spot);
        // Exactly one follow-up: nothing went into the program, so no macro is started either.
        ASSERT_EQ(r.FollowUps.size(), 1u) << c.name;
        EXPECT_EQ(r.FollowUps[0].Kind, c.followUp) << c.name;
        // 5007 is item 7 of bank 5, hence 5; a variable's bank is told apart by the added
        // ValueBankMarker.
        EXPECT_EQ(r.FollowUps[0].Code, c.code) << c.name;
        EXPECT_EQ(cells(), (std::vector<TIconCode>{c.tag, E, B})) << c.name;
    }
    program({A});
    TDropResult help = drop(A, QPoint(100, -30), TDropSpot::HelpButton);
    EXPECT_EQ(help.FollowUps[0].Keyword, ShortString("CmdStep"));
    // A command on Draw is no item: it is simply gone from the drag.
    program({A, E, B});
    // Marks B as the moved cell, so the drop that finds no use for it takes it out of the program.
    ProgramViewControl().MovingCell = 2;
    drop(B, QPoint(100, -30), TDropSpot::DrawButton);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, E}));
}

TEST_F(ProgramDrop, WholeRowsDraggedTwoCellsSideways_AreIndentedByTwo_Undoably)
{
    program({A, E, B, E, C});
    select(0, 4);
    // Marks the selected block as moved rather than copied.
    ProgramViewControl().MovingCell = 0;
    TDropRequest r;
    r.Tag = SelectedBlockTag;
    r.Point = Before(0, 0) + QPoint(78, 0);
    // 78 pixels are two columns of 39, so each of the two selected rows gets two empty fields; the
    // unselected row with C stays as it is.
    r.OutlineOffset = 78;
    // The outline's offset is measured from where the rows were picked; the hit point of the
    // drop itself lies inside the block, so the block goes back to its own place.
    r.Point = QPoint(10, 14);
    DropCommandAt(r);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{S, S, A, E, S, S, B, E, C}));
    // The fields added to both rows go in as one edit.
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, E, B, E, C}));
}

TEST_F(ProgramDrop, OutlineOffsets_RoundToWholeColumns)
{
    struct Case {
        int32_t offset;
        int32_t columns;
    };
    // The offset is rounded to the nearest column, the same to both sides: 20 of 39 is just over
    // half and counts as one, 19 is just under and counts as none.
    for (const Case &c : {Case{78, 2}, Case{20, 1}, Case{19, 0}, Case{1, 0}, Case{0, 0}, Case{-19, -0},
                          Case{-20, -1}, Case{-78, -2}})
        EXPECT_EQ(OutlineIndent(c.offset), c.columns) << c.offset;
    int32_t offset = 0;
    // A QRect built from two corners includes both, so this one is 78 by 58: two columns by two
    // rows, starting at column 1.
    const QRect bounds(QPoint(39, 0), QPoint(116, 57));
    // The pointer went from x = 50 to 128, which is 78 pixels, so the outline moves two columns
    // while the small step down is ignored.
    EXPECT_EQ(BlockOutline(QPoint(50, 10), QPoint(128, 20), bounds, offset), bounds.translated(78, 0));
    EXPECT_EQ(offset, 78);
    // Never left of the rows' indentation.
    EXPECT_EQ(BlockOutline(QPoint(50, 10), QPoint(0, 20), bounds, offset), bounds.translated(-39, 0));
    // Only while the pointer is within the rows.
    EXPECT_TRUE(BlockOutline(QPoint(50, 10), QPoint(128, 90), bounds, offset).isNull());
    // With the pointer at y = 90, below the rows, offset is set to the marker for no outline, so
    // no earlier value lingers.
    EXPECT_EQ(offset, TDropRequest::NoOutline);
}

TEST_F(ProgramDrop, ACopiedBlockGetsNewTexts_AndAMovedBlockMoves)
{
    program(ProgramBuilder().add(A).comment("raz").add({E, B, E}));
    const TIconCode comment = cells()[1];
    select(0, 3);
    // -1 means that no cell is on the move, so the block is copied and the original row stays.
    ProgramViewControl().MovingCell = -1;
    TDropResult r = drop(SelectedBlockTag, Before(0, 3));
    // Five old cells, a line end and three copied ones.
    ASSERT_EQ(cells().size(), 9u);
    EXPECT_EQ(cells()[5], EndOfLine); // below the last row: a break first
    EXPECT_EQ(cells()[6], A);
    EXPECT_NE(cells()[7], comment);
    EXPECT_EQ(TextTableEntry(TextKeyOf(cells()[7])).text, ShortString("raz"));
    // The selection passes to the copy and leaves out the line end put in front of it.
    EXPECT_EQ(selection(), std::make_pair(6, 9));
    UndoLastEdit();
    EXPECT_EQ(cells().size(), 5u);

    program({A, B, E, C, E});
    select(0, 2);
    ProgramViewControl().MovingCell = 0;
    // The point lies behind C, before its line end. Taking A and B out moves everything after them
    // two places down, so they end up at 2 and 3.
    r = drop(SelectedBlockTag, Before(1, 1));
    EXPECT_EQ(cells(), (std::vector<TIconCode>{E, C, A, B, E}));
    EXPECT_EQ(selection(), std::make_pair(2, 4));
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, E, C, E}));
}

TEST_F(ProgramDrop, ADraggedBreakPastARowsEnd_LandsAfterTheBreak)
{
    program({A, E, B, E, C});
    drop(EndOfLine, Before(5, 0));
    // An ordinary icon dropped here would go in front of the row's line end. The added break makes
    // an empty row between A and B.
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, E, E, B, E, C}));
}

TEST_F(ProgramDrop, AQuickClickOnAMovedCell_SelectsItsStatement)
{
    program({A, E, C});
    ProgramViewControl().MovingCell = 2;
    TDropRequest r;
    r.Tag = C;
    r.Point = Before(0, 1) + QPoint(10, 0);
    // Marks the drop as a click rather than a drag: the cell stays, and its statement, here just
    // C, is selected instead.
    r.QuickClick = true;
    DropCommandAt(r);
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, E, C}));
    EXPECT_EQ(selection(), std::make_pair(2, 3));
}

TEST_F(ProgramDrop, ThePreparedInsertion_GoesInWhole)
{
    program({A, E, B});
    // Empties the shared buffer first, so that only the two icons appended next are inserted.
    InsertBufferFree();
    InsertBufferAppend(C);
    InsertBufferAppend(C);
    const TDropResult r = drop(PreparedDragTag, Before(0, 5));
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, E, B, E, C, C}));
    // The line end that starts the new row is counted along with the two icons.
    EXPECT_EQ(r.Inserted, 3);
}

TEST_F(ProgramDrop, AFullProgram_RefusesANewIcon)
{
    ProgramBuilder builder;
    // Fills the program to its last word, so not even a single icon has room.
    for (int i = 0; i < MaxProgramWords; ++i)
        builder.add(A);
    program(builder);
    const TDropResult r = drop(B, Before(1, 0));
    EXPECT_EQ(ProgramBuffer().count, MaxProgramWords);
    EXPECT_EQ(r.Inserted, 0);
}

TEST_F(ProgramDrop, TheClipboardBlock_IsDroppedWhenNothingIsSelected)
{
    program({A, B, E, C});
    select(0, 2);
    ASSERT_TRUE(CopySelectedBlock());
    // With an empty selection the same tag takes its cells from the clipboard instead.
    select(0, 0);
    drop(SelectedBlockTag, Before(1, 1));
    EXPECT_EQ(cells(), (std::vector<TIconCode>{A, B, E, C, A, B}));
    // The two pasted cells become the selection, at 4 and 5.
    EXPECT_EQ(selection(), std::make_pair(4, 6));
}

} // namespace

// Adds a find state of its own, which holds the half-open cell range of the helper's name.
// Dropping the call copies the name from that range, so it must match the program that is loaded.
struct HelperCallDrop : ProgramDrop {
    TCurrent<TFindState>::Scoped findState;
    // The helper "12" defined on the first row, its name dragged as a call.
    void SetUp() override
    {
        ProgramDrop::SetUp();
        program({HelperHeader, DigitOne, DigitTwo, E, A});
        // Cells 1 and 2, the two digits behind the header.
        FindState().HelperNameFirst = 1;
        FindState().HelperNameEnd = 3;
    }
};

TEST_F(HelperCallDrop, PutsTheCallWithTheName_AndStartsNoMacro)
{
    struct Case {
        const char *name;
        QPoint at;
        std::vector<TIconCode> expected;
        int32_t nameFirst; // where the dragged name is afterwards
    };
    const std::vector<Case> cases = {
        {"before an icon", Before(0, 1), {HelperHeader, DigitOne, DigitTwo, E, CmdCallHelper, DigitOne, DigitTwo, A}, 1},
        {"below the last row starts a row", Before(0, 4),
         {HelperHeader, DigitOne, DigitTwo, E, A, E, CmdCallHelper, DigitOne, DigitTwo}, 1},
        {"before the definition moves the name on", Before(0, 0),
         {CmdCallHelper, DigitOne, DigitTwo, HelperHeader, DigitOne, DigitTwo, E, A}, 4},
    };
    for (const Case &c : cases) {
        // Brings back the program and the name's range, both of which the previous case changed.
        SetUp();
        const TDropResult r = drop(HelperCallTag, c.at);
        EXPECT_EQ(cells(), c.expected) << c.name;
        EXPECT_TRUE(r.Changed) << c.name;
        EXPECT_EQ(r.Find(K::StartMacro), nullptr) << c.name;
        // A call put in behind the name leaves its range alone; put in front, its three cells move
        // the range from 1 to 4.
        EXPECT_EQ(FindState().HelperNameFirst, c.nameFirst) << c.name;
        EXPECT_EQ(FindState().HelperNameEnd, c.nameFirst + 2) << c.name;
    }
}

TEST_F(HelperCallDrop, ALiteralNameGetsATextOfItsOwn_AndUndoTakesTheCallOut)
{
    program(ProgramBuilder().add(HelperHeader).literal("\"skok").add({E, A}));
    const TIconCode name = cells()[1];
    // The literal is one cell instead of two digits, so the range set in SetUp is cut to 1, 2.
    FindState().HelperNameEnd = 2;
    SetSelection(3, 4);
    drop(HelperCallTag, Before(0, 1));
    // Four cells plus the call and its one-cell name.
    ASSERT_EQ(cells().size(), 6u);
    EXPECT_EQ(cells()[3], CmdCallHelper);
    // The call gets a literal of its own with the same text, not a second reference to the
    // definition's.
    EXPECT_NE(cells()[4], name);
    EXPECT_EQ(TextTableEntry(TextKeyOf(cells()[4])).text, ShortString("\"skok"));
    EXPECT_EQ(selection(), (std::pair<int, int>{5, 6})); // still on A
    UndoLastEdit();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{HelperHeader, name, E, A}));
}

TEST_F(HelperCallDrop, AFullProgram_RefusesTheCall)
{
    ProgramBuilder full;
    full.add({HelperHeader, DigitOne, E});
    // Starts at 3 for the cells already added and stops one word short of the limit. The call and
    // its name need two, so neither goes in.
    for (int32_t i = 3; i < MaxProgramWords - 1; ++i)
        full.add(A);
    program(full);
    FindState().HelperNameEnd = 2;
    drop(HelperCallTag, Before(0, 1));
    EXPECT_EQ(ProgramBuffer().count, MaxProgramWords - 1);
}
