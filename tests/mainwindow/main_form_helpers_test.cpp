// The helpers window as the main window serves it: its list follows the program through every
// open, new and edit, so a row taken by its number never names cells that are no longer there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QAbstractButton>
#include <QPushButton>
#include <QMouseEvent>
#include <QTest>
#include <vector>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/named_icon_bank.h"
#include "core/program_file.h"
#include "core/program_words.h"
#include "editor/icon_drag_form.h"
#include "platform/raster_draw.h"
#include "core/interfaces/editor_state.h"
#include "editor/command_palette.h"
#include "editor/find_model.h"
#include "editor/find_sequence_form.h"
#include "editor/helpers_form.h"
#include "editor/helpers_model.h"
#include "editor/inplace_edit.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "editor/program_view_widget.h"
#include "support/drag_script.h"
#include "support/keep_grab.h"
#include "support/main_window_states.h"
#include "support/programming_page_states.h"
#include "support/pattern_codes.h"
#include "support/program_builder.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace tamrie;

namespace {

void Press(QWidget *w, QPoint at, Qt::MouseButton button)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

void Release(QWidget *w, QPoint at, Qt::MouseButton button)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(w->mapToGlobal(at)), button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

void Install(const std::vector<TIconCode> &codes)
{
    ProgramBuilder b;
    for (TIconCode c : codes)
        b.add(c);
    b.install();
}

std::vector<TIconCode> Cells()
{
    const TProgramBuffer &p = ProgramBuffer();
    return std::vector<TIconCode>(p.words.begin(), p.words.begin() + p.count);
}

// A helper named by one digit, filled with steps up to `cells` cells.
std::vector<TIconCode> Helper(int name, int cells)
{
    std::vector<TIconCode> h = {HelperHeader, Digit(name), EndOfLine};
    while (static_cast<int>(h.size()) < cells - 1)
        h.push_back(CmdStep);
    h.push_back(EndOfLine);
    return h;
}

class MainFormHelpers : public ::testing::Test, protected test::TProgrammingPageStates {
protected:
    void SetUp() override { QDir().mkpath(DataFolder()); }

    // Writes the cells as the program file `name` in the temporary folder.
    QString write(const QString &name, const std::vector<TIconCode> &cells)
    {
        Install(cells);
        const QString path = dir.file(name);
        EXPECT_TRUE(WriteProgramFile(ToShortString(path)));
        return path;
    }

    void openThroughTheMenu(TMainForm &form, const QString &path)
    {
        host.answerFile(path);
        form.Menus().Actions(TMainCommand::OpenProgram).first()->trigger();
        QApplication::processEvents();
    }

    // The Advanced level's Programming page, shown, with the program in it.
    static void showProgram(TMainForm &form, const std::vector<TIconCode> &cells)
    {
        form.ProgrammingModeClick(1);
        form.show();
        Install(cells);
        RecomputeProgramLayout();
        QApplication::processEvents();
    }

