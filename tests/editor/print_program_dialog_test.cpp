// The print dialog offscreen: the first page shown, the options and the scale, printing into
// BMP files and into a PDF, and the whole program printed with the selection put back.
#include "editor/print_program_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/command_banks.h"
#include "core/slider_widget.h"
#include "runtime/picture_print_dialog.h"
#include "support/editor_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "support/keep_grab.h"
#include "support/pdf_pages.h"

namespace tamrie {
namespace {

struct PrintWindow : test::EditorFixture {
    // Members are initialised in the order they are declared, so the command banks are loaded
    // before form is constructed; the comma expression merely gives the call a value to store.
    // Keep this line above form.
    bool banks = (LoadCommandBanks(-1), true);
    TProgramPrintForm form;

    // Every row is two commands and a line end, three cells of 39 by 29 pixels, so a page of n
    // rows measures 117 by 29n at 100 %.
    void rows(int n)
    {
        ProgramBuilder b;
        for (int r = 0; r < n; ++r)
            b.add({CmdStep, CmdLeft, EndOfLine});
        program(b);
    }
};

TEST_F(PrintWindow, FirstPageAndScale)
{
    rows(3);
    form.Begin(0, ProgramBuffer().count);
    EXPECT_EQ(form.PagePicture().width(), 3 * 39);
    EXPECT_EQ(form.PagePicture().height(), 3 * 29);
    EXPECT_EQ(form.ScaleLabel()->text(), QStringLiteral("100 %"));
    EXPECT_EQ(form.SizeLabel()->text(), QStringLiteral("117x87"));
    // Slider value 2 stands for 100 % and 4 for 200 %. The size label follows the scale, while the
    // page picture itself stays unscaled.
    form.ScaleSlider()->SetValue(4);
    EXPECT_EQ(form.PrintScale(), 200);
    EXPECT_EQ(form.SizeLabel()->text(), QStringLiteral("234x174"));
    form.Check(4610)->setChecked(true);
    EXPECT_EQ(form.PagePicture().width(), 2 * 39) << "line ends take no room";
    form.Check(4606)->setChecked(true);
    // This option adds 2 pixels to the whole width, not to each column: 78 becomes 80.
    EXPECT_EQ(form.PagePicture().width(), 2 * 39 + 2);
    form.Check(4612)->setChecked(true);
    // While this box is checked the scale comes from the printer page and the slider is disabled.
    // The slider keeps its own value, so unchecking the box brings 200 % back.
    EXPECT_FALSE(form.ScaleSlider()->isEnabled());
    EXPECT_GT(form.PrintScale(), 500) << "a printer page is far wider than three icons";
    form.Check(4612)->setChecked(false);
    EXPECT_EQ(form.PrintScale(), 200);
}

TEST_F(PrintWindow, FilesAreWrittenPageByPage)
{
    rows(80);
    test::TempDir dir;
    test::ScriptedHost host;
    // Two names are accepted and the third question is cancelled, which ends the printing after
    // two pages.
    host.answerFile(dir.file("ABCD.bmp")).answerFile(dir.file("AB00.bmp")).cancelFile();
    TScopedHost scoped(host);
    form.FileRadio()->setChecked(true);
    form.Begin(0, ProgramBuffer().count);
    form.PrintClick();
    EXPECT_EQ(form.PagesPrinted(), 2);
    ASSERT_EQ(host.asked().size(), 3u);
    // The dialog proposes the next name from the last one: ABCD has no number, so its last two
    // letters give way to 00, and AB00 then counts on to AB01.
    EXPECT_EQ(host.asked()[1].file.FileName, dir.file("AB00.bmp"));
    EXPECT_EQ(host.asked()[2].file.FileName, dir.file("AB01.bmp"));
    EXPECT_TRUE(QFile::exists(dir.file("ABCD.bmp")));
    EXPECT_TRUE(QFile::exists(dir.file("AB00.bmp")));
    EXPECT_FALSE(QFile::exists(dir.file("AB01.bmp")));
}

TEST_F(PrintWindow, WholeProgramToPdfPutsTheSelectionBack)
{
    rows(4);
    // Cells 3 to 5 are the second row, so a print of the selection alone would be one row high.
    select(3, 6);
    test::TempDir dir;
    test::ScriptedHost host;
    host.answerPrint(true);
    TScopedHost scoped(host);
    TQtPrinterProvider provider(dir.file("program.pdf"));
    PrinterProviderSlot::Scoped installed(provider);
    // PrintProgramOrSelection returns only after the dialog is done, so the timer is set first and
    // fires in the dialog's own event loop.
    QTimer::singleShot(0, &form, [this] {
        EXPECT_EQ(form.PagePicture().height(), 4 * 29) << "the whole program";
        form.PrintClick();
    });
    PrintProgramOrSelection(form, true);
    EXPECT_EQ(form.Tag, 1);
    EXPECT_EQ(form.PagesPrinted(), 1);
    // Printing the whole program must not cost the person the selection of the second row.
    EXPECT_EQ(selection(), std::make_pair(3, 6));
    EXPECT_TRUE(dir.read("program.pdf").startsWith("%PDF"));
}

// The paper and the copies chosen in the set-up dialog are the ones printed on, without a
// second question at Print; a row of three icons at 100 % is as wide on paper as on the screen
// (117 screen pixels at 96 to the inch), and at 200 % twice that.
TEST_F(PrintWindow, SetupChoiceIsPrintedOnAndARowKeepsItsScreenSize)
{
    struct Case {
        int sliderValue;
        double rowMillimetres;
    };
    // 117 pixels at 96 to the inch are about 30.96 mm, and twice that at 200 % is about 61.9 mm.
    for (const Case c : {Case{2, 117 * 25.4 / 96}, Case{4, 2 * 117 * 25.4 / 96}}) {
        SCOPED_TRACE(c.sliderValue);
        rows(2);
        test::TempDir dir;
        test::ScriptedHost host;
        // The script holds a single answer, the set-up dialog's, so a second question at Print
        // would show up in the count below.
        host.answerPrint(test::TwoCopiesOnA5Across());
        TScopedHost scoped(host);
        TQtPrinterProvider provider(dir.file("rows.pdf"));
        PrinterProviderSlot::Scoped installed(provider);
        form.ScaleSlider()->SetValue(c.sliderValue);
        // Both clicks are queued before Execute, which stays in the dialog until Print has
        // finished.
        QTimer::singleShot(0, &form, [this] {
            QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("SetupButton")), Qt::LeftButton);
            QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("PrintButton")), Qt::LeftButton);
        });
        form.Execute(0, ProgramBuffer().count);
        EXPECT_EQ(host.asked().size(), 1u) << "Print uses the printer the set-up chose";
        EXPECT_TRUE(host.scriptDone());
        const test::TPdfPages pdf = test::ReadPdfPages(dir.file("rows.pdf"));
        ASSERT_EQ(pdf.Pages.size(), 2u) << "one sheet a copy";
        // A5 across is 210 by 148 mm, which is about 595 by 420 points.
        EXPECT_NEAR(pdf.Pages[0].first, 595, 2) << "A5 across";
        EXPECT_NEAR(pdf.Pages[0].second, 420, 2);
        ASSERT_EQ(pdf.PictureWidths.size(), 2u);
        // The page is two rows of three icons: its width is one icon row.
        EXPECT_NEAR(pdf.PictureWidths[0] * test::TPdfPages::MillimetresPerPoint, c.rowMillimetres, 0.3);
    }
}

