// The find window's strips as the main window serves them, offscreen: an icon dragged on the
// Programming page and dropped into a strip, the command picker that a group icon opens over
// the find window, the in-place edit of a new literal on the window over its strip cell (and on
// the helper properties window over the name), and the move or copy of a cell dragged out.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <vector>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/named_icon_bank.h"
#include "core/program_file.h"
#include "core/program_words.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/interfaces/editor_state.h"
#include "editor/command_palette.h"
#include "editor/command_palette_widget.h"
#include "editor/command_picker_form.h"
#include "editor/find_model.h"
#include "editor/find_replace_form.h"
#include "editor/helpers_form.h"
#include "editor/helpers_model.h"
#include "editor/icon_drag_form.h"
#include "editor/inplace_edit.h"
#include "editor/inplace_edit_box.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "editor/program_view_widget.h"
#include "interpreter/run_window.h"
#include "interpreter/value_box_dialog.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "platform/app_paths.h"
#include "support/main_window_states.h"
#include "support/programming_page_states.h"
#include "support/drag_script.h"
#include "support/keep_grab.h"
#include "support/program_builder.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "support/pattern_codes.h"

using namespace tamrie;

namespace {

using test::Codes;
using test::DragScript;
using test::SendToDragWindow;

// Each test makes its TMainForm as a local in its body, so the form is gone before TearDown runs
// and the host below outlives it. Tests therefore need not clear up the main window, only hide the
// tool windows they opened.
class MainFormFind : public ::testing::Test, protected test::TProgrammingPageStates {
protected:
    // mkpath also makes missing parent folders and succeeds when the folder is already there, so
    // the tests can run in any order.
    void SetUp() override { QDir().mkpath(DataFolder()); }
    // The in-place box is the run window's value box: it goes with the window, before the
    // application's shared state.
    void TearDown() override { FreeRunForm(); }

    // The main window on the Programming page (Advanced) with the find window open.
    void open(TMainForm &form)
    {
        // The order matters: the window is set up and on the Programming page before the program
        // goes in, and the layout is recomputed by hand because install() is followed by no edit
        // that would do it. The ASSERT at the end is why this returns void and fills a form the
        // caller made; when it fails it leaves only this function, not the test.
        form.InitializeMainWindow({});
        form.FormShow();
        form.ProgrammingModeClick(1);
        form.show();
        // Three cells on two lines. Tests below rely on both facts: they expect the count 3 when
        // the program is untouched, and take the place after CmdLeft on the second line as cell 3.
        ProgramBuilder().add({CmdStep, EndOfLine, CmdLeft}).install();
        RecomputeProgramLayout();
        // Delivers the pending show and layout events, so that positions mapped to the screen
        // later are the final ones.
        QApplication::processEvents();
        form.Menus().Actions(TMainCommand::Find).first()->trigger();
        ASSERT_TRUE(form.FindReplaceForm()->isVisible());
    }

