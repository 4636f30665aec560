// The value box in the editor: it grows over the program view in whole cells, a literal's kind
// follows its colour (Up, Down, the selectors), and Enter and Esc only make the edit read-only;
// at run time the same keys close the box.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include "core/interfaces/editor_state.h"
#include "core/run_flags.h"
#include "interpreter/value_box_dialog.h"
#include "platform/fonts.h"
#include "support/fake_editor_services.h"
#include "support/fixed_measure.h"

namespace tamrie {
namespace {

// The kinds are compared as colours throughout, because the colour of the edit is what tells a
// literal's kind.
constexpr int32_t Aqua = IntegerKindColour;
constexpr int32_t Lime = RealKindColour;
constexpr int32_t Yellow = TextKindColour;

// Members are destroyed in reverse order, so both widgets, and the form with them, go before the
// scoped states and fakes declared above them.
struct ValueBoxEditorFixture : ::testing::Test {
    TCurrent<TProgramViewState>::Scoped viewState;
    TCurrent<TRunFlags>::Scoped flags;
    TCurrent<TTextMeasureState>::Scoped measure;
    TCurrent<TValueEntryState>::Scoped entry;
    test::FixedMeasure fixed;
    test::TFakeEditorServices editor;
    QWidget runWindow;
    QWidget view;
    // Qt's parent owns the form. That is the run window at first and the view after open(), and
    // whichever is the parent at the end deletes it.
    TValueEntryForm *form = new TValueEntryForm(&runWindow);

