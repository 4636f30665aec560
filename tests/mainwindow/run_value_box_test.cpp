// The value box of a running program: it opens over the run window, and what was typed comes
// back as a number or as text, with the key that closed it as the queue's last event.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include "core/command_codes.h"
#include "interpreter/run_errors.h"
#include "interpreter/token_reader.h"
#include "interpreter/value_box_dialog.h"
#include "interpreter/value_box_entry.h"
#include "mainwindow/run_window_fixture.h"
#include "interpreter/step_loop.h"
#include "runtime/event_queue.h"

namespace tamrie {
namespace {

using test::RunWindowFixture;

// Starts a run whose reader stands on the input icon.
void StartOnInputIcon(RunWindowFixture &f)
{
    f.start(ProgramBuilder().add({CmdKbdInput}));
    // Whatever BeginRun did to the reading position, the reader is put back on the first item with
    // one item left, so that FetchToken loads the input icon itself. ReadInputValue can then be
    // called directly, as if the run had just reached that icon.
    RunPos() = 0;
    RunItemsLeft() = 1;
    FetchToken();
    // The input icon is read inside a slice: the window's timers start no other one meanwhile.
    StepLoopState().InStepLoop = 1;
}

void Type(QWidget *w, int key, const QString &text = {})
{
    // Only the press is sent, straight to the widget and without the event loop, so its effect is
    // complete when Type returns. The event can live on the stack because sendEvent does not take
    // it over.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

// Text that is no number still counts as an entry: "abc" gives KindInteger with the value 0, while
// TypedText keeps "abc". The kind alone therefore does not tell whether a number was typed.
TEST(ValueBox, TypedText_ComesBackByItsKind)
{
    struct Case {
        const char *name;
        QString typed;
        TValueKind kind;
        double value;
    };
    const std::vector<Case> cases = {
        {"whole number", "42", KindInteger, 42},
        {"real", "12.5", KindReal, 12.5},
        {"text that is no number", "abc", KindInteger, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunWindowFixture f;
        StartOnInputIcon(f);
        TValueEntryForm *box = f.form->ValueEntryForm;
        bool shownWhileWaiting = false;
        // ReadInputValue does not return until the entry ends, so the answer has to be queued
        // before the call. The zero timer fires inside the wait's own event loop, when the box is
        // already open; the captured locals outlive the call.
        QTimer::singleShot(0, [&] {
            shownWhileWaiting = box->Shown();
            box->ValueEdit->setText(c.typed);
            Type(box->ValueEdit, Qt::Key_Return, "\r");
        });
        // Starts at a value that no case expects, so the 0 for "abc" proves that ReadInputValue
        // wrote it.
        double value = -1;
        EXPECT_EQ(ReadInputValue(value), c.kind);
        EXPECT_TRUE(shownWhileWaiting);
        EXPECT_FALSE(box->Shown());
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(ValueEntryState().TypedText, c.typed.toStdString());
        EXPECT_EQ(EventQueueState().EventQueue->LastEvent(), (TInputEvent{EventPressed, 13}));
    }
}

// The 17 stands in the edit when Esc comes and is thrown away: TypedText is empty, Cancelled is
// set, and the kind is the same KindInteger as for text that is no number. Cancelled is what sets
// this apart from an empty entry.
TEST(ValueBox, Esc_GivesAnEmptyTextAndTheLastKeyEsc)
{
    RunWindowFixture f;
    StartOnInputIcon(f);
    TValueEntryForm *box = f.form->ValueEntryForm;
    QTimer::singleShot(0, [&] {
        box->ValueEdit->setText("17");
        Type(box->ValueEdit, Qt::Key_Escape, QString(QChar(27)));
    });
    double value = -1;
    EXPECT_EQ(ReadInputValue(value), KindInteger);
    EXPECT_EQ(ValueEntryState().TypedText, "");
    EXPECT_TRUE(ValueEntryState().Cancelled);
    EXPECT_EQ(EventQueueState().EventQueue->LastEvent().value, 27);
}

TEST(ValueBox, MousePressOnTheRunWindow_EndsTheEntryInsteadOfReachingTheQueue)
{
    RunWindowFixture f;
    StartOnInputIcon(f);
    TValueEntryForm *box = f.form->ValueEntryForm;
    QTimer::singleShot(0, [&] {
        box->ValueEdit->setText("5");
        const QPointF at(100, 100);
        QMouseEvent down(QEvent::MouseButtonPress, at, f.form->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        // The press goes to the run window, not to the box. It closes the entry as Enter would, so
        // the 5 is kept as the value.
        QCoreApplication::sendEvent(f.form.get(), &down);
    });
    double value = -1;
    ReadInputValue(value);
    EXPECT_DOUBLE_EQ(value, 5);
    EXPECT_EQ(EventQueueState().EventQueue->Count(), 0u);
    // The queue holds nothing to read, yet its last event still names the left button, code 1.
    // Only the low 16 bits carry the code compared here.
    EXPECT_EQ(EventQueueState().EventQueue->LastEvent().value & 0xFFFF, 1);
}

TEST(ValueBox, RightEdgeWithoutPosition_MovesToTheNextLineInsideTheScene)
{
    RunWindowFixture f;
    f.start(ProgramBuilder().add({CmdStep}));
    TValueEntryForm *box = f.form->ValueEntryForm;
    TValueEntryRequest request;
    // The scene begins at (20, 20) in the window and is 585 wide, so it ends at x = 605. A box at
    // x = 600 would stick out; it goes back to the left edge, x = 20, with its bottom at 20 + 290
    // = 310.
    request.X = 600;
    request.Y = 400;
    request.Width = 3;
    request.LimitLength = true;
    QPoint placed;
    int maxLength = 0;
    int editWidth = 0;
    QTimer::singleShot(0, [&] {
        placed = box->pos();
        maxLength = box->ValueEdit->maxLength();
        editWidth = box->ValueEdit->width();
        Type(box->ValueEdit, Qt::Key_Return, "\r");
    });
    TValueEntryResult result;
    box->Execute(request, result);
    EXPECT_EQ(placed.x(), 20);
    EXPECT_EQ(placed.y(), 310 - box->height());
    EXPECT_EQ(maxLength, 3);
    // The expected width is measured in the edit's own font, three times the letter M, so the test
    // does not depend on which font is installed.
    EXPECT_EQ(box->ValueEdit->width(), 3 * QFontMetrics(box->ValueEdit->font()).horizontalAdvance(QLatin1Char('M')));
}

// QLineEdit cuts its text when a shorter maximum length is set. The limit therefore has to grow
// with the initial text: width 3 with "12345" gives 5, and the text comes back whole.
TEST(ValueBox, LimitedLength_NeverCutsALongerInitialText)
{
    RunWindowFixture f;
    f.start(ProgramBuilder().add({CmdStep}));
    TValueEntryForm *box = f.form->ValueEntryForm;
    TValueEntryRequest request;
    request.Width = 3;
    request.LimitLength = true;
    request.InitialText = ShortString("12345");
    int maxLength = 0;
    QTimer::singleShot(0, [&] {
        maxLength = box->ValueEdit->maxLength();
        Type(box->ValueEdit, Qt::Key_Return, "\r");
    });
    TValueEntryResult result;
    box->Execute(request, result);
    EXPECT_EQ(maxLength, 5);
    EXPECT_EQ(result.Text, "12345");
}

// CaretPos counts characters from 1 and the cursor position of QLineEdit from 0, so 3 becomes 2
// and 1 becomes 0. Without a caret the whole text is selected, which leaves the cursor behind the
// last character, at 6.
TEST(ValueBox, CaretGiven_PutsItThereElseTheTextIsSelected)
{
    struct Case {
        const char *name;
        bool caretGiven;
        int caretPos;
        int cursor;
        QString selected;
    };
    const std::vector<Case> cases = {
        {"caret on the third character", true, 3, 2, ""},
        {"caret on the first character", true, 1, 0, ""},
        {"no caret", false, 0, 6, "abcdef"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunWindowFixture f;
        f.start(ProgramBuilder().add({CmdStep}));
        TValueEntryForm *box = f.form->ValueEntryForm;
        TValueEntryRequest request;
        request.InitialText = ShortString("abcdef");
        request.CaretGiven = c.caretGiven;
        request.CaretPos = c.caretPos;
        // Neither -1 nor "-" is expected by a case, so a value the timer did not fill in cannot
        // pass.
        int cursor = -1;
        QString selected = "-";
        QTimer::singleShot(0, [&] {
            cursor = box->ValueEdit->cursorPosition();
            selected = box->ValueEdit->selectedText();
            Type(box->ValueEdit, Qt::Key_Return, "\r");
        });
        TValueEntryResult result;
        box->Execute(request, result);
        EXPECT_EQ(cursor, c.cursor);
        EXPECT_EQ(selected, c.selected);
    }
}

TEST(ValueBox, KeyWithAlt_IsDropped)
{
    RunWindowFixture f;
    f.start(ProgramBuilder().add({CmdStep}));
    TValueEntryForm *box = f.form->ValueEntryForm;
    TValueEntryRequest request;
    QTimer::singleShot(0, [&] {
        // The event carries the text "a" as a plain key would, so only the Alt modifier can be the
        // reason why it is missing from the result.
        QKeyEvent alt(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, "a");
        QCoreApplication::sendEvent(box->ValueEdit, &alt);
        Type(box->ValueEdit, Qt::Key_B, "b");
        Type(box->ValueEdit, Qt::Key_Return, "\r");
    });
    TValueEntryResult result;
    box->Execute(request, result);
    EXPECT_EQ(result.Text, "b");
}

TEST(ValueBox, RunStopped_EndsTheWaitAndHidesTheBox)
{
    RunWindowFixture f;
    StartOnInputIcon(f);
    TValueEntryForm *box = f.form->ValueEntryForm;
    bool shown = false;
    // No key is sent here. Clearing RunActive alone must end the wait, and ReadInputValue then
    // leaves by ERunAborted instead of returning a value.
    QTimer::singleShot(0, [&] {
        shown = box->Shown();
        RunFlags().RunActive = false;
    });
    double value = 0;
    EXPECT_THROW(ReadInputValue(value), ERunAborted);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(box->Shown());
    EXPECT_FALSE(box->isVisible());
}

TEST(ValueBox, Unattended_EndsTheRunInsteadOfWaiting)
{
    RunWindowFixture f;
    StartOnInputIcon(f);
    // Set only after the run has started. No timer is queued to answer the box, so ReadInputValue
    // must throw by itself; if it waited, the test would hang.
    RunFlags().UnattendedMode = true;
    double value = 0;
    EXPECT_THROW(ReadInputValue(value), ERuntimeError);
    // The flag is not held by a scoped state in this test, so it is put back by hand before the
    // fixture closes the window and before other tests run.
    RunFlags().UnattendedMode = false;
    EXPECT_FALSE(f.form->ValueEntryForm->Shown());
}

} // namespace
} // namespace tamrie
