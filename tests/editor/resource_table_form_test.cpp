// The resource table window offscreen: the grid's short and full texts, OK and Cancel, the
// grab, playing and recording through a fake device, choosing a file, and how it looks.
#include "editor/resource_table_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/run_flags.h"
#include "core/text_table.h"
#include "core/glyph_button_widget.h"
#include "editor/area_editor_form.h"
#include "editor/dialog_glyphs.h"
#include "editor/program_edit.h"
#include "editor/value_preview_window.h"
#include "core/ui_text.h"
#include "platform/codepage.h"
#include "support/editor_fixture.h"
#include "support/fake_media_device.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "support/keep_grab.h"

namespace tamrie {
namespace {

// The members are built in the order written: table state, fake device and command banks stand
// before the form's constructor runs, and are destroyed after the form is. The table is filled in
// the constructor body, when the form already exists, so a test sees these cells only after Begin
// or Execute has copied them into the grid.
struct ResourceTableWindow : test::EditorFixture {
    TCurrent<TResourceTableState>::Scoped tableState;
    test::TFakeMediaDevice device;
    // A member initializer is the way to get the banks loaded ahead of the form's construction.
    // The comma operator drops whatever LoadCommandBanks gives and stores true, so the flag itself
    // says nothing about the result.
    bool banks = (LoadCommandBanks(-1), true);
    TResourceTableForm form;

    ResourceTableWindow()
    {
        // Four kinds of cell the tests lean on: a quoted path with a folder and two numbers, which
        // has a short form; a plain text file; a picture with the leading colon of the
        // transparency marker; and one defined area. The other cells start out empty, and several
        // tests count on that.
        TResourceTable &t = Document().ResourceTable;
        t.cell(ColumnWave, 6) = ShortString("\"C:\\dzwieki\\kot.wav\" 100 2000");
        t.cell(ColumnFiles, 0) = ShortString("notatki.txt");
        t.cell(ColumnPictures, 2) = ShortString(":obrazy\\pies.bmp");
        Document().Areas[0] = {1, 10, 20, 300, 200};
    }
};

// The centre of a cell of the grid, in the viewport's pixels.
QPoint CellCentre(TResourceTableForm &form, int column, int row)
{
    // Qt's model index takes the row first, while this helper and the form's own methods take the
    // column first. The result is in viewport coordinates, so mouse events built from it have to
    // go to Grid()->viewport() and not to the grid.
    return form.Grid()->visualRect(form.Grid()->model()->index(row, column)).center();
}

// Runs act on the modal window of type W as soon as it is shown.
template <class W>
void WhenModal(std::function<void(W &)> act)
{
    // The zero timer fires when an event loop next runs, which is the modal window's own loop.
    // Call this before the step that opens the window, since that step does not return until the
    // window closes. If the modal window is not a W, the cast gives null and the assertion leaves
    // the lambda before act is called.
    QTimer::singleShot(0, [act] {
        auto *w = dynamic_cast<W *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        act(*w);
    });
}

// The area editor changes the program's areas in place; what the table's own OK or Cancel
// says decides whether they stay: Cancel puts back the areas the table opened on, even after OK
// in the area editor, and leaves the program unmodified.
TEST_F(ResourceTableWindow, AreaEditedThenTableCancelledOrAccepted)
{
    struct Case {
        const char *tableButton;
        TAreaRecord areaAfter;
        bool modified;
    };
    // A copy, not a reference: the area editor writes into Areas[0], and each case has to start
    // from the same record and compare with it.
    const TAreaRecord before = Document().Areas[0];
    for (const Case c : {Case{"CancelButton", before, false}, Case{"OkButton", {1, 5, 6, 70, 80}, true}}) {
        SCOPED_TRACE(c.tableButton);
        // Both cases share one form and one document, so the area and the modified flag are put
        // back first. Otherwise the OK case would start from what the Cancel case left behind.
        Document().Areas[0] = before;
        SetProgramModified(false);
        form.resize(620, 439);
        // Queued before Execute, because Execute returns only when the table closes. The lambda
        // runs inside its loop and ends by clicking the table's OK or Cancel, which lets Execute
        // return.
        QTimer::singleShot(0, &form, [&] {
            // A right click on the area's cell, Edit in its menu.
            QWidget *viewport = form.Grid()->viewport();
            const QPoint at = CellCentre(form, ColumnAreas, 0);
            QTest::mouseClick(viewport, Qt::RightButton, {}, at);
            // QTest's click sends just the press and the release to the widget. The context menu
            // event that a real right click brings along is therefore sent by hand, with the same
            // point in viewport and in screen coordinates.
            QContextMenuEvent menuKey(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
            QCoreApplication::sendEvent(viewport, &menuKey);
            QMenu *menu = form.CellMenu();
            ASSERT_TRUE(menu->isVisible());
            QAction *edit = nullptr;
            for (QAction *a : menu->actions())
                if (a->text() == DialogText(5103))
                    edit = a;
            ASSERT_NE(edit, nullptr);
            ASSERT_TRUE(edit->isVisible() && edit->isEnabled());
            // Has to be queued before the click on the menu item below: that click opens the area
            // editor and stays inside its modal loop until the editor's OK is pressed here.
            WhenModal<TAreaEditorForm>([](TAreaEditorForm &editor) {
                QLineEdit *coordinates = editor.CoordinatesEdit();
                coordinates->selectAll();
                QTest::keyClicks(coordinates, QStringLiteral("5,6,70,80"));
                QTest::keyClick(coordinates, Qt::Key_Return);
                QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("OkButton")), Qt::LeftButton);
            });
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(edit).center());
            // Checked while the table is still open. The document already holds 5,6,70,80 in both
            // cases, so a Cancel of the table has to restore the old record rather than merely
            // skip a write.
            EXPECT_EQ(Document().Areas[0], (TAreaRecord{1, 5, 6, 70, 80})) << "the editor works in place";
            EXPECT_EQ(form.ShownCellText(ColumnAreas, 0), QStringLiteral("5,6,70,80"));
            QTest::mouseClick(form.findChild<QPushButton *>(QLatin1String(c.tableButton)), Qt::LeftButton);
        });
        form.Execute(-1, -1, ColumnAreas, 0);
        EXPECT_EQ(Document().Areas[0], c.areaAfter);
        EXPECT_EQ(Document().ProgramModified, c.modified);
    }
}

