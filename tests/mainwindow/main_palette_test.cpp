// The command palette on the Programming page, offscreen: its rows by level, its hints, a
// command dragged from it into the program, and its drop-down.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/document.h"
#include "core/named_icon_bank.h"
#include "core/program_file.h"
#include "core/program_words.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "core/interfaces/editor_state.h"
#include "editor/command_palette.h"
#include "editor/command_palette_widget.h"
#include "editor/icon_drag_form.h"
#include "editor/inplace_edit.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "editor/program_view_widget.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "platform/app_paths.h"
#include "platform/ini_file.h"
#include "support/main_window_states.h"
#include "support/programming_page_states.h"
#include "support/program_builder.h"
#include "support/temp_dir.h"
#include "support/drag_script.h"
#include "support/keep_grab.h"

using namespace tamrie;

namespace {

using Script = test::DragScript;

// Positions are global because the drag window takes the mouse while a command is carried, so
// neither the palette's nor the canvas's own coordinates would fit it.
void ToDrag(QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held)
{
    test::SendToDragWindow(type, global, button, held);
}

// The tests here build the form and call its start steps themselves; StartedPalette below gets it
// from TApplicationStart instead.
class MainPalette : public ::testing::Test, protected test::TProgrammingPageStates {
protected:
    void SetUp() override { QDir().mkpath(DataFolder()); }
};

TEST_F(MainPalette, TheLevelSetsTheRows_AndACommandDragsIntoTheProgram)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.FormShow();
    // Level 1 gives a palette of nine rows and level 0, chosen further down, one of two. Events
    // are processed after each change, before the panel's height is read.
    form.ProgrammingModeClick(1);
    form.show();
    QApplication::processEvents();
    TMainPageWidget &page = form.PageWidget(ProgrammingPage);
    EXPECT_EQ(page.ContentPanel()->height(), 9 * PaletteRowHeight);
    EXPECT_EQ(CommandPalette().Table[14], CmdTamrie);
    form.ProgrammingModeClick(0);
    QApplication::processEvents();
    EXPECT_EQ(page.ContentPanel()->height(), 2 * PaletteRowHeight);
    EXPECT_EQ(CommandPalette().Table[8], Screen);

    // Two program lines: CmdStep, then CmdLeft alone in column 0 of the second. The layout is
    // computed again before the repaint, so that the drop is placed by the new program.
    ProgramBuilder().add({CmdStep, EndOfLine, CmdLeft}).install();
    RecomputeProgramLayout();
    EditorServices().RepaintProgramView();
    TCommandPaletteWidget *palette = form.Palette();
    ASSERT_NE(palette, nullptr);
    // Hovering the first cell shows its hint.
    palette->HandleMouseMove(QPoint(5, 5));
    EXPECT_EQ(form.CurrentHint(), QStringLiteral("idź jedno pole do przodu"));

    QWidget *canvas = form.findChild<TProgramViewWidget *>(QStringLiteral("ProgramView"))->Canvas();
    // Cells are 39 by 29 pixels, so (49, 43) lies in column 1, row 1, the free place right after
    // CmdLeft.
    const QPoint target = canvas->mapToGlobal(QPoint(39 + 10, 29 + 14)); // after CmdLeft
    // The script must exist before the press that starts the drag. Its release at the pressed
    // point leaves the command in hand, the move carries it with no button held, and the second
    // press drops it.
    Script script({
        [&] { ToDrag(QEvent::MouseButtonRelease, palette->mapToGlobal(QPoint(45, 5)), Qt::LeftButton, Qt::NoButton); },
        [&] { ToDrag(QEvent::MouseMove, target, Qt::NoButton, Qt::NoButton); },
        [&] { ToDrag(QEvent::MouseButtonPress, target, Qt::LeftButton, Qt::LeftButton); },
    });
    // x = 45 is past the first 39-pixel cell. The drag is over when this call returns, since the
    // program is checked right after it.
    palette->HandleMouseDown(Qt::LeftButton, QPoint(45, 5)); // the second cell: turn left
    const TProgramBuffer &p = ProgramBuffer();
    // Three words were installed and one was dropped, so the new command is p[3], the last.
    ASSERT_EQ(p.count, 4);
    EXPECT_EQ(p[3], CmdLeft);
    // A right click in the Beginner level neither drags nor opens a menu.
    palette->HandleMouseDown(Qt::RightButton, QPoint(45, 5));
    EXPECT_EQ(TIconDragForm::Active(), nullptr);
    EXPECT_FALSE(palette->CommandMenu()->isVisible());
}

// The main window as main.cpp starts it.
class StartedPalette : public ::testing::Test, protected test::TProgrammingPageStates {
protected:
    // Declared before form, because members are initialized in order and form refers to the window
    // that start holds.
    TApplicationStart start{{}};
    TMainForm &form = *start.MainForm();
};

