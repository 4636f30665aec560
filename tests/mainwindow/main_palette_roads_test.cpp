// The command palette of the Programming page as a child meets it in the main window that
// main.cpp starts: the rows it shows at each level and size, the Commands button and its
// drop-down (also opened by the pointer alone with the automatic pop-up), the tool windows the
// drop-down hides meanwhile, and the element menu's "polecenie" pick.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/command_codes.h"
#include "core/program_file.h"
#include "editor/command_palette.h"
#include "editor/command_palette_widget.h"
#include "editor/element_menus_widget.h"
#include "editor/find_replace_form.h"
#include "editor/helper_properties_form.h"
#include "editor/helpers_form.h"
#include "editor/icon_drag_form.h"
#include "editor/inplace_edit.h"
#include "editor/program_view_widget.h"
#include "mainwindow/application_start.h"
#include "mainwindow/environment_options_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "support/drag_script.h"
#include "support/keep_grab.h"
#include "support/programming_page_window.h"
#include "support/program_builder.h"

using namespace tamrie;

namespace {

class PaletteRoads : public test::TProgrammingPageWindow {
protected:
    void TearDown() override
    {
        for (QMenu *m : form.findChildren<QMenu *>())
            m->hide();
        if (form.PaletteDropDown())
            form.PaletteDropDown()->HideDropDown();
    }
    TMainPageWidget &Page() { return form.PageWidget(ProgrammingPage); }
    QAbstractButton *Commands() { return Page().Buttons(TMainCommand::CommandsPanel).front(); }
    TCommandPaletteDropDown &DropDown() { return *form.PaletteDropDown(); }
    // The bar under the palette dragged by whole rows (up for a negative count).
    void DragBar(int rows)
    {
        QWidget *bar = Page().PaletteBar()->findChild<TPaletteHandleWidget *>();
        ASSERT_NE(bar, nullptr);
        const QPoint grip(bar->width() / 2, 4);
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(0, rows * PaletteRowHeight)),
                         QPointF(bar->mapToGlobal(grip + QPoint(0, rows * PaletteRowHeight))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(0, rows * PaletteRowHeight));
    }
    // The Advanced level with the palette pulled up to four rows, so Commands has rows to open.
    void FourRowsAtTheAdvancedLevel()
    {
        ChooseLevel(TMainCommand::Advanced);
        DragBar(-5);
        ASSERT_EQ(form.Placement().CommandPanelRows, 4);
    }
    // The right button on a cell of the program: the element menu opens once the button is
    // let go on the drag window that the press started.
    QMenu *ElementMenuOn(QPoint viewPoint)
    {
        const QPoint global = Canvas()->mapToGlobal(viewPoint);
        test::DragScript script({[&] { test::SendToDragWindow(QEvent::MouseButtonRelease, global, Qt::RightButton, Qt::NoButton); }});
        QTest::mousePress(Canvas(), Qt::RightButton, {}, viewPoint);
        return form.ElementMenus()->Menu(TElementMenu::Element);
    }
    // A click at a point of the window goes to the widget that holds the mouse, if any, as
    // the window system sends it.
    void ClickWhereTheMouseGoes(QPoint formPoint)
    {
        QWidget *target = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : form.childAt(formPoint);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&form, formPoint));
    }
    // Opcje > Środowisko...: the automatic pop-up ticked and OK.
    void TickAutomaticPopUp()
    {
        bool ticked = false;
        QTimer::singleShot(0, [&] {
            auto *options = dynamic_cast<TEnvironmentOptionsForm *>(QApplication::activeModalWidget());
            ASSERT_NE(options, nullptr);
            options->AutoPopup->click();
            ticked = options->AutoPopup->isChecked();
            options->OkButton->click();
        });
        form.Menus().Actions(TMainCommand::Environment).first()->trigger();
        ASSERT_TRUE(ticked);
    }
    // Every row the palette counts as shown lies in the window with nothing over it; Commands
    // opens the rest, so it is there exactly when rows are missing.
    void ExpectEveryCountedRowShown(const QString &what)
    {
        const int rows = form.Placement().CommandPanelRows;
        TCommandPaletteWidget *palette = form.Palette();
        EXPECT_EQ(Page().ContentPanel()->height(), rows * PaletteRowHeight) << what.toStdString();
        for (int row = 0; row < rows; ++row)
            for (int column : {0, 7, 15}) {
                const QPoint at = palette->mapTo(&form, QPoint(column * 39 + 19, row * PaletteRowHeight + 14));
                EXPECT_TRUE(form.rect().contains(at)) << what.toStdString() << " row " << row;
                EXPECT_EQ(form.childAt(at), palette) << what.toStdString() << " row " << row << " column " << column;
            }
        const bool advanced = form.Placement().CommandPanelLevel >= 1;
        // A button held down (a pick runs) stays enabled, so it can come up again.
        EXPECT_EQ(Commands()->isEnabled(), advanced && (rows < PaletteRows || Commands()->isDown())) << what.toStdString();
    }
};

