/*
 * Drives the real item bank window with mouse and key events and checks its page picture, its tag
 * and its hints. Prepare chooses the bank and the mode, an event then leaves the result in Tag,
 * and the chooser tests go the same way through TQtHost, which runs the shared window modally. The
 * fixture gives each test its own settings, document, bank, drawing and editor state. Page
 * positions are written as column * 39 and row * 29 plus a few pixels, so the cell meant can be
 * read from them.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <vector>

#include "core/bank_slots.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/hint_text.h"
#include "core/icon_name_table.h"
#include "core/named_icon_bank.h"
#include "core/item_drawing.h"
#include "core/settings.h"
#include "core/ui_text.h"
#include "editor/program_edit.h"
#include "mainwindow/item_bank_window.h"
#include "core/interfaces/editor_state.h"
#include "core/text_table.h"
#include "mainwindow/qt_host.h"
#include "mainwindow/raster_image_widget.h"
#include "platform/codepage.h"
#include "runtime/event_queue.h"
#include "support/fake_paint_services.h"
#include "support/temp_dir.h"
#include "support/keep_grab.h"

using namespace tamrie;

namespace {

// The scoped states are members, so they are in place before SetUp fills the icon names of the
// scoped document, and they are released after the test body. A form built inside a test is
// destroyed before them.
class ItemBankWindow : public ::testing::Test {
protected:
    void SetUp() override { CreateIconNameTable(Document().IconNames); }

    // The event is sent straight to the widget and handled before sendEvent returns, so the test
    // can check the result on the next line, even for a form that was not shown.
    static void Press(QWidget &target, Qt::MouseButton button, QPoint at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), target.mapToGlobal(QPointF(at)), button, button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &press);
    }
    // No button is given, so this is a hover and not a drag.
    static void Move(QWidget &target, QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), target.mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &move);
    }

    tamrie::test::ScopedUserFolders folders;
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TItemDrawingState>::Scoped drawing;
    TCurrent<TProgramEditState>::Scoped edit;
};

TEST_F(ItemBankWindow, ShowsTheBuiltInBankAndChoosesByClick)
{
    TItemBankForm form;
    form.Prepare(0, ProgramTable);
    ASSERT_EQ(form.Tabs().count(), 1);
    EXPECT_EQ(form.Tabs().tabText(0), QStringLiteral("0"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Przedmioty"));
    EXPECT_TRUE(form.DrawButton().isVisibleTo(&form));
    // The page shows bank 0's picture.
    ASSERT_TRUE(EnsureBankLoaded(ProgramTable, 0));
    // Comparisons with the bank picture mask off the top byte, so only red, green and blue count.
    const TRaster &bank = *ProgramBanks()[0].Picture;
    EXPECT_EQ(form.Page().Raster().pixel(20, 60) & 0xFFFFFF, bank.pixel(20, 60) & 0xFFFFFF);

    // Hovering frames the item in green and shows its hint.
    Move(form.Page(), QPoint(39 * 6 + 10, 29 * 0 + 10));
    EXPECT_EQ(form.StatusPanel().text(), QStringLiteral(" przedmiot 7"));
    // The two points on the cell's corner diagonal show that the frame is at least two pixels
    // wide.
    EXPECT_EQ(form.Page().Raster().pixel(39 * 6, 0) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(form.Page().Raster().pixel(39 * 6 + 1, 1) & 0xFFFFFF, 0x00FF00u);
    // Moving on restores the cell.
    Move(form.Page(), QPoint(39 * 8 + 10, 29 * 2 + 10));
    EXPECT_EQ(form.Page().Raster().pixel(39 * 6, 0) & 0xFFFFFF, bank.pixel(39 * 6, 0) & 0xFFFFFF);

    Press(form.Page(), Qt::RightButton, QPoint(39 * 8 + 10, 29 * 2 + 10));
    // Column 8 of row 2 is 2 * 15 + 8 + 1 = 39, and in bank 0 the code is the item number alone.
    EXPECT_EQ(form.Tag(), 39);
    EXPECT_EQ(form.ChosenButton(), Qt::RightButton) << "a right click chooses for copying";
}

TEST_F(ItemBankWindow, SpecialBanks_RightClickOnAValueIconOpensItsDefinitionOnly)
{
    int opened = 0;
    // The handler is shared by all forms of the class and captures a local by reference, so it is
    // cleared at the end of the test; a later right click would otherwise write to a variable that
    // no longer exists.
    TItemBankForm::EditVariableDefinition() = [&](int code) { opened = code; };
    TItemBankForm form;
    form.Prepare(SpecialBanksFlag + 207 + 1, ProgramTable);
    EXPECT_EQ(form.Tabs().count(), 10);
    // The special tabs begin at bank 201, so bank 207 is at index 6.
    EXPECT_EQ(form.Tabs().currentIndex(), 6);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Rzeczywiste  zmienne lokalne"));
    EXPECT_FALSE(form.DrawButton().isVisibleTo(&form));
    EXPECT_FALSE(form.BankButton().isVisibleTo(&form));
    Press(form.Page(), Qt::RightButton, QPoint(39 * 2 + 5, 5));
    // The definition is asked for with the negated code of item 3, and the tag stays at nothing
    // chosen, so a right click here does not choose.
    EXPECT_EQ(opened, -207003);
    EXPECT_EQ(form.Tag(), NothingChosen);
    // The bank's picture is not loaded here, so the page is black; a left click still chooses.
    EXPECT_EQ(form.Page().Raster().pixel(39 * 2 + 5, 5) & 0xFFFFFF, 0u);
    Press(form.Page(), Qt::LeftButton, QPoint(39 * 2 + 5, 5));
    EXPECT_EQ(form.Tag(), 207003);
    TItemBankForm::EditVariableDefinition() = nullptr;
}

TEST_F(ItemBankWindow, EscapeClosesWithNothingChosen_BankButtonPreparesTheCommand)
{
    TItemBankForm form;
    form.Prepare(1, ProgramTable);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &esc);
    // The tag was set by Prepare, and Escape must leave it at nothing chosen. The form is then
    // prepared anew for the two buttons.
    EXPECT_EQ(form.Tag(), NothingChosen);
    form.Prepare(1, ProgramTable);
    {
        // Draw opens the picture editor on the whole bank shown.
        test::TFakePaintServices paint;
        form.DrawButton().click();
        ASSERT_EQ(paint.calls.size(), 1u);
        EXPECT_NE(paint.calls[0].find(", 0, 0, "), std::string::npos) << paint.calls[0];
    }
    form.BankButton().click();
    EXPECT_EQ(form.Tag(), PreparedDragTag);
    // The buffer holds the bank command and the literal with the bank number.
    EXPECT_EQ(ProgramEditState().InsertBuffer.size(), 2u);
}

// The bank button hands the program editor a bank command with the drag window's picture set
// to it; a caller that takes items only (the value icon dialog) gets nothing and the editor's
// buffer stays as it was, and so does everyone when no literal text is left for the number.
TEST_F(ItemBankWindow, BankButtonHandsOverABankCommandOnlyWhereOneIsWanted)
{
    TCurrent<TDragRecord>::Scoped drag;
    // The buffer field is compared only in the rows that do not hand over a command; the first row
    // checks the buffer's contents directly.
    struct Case {
        const char *what;
        bool bankCommand;
        bool textsFull;
        int tag;
        std::vector<TIconCode> buffer;
    };
    const std::vector<TIconCode> before{CmdStep};
    for (const Case &c : {Case{"program editor", true, false, PreparedDragTag, {}},
                          Case{"items only", false, false, NothingChosen, before},
                          Case{"no text left", true, true, NothingChosen, {}}}) {
        SCOPED_TRACE(c.what);
        // Each row gets a new document, so the text table filled for the last row does not affect
        // the others.
        TCurrent<TDocument>::Scoped fresh;
        // Occupying every key from 10000 to MaxTextKey leaves no free entry for the bank number's
        // literal.
        if (c.textsFull)
            for (int key = 10000; key <= MaxTextKey; ++key)
                TextTableEntry(key).text = ShortString("x");
        // Starting from a buffer with one command tells the two refusals apart: the items-only
        // caller leaves CmdStep in place, while running out of texts leaves the buffer empty.
        ProgramEditState().InsertBuffer = before;
        DragRecord().ImageWord = 0;
        TItemBankForm form;
        form.Prepare(1, ProgramTable, c.bankCommand);
        form.show();
        QTest::mouseClick(&form.BankButton(), Qt::LeftButton);
        EXPECT_EQ(form.Tag(), c.tag);
        if (c.tag == PreparedDragTag) {
            const std::vector<TIconCode> &buffer = ProgramEditState().InsertBuffer;
            ASSERT_EQ(buffer.size(), 2u);
            EXPECT_EQ(buffer[0], BankPicture);
            EXPECT_EQ(DragRecord().ImageWord, BankPicture);
        } else {
            EXPECT_EQ(ProgramEditState().InsertBuffer, c.buffer);
            EXPECT_EQ(DragRecord().ImageWord, 0);
        }
        form.hide();
    }
}

TEST_F(ItemBankWindow, TheRunsItemChooserGetsTheWindowsChoice)
{
    TQtHost host;
    // ChooseItem does not return until the window closes, so each answer is queued on a zero timer
    // beforehand and runs inside the window's own event loop.
    TItemChooserRequest request;
    request.StartBank = 0;
    // The window runs modally; a click on item 12 of bank 0 ends it.
    QTimer::singleShot(0, [] {
        // The host uses the shared form, not one made by the test, so the callback has to fetch
        // that same one.
        TItemBankForm &form = ItemBankForm();
        ASSERT_TRUE(form.isVisible());
        Press(form.Page(), Qt::LeftButton, QPoint(39 * 11 + 3, 3));
    });
    // Column 11 of the first row is item 12.
    EXPECT_EQ(host.ChooseItem(request), 12);
    // Closing it without a choice is the chooser's "nothing chosen".
    QTimer::singleShot(0, [] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&ItemBankForm(), &esc);
    });
    EXPECT_EQ(host.ChooseItem(request), NothingChosen);
}

TEST_F(ItemBankWindow, TheRunsChooserShowsItsOwnFinishHint_AndTheWindowsComesBackAfter)
{
    TQtHost host;
    TItemChooserRequest request;
    request.FinishHint = ToQString(GetUiText(3021));
    const QString own = ToQString(GetUiText(1743));
    // The texts are copied while the window is open, because the run's hint is replaced by the
    // window's own once ChooseItem has returned.
    QString shownTip, shownStatus, shownLine;
    QTimer::singleShot(0, [&] {
        TItemBankForm &form = ItemBankForm();
        shownTip = form.FinishButton().toolTip();
        shownStatus = form.FinishButton().statusTip();
        // The pointer over the button: the status line shows the long hint.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(form.FinishButton().mapToGlobal(QPoint(5, 5))));
        // No real pointer is over the button, so the enter event is sent by hand to bring its long
        // hint to the status line.
        QCoreApplication::sendEvent(&form.FinishButton(), &enter);
        shownLine = form.StatusPanel().text();
        tamrie::test::KeepGrab(form, QStringLiteral("tamrie_item_bank_run_finish_hint.png"));
        // This click also ends the modal run; without it ChooseItem would go on waiting.
        QTest::mouseClick(&form.FinishButton(), Qt::LeftButton);
    });
    EXPECT_EQ(host.ChooseItem(request), NothingChosen) << "the finish button chose the empty cell";
    EXPECT_EQ(shownTip, QStringLiteral("Zakończ (Wybierz puste pole)"));
    EXPECT_EQ(shownStatus, QStringLiteral("Wybranie pustego pola"));
    EXPECT_EQ(shownLine, shownStatus);
    // The window's hint is one text with a short part for the tooltip and a long part for the
    // status line, so both are checked for being put back.
    EXPECT_EQ(ItemBankForm().FinishButton().toolTip(), ShortHint(own));
    EXPECT_EQ(ItemBankForm().FinishButton().statusTip(), LongHint(own));
}

// Mainly keeps pictures of the window in both modes, each with an item hovered so that the frame
// and hint are in the picture.
TEST_F(ItemBankWindow, Grab)
{
    TItemBankForm form;
    form.Prepare(1, ProgramTable);
    form.show();
    Move(form.Page(), QPoint(39 * 3 + 10, 29 * 4 + 10));
    tamrie::test::KeepGrab(form, QStringLiteral("tamrie_item_bank_window.png"));
    form.hide();
    // The special banks: their tabs show pictures.
    CommandBankPictures();
    form.Prepare(SpecialBanksFlag + 203 + 1, ProgramTable);
    EXPECT_FALSE(form.Tabs().tabIcon(0).isNull());
    // The special tabs show pictures, so their names are found through the accessible name; index
    // 2 is bank 203.
    EXPECT_EQ(form.Tabs().accessibleTabName(2), QStringLiteral("Spec3"));
    form.show();
    Move(form.Page(), QPoint(39 * 1 + 10, 10));
    tamrie::test::KeepGrab(form, QStringLiteral("tamrie_item_bank_window_special.png"));
    form.hide();
}

} // namespace

namespace {

// The page, help and close buttons show pictures (the help and leaving pictures of the
// toolbars), their words stay as hints, and no control covers another at the window's size.
TEST_F(ItemBankWindow, ThePageHelpAndCloseButtonsShowPictures_AndNoControlCoversAnother)
{
    TItemBankForm form;
    form.Prepare(1, ProgramTable);
    form.show();
    QApplication::processEvents();
    std::vector<QWidget *> shown;
    for (QToolButton *b : form.findChildren<QToolButton *>()) {
        // findChildren also goes into nested widgets, such as the scroll buttons that a QTabBar
        // owns. Only visible direct children of the form are collected, since a button lying
        // inside another control would count as covering it.
        if (!b->isVisible() || b->parentWidget() != &form)
            continue;
        shown.push_back(b);
        EXPECT_FALSE(b->toolTip().isEmpty() && b->text().isEmpty()) << b->objectName().toStdString();
    }
    for (const int hint : {1741, 1742, 1743, 1744}) {
        auto *b = form.findChild<QToolButton *>(QStringLiteral("ItemBankButton%1").arg(hint));
        ASSERT_NE(b, nullptr) << hint;
        EXPECT_FALSE(b->icon().isNull()) << hint;
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << hint;
        EXPECT_EQ(b->toolTip(), ShortHint(ToQString(GetUiText(hint))));
        // The icon's rectangle, moved by 3 and 2 pixels from the corner, must still lie within the
        // button, or the picture would be cut.
        EXPECT_TRUE(b->rect().contains(QRect(QPoint(0, 0), b->iconSize()).translated(3, 2))) << hint;
    }
    shown.push_back(&form.Page());
    shown.push_back(&form.Tabs());
    shown.push_back(&form.StatusPanel());
    // Starting the inner loop at i + 1 compares each pair once and no control with itself; the
    // outer check also finds a control that reaches past the form's edge.
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(form.rect().contains(shown[i]->geometry())) << shown[i]->objectName().toStdString();
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " " << shown[j]->objectName().toStdString();
    }
    tamrie::test::KeepGrab(form, QStringLiteral("item_bank_window_buttons.png"));
    form.hide();
}

} // namespace