    void showHelpers(TMainForm &form)
    {
        // The Helpers button of the Programming page.
        const auto buttons = form.PageWidget(ProgrammingPage).Buttons(TMainCommand::HelpersList);
        ASSERT_FALSE(buttons.empty());
        QTest::mouseClick(buttons.front(), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(form.HelpersForm()->isVisible());
    }

    test::ScriptedHost host;
    TScopedHost hostInstalled{host};
    test::TempDir dir;
};

TEST_F(MainFormHelpers, AfterAnotherProgramIsOpened_TheListIsItsOwn_AndAMovedRowMovesItsHelper)
{
    std::vector<TIconCode> big = Helper(1, 100);
    const std::vector<TIconCode> two = Helper(2, 10);
    big.insert(big.end(), two.begin(), two.end());
    const QString first = write(QStringLiteral("JEDEN.TPR"), big);
    const std::vector<TIconCode> three = Helper(3, 10), four = Helper(4, 10);
    std::vector<TIconCode> small = three;
    small.insert(small.end(), four.begin(), four.end());
    ASSERT_EQ(small.size(), 20u);
    const QString second = write(QStringLiteral("DWA.TPR"), small);
    Install({});

    TApplicationStart start({});
    // The start installs the real host; the questions are answered from the script.
    TScopedHost scripted{host};
    TMainForm &form = *start.MainForm();
    form.ProgrammingModeClick(1);
    form.show();
    openThroughTheMenu(form, first);
    ASSERT_EQ(ProgramBuffer().count, 110);
    showHelpers(form);
    THelpersForm *helpersForm = form.HelpersForm();
    ASSERT_EQ(helpersForm->List().size(), 2u);

    openThroughTheMenu(form, second);
    ASSERT_EQ(Cells(), small);
    ASSERT_EQ(helpersForm->List().size(), 2u) << "the list is the new program's";
    EXPECT_EQ(helpersForm->List()[0].Value, 3);
    EXPECT_EQ(helpersForm->List()[1].Index, 10);

    // Row 1 dragged below the last row, and Yes: helper 3 goes after helper 4.
    host.answer(TMsgAnswer::Yes);
    Press(helpersForm->ListWidget(), QPoint(10, 10), Qt::LeftButton);
    Release(helpersForm->ListWidget(), QPoint(10, 2 * HelperRowHeight + 5), Qt::LeftButton);
    std::vector<TIconCode> moved = four;
    moved.insert(moved.end(), three.begin(), three.end());
    EXPECT_EQ(Cells(), moved);
    ASSERT_EQ(helpersForm->List().size(), 2u);
    EXPECT_EQ(helpersForm->List()[0].Value, 4);

    // A new program empties the list and forgets the back lines.
    HelpersState().BackList.push_back(helpersForm->List()[0]);
    host.answer(TMsgAnswer::No);
    tamrie::CloseProgram();
    QApplication::processEvents();
    EXPECT_EQ(ProgramBuffer().count, 0);
    EXPECT_TRUE(helpersForm->List().empty());
    EXPECT_TRUE(HelpersState().BackList.empty());
    helpersForm->hide();
}

TEST_F(MainFormHelpers, AnEditInTheMainWindowRebuildsTheList_AndARowOfAnOlderProgramIsRefused)
{
    std::vector<TIconCode> cells = Helper(1, 10);
    const std::vector<TIconCode> two = Helper(2, 10);
    cells.insert(cells.end(), two.begin(), two.end());
    Install(cells);

    TApplicationStart start({});
    // The start installs the real host; the questions are answered from the script.
    TScopedHost scripted{host};
    TMainForm &form = *start.MainForm();
    showProgram(form, cells);
    showHelpers(form);
    THelpersForm *helpersForm = form.HelpersForm();
    ASSERT_EQ(helpersForm->List().size(), 2u);

    // The first helper selected and deleted in the main window: one row is left.
    SetSelection(0, 10);
    form.Menus().Actions(TMainCommand::Delete).first()->trigger();
    QApplication::processEvents();
    ASSERT_EQ(Cells(), two);
    ASSERT_EQ(helpersForm->List().size(), 1u);
    EXPECT_EQ(helpersForm->List()[0].Index, 0);

    // Cells changed behind the list's back (no edit reported it): the row is refused with a
    // beep and the list made again; nothing moves.
    std::vector<TIconCode> other = Helper(5, 4);
    other.insert(other.end(), cells.begin(), cells.end());
    Install(other);
    helpersForm->RefreshList();
    Install(cells);
    const int beeps = host.beeps();
    Press(helpersForm->ListWidget(), QPoint(10, 10), Qt::LeftButton);
    Release(helpersForm->ListWidget(), QPoint(10, -20), Qt::LeftButton);
    EXPECT_EQ(Cells(), cells) << "nothing is deleted";
    EXPECT_GT(host.beeps(), beeps);
    helpersForm->hide();
}

TEST_F(MainFormHelpers, FromTheHelpersButton_AClickOnANameJumpsToItsDefinition_AndTheRightClickGoesBack)
{
    // A main part, helper 1 and helper 2, each many lines long.
    std::vector<TIconCode> cells;
    for (int line = 0; line < 30; ++line)
        cells.insert(cells.end(), {CmdStep, EndOfLine});
    const int32_t first = static_cast<int32_t>(cells.size());
    const std::vector<TIconCode> one = Helper(1, 60), two = Helper(2, 60);
    cells.insert(cells.end(), one.begin(), one.end());
    const int32_t second = static_cast<int32_t>(cells.size());
    cells.insert(cells.end(), two.begin(), two.end());

    TApplicationStart start({});
    TScopedHost scripted{host};
    TMainForm &form = *start.MainForm();
    showProgram(form, cells);
    // The view stands inside helper 2 when the window opens: that line is its back line.
    ScrollProgramToLine(LineNumberAt(second) + 3);
    const int32_t backLine = ProgramViewState().TopLine;
    ASSERT_GT(backLine, LineNumberAt(second));
    showHelpers(form);
    THelpersForm *helpersForm = form.HelpersForm();
    ASSERT_EQ(helpersForm->List().size(), 2u);
    EXPECT_EQ(HelpersState().EditInsertPosition, -1);

    // A left click on helper 1's name: the view jumps to its definition, nothing is put in.
    const int nameX = HelperCallAreaEnd + 20;
    Press(helpersForm->ListWidget(), QPoint(nameX, 10), Qt::LeftButton);
    Release(helpersForm->ListWidget(), QPoint(nameX, 10), Qt::LeftButton);
    EXPECT_FALSE(helpersForm->isVisible());
    EXPECT_EQ(ProgramViewState().TopLine, LineNumberAt(first));
    EXPECT_EQ(Cells(), cells);

    // Opened again, a right click on helper 2's name goes back to where the view stood in it.
    showHelpers(form);
    Press(helpersForm->ListWidget(), QPoint(nameX, HelperRowHeight + 10), Qt::RightButton);
    Release(helpersForm->ListWidget(), QPoint(nameX, HelperRowHeight + 10), Qt::RightButton);
    EXPECT_EQ(ProgramViewState().TopLine, backLine);
    EXPECT_EQ(Cells(), cells);
}

// The helpers window opened by the Helpers button puts a call in by a drag through the
// Programming page's own dragger: from the Call button a call icon, from a row's call area a
// call of that row's helper.
TEST_F(MainFormHelpers, FromTheHelpersButton_ACallIsDraggedWhereItIsDropped)
{
    std::vector<TIconCode> cells = {CmdStep, EndOfLine};
    const std::vector<TIconCode> one = Helper(1, 6), two = Helper(2, 6);
    cells.insert(cells.end(), one.begin(), one.end());
    cells.insert(cells.end(), two.begin(), two.end());
    struct Case {
        const char *what;
        bool callButton;
        int row;
    };
    const Case cases[] = {{"the Call button", true, -1}, {"the call area of helper 2's row", false, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TApplicationStart start({});
        TScopedHost scripted{host};
        TMainForm &form = *start.MainForm();
        showProgram(form, cells);
        showHelpers(form);
        THelpersForm *helpersForm = form.HelpersForm();
        QWidget *canvas = form.findChild<TProgramViewWidget *>()->Canvas();
        // Dropped on the first cell of the program: the call goes in before the step.
        const QPoint target = canvas->mapToGlobal(QPoint(5, 14));
        test::DragScript drop({
            [target] { test::SendToDragWindow(QEvent::MouseMove, target, Qt::NoButton, Qt::NoButton); },
            [target] { test::SendToDragWindow(QEvent::MouseButtonPress, target, Qt::LeftButton, Qt::LeftButton); },
        });
        if (c.callButton) {
            QTest::mouseClick(helpersForm->CallButton(), Qt::LeftButton);
        } else {
            const QPoint callArea(HelperCallAreaEnd / 2, c.row * HelperRowHeight + 5);
            Press(helpersForm->ListWidget(), callArea, Qt::LeftButton);
            Release(helpersForm->ListWidget(), callArea, Qt::LeftButton);
        }
        QApplication::processEvents();
        const std::vector<TIconCode> after = Cells();
        ASSERT_GT(after.size(), cells.size());
        EXPECT_EQ(after[0] & CodeMask, CmdCallHelper) << "the call stands where it was dropped";
        if (!c.callButton) {
            ASSERT_GT(after.size(), 1u);
            EXPECT_EQ(after[1], Digit(2)) << "the call names the row's helper";
        }
        EXPECT_EQ(std::vector<TIconCode>(after.end() - static_cast<std::ptrdiff_t>(cells.size()), after.end()), cells)
            << "the program after it is as it was";
    }
}

TEST_F(MainFormHelpers, TheFindSequenceWindowIsMadeHiddenAndKeepsNoInputThen)
{
    TApplicationStart start({});
    TMainForm &form = *start.MainForm();
    auto *sequence = dynamic_cast<TFindSequenceForm *>(form.findChild<QWidget *>(QStringLiteral("TFindSequenceForm")));
    ASSERT_NE(sequence, nullptr);
    EXPECT_FALSE(sequence->isVisible());
    EXPECT_FALSE(sequence->Filtering());
}

} // namespace

namespace {

// A call carried from the helpers window and given up with Esc, pressed where the keyboard is
// once the window has gone: nothing goes into the program and it is not marked changed; the
// Helpers window's buttons show the pictures of the icons they put in.
TEST_F(MainFormHelpers, FromTheHelpersButton_EscPutsACarriedCallDown_AndTheButtonsShowTheirIcons)
{
    std::vector<TIconCode> cells = {CmdStep, EndOfLine};
    const std::vector<TIconCode> one = Helper(1, 6);
    cells.insert(cells.end(), one.begin(), one.end());
    TApplicationStart start({});
    TScopedHost scripted{host};
    TMainForm &form = *start.MainForm();
    showProgram(form, cells);
    form.activateWindow();
    SetProgramModified(false);
    showHelpers(form);
    THelpersForm *helpersForm = form.HelpersForm();
    helpersForm->activateWindow();
    QApplication::processEvents();

    for (const auto &[button, code] : {std::pair{helpersForm->NewButton(), HelperHeader},
                                       std::pair{helpersForm->CallButton(), CmdCallHelper}}) {
        TRaster expected(39, 29, 0xFFC0C0C0);
        TCanvas canvas(expected);
        DrawProgramIcon(canvas, code, 0, 0, 0, false, false);
        const QImage shown = button->icon().pixmap(QSize(39, 29)).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, expected.wrap().convertToFormat(QImage::Format_RGB32)) << code;
    }
    test::KeepGrab(*helpersForm, QStringLiteral("helpers_window_buttons.png"));

    bool carried = false;
    QWidget *keys = nullptr;
    test::DragScript esc({[&] {
                              carried = TIconDragForm::Active() && TIconDragForm::Active()->Model().Tag == HelperCallTag;
                          },
                          [&] {
                              keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
                              if (keys)
                                  QTest::keyClick(keys, Qt::Key_Escape);
                          }},
                         test::DragScript::WhileDragging);
    const QPoint callArea(HelperCallAreaEnd / 2, 5);
    Press(helpersForm->ListWidget(), callArea, Qt::LeftButton);
    Release(helpersForm->ListWidget(), callArea, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(carried);
    ASSERT_NE(keys, nullptr) << "some window has the keyboard while the call is carried";
    EXPECT_EQ(keys->window(), &form);
    EXPECT_EQ(TIconDragForm::Active(), nullptr) << "Esc ended the drag";
    EXPECT_EQ(Cells(), cells);
    EXPECT_FALSE(Document().ProgramModified);
}

} // namespace