// Esc in the grid gives the current cell back the text it had when it was selected; other
// cells keep what was typed and the dialog stays open.
TEST_F(ResourceTableWindow, EscapeInTheGridPutsBackTheCellOnly)
{
    form.Begin(-1, -1, ColumnMidi, 3);
    form.show();
    form.Grid()->setFocus();
    // Changing the item of row 4 does not move the current cell, which stays at row 3. This text
    // is therefore outside what Esc gives back.
    form.Grid()->item(4, ColumnMidi)->setText(QStringLiteral("inna.mid"));
    form.SelectCell(ColumnMidi, 3);
    // The text to go back to is the one held at selection, here an empty cell, so the typing has
    // to come after SelectCell. Esc then leaves row 3 empty and row 4 with inna.mid.
    form.Grid()->item(3, ColumnMidi)->setText(QStringLiteral("muzyka.mid"));
    QTest::keyClick(form.Grid(), Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.FullCellText(ColumnMidi, 3).empty());
    EXPECT_EQ(form.FullCellText(ColumnMidi, 4).str(), "inna.mid");
    form.hide();
    form.End(true);
    EXPECT_EQ(Document().ResourceTable.cell(ColumnMidi, 4).str(), "inna.mid");
}

// The table opens with the preview of its cell when that is a picture or an area (an empty
// area has nothing to show).
TEST_F(ResourceTableWindow, OpensWithThePreviewOfAPictureOrAreaCell)
{
    struct Case {
        int column, row;
        bool preview;
    };
    // Area 0 is the one the fixture defines, area 1 is undefined, and the wave cell has text but
    // is neither a picture nor an area. Only the first of them opens a preview.
    for (const Case c : {Case{ColumnAreas, 0, true}, Case{ColumnAreas, 1, false}, Case{ColumnWave, 6, false}}) {
        // Packs both numbers into one trace value: column 2 and row 6 would read 2006.
        SCOPED_TRACE(c.column * 1000 + c.row);
        bool shown = false;
        QTimer::singleShot(0, &form, [&] {
            // Read while the dialog is still open, since closing the table hides the preview too.
            // The result goes out through the captured variable and is compared after Execute
            // returns.
            shown = form.Preview()->isVisible();
            form.reject();
        });
        form.Execute(-1, -1, c.column, c.row);
        EXPECT_EQ(shown, c.preview);
    }
}