    ValueBoxEditorFixture()
    {
        // Fixed character widths make the expected pixels independent of the fonts installed on
        // the machine.
        measure->override = &fixed;
        runWindow.resize(625, 350);
        view.resize(600, 300);
        viewState->VisibleColumns = 16;
        // The columns expected in the scrolling test count from this 3.
        viewState->LeftColumn = 3;
    }
    // The box over the view as the in-place edit opens it.
    void open(int32_t entryKind, int32_t startColour, const QString &text, int left = 100)
    {
        // Changing the parent hides a Qt widget, so every open has to end with show().
        form->setParent(&view);
        form->EntryMode = EditorEntry;
        form->EntryKindColour = entryKind;
        // Only real and text can start as a held choice. Any other colour, a comment's included,
        // starts with integer, which holds nothing.
        form->ChosenKindColour = startColour == Lime || startColour == Yellow ? startColour : Aqua;
        // Setting the text below signals a change. With the flag off that signal is ignored, and
        // the box is sized once by the direct call after everything is in place.
        form->EntryReady = false;
        form->setGeometry(left, 20, 75, 26);
        form->ValueEdit->setGeometry(3, 4, 60, 20);
        form->SetEditColours(startColour, 0);
        form->ValueEdit->setText(text);
        form->EntryReady = true;
        form->ValueEditChange();
        form->show();
        // Drops the calls made by opening, so a test sees only what its own steps caused.
        editor.clear();
    }
    void press(int key, const QString &text = {})
    {
        // Delivered directly to the edit, so neither keyboard focus nor a running event loop is
        // needed.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(form->ValueEdit, &event);
    }
    void click(QLabel *selector)
    {
        // The press alone makes the choice; no release is sent.
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(2, 2), selector->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(selector, &down);
    }
};

TEST_F(ValueBoxEditorFixture, ValueEditChange_GrowsInWholeCells)
{
    // Expected box widths are whole cells of 39 pixels less 3: 36, 75 and 114 for one, two and
    // three cells. A literal of 10 needs 60 + 6 + 15 = 81, which is over 75 and so takes three. A
    // comment of 10 needs 66 and fits in two, while one of 12 needs 78. The long texts stop at 8 -
    // 1 = 7 cells, 270 pixels, or at the 10 whole cells that fit in 400, 387 pixels.
    struct Case {
        const char *name;
        int32_t entryKind;
        int chars;
        int viewWidth;
        int visibleColumns;
        int clientWidth;
        int editWidth;
    };
    // Each character is 6 pixels wide; "M" and, for a literal, the selectors' 15 pixels are added.
    const Case cases[] = {
        {"empty literal", LiteralEntryColour, 0, 600, 16, 36, 21},
        {"literal of 10", LiteralEntryColour, 10, 600, 16, 114, 99},
        {"comment of 10", CommentEntryColour, 10, 600, 16, 75, 75},
        {"comment of 12 reaches a third cell", CommentEntryColour, 12, 600, 16, 114, 114},
        {"long literal: visible columns less one", LiteralEntryColour, 200, 1000, 8, 270, 255},
        {"long literal: the view's whole cells", LiteralEntryColour, 200, 400, 16, 387, 372},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view.resize(c.viewWidth, 300);
        viewState->VisibleColumns = c.visibleColumns;
        // Opened at the left edge so that the widest box, 387 pixels in a view of 400, still fits
        // and is not moved.
        open(c.entryKind, c.entryKind == LiteralEntryColour ? Aqua : CommentEntryColour, QString(c.chars, QChar('x')), 0);
        EXPECT_EQ(form->width(), c.clientWidth);
        EXPECT_EQ(form->ValueEdit->width(), c.editWidth);
        // Qt's right() is the last pixel inside the rectangle, so adding 2 leaves one pixel free
        // between the edit and the selectors.
        EXPECT_EQ(form->IntegerKindImage->x(), form->ValueEdit->geometry().right() + 2);
    }
}

TEST_F(ValueBoxEditorFixture, ValueEditChange_TypingPadsThePreviewAndKeepsTheCaret)
{
    open(LiteralEntryColour, Aqua, "1");
    form->ValueEdit->setCursorPosition(1);
    // Nine characters go in after the first, which puts the caret at 10. The resize that follows
    // must not move it, and the preview gets the box's three cells.
    form->ValueEdit->insert("234567890");
    EXPECT_EQ(form->width(), 114);
    EXPECT_EQ(form->ValueEdit->cursorPosition(), 10);
    EXPECT_EQ(editor.calls.back(), "PreviewLiteralWidth(3)");
    EXPECT_EQ(form->GetEditColor(), Aqua);
}

// The box moves by whole cells of 39 pixels and the view scrolls by as many columns. From 500 it
// ends at 614, 14 past the view of 600, so one cell takes it to 461 and column 3 to 4. From 526 it
// is 40 over and needs two cells, giving 448. From -50 two cells bring it to 28 and the column to
// 1.
TEST_F(ValueBoxEditorFixture, ValueEditChange_LeavingTheViewMovesTheBoxAndScrolls)
{
    struct Case {
        const char *name;
        int left;
        int movedTo;
        const char *scroll;
    };
    // A literal of 10 characters is 114 pixels wide.
    const Case cases[] = {
        {"past the right edge by 14", 500, 461, "ScrollProgramToColumn(4)"},
        {"past the right edge by 40", 526, 448, "ScrollProgramToColumn(5)"},
        {"left of the view by 50", -50, 28, "ScrollProgramToColumn(1)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(LiteralEntryColour, Aqua, "");
        // Moving the box checks nothing by itself; the text change on the next line does.
        form->move(c.left, 20);
        form->ValueEdit->setText(QString(10, QChar('7')));
        EXPECT_EQ(form->x(), c.movedTo);
        ASSERT_FALSE(editor.calls.empty());
        // The scroll comes first and the width preview last, so the preview is drawn for the place
        // where the box ends up.
        EXPECT_EQ(editor.calls.front(), c.scroll);
        EXPECT_EQ(editor.calls.back(), "PreviewLiteralWidth(3)");
    }
}

TEST_F(ValueBoxEditorFixture, ValueEditChange_DoesNothingAtRunTimeOrWhileLaidOut)
{
    open(LiteralEntryColour, Aqua, "1");
    const int width = form->width();
    form->EntryReady = false;
    form->ValueEdit->setText(QString(30, QChar('1')));
    EXPECT_EQ(form->width(), width);
    // Ready again, so that from here only the run-time mode can hold the sizing back.
    form->EntryReady = true;
    form->EntryMode = RunTimeEntry;
    // The length differs from the 30 above because an edit signals no change when it is given the
    // text it already has.
    form->ValueEdit->setText(QString(40, QChar('1')));
    EXPECT_EQ(form->width(), width);
    EXPECT_TRUE(editor.calls.empty());
}

TEST_F(ValueBoxEditorFixture, UpDown_CycleALiteralsKind)
{
    struct Case {
        const char *text;
        int32_t start;
        int key;
        std::vector<int32_t> colours; // after each press
    };
    // A kind that the text cannot have is passed over. 1,5 is no integer, so Down from text skips
    // integer and lands on real; abc can only be text, so it stays there.
    const Case cases[] = {
        {"12", Aqua, Qt::Key_Down, {Lime, Yellow, Aqua, Lime}},
        {"12", Aqua, Qt::Key_Up, {Yellow, Lime, Aqua}},
        {"1,5", Lime, Qt::Key_Down, {Yellow, Lime, Yellow}},
        {"abc", Yellow, Qt::Key_Down, {Yellow, Yellow, Yellow}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << (c.key == Qt::Key_Down ? " down" : " up"));
        open(LiteralEntryColour, c.start, c.text);
        ASSERT_EQ(form->GetEditColor(), c.start);
        for (int32_t colour : c.colours) {
            press(c.key);
            EXPECT_EQ(form->GetEditColor(), colour);
            // The choice must move with the colour, or the next change of text would bring the old
            // kind back.
            EXPECT_EQ(form->ChosenKindColour, colour);
        }
        EXPECT_EQ(form->ValueEdit->text(), QString(c.text)) << "the arrows change no text";
    }
}

TEST_F(ValueBoxEditorFixture, UpDown_LeaveACommentAlone)
{
    // The text 12 could take any of the three kinds, so it is the comment's entry kind that stops
    // the arrows.
    open(CommentEntryColour, 0x00C0C0C0, "12");
    press(Qt::Key_Down);
    EXPECT_EQ(form->GetEditColor(), 0x00C0C0C0);
}

TEST_F(ValueBoxEditorFixture, ChosenKind_HoldsWhileTyping)
{
    open(LiteralEntryColour, Aqua, "12");
    press(Qt::Key_Down);
    ASSERT_EQ(form->GetEditColor(), Lime);
    // Typing works the colour out again from the text. 123 is a valid integer, so only the
    // remembered choice keeps it real.
    form->ValueEdit->insert("3");
    EXPECT_EQ(form->GetEditColor(), Lime);
    press(Qt::Key_Down);
    ASSERT_EQ(form->GetEditColor(), Yellow);
    form->ValueEdit->insert("4");
    EXPECT_EQ(form->GetEditColor(), Yellow);
}

TEST_F(ValueBoxEditorFixture, Selectors_ChooseTheKind)
{
    struct Case {
        const char *text;
        int selector; // 0 integer, 1 real, 2 text
        int32_t colour;
    };
    // A selector asks for a kind, and the text may refuse it: integer for 1.5 gives real, and for
    // abc it gives text.
    const Case cases[] = {
        {"12", 2, Yellow}, {"12", 1, Lime}, {"12", 0, Aqua},
        {"1.5", 0, Lime},  {"1.5", 2, Yellow}, {"abc", 0, Yellow},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " selector " << c.selector);
        open(LiteralEntryColour, Aqua, c.text);
        // The order has to match the selector numbers used in the table.
        QLabel *selectors[] = {form->IntegerKindImage, form->RealKindImage, form->TextKindImage};
        click(selectors[c.selector]);
        EXPECT_EQ(form->GetEditColor(), c.colour);
    }
}

TEST_F(ValueBoxEditorFixture, Selectors_ArePaintedInTheirKindsWithHints)
{
    struct Case {
        QLabel *image;
        QRect geometry;
        QColor colour;
        QString hint;
    };
    // The three labels are stacked without gaps, 8 + 8 + 9 = 25 pixels high in all.
    const Case cases[] = {
        {form->IntegerKindImage, QRect(112, 0, 15, 8), QColor(0, 255, 255), QStringLiteral("całkowita")},
        {form->RealKindImage, QRect(112, 8, 15, 8), QColor(0, 255, 0), QStringLiteral("rzeczywista")},
        {form->TextKindImage, QRect(112, 16, 15, 9), QColor(255, 255, 0), QStringLiteral("ciąg znaków")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hint.toStdString());
        EXPECT_EQ(c.image->geometry(), c.geometry);
        const QImage picture = c.image->pixmap().toImage();
        EXPECT_EQ(picture.width(), 14);
        EXPECT_EQ(picture.pixelColor(0, 0), c.colour);
        EXPECT_EQ(c.image->toolTip(), c.hint);
        // isHidden() is true only for a widget that is itself hidden. isVisible() would be false
        // here anyway, because the window is not shown.
        EXPECT_TRUE(c.image->isHidden());
    }
}

TEST_F(ValueBoxEditorFixture, EnterEsc_InTheEditorOnlyMakeTheEditReadOnly)
{
    struct Case {
        int key;
        bool cancelled;
    };
    for (const Case c : {Case{Qt::Key_Return, false}, Case{Qt::Key_Escape, true}}) {
        SCOPED_TRACE(c.key);
        open(LiteralEntryColour, Aqua, "12");
        // The same form serves both cases, so the flag is cleared before each key.
        form->EntryCancelled = false;
        press(c.key);
        EXPECT_FALSE(form->isHidden());
        EXPECT_TRUE(form->ValueEdit->isReadOnly());
        EXPECT_EQ(form->ValueEdit->text(), QStringLiteral("12"));
        EXPECT_EQ(form->EntryCancelled, c.cancelled);
        // The shared flag belongs to a run's input. In the editor only the form's own flag records
        // the Esc, and at run time it is the other way round.
        EXPECT_FALSE(ValueEntryState().Cancelled);
        // The next key finds the edit writable again.
        press(Qt::Key_3, "3");
        EXPECT_FALSE(form->ValueEdit->isReadOnly());
    }
}

TEST_F(ValueBoxEditorFixture, EnterEsc_AtRunTimeCloseTheBox)
{
    struct Case {
        int key;
        QString text;
        int32_t closingKey;
        bool cancelled;
    };
    // Esc hands back an empty text although 12 was typed. The closing keys are the character codes
    // 13 for Enter and 27 for Esc.
    const Case cases[] = {
        {Qt::Key_Return, QStringLiteral("12"), 13, false},
        {Qt::Key_Escape, QString(), 27, true},
    };
    flags->RunActive = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.closingKey);
        // Execute() returns only once the box is closed, so the typing is queued beforehand and
        // runs while it waits. That also keeps the captured references valid.
        QTimer::singleShot(0, [&] {
            form->ValueEdit->setText(QStringLiteral("12"));
            press(c.key);
        });
        TValueEntryRequest request;
        TValueEntryResult result;
        ASSERT_TRUE(form->Execute(request, result));
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(QString::fromStdString(result.Text), c.text);
        EXPECT_EQ(result.ClosingKey, c.closingKey);
        EXPECT_EQ(ValueEntryState().Cancelled, c.cancelled);
        EXPECT_FALSE(form->EntryCancelled);
    }
}

