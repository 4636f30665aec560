// Pictures the main window main.cpp builds makes when they are first drawn: the key and
// value-icon banks' sheets (program slots 201..210), each read the first time something draws
// from it, so a program that shows none of its icons reads none, and what is drawn is the sheet
// as the resources hold it; and the move-scene buttons' captioned pictures, made when their
// page is first shown.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <initializer_list>
#include <string>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/document.h"
#include "core/icon_name_table.h"
#include "core/item_drawing.h"
#include "core/program_file.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/raster_image_widget.h"
#include "platform/codepage.h"
#include "support/programming_page_states.h"

using namespace tamrie;

namespace {

class DeferredPictures : public ::testing::Test, protected test::TProgrammingPageStates {
protected:
    QString writeProgram(const char *name, std::initializer_list<int32_t> words)
    {
        const QString folder = users.dir().path() + "/proj/";
        QDir().mkpath(folder);
        const QString path = folder + name + ".TPR";
        TCurrent<TDocument>::Scoped scratch;
        CreateIconNameTable(Document().IconNames);
        TProgramBuffer &p = Document().Program;
        p.count = 0;
        for (int32_t w : words)
            p[p.count++] = w;
        EXPECT_TRUE(WriteProgramFile(ToShortString(path)));
        return path;
    }
    // Everything the main window shows, painted.
    static void Paint(TMainForm &form)
    {
        QApplication::processEvents();
        (void)form.grab();
    }
    static bool Read(int bank) { return ProgramBanks()[static_cast<size_t>(bank)].Sheet.Read; }
};

TEST_F(DeferredPictures, AnEmptyProgramsStart_ReadsNoKeyOrValueIconSheet)
{
    TApplicationStart start({writeProgram("PUSTY", {})});
    TMainForm &form = *start.MainForm();
    ASSERT_TRUE(form.isVisible());
    Paint(form);
    EXPECT_EQ(DeferredCommandSheetReads(), 0u);
    for (int bank = 201; bank <= 210; ++bank) {
        EXPECT_FALSE(Read(bank)) << bank;
        EXPECT_FALSE(ProgramBanks()[static_cast<size_t>(bank)].Sheet.Name.empty()) << bank;
    }
    // The command sheet the palette draws from is there.
    ASSERT_TRUE(ProgramBanks()[200].Picture);
    EXPECT_FALSE(ProgramBanks()[200].Picture->isNull());
}

// A program with icons of some banks: the program view's first painting reads exactly their
// sheets, once, and each slot then holds the sheet a start made before reading on demand: the
// key bank's own sheet, a variable bank's full sheet, a constant bank's sheet in the command
// colour (the default here).
TEST_F(DeferredPictures, TheProgramViewsFirstPainting_ReadsTheSheetsOfItsIconsOnce)
{
    struct Case {
        int32_t code;
        const char *sheet;
    };
    const Case cases[] = {{201005, "BNKEX1BITMAP"},
                          {203040, "BNKEX3BITMAPFULL"},
                          {205010, "BNKEX5BITMAP"},
                          {207050, "BNKEX7BITMAPFULL"}};
    TApplicationStart start({writeProgram("IKONY", {201005, 203040, 205010, 207050})});
    TMainForm &form = *start.MainForm();
    ASSERT_EQ(Document().Program.count, 4);
    Paint(form);
    EXPECT_EQ(DeferredCommandSheetReads(), std::size(cases));
    for (const Case &c : cases) {
        const int bank = c.code / 1000;
        SCOPED_TRACE(bank);
        ASSERT_TRUE(Read(bank));
        const TRaster sheet = LoadPaletteBitmap(ShortString(c.sheet));
        ASSERT_FALSE(sheet.isNull());
        EXPECT_TRUE(*ProgramBanks()[static_cast<size_t>(bank)].Picture == sheet);
    }
    for (int bank : {202, 204, 206, 208, 209, 210})
        EXPECT_FALSE(Read(bank)) << bank;
    Paint(form);
    EXPECT_EQ(DeferredCommandSheetReads(), std::size(cases)) << "a sheet is read once";
}

// The move-scene buttons sit on the Building and Conjuring pages: a start on the Programming
// page makes neither picture (nor measures text in the caption's font); the page's first
// showing makes its button's picture, once.
TEST_F(DeferredPictures, MoveSceneButtons_MakeTheirCaptionedPictureWhenTheirPageIsFirstShown)
{
    TApplicationStart start({writeProgram("PUSTY", {})});
    TMainForm &form = *start.MainForm();
    const uint64_t before = CaptionGlyphsMade();
    Paint(form);
    ASSERT_EQ(form.Page(), ProgrammingPage);
    EXPECT_EQ(CaptionGlyphsMade(), before);
    const std::vector<QAbstractButton *> buttons = form.PageWidget(BuildingPage).Buttons(TMainCommand::MoveSceneToProgram);
    ASSERT_FALSE(buttons.empty());
    EXPECT_FALSE(buttons[0]->icon().isNull());
    ASSERT_TRUE(form.ChangePage(BuildingPage));
    Paint(form);
    EXPECT_EQ(CaptionGlyphsMade(), before + 1);
    Paint(form);
    EXPECT_EQ(CaptionGlyphsMade(), before + 1) << "a picture is made once";
}

} // namespace
