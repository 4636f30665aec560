// Drops into the program of the main window that main.cpp starts, by the mouse as a child uses
// it: a new font, colour or format icon from the palette opens its dialog, an item dropped on
// Draw opens the picture editor on its bank, the "Chwyć" item of a toolbar button's menu drags
// the button's command, a macro plays after its command, and the command picker's area goes on
// to the area's own edit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QTest>
#include <QWindow>
#include <QToolButton>
#include <functional>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/help_window.h"
#include "core/icon_name_table.h"
#include "core/program_file.h"
#include "core/text_table.h"
#include "editor/area_editor_form.h"
#include "editor/color_choice_dialog.h"
#include "editor/command_palette.h"
#include "editor/command_palette_widget.h"
#include "editor/command_picker_form.h"
#include "editor/element_menus_widget.h"
#include "editor/icon_drag_form.h"
#include "editor/macros.h"
#include "editor/program_view_widget.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/paint_binding.h"
#include "platform/codepage.h"
#include "runtime/value_format_dialog.h"
#include "support/drag_script.h"
#include "support/keep_grab.h"
#include "support/programming_page_window.h"
#include "support/program_builder.h"

using namespace tamrie;

namespace {

// The mouse as the window system brings it: to the window under it, which hands it to the
// widget holding the mouse (the drag picture, a menu) or else to the widget under the pointer.
void WindowMouse(QWidget *over, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    QWidget *top = over->window();
    QWindow *window = top->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint p = top->mapFromGlobal(over->mapToGlobal(at));
    switch (type) {
    case QEvent::MouseButtonPress: QTest::mousePress(window, button, {}, p); break;
    case QEvent::MouseButtonRelease: QTest::mouseRelease(window, button, {}, p); break;
    default: QTest::mouseMove(window, p); break;
    }
}
void Press(QWidget *w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    WindowMouse(w, QEvent::MouseButtonPress, button, at);
}
void Release(QWidget *w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    WindowMouse(w, QEvent::MouseButtonRelease, button, at);
}
void MoveTo(QWidget *w, QPoint at) { WindowMouse(w, QEvent::MouseMove, Qt::NoButton, at); }
void Click(QWidget *w, QPoint at)
{
    Press(w, at);
    Release(w, at);
}

// Steps of the mouse, one a turn of the event loop, taken while a drag window runs.
struct WhileDragging : test::DragScript {
    explicit WhileDragging(std::vector<std::function<void()>> steps) : DragScript(std::move(steps), DragScript::WhileDragging) {}
};

class DropRoads : public test::TProgrammingPageWindow {
protected:
    void SetUp() override
    {
        TProgrammingPageWindow::SetUp();
        form.resize(800, 700);
        ChooseLevel(TMainCommand::Advanced);
        QApplication::processEvents();
    }
    // The centre of the palette's cell that holds the code.
    QPoint PaletteCell(TIconCode code)
    {
        const auto &table = CommandPalette().Table;
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i] == code)
                return QPoint(static_cast<int>(i % 16) * 39 + 19, static_cast<int>(i / 16) * 29 + 14);
        ADD_FAILURE() << "no palette cell holds " << code;
        return {};
    }
    // A press on the palette's cell picks the command up; it is let go there, moved over the
    // view's point and dropped with a click.
    void DropFromPalette(TIconCode code, QPoint viewPoint)
    {
        TCommandPaletteWidget *palette = form.Palette();
        const QPoint from = PaletteCell(code);
        WhileDragging drop({
            [&] { Release(palette, from); },
            [&] { MoveTo(Canvas(), viewPoint); },
            [&] { Click(Canvas(), viewPoint); },
        });
        Press(palette, from);
        EXPECT_TRUE(drop.done());
        EXPECT_EQ(TIconDragForm::Active(), nullptr);
    }
    std::vector<TIconCode> Cells() const { return test::ProgramCells(); }
};

// Where a cell's icon lies in the view: column and row of the first row.
QPoint AfterCells(int n) { return QPoint(n * 39 + 10, 14); }

