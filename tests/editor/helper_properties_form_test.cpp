// The helper properties window offscreen: its figures and the rename through OK, the message
// for a name it cannot read, where it opens, and the cells of the name dragged along it or out
// of it.
#include "editor/helper_properties_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>
#include <vector>

#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/program_words.h"
#include "editor/find_model.h"
#include "editor/helpers_form.h"
#include "support/drag_script.h"
#include "support/helpers_window_fixture.h"
#include "support/editor_fixture.h"
#include "support/keep_grab.h"
#include "support/scripted_host.h"
#include "support/pattern_codes.h"

namespace tamrie::test {
namespace {

struct HelperPropertiesFormTest : HelpersWindowFixture {};

TEST_F(HelperPropertiesFormTest, PropertiesRenameThroughOk)
{
    program(TwoHelpers());
    // Kept whole, so that the undo at the end is checked over the entire program and not just over
    // the name.
    const std::vector<TIconCode> before = cells();
    THelperPropertiesForm props;
    props.OpenHelperProperties(0);
    ASSERT_TRUE(props.isVisible());
    EXPECT_EQ(props.LineValue()->text(), QStringLiteral("2"));
    EXPECT_EQ(props.CellsValue()->text(), QStringLiteral("5"));
    EXPECT_EQ(props.UsesValue()->text(), QStringLiteral("2"));
    EXPECT_EQ(props.Name().Count, 1);
    QApplication::processEvents();
    tamrie::test::KeepGrab(props, QStringLiteral("helper_properties.png"));
    // DropIntoName takes a point of the window, so the strip's point is mapped first. At x 60 it
    // lies past the single cell of the name, and a digit dropped there is appended.
    const QPoint strip = props.NameStrip()->mapTo(&props, QPoint(60, 10));
    props.DropIntoName(CmdStep, strip);
    EXPECT_EQ(props.Name().Count, 1) << "a command is no name";
    props.DropIntoName(Digit(3), strip);
    ASSERT_EQ(props.Name().Count, 2);
    props.OkButton()->click();
    EXPECT_FALSE(props.isVisible());
    // OK writes the longer name back into the program: the old digit stays at cell 1 and the new
    // one is inserted behind it.
    EXPECT_EQ(cells()[1], Digit(1));
    EXPECT_EQ(cells()[2], Digit(3));
    EXPECT_TRUE(Document().ProgramModified);
    // One undo has to bring back every cell, so the whole rename counts as a single step.
    ProgramEditState().Undo.Undo();
    EXPECT_EQ(cells(), before);
}

TEST_F(HelperPropertiesFormTest, UnreadableNameGivesTheMessage)
{
    program({CmdCallHelper, 203001, EndOfLine});
    THelperPropertiesForm props;
    // Queued before the window is opened, because the message comes up inside
    // OpenHelperProperties, which then leaves the window hidden.
    host.answer(TMsgAnswer::Ok);
    props.OpenHelperProperties(0);
    EXPECT_FALSE(props.isVisible());
    ASSERT_FALSE(host.messageTexts().empty());
    EXPECT_EQ(host.messageTexts().back(), QString::fromUtf8("Nie mogę rozpoznać nazwy pomocnika"));
}

TEST_F(HelperPropertiesFormTest, ItOpensUnderTheShownHelpersWindow_ElseCentredOverTheMainWindowAt343)
{
    program(TwoHelpers());
    QWidget mainWindow;
    mainWindow.setGeometry(0, 0, 700, 500);
    mainWindow.show();
    THelpersForm helpersWindow(&mainWindow);
    THelperPropertiesForm props(&mainWindow);
    props.HelpersWindow = &helpersWindow;
    helpersWindow.RefreshAndShow();
    // Moved away from the main window's corner, so a position taken from the wrong window would
    // show.
    helpersWindow.setGeometry(20, 40, 300, 200);
    QApplication::processEvents();

    props.OpenHelperProperties(5);
    ASSERT_TRUE(props.isVisible());
    const QRect helpers = helpersWindow.frameGeometry();
    // The sum is used rather than bottom(), which for a QRect is one less than top plus height. If
    // the frame equals the geometry set above, the expected point is 20, 240.
    EXPECT_EQ(props.frameGeometry().topLeft(), QPoint(helpers.left(), helpers.top() + helpers.height()));

    // Both windows are hidden so that the next opening places this one afresh, now without a
    // visible helpers window to go under.
    props.hide();
    helpersWindow.hide();
    props.OpenHelperProperties(10);
    const QRect frame = props.frameGeometry();
    EXPECT_EQ(frame.width(), HelperPropertiesWidth);
    const QRect main = mainWindow.frameGeometry();
    // Whole-number division drops the half: with a main frame at 0 and 700 wide, (700 - 343) / 2
    // puts the left edge at 178.
    EXPECT_EQ(frame.left(), main.left() + (main.width() - HelperPropertiesWidth) / 2);
    EXPECT_EQ(frame.top(), main.top() + (main.height() - frame.height()) / 2);
    QApplication::processEvents();
    KeepGrab(props, QStringLiteral("helper_properties_centred.png"));
}

// The drag window over the page and this window, as the Programming page runs it.
struct IntoTheName : TIconDragTarget {
    // A drag out of the name strip then runs over page and this window.
    IntoTheName(THelperPropertiesForm &f, QWidget &page) : form(f)
    {
        // Connects the strip to a real drag: the strip hands over the code and whether it is a
        // copy, and gets back the result of RunDrag. The callback holds this object and the page
        // by reference, so both must be alive whenever a drag starts from the strip.
        form.StripDrag().StartCommandDrag = [this, &page](int32_t tag, bool copy) {
            TDragStart s;
            s.Tag = tag;
            s.Cursor = copy ? HandPlusCursor : HandHoldCursor;
            s.GlobalPosition = form.NameStrip()->mapToGlobal(QPoint(5, 10));
            return RunDrag(&page, *this, s);
        };
    }
    THelperPropertiesForm &form;
    // One entry for each Track call, so the last one tells how the drag looked just before it was
    // dropped.
    std::vector<bool> droppable;
    TDragLook Track(QPoint global) override
    {
        // Track receives only the point, so the code comes from the active drag window. The false
        // asks how a drop would look without making it; Drop passes true to carry it out.
        const TDragLook look = form.AcceptDrop(global, TIconDragForm::Active()->Model().Tag, false);
        droppable.push_back(look.Droppable);
        return look;
    }
    TDropReply Drop(QPoint global, const TIconDragModel &drag) override
    {
        form.AcceptDrop(global, drag.Tag, true);
        return {};
    }
};

TEST_F(HelperPropertiesFormTest, ACellOfTheNameMovesAlongIt_CopiesWithTheRightButtonOrCtrl_AndLeavesWhenDroppedElsewhere)
{
    enum class Where { AfterTheName, OnTheWindow, OnThePage, Cancelled };
    struct Case {
        const char *name;
        Qt::MouseButton button;
        bool ctrlOnTheWay;
        Where where;
        std::vector<TIconCode> nameAfter;
    };
    const TIconCode d1 = Digit(1), d2 = Digit(2), d3 = Digit(3);
    // The press takes the first cell, d1. A move removes it, leaving d2, d3, and a drop after the
    // name appends it: d2, d3, d1. A copy leaves the original, which gives d1, d2, d3, d1. A move
    // dropped off the name is not put back, while a cancel restores all three.
    const std::vector<Case> cases = {
        {"the left button moves it to the end", Qt::LeftButton, false, Where::AfterTheName, {d2, d3, d1}},
        {"Ctrl pressed on the way copies it", Qt::LeftButton, true, Where::AfterTheName, {d1, d2, d3, d1}},
        {"the right button copies it", Qt::RightButton, false, Where::AfterTheName, {d1, d2, d3, d1}},
        {"dropped beside the name it leaves the name", Qt::LeftButton, false, Where::OnTheWindow, {d2, d3}},
        {"dropped on the page it leaves the name", Qt::LeftButton, false, Where::OnThePage, {d2, d3}},
        {"a copy dropped on the page leaves the name as it was", Qt::RightButton, false, Where::OnThePage, {d1, d2, d3}},
        {"a cancelled drag leaves the name as it was", Qt::LeftButton, false, Where::Cancelled, {d1, d2, d3}},
    };
    for (const Case &c : cases) {
        // Program, page and window are set up anew for each case, so a name changed by one drag
        // does not reach the next.
        program({HelperHeader, d1, d2, d3, EndOfLine, CmdStep, EndOfLine, CmdCallHelper, d1, d2, d3});
        QWidget page;
        page.setGeometry(0, 0, 700, 500);
        page.show();
        THelperPropertiesForm props(&page);
        props.OpenHelperProperties(0);
        ASSERT_EQ(Codes(props.Name()), (std::vector<TIconCode>{d1, d2, d3})) << c.name;
        QApplication::processEvents();
        IntoTheName target(props, page);
        std::vector<bool> modes;
        // Records the changes of mode during the drag, to be compared with the Ctrl key at the
        // end.
        props.StripDrag().ShowDragMode = [&](bool copy) { modes.push_back(copy); };
        TPatternStrip *strip = props.NameStrip();
        // A cancel comes over the name too: even there it puts nothing in.
        const bool overName = c.where == Where::AfterTheName || c.where == Where::Cancelled;
        // Cells are 39 wide, so x = 3 * 39 + 25 = 142 falls where a fourth cell would be. That is
        // past the end both of the full name and of the two cells left after a move.
        const QPoint drop = overName ? strip->mapToGlobal(QPoint(3 * 39 + 25, 10))
                            : c.where == Where::OnTheWindow ? props.mapToGlobal(QPoint(200, 60))
                                                            : page.mapToGlobal(QPoint(30, 30));
        bool shownOnTheWindow = false;
        std::vector<std::function<void()>> steps;
        if (c.ctrlOnTheWay)
            steps.push_back([&] {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
                QCoreApplication::sendEvent(&page, &key);
            });
        steps.push_back([&] {
            SendToDragWindow(QEvent::MouseMove, drop, Qt::NoButton, c.button);
            // Read inside the step, while the drag window still exists; after the drop there is no
            // active one to ask.
            shownOnTheWindow = TIconDragForm::Active()->parentWidget() == &props;
        });
        if (c.where == Where::Cancelled)
            steps.push_back([&] {
                // The middle button pressed while the dragging button is still held cancels the
                // drag.
                SendToDragWindow(QEvent::MouseButtonPress, drop, Qt::MiddleButton, c.button | Qt::MiddleButton);
            });
        else
            steps.push_back([&] { SendToDragWindow(QEvent::MouseButtonRelease, drop, c.button, Qt::NoButton); });
        // The script has to exist before the press is sent: the press runs the whole drag before
        // it returns, and the steps are played meanwhile.
        DragScript script(steps);
        const QPoint pressAt(5, 10);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(pressAt), QPointF(strip->mapToGlobal(pressAt)), c.button,
                          c.button, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &press);
        EXPECT_TRUE(script.done()) << c.name;
        EXPECT_EQ(Codes(props.Name()), c.nameAfter) << c.name;
        EXPECT_EQ(shownOnTheWindow, c.where != Where::OnThePage) << c.name << ": the picture shows over this window";
        // Only the change made by Ctrl is reported. A drag with the right button is a copy from
        // its start, so it reports none.
        EXPECT_EQ(modes, c.ctrlOnTheWay ? std::vector<bool>{true} : std::vector<bool>{}) << c.name;
        // However the drag ended, the strip must be left with no marked cell and no drag source,
        // ready for the next press.
        EXPECT_EQ(strip->MarkedIndex, -1) << c.name;
        EXPECT_EQ(props.StripDrag().Source(), nullptr) << c.name;
    }
}

TEST_F(HelperPropertiesFormTest, OverTheNameOnlyWhatTheNameRulesTakeIsDroppable_AndALiteralMovedAlongItStays)
{
    // The header and the call carry the same literal, which takes one code in the name, however
    // many letters it has.
    program(ProgramBuilder().add(HelperHeader).literal("\"las").add({EndOfLine, CmdCallHelper}).literal("\"las"));
    QWidget page;
    page.setGeometry(0, 0, 700, 500);
    page.show();
    THelperPropertiesForm props(&page);
    props.OpenHelperProperties(0);
    ASSERT_EQ(props.Name().Count, 1);
    // The literal's code is read from the opened window, as it is needed later to rebuild the name
    // and to compare the result.
    const TIconCode literal = props.Name().Codes[0];
    QApplication::processEvents();
    const QPoint onName = props.NameStrip()->mapToGlobal(QPoint(60, 10));
    const QPoint beside = props.mapToGlobal(QPoint(200, 60));
    struct Case {
        const char *name;
        TIconCode tag;
        QPoint at;
        bool droppable;
    };
    const std::vector<Case> cases = {
        {"a digit after a literal", Digit(4), onName, false},
        {"a command", CmdStep, onName, false},
        {"the new-element icon", Properties, onName, false},
        {"the literal icon after a literal", LiteralIcon, onName, false},
        {"a digit beside the name", Digit(4), beside, false},
    };
    for (const Case &c : cases) {
        // With false nothing is put in, so each case meets the same name of one literal. The
        // window stays the place to show the picture even where the drop is refused.
        const TDragLook look = props.AcceptDrop(c.at, c.tag, false);
        EXPECT_EQ(look.ShowOn, &props) << c.name;
        EXPECT_EQ(look.Droppable, c.droppable) << c.name;
    }
    // The digit and the point are those of the first case, so its refusal came from the literal
    // already in the name.
    props.NameStrip()->Pattern().Count = 0;
    EXPECT_TRUE(props.AcceptDrop(onName, Digit(4), false).Droppable) << "a digit into an empty name";
    props.NameStrip()->Pattern() = TCodePattern{1, {literal}};

    // The literal dragged a little along the name is taken out first, so it goes back in.
    IntoTheName target(props, page);
    // At x 30 this is still within the first cell, where the literal itself stood when it was
    // pressed.
    const QPoint along = props.NameStrip()->mapToGlobal(QPoint(30, 12));
    DragScript script({
        [&] { SendToDragWindow(QEvent::MouseMove, along, Qt::NoButton, Qt::LeftButton); },
        [&] { SendToDragWindow(QEvent::MouseButtonRelease, along, Qt::LeftButton, Qt::NoButton); },
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 10), QPointF(props.NameStrip()->mapToGlobal(QPoint(5, 10))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(props.NameStrip(), &press);
    EXPECT_TRUE(script.done());
    ASSERT_FALSE(target.droppable.empty());
    // A literal after a literal was refused above, so this holds only because the dragged one has
    // left the name before the drop is judged.
    EXPECT_TRUE(target.droppable.back()) << "its own literal is droppable on the name";
    EXPECT_EQ(Codes(props.Name()), std::vector<TIconCode>{literal});
}

} // namespace
} // namespace tamrie::test