    // hostInstalled is built from host, so host has to be declared first: members are destroyed in
    // reverse order, and the installation ends before the object it refers to.
    test::ScriptedHost host;
    TScopedHost hostInstalled{host};
};

// StartCommandDrag runs the whole drag before it returns, with the script feeding it mouse events,
// so anything visible only during the drag is noted in a flag by the steps and checked afterwards.
TEST_F(MainFormFind, AGroupIconDroppedIntoAStrip_OpensThePickerOverTheFindWindow_AndItsChoiceLandsThere)
{
    // The expected members come from the picker's own groups rather than fixed codes: group 0
    // serves the coordinate icon, group 1 the bit operations. Entry 0 is the one that the click at
    // (10, 10) chooses.
    const TIconCode coordinate = CommandPickerGroup(0)[0];
    const TIconCode bitOperation = CommandPickerGroup(1)[0];
    struct Case {
        const char *name;
        TIconCode dropped;
        bool choose; // the first member is clicked; else a click beside the picker
        // The whole find pattern expected after the drop, in order. A coordinate gives two cells
        // from one drop, while the bit operations icon itself does not stay.
        std::vector<TIconCode> strip;
    };
    const std::vector<Case> cases = {
        {"the bit operations give way to the one chosen", BitOperations, true, {bitOperation}},
        {"a picker closed without a choice adds nothing", BitOperations, false, {}},
        {"a coordinate keeps its own icon before the member", ObjectCellX, true, {ObjectCellX, coordinate}},
    };
    TMainForm form;
    open(form);
    TFindReplaceForm *findForm = form.FindReplaceForm();
    TCommandPickerForm *picker = form.CommandPicker();
    ASSERT_NE(picker, nullptr);
    const int32_t programCount = ProgramBuffer().count;
    for (const Case &c : cases) {
        // All cases share one form, so the member chosen in the first case would still be in the
        // strip when the second expects it empty. The count is changed directly in the data, hence
        // the redraw.
        find->FindPattern.Count = 0;
        findForm->RedrawPatterns();
        const QPoint strip = findForm->FindStrip()->mapToGlobal(QPoint(25, 10));
        bool pickerOverFind = false;
        DragScript script({
            [&] { SendToDragWindow(QEvent::MouseMove, strip, Qt::NoButton, Qt::NoButton); },
            [&] {
                // The drop waits for the picker, which the main window opened on the find window;
                // the click on it comes from inside that wait.
                QTimer::singleShot(0, [&] {
                    // Noted here because the picker is hidden again by the time the drag returns.
                    // The parent is compared as well, since a picker opened over the main window
                    // would be visible too.
                    pickerOverFind = picker->isVisible() && picker->parentWidget() == findForm;
                    if (pickerOverFind && c.choose)
                        tamrie::test::KeepGrab(*findForm, QStringLiteral("find_picker.png"));
                    picker->HandleMouseDown(c.choose ? QPoint(10, 10) : QPoint(-20, -20));
                });
                // The timer must be queued before this press: the press does not return until the
                // picker closes, so a click arranged after it would come too late.
                SendToDragWindow(QEvent::MouseButtonPress, strip, Qt::LeftButton, Qt::LeftButton);
            },
        });
        findForm->StripDrag().StartCommandDrag(c.dropped, true);
        EXPECT_TRUE(script.done()) << c.name;
        EXPECT_TRUE(pickerOverFind) << c.name;
        EXPECT_FALSE(picker->isVisible()) << c.name;
        EXPECT_EQ(Codes(find->FindPattern), c.strip) << c.name;
        EXPECT_EQ(ProgramBuffer().count, programCount) << c.name << ": the program is not touched";
    }
    findForm->hide();
}

// The drop puts a literal into the strip and leaves an edit pending. The test then types into the
// shared value box, presses Enter and runs the housekeeping tick before it looks for the finished
// text.
TEST_F(MainFormFind, ANewLiteralDroppedIntoAStrip_IsEditedOnTheFindWindowOverItsCell_AndLandsInTheStrip)
{
    TMainForm form;
    open(form);
    TFindReplaceForm *findForm = form.FindReplaceForm();
    TValueBoxInlineEditor &editor = form.InlineEditBox();
    // One command in the replacement strip first, so the literal goes into its second cell.
    find->ReplacePattern.Count = 0;
    // PatternInsert takes a pointer and a count, so even a single command needs a variable to
    // point at.
    const TIconCode step = CmdStep;
    PatternInsert(find->ReplacePattern, 0, &step, 1);
    findForm->RedrawPatterns();
    // Cells are 39 pixels wide, so x = 44 lies 5 pixels inside the second cell (39 to 77). With
    // one command already in the strip, the literal becomes cell 1.
    const QPoint cell = findForm->ReplaceStrip()->mapToGlobal(QPoint(39 + 5, 10));
    DragScript script({
        [&] { SendToDragWindow(QEvent::MouseMove, cell, Qt::NoButton, Qt::NoButton); },
        [&] { SendToDragWindow(QEvent::MouseButtonPress, cell, Qt::LeftButton, Qt::LeftButton); },
    });
    findForm->StripDrag().StartCommandDrag(LiteralIcon, true);
    ASSERT_TRUE(script.done());
    ASSERT_EQ(find->ReplacePattern.Count, 2);
    // The code is read back from the strip instead of being taken for LiteralIcon. It is also the
    // key by which the typed text is looked up at the end.
    const TIconCode literal = find->ReplacePattern.Codes[1];
    ASSERT_TRUE(IsLiteralCode(literal));

    // The box lies on the find window, over the literal's cell, and takes the typing.
    TValueEntryForm *box = editor.Box();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(InlineEditState().Pending);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->parentWidget(), findForm);
    // pos() is relative to the parent, so the cell's corner is mapped to the find window and not
    // to the screen. The box starts 5 pixels higher: a cell at (51, 40) would put it at (51, 35).
    const QPoint cellOnWindow = findForm->ReplaceStrip()->mapTo(findForm, QPoint(39, 0));
    EXPECT_EQ(box->pos(), cellOnWindow - QPoint(0, 5));
    tamrie::test::KeepGrab(*findForm, QStringLiteral("find_inplace_edit.png"));
    box->ValueEdit->setText(QStringLiteral("42"));
    // Sent straight to the edit, so it does not depend on which window has the focus. A key the
    // edit does not accept travels on to its parent widgets, the find window among them, which is
    // why that window is checked next.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box->ValueEdit, &enter);
    EXPECT_TRUE(findForm->isVisible()) << "Enter accepts the text, it does not close the window";
    // Called directly instead of waiting for the timer; the edit is expected to be finished only
    // after this tick.
    form.HousekeepingTimerTick();

