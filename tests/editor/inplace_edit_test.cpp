/*
 * Checks the in-place edit of comments and literals, with fakes for the box, the hooks and the
 * editor services. BeginTextEdit opens an edit; finish() puts the typed text and a colour into the
 * box and locks it, and CommitFinishedTextEdit reads them back. The box colour carries a literal's
 * kind, which becomes the first character of its stored text. A program word is 300000 plus its
 * text key, with comments below key 10000 and literals from there. Program, text table and edit
 * state are reached through current objects that the fixture sets up for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/editor_state.h"
#include "core/run_flags.h"
#include "core/project_commands.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "editor/edit_commands.h"
#include "editor/inplace_edit.h"
#include "editor/program_edit.h"
#include "platform/fonts.h"
#include "support/fixed_measure.h"
#include "support/fake_editor_services.h"

using namespace tamrie;

namespace {

using test::FixedMeasure;

// The box as the edit drives it: what it was told, and what the person did.
struct FakeBox final : TNoInlineEditBox {
    int left = 0, top = 0, editWidth = 0, clientWidth = 0;
    // The text colour starts at -1 because 0 is a colour the tests expect, so a box that was never
    // coloured would not match.
    int32_t editColour = 0, textColour = -1;
    bool kindButtons = false, visible = false, readOnly = false, cancelled = false;
    ShortString text;
    int caret = -2;

    void Place(int l, int t, int e, int c) override { left = l, top = t, editWidth = e, clientWidth = c; }
    void SetColours(int32_t edit, int32_t txt) override { editColour = edit, textColour = txt; }
    void ShowKindButtons(bool shown) override { kindButtons = shown; }
    void SetText(const ShortString &t) override { text = t; }
    ShortString Text() const override { return text; }
    int32_t EditColour() const override { return editColour; }
    void Show(int c) override { visible = true, caret = c; }
    void Hide() override { visible = false; }
    bool Visible() const override { return visible; }
    bool ReadOnly() const override { return readOnly; }
    void SetReadOnly(bool r) override { readOnly = r; }
    // Stays set until ClearCancelled or the next finish(), as the fake does not reset it when
    // shown or hidden.
    bool Cancelled() const override { return cancelled; }
    void ClearCancelled() override { cancelled = false; }
};

struct FakeHooks final : TNoInlineEditHooks {
    std::vector<std::string> calls;
    // Set by a test and left alone by the fake: CloseCommandPicker records its call but does not
    // clear pickerOpen.
    bool dropDownOpen = false, pickerOpen = false;
    void EndPalettePick() override { calls.push_back("EndPalettePick"); }
    bool CommandPaletteDropDownOpen() const override { return dropDownOpen; }
    bool CommandPickerOpen() const override { return pickerOpen; }
    void CloseCommandPicker() override { calls.push_back("CloseCommandPicker"); }
    void RepaintFindAndHelperWindows() override { calls.push_back("RepaintFindAndHelperWindows"); }
    void RecomputeProgramLayout() override { calls.push_back("RecomputeProgramLayout"); }
    // Writes the flag into the recorded name, so one comparison of calls covers the order of the
    // hooks and whether the edit was committed or cancelled.
    void RecordTextEdit(bool committed) override { calls.push_back(committed ? "Record(1)" : "Record(0)"); }
};

struct InplaceEditFixture : ::testing::Test {
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TProgramViewState>::Scoped view;
    TCurrent<TRunFlags>::Scoped flags;
    TCurrent<TInlineEditState>::Scoped edit;
    TCurrent<TTextMeasureState>::Scoped measure;
    FixedMeasure fixed;
    FakeBox box;
    FakeHooks hooks;
    // The slots come after the box and hooks they refer to, so they are destroyed before them.
    InlineEditBoxSlot::Scoped boxSlot{box};
    InlineEditHooksSlot::Scoped hooksSlot{hooks};
    test::TFakeEditorServices editor;

    InplaceEditFixture()
    {
        measure->override = &fixed;
        InitInlineEditState();
    }
    // Rewrites the program from index 0 and sets count to the number of words. Words beyond the
    // new count keep their old values.
    void program(std::initializer_list<TIconCode> words)
    {
        TProgramBuffer &p = ProgramBuffer();
        p.count = 0;
        for (TIconCode w : words)
            p[p.count++] = w;
    }
    std::string textOf(int key) { return CurrentTextTable().find(key) ? CurrentTextTable().find(key)->text.str() : "<none>"; }
    // The person typed text and pressed Enter (or Esc); the timer then commits.
    void finish(const char *typed, int32_t colour, bool esc = false)
    {
        // Everything the commit reads from the box is set before the call. The colour matters as
        // much as the text, since it picks the kind character of a literal.
        box.text = ShortString(typed);
        box.editColour = colour;
        box.cancelled = esc;
        box.readOnly = true;
        // A failed ASSERT here leaves only this helper, and the calling test goes on with its own
        // checks.
        ASSERT_TRUE(CommitFinishedTextEdit());
    }
};

TEST(InplaceEditText, StoredText_KindCharacterFromEditColour)
{
    struct Case {
        int32_t kind;
        int32_t colour;
        const char *typed;
        const char *stored;
    } cases[] = {
        {LiteralEdit, TextKindColour, "abc", "\"abc"},
        {LiteralEdit, RealKindColour, "3,14", ".3.14"},
        {LiteralEdit, RealKindColour, "1,2,3", ".1.2.3"},
        {LiteralEdit, IntegerKindColour, "42", "042"},
        {LiteralEdit, DefaultCommandColor, "x,y", "x,y"},
        {LiteralEdit, TextKindColour, "", "\""},
        {CommentEdit, TextKindColour, "a,b", "a,b"},
        {CommentEdit, IntegerKindColour, "7", "7"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StoredEditText(ShortString(c.typed), c.kind, c.colour).str(), c.stored) << c.typed;
}

TEST(InplaceEditText, ReplaceChars_EveryOccurrence)
{
    // Two commas in a row check that the search goes on with the very next character after a
    // replacement.
    ShortString text("a,b,,c");
    ReplaceChars(text, ',', '.');
    EXPECT_EQ(text.str(), "a.b..c");
}

TEST_F(InplaceEditFixture, FreshTextKey_FirstFreeFromRangeStart)
{
    EXPECT_EQ(FreshTextKey(CommentEdit), 0);
    EXPECT_EQ(FreshTextKey(LiteralEdit), 10000);
    TextTableAdd(0, "c");
    TextTableAdd(2, "c");
    TextTableAdd(10000, "0");
    TextTableAdd(10001, "0");
    // Keys 0 and 2 are taken, so the gap at 1 is used before anything higher. Literals search from
    // 10000 and find 10002.
    EXPECT_EQ(FreshTextKey(CommentEdit), 1);
    EXPECT_EQ(FreshTextKey(LiteralEdit), 10002);
    // TextTableEntry adds the entry when the key is missing, so this fills the whole comment
    // range. The search then gives -1 and does not run on into the literal keys at 10000.
    for (int key = 0; key <= 9999; ++key)
        TextTableEntry(key);
    EXPECT_EQ(FreshTextKey(CommentEdit), -1);
}

TEST_F(InplaceEditFixture, ShowInlineEditor_ColourAndTextByKind)
{
    settings->CommentBackgroundColor = 12632256;
    settings->CommentTextColor = 255;
    settings->CommandColor = 0x123456;
    struct Case {
        TIconCode word;
        const char *stored; // nullptr: no entry
        int32_t colour;
        int32_t textColour;
        const char *shown;
        bool kindButtons;
    } cases[] = {
        {300001, "hello", 12632256, 255, "hello", false},
        {310001, "\"abc", TextKindColour, 0, "abc", true},
        {310001, ".1.5", RealKindColour, 0, "1.5", true},
        {310001, "07", IntegerKindColour, 0, "7", true},
        {310001, "\"a", DefaultCommandColor, 0, "a", true},
        {310001, "", 0x123456, 0, "", true},
        {LiteralIcon, nullptr, 0x123456, 0, "", true},
    };
    for (const Case &c : cases) {
        // Drops the previous row's entry, without which the row with no stored text would not test
        // a missing one.
        TextTableClear();
        if (c.stored)
            TextTableAdd(TextKeyOf(c.word), ShortString(c.stored));
        program({c.word});
        ASSERT_TRUE(BeginTextEdit(50, 70, 0));
        EXPECT_EQ(box.editColour, c.colour) << c.stored;
        EXPECT_EQ(box.textColour, c.textColour) << c.stored;
        EXPECT_EQ(box.text.str(), c.shown) << c.stored;
        EXPECT_EQ(box.kindButtons, c.kindButtons) << c.stored;
        EXPECT_TRUE(box.visible);
        EXPECT_EQ(edit->PreviousText.str(), c.stored ? c.stored : "") << "the cancel gets the whole text back";
        EXPECT_EQ(edit->EntryKindColour, IsCommentCode(c.word) ? CommentEntryColour : LiteralEntryColour);
    }
}

TEST_F(InplaceEditFixture, ShowInlineEditor_PlacedOverElementInWholeCells)
{
    // 10 characters, 60 pixels: one cell of text, 39 + 36 pixels wide.
    TextTableAdd(1, "abcdefghij");
    TextTableAdd(10001, "\"abcdefghij");
    struct Case {
        TIconCode word;
        int editWidth;
    } cases[] = {{300001, 75}, {310001, 60}};
    // Both boxes are two cells less 3 pixels wide, 2 * 39 - 3 = 75. The literal's edit gives up 15
    // of them to the kind selectors and gets 60, while the comment's takes the full width.
    for (const Case &c : cases) {
        program({c.word});
        ASSERT_TRUE(BeginTextEdit(117, 58, 0));
        EXPECT_EQ(box.left, 117);
        // The box is placed 5 pixels above the requested top: 58 - 5 = 53.
        EXPECT_EQ(box.top, 53);
        EXPECT_EQ(box.clientWidth, 75);
        EXPECT_EQ(box.editWidth, c.editWidth);
    }
}

TEST_F(InplaceEditFixture, ShowInlineEditor_ModeOneLeavesBoxAlone)
{
    // Mode 1 still reports success, so the result alone does not tell that a box was opened.
    EXPECT_TRUE(ShowInlineEditor("abc", 1, 2, 1));
    EXPECT_FALSE(box.visible);
    EXPECT_TRUE(box.text.empty());
}

TEST_F(InplaceEditFixture, Commit_GenericLiteral_GetsFirstFreeLiteralKey)
{
    TextTableAdd(10000, "01");
    TextTableAdd(10001, "\"two");
    TextTableAdd(3, "note");
    program({310000, LiteralIcon, 310001});
    ASSERT_TRUE(BeginTextEdit(0, 0, 1));
    finish("5", IntegerKindColour);
    // Keys 10000 and 10001 are taken, so the new literal gets 10002 and its word becomes 300000 +
    // 10002. Until then the program held the bare LiteralIcon.
    EXPECT_EQ(ProgramBuffer()[1], 310002);
    EXPECT_EQ(textOf(10002), "05");
    EXPECT_EQ(textOf(10000), "01");
    EXPECT_EQ(textOf(10001), "\"two");
    EXPECT_EQ(textOf(3), "note");
    EXPECT_EQ(ProgramBuffer().count, 3);
    EXPECT_TRUE(Document().ProgramModified);
    EXPECT_FALSE(box.visible);
    EXPECT_FALSE(edit->Pending);
    // The layout is recomputed before the edit is recorded, and the comparison fixes that order.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"RecomputeProgramLayout", "Record(1)"}));
    EXPECT_EQ(editor.count("RepaintProgramView"), 1);
}

TEST_F(InplaceEditFixture, Commit_RealWithDecimalComma_StoredWithPoint)
{
    TextTableAdd(10004, ".1.0");
    program({310004});
    ASSERT_TRUE(BeginTextEdit(0, 0, 0));
    finish("2,75", RealKindColour);
    EXPECT_EQ(textOf(10004), ".2.75");
    // A literal that already has a key keeps it, so the word stays the same and the entry's text
    // changes.
    EXPECT_EQ(ProgramBuffer()[0], 310004);
}

TEST_F(InplaceEditFixture, Commit_ExistingComment_OwnEntryChanged)
{
    TextTableAdd(7, "old");
    // The flag rides on the word beside the key. It must not disturb the key lookup, and the
    // commit has to leave it in place.
    program({300007 | PlainIconFlag});
    ASSERT_TRUE(BeginTextEdit(0, 0, 0));
    EXPECT_EQ(edit->Kind, CommentEdit);
    finish("new, text", settings->CommentBackgroundColor);
    EXPECT_EQ(textOf(7), "new, text");
    EXPECT_EQ(CurrentTextTable().size(), 1u);
    EXPECT_EQ(ProgramBuffer()[0], 300007 | PlainIconFlag);
}

TEST_F(InplaceEditFixture, UndoAfterACommittedEdit_PutsTheOldTextBack)
{
    // Gives this test an edit state of its own, so an undo left by another test cannot satisfy
    // CanUndoLastEdit.
    TCurrent<TProgramEditState>::Scoped editState;
    TextTableAdd(7, "old");
    program({300007});
    ASSERT_TRUE(BeginTextEdit(0, 0, 0));
    finish("new", settings->CommentBackgroundColor);
    ASSERT_TRUE(CanUndoLastEdit());
    UndoLastEdit();
    EXPECT_EQ(textOf(7), "old");
    EXPECT_FALSE(CanUndoLastEdit());
}

TEST_F(InplaceEditFixture, Commit_AtEndOfProgram_CountGrows)
{
    program({CmdStep});
    // Written one place past the count of 1, so the word is there but not yet part of the program.
    // Committing at index 1 is what raises the count to 2.
    ProgramBuffer()[1] = LiteralIcon;
    ASSERT_TRUE(BeginTextEdit(0, 0, 1));
    finish("hi", TextKindColour);
    EXPECT_EQ(ProgramBuffer().count, 2);
    EXPECT_EQ(ProgramBuffer()[1], 310000);
    EXPECT_EQ(textOf(10000), "\"hi");
}

TEST_F(InplaceEditFixture, Commit_OutsideProgram_WordGivenBack)
{
    program({CmdStep});
    // Negative means the word itself, not an index. With no place in the program to write to, the
    // commit leaves the finished word in CommittedWord and the program as it was.
    ASSERT_TRUE(BeginTextEdit(0, 0, -LiteralIcon));
    finish("9", IntegerKindColour);
    EXPECT_EQ(edit->CommittedWord, 310000);
    EXPECT_EQ(textOf(10000), "09");
    EXPECT_EQ(ProgramBuffer().count, 1);
    EXPECT_EQ(ProgramBuffer()[0], CmdStep);
}

TEST_F(InplaceEditFixture, Cancel_RestoresPreviousText)
{
    TextTableAdd(10002, "\"before");
    program({310002});
    ASSERT_TRUE(BeginTextEdit(0, 0, 0));
    // The editor pads the literal while it grows.
    TextTableEntry(10002).text = "\"before   ";
    finish("after", TextKindColour, true);
    // The text comes from what BeginTextEdit saved, not from the table, whose entry already
    // carries the padding.
    EXPECT_EQ(textOf(10002), "\"before");
    EXPECT_FALSE(Document().ProgramModified);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"RepaintFindAndHelperWindows", "Record(0)"}));
}

TEST_F(InplaceEditFixture, Cancel_ElementInsertedForEdit_TakenOutAgain)
{
    struct Case {
        bool replacesLineEnd;
        std::vector<TIconCode> after;
    } cases[] = {
        {false, {CmdStep, CmdLeft}},
        {true, {CmdStep, EndOfLine, CmdLeft}},
    };
    for (const Case &c : cases) {
        TextTableClear();
        program({CmdStep, LiteralIcon, CmdLeft});
        ASSERT_TRUE(BeginTextEdit(0, 0, 1));
        // The flags are set after the edit has begun and tell the cancel to remove the word. With
        // ReplacesLineEnd the word had taken the place of an EndOfLine, which is put back, so the
        // count stays at 3 instead of falling to 2.
        edit->InsertedForEdit = true;
        edit->ReplacesLineEnd = c.replacesLineEnd;
        finish("x", TextKindColour, true);
        std::vector<TIconCode> words(ProgramBuffer().words.begin(), ProgramBuffer().words.begin() + ProgramBuffer().count);
        EXPECT_EQ(words, c.after);
        EXPECT_EQ(CurrentTextTable().size(), 0u);
        // Left set, the flag would make a later cancel take out an element that was there before
        // the edit.
        EXPECT_FALSE(edit->InsertedForEdit);
    }
}

TEST_F(InplaceEditFixture, CommitFinished_OnlyWhenBoxReadOnly)
{
    TextTableAdd(1, "c");
    program({300001});
    ASSERT_TRUE(BeginTextEdit(0, 0, 0));
    box.text = "typing";
    // The box is still open for typing, so the call changes nothing and the edit stays pending for
    // a later call.
    EXPECT_FALSE(CommitFinishedTextEdit());
    EXPECT_TRUE(edit->Pending);
    EXPECT_EQ(textOf(1), "c");
}

TEST_F(InplaceEditFixture, CancelPendingEdit_CommitsOpenEditAndEndsEditorStates)
{
    TextTableAdd(1, "c");
    program({300001});
    ASSERT_TRUE(BeginTextEdit(0, 0, 0));
    box.text = "kept";
    hooks.dropDownOpen = true;
    hooks.pickerOpen = true;
    // Despite its name this keeps the typed text: the open edit is committed although the box was
    // not read-only.
    EXPECT_TRUE(CancelPendingEdit());
    EXPECT_EQ(textOf(1), "kept");
    EXPECT_FALSE(box.visible);
    EXPECT_EQ(hooks.calls.front(), "EndPalettePick");
    EXPECT_EQ(hooks.calls.back(), "CloseCommandPicker");
    EXPECT_EQ(editor.count("HideCommandPalette"), 1);
    // Nothing is open any more.
    EXPECT_FALSE(CancelPendingEdit());
}

TEST_F(InplaceEditFixture, CancelPendingEdit_WhileRunning_DoesNothing)
{
    TextTableAdd(1, "c");
    program({300001});
    ASSERT_TRUE(BeginTextEdit(0, 0, 0));
    // Set after the edit was opened, so the call meets a real pending edit and still has to leave
    // the box and the hooks alone.
    flags->RunActive = true;
    EXPECT_FALSE(CancelPendingEdit());
    EXPECT_TRUE(box.visible);
    EXPECT_TRUE(hooks.calls.empty());
}

TEST_F(InplaceEditFixture, ProjectCommands_EndThePendingEdit)
{
    TInlineEditCommandHooks commandHooks;
    // Declared after commandHooks, so the slot is released before the object it refers to.
    ProjectCommandHooksSlot::Scoped install(commandHooks);
    TextTableAdd(1, "c");
    program({300001});
    ASSERT_TRUE(BeginTextEdit(0, 0, 0));
    box.text = "saved first";
    // Goes through the slot as a project command would, and must reach the same commit as a direct
    // call.
    ProjectCommandHooks().CancelPendingEdit();
    EXPECT_EQ(textOf(1), "saved first");
    EXPECT_FALSE(edit->Pending);
}

TEST_F(InplaceEditFixture, TextCharAtPoint_CharacterUnderX)
{
    // "abcd" in column 2 with the view at column 0: the characters end at 123, 129, 135, 141.
    TextTableAdd(1, "abcd");
    TextTableAdd(2, "");
    program({300001, 300002, CmdStep});
    struct Case {
        int x;
        int column;
        int index;
        int leftColumn;
        bool hit;
        int charIndex;
    } cases[] = {
        {125, 2, 0, 0, true, 1},
        {123, 2, 0, 0, true, 0},
        {140, 2, 0, 0, true, 3},
        {160, 2, 0, 0, false, 4}, // past the text: every character, no hit
        {100, 2, 0, 0, false, 0}, // the cell before the element
        {125, 3, 0, 1, false, 1}, // scrolled: the characters follow the view, the hit the column
        {120, 2, 1, 0, true, 0},  // an empty text
        {120, 2, 2, 0, false, 0}, // not a comment or literal
        {120, 2, 3, 0, false, 0}, // beyond the count
    };
    for (const Case &c : cases) {
        view->LeftColumn = c.leftColumn;
        // Starts at a value no row expects, which shows that the index is written on a miss too.
        int charIndex = -1;
        EXPECT_EQ(TextCharAtPoint(c.x, 0, c.column, charIndex, c.index), c.hit) << c.x << " " << c.index;
        EXPECT_EQ(charIndex, c.charIndex) << c.x << " " << c.index;
    }
}

} // namespace