TEST_F(PaletteRoads, EveryRowThePaletteCountsIsShown_AtBothLevelsAndSizes_AndCommandsOpensOnlyMissingRows)
{
    struct TCase {
        const char *Name;
        QSize Size;          // empty: the size the start gives the window
        int BarRows;         // rows the bar is dragged by at the Advanced level
    };
    const TCase cases[] = {
        {"default", QSize(), 0},
        {"small", QSize(642, 330), 0},
        {"default, bar up", QSize(), -5},
        {"small, bar up", QSize(642, 330), -6},
    };
    const QSize startSize = form.size();
    for (const TCase &c : cases) {
        ChooseLevel(TMainCommand::Beginner);
        form.resize(c.Size.isEmpty() ? startSize : c.Size);
        QApplication::processEvents();
        const QString name = QString::fromLatin1(c.Name);
        ExpectEveryCountedRowShown(name + QStringLiteral(", Beginner"));
        // What the level gives is there at once, before the window has handled any event.
        ChooseLevel(TMainCommand::Advanced);
        ExpectEveryCountedRowShown(name + QStringLiteral(", Advanced"));
        if (c.BarRows != 0) {
            DragBar(c.BarRows);
            EXPECT_LT(form.Placement().CommandPanelRows, PaletteRows);
            ExpectEveryCountedRowShown(name + QStringLiteral(", Advanced, bar dragged"));
        }
        QApplication::processEvents();
        ExpectEveryCountedRowShown(name + QStringLiteral(", Advanced, after the events"));
        if (c.Size.isEmpty() && c.BarRows == 0)
            test::KeepGrab(form, QStringLiteral("advanced_palette_default_size.png"));
        if (!c.Size.isEmpty() && c.BarRows == 0)
            test::KeepGrab(form, QStringLiteral("advanced_palette_small_size.png"));
    }
}

TEST_F(PaletteRoads, TheAutomaticPopUpOpensTheDropDownWhenThePointerPassesOverTheRaisedEnabledButton)
{
    FourRowsAtTheAdvancedLevel();
    const QPoint over = Commands()->rect().center();
    // Without the option the pointer opens nothing.
    QTest::mouseMove(Commands(), over);
    EXPECT_FALSE(DropDown().isVisible());
    QTest::mouseMove(Canvas(), QPoint(5, 5));

    TickAutomaticPopUp();
    QTest::mouseMove(Commands(), over);
    ASSERT_TRUE(DropDown().isVisible());
    EXPECT_TRUE(Commands()->isDown());
    EXPECT_EQ(QWidget::mouseGrabber(), &DropDown());

    // The pointer over a command frames it and shows its hint; over the Commands button the
    // frame goes and the hint stays.
    QTest::mouseMove(&DropDown(), QPoint(2 + 39 * 2 + 10, 2 + 5));
    EXPECT_EQ(DropDown().Image().Framed(), QPoint(39 * 2, 0));
    test::KeepGrab(form, QStringLiteral("drop_down_open.png"));
    const QString hint = form.CurrentHint();
    EXPECT_FALSE(hint.isEmpty());
    QTest::mouseMove(Commands(), over);
    EXPECT_EQ(DropDown().Image().Framed(), QPoint(-1, -1));
    EXPECT_EQ(form.CurrentHint(), hint);

    // A click closes it; the button is raised again.
    ClickWhereTheMouseGoes(Page().mapTo(&form, QPoint(2, Page().height() - 5)));
    EXPECT_FALSE(DropDown().isVisible());
    EXPECT_FALSE(Commands()->isDown());
    EXPECT_NE(QWidget::mouseGrabber(), &DropDown());

    // A disabled button (all nine rows shown) and a button held down (a pick) open nothing.
    QTest::mouseMove(Canvas(), QPoint(5, 5));
    Commands()->setDown(true);
    QTest::mouseMove(Commands(), over);
    EXPECT_FALSE(DropDown().isVisible());
    Commands()->setDown(false);
    DragBar(5);
    ASSERT_EQ(form.Placement().CommandPanelRows, PaletteRows);
    ASSERT_FALSE(Commands()->isEnabled());
    QTest::mouseMove(Canvas(), QPoint(5, 5));
    QTest::mouseMove(Commands(), over);
    EXPECT_FALSE(DropDown().isVisible());
}