// Over a cell the status line shows the cell syntax of its column.
TEST_F(ResourceTableWindow, TheCellsHintIsTheirColumnsSyntax)
{
    // Watches the events that reach the form and keeps the text of the last status tip. Returning
    // false lets each event go on to the form as usual, so the watching does not change what is
    // tested.
    struct Catch : QObject {
        QString last;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::StatusTip)
                last = static_cast<QStatusTipEvent *>(e)->tip();
            return false;
        }
    } caught;
    form.installEventFilter(&caught);
    form.Begin(-1, -1, ColumnAreas, 0);
    form.show();
    for (int column = 0; column < ResourceColumns; ++column) {
        // Cleared for each column, so that a move which brings no tip is compared as an empty
        // string and not as the tip of the column before.
        caught.last.clear();
        QTest::mouseMove(form.Grid()->viewport(), CellCentre(form, column, 5));
        const QString hint = DialogText(ColumnSyntaxHint(column));
        // The hint text has two parts around a bar, and section from 1 takes all that follows the
        // first bar: "a|b" gives "b". That second part belongs on the status line, while the
        // cell's tooltip stays empty.
        EXPECT_EQ(caught.last, hint.section(QLatin1Char('|'), 1)) << column;
        EXPECT_TRUE(form.Grid()->item(5, column)->toolTip().isEmpty());
    }
    form.hide();
    form.End(false);
}