    EXPECT_FALSE(InlineEditState().Pending);
    EXPECT_FALSE(box->isVisible());
    EXPECT_NE(box->parentWidget(), findForm) << "the box went back";
    EXPECT_EQ(Codes(find->ReplacePattern), (std::vector<TIconCode>{CmdStep, literal}));
    const TTextEntry *entry = CurrentTextTable().find(TextKeyOf(literal));
    ASSERT_NE(entry, nullptr);
    // The stored text has a 0 before what was typed: 42 is kept as 042, just as 7 becomes 07 in
    // the helper name test.
    EXPECT_EQ(entry->text.str(), "042");
    EXPECT_EQ(ProgramBuffer().count, 3) << "the program is not touched";
    findForm->hide();
}

// The press on the strip starts the drag, and the script looks at the hint and the cursor twice,
// before and after Ctrl goes down, then drops over the program.
TEST_F(MainFormFind, ACellDraggedOutOfAStripIntoTheProgram_ShowsMoveOrCopyOnTheStatusLine_AsCtrlSays)
{
    TMainForm form;
    open(form);
    TFindReplaceForm *findForm = form.FindReplaceForm();
    const TIconCode codes[] = {CmdRight, CmdStep};
    // Inserted without emptying the pattern first: the final comparison with exactly these two
    // codes counts on the pattern being empty when the test starts.
    PatternInsert(find->FindPattern, 0, codes, 2);
    findForm->RedrawPatterns();
    QWidget *canvas = form.findChild<TProgramViewWidget *>(QStringLiteral("ProgramView"))->Canvas();
    // Program cells are 39 by 29, so (49, 43) is in the second column of the second line. CmdLeft
    // fills the first column there, and the drop goes in behind it as cell 3.
    const QPoint target = canvas->mapToGlobal(QPoint(39 + 10, 29 + 14)); // after CmdLeft
    std::vector<QString> hints;
    std::vector<int> cursors;
    // Active() is read without a null check, so this may be called only from script steps, while
    // the drag is running.
    auto look = [&] {
        hints.push_back(form.CurrentHint());
        cursors.push_back(TIconDragForm::Active()->DragCursor());
    };
    DragScript script({
        look,
        [&] {
            // No release follows, so Ctrl still counts as held at the drop, and that makes it a
            // copy.
            QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
            QCoreApplication::sendEvent(&form, &ctrl);
            look();
        },
        [&] { SendToDragWindow(QEvent::MouseMove, target, Qt::NoButton, Qt::NoButton); },
        [&] { SendToDragWindow(QEvent::MouseButtonPress, target, Qt::LeftButton, Qt::LeftButton); },
    });
    QWidget *strip = findForm->FindStrip();
    // (5, 10) is inside the strip's first cell, so CmdRight is the one picked up. Sending the
    // press returns only when the drag has ended.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 10), QPointF(strip->mapToGlobal(QPoint(5, 10))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(strip, &press);
    ASSERT_TRUE(script.done());
    EXPECT_EQ(hints, (std::vector<QString>{QString::fromUtf8("przesuń"), QStringLiteral("kopiuj")}));
    EXPECT_EQ(cursors, (std::vector<int>{HandHoldCursor, HandPlusCursor}));
    const TProgramBuffer &p = ProgramBuffer();
    ASSERT_EQ(p.count, 4);
    EXPECT_EQ(p[3], CmdRight);
    EXPECT_EQ(Codes(find->FindPattern), (std::vector<TIconCode>{CmdRight, CmdStep})) << "copied, not moved";
    findForm->hide();
}