TEST_F(DropRoads, ANewFontIconOpensTheFontDialog_ItsChoiceFollowsTheIcon)
{
    ShowProgram(ProgramBuilder().add({CmdStep}));
    test::AnswerWhenShown<QFontDialog> font([](QFontDialog &d) {
        QFont chosen = d.currentFont();
        chosen.setPointSize(17);
        chosen.setUnderline(true);
        d.setCurrentFont(chosen);
        d.accept();
    });
    DropFromPalette(OTFont, AfterCells(1));
    EXPECT_TRUE(font.Shown());
    const std::vector<TIconCode> cells = Cells();
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[1], OTFont);
    EXPECT_EQ(TextTableEntry(TextKeyOf(cells[3])).text.str(), "017");
    EXPECT_EQ(TextTableEntry(TextKeyOf(cells[4])).text.str(), "\"U");
}

TEST_F(DropRoads, ANewColourIconOpensTheColourChoice_ItsCellsNameTheirColours_AndTheCellTakesTheColour)
{
    ShowProgram(ProgramBuilder().add({CmdStep}));
    std::vector<QString> hints, names;
    test::AnswerWhenShown<TColorChoiceForm> colours([&](TColorChoiceForm &d) {
        for (int i = 0; i < ColorCellCount; ++i) {
            hints.push_back(d.ColourCell(i)->toolTip());
            names.push_back(DecodeCodePage(IconEntryName(Document().IconNames.entry(FirstValueBank, 106 + i)).view()));
        }
        test::KeepGrab(d, QStringLiteral("colour_choice.png"));
        Click(d.ColourCell(5), QPoint(5, 5));
        d.accept();
    });
    DropFromPalette(TextPaletteColour, AfterCells(1));
    ASSERT_TRUE(colours.Shown());
    EXPECT_EQ(hints, names);
    EXPECT_FALSE(names.front().isEmpty());
    EXPECT_NE(names[0], names[1]);
    const std::vector<TIconCode> cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    ASSERT_TRUE(IsTextCode(cells[1]));
    EXPECT_EQ(TextTableEntry(TextKeyOf(cells[1])).text.str(), "C5");
}

TEST_F(DropRoads, TheFormatIconOpensTheFormatDialog_ItsConstantGoesInAfterIt)
{
    ShowProgram(ProgramBuilder().add({CmdStep}));
    std::string format;
    test::AnswerWhenShown<TValueFormatForm> dialog([&](TValueFormatForm &d) {
        format = d.FormatText();
        d.accept();
    });
    DropFromPalette(Format, AfterCells(1));
    ASSERT_TRUE(dialog.Shown());
    const std::vector<TIconCode> cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1], Format);
    ASSERT_TRUE(IsLiteralCode(cells[2]));
    EXPECT_EQ(TextTableEntry(TextKeyOf(cells[2])).text.str(), "\"" + format);
    EXPECT_FALSE(format.empty());
}

TEST_F(DropRoads, AnItemDroppedOnDrawOpensThePictureEditorOnItsBank_AndStaysInTheProgram)
{
    const TIconCode item = 1005; // bank 1
    ShowProgram(ProgramBuilder().add({CmdStep, item}));
    QString file;
    test::AnswerWhenShown<TPictureEditor> editor([&](TPictureEditor &e) {
        file = ToQString(e.CurrentFileName());
        dynamic_cast<QDialog &>(e).reject();
    });
    QAbstractButton *draw = Button(TMainCommand::DrawBank);
    // Picked up with the left button, carried there with it held and let go.
    WhileDragging drag({
        [&] { MoveTo(draw, draw->rect().center()); },
        [&] { Release(draw, draw->rect().center()); },
    });
    Press(Canvas(), QPoint(39 + 19, 14));
    ASSERT_TRUE(editor.Shown());
    EXPECT_EQ(file, TPaintBinding::BankFileFor(TPaintBankKind::Program, 1));
    EXPECT_EQ(Cells(), (std::vector<TIconCode>{CmdStep, item}));
}