TEST_F(PrintWindow, OnScreen_ThePreviewShowsTheFirstPage)
{
    ProgramBuilder b;
    // The rows are 5, 3 and 2 cells long, so the page also has blank room behind the shorter ones.
    for (int r = 0; r < 4; ++r)
        b.add({CmdStep, CmdStep, CmdLeft, BlockOpen, EndOfLine, EmptyField, CmdRight, EndOfLine, BlockClose, EndOfLine});
    program(b);
    form.Check(4606)->setChecked(true);
    form.Begin(0, ProgramBuffer().count);
    form.show();
    const QImage shot = test::GrabImage(form);
    QWidget *preview = form.findChild<QWidget *>(QStringLiteral("PagePreview"));
    ASSERT_NE(preview, nullptr);
    const QPoint origin = preview->mapTo(&form, QPoint(0, 0));
    const TRaster &page = form.PagePicture();
    // Compares only the part of the page that is visible: the page lies unscaled at the preview's
    // top left corner and is cut to the preview and to the grabbed picture.
    const QRect shown =
        QRect(origin, QSize(page.width(), page.height()).boundedTo(preview->size())).intersected(shot.rect());
    // Guards the comparison below, which would pass on an empty area without looking at a pixel.
    ASSERT_GT(shown.width(), 2 * 39);
    ASSERT_GT(shown.height(), 2 * 29);
    int differing = 0;
    // Samples every third pixel both ways; the mask drops the alpha byte, so only the colours have
    // to agree.
    for (int y = 0; y < shown.height(); y += 3)
        for (int x = 0; x < shown.width(); x += 3)
            differing += (shot.pixel(origin.x() + x, origin.y() + y) & 0xFFFFFF) != (page.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0) << "the preview shows the page as it prints";
    // Two blank pictures would agree as well, so the shown area must also hold more than two
    // colours.
    EXPECT_GT(test::DistinctColours(shot, shown), 2) << "the icons are drawn";
    EXPECT_TRUE(test::ShownWhole(form, *form.ScaleSlider()));
    test::KeepGrab(form, QStringLiteral("restable_print.png"));
    form.hide();
}

} // namespace
} // namespace tamrie