// Alt with a button's accelerator letter presses that button, also while the grid has the
// keyboard (which would otherwise start editing the cell with the letter).
TEST_F(ResourceTableWindow, AltLetterPressesItsButtonFromTheGrid)
{
    form.Begin(-1, -1, ColumnPictures, 2);
    form.show();
    QApplication::setActiveWindow(&form);
    form.Grid()->setFocus();
    ASSERT_FALSE(form.PreviewButton()->isChecked());
    QTest::keyClick(form.Grid(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(form.PreviewButton()->isChecked()) << "Alt+O: \"&Oglądaj\"";
    EXPECT_EQ(form.FullCellText(ColumnPictures, 2).str(), ":obrazy\\pies.bmp") << "the cell is not edited";
    QTest::keyClick(form.Grid(), Qt::Key_O, Qt::AltModifier);
    EXPECT_FALSE(form.PreviewButton()->isChecked()) << "pressed once a key";
    // The one queued answer cancels the file dialog that Alt+P opens. The test needs only the fact
    // that a file was asked for, and the cell stays as it is.
    test::ScriptedHost host;
    host.cancelFile();
    TScopedHost scoped(host);
    QTest::keyClick(form.Grid(), Qt::Key_P, Qt::AltModifier);
    ASSERT_EQ(host.asked().size(), 1u) << "Alt+P: \"&Przeglądaj...\"";
    EXPECT_EQ(host.asked()[0].what, "file");
    form.hide();
    form.End(false);
}

// The short form is a matter of display. Selecting a cell puts its full text into the grid and the
// window title, leaving it shortens the shown text again, and FullCellText gives the whole path
// throughout. Opening on the files column keeps the wave cell unselected at first.
TEST_F(ResourceTableWindow, PathCellsShowShortUntilSelected)
{
    form.Begin(-1, -1, ColumnFiles, 0);
    EXPECT_EQ(form.ShownCellText(ColumnWave, 6), QStringLiteral("\"..\\kot.wav\" 100 2000"));
    EXPECT_EQ(form.ShownCellText(ColumnAreas, 0), QStringLiteral("10,20,300,200"));
    form.SelectCell(ColumnWave, 6);
    EXPECT_EQ(form.ShownCellText(ColumnWave, 6), QStringLiteral("\"C:\\dzwieki\\kot.wav\" 100 2000"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tablica - \"C:\\dzwieki\\kot.wav\" 100 2000"));
    // The label counts rows from one, so row index 6 reads 7.
    EXPECT_EQ(form.RowNumberLabel()->text(), QStringLiteral("7"));
    form.SelectCell(ColumnMidi, 6);
    EXPECT_EQ(form.ShownCellText(ColumnWave, 6), QStringLiteral("\"..\\kot.wav\" 100 2000"));
    EXPECT_EQ(form.FullCellText(ColumnWave, 6).str(), "\"C:\\dzwieki\\kot.wav\" 100 2000");
    form.End(false);
}

// The same two edits are made twice, closed first with End(false) and then with End(true). The
// second Begin copies the table into the grid afresh, so the dropped edits have to be typed again.
// Area text is turned into a record on the way back: "1,2,3,4" becomes a defined area with those
// four numbers.
TEST_F(ResourceTableWindow, OkWritesTheGridBackAndCancelKeepsTheTable)
{
    form.Begin(-1, -1, ColumnMidi, 3);
    form.Grid()->item(3, ColumnMidi)->setText(QStringLiteral("muzyka.mid"));
    form.Grid()->item(1, ColumnAreas)->setText(QStringLiteral("1,2,3,4"));
    form.End(false);
    EXPECT_TRUE(Document().ResourceTable.cell(ColumnMidi, 3).empty());
    EXPECT_FALSE(Document().Areas[1].defined);

    form.Begin(-1, -1, ColumnMidi, 3);
    form.Grid()->item(3, ColumnMidi)->setText(QStringLiteral("muzyka.mid"));
    form.Grid()->item(1, ColumnAreas)->setText(QStringLiteral("1,2,3,4"));
    form.End(true);
    EXPECT_EQ(Document().ResourceTable.cell(ColumnMidi, 3).str(), "muzyka.mid");
    EXPECT_EQ(Document().Areas[1], (TAreaRecord{1, 1, 2, 3, 4}));
    // This cell was unselected and so shown as "..\kot.wav". The table must still get the full
    // path, or each OK would lose the folders of the cells nobody touched.
    EXPECT_EQ(Document().ResourceTable.cell(ColumnWave, 6).str(), "\"C:\\dzwieki\\kot.wav\" 100 2000");
    EXPECT_TRUE(Document().ProgramModified);
}

// Execute can report a grab in two ways. The button of the current cell's column fills the insert
// buffer with the command and the row's literal and returns PreparedDragTag. The button of another
// column has no row to give, so Execute returns the command's own code.
TEST_F(ResourceTableWindow, GrabOfTheSelectedColumnPreparesTheCommandAndItsRow)
{
    QTimer::singleShot(0, &form, [this] {
        form.SelectCell(ColumnWave, 6);
        form.GrabButton(ColumnWave)->OnClick();
    });
    EXPECT_EQ(form.Execute(), PreparedDragTag);
    const std::vector<TIconCode> &buffer = ProgramEditState().InsertBuffer;
    ASSERT_EQ(buffer.size(), 2u);
    EXPECT_EQ(buffer[0], MediaWave);
    EXPECT_EQ(ResourceTableState().PreparedDragIcon, WaveTableIcon);
    // Another column's button gives its command alone.
    QTimer::singleShot(0, &form, [this] { form.GrabClick(ColumnVideos); });
    EXPECT_EQ(form.Execute(), AVIFiles);
}

// The range 1 to 3 stops before its end, so it covers MediaWave and Digit(2) and leaves EndOfLine
// alone. Two elements give way to the command and one literal, and the program keeps four cells.
// Row index 6 becomes the literal "07": counted from one, with two digits.
TEST_F(ResourceTableWindow, UseReplacesTheEditedElement)
{
    program({CmdStep, MediaWave, Digit(2), EndOfLine});
    form.Begin(1, 3, ColumnWave, 6);
    // The form is not shown in this test, so isVisible would be false whatever the button's state.
    // isVisibleTo asks whether the button would appear if the form did.
    EXPECT_TRUE(form.UseButton()->isVisibleTo(&form));
    form.UseClick();
    EXPECT_EQ(form.GrabResult(), -1);
    form.End(false);
    ASSERT_EQ(cells().size(), 4u);
    EXPECT_EQ(cells()[1], MediaWave);
    EXPECT_EQ(TextTableEntry(TextKeyOf(cells()[2])).text.str(), "07");
}

// Play and Stop are enabled in turn: one is off whenever the other is on during the play. The end
// of the sound comes from the device and not from a click, so events are processed before the
// buttons are looked at again.
TEST_F(ResourceTableWindow, PlayAndStopAWave)
{
    form.Begin(-1, -1, ColumnWave, 6);
    EXPECT_TRUE(form.PlayButton()->isEnabled());
    EXPECT_FALSE(form.StopButton()->isEnabled());
    form.PlayClick();
    EXPECT_EQ(device.count("PlayMediaCell"), 1);
    EXPECT_TRUE(form.Playing());
    EXPECT_FALSE(form.PlayButton()->isEnabled());
    EXPECT_TRUE(form.StopButton()->isEnabled());
    device.finishChannel(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.Playing());
    EXPECT_TRUE(form.PlayButton()->isEnabled());
    // Areas and files do not play.
    form.SelectCell(ColumnFiles, 0);
    EXPECT_FALSE(form.PlayButton()->isEnabled());
    form.End(false);
}

// The end of a sound the dialog played, from its Play button or for the element's Show,
// reaches it whether it is shown or hidden and after a run took the run's own notice and let it
// go: the play ends and the next Play or Show starts a new one. During a run the channels are
// the run's, and the notice leaves them playing.
TEST_F(ResourceTableWindow, TheEndOfASoundEndsTheDialogsPlayShownOrHidden)
{
    const ShortString cell("\"C:\\dzwieki\\kot.wav\" 100 2000");
    struct Case {
        const char *what;
        bool shown, fromShow, runCameAndWent, runActive;
    };
    // A play from the shown dialog starts with its Play button, one from the hidden dialog with
    // PreviewMedia, which needs no Begin. The cases then vary whether a run borrowed the device's
    // notice in between, and whether a run is still active when the sound ends.
    const Case cases[] = {
        {"shown, Play", true, false, false, false},
        {"shown, Play, a run meanwhile", true, false, true, false},
        {"hidden, Show", false, true, false, false},
        {"hidden, Show, a run meanwhile", false, true, true, false},
        {"hidden, Show, ending during a run", false, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.shown)
            form.Begin(-1, -1, ColumnWave, 6);
        if (c.fromShow)
            form.PreviewMedia(0, cell);
        else
            form.PlayClick();
        ASSERT_TRUE(form.Playing());
        if (c.runCameAndWent) {
            // Setting a notice and then null is what a run leaves behind: the notice that the
            // dialog had registered is gone from the device. The dialog must still learn of the
            // end of its sound.
            MediaDevice().SetChannelEndNotification([](int32_t) {});
            MediaDevice().SetChannelEndNotification(nullptr);
        }
        RunFlags().RunActive = c.runActive;
        // Emptied just before the end of the sound, so the count of stops below covers only what
        // the notice caused, not what starting the play may have called.
        device.calls.clear();
        device.finishChannel(0);
        QCoreApplication::processEvents();
        // Put back before the expectations, so that the flag is false for the second play below
        // and for the case after.
        RunFlags().RunActive = false;
        EXPECT_FALSE(form.Playing());
        EXPECT_EQ(device.count("StopMediaChannel"), c.runActive ? 0 : 2);
        if (c.shown) {
            EXPECT_TRUE(form.PlayButton()->isEnabled());
            EXPECT_FALSE(form.StopButton()->isEnabled());
        }
        // The next one plays instead of stopping.
        device.calls.clear();
        if (c.fromShow)
            form.PreviewMedia(0, cell);
        else
            form.PlayClick();
        // A PreviewMedia during a play stops the sound and starts none. One PlayMediaCell here
        // therefore shows that the dialog really took the earlier play as over.
        EXPECT_EQ(device.count("PlayMediaCell"), 1);
        EXPECT_TRUE(form.Playing());
        // The form is shared by all the cases, so the play is stopped here. A play still going
        // would make the next case's first Show stop instead of start.
        form.StopClick();
        if (c.shown)
            form.End(false);
    }
}

// Show works as a switch: while something plays, a second PreviewMedia stops all three channels
// and plays nothing, even for a different column and file. The end notice of the stopped channel
// arrives afterwards and must add no stops, so the count stays at three.
TEST_F(ResourceTableWindow, ShowAgainStopsEveryChannelAndTheLateNoticeOfTheStopChangesNothing)
{
    form.PreviewMedia(1, ShortString("muzyka.mid"));
    EXPECT_TRUE(form.Playing());
    device.calls.clear();
    form.PreviewMedia(0, ShortString("kot.wav"));
    EXPECT_FALSE(form.Playing());
    EXPECT_EQ(device.count("PlayMediaCell"), 0);
    EXPECT_EQ(device.count("StopMediaChannel"), 3);
    device.finishChannel(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.Playing());
    EXPECT_EQ(device.count("StopMediaChannel"), 3);
}

// Stop is the step that ends the capture, asks for a file, writes it and names it in the cell. The
// dialog proposes the program's name, GRA. The chosen name has no extension and gets .WAV, and
// since the file lies in the program's folder the cell holds the bare name without a path.
TEST_F(ResourceTableWindow, RecordingIsSavedIntoTheChosenFileAndNamedInTheCell)
{
    test::TempDir dir;
    // The folder is stored with its closing slash, as the program folder is in the other tests
    // that set it; file names are cut relative to it.
    Document().ProgramFolder = ToShortString(dir.path() + "/");
    Document().ProgramName = ShortString("GRA");
    device.canCapture = true;
    device.captured = std::string(100, '\x80');
    test::ScriptedHost host;
    host.answerFile(dir.file("nagranie"));
    TScopedHost scoped(host);
    form.Begin(-1, -1, ColumnWave, 10);
    ASSERT_TRUE(form.RecordButton()->isEnabled());
    form.RecordClick();
    ASSERT_TRUE(form.Recording());
    EXPECT_TRUE(form.StopButton()->isEnabled());
    form.StopClick();
    EXPECT_FALSE(form.Recording());
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_TRUE(host.asked()[0].file.Save);
    EXPECT_EQ(host.asked()[0].file.FileName, QStringLiteral("GRA"));
    EXPECT_EQ(form.FullCellText(ColumnWave, 10).str(), "nagranie.WAV");
    EXPECT_TRUE(QFile::exists(dir.file("nagranie.WAV")));
    form.End(true);
}

// A recording that cannot be written is reported, and its cell keeps what it named before.
TEST_F(ResourceTableWindow, AFailedRecordingLeavesTheCellAsItWas)
{
    test::TempDir dir;
    device.canCapture = true;
    device.captured = std::string(100, '\x80');
    test::ScriptedHost host;
    // The folders brak/folderu do not exist under the fresh temporary folder, so the file cannot
    // be created there. The second queued answer closes the message that reports the failure,
    // which is why the host is asked twice.
    host.answerFile(dir.file("brak/folderu/nagranie.wav")).answer(TMsgAnswer::Ok);
    TScopedHost scoped(host);
    form.Begin(-1, -1, ColumnWave, 6);
    form.RecordClick();
    ASSERT_TRUE(form.Recording());
    form.StopClick();
    EXPECT_FALSE(form.Recording());
    ASSERT_EQ(host.asked().size(), 2u);
    EXPECT_EQ(host.asked()[1].what, "message");
    EXPECT_EQ(form.FullCellText(ColumnWave, 6).str(), "\"C:\\dzwieki\\kot.wav\" 100 2000");
    form.End(true);
}

// The scripted host has no answers queued, and the list of questions must stay empty. End has to
// stop the device itself, because the capture would otherwise go on after the dialog has closed.
TEST_F(ResourceTableWindow, ClosingWhileRecordingDropsTheCaptureAndAsksNothing)
{
    device.canCapture = true;
    test::ScriptedHost host;
    TScopedHost scoped(host);
    form.Begin(-1, -1, ColumnWave, 10);
    form.RecordClick();
    ASSERT_TRUE(form.Recording());
    form.End(false);
    EXPECT_FALSE(form.Recording());
    EXPECT_FALSE(device.IsRecording());
    EXPECT_TRUE(host.asked().empty());
    EXPECT_TRUE(Document().ResourceTable.cell(ColumnWave, 10).empty());
}

// A chosen file in the program's folder is written without its path, and in quotes when its name
// has a blank. The cell holds code page bytes, so the expected text is encoded before comparing.
// The second answer cancels the dialog, and the cell must keep the first choice.
TEST_F(ResourceTableWindow, BrowseWritesTheChosenFile)
{
    test::TempDir dir;
    Document().ProgramFolder = ToShortString(dir.path() + "/");
    test::ScriptedHost host;
    host.answerFile(dir.file("mój film.avi")).cancelFile();
    TScopedHost scoped(host);
    form.Begin(-1, -1, ColumnVideos, 0);
    form.BrowseClick();
    EXPECT_EQ(form.FullCellText(ColumnVideos, 0).str(), EncodeCodePage(QString::fromUtf8("\"mój film.avi\"")));
    EXPECT_EQ(host.asked()[0].file.Title, QStringLiteral("Wybierz film AVI"));
    form.BrowseClick();
    EXPECT_EQ(form.FullCellText(ColumnVideos, 0).str(), EncodeCodePage(QString::fromUtf8("\"mój film.avi\"")));
    form.End(false);
}

TEST_F(ResourceTableWindow, CellMenuFollowsTheCell)
{
    form.Begin(-1, -1, ColumnPictures, 2);
    TCellMenuState m = form.PrepareCellMenu();
    EXPECT_TRUE(m.TransparentChecked);
    form.TransparentClick();
    EXPECT_EQ(form.FullCellText(ColumnPictures, 2).str(), "obrazy\\pies.bmp");
    // The state is a snapshot taken when the menu is prepared, so it is asked for again after the
    // marker was switched off. Edit stays disabled because the cell names a .bmp.
    m = form.PrepareCellMenu();
    EXPECT_FALSE(m.TransparentChecked);
    EXPECT_FALSE(m.EditEnabled);
    form.End(false);
}

// Sends the press and the release straight to the button. By Qt's convention the list of held
// buttons contains the right one at the press and is already empty at the release.
void RightClick(QWidget *button)
{
    const QPointF at(5, 5);
    const QPointF global(button->mapToGlobal(QPoint(5, 5)));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
}

TEST_F(ResourceTableWindow, RightClickOnAGrabButtonAsksForTheCommandMenuOfItsCommand)
{
    form.Begin(-1, -1, ColumnWave, 6);
    std::vector<TIconCode> asked;
    form.OnCommandMenu = [&asked](TIconCode command, QPoint) { asked.push_back(command); };
    struct {
        QWidget *button;
        TIconCode command;
    } const cases[] = {
        {form.GrabButton(ColumnAreas), Area},          {form.GrabButton(ColumnFiles), Files},
        {form.GrabButton(ColumnWave), MediaWave},      {form.GrabButton(ColumnMidi), MediaMidi},
        {form.GrabButton(ColumnPictures), CmdPicture}, {form.GrabButton(ColumnVideos), AVIFiles},
        {form.findChild<QWidget *>(QStringLiteral("TableGrabButton")), MultimediaTable},
    };
    for (const auto &c : cases) {
        ASSERT_NE(c.button, nullptr);
        // Cleared before each click, so the comparison demands exactly one request from this
        // button. A button that asks twice or not at all fails in its own case.
        asked.clear();
        RightClick(c.button);
        EXPECT_EQ(asked, std::vector<TIconCode>{c.command}) << c.command;
    }
    EXPECT_EQ(form.GrabResult(), 0) << "the right button grabs nothing by itself";
    form.End(false);
}

// GrabCommand during Execute closes the table and makes the command its result, with the insert
// buffer left empty even though a wave cell is current. Once the table is closed, a further
// GrabCommand is ignored and the result remains CmdPicture.
TEST_F(ResourceTableWindow, TheCommandMenusGrabClosesWithTheCommandAlone)
{
    QTimer::singleShot(0, &form, [this] { form.GrabCommand(CmdPicture); });
    EXPECT_EQ(form.Execute(-1, -1, ColumnWave, 6), CmdPicture);
    EXPECT_TRUE(ProgramEditState().InsertBuffer.empty()) << "no row goes with it";
    // Not shown, there is nothing to close.
    form.GrabCommand(MediaMidi);
    EXPECT_EQ(form.GrabResult(), CmdPicture);
}

// Run once for each value of PreviewHiddenByDeactivation. When it is false, losing activation
// takes the stay-on-top flag off the preview; when it is true, the flag stays. The second round
// also shows that the closing at the end of the first left the form fit to open again.
TEST_F(ResourceTableWindow, ThePreviewStopsCoveringOtherWindowsUnlessTheDeactivationHidIt)
{
    for (const bool hiddenByDeactivation : {false, true}) {
        form.Begin(-1, -1, ColumnAreas, 0);
        form.show();
        form.ShowPreview();
        TValuePreviewForm *preview = form.Preview();
        ASSERT_TRUE(preview->isVisible());
        ASSERT_TRUE(preview->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        ResourceTableState().PreviewHiddenByDeactivation = hiddenByDeactivation;
        // The event is sent by hand, so the outcome does not depend on whether the platform really
        // moves the activation between windows offscreen.
        QEvent deactivate(QEvent::ActivationChange);
        QCoreApplication::sendEvent(&form, &deactivate);
        EXPECT_EQ(preview->windowFlags().testFlag(Qt::WindowStaysOnTopHint), hiddenByDeactivation);
        // Qt hides a shown window when its window flags are changed, so the preview has to be
        // shown again after the stay-on-top flag is dropped.
        EXPECT_TRUE(preview->isVisible());
        EXPECT_EQ(preview->Picture().width(), 100) << "the picture stays";
        // Closing the table forgets a preview hidden meanwhile and leaves the dialog usable.
        form.setEnabled(false);
        form.reject();
        form.End(false);
        EXPECT_FALSE(ResourceTableState().PreviewHiddenByDeactivation);
        EXPECT_TRUE(form.isEnabled());
        EXPECT_FALSE(preview->isVisible());
    }
}

// Looks at the laid-out window: the opening cell is current and within the viewport, and the
// listed controls and the grab buttons are not clipped. The size is set explicitly, because
// whether something is cut off depends on it.
TEST_F(ResourceTableWindow, OnScreen_TheOpeningCellIsCurrentAndNothingIsCutOff)
{
    form.resize(620, 439);
    form.Begin(2, 3, ColumnWave, 6);
    form.show();
    QCoreApplication::processEvents();
    QTableWidget *grid = form.Grid();
    EXPECT_EQ(grid->currentColumn(), ColumnWave);
    EXPECT_EQ(grid->currentRow(), 6);
    const QRect cell = grid->visualRect(grid->model()->index(6, ColumnWave));
    EXPECT_TRUE(grid->viewport()->rect().contains(cell)) << "the opening cell is in view";
    for (QWidget *child : {static_cast<QWidget *>(grid), static_cast<QWidget *>(form.PlayButton()),
                           static_cast<QWidget *>(form.StopButton()), static_cast<QWidget *>(form.RecordButton()),
                           static_cast<QWidget *>(form.BrowseButton()), static_cast<QWidget *>(form.RowNumberLabel())})
        EXPECT_TRUE(test::ShownWhole(form, *child)) << child->metaObject()->className() << " " << child->objectName().toStdString();
    for (int column = 0; column < ResourceColumns; ++column)
        EXPECT_TRUE(test::ShownWhole(form, *form.GrabButton(column))) << "the grab button of column " << column;
    const QImage shot = test::GrabImage(form);
    // The cell's rectangle is in viewport coordinates and the picture is of the whole form, so the
    // corner is mapped across first. More than one colour inside that rectangle means that
    // something was painted on the background.
    const QPoint cellAt = grid->viewport()->mapTo(&form, cell.topLeft());
    EXPECT_GT(test::DistinctColours(shot, QRect(cellAt, cell.size())), 1) << "the cell is drawn";
    test::KeepGrab(form, QStringLiteral("restable_resource_table.png"));
    form.hide();
    form.End(false);
}

} // namespace
} // namespace tamrie