TEST_F(ValueBoxEditorFixture, Execute_AfterTheEditorTakesBackItsOwnLayout)
{
    open(LiteralEntryColour, Aqua, "12");
    // These steps leave the editor's marks on the form: selectors showing, another font and,
    // through Enter, a read-only edit. Execute() has to undo all of them.
    form->ShowKindSelectors(true);
    form->ValueEdit->setFont(MakeFont(TFontSpec{}));
    press(Qt::Key_Return);
    form->hide();
    form->setParent(&runWindow);

    flags->RunActive = true;
    // Both start at the wrong answer, so the test fails if the queued typing does not run.
    bool readOnly = true;
    bool selectorShown = true;
    QTimer::singleShot(0, [&] {
        // Sampled while the box is open. After Execute() the selector would be invisible in any
        // case, as the box around it is closed.
        readOnly = form->ValueEdit->isReadOnly();
        selectorShown = form->IntegerKindImage->isVisible();
        // In the editor ten characters would widen the box and ask for a preview; here no editor
        // call may follow.
        form->ValueEdit->setText(QStringLiteral("1234567890"));
        press(Qt::Key_Return);
    });
    TValueEntryRequest request;
    TValueEntryResult result;
    form->Execute(request, result);
    EXPECT_FALSE(readOnly);
    EXPECT_FALSE(selectorShown);
    EXPECT_EQ(form->EntryMode, RunTimeEntry);
    EXPECT_EQ(form->EntryKindColour, ButtonFaceColour);
    EXPECT_EQ(form->ValueEdit->font().family(), QStringLiteral("FixedSys"));
    EXPECT_EQ(result.Text, "1234567890");
    EXPECT_TRUE(editor.calls.empty()) << "a run's typing does not size an editor's box";
}

} // namespace
} // namespace tamrie
