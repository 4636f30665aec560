// A program prints the scene: the print dialog is asked through the host and the page goes
// into a PDF file.
#include "runtime/picture_print_dialog.h"

#include <gtest/gtest.h>

#include <QFile>

#include "core/document.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "interpreter/step_loop.h"
#include "interpreter/output_argument.h"
#include "runtime/picture_commands.h"
#include "runtime/text_output.h"
#include "support/program_builder.h"
#include "support/run_harness.h"
#include "support/scene_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "support/pdf_pages.h"

namespace tamrie {
namespace {

class PrintRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::SceneFixture::InstallBank(
            5, [](int item, int, int) { return test::Palette(item % 16); }, [](int) -> uint8_t { return 255; });
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        Document().ProgramName = ShortString("PLAN");
    }
    // Builds the scene from bank 5, then prints it: Picture 0 is the printer page.
    void runPrint()
    {
        h.start(ProgramBuilder().add({BuildScene}).number(1005).add({EndOfLine, CmdPicture, Digit(0), AssignOp,
                                                                          Screen}));
        h.run(1000);
    }
    test::SceneFixture scene;
    test::TempDir dir;
    TQtPrinterProvider printer{dir.file("page.pdf")};
    PrinterProviderSlot::Scoped printerInstalled{printer};
    test::TRunHarness h;
};

TEST_F(PrintRun, PrinterPage_ConfirmedPrintsThePageToPdf)
{
    test::ScriptedHost host;
    host.answerPrint(true);
    TScopedHost scoped(host);
    runPrint();
    EXPECT_EQ(h.errorClass(), "");
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].what, "print");
    QFile pdf(dir.file("page.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_NE(bytes.indexOf("/Image"), -1);
}

// The paper and copies the person chose in the print dialog are what comes out: here two A5
// sheets across, each with the scene on it.
TEST_F(PrintRun, PrinterPage_ThePaperAndCopiesChosenAreUsed)
{
    test::ScriptedHost host;
    host.answerPrint(test::TwoCopiesOnA5Across());
    TScopedHost scoped(host);
    runPrint();
    EXPECT_EQ(h.errorClass(), "");
    const test::TPdfPages pdf = test::ReadPdfPages(dir.file("page.pdf"));
    ASSERT_EQ(pdf.Pages.size(), 2u);
    EXPECT_NEAR(pdf.Pages[1].first, 595, 2);
    EXPECT_NEAR(pdf.Pages[1].second, 420, 2);
    ASSERT_EQ(pdf.PictureWidths.size(), 2u);
    // A scene is far wider on paper than the few millimetres of a printer's own resolution.
    EXPECT_GT(pdf.PictureWidths[0] * test::TPdfPages::MillimetresPerPoint, 100);
}

TEST_F(PrintRun, PrinterPage_CancelledPrintsNothing)
{
    test::ScriptedHost host;
    host.answerPrint(false);
    TScopedHost scoped(host);
    runPrint();
    EXPECT_EQ(h.errorClass(), "");
    EXPECT_FALSE(QFile::exists(dir.file("page.pdf")));
}

TEST_F(PrintRun, PrinterPage_UnattendedEndsTheRunWithoutPrinting)
{
    TUnattendedHost unattended;
    TScopedHost scoped(unattended);
    runPrint();
    EXPECT_EQ(h.errorClass(), "ERuntimeError");
    EXPECT_NE(h.errorText().find("drukark"), std::string::npos) << h.errorText();
    EXPECT_FALSE(QFile::exists(dir.file("page.pdf")));
}

TEST_F(PrintRun, TextOnThePrinterPage_PrintsItToPdf)
{
    test::ScriptedHost host;
    host.answerPrint(true);
    TScopedHost scoped(host);
    InstallOutputFormats();
    h.start(ProgramBuilder().add({CmdPicture, Digit(0), AssignOp}).literal("\"Hello"));
    h.run(1000);
    OutputFormatsSlot::install(nullptr);
    EXPECT_EQ(h.errorClass(), "");
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].what, "print");
    QFile pdf(dir.file("page.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_NE(bytes.indexOf("/Image"), -1);
}

TEST_F(PrintRun, PrinterPage_AsASourceCannotBeAssigned)
{
    h.start(ProgramBuilder().add({CmdPicture, Digit(0)}));
    h.run(100);
    EXPECT_EQ(h.errorClass(), "ESyntaxError");
}

} // namespace
} // namespace tamrie
