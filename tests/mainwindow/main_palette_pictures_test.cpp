// What a child sees of the command pictures in the main window that main.cpp starts: every cell
// of the palette at both levels shows a picture, not a bare background tile, and a block carried
// to a new place (picked up from the selection, or pasted) follows the pointer as a picture.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <functional>

#include "core/command_codes.h"
#include "core/interfaces/editor_state.h"
#include "core/program_file.h"
#include "editor/command_palette.h"
#include "editor/command_palette_widget.h"
#include "editor/icon_drag_form.h"
#include "editor/program_view_model.h"
#include "editor/program_view_widget.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "support/drag_script.h"
#include "support/keep_grab.h"
#include "support/programming_page_window.h"
#include "support/program_builder.h"

using namespace tamrie;

namespace {

class PalettePictures : public test::TProgrammingPageWindow {
protected:
    void SetUp() override
    {
        TProgrammingPageWindow::SetUp();
        // Room for the program under the Advanced palette's nine rows.
        form.resize(800, 700);
        QApplication::processEvents();
    }
};

// A cell that shows one colour only is the bare command background: no picture.
bool IsBlankTile(const QImage &image, QRect cell) { return test::DistinctColours(image, cell) <= 1; }

TEST_F(PalettePictures, EveryPaletteCellShowsAPicture_AtBothLevels)
{
    struct TCase {
        TMainCommand Level;
        int Rows;
        const char *Grab;
    };
    for (const TCase &c : {TCase{TMainCommand::Beginner, 2, "palette_beginner.png"},
                           TCase{TMainCommand::Advanced, 9, "palette_advanced.png"}}) {
        ChooseLevel(c.Level);
        QApplication::processEvents();
        TCommandPaletteWidget *palette = form.Palette();
        ASSERT_NE(palette, nullptr);
        ASSERT_TRUE(palette->isVisible());
        ASSERT_EQ(palette->height(), c.Rows * PaletteRowHeight) << c.Grab;
        const QImage shown = test::GrabImage(*palette);
        test::KeepGrab(*palette, QString::fromLatin1(c.Grab));
        test::KeepGrab(form, QStringLiteral("window_") + QString::fromLatin1(c.Grab));
        const auto table = CommandPalette().Table;
        for (int i = 0; i < c.Rows * PaletteColumns; ++i) {
            const TIconCode code = table[static_cast<size_t>(i)];
            // The empty field is a gap in the program, shown as one on purpose.
            if (code == EmptyField)
                continue;
            const QRect cell((i % PaletteColumns) * PaletteCellWidth, (i / PaletteColumns) * PaletteCellHeight,
                             PaletteCellWidth, PaletteCellHeight);
            EXPECT_FALSE(IsBlankTile(shown, cell)) << "cell " << i << " (command " << code << ") at " << c.Grab;
        }
    }
}

TEST_F(PalettePictures, ACarriedBlockFollowsThePointerAsAPicture)
{
    ChooseLevel(TMainCommand::Advanced);
    ProgramBuilder().add({CmdStep, CmdLeft, CmdStep, EndOfLine, CmdRight}).install();
    RecomputeProgramLayout();
    EditorServices().RepaintProgramView();
    QApplication::processEvents();
    QWidget *canvas = Canvas();
    const QPoint onSecond(ViewCellWidth + 19, 14);
    // Over the program, away from the cell it was picked up from: the block can be put there,
    // so the picture carries no "not here" cross.
    const QPoint over = canvas->mapToGlobal(QPoint(4 * ViewCellWidth + 19, 2 * ViewCellHeight + 14));

    struct TCase {
        const char *Road;
        const char *Grab;
        std::function<void()> Carry;
    };
    const TCase cases[] = {
        {"picked up from the selection", "carried_block_picked",
         [&] {
             SetSelection(0, 3);
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(onSecond), QPointF(canvas->mapToGlobal(onSecond)),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(canvas, &press);
         }},
        {"pasted from the Edit menu", "carried_block_pasted",
         [&] {
             SetSelection(0, 3);
             form.Menus().Actions(TMainCommand::Copy).first()->trigger();
             SetSelection(0, 0);
             form.HousekeepingTimerTick();
             QAction *paste = form.Menus().Actions(TMainCommand::Paste).first();
             ASSERT_TRUE(paste->isEnabled());
             paste->trigger();
         }},
    };
    for (const TCase &c : cases) {
        int32_t tag = -1;
        QImage picture;
        bool droppable = false;
        const int32_t countBefore = ProgramBuffer().count;
        test::DragScript script({
            [&] { test::SendToDragWindow(QEvent::MouseMove, over, Qt::NoButton, Qt::NoButton); },
            [&] {
                TIconDragForm *drag = TIconDragForm::Active();
                ASSERT_NE(drag, nullptr);
                tag = drag->Model().Tag;
                droppable = drag->Droppable();
                picture = test::GrabImage(*drag);
                test::KeepGrab(*drag, QString::fromLatin1(c.Grab) + QStringLiteral(".png"));
                test::KeepGrab(form, QString::fromLatin1(c.Grab) + QStringLiteral("_window.png"));
            },
            // Both buttons at once put nothing down.
            [&] {
                test::SendToDragWindow(QEvent::MouseButtonPress, over, Qt::RightButton,
                                       Qt::LeftButton | Qt::RightButton);
            },
        });
        c.Carry();
        EXPECT_TRUE(script.done()) << c.Road;
        EXPECT_EQ(tag, SelectedBlockTag) << c.Road;
        EXPECT_TRUE(droppable) << c.Road;
        ASSERT_FALSE(picture.isNull()) << c.Road;
        EXPECT_EQ(picture.size(), QSize(39, 29)) << c.Road;
        // The command background and the picture's own colours, not a bare tile.
        EXPECT_GE(test::DistinctColours(picture, picture.rect()), 3) << c.Road;
        EXPECT_EQ(ProgramBuffer().count, countBefore) << c.Road;
        EXPECT_EQ(TIconDragForm::Active(), nullptr) << c.Road;
    }
}

} // namespace