TEST_F(MainFormFind, ANewLiteralDroppedIntoAHelperName_IsEditedOnThePropertiesWindowOverItsCell)
{
    TMainForm form;
    open(form);
    form.FindReplaceForm()->hide();
    // Seven cells: the name is at index 1 and the call's digit at index 6, the last. One literal
    // replaces one digit in each place, so both can still be found there after the rename.
    ProgramBuilder().add({HelperHeader, Digit(1), EndOfLine, CmdStep, EndOfLine, CmdCallHelper, Digit(1)}).install();
    RecomputeProgramLayout();
    THelperPropertiesForm *props = form.HelperPropertiesForm();
    props->OpenHelperProperties(0);
    ASSERT_TRUE(props->isVisible());
    // Empties the name, so that the literal becomes its only cell; otherwise the digit 1 would
    // remain and the count would be 2.
    props->SweepButton()->click();
    // No drag here: the drop is handed over directly, with its point in the properties window's
    // coordinates rather than the screen's.
    props->DropIntoName(LiteralIcon, props->NameStrip()->mapTo(props, QPoint(5, 10)));
    ASSERT_EQ(props->Name().Count, 1);
    const TIconCode literal = props->Name().Codes[0];
    ASSERT_TRUE(IsLiteralCode(literal));

    TValueEntryForm *box = form.InlineEditBox().Box();
    ASSERT_TRUE(InlineEditState().Pending);
    EXPECT_EQ(box->parentWidget(), props);
    EXPECT_EQ(box->pos(), props->NameStrip()->mapTo(props, QPoint(0, 0)) - QPoint(0, 5));
    box->ValueEdit->setText(QStringLiteral("7"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box->ValueEdit, &enter);
    form.HousekeepingTimerTick();
    EXPECT_FALSE(InlineEditState().Pending);
    EXPECT_EQ(CurrentTextTable().find(TextKeyOf(literal))->text.str(), "07");

    // OK renames the definition and its call with the literal.
    props->OkButton()->click();
    const TProgramBuffer &p = ProgramBuffer();
    EXPECT_TRUE(IsLiteralCode(p[1]));
    EXPECT_TRUE(IsLiteralCode(p[p.count - 1]));
}

// The find window and the helper properties window side by side, away from the program view,
// with a helper whose name is the digits 1 and 2.
struct ToolWindowsApart {
    // The window, not to be confused with the `find` used in the test bodies, which holds the
    // patterns. Both pointers are borrowed from the main form and are not deleted here.
    TFindReplaceForm *find;
    THelperPropertiesForm *properties;
};
// Installs the five-cell program anew on each call, so a test that loops over cases starts each
// one from the same cells. The find window is expected to have been opened by open().
ToolWindowsApart OpenBoth(TMainForm &form)
{
    ProgramBuilder().add({HelperHeader, Digit(1), Digit(2), EndOfLine, CmdStep}).install();
    RecomputeProgramLayout();
    TFindReplaceForm *findForm = form.FindReplaceForm();
    THelperPropertiesForm *props = form.HelperPropertiesForm();
    props->OpenHelperProperties(0);
    const QRect main = form.frameGeometry();
    // The gaps of 40 pixels are wider than a 39 by 29 icon, so a picture of that size cannot touch
    // two windows at once.
    findForm->move(main.right() + 40, main.top());
    props->move(main.right() + 40, findForm->frameGeometry().bottom() + 40);
    QApplication::processEvents();
    return {findForm, props};
}

// A single drag visits every point in turn and is dropped only at the end. The points marked
// "again" check that the picture returns to a window after having left it for another one or for
// the page.
TEST_F(MainFormFind, TheDragPictureShowsOnTheFindAndHelperPropertiesWindows_WhereTheirStripsDecideTheDrop)
{
    TMainForm form;
    open(form);
    const ToolWindowsApart windows = OpenBoth(form);
    TFindReplaceForm *findForm = windows.find;
    THelperPropertiesForm *props = windows.properties;
    QWidget *canvas = form.findChild<TProgramViewWidget *>(QStringLiteral("ProgramView"))->Canvas();
    struct Case {
        const char *name;
        QPoint pointer;
        QWidget *shownOn; // nullptr: the page
        bool droppable;
        int boldLabel; // the find window's label in bold: 1 find, 2 replacement, 0 neither
    };
    // The picture starts 19 pixels left of the pointer. At x = 300 it is well inside the find
    // window, but at x = 10 it would start at -9 and stick out, so it is shown on the page
    // instead.
    const std::vector<Case> cases = {
        {"over the find strip", findForm->FindStrip()->mapToGlobal(QPoint(60, 10)), findForm, true, 1},
        {"over the find window beside its strips", findForm->mapToGlobal(QPoint(300, 250)), findForm, false, 0},
        {"over the replacement strip", findForm->ReplaceStrip()->mapToGlobal(QPoint(60, 10)), findForm, true, 2},
        {"half over the find window's left edge", findForm->mapToGlobal(QPoint(10, 250)), nullptr, false, 0},
        {"over the helper's name", props->NameStrip()->mapToGlobal(QPoint(100, 10)), props, true, 0},
        {"over the find strip again", findForm->FindStrip()->mapToGlobal(QPoint(60, 10)), findForm, true, 1},
        {"over the program", canvas->mapToGlobal(QPoint(39 + 10, 29 + 14)), nullptr, true, 0},
        {"over the replacement strip again", findForm->ReplaceStrip()->mapToGlobal(QPoint(60, 10)), findForm, true, 2},
    };
    // The find label is tested first, so 2 also means that the find label is plain.
    auto bold = [findForm] {
        const auto isBold = [](const QLabel *label) { return label->styleSheet().contains(QStringLiteral("bold")); };
        return isBold(findForm->FindLabel()) ? 1 : isBold(findForm->ReplaceLabel()) ? 2 : 0;
    };
    std::vector<std::function<void()>> steps;
    // The steps run later, inside StartCommandDrag, and refer to the elements of `cases`, so that
    // vector must stay unchanged until the drag is over.
    for (const Case &c : cases)
        steps.push_back([&] {
            SendToDragWindow(QEvent::MouseMove, c.pointer, Qt::NoButton, Qt::NoButton);
            TIconDragForm *drag = TIconDragForm::Active();
            QWidget *on = drag->parentWidget();
            // Over the page the parent may be any widget of the main window, so everything but the
            // two tool windows is reduced to nullptr before the comparison.
            EXPECT_EQ(on == findForm || on == props ? on : nullptr, c.shownOn) << c.name;
            EXPECT_TRUE(drag->isVisible()) << c.name;
            // (19, 14) is half of 39 by 29 rounded down, which centres the picture on the pointer.
            // Comparing screen positions makes the check the same whichever window is the parent.
            EXPECT_EQ(drag->mapToGlobal(QPoint(0, 0)), c.pointer - QPoint(19, 14)) << c.name;
            EXPECT_EQ(drag->Droppable(), c.droppable) << c.name;
            EXPECT_EQ(bold(), c.boldLabel) << c.name;
            if (c.shownOn == findForm && c.droppable)
                tamrie::test::KeepGrab(*findForm, QStringLiteral("find_drag_picture.png"));
            if (c.shownOn == props)
                tamrie::test::KeepGrab(*props, QStringLiteral("helper_properties_drag_picture.png"));
        });
    // The last case also decides where the drop lands: if the list ends elsewhere, the check of
    // the replacement pattern below must change with it.
    const QPoint drop = cases.back().pointer;
    steps.push_back([&] { SendToDragWindow(QEvent::MouseButtonPress, drop, Qt::LeftButton, Qt::LeftButton); });
    DragScript script(steps);
    // Digit 3 occurs neither in the program nor in the helper's name, so finding it in the strip
    // can only come from this drop.
    findForm->StripDrag().StartCommandDrag(Digit(3), true);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(Codes(find->ReplacePattern), std::vector<TIconCode>{Digit(3)}) << "dropped into the strip it showed over";
    EXPECT_EQ(bold(), 0) << "the drop leaves the labels plain";
    EXPECT_EQ(ProgramBuffer().count, 5) << "the program is not touched";
    findForm->hide();
    props->hide();
}

TEST_F(MainFormFind, ACellDraggedOutOfAHelperNameIntoTheProgram_MovesIt_AndCtrlMakesItACopy)
{
    struct Case {
        const char *name;
        bool ctrl;
        // One hint for each look during the drag: the Ctrl case looks a second time after the key
        // goes down.
        std::vector<QString> hints;
        std::vector<TIconCode> nameAfter;
    };
    const std::vector<Case> cases = {
        {"moved", false, {QString::fromUtf8("przesuń")}, {Digit(2)}},
        {"copied with Ctrl", true, {QString::fromUtf8("przesuń"), QStringLiteral("kopiuj")}, {Digit(1), Digit(2)}},
    };
    TMainForm form;
    open(form);
    for (const Case &c : cases) {
        const ToolWindowsApart windows = OpenBoth(form);
        THelperPropertiesForm *props = windows.properties;
        QWidget *canvas = form.findChild<TProgramViewWidget *>(QStringLiteral("ProgramView"))->Canvas();
        // The helper's header line fills the first line, so CmdStep, cell 4, is alone on the
        // second, and a drop in its second column becomes cell 5.
        const QPoint target = canvas->mapToGlobal(QPoint(39 + 10, 29 + 14)); // after CmdStep
        std::vector<QString> hints;
        auto look = [&] { hints.push_back(form.CurrentHint()); };
        std::vector<std::function<void()>> steps = {look};
        if (c.ctrl)
            steps.push_back([&] {
                QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
                QCoreApplication::sendEvent(&form, &ctrl);
                look();
            });
        steps.push_back([&] { SendToDragWindow(QEvent::MouseMove, target, Qt::NoButton, Qt::NoButton); });
        steps.push_back([&] { SendToDragWindow(QEvent::MouseButtonPress, target, Qt::LeftButton, Qt::LeftButton); });
        DragScript script(steps);
        QWidget *strip = props->NameStrip();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 10), QPointF(strip->mapToGlobal(QPoint(5, 10))),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &press);
        ASSERT_TRUE(script.done()) << c.name;
        EXPECT_EQ(hints, c.hints) << c.name;
        EXPECT_EQ(Codes(props->Name()), c.nameAfter) << c.name;
        const TProgramBuffer &p = ProgramBuffer();
        // Five cells and the dropped one, in the move as well: taking the digit out of the name in
        // the window does not take it out of the definition in the program.
        ASSERT_EQ(p.count, 6) << c.name;
        EXPECT_EQ(p[5], Digit(1)) << c.name;
        if (c.ctrl) {
            // The form serves every case, so Ctrl is let go before the next one; a case added
            // after this would otherwise begin with the key held.
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
            QCoreApplication::sendEvent(&form, &release);
        }
        props->hide();
        windows.find->hide();
    }
}

