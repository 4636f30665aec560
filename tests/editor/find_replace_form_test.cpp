/*
 * Drives the find and replace window through its buttons, strips and keys, with the program, the
 * find state and the message answers set up by the fixture. A strip shows a pattern: codes dropped
 * on it go into the find state's FindPattern or ReplacePattern, which the buttons and F3 then use
 * on the program. The later tests replace callbacks (edit keys, picker, colour choice, text
 * editing, drag start) to see what the window hands on. Tests that need a drag put their steps in
 * a DragScript beforehand, as the drag runs to its end within the call that starts it.
 */
#include "editor/find_replace_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <functional>
#include <vector>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/interfaces/main_window_services.h"
#include "editor/program_clipboard.h"
#include "editor/command_palette.h"
#include "editor/element_commands.h"
#include "editor/icon_drag_form.h"
#include "editor/program_edit.h"
#include "support/drag_script.h"
#include "support/editor_fixture.h"
#include "support/scripted_host.h"
#include "support/keep_grab.h"
#include "support/pattern_codes.h"

namespace tamrie::test {
namespace {

// The find state outlives the windows of a test, so tests that open several windows in a loop
// empty the patterns themselves.
struct FindFormTest : EditorFixture {
    TCurrent<TFindState>::Scoped find;
    ScriptedHost host;
    TScopedHost hostInstalled{host};
};

TEST_F(FindFormTest, FindReplaceAndAllThroughTheButtons)
{
    program({CmdStep, CmdLeft, CmdStep, CmdLeft, CmdStep});
    TFindReplaceForm form;
    // The selected cell 0 becomes the find pattern when the window opens.
    select(0, 1);
    form.OpenFind(-1);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(find->FindPattern.Count, 1);
    EXPECT_TRUE(form.FindSweepButton()->isVisible());
    EXPECT_FALSE(form.ReplaceButton()->isVisible());
    // The replacement comes in by a drop onto the lower strip.
    const QPoint replaceStrip = form.ReplaceStrip()->mapTo(&form, QPoint(5, 10));
    // DropIntoPattern takes a point in the window's coordinates and picks the strip from it, so
    // the point inside the strip was mapped to the form first.
    form.DropIntoPattern(CmdRight, replaceStrip);
    ASSERT_EQ(find->ReplacePattern.Count, 1);
    EXPECT_EQ(find->ReplacePattern.Codes[0], CmdRight);

    // The selection made the first search start before the program: it asks to go on.
    struct Yes : TNoMainWindow {
        // Answers the question whether to go on from the other end with yes, without a dialog.
        int RunSaveChangesForm(const ShortString &, const ShortString &, bool, bool) override { return SaveChangesYes; }
    } yes;
    MainWindowServicesSlot::Scoped yesInstalled{yes};
    // Replace and All only appear with a match to act on, which is cell 0 here.
    form.FindButton()->click();
    EXPECT_EQ(find->CurrentMatch, 0);
    EXPECT_TRUE(form.ReplaceButton()->isVisible());
    EXPECT_TRUE(form.AllButton()->isVisible());
    form.ReplaceButton()->click();
    EXPECT_EQ(cells()[0], CmdRight);
    EXPECT_EQ(find->CurrentMatch, 2);
    host.answer(TMsgAnswer::Ok);
    // All starts with the standing match, so cells 2 and 4 change too; no match is left, and
    // Replace hides again.
    form.AllButton()->click();
    EXPECT_EQ(cells(), (std::vector<TIconCode>{CmdRight, CmdLeft, CmdRight, CmdLeft, CmdRight}));
    EXPECT_FALSE(form.ReplaceButton()->isVisible());
    form.CancelButton()->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FindFormTest, StripsSwapSweepAndSplitPairs)
{
    TFindReplaceForm form;
    form.OpenFind(-1);
    const QPoint findStrip = form.FindStrip()->mapTo(&form, QPoint(5, 10));
    form.DropIntoPattern(IndexPair, findStrip);
    ASSERT_EQ(find->FindPattern.Count, 1);
    // The pair icon stands for two codes, but a drop puts in the opening one alone.
    EXPECT_EQ(find->FindPattern.Codes[0], IndexOpen);
    form.DropIntoPattern(Properties, findStrip);
    EXPECT_EQ(find->FindPattern.Count, 1) << "the new-element icon is refused";
    form.SwapButton()->click();
    EXPECT_EQ(find->FindPattern.Count, 0);
    EXPECT_EQ(find->ReplacePattern.Count, 1);
    form.ReplaceSweepButton()->click();
    EXPECT_EQ(find->ReplacePattern.Count, 0);
    // With both patterns empty there is nothing to swap.
    EXPECT_FALSE(form.SwapButton()->isVisible());
    // A full strip takes nothing more.
    for (int i = 0; i < MaxPatternCodes + 3; ++i)
        form.DropIntoPattern(CmdStep, findStrip);
    // The last three drops are refused at the limit; the strip can't show the full pattern at
    // once, so its scroll bar appears.
    EXPECT_EQ(find->FindPattern.Count, MaxPatternCodes);
    EXPECT_TRUE(form.FindScroll()->isVisible());
}

TEST_F(FindFormTest, ABlockFromTheClipboardNeverTouchesTheProgram)
{
    // A program long enough to reach the old scratch area at cell 31950.
    ProgramBuilder b;
    b.add({CmdStep, CmdRight, CmdStep});
    // 31990 cells, so that a drop writing to the old scratch area would change cells of the
    // program; CmdLeft fills it, whereas the copied block holds CmdStep and CmdRight.
    for (int i = 3; i < 31990; ++i)
        b.add(CmdLeft);
    program(b);
    select(0, 3);
    ASSERT_TRUE(CopySelectedBlock());
    // Clears the selection, so that opening the window takes no pattern from it and the three
    // codes can only come from the clipboard.
    select(0, 0);
    TFindReplaceForm form;
    form.OpenFind(-1);
    const QPoint findStrip = form.FindStrip()->mapTo(&form, QPoint(5, 10));
    form.DropIntoPattern(SelectedBlockTag, findStrip);
    EXPECT_EQ(find->FindPattern.Count, 3);
    EXPECT_EQ(ProgramBuffer().count, 31990);
    EXPECT_EQ(ProgramBuffer()[31950], CmdLeft);
    EXPECT_EQ(find->FindPattern.Codes[1], CmdRight);
}

TEST_F(FindFormTest, OnScreen_BothStripsShowTheirIconsAndTheMatchButtonsAreThere)
{
    // The strips need the command banks for their icons, so these are loaded first, into a state
    // of the test's own.
    TCurrent<TCommandSheetState>::Scoped sheets;
    LoadCommandBanks(-1);
    program({CmdStep, CmdLeft, CmdStep, CmdLeft});
    TFindReplaceForm form;
    select(0, 2);
    form.OpenFind(-1);
    form.DropIntoPattern(CmdRight, form.ReplaceStrip()->mapTo(&form, QPoint(5, 10)));
    struct Yes : TNoMainWindow {
        int RunSaveChangesForm(const ShortString &, const ShortString &, bool, bool) override { return SaveChangesYes; }
    } yes;
    MainWindowServicesSlot::Scoped yesInstalled{yes};
    form.FindButton()->click();
    // Lets the window lay out and paint the buttons that the match brought up before the picture
    // is taken.
    QApplication::processEvents();
    const QImage shot = GrabImage(form);
    // The first 39x29 cell of each strip holds an icon; the cell after the replacement is empty.
    auto cell = [&](TPatternStrip *strip, int index) {
        return QRect(strip->mapTo(&form, QPoint(index * 39, 0)), QSize(39, 29));
    };
    EXPECT_GT(DistinctColours(shot, cell(form.FindStrip(), 0)), 2) << "the first found icon";
    EXPECT_GT(DistinctColours(shot, cell(form.FindStrip(), 1)), 2) << "the second found icon";
    EXPECT_GT(DistinctColours(shot, cell(form.ReplaceStrip(), 0)), 2) << "the replacement icon";
    // The 4 pixels on each side keep the cell's edges out of the count.
    EXPECT_LE(DistinctColours(shot, cell(form.ReplaceStrip(), 1).adjusted(4, 4, -4, -4)), 1) << "no second replacement";
    for (QWidget *button : {static_cast<QWidget *>(form.FindButton()), static_cast<QWidget *>(form.ReplaceButton()),
                            static_cast<QWidget *>(form.AllButton()), static_cast<QWidget *>(form.CancelButton())})
        EXPECT_TRUE(ShownWhole(form, *button)) << button->objectName().toStdString();
    KeepGrab(form, QStringLiteral("find_replace_form.png"));
}

} // namespace
} // namespace tamrie::test