TEST_F(PaletteRoads, TheDropDownHidesTheFindAndHelperWindows_StaysOnTop_AndShowsThemAgainWhenItCloses)
{
    ShowProgram(ProgramBuilder().add({HelperHeader, Digit(1), EndOfLine, CmdStep, EndOfLine}));
    FourRowsAtTheAdvancedLevel();
    // The find window from the Edit menu, the helpers list from its button, and a helper's
    // properties from the element menu on its header.
    form.Menus().Actions(TMainCommand::Find).first()->trigger();
    QTest::mouseClick(Page().Buttons(TMainCommand::HelpersList).front(), Qt::LeftButton);
    QMenu *menu = ElementMenuOn(QPoint(10, 14));
    ASSERT_TRUE(menu->isVisible());
    QAction *properties = form.ElementMenus()->Action(TElementMenu::Element, TElementAction::HelperProperties);
    ASSERT_TRUE(properties->isEnabled());
    menu->hide();
    properties->trigger();
    QWidget *windows[] = {form.FindReplaceForm(), form.HelpersForm(), form.HelperPropertiesForm()};
    for (QWidget *w : windows)
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    // The properties window holds a pending edit of the helper's name only while it is open:
    // a find window hidden by the drop-down ends nothing.
    QTest::mouseClick(Commands(), Qt::LeftButton);
    ASSERT_TRUE(DropDown().isVisible());
    for (QWidget *w : windows)
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // Nothing of the window lies over it.
    EXPECT_EQ(form.childAt(DropDown().geometry().center()), &DropDown());
    EXPECT_EQ(form.childAt(DropDown().geometry().bottomLeft() + QPoint(5, -5)), &DropDown());

    // Its right-click menu has the mouse while it is open and gives it back when it closes.
    const QPoint cell(2 + 39 * 4 + 10, 2 + 29 * 3 + 10);
    QTest::mousePress(&DropDown(), Qt::RightButton, {}, cell);
    QMenu *commandMenu = DropDown().findChild<QMenu *>(QStringLiteral("PaletteCommandMenu"));
    ASSERT_NE(commandMenu, nullptr);
    EXPECT_TRUE(commandMenu->isVisible());
    EXPECT_NE(QWidget::mouseGrabber(), &DropDown());
    QTest::keyClick(commandMenu, Qt::Key_Escape);
    EXPECT_FALSE(commandMenu->isVisible());
    EXPECT_TRUE(DropDown().isVisible());
    EXPECT_EQ(QWidget::mouseGrabber(), &DropDown());

    // Esc closes it and the three windows come back.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_Escape);
    EXPECT_FALSE(DropDown().isVisible());
    for (QWidget *w : windows)
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
}