TEST_F(MainFormFind, ARightClickOnTheHelpersNewOrCallButton_OpensThePalettesCommandMenuForItsCommand)
{
    TMainForm form;
    open(form);
    form.FindReplaceForm()->hide();
    const int32_t count = ProgramBuffer().count;
    THelpersForm *helpersForm = form.HelpersForm();
    helpersForm->RefreshAndShow();
    QMenu *menu = form.Palette()->CommandMenu();
    struct Case {
        const char *name;
        QPushButton *button;
        TIconCode code;
    };
    const std::vector<Case> cases = {
        {"New", helpersForm->NewButton(), HelperHeader},
        {"Call", helpersForm->CallButton(), CmdCallHelper},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so that a code left by the previous button cannot satisfy the
        // check below.
        ProgramViewControl().InsertPosition = -1;
        const QPoint at(8, 8);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(c.button->mapToGlobal(at)), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        // The menu is still open when this returns, so it can be looked at directly, without a
        // timer or a script.
        QCoreApplication::sendEvent(c.button, &press);
        EXPECT_TRUE(menu->isVisible()) << c.name;
        EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("&Pomoc")) << c.name;
        // InsertPosition holds the code of the command the menu is for here, not the index of a
        // program cell.
        EXPECT_EQ(ProgramViewControl().InsertPosition, c.code) << c.name << ": the menu's command";
        if (c.code == HelperHeader)
            tamrie::test::KeepGrab(*menu, QStringLiteral("helpers_new_menu.png"));
        // Hidden before the next button is tried, or its visibility check would pass on the menu
        // opened for this one.
        menu->hide();
        EXPECT_TRUE(helpersForm->isVisible()) << c.name;
    }
    EXPECT_EQ(ProgramBuffer().count, count) << "a right click puts nothing in";
    helpersForm->hide();
}

} // namespace