TEST_F(StartedPalette, TheDropDownShowsAllRows_AMiddleClickHidesIt_ARightClickOutsideDoesNothing)
{
    form.ChangePage(ProgrammingPage);
    form.Menus().Actions(TMainCommand::Advanced).first()->trigger();
    // The bar under the palette pulled up by five rows leaves rows for the drop-down to show.
    QWidget *bar = form.PageWidget(ProgrammingPage).PaletteBar()->findChild<TPaletteHandleWidget *>();
    ASSERT_NE(bar, nullptr);
    // The upper point has a negative y in the bar's coordinates, as it lies above the bar.
    const QPoint grip(bar->width() / 2, 4), up = grip - QPoint(0, 5 * PaletteRowHeight);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    // Built by hand so that the move carries the held left button to a point outside the bar.
    QMouseEvent move(QEvent::MouseMove, QPointF(up), QPointF(bar->mapToGlobal(up)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, up);
    // Nine rows less the five pulled away.
    ASSERT_EQ(form.Placement().CommandPanelRows, 4);
    QAbstractButton *commands = form.PageWidget(ProgrammingPage).Buttons(TMainCommand::CommandsPanel).front();
    QTest::mouseClick(commands, Qt::LeftButton);
    TCommandPaletteDropDown *drop = form.PaletteDropDown();
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(drop->isVisible());
    // 16 columns of 39 make 624 and 9 rows of 29 make 261; the 4 is a border of 2 pixels on each
    // side.
    EXPECT_EQ(drop->size(), QSize(624 + 4, 261 + 4));
    // The image inside the border lies exactly over the palette, so cells do not shift when the
    // drop-down opens.
    EXPECT_EQ(drop->mapToGlobal(QPoint(2, 2)), form.Palette()->mapToGlobal(QPoint(0, 0)));
    // The last cell, column 15 and row 8. The window point includes the 2-pixel border, while
    // Framed gives the cell's corner in the image, (585, 232).
    QTest::mouseMove(drop, QPoint(2 + 39 * 15 + 5, 2 + 29 * 8 + 5));
    EXPECT_EQ(drop->Image().Framed(), QPoint(39 * 15, 29 * 8));
    // The mask drops the alpha byte, leaving the green of the frame.
    EXPECT_EQ(drop->Image().Raster().pixel(39 * 15, 29 * 8) & 0xFFFFFF, 0x00FF00u);
    // The drop-down holds the mouse, so a press outside it comes to it.
    QTest::mousePress(drop, Qt::RightButton, {}, QPoint(drop->width() + 10, 5));
    EXPECT_TRUE(drop->isVisible());
    QTest::mouseClick(drop, Qt::MiddleButton, {}, QPoint(20, 20));
    EXPECT_FALSE(drop->isVisible());
    EXPECT_FALSE(commands->isDown());
    // Esc in the window ends it too.
    QTest::mouseClick(commands, Qt::LeftButton);
    // The same pointer is used again: hiding the drop-down does not destroy it.
    ASSERT_TRUE(drop->isVisible());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_Escape);
    EXPECT_FALSE(drop->isVisible());
}

class SettingsPalette : public ::testing::Test, protected test::TProgrammingPageStates {
protected:
    void SetUp() override { QDir().mkpath(DataFolder()); }
};

TEST_F(SettingsPalette, RowsFromTheSettingsFileStayWithinTheLevelsPalette)
{
    // Rows beyond the level's palette are cut to it, so 100000 gives 9 at level 1 and 2 at level
    // 0; 4 and 7 fit and stay. A negative count gives the full two rows of level 0. The largest
    // int would overflow if multiplied by the row height before being limited.
    struct Case {
        int level, rows, shown;
    } cases[] = {
        {1, 100000, 9}, {0, 100000, 2}, {1, 2147483647, 9}, {1, 4, 4}, {2, 7, 7}, {0, -3, 2},
    };
    for (const Case &c : cases) {
        {
            // The inner scope ends the file object before the application start below reads the
            // settings.
            TIniFile file(SettingsPath());
            file.WriteInteger("TAMRIE", "CommandPanelLevel", c.level);
            file.WriteInteger("TAMRIE", "CommandPanelHeight", c.rows);
        }
        // A new start for each case, since the settings have to be read anew.
        TApplicationStart start{{}};
        TMainForm &form = *start.MainForm();
        EXPECT_EQ(form.Placement().CommandPanelRows, c.shown) << c.rows;
        EXPECT_EQ(form.PageWidget(ProgrammingPage).ContentPanel()->height(), c.shown * PaletteRowHeight) << c.rows;
        if (c.rows == 100000 && c.level == 1) {
            form.ChangePage(ProgrammingPage);
            QApplication::processEvents();
            test::KeepGrab(form, QStringLiteral("palette_rows_from_settings.png"));
        }
        form.hide();
    }
}

TEST_F(MainPalette, AProgramIsSavedWithItsValueIconsInTagOrder)
{
    TMainForm form;
    form.InitializeMainWindow({});
    ProgramEditState().ValueIconsSortedByName = true;
    EXPECT_TRUE(ProgramFileHooks().ValueIconsSortedByName());
    ProgramFileHooks().SortValueIconsByTag();
    EXPECT_FALSE(ProgramEditState().ValueIconsSortedByName);
    // Set again, as the sort has just cleared it; otherwise the last check would pass without the
    // reset doing anything.
    ProgramEditState().ValueIconsSortedByName = true;
    EditorServices().ResetRunViewState(); // another program: the mark goes
    EXPECT_FALSE(ProgramEditState().ValueIconsSortedByName);
}

} // namespace