TEST_F(PaletteRoads, AnEditPendingWhileTheDropDownHidesTheFindWindowStaysOpen_TheFindWindowsOwnHidingEndsIt)
{
    ShowProgram(ProgramBuilder().add({CmdStep, EndOfLine, CmdLeft}));
    FourRowsAtTheAdvancedLevel();
    TickAutomaticPopUp();
    form.Menus().Actions(TMainCommand::Find).first()->trigger();
    TFindReplaceForm &find = *form.FindReplaceForm();
    ASSERT_TRUE(find.isVisible());
    // A new comment written in its box over the program.
    QMenu *menu = ElementMenuOn(QPoint(10, 14));
    ASSERT_TRUE(menu->isVisible());
    QAction *comment = form.ElementMenus()->Action(TElementMenu::Element, TElementAction::InsertComment);
    menu->hide();
    comment->trigger();
    ASSERT_TRUE(InlineEditState().Pending);

    QTest::mouseMove(Commands(), Commands()->rect().center());
    ASSERT_TRUE(DropDown().isVisible());
    EXPECT_FALSE(find.isVisible());
    EXPECT_TRUE(InlineEditState().Pending);
    QTest::keyClick(&DropDown(), Qt::Key_Escape);
    EXPECT_FALSE(DropDown().isVisible());
    ASSERT_TRUE(find.isVisible());
    EXPECT_TRUE(InlineEditState().Pending);
    EXPECT_TRUE(find.CancelOnHide);

    // Closed by its own Cancel, the find window ends the edit.
    QTest::mouseClick(find.CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(find.isVisible());
    EXPECT_FALSE(InlineEditState().Pending);

    // And a "polecenie" pick: the palette gives its rows back.
    form.Menus().Actions(TMainCommand::Find).first()->trigger();
    ASSERT_TRUE(find.isVisible());
    menu = ElementMenuOn(QPoint(10, 14));
    ASSERT_TRUE(menu->isVisible());
    QAction *polecenie = form.ElementMenus()->Action(TElementMenu::Element, TElementAction::PickCommand);
    menu->hide();
    polecenie->trigger();
    ASSERT_TRUE(CommandPalette().PickMode);
    QTest::mouseClick(find.CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(CommandPalette().PickMode);
    EXPECT_EQ(form.Placement().CommandPanelRows, 4);
}

TEST_F(PaletteRoads, PolecenieGrowsThePaletteWithCommandsDown_EscGivesTheRowsBack_APickPutsTheCommandIn)
{
    ShowProgram(ProgramBuilder().add({CmdStep, EndOfLine, CmdLeft}));
    ChooseLevel(TMainCommand::Advanced);
    // With all nine rows shown there is nothing to pick from beyond them.
    QMenu *menu = ElementMenuOn(QPoint(10, 14));
    ASSERT_TRUE(menu->isVisible());
    EXPECT_FALSE(form.ElementMenus()->Action(TElementMenu::Element, TElementAction::PickCommand)->isEnabled());
    menu->hide();

    DragBar(-5);
    ASSERT_EQ(form.Placement().CommandPanelRows, 4);
    for (bool pick : {false, true}) {
        menu = ElementMenuOn(QPoint(10, 29 + 14)); // on the turn to the left
        ASSERT_TRUE(menu->isVisible());
        QAction *polecenie = form.ElementMenus()->Action(TElementMenu::Element, TElementAction::PickCommand);
        ASSERT_TRUE(polecenie->isEnabled());
        menu->hide();
        polecenie->trigger();
        EXPECT_EQ(form.Placement().CommandPanelRows, PaletteRows);
        EXPECT_EQ(Page().ContentPanel()->height(), PaletteRows * PaletteRowHeight);
        EXPECT_TRUE(Commands()->isDown());
        EXPECT_TRUE(Commands()->isEnabled());
        ExpectEveryCountedRowShown(QStringLiteral("picking"));
        if (!pick) {
            test::KeepGrab(form, QStringLiteral("polecenie_pick.png"));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_Escape);
            EXPECT_EQ(ProgramBuffer().count, 3);
        } else {
            // The eighth row's first command: the pointer frames it, a click puts it in.
            const QPoint cell(10, 7 * PaletteRowHeight + 10);
            QTest::mouseMove(form.Palette(), cell);
            EXPECT_EQ(form.Palette()->Image().Framed(), QPoint(0, 7 * PaletteRowHeight));
            const TIconCode code = CommandPalette().Table[7 * PaletteColumns];
            QTest::mouseClick(form.Palette(), Qt::LeftButton, {}, cell);
            ASSERT_EQ(ProgramBuffer().count, 4);
            EXPECT_EQ(ProgramBuffer()[2], code);
            EXPECT_EQ(ProgramBuffer()[3], CmdLeft);
        }
        EXPECT_FALSE(CommandPalette().PickMode);
        EXPECT_EQ(form.Placement().CommandPanelRows, 4);
        EXPECT_FALSE(Commands()->isDown());
        EXPECT_TRUE(Commands()->isEnabled());
        ExpectEveryCountedRowShown(QStringLiteral("after the pick"));
    }
}

} // namespace
