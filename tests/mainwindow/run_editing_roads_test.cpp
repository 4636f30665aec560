// While a program runs, started by the Start button of the main window that main.cpp starts,
// the program it reads stays as it is: a drag from the command palette, and every other editing
// road of the Programming page (keys, a drag in the view), change nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/command_codes.h"
#include "core/run_flags.h"
#include "core/settings.h"
#include "editor/command_palette.h"
#include "editor/command_palette_widget.h"
#include "editor/icon_drag_form.h"
#include "editor/program_edit.h"
#include "interpreter/run_window.h"
#include "mainwindow/main_form.h"
#include "support/drag_script.h"
#include "support/fake_clock.h"
#include "support/programming_page_window.h"
#include "support/program_builder.h"

using namespace tamrie;

namespace {

QPoint CellAt(int column, int row) { return QPoint(column * ViewCellWidth + 19, row * ViewCellHeight + 14); }

void Mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

class RunEditingRoads : public test::TProgrammingPageWindow {
protected:
    void SetUp() override
    {
        TProgrammingPageWindow::SetUp();
        form.resize(800, 700);
        form.show();
        ChooseLevel(TMainCommand::Advanced);
        Settings().SaveProgramAtRun = false;
        QApplication::processEvents();
    }
    void TearDown() override { form.hide(); }

    // The program waits for a key, so the run stays on while the steps act; the last step ends
    // it with the run window's close button. Started by a click on Start.
    void WhileRunning(std::vector<std::function<void()>> steps)
    {
        ranWhileActive = 0;
        std::vector<std::function<void()>> script;
        for (auto &step : steps)
            script.push_back([this, step] {
                if (RunFlags().RunActive)
                    ++ranWhileActive;
                step();
            });
        script.push_back([] {
            if (RunFlags().RunActive)
                QTest::mouseClick(RunForm().CloseButton, Qt::LeftButton);
        });
        test::DragScript run(std::move(script));
        QTest::mouseClick(Button(TMainCommand::Start), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(run.done());
        ASSERT_FALSE(RunFlags().RunActive);
    }
public:
    // The first row, as a drag over it selects it.
    void SelectFirstRow()
    {
        SetSelection(0, 2);
        EditorServices().RepaintProgramView();
    }
    using TProgrammingPageWindow::Canvas;
    using TProgrammingPageWindow::View;
    // A release where the drag window has the mouse, if a drag is on.
    void ReleaseDragAt(QPoint viewPoint)
    {
        if (TIconDragForm::Active())
            test::SendToDragWindow(QEvent::MouseButtonRelease, Canvas()->mapToGlobal(viewPoint), Qt::LeftButton,
                                   Qt::NoButton);
    }

protected:
    test::FakeClock clock;
    int ranWhileActive = 0;
    const std::vector<TIconCode> program = {KbdInputChar, EndOfLine, CmdStep, CmdLeft, EndOfLine};
};

TEST_F(RunEditingRoads, ADragFromThePaletteDuringARun_LeavesTheProgramAsItIs)
{
    ShowProgram(ProgramBuilder().add(program));
    const std::vector<TIconCode> before = test::ProgramCells();
    // The first cell of the palette, pressed and carried into the program's second row.
    const QPoint cell(PaletteCellWidth / 2, PaletteCellHeight / 2);
    ASSERT_GT(CommandPalette().Table[0], 0);
    WhileRunning({
        [&] { QTest::mousePress(form.Palette(), Qt::LeftButton, {}, cell); },
        [&] { ReleaseDragAt(CellAt(1, 1)); },
    });
    EXPECT_EQ(ranWhileActive, 2);
    EXPECT_EQ(test::ProgramCells(), before);
    EXPECT_FALSE(TIconDragForm::Active());
}

TEST_F(RunEditingRoads, TheOtherEditingRoadsDuringARun_LeaveTheProgramAsItIs)
{
    const struct {
        const char *what;
        std::function<void(RunEditingRoads &)> before; // before the run, as a child would
        std::function<void(RunEditingRoads &)> act;
    } cases[] = {
        {"Delete on a selection", [](RunEditingRoads &t) { t.SelectFirstRow(); },
         [](RunEditingRoads &t) { QTest::keyClick(t.View(), Qt::Key_Delete); }},
        {"Ctrl+X on a selection", [](RunEditingRoads &t) { t.SelectFirstRow(); },
         [](RunEditingRoads &t) { QTest::keyClick(t.View(), Qt::Key_X, Qt::ControlModifier); }},
        {"Ctrl+V of a copied row",
         [](RunEditingRoads &t) {
             t.SelectFirstRow();
             QTest::keyClick(t.View(), Qt::Key_C, Qt::ControlModifier);
         },
         [](RunEditingRoads &t) { QTest::keyClick(t.View(), Qt::Key_V, Qt::ControlModifier); }},
        {"Ctrl+Z of an edit made before", [](RunEditingRoads &t) {
             t.SelectFirstRow();
             QTest::keyClick(t.View(), Qt::Key_Delete);
         },
         [](RunEditingRoads &t) { QTest::keyClick(t.View(), Qt::Key_Z, Qt::ControlModifier); }},
        {"F8 on a selection", [](RunEditingRoads &t) { t.SelectFirstRow(); },
         [](RunEditingRoads &t) { QTest::keyClick(t.View(), Qt::Key_F8); }},
        {"a cell of the view dragged to another row", [](RunEditingRoads &) {},
         [](RunEditingRoads &t) {
             QTimer::singleShot(0, [&t] { t.ReleaseDragAt(CellAt(3, 1)); });
             Mouse(t.Canvas(), QEvent::MouseButtonPress, Qt::LeftButton, CellAt(1, 1), Qt::LeftButton);
             Mouse(t.Canvas(), QEvent::MouseButtonRelease, Qt::LeftButton, CellAt(1, 1), Qt::NoButton);
         }},
    };
    for (const auto &c : cases) {
        ShowProgram(ProgramBuilder().add(program));
        c.before(*this);
        QApplication::processEvents();
        const std::vector<TIconCode> before = test::ProgramCells();
        WhileRunning({[&] { c.act(*this); }});
        EXPECT_EQ(ranWhileActive, 1) << c.what;
        EXPECT_EQ(test::ProgramCells(), before) << c.what;
    }
}

} // namespace