TEST_F(DropRoads, ChwycOnAToolbarButtonsMenuDragsTheButtonsCommandIntoTheProgram)
{
    ShowProgram(ProgramBuilder().add({CmdStep}));
    TElementMenusWidget *menus = form.ElementMenus();
    QAbstractButton *table = Button(TMainCommand::ResourceTable);
    Press(table, QPoint(5, 5), Qt::RightButton);
    Release(table, QPoint(5, 5), Qt::RightButton);
    QMenu *menu = menus->Menu(TElementMenu::Button);
    ASSERT_TRUE(menu->isVisible());
    QAction *grab = menus->Action(TElementMenu::Button, TElementAction::GrabButton);
    ASSERT_TRUE(grab->isEnabled());
    WhileDragging drop({
        [&] { MoveTo(Canvas(), AfterCells(1)); },
        [&] { Click(Canvas(), AfterCells(1)); },
    });
    const QPoint item = menu->actionGeometry(grab).center();
    MoveTo(menu, item);
    Click(menu, item);
    EXPECT_TRUE(drop.done());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(Cells(), (std::vector<TIconCode>{CmdStep, MultimediaTable}));
}

TEST_F(DropRoads, AMacroPlaysAfterItsCommand_AlsoWhenTheDropStartsANewRow)
{
    struct TCase {
        const char *Where;
        QPoint At;
        std::vector<TIconCode> Cells;
        int32_t SelectedFrom;
    };
    const TCase cases[] = {
        {"on the row", AfterCells(1), {CmdStep, CmdLeft, CmdRight, CmdRight}, 2},
        {"below the last row", QPoint(10, 29 + 14), {CmdStep, EndOfLine, CmdLeft, CmdRight, CmdRight}, 3},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Where);
        ShowProgram(ProgramBuilder().add({CmdStep}));
        const TIconCode macro[] = {CmdRight, CmdRight};
        Macros().Define(CmdLeft, 0, macro, 2, 0);
        DropFromPalette(CmdLeft, c.At);
        EXPECT_EQ(Cells(), c.Cells);
        // The macro's cells are selected.
        EXPECT_EQ(ProgramViewState().SelectionFrom, c.SelectedFrom);
        EXPECT_EQ(ProgramViewState().SelectionTo, c.SelectedFrom + 2);
        SetSelection(0, 0);
    }
}

TEST_F(DropRoads, HelpOnATableButtonsMenuShowsTheTablesPage)
{
    TElementMenusWidget *menus = form.ElementMenus();
    QAbstractButton *table = Button(TMainCommand::ResourceTable);
    Press(table, QPoint(5, 5), Qt::RightButton);
    Release(table, QPoint(5, 5), Qt::RightButton);
    QMenu *menu = menus->Menu(TElementMenu::Button);
    ASSERT_TRUE(menu->isVisible());
    QAction *help = menus->Action(TElementMenu::Button, TElementAction::ButtonHelp);
    const QPoint item = menu->actionGeometry(help).center();
    MoveTo(menu, item);
    Click(menu, item);
    ASSERT_NE(HelpBinding().Window(), nullptr);
    EXPECT_TRUE(HelpBinding().Window()->CurrentPage().endsWith(QStringLiteral("/multimediatable.html")))
        << HelpBinding().Window()->CurrentPage().toStdString();
    HelpBinding().CloseWindow();
}

TEST_F(DropRoads, TheAreaPickedAfterACoordinateIconComesWithAreaOne_AndItsEditorOpensOnIt)
{
    ShowProgram(ProgramBuilder().add({CmdStep}));
    DropFromPalette(ObjectCellX, AfterCells(1));
    TCommandPickerForm *picker = form.CommandPicker();
    ASSERT_TRUE(picker->isVisible());
    int area = -1;
    test::AnswerWhenShown<TAreaEditorForm> editor([&](TAreaEditorForm &d) {
        area = d.CurrentAreaIndex();
        d.reject();
    });
    // The tenth member, the area: third column, second row.
    Click(picker, QPoint(2 * 39 + 2 + 19, 29 + 2 + 14));
    EXPECT_FALSE(picker->isVisible());
    ASSERT_TRUE(editor.Shown());
    EXPECT_EQ(area, 0) << "area 1";
    const std::vector<TIconCode> cells = Cells();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[1], ObjectCellX);
    EXPECT_EQ(cells[2], Area);
    ASSERT_TRUE(IsLiteralCode(cells[3]));
    EXPECT_EQ(TextTableEntry(TextKeyOf(cells[3])).text.str(), "01");
}

} // namespace