namespace tamrie::test {
namespace {

TEST_F(FindFormTest, F3AndShiftF3InTheWindow)
{
    program({CmdStep, CmdLeft, CmdStep, CmdLeft, CmdStep});
    TFindReplaceForm form;
    form.OpenFind(-1);
    form.DropIntoPattern(CmdStep, form.FindStrip()->mapTo(&form, QPoint(5, 10)));
    // sendEvent doesn't take the event over, so the same object serves for both presses: the first
    // finds cell 0, the second cell 2.
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &f3);
    EXPECT_EQ(find->CurrentMatch, 0);
    QCoreApplication::sendEvent(&form, &f3);
    EXPECT_EQ(find->CurrentMatch, 2);
    QKeyEvent shiftF3(QEvent::KeyPress, Qt::Key_F3, Qt::ShiftModifier);
    // Shift turns the direction for this one search, from 2 back to 0.
    QCoreApplication::sendEvent(&form, &shiftF3);
    EXPECT_EQ(find->CurrentMatch, 0);
    EXPECT_TRUE(form.DirectionButton(1)->isChecked()) << "the direction stays forwards";
}

} // namespace
} // namespace tamrie::test

// That hiding the window ends a pending edit, except when the command palette's drop-down hides
// it, is tested through the main window (main_palette_roads_test).
namespace tamrie::test {
namespace {

struct NoDrops : TIconDragTarget {
    int drops = 0, cancels = 0;
    TDragLook Track(QPoint) override { return {}; }
    TDropReply Drop(QPoint, const TIconDragModel &) override
    {
        ++drops;
        return {};
    }
    void Cancelled(const TIconDragModel &) override { ++cancels; }
};

// Sends the key straight to the widget, so it arrives whether or not the window has the focus.
void Press(QWidget &w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(&w, &e);
}

TEST_F(FindFormTest, TheEditKeysReachTheMainWindow_OnlyWhenTheirCommandHasWork)
{
    program({CmdStep, CmdLeft, CmdStep});
    TFindReplaceForm form;
    std::vector<TFindEditKey> run;
    // Records the commands handed on; an empty list means that the window kept the key back.
    form.OnEditKey = [&](TFindEditKey k) { run.push_back(k); };
    form.OpenFind(-1);
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers mods;
        std::function<void()> arrange;
        std::vector<TFindEditKey> expected;
    };
    // The rows run in order on one window and one document, so each arrange has to set the state
    // its row depends on.
    const std::vector<Case> cases = {
        {"Delete without a selection", Qt::Key_Delete, Qt::NoModifier, [] { SetSelection(0, 0); }, {}},
        {"Delete with a selection", Qt::Key_Delete, Qt::NoModifier, [] { SetSelection(0, 2); }, {TFindEditKey::Delete}},
        {"Ctrl+Z with nothing to take back", Qt::Key_Z, Qt::ControlModifier,
         [] { ProgramEditState().UndeleteCount = ProgramEditState().UninsertCount = 0; }, {}},
        {"Ctrl+Z after an insertion", Qt::Key_Z, Qt::ControlModifier, [] { ProgramEditState().UninsertCount = 1; },
         {TFindEditKey::Undo}},
        {"Ctrl+Z after a deletion", Qt::Key_Z, Qt::ControlModifier,
         [] {
             // The row before left UninsertCount at 1; without the reset, Undo could come from
             // that and not from the deletion.
             ProgramEditState().UninsertCount = 0;
             ProgramEditState().UndeleteCount = 2;
         },
         {TFindEditKey::Undo}},
        {"Ctrl+V without a program on the clipboard", Qt::Key_V, Qt::ControlModifier,
         [] { QApplication::clipboard()->setText(QStringLiteral("tekst")); }, {}},
        {"Ctrl+V with a program on the clipboard", Qt::Key_V, Qt::ControlModifier,
         [] {
             SetSelection(0, 2);
             CopySelectedBlock();
         },
         {TFindEditKey::Paste}},
    };
    for (const Case &c : cases) {
        run.clear();
        c.arrange();
        Press(form, c.key, c.mods);
        EXPECT_EQ(run, c.expected) << c.name;
    }
    // In the text being typed the keys edit the text.
    SetSelection(0, 2);
    form.show();
    form.activateWindow();
    form.TextEdit()->setFocus();
    // A platform may not give the window the focus; the check runs only where it arrived.
    if (form.TextEdit()->hasFocus()) {
        run.clear();
        // The key goes to the form and not to the text. Program cells are selected, so Delete
        // would be handed on if the window didn't look at the focus.
        Press(form, Qt::Key_Delete);
        EXPECT_TRUE(run.empty());
    }
}

TEST_F(FindFormTest, EscCancelsARunningDrag_AndOtherwiseCloses)
{
    TFindReplaceForm form;
    form.OpenFind(-1);
    QWidget page;
    page.resize(400, 300);
    NoDrops target;
    TDragStart start;
    start.Tag = CmdStep;
    start.CommandDrag = true;
    start.GlobalPosition = page.mapToGlobal(QPoint(50, 50));
    // Esc is sent to the find window, not to the drag window, while RunDrag is running.
    DragScript script({[&] { Press(form, Qt::Key_Escape); }});
    // Returns only when the drag has ended, so the result and both counts are final here.
    const TDragResult r = RunDrag(&page, target, start);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_FALSE(r.Dropped);
    EXPECT_EQ(target.cancels, 1);
    EXPECT_EQ(target.drops, 0);
    EXPECT_TRUE(form.isVisible()) << "the Esc ended the drag, not the window";
    Press(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace tamrie::test

namespace tamrie::test {
namespace {

TEST_F(FindFormTest, DropsOpenThePickerTheColourChoiceAndTheTextEdit)
{
    const TIconCode member0 = CommandPickerGroup(0)[1], member1 = CommandPickerGroup(1)[0];
    struct Case {
        const char *name;
        TIconCode dropped;
        int32_t pickerAnswer; // what the picker gives (when it opens)
        TIconCode colourAnswer;
        std::vector<TIconCode> expected;
        int pickerGroup; // -1: the picker stays shut
        bool colourAsked;
    };
    // ObjectCellX stays in the pattern and the member follows it; BitOperations only opens the
    // picker and doesn't go in itself. With -1 as the answer, the first therefore still adds one
    // code and the second none. TextPaletteColour is exchanged for the colour chosen, 5000123.
    const std::vector<Case> cases = {
        {"a coordinate keeps its icon before the member", ObjectCellX, member0, -1, {CmdStep, ObjectCellX, member0}, 0, false},
        {"the bit operations give way to the member", BitOperations, member1, -1, {CmdStep, member1}, 1, false},
        {"a picker closed without a choice ends the drop", BitOperations, -1, -1, {CmdStep}, 1, false},
        {"a coordinate stays alone when nothing is chosen", ObjectCellX, -1, -1, {CmdStep, ObjectCellX}, 0, false},
        {"the text colour becomes the colour chosen", TextPaletteColour, -1, 5000123, {CmdStep, 5000123}, -1, true},
        {"a colour choice cancelled adds nothing", TextPaletteColour, -1, -1, {CmdStep}, -1, true},
        {"other commands go in as they are", CmdLeft, -1, -1, {CmdStep, CmdLeft}, -1, false},
    };
    // The hook outlives this test and the lambda below refers to locals of the loop, so the old
    // one is put back at the end.
    const auto savedColour = ElementCommandHooks().ChooseColour;
    for (const Case &c : cases) {
        find->FindPattern.Count = 0;
        TFindReplaceForm form;
        form.OpenFind(-1);
        // The first cell is filled in every row, which makes x = 60 in the next drop cell 1 (39 to
        // 77), behind CmdStep.
        form.DropIntoPattern(CmdStep, form.FindStrip()->mapTo(&form, QPoint(5, 10)));
        int pickerGroup = -1;
        bool colourAsked = false;
        form.ChooseFromPicker = [&](int group, QPoint) {
            pickerGroup = group;
            return c.pickerAnswer;
        };
        ElementCommandHooks().ChooseColour = [&](bool, int32_t, bool, int) {
            colourAsked = true;
            return c.colourAnswer;
        };
        form.DropIntoPattern(c.dropped, form.FindStrip()->mapTo(&form, QPoint(60, 10)));
        EXPECT_EQ(Codes(find->FindPattern), c.expected) << c.name;
        EXPECT_EQ(pickerGroup, c.pickerGroup) << c.name;
        EXPECT_EQ(colourAsked, c.colourAsked) << c.name;
    }
    ElementCommandHooks().ChooseColour = savedColour;
}

TEST_F(FindFormTest, ANewCommentOrLiteral_IsWrittenOverItsStripCell)
{
    // The dropped icon doesn't go into the pattern itself: a new comment or literal with a code of
    // its own does, and EditText gets that code and the screen position of its cell.
    for (TIconCode dropped : {CommentIcon, LiteralIcon}) {
        find->ReplacePattern.Count = 0;
        TFindReplaceForm form;
        form.OpenFind(-1);
        form.DropIntoPattern(CmdStep, form.FindStrip()->mapTo(&form, QPoint(5, 10)));
        TIconCode edited = 0;
        QPoint where;
        form.EditText = [&](TIconCode code, QPoint global) {
            edited = code;
            where = global;
        };
        form.DropIntoPattern(dropped, form.ReplaceStrip()->mapTo(&form, QPoint(5, 10)));
        ASSERT_EQ(find->ReplacePattern.Count, 1);
        const TIconCode made = find->ReplacePattern.Codes[0];
        EXPECT_TRUE(dropped == CommentIcon ? IsCommentCode(made) : IsLiteralCode(made));
        EXPECT_EQ(edited, made) << "the new element with a text of its own";
        // The new element is the first in its strip, so its cell starts at the strip's corner (0,
        // 0).
        EXPECT_EQ(where, form.ReplaceStrip()->mapToGlobal(QPoint(0, 0)));
    }
}

} // namespace
} // namespace tamrie::test

namespace tamrie::test {
namespace {

// The drag window over the find window, as the Programming page runs it: a drop goes into the
// strip under the pointer.
struct IntoTheStrips : TIconDragTarget {
    explicit IntoTheStrips(TFindReplaceForm &f) : form(f) {}
    TFindReplaceForm &form;
    // AcceptDrop serves both calls: with false it only tells how the drag should look, with true
    // it puts the code in. Track gets just a point, so the tag is read from the drag window.
    TDragLook Track(QPoint global) override { return form.AcceptDrop(global, TIconDragForm::Active()->Model().Tag, false); }
    TDropReply Drop(QPoint global, const TIconDragModel &drag) override
    {
        form.AcceptDrop(global, drag.Tag, true);
        return {};
    }
};

void SendMouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    // As in a real press, the pressed button is also among the held ones; for other events none is
    // held.
    QMouseEvent e(type, at, w->mapToGlobal(at), button, type == QEvent::MouseButtonPress ? button : Qt::NoButton, mods);
    QCoreApplication::sendEvent(w, &e);
}

TEST_F(FindFormTest, ACellDraggedOutOfAStripMoves_CtrlMakesItACopyWhileHeld)
{
    struct Case {
        const char *name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers atPress;
        std::vector<bool> ctrlDown; // Ctrl pressed (true) or released (false) during the drag, in turn
        // One entry more than ctrlDown, because the state at the start comes first.
        std::vector<int> cursors;   // the drag's cursor at its start and after each key
        std::vector<bool> copies;   // the copy mode at the start and after each key
        std::vector<TIconCode> findAfter;
    };
    // CmdLeft at cell 1 is dragged to the other strip, so a move leaves {CmdStep} and a copy
    // {CmdStep, CmdLeft}. What counts is the mode at the drop. Ctrl only has a say with the left
    // button, and letting it go turns even a drag begun with Ctrl into a move.
    const std::vector<Case> cases = {
        {"the left button moves", Qt::LeftButton, Qt::NoModifier, {}, {HandHoldCursor}, {false}, {CmdStep}},
        {"Ctrl pressed on the way copies", Qt::LeftButton, Qt::NoModifier, {true},
         {HandHoldCursor, HandPlusCursor}, {false, true}, {CmdStep, CmdLeft}},
        {"Ctrl pressed and let go again moves", Qt::LeftButton, Qt::NoModifier, {true, false},
         {HandHoldCursor, HandPlusCursor, HandHoldCursor}, {false, true, false}, {CmdStep}},
        {"the right button copies, Ctrl or not", Qt::RightButton, Qt::NoModifier, {true, false},
         {HandPlusCursor, HandPlusCursor, HandPlusCursor}, {true, true, true}, {CmdStep, CmdLeft}},
        {"Ctrl held at the press copies until it is let go", Qt::LeftButton, Qt::ControlModifier, {false},
         {HandPlusCursor, HandHoldCursor}, {true, false}, {CmdStep}},
    };
    for (const Case &c : cases) {
        find->FindPattern.Count = 0;
        find->ReplacePattern.Count = 0;
        TFindReplaceForm form;
        form.OpenFind(-1);
        const TIconCode start[] = {CmdStep, CmdLeft};
        PatternInsert(find->FindPattern, 0, start, 2);
        form.RedrawPatterns();
        QWidget page, elsewhere; // the keys go to whatever window has the focus
        page.resize(400, 300);
        IntoTheStrips target(form);
        std::vector<int> cursors;
        std::vector<bool> copies, modes;
        std::vector<int> marked;
        form.StripDrag().ShowDragMode = [&](bool copy) { modes.push_back(copy); };
        // Takes the part of the page that runs the drag. Its cursor at the start follows the copy
        // flag, which the strip derives from the button and Ctrl.
        form.StripDrag().StartCommandDrag = [&](int32_t tag, bool copy) {
            TDragStart s;
            s.Tag = tag;
            s.CommandDrag = true;
            s.Cursor = copy ? HandPlusCursor : HandHoldCursor;
            s.GlobalPosition = page.mapToGlobal(QPoint(50, 50));
            return RunDrag(&page, target, s);
        };
        // Taken while the drag runs: cursor, copy mode and marked cell must change together.
        auto look = [&] {
            cursors.push_back(TIconDragForm::Active()->DragCursor());
            copies.push_back(form.DragCopies());
            marked.push_back(form.FindStrip()->MarkedIndex);
        };
        std::vector<std::function<void()>> steps = {look};
        // down is copied into the step, as the steps run only after this loop has ended.
        for (bool down : c.ctrlDown)
            steps.push_back([&, down] {
                QKeyEvent key(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
                // Neither the form nor the drag window is sent the key, so the drag must notice it
                // wherever it arrives.
                QCoreApplication::sendEvent(&elsewhere, &key);
                look();
            });
        const QPoint drop = form.ReplaceStrip()->mapToGlobal(QPoint(25, 10));
        steps.push_back([&] { SendToDragWindow(QEvent::MouseMove, drop, Qt::NoButton, Qt::NoButton); });
        // The drop comes with a left press, also for the drag begun with the right button.
        steps.push_back([&] { SendToDragWindow(QEvent::MouseButtonPress, drop, Qt::LeftButton, Qt::LeftButton); });
        DragScript script(steps);
        // x = 44 is in cell 1. The call returns after the whole script has run, and the recorded
        // lists are complete then.
        SendMouse(form.FindStrip(), QEvent::MouseButtonPress, QPoint(39 + 5, 10), c.button, c.atPress);
        EXPECT_TRUE(script.done()) << c.name;
        EXPECT_EQ(cursors, c.cursors) << c.name;
        EXPECT_EQ(copies, c.copies) << c.name;
        for (size_t k = 0; k < marked.size() && k < copies.size(); ++k)
            EXPECT_EQ(marked[k], copies[k] ? -1 : 1) << c.name << ": the moved cell is drawn marked";
        // Each change of the mode reaches the status line, and only a change.
        std::vector<bool> changes;
        // Modes of false, true, false give the changes true, false; the right button's three times
        // true give none.
        for (size_t k = 1; k < copies.size(); ++k)
            if (copies[k] != copies[k - 1])
                changes.push_back(copies[k]);
        EXPECT_EQ(modes, changes) << c.name;
        EXPECT_EQ(Codes(find->FindPattern), c.findAfter) << c.name;
        EXPECT_EQ(Codes(find->ReplacePattern), std::vector<TIconCode>{CmdLeft}) << c.name;
        EXPECT_EQ(form.FindStrip()->MarkedIndex, -1) << c.name;
    }
}

} // namespace
} // namespace tamrie::test
