// What the Programming page carries and puts down, as a child meets it in the main window that
// main.cpp starts: the item window's bank button hands its bank command to the pointer from
// every road that opens the window, every carried icon shows its picture, a value icon given up
// in its dialog right after its drop leaves nothing behind, Esc ends the "polecenie" pick with
// the Commands button up, the Beginner's right click opens no block menu, the command cursor
// waits while the command picker is open, and the wheel adds up the parts of a notch.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <string>
#include <vector>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/interfaces/editor_state.h"
#include "core/program_file.h"
#include "core/text_table.h"
#include "editor/command_palette.h"
#include "editor/command_palette_widget.h"
#include "editor/command_picker_form.h"
#include "editor/element_menus_widget.h"
#include "editor/helpers_form.h"
#include "editor/helpers_model.h"
#include "editor/icon_drag_form.h"
#include "editor/program_edit.h"
#include "editor/program_view_menus.h"
#include "editor/program_view_widget.h"
#include "editor/value_icon_dialog.h"
#include "mainwindow/item_bank_window.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/raster_image_widget.h"
#include "support/drag_script.h"
#include "support/keep_grab.h"
#include "support/program_builder.h"
#include "support/programming_page_window.h"

using namespace tamrie;

namespace {

void Mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
void Press(QWidget *w, Qt::MouseButton button, QPoint at) { Mouse(w, QEvent::MouseButtonPress, button, at, button); }
void Release(QWidget *w, Qt::MouseButton button, QPoint at)
{
    Mouse(w, QEvent::MouseButtonRelease, button, at, Qt::NoButton);
}

std::vector<TIconCode> Cells() { return test::ProgramCells(); }

QPoint CellAt(int column, int row) { return QPoint(column * ViewCellWidth + 19, row * ViewCellHeight + 14); }

using test::WhenShown;

// The picture of a command as its sheet holds it: commands up to 200150 on the first sheet
// (the program's bank 200), the others on the second.
QImage SheetPicture(TIconCode code)
{
    const bool first = code <= SelectedBlockTag;
    const int cell = static_cast<int>(first ? code - CommandCodeBase - 1 : code - SecondSheetFirstCode);
    const TRaster *sheet = first ? ProgramBanks()[CommandBank].Picture.get() : &SecondCommandSheet();
    if (!sheet)
        return {};
    return sheet->toImage().copy(cell % 15 * 39, cell / 15 * 29, 39, 29);
}

class CarryRoads : public test::TProgrammingPageWindow {
protected:
    void SetUp() override
    {
        TProgrammingPageWindow::SetUp();
        form.resize(800, 700);
        form.show();
        form.activateWindow();
        ChooseLevel(TMainCommand::Advanced);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        for (QMenu *m : form.findChildren<QMenu *>())
            m->hide();
        form.hide();
    }
    // The bar under the palette dragged until the palette shows that many rows.
    void DragBarTo(int rows)
    {
        QWidget *bar = form.PageWidget(ProgrammingPage).PaletteBar()->findChild<TPaletteHandleWidget *>();
        ASSERT_NE(bar, nullptr);
        const QPoint grip(bar->width() / 2, 4);
        const QPoint to = grip + QPoint(0, (rows - form.Placement().CommandPanelRows) * PaletteRowHeight);
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(bar->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    }
    QMenu *ViewMenu(TViewMenu which)
    {
        const char *names[] = {"ProgramInsertMenu", "ProgramSelectionMenu", "ProgramBlockHereMenu"};
        return View()->findChild<QMenu *>(QLatin1String(names[static_cast<int>(which)]));
    }
    // A right click on a cell: the press picks the cell up, the drag window takes the release.
    void RightClick(QPoint at)
    {
        const QPoint global = Canvas()->mapToGlobal(at);
        QTimer::singleShot(0, [global] {
            if (TIconDragForm::Active())
                test::SendToDragWindow(QEvent::MouseButtonRelease, global, Qt::RightButton, Qt::NoButton);
        });
        Press(Canvas(), Qt::RightButton, at);
        Release(Canvas(), Qt::RightButton, at);
        QApplication::processEvents();
    }
    // What the drag window carried and showed over the view, and a press that puts it down
    // there; only a drag of the tag wanted (any, for -1) is taken.
    struct TCarried {
        int32_t Tag = -1;
        QImage Picture;
    };
    class TCarry {
    public:
        TCarry(QPoint global, TCarried &carried, int32_t wanted) : global_(global), carried_(carried), wanted_(wanted)
        {
            QObject::connect(&timer_, &QTimer::timeout, [this] { Turn(); });
            timer_.start(0);
        }

    private:
        void Turn()
        {
            TIconDragForm *drag = TIconDragForm::Active();
            if (!drag || (wanted_ >= 0 && drag->Model().Tag != wanted_))
                return;
            if (!moved_) {
                test::SendToDragWindow(QEvent::MouseMove, global_, Qt::NoButton, Qt::NoButton);
                moved_ = true;
                return;
            }
            timer_.stop();
            carried_.Tag = drag->Model().Tag;
            carried_.Picture = drag->Picture().toImage();
            test::SendToDragWindow(QEvent::MouseButtonPress, global_, Qt::LeftButton, Qt::LeftButton);
        }
        QPoint global_;
        TCarried &carried_;
        int32_t wanted_;
        bool moved_ = false;
        QTimer timer_;
    };
    std::unique_ptr<TCarry> CarryTo(QPoint viewPoint, TCarried &carried, int32_t wanted = -1)
    {
        return std::make_unique<TCarry>(Canvas()->mapToGlobal(viewPoint), carried, wanted);
    }
};

// ---------------------------------------------------------------------------------------------
// The bank button of the item window puts the bank command with its number into the program,
// whichever road opened the window.

TEST_F(CarryRoads, TheBankButtonHandsItsCommandToThePointer_FromEveryRoadThatOpensTheItemWindow)
{
    struct TCase {
        const char *What;
        std::function<void()> Open;
    };
    const TCase cases[] = {
        {"the Items button", [this] { QTest::mouseClick(Button(TMainCommand::Items), Qt::LeftButton); }},
        {"the palette's panel",
         [this] {
             QWidget *panel = form.PageWidget(ProgrammingPage).PalettePanel();
             Press(panel, Qt::LeftButton, QPoint(1, panel->height() - 2));
         }},
        {"Pokaż bank",
         [this] {
             RightClick(CellAt(0, 0));
             QMenu *menu = form.ElementMenus()->Menu(TElementMenu::Element);
             ASSERT_TRUE(menu->isVisible());
             QAction *show = form.ElementMenus()->Action(TElementMenu::Element, TElementAction::ShowBank);
             ASSERT_TRUE(show->isEnabled());
             menu->hide();
             show->trigger();
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        // An item of bank 0 and a step.
        ShowProgram(ProgramBuilder().add({1, CmdStep, EndOfLine}));
        SetProgramModified(false);
        bool pressed = false;
        WhenShown bankButton([] { return ItemBankForm().isVisible(); },
                             [&] {
                                 pressed = ItemBankForm().BankButton().isVisible();
                                 QTest::mouseClick(&ItemBankForm().BankButton(), Qt::LeftButton);
                             });
        TCarried carried;
        auto drop = CarryTo(CellAt(1, 0), carried, PreparedDragTag);
        c.Open();
        QApplication::processEvents();
        ASSERT_TRUE(pressed);
        EXPECT_EQ(carried.Tag, PreparedDragTag);
        EXPECT_EQ(carried.Picture, SheetPicture(BankPicture)) << "the carried command shows its own picture";
        const std::vector<TIconCode> cells = Cells();
        ASSERT_EQ(cells.size(), 5u);
        EXPECT_EQ(cells[0], 1);
        EXPECT_EQ(cells[1], BankPicture);
        ASSERT_TRUE(IsTextCode(cells[2]));
        EXPECT_EQ(TextTableEntry(TextKeyOf(cells[2])).text, "00") << "the number of the bank shown";
        EXPECT_EQ(cells[3], CmdStep);
        EXPECT_TRUE(Document().ProgramModified);
    }
}

// ---------------------------------------------------------------------------------------------
// Every carried icon shows its picture: the selection the carried-block picture, a helper's
// call from the helpers window the call's picture, a cell its own.

TEST_F(CarryRoads, EveryCarriedIconShowsItsPicture)
{
    struct TCase {
        const char *What;
        std::function<void()> PickUp;
        int32_t Tag;
        TIconCode Shown;
    };
    // A step, an area command with its number, a call of helper 1, and helper 1.
    const std::vector<TIconCode> program = {CmdStep, Area, DigitIcon(1), CmdCallHelper, DigitIcon(1), EndOfLine,
                                            HelperHeader, DigitIcon(1), EndOfLine, CmdStep, EndOfLine};
    const TCase cases[] = {
        {"a selection",
         [this] {
             SetSelection(0, 3);
             Press(Canvas(), Qt::LeftButton, CellAt(0, 0));
         },
         SelectedBlockTag, SelectedBlockTag},
        {"an area command", [this] { Press(Canvas(), Qt::LeftButton, CellAt(1, 0)); }, Area, Area},
        {"a call", [this] { Press(Canvas(), Qt::LeftButton, CellAt(3, 0)); }, CmdCallHelper,
         CmdCallHelper},
        {"a helper's call from the helpers window",
         [this] {
             QTest::mouseClick(Button(TMainCommand::HelpersList), Qt::LeftButton);
             THelpersForm *helpers = form.HelpersForm();
             ASSERT_TRUE(helpers->isVisible());
             const QPoint callArea(HelperCallAreaEnd / 2, 5);
             Press(helpers->ListWidget(), Qt::LeftButton, callArea);
             Release(helpers->ListWidget(), Qt::LeftButton, callArea);
         },
         HelperCallTag, HelperCallIcon},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        ProgramBuilder builder;
        for (TIconCode code : program)
            builder.add(code);
        ShowProgram(builder);
        TCarried carried;
        const QPoint over = Canvas()->mapToGlobal(CellAt(6, 4));
        test::DragScript look({[over] { test::SendToDragWindow(QEvent::MouseMove, over, Qt::NoButton, Qt::NoButton); },
                               [&carried] {
                                   carried.Tag = TIconDragForm::Active()->Model().Tag;
                                   carried.Picture = TIconDragForm::Active()->Picture().toImage();
                                   TIconDragForm::Active()->Cancel();
                               }},
                              test::DragScript::WhileDragging);
        c.PickUp();
        QApplication::processEvents();
        EXPECT_EQ(carried.Tag, c.Tag);
        const QImage expected = SheetPicture(c.Shown);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(carried.Picture, expected);
        SetSelection(0, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// A new value icon dropped below the last row and given up in its dialog: the icon and the line
// break its drop put before it leave again, and the program is as unchanged as it was.

TEST_F(CarryRoads, AValueIconGivenUpInItsDialogAfterADropBelowTheLastRowLeavesNothingBehind)
{
    const std::vector<TIconCode> program = {CmdStep, EndOfLine};
    ShowProgram(ProgramBuilder().add({CmdStep, EndOfLine}));
    SetProgramModified(false);
    ASSERT_TRUE(Document().IconNames.entry(203, 31).text.empty());
    // The Keys button's item window, the tab of bank 203, its 31st icon.
    WhenShown choose([] { return ItemBankForm().isVisible(); },
                     [] {
                         const std::vector<int> &tabs = ItemBankForm().Model().Tabs;
                         const auto tab = std::find(tabs.begin(), tabs.end(), 203);
                         ASSERT_NE(tab, tabs.end());
                         ItemBankForm().Tabs().setCurrentIndex(static_cast<int>(tab - tabs.begin()));
                         Press(&ItemBankForm().Page(), Qt::LeftButton, QPoint(3, 2 * 29 + 3));
                     });
    bool asked = false;
    WhenShown cancel([] { return ValueIconForm().isVisible(); },
                     [&] {
                         asked = true;
                         QTest::mouseClick(ValueIconForm().CancelButton, Qt::LeftButton);
                     });
    TCarried carried;
    auto drop = CarryTo(CellAt(0, 3), carried, 203031);
    QTest::mouseClick(Button(TMainCommand::KeysAndValues), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(carried.Tag, 203031);
    ASSERT_TRUE(asked) << "the drop opened the value icon's dialog";
    EXPECT_EQ(Cells(), program);
    EXPECT_FALSE(Document().ProgramModified);
}

// ---------------------------------------------------------------------------------------------
// Esc ends the "polecenie" pick: the Commands button comes up, and a later press beside the
// rows opens the drop-down again.

TEST_F(CarryRoads, EscEndsThePickWithTheCommandsButtonUp_AndAPressBesideTheRowsOpensTheDropDown)
{
    ShowProgram(ProgramBuilder().add({CmdStep, EndOfLine, CmdLeft}));
    // Four rows, so the pick has rows to open.
    DragBarTo(4);
    ASSERT_EQ(form.Placement().CommandPanelRows, 4);

    RightClick(CellAt(0, 1));
    QMenu *menu = form.ElementMenus()->Menu(TElementMenu::Element);
    ASSERT_TRUE(menu->isVisible());
    QAction *polecenie = form.ElementMenus()->Action(TElementMenu::Element, TElementAction::PickCommand);
    ASSERT_TRUE(polecenie->isEnabled());
    menu->hide();
    polecenie->trigger();
    QApplication::processEvents();
    QAbstractButton *commands = Button(TMainCommand::CommandsPanel);
    ASSERT_TRUE(CommandPalette().PickMode);
    ASSERT_TRUE(commands->isDown());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow(),
                    Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(CommandPalette().PickMode);
    EXPECT_FALSE(commands->isDown());
    test::KeepGrab(form, QStringLiteral("pick_ended_by_esc.png"));
    Press(Canvas(), Qt::LeftButton, QPoint(600, 14));
    QApplication::processEvents();
    ASSERT_NE(form.PaletteDropDown(), nullptr);
    EXPECT_TRUE(form.PaletteDropDown()->isVisible());
    EXPECT_TRUE(commands->isDown()) << "the open drop-down holds the button down";
    form.PaletteDropDown()->HideDropDown();
    EXPECT_FALSE(commands->isDown());
}

// ---------------------------------------------------------------------------------------------
// At the Beginner level a right click inside a selection opens no block menu: only the edit of a
// comment or literal.

TEST_F(CarryRoads, AtTheBeginnerLevelARightClickInsideASelectionOpensOnlyTheEditOfATextCell)
{
    ChooseLevel(TMainCommand::Beginner);
    struct TCase {
        const char *What;
        int Column;
        bool TextMenu;
    };
    const TCase cases[] = {{"a command", 0, false}, {"a comment", 1, true}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        ShowProgram(ProgramBuilder().add(CmdStep).comment("uwaga").add({CmdLeft, EndOfLine}));
        SetSelection(0, 3);
        RightClick(CellAt(c.Column, 0));
        EXPECT_FALSE(ViewMenu(TViewMenu::Selection)->isVisible());
        EXPECT_FALSE(ViewMenu(TViewMenu::BlockHere)->isVisible());
        EXPECT_EQ(form.ElementMenus()->Menu(TElementMenu::Text)->isVisible(), c.TextMenu);
        for (QMenu *m : form.findChildren<QMenu *>())
            m->hide();
        SetSelection(0, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Beside the rows the view offers the palette by its cursor, but not while the command picker
// is open.

TEST_F(CarryRoads, TheCommandCursorWaitsWhileTheCommandPickerIsOpen)
{
    ShowProgram(ProgramBuilder().add({CmdStep, EndOfLine}));
    const QPoint beside(600, 14);
    QTest::mouseMove(Canvas(), beside);
    Mouse(Canvas(), QEvent::MouseMove, Qt::NoButton, beside, Qt::NoButton);
    ASSERT_TRUE(Canvas()->testAttribute(Qt::WA_SetCursor)) << "the command cursor beside the rows";
    // A new coordinate icon dropped at the start opens the picker's first group after i
    TCarried carried;
    auto drop = CarryTo(CellAt(0, 0), carried);
    const TIconCode coordinate = ObjectCellX;
    int cell = -1;
    for (int i = 0; i < static_cast<int>(CommandPalette().Table.size()); ++i)
        if (CommandPalette().Table[static_cast<size_t>(i)] == coordinate)
            cell = i;
    ASSERT_GE(cell, 0);
    Press(form.Palette(), Qt::LeftButton, QPoint(cell % PaletteColumns * 39 + 19, cell / PaletteColumns * 29 + 14));
    QApplication::processEvents();
    ASSERT_NE(form.CommandPicker(), nullptr);
    ASSERT_TRUE(form.CommandPicker()->isVisible());
    Mouse(Canvas(), QEvent::MouseMove, Qt::NoButton, beside, Qt::NoButton);
    EXPECT_FALSE(Canvas()->testAttribute(Qt::WA_SetCursor)) << "the default cursor while the picker is open";
    form.CommandPicker()->Cancel();
}

// ---------------------------------------------------------------------------------------------
// The Commands button that the Beginner level switches off looks switched off: its picture is
// drawn in grey, where the Advanced level's shows its black lines.

TEST_F(CarryRoads, TheCommandsButtonTheBeginnerCannotUseIsDrawnGreyed)
{
    auto colours = [this](QAbstractButton *b) {
        const QImage shown = test::GrabImage(form);
        const QRect at(b->mapTo(&form, QPoint(0, 0)), b->size());
        int black = 0, grey = 0;
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x) {
                const QRgb c = shown.pixel(x, y) & 0xFFFFFF;
                black += c == 0;
                grey += c == 0x808080;
            }
        return std::pair{black, grey};
    };
    QAbstractButton *commands = Button(TMainCommand::CommandsPanel);
    DragBarTo(4);
    ASSERT_TRUE(commands->isEnabled());
    const auto [advancedBlack, advancedGrey] = colours(commands);
    EXPECT_GT(advancedBlack, 20);
    ChooseLevel(TMainCommand::Beginner);
    QApplication::processEvents();
    ASSERT_FALSE(commands->isEnabled());
    const auto [beginnerBlack, beginnerGrey] = colours(commands);
    EXPECT_EQ(beginnerBlack, 0) << "no black line is left on the switched-off button";
    EXPECT_GT(beginnerGrey, 20);
    test::KeepGrab(*form.PageWidget(ProgrammingPage).Toolbar(), QStringLiteral("toolbar_beginner_greyed.png"));
}

} // namespace
