/*
 * Drives the real edit box, a TValueEntryForm borrowed from the run window, through whole in-place
 * edits. BeginTextEdit moves the form over the element and fills it, a key sent to ValueEdit ends
 * the typing, and CommitFinishedTextEdit then settles the text table and sends the form home.
 * Enter or Esc alone does not finish an edit, so the tests call the commit after the key. The
 * fixture supplies one program word with its text and a fixed text measure, which lets widths be
 * compared as exact pixels.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/interfaces/editor_state.h"
#include "core/run_flags.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "editor/inplace_edit.h"
#include "editor/inplace_edit_box.h"
#include "interpreter/value_box_dialog.h"
#include "platform/fonts.h"
#include "support/fake_editor_services.h"
#include "support/fake_main_window_services.h"
#include "support/fixed_measure.h"

using namespace tamrie;

namespace {

using test::FixedMeasure;

struct InplaceBoxFixture : ::testing::Test {
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TProgramViewState>::Scoped view;
    TCurrent<TRunFlags>::Scoped flags;
    TCurrent<TInlineEditState>::Scoped edit;
    TCurrent<TTextMeasureState>::Scoped measure;
    FixedMeasure fixed;
    QWidget runWindow;
    QWidget programView;
    // Owned by its Qt parent, not by the fixture. An edit changes that parent, so whichever window
    // holds the form at the time would also delete it.
    TValueEntryForm *form = new TValueEntryForm(&runWindow);
    TValueBoxInlineEditor editor{&programView, form};
    // Declared after editor, so it is destroyed first and the slot does not outlast the box it
    // refers to.
    InlineEditBoxSlot::Scoped install{editor};

    InplaceBoxFixture()
    {
        measure->override = &fixed;
        runWindow.resize(625, 350);
        programView.resize(600, 300);
        programView.show();
        // A cell is 39 pixels wide: 600 / 39 gives 15 whole cells, and one more for the partly
        // visible cell makes 16.
        view->VisibleColumns = 600 / 39 + 1;
        InitInlineEditState();
        TextTableAdd(10003, "\"abcdefghij");
        ProgramBuffer().count = 1;
        // The word is 300000 plus the text key, here 10003. Keys from 10000 up belong to literals,
        // lower ones to comments.
        ProgramBuffer()[0] = 310003;
    }
    // Delivers the key straight to the line edit and returns after it is handled, so the test
    // needs no focus or active window.
    void press(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(form->ValueEdit, &event);
    }
};

TEST_F(InplaceBoxFixture, Literal_BoxPlacedOverElementInItsKindColour)
{
    ASSERT_TRUE(BeginTextEdit(117, 58, 0));
    EXPECT_EQ(form->parentWidget(), &programView);
    EXPECT_TRUE(form->isVisible());
    // Opened three cells wide: the text with "M" and the selectors' room.
    EXPECT_EQ(form->geometry(), QRect(117, 53, 114, 26));
    // The edit is 15 pixels narrower than the form, 114 - 15 = 99, since a literal shows its kind
    // selectors.
    EXPECT_EQ(form->ValueEdit->geometry(), QRect(3, 4, 99, 20));
    EXPECT_TRUE(form->TextKindImage->isVisibleTo(form));
    EXPECT_EQ(form->ValueEdit->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(form->ValueEdit->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(form->ValueEdit->text(), QStringLiteral("abcdefghij"));
    EXPECT_TRUE(editor.KindButtonsShown());
    // The run-time box state is not touched by an edit.
    EXPECT_FALSE(form->EntryShown);
}

TEST_F(InplaceBoxFixture, Enter_MakesEditReadOnly_TimerCommitsAndBoxGoesHome)
{
    ASSERT_TRUE(BeginTextEdit(117, 58, 0));
    form->ValueEdit->setText(QStringLiteral("nowy"));
    press(Qt::Key_Return);
    EXPECT_TRUE(form->ValueEdit->isReadOnly());
    EXPECT_EQ(form->ValueEdit->text(), QStringLiteral("nowy"));
    // Does the timer's work: Enter has only locked the edit, and the text table changes here.
    EXPECT_TRUE(CommitFinishedTextEdit());
    EXPECT_EQ(CurrentTextTable().find(10003)->text.str(), "\"nowy");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->parentWidget(), &runWindow);
    // The lock has to be lifted again, or the form's next use would refuse typing.
    EXPECT_FALSE(form->ValueEdit->isReadOnly());
}

TEST_F(InplaceBoxFixture, AnEditPlacedOnAnotherWindow_LiesThere_AndTheNextEditIsOnTheViewAgain)
{
    // The find window over the view: a strip's element is edited on it.
    QWidget findWindow;
    // The form is a child of this local window during the edit, so it must have left before the
    // window is destroyed, or Qt would delete it as well.
    findWindow.resize(455, 285);
    findWindow.show();
    editor.PlaceNextOn(&findWindow);
    // A negative third argument is the word itself instead of an index into the program.
    ASSERT_TRUE(BeginTextEdit(49, 24, -310003));
    EXPECT_EQ(form->parentWidget(), &findWindow);
    EXPECT_EQ(form->pos(), QPoint(49, 19));
    EXPECT_TRUE(form->isVisible());
    form->ValueEdit->setText(QStringLiteral("w pasku"));
    press(Qt::Key_Escape);
    EXPECT_TRUE(CommitFinishedTextEdit());
    EXPECT_EQ(CurrentTextTable().find(10003)->text.str(), "\"abcdefghij") << "Esc keeps the text";
    EXPECT_EQ(form->parentWidget(), &runWindow);

    // PlaceNextOn counts for one edit, so this one, given no window, opens on the program view.
    ASSERT_TRUE(BeginTextEdit(117, 58, 0));
    EXPECT_EQ(form->parentWidget(), &programView);
    press(Qt::Key_Return);
    EXPECT_TRUE(CommitFinishedTextEdit());
}

TEST_F(InplaceBoxFixture, LengthLimitLeftByARun_DoesNotCutTheElementsText)
{
    // What a run's box with a limit of three characters leaves on the edit.
    form->ValueEdit->setMaxLength(3);
    // QLineEdit cuts a text set on it to its maximum length, so the limit must be lifted before
    // the text goes in. Otherwise the box would show "abc" and Enter would store that over the
    // element's ten characters.
    ASSERT_TRUE(BeginTextEdit(117, 58, 0));
    EXPECT_EQ(form->ValueEdit->text(), QStringLiteral("abcdefghij"));
    press(Qt::Key_Return);
    EXPECT_TRUE(CommitFinishedTextEdit());
    EXPECT_EQ(CurrentTextTable().find(10003)->text.str(), "\"abcdefghij");
}

TEST_F(InplaceBoxFixture, Esc_CancelsAndKeepsOldText)
{
    ASSERT_TRUE(BeginTextEdit(117, 58, 0));
    form->ValueEdit->setText(QStringLiteral("zmiana"));
    press(Qt::Key_Escape);
    EXPECT_TRUE(CommitFinishedTextEdit());
    EXPECT_EQ(CurrentTextTable().find(10003)->text.str(), "\"abcdefghij");
    EXPECT_FALSE(ValueEntryState().Cancelled) << "a run's box state is not an edit's";
}

TEST_F(InplaceBoxFixture, Comment_EditedOnCommentColours)
{
    settings->CommentBackgroundColor = 0x00C0C0C0;
    // Red is the lowest byte of a stored colour, so 0x000000FF has to arrive as QColor(255, 0, 0).
    settings->CommentTextColor = 0x000000FF;
    TextTableAdd(4, "uwaga");
    ProgramBuffer()[0] = 300004;
    ASSERT_TRUE(BeginTextEdit(39, 29, 0));
    EXPECT_EQ(form->ValueEdit->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(form->ValueEdit->palette().color(QPalette::Text), QColor(255, 0, 0));
    // One cell less 3 pixels: 39 - 3 = 36, with nothing taken off for kind selectors.
    EXPECT_EQ(form->ValueEdit->geometry(), QRect(3, 4, 36, 20));
    EXPECT_FALSE(editor.KindButtonsShown());
    EXPECT_FALSE(form->TextKindImage->isVisibleTo(form));
}

TEST_F(InplaceBoxFixture, UpDown_CommitTheLiteralWithItsNewKindCharacter)
{
    struct Case {
        const char *stored;
        int key;
        int presses;
        const char *committed;
    };
    // Down steps the first character from 0 to . to " and back to 0, and Up goes the other way.
    // Two steps in a cycle of three cannot end where they began, so the last row shows that "abc",
    // which is no number, stays text.
    const Case cases[] = {
        {"012", Qt::Key_Down, 0, "012"},
        {"012", Qt::Key_Down, 1, ".12"},
        {"012", Qt::Key_Down, 2, "\"12"},
        {"012", Qt::Key_Down, 3, "012"},
        {"012", Qt::Key_Up, 1, "\"12"},
        {".1,5", Qt::Key_Down, 1, "\"1,5"},
        {"\"12", Qt::Key_Down, 1, "012"},
        {"\"abc", Qt::Key_Down, 2, "\"abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " x" << c.presses);
        // Replaces what the previous row committed, so each row starts from its own stored text.
        TextTableEntry(10003).text = ShortString(c.stored);
        ASSERT_TRUE(BeginTextEdit(117, 58, 0));
        for (int i = 0; i < c.presses; ++i)
            press(c.key);
        press(Qt::Key_Return);
        EXPECT_TRUE(CommitFinishedTextEdit());
        EXPECT_EQ(CurrentTextTable().find(10003)->text.str(), c.committed);
    }
}

TEST_F(InplaceBoxFixture, NewLiteral_TakesItsKindFromWhatIsTyped)
{
    struct Case {
        QString typed;
        const char *stored;
    };
    const Case cases[] = {
        {"12", "012"},
        {"1,5", ".1.5"}, // a decimal comma is stored as a point
        {"2.25", ".2.25"},
        {"abc", "\"abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ProgramBuffer()[0] = LiteralIcon;
        // The previous row's literal took key 10000. Freeing it makes 10000 the first free key
        // again, so the word is 310000 in each row.
        TextTableDelete(10000);
        ASSERT_TRUE(BeginTextEdit(117, 58, 0));
        form->ValueEdit->setText(c.typed);
        press(Qt::Key_Return);
        ASSERT_TRUE(CommitFinishedTextEdit());
        EXPECT_EQ(ProgramBuffer()[0], 310000);
        ASSERT_NE(CurrentTextTable().find(10000), nullptr);
        EXPECT_EQ(CurrentTextTable().find(10000)->text.str(), c.stored);
    }
}

TEST_F(InplaceBoxFixture, Selector_TurnsAWholeNumberIntoText)
{
    TextTableEntry(10003).text = ShortString("07");
    ASSERT_TRUE(BeginTextEdit(117, 58, 0));
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(form->TextKindImage, &down);
    press(Qt::Key_Return);
    ASSERT_TRUE(CommitFinishedTextEdit());
    // The selector swaps the kind character alone: "07" was shown as 7, and 7 is what follows the
    // new quote.
    EXPECT_EQ(CurrentTextTable().find(10003)->text.str(), "\"7");
}

TEST_F(InplaceBoxFixture, StatusLine_IsRefreshedWhenTheBoxShowsAndHides)
{
    test::TFakeMainWindowServices window;
    ASSERT_TRUE(BeginTextEdit(117, 58, 0));
    EXPECT_EQ(window.count("ShowHintInStatusBar"), 1);
    press(Qt::Key_Return);
    ASSERT_TRUE(CommitFinishedTextEdit());
    // Enter and the commit together add one refresh, the one for hiding.
    EXPECT_EQ(window.count("ShowHintInStatusBar"), 2);
}

TEST_F(InplaceBoxFixture, Typing_GrowsTheBoxAndPadsThePreview)
{
    test::TFakeEditorServices services;
    ASSERT_TRUE(BeginTextEdit(117, 58, 0));
    // Setting the text emits textChanged just as typing does, so the box grows without key events.
    form->ValueEdit->setText(QString(20, QChar('w')));
    EXPECT_EQ(form->width(), 153) << "four cells less three pixels";
    EXPECT_EQ(services.calls.back(), "PreviewLiteralWidth(4)");
    EXPECT_FALSE(editor.Busy());
}

} // namespace
