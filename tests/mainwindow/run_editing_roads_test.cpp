// While a program runs, started by the Start button of the main window that main.cpp starts,
// the program it reads stays as it is: a drag from the command palette starts no drag, and the
// other editing roads of the Programming page (keys, a drag in the view) change nothing. The run
// works on the buffer and puts the program back from its copy when it ends, so each road is
// checked on the program the run reads, while it runs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "core/command_codes.h"
#include "core/glyph_button_widget.h"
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

// The mouse as the window system brings it: to the window under it, which hands it to the
// widget holding the mouse (the drag picture) or else to the widget under the pointer.
void WindowMouse(QWidget *over, QEvent::Type type, QPoint at)
{
    QWidget *top = over->window();
    QWindow *window = top->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint p = top->mapFromGlobal(over->mapToGlobal(at));
    switch (type) {
    case QEvent::MouseButtonPress: QTest::mousePress(window, Qt::LeftButton, {}, p); break;
    case QEvent::MouseButtonRelease: QTest::mouseRelease(window, Qt::LeftButton, {}, p); break;
    default: QTest::mouseMove(window, p); break;
    }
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

    // Carries a drag that `act` starts on, one step a turn of the drag window's loop; `then`
    // runs once no drag is on after act (a timer of its own, so it turns in the drag's loop).
    void Drive(std::function<void()> act, std::vector<std::function<void()>> dragSteps, std::function<void()> then = {})
    {
        dragged = false;
        bool acted = false, done = false;
        size_t next = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (TIconDragForm::Active()) {
                dragged = true;
                if (next < dragSteps.size())
                    dragSteps[next++]();
            } else if (acted && !done) {
                done = true;
                if (then)
                    then();
            }
        });
        watch.start(0);
        QTimer::singleShot(0, [&] {
            act();
            acted = true;
        });
        while (!done)
            QApplication::processEvents();
        ASSERT_FALSE(TIconDragForm::Active());
    }
    // The program waits for a key, so the run stays on while `act` and the drag it starts run
    // inside it; then the run window's close button ends the run. Started by a click on Start.
    void WhileRunning(std::function<void()> act, std::vector<std::function<void()>> dragSteps = {})
    {
        ranWhileActive = false;
        bool ended = false;
        QTimer::singleShot(0, [&] {
            Drive([&] {
                ranWhileActive = RunFlags().RunActive;
                runReads = test::ProgramCells();
                act();
            }, dragSteps, [&] {
                runReadsAfter = test::ProgramCells();
                if (RunFlags().RunActive)
                    QTest::mouseClick(static_cast<QWidget *>(RunForm().CloseButton), Qt::LeftButton);
                ended = true;
            });
        });
        QTest::mouseClick(Button(TMainCommand::Start), Qt::LeftButton);
        while (!ended)
            QApplication::processEvents();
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
protected:
    test::FakeClock clock;
    bool ranWhileActive = false;
    bool dragged = false;
    // The program the run reads as the road is taken, and after it.
    std::vector<TIconCode> runReads, runReadsAfter;
    static ProgramBuilder Program() { return ProgramBuilder().add({KbdInputChar, EndOfLine, CmdStep, CmdLeft, EndOfLine}); }
};

TEST_F(RunEditingRoads, ADragFromThePaletteDuringARun_LeavesTheProgramAsItIs)
{
    // The first cell of the palette: a press picks the command up; it is let go there, moved
    // over the view and dropped with a click.
    const QPoint cell(PaletteCellWidth / 2, PaletteCellHeight / 2);
    const QPoint into = CellAt(1, 1);
    ASSERT_GT(CommandPalette().Table[0], 0);
    const auto press = [&] { WindowMouse(form.Palette(), QEvent::MouseButtonPress, cell); };
    const std::vector<std::function<void()>> drop = {
        [&] { WindowMouse(form.Palette(), QEvent::MouseButtonRelease, cell); },
        [&] { WindowMouse(Canvas(), QEvent::MouseMove, into); },
        [&] { WindowMouse(Canvas(), QEvent::MouseButtonPress, into); },
        [&] { WindowMouse(Canvas(), QEvent::MouseButtonRelease, into); },
    };
    // Outside a run the drag puts the command in.
    ShowProgram(Program());
    const std::vector<TIconCode> before = test::ProgramCells();
    Drive(press, drop);
    ASSERT_TRUE(dragged);
    ASSERT_EQ(test::ProgramCells().size(), before.size() + 1);

    // During a run no drag starts, and the program the run reads stays as it is.
    ShowProgram(Program());
    WhileRunning(press, drop);
    EXPECT_TRUE(ranWhileActive);
    EXPECT_FALSE(dragged);
    EXPECT_EQ(runReadsAfter, runReads) << "the program the run reads";
    EXPECT_EQ(test::ProgramCells(), before);
}

TEST_F(RunEditingRoads, TheOtherEditingRoadsDuringARun_LeaveTheProgramAsItIs)
{
    const struct {
        const char *what;
        std::function<void(RunEditingRoads &)> before; // before the run, as a child would
        std::function<void(RunEditingRoads &)> act;
        std::vector<std::function<void(RunEditingRoads &)>> dragSteps = {}; // should a drag start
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
             WindowMouse(t.Canvas(), QEvent::MouseButtonPress, CellAt(1, 1));
             WindowMouse(t.Canvas(), QEvent::MouseMove, CellAt(3, 1));
             WindowMouse(t.Canvas(), QEvent::MouseButtonRelease, CellAt(3, 1));
         },
         {[](RunEditingRoads &t) { WindowMouse(t.Canvas(), QEvent::MouseMove, CellAt(3, 1)); },
          [](RunEditingRoads &t) { WindowMouse(t.Canvas(), QEvent::MouseButtonRelease, CellAt(3, 1)); }}},
    };
    for (const auto &c : cases) {
        ShowProgram(Program());
        c.before(*this);
        QApplication::processEvents();
        const std::vector<TIconCode> before = test::ProgramCells();
        std::vector<std::function<void()>> steps;
        for (const auto &step : c.dragSteps)
            steps.push_back([this, &step] { step(*this); });
        WhileRunning([&] { c.act(*this); }, steps);
        EXPECT_TRUE(ranWhileActive) << c.what;
        EXPECT_EQ(runReadsAfter, runReads) << c.what << ": the program the run reads";
        EXPECT_EQ(test::ProgramCells(), before) << c.what;
    }
}

} // namespace
