// Programs that show scene files, build scenes from banks, save the scene as BMP and bank files
// and put picture files onto the scene, run through the real step loop.
#include "core/command_codes.h"
#include "runtime/picture_commands.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <string>
#include <vector>

#include "core/bank_file.h"
#include "core/document.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/ui_text.h"
#include "interpreter/run_scene.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "interpreter/output_argument.h"
#include "interpreter/step_loop.h"
#include "platform/fonts.h"
#include "platform/palette.h"
#include "runtime/picture_files.h"
#include "runtime/text_output.h"
#include "support/fake_paint_services.h"
#include "support/fake_run_host.h"
#include "support/arguments_number_fixture.h"
#include "support/program_builder.h"
#include "support/run_harness.h"
#include "support/scene_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::Bytes;
using test::Palette;
using test::SceneFixture;
using test::ScriptedHost;
using test::TempDir;
using test::TRunHarness;

// Colour index of pixel (x, y) of item n of the test bank.
int ItemColour(int item, int x, int y) { return (item + x / 10 + y / 8) % 16; }

// Ground for the tests of picture statements: bank 5 holds a picture whose colours follow from
// item number and position, the program is called PLAN and its files go to a temporary folder. A
// test can so work out the colour of a scene pixel by itself and compare written files byte for
// byte.
class PictureRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneFixture::InstallBank(
            5, [](int item, int x, int y) { return Palette(ItemColour(item, x, y)); },
            [](int) -> uint8_t { return 255; });
        // Folder and name together make the paths of numbered files, such as PLAN.S03 for scene 3
        // and PLAN.B07 for bank 7, so files written through dir are found by the program.
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        Document().ProgramName = ShortString("PLAN");
    }

    void run(const ProgramBuilder &program)
    {
        h.start(program);
        h.run(1000);
    }

    // A file that can't be opened gives an empty array, so a missing file shows up as a failed
    // comparison.
    QByteArray fileBytes(const QString &name) const
    {
        QFile f(dir.file(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // The 8-bit BMP of a width x height picture whose pixel (x, y) has colour index at(x, y).
    template <class At>
    static QByteArray ExpectedBmp(int width, int height, At at)
    {
        // BMP rows are padded to a multiple of 4 bytes: 585 becomes 588, 3 becomes 4, and 40 stays
        // 40.
        const int stride = (width + 3) / 4 * 4;
        Bytes b;
        // 122 is where the pixels begin: 14 bytes of file header, 40 of picture header and 17
        // palette entries of 4 bytes, 14 + 40 + 68.
        b.str("BM").i32(122 + stride * height).i32(0).i32(122);
        b.i32(40).i32(width).i32(height).i16(1).i16(8).i32(0).i32(stride * height).i32(0).i32(0).i32(17).i32(0);
        for (int i = 0; i < 17; ++i) {
            const QRgb p = PalettePixel(i);
            b.u8(qBlue(p)).u8(qGreen(p)).u8(qRed(p)).u8(0);
        }
        // A positive height means the rows are stored from the bottom up, so the last row goes
        // first.
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < width; ++x)
                b.u8(at(x, y));
            b.fill(stride - width, 0);
        }
        return b;
    }

    // Colour index of scene pixel (x, y) after BuildScene with bank 5.
    static int BuiltSceneColour(int x, int y)
    {
        // Items are 39 x 29 pixels, 15 to a row, counted from 1. Pixel (100, 70) lies in column 2
        // and row 2, item 1 + 2 + 30 = 33, at (22, 12) inside it, which gives colour (33 + 2 + 1)
        // % 16 = 4.
        const int item = 1 + x / 39 + (y / 29) * 15;
        return ItemColour(item, x % 39, y % 29);
    }

    SceneFixture scene;
    TempDir dir;
    TRunHarness h;
};

TEST_F(PictureRun, Screen_WithASceneNumber_ShowsThatSceneFile)
{
    TSceneRecord stored;
    // A cell holds bank * 1000 + item, or EmptySceneCell where column and row add up to a multiple
    // of 3. Column 1, row 0 gets 5000 + 1 + 7 = 5008, item 8 of bank 5.
    for (int c = 0; c < 15; ++c)
        for (int r = 0; r < 10; ++r)
            stored.cell(c, r) = (c + r) % 3 == 0 ? EmptySceneCell : 5000 + 1 + (c * 7 + r) % 150;
    ASSERT_EQ(WriteSceneFile(dir.fileStd("PLAN.S03"), stored), TSceneFileResult::Ok);

    run(ProgramBuilder().add({Screen, Digit(3)}));

    EXPECT_EQ(h.errorClass(), "");
    EXPECT_EQ(RunSceneRecord().cells, stored.cells);
    const TRaster &bank = *ProgramBanks()[5].Picture;
    const int item = stored.cell(4, 2) % 1000 - 1;
    EXPECT_EQ(SceneFixture::CellChecksum(scene.background(), 4, 2),
              SceneFixture::Checksum(bank, item % 15 * 39, item / 15 * 29, 39, 29));
}

TEST_F(PictureRun, Screen_WithAMissingSceneFile_IsASceneFileError)
{
    run(ProgramBuilder().add({Screen, Digit(7)}));
    EXPECT_EQ(h.errorClass(), "ESceneFileError");
    EXPECT_NE(h.errorText().find("PLAN.S07"), std::string::npos) << h.errorText();
}

TEST_F(PictureRun, BuildScene_FromABank_FillsTheItemsRowByRow)
{
    // The number 1005 picks bank 5 here, so the cells count up from 5001 along the first row;
    // column 0 of the second row holds 5000 + 0 + 15 + 1 = 5016.
    run(ProgramBuilder().add({BuildScene}).number(1005));

    EXPECT_EQ(h.errorClass(), "");
    for (int c = 0; c < 15; ++c)
        for (int r = 0; r < 10; ++r)
            ASSERT_EQ(RunSceneRecord().cell(c, r), 5000 + c + r * 15 + 1) << c << " " << r;
    EXPECT_EQ(NearestPaletteIndex(scene.background().pixel(100, 70)), BuiltSceneColour(100, 70));
}

TEST_F(PictureRun, PlainScreen_ClearsTheScene)
{
    // The scene is built first so that there is something to clear; Screen alone then has to empty
    // the cells and paint the background in colour 0.
    run(ProgramBuilder().add({BuildScene}).number(1005).add({EndOfLine, Screen}));
    EXPECT_EQ(h.errorClass(), "");
    EXPECT_EQ(RunSceneRecord().cell(3, 3), EmptySceneCell);
    EXPECT_EQ(scene.background().pixel(100, 70), Palette(0));
}

TEST_F(PictureRun, PictureFromScreen_WritesThe8BitBmpOfTheScene)
{
    run(ProgramBuilder().add({BuildScene}).number(1005).add({EndOfLine, CmdPicture}).literal("\"out.bmp").add(
        {AssignOp, Screen}));

    EXPECT_EQ(h.errorClass(), "");
    EXPECT_EQ(fileBytes("out.bmp"), ExpectedBmp(585, 290, BuiltSceneColour));
}

TEST_F(PictureRun, PictureOverAnExistingFile_AsksOrRefuses)
{
    const QByteArray oldBmp = ExpectedBmp(2, 2, [](int, int) { return 3; });
    struct Case {
        const char *name;
        QByteArray old;
        bool doubled;
        std::vector<TMsgAnswer> answers;
        bool replaced;
        bool refusedAsForeign;
    };
    // A plain assignment over an existing BMP asks, and the answer decides. The doubled one
    // overwrites with no answer scripted, yet a file of another kind is refused even then.
    const std::vector<Case> cases = {
        {"a BMP and the answer No", oldBmp, false, {TMsgAnswer::No}, false, false},
        {"a BMP and the answer Yes", oldBmp, false, {TMsgAnswer::Yes}, true, false},
        {"a BMP after ==", oldBmp, true, {}, true, false},
        {"a file of another kind", QByteArray("PK\x03\x04 zip"), true, {TMsgAnswer::No}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("out.bmp", c.old);
        ScriptedHost host;
        for (TMsgAnswer a : c.answers)
            host.answer(a);
        TScopedHost scoped(host);
        ProgramBuilder p;
        p.add({CmdPicture}).literal("\"out.bmp").add(AssignOp);
        if (c.doubled)
            p.add(CmdEqual);
        p.add(Screen);
        run(p);
        EXPECT_EQ(fileBytes("out.bmp") != c.old, c.replaced);
        if (c.refusedAsForeign) {
            EXPECT_EQ(h.errorClass(), "EPictureError");
            EXPECT_NE(h.errorText().find("nie jest plikiem BMP"), std::string::npos) << h.errorText();
        } else {
            EXPECT_EQ(h.errorClass(), "");
        }
        h.finish();
    }
}

TEST_F(PictureRun, BankFromScreen_WritesTheBankFileOfTheScene)
{
    // The marks are shared state, so they are cleared before the run; otherwise the check at the
    // end could see marks left by something else.
    BanksChangedByRun().fill(false);
    run(ProgramBuilder().add({BuildScene}).number(1005).add({EndOfLine, BankPicture, Digit(7), AssignOp, Screen}));
    EXPECT_EQ(h.errorClass(), "");

    // The same picture written by the bank writer itself.
    TRaster expected(585, 290);
    for (int y = 0; y < 290; ++y)
        for (int x = 0; x < 585; ++x)
            expected.setPixel(x, y, Palette(BuiltSceneColour(x, y)));
    TTransColorTable none;
    none.fill(NoTransparency);
    SaveBankBitmapFile(expected, &none, nullptr, true, ToShortString(dir.file("expected.b07")));
    EXPECT_EQ(fileBytes("PLAN.B07").size(), BankFileSize);
    EXPECT_EQ(fileBytes("PLAN.B07"), fileBytes("expected.b07"));
    // The main window reloads it from its file after the run, and only it.
    for (int bank = 0; bank < FileBankCount; ++bank)
        EXPECT_EQ(BanksChangedByRun()[static_cast<size_t>(bank)], bank == 7) << bank;
}

TEST_F(PictureRun, BankSaveThatFails_LeavesTheOldBankFile)
{
    const QByteArray old(BankFileSize, '\x11');
    dir.write("PLAN.B07", old);
    // The write protection makes the save fail. The old bytes must then still be there, and bank 7
    // must not be marked as changed, since the mark makes the main window reload the bank from its
    // file.
    ASSERT_TRUE(SetFileAttributes(dir.file("PLAN.B07"), 1)); // read-only
    BanksChangedByRun().fill(false);

    run(ProgramBuilder().add({BankPicture, Digit(7), AssignOp, CmdEqual, Screen}));

    EXPECT_EQ(h.errorClass(), "EPictureError");
    EXPECT_NE(h.errorText().find("banku"), std::string::npos) << h.errorText();
    EXPECT_TRUE(QFile::exists(dir.file("PLAN.B07")));
    EXPECT_EQ(fileBytes("PLAN.B07"), old);
    EXPECT_FALSE(BanksChangedByRun()[7]);
}

TEST_F(PictureRun, PictureOntoTheScene_DrawsItAndDeletesAColonSourceAsAsked)
{
    // A 3 x 2 picture: colours 9, 10, 11 on top, 12, 13, 14 below.
    const QByteArray picture = ExpectedBmp(3, 2, [](int x, int y) { return 9 + x + 3 * y; });
    struct Case {
        const char *name;
        const char *text;
        bool doubled;
        bool interactive;
        std::vector<TMsgAnswer> answers;
        bool deleted;
        size_t questions;
    };
    // A colon before the name asks for the source file to be deleted as well. The user is asked
    // once, == deletes without asking, and an unattended run neither asks nor deletes.
    const std::vector<Case> cases = {
        {"no colon", "\"pic.bmp", false, true, {}, false, 0},
        {"colon, answer Yes", "\":pic.bmp", false, true, {TMsgAnswer::Yes}, true, 1},
        {"colon, answer No", "\":pic.bmp", false, true, {TMsgAnswer::No}, false, 1},
        {"colon after ==", "\":pic.bmp", true, true, {}, true, 0},
        {"colon, unattended", "\":pic.bmp", false, false, {}, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew in each round, because a round before may have deleted it.
        dir.write("pic.bmp", picture);
        ScriptedHost host;
        for (TMsgAnswer a : c.answers)
            host.answer(a);
        TUnattendedHost unattended;
        TScopedHost scoped(c.interactive ? static_cast<THost &>(host) : unattended);
        ProgramBuilder p;
        p.add({Screen, AssignOp});
        if (c.doubled)
            p.add(CmdEqual);
        p.add(CmdPicture).literal(c.text);
        run(p);
        EXPECT_EQ(h.errorClass(), "");
        // Pixel (2, 1) has colour 9 + 2 + 3 = 14, the last one of the picture. Pixel (3, 0) lies
        // just right of it and keeps colour 0, so the picture is drawn unscaled from the top left
        // corner.
        EXPECT_EQ(scene.background().pixel(0, 0), Palette(9));
        EXPECT_EQ(scene.background().pixel(2, 1), Palette(14));
        EXPECT_EQ(scene.background().pixel(3, 0), Palette(0));
        EXPECT_EQ(QFile::exists(dir.file("pic.bmp")), !c.deleted);
        if (c.interactive) {
            EXPECT_EQ(host.asked().size(), c.questions);
        }
        h.finish();
    }
}

TEST_F(PictureRun, PictureFiles_OfUnknownOrMissingKinds_AreReportedByName)
{
    dir.write("drawing.wmf", QByteArray("\xD7\xCD\xC6\x9A", 4));
    dir.write("broken.bmp", QByteArray("BM\x10"));
    struct Case {
        const char *text;
        const char *errorClass;
        const char *inMessage;
    };
    // Three failures: a kind the loader does not know, a BMP that breaks off after three bytes,
    // and a file that is not there, which has an error class of its own. The texts are fragments
    // of the expected messages.
    const Case cases[] = {
        {"\"drawing.wmf", "EPictureError", "Nieznany format obrazu"},
        {"\"broken.bmp", "EPictureError", "otworzy"},
        {"\"nothing.bmp", "EPictureFileNotFound", "nothing.bmp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        run(ProgramBuilder().add({Screen, AssignOp, CmdPicture}).literal(c.text));
        EXPECT_EQ(h.errorClass(), c.errorClass);
        EXPECT_NE(h.errorText().find(c.inMessage), std::string::npos) << h.errorText();
        h.finish();
    }
}

TEST_F(PictureRun, PictureIntoASceneFile_CannotBeAssigned)
{
    // The same kind of picture can go onto the scene; it is the numbered scene file as target that
    // is refused, and nothing may be written there.
    dir.write("pic.bmp", ExpectedBmp(3, 2, [](int, int) { return 4; }));
    run(ProgramBuilder().add({Screen, Digit(4), AssignOp, CmdPicture}).literal("\"pic.bmp"));
    EXPECT_EQ(h.errorClass(), "ESyntaxError");
    EXPECT_FALSE(QFile::exists(dir.file("PLAN.S04")));
}

TEST_F(PictureRun, SceneIntoASceneFile_WritesItsCells)
{
    run(ProgramBuilder().add({BuildScene}).number(1005).add({EndOfLine, Screen, Digit(2), AssignOp, Screen}));
    EXPECT_EQ(h.errorClass(), "");
    TSceneRecord stored;
    ASSERT_EQ(ReadSceneFile(dir.fileStd("PLAN.S02"), stored), TSceneFileResult::Ok);
    // The last cell, column 14 and row 9, holds 5000 + 14 + 9 * 15 + 1 = 5150.
    EXPECT_EQ(stored.cell(14, 9), 5150);
    EXPECT_TRUE(SceneState().SceneCache.has(2));
}

TEST_F(PictureRun, LoadBanks_LoadsTheBanksListed)
{
    SceneFixture::InstallBank(
        9, [](int, int, int) { return Palette(2); }, [](int) -> uint8_t { return 255; });
    TTransColorTable none;
    none.fill(NoTransparency);
    SaveBankBitmapFile(TRaster(585, 290, Palette(4)), &none, nullptr, true, ToShortString(dir.file("PLAN.B03")));
    // Bank 3 must be absent before the run, or finding its picture afterwards would prove nothing.
    ASSERT_FALSE(ProgramBanks()[3].Picture);

    run(ProgramBuilder().add({Objects, CmdEqual, Digit(3)}));

    EXPECT_EQ(h.errorClass(), "");
    ASSERT_TRUE(ProgramBanks()[3].Picture);
    EXPECT_EQ(ProgramBanks()[3].Picture->pixel(10, 10), Palette(4));
}

TEST_F(PictureRun, PaintObject_OpensTheEditorOnTheBankItemOrFileWhileTheRunPauses)
{
    // Arguments and the editor call they lead to. The second number in the call is the bank, the
    // third the item: the code 7003 splits into bank 7 and item 3, the digit 5 is a whole bank,
    // and 250 ends as bank 0, like no argument at all.
    const struct {
        std::vector<TIconCode> args;
        std::string call;
    } cases[] = {
        {{Digit(5)}, "OpenPictureEditorOnBank(0, 5, 0, false)"},
        {{}, "OpenPictureEditorOnBank(0, 0, 0, false)"},
        {{Digit(2), Digit(5), Digit(0)}, "OpenPictureEditorOnBank(0, 0, 0, false)"},
        {{7003}, "OpenPictureEditorOnBank(0, 7, 3, false)"},
    };
    for (const auto &c : cases) {
        test::TFakePaintServices paint;
        bool paused = false;
        // The pause is sampled while the fake editor is open, since it has to be over again after
        // the run.
        paint.whileOpen = [this, &paused] { paused = h.host.pauseDown; };
        ProgramBuilder program;
        program.add(PaintObject);
        for (TIconCode code : c.args)
            program.add(code);
        run(program);
        EXPECT_EQ(h.errorClass(), "") << c.call;
        EXPECT_EQ(paint.calls, std::vector<std::string>{c.call});
        EXPECT_TRUE(paused) << c.call;
        EXPECT_FALSE(h.host.pauseDown);
    }
    test::TFakePaintServices paint;
    run(ProgramBuilder().add(PaintObject).literal("\"pics.B04"));
    ASSERT_EQ(paint.calls.size(), 1u);
    EXPECT_NE(paint.calls[0].find("OpenPictureEditorOnFile("), std::string::npos);
    EXPECT_NE(paint.calls[0].find("pics.B04"), std::string::npos) << paint.calls[0];
}

TEST_F(PictureRun, PaintObject_EndsAnUnattendedRunWithItsMessage)
{
    test::TFakePaintServices paint;
    RunFlags().UnattendedMode = true;
    run(ProgramBuilder().add({PaintObject, Digit(5)}));
    RunFlags().UnattendedMode = false;
    EXPECT_EQ(h.errorText(), std::string(GetUiText(2290).view()));
    EXPECT_TRUE(paint.calls.empty());
}

TEST_F(PictureRun, IconFile_IsDrawnThroughItsTransparentPixels)
{
    // A yellow 4 x 4 icon with one fully transparent pixel in its corner. The scene has to show
    // through at (0, 0), the palette colour nearest to yellow stands at (1, 1), and (4, 1) is
    // already outside.
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(qRgb(255, 255, 0));
    icon.setPixel(0, 0, qRgba(0, 0, 0, 0));
    ASSERT_TRUE(icon.save(dir.file("a.ico"), "ICO"));
    run(ProgramBuilder().add({BuildScene}).number(1005).add({EndOfLine, Screen, AssignOp, CmdPicture}).literal(
        "\"a.ico"));
    EXPECT_EQ(h.errorClass(), "");
    EXPECT_EQ(NearestPaletteIndex(scene.background().pixel(0, 0)), BuiltSceneColour(0, 0));
    EXPECT_EQ(scene.background().pixel(1, 1), NearestPalettePixel(qRgb(255, 255, 0)));
    EXPECT_EQ(NearestPaletteIndex(scene.background().pixel(4, 1)), BuiltSceneColour(4, 1));
}

TEST_F(PictureRun, PictureOntoTheScene_KeepsTheBackgroundUnderItsTransparentColour)
{
    // Colours 9 10 11 on top, 12 12 13 below: the bottom-left colour is 12.
    dir.write("pic.bmp", ExpectedBmp(3, 2, [](int x, int y) { return y == 0 ? 9 + x : (x < 2 ? 12 : 13); }));
    struct Case {
        const char *name;
        std::vector<TIconCode> options;
        int hiddenColour; // -1: every pixel drawn
    };
    // A case hides one colour or none. The pen colour digits 1 and 0 make 10, so pixel (1, 0)
    // shows the scene's colour 1 instead of its own.
    const std::vector<Case> cases = {
        {"opaque by default", {}, -1},
        {"transparency 0 is opaque", {CmdTransparent, Digit(0)}, -1},
        {"a number: the bottom-left colour", {CmdTransparent, Digit(5)}, 12},
        {"doubled: pixel (0, 28), the bottom-left here", {CmdTransparent, CmdTransparent}, 12},
        {"a pen colour", {CmdTransparent, TextPaletteColour, Digit(1), Digit(0)}, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder p;
        p.add({BuildScene}).number(1005).add({EndOfLine, Screen, AssignOp, CmdPicture}).literal("\"pic.bmp");
        for (TIconCode w : c.options)
            p.add(w);
        run(p);
        EXPECT_EQ(h.errorClass(), "");
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const int colour = y == 0 ? 9 + x : (x < 2 ? 12 : 13);
                const int expected = colour == c.hiddenColour ? BuiltSceneColour(x, y) : colour;
                EXPECT_EQ(NearestPaletteIndex(scene.background().pixel(x, y)), expected) << x << "," << y;
            }
        h.finish();
    }
}

// Every character 8 pixels wide, lines 16 high.
class FixedMetrics final : public ITextMeasure {
public:
    // Fixed sizes keep the expected pictures independent of the installed fonts: abc is 3 * 8 = 24
    // wide and 16 high.
    int textWidth(const TFontSpec &, const QString &text) const override { return 8 * static_cast<int>(text.size()); }
    int textHeight(const TFontSpec &) const override { return 16; }
    int textAscent(const TFontSpec &) const override { return 12; }
};

// Texts written by picture statements, in the fixed metrics, text colour 14 on background 12.
class PictureTextRun : public PictureRun {
protected:
    PictureTextRun()
    {
        measure_->override = &metrics_;
        InstallOutputFormats();
    }
    ~PictureTextRun() override
    {
        OutputFormatsSlot::install(nullptr);
    }
    static void AddText(ProgramBuilder &p, const char *text)
    {
        // Digits 1 2 give the background colour 12 and 1 4 the text colour 14, the two colours
        // ExpectText accepts inside the text's rectangle.
        p.literal(std::string("\"") + text).add({OTFont, BackPaletteColour, Digit(1), Digit(2), TextPaletteColour,
                                                 Digit(1), Digit(4)});
    }
    // Inside the rectangle only the colours 12 and 14 (14 at least once); elsewhere outside(x, y).
    template <class Outside>
    static void ExpectText(const TRaster &r, const QRect &text, Outside outside)
    {
        int ink = 0;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                const int c = NearestPaletteIndex(r.pixel(x, y));
                if (text.contains(x, y)) {
                    // ASSERT leaves this helper at the first wrong pixel rather than reporting
                    // thousands; the calling test itself goes on.
                    ASSERT_TRUE(c == 12 || c == 14) << x << "," << y;
                    ink += c == 14 ? 1 : 0;
                } else {
                    ASSERT_EQ(c, outside(x, y)) << x << "," << y;
                }
            }
        // A rectangle filled with just the background would pass the loop, so at least one text
        // pixel is asked for.
        EXPECT_GT(ink, 0);
    }
    TRaster loadBmp(const char *name)
    {
        TLoadedPicture loaded;
        // EXPECT, because ASSERT can't be used in a function that returns a value; after a failed
        // load the picture goes back as it stands in loaded.
        EXPECT_EQ(LoadPictureFile(ToShortString(dir.file(name)), loaded), TPictureLoadResult::Ok);
        return loaded.Picture;
    }

private:
    // Declared before measure_ and so destroyed after it: the state held by measure_ points to
    // these metrics.
    FixedMetrics metrics_;
    TCurrent<TTextMeasureState>::Scoped measure_;
};

TEST_F(PictureTextRun, TextIntoANewPictureFile_GrowsToTheTextAndIsSaved)
{
    ProgramBuilder p;
    p.add(CmdPicture).literal("\"t.bmp").add(AssignOp);
    AddText(p, "abc");
    run(p);
    EXPECT_EQ(h.errorClass(), "");
    EXPECT_TRUE(fileBytes("t.bmp").startsWith("BM"));
    const TRaster saved = loadBmp("t.bmp");
    // The new picture is just as large as the text: 3 characters of 8 pixels and one line of 16.
    ASSERT_EQ(saved.width(), 24);
    ASSERT_EQ(saved.height(), 16);
    ExpectText(saved, QRect(0, 0, 24, 16), [](int, int) { return -1; });
}

TEST_F(PictureTextRun, TextIntoAnExistingPicture_DrawsAtTheAreaAndAsksBeforeOverwriting)
{
    struct Case {
        const char *name;
        bool freeze;
        std::vector<TMsgAnswer> answers;
        bool replaced;
    };
    // The answer decides about an existing file, while Freeze at the end of the statement
    // overwrites it with no answer scripted.
    const std::vector<Case> cases = {
        {"declined", false, {TMsgAnswer::No}, false},
        {"confirmed", false, {TMsgAnswer::Yes}, true},
        {"frozen", true, {}, true},
    };
    const QByteArray old = ExpectedBmp(40, 24, [](int, int) { return 3; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("t.bmp", old);
        ScriptedHost host;
        for (TMsgAnswer a : c.answers)
            host.answer(a);
        TScopedHost scoped(host);
        ProgramBuilder p;
        p.add(CmdPicture).literal("\"t.bmp").add({PixelX, Digit(4), PixelY, Digit(2), AssignOp});
        AddText(p, "ab");
        if (c.freeze)
            p.add(Freeze);
        run(p);
        EXPECT_EQ(h.errorClass(), "");
        if (!c.replaced) {
            EXPECT_EQ(fileBytes("t.bmp"), old);
        } else {
            const TRaster saved = loadBmp("t.bmp");
            ASSERT_EQ(saved.width(), 40) << "the picture keeps its size";
            ASSERT_EQ(saved.height(), 24);
            ExpectText(saved, QRect(4, 2, 16, 16), [](int, int) { return 3; });
        }
        h.finish();
    }
}

TEST_F(PictureTextRun, TextIntoABankFile_WritesTheBankPictureAndKeepsItsOtherPixels)
{
    SCOPED_TRACE("a new bank file");
    ProgramBuilder p;
    p.add(BankPicture).number(7).add(AssignOp);
    AddText(p, "ab");
    run(p);
    EXPECT_EQ(h.errorClass(), "");
    TRaster bank;
    ASSERT_EQ(LoadBankFilePicture(ToShortString(dir.file("PLAN.B07")), bank, nullptr, false), 1);
    ExpectText(bank, QRect(0, 0, 16, 16), [](int, int) { return 0; });
    h.finish();

    SCOPED_TRACE("the same bank again, further right");
    ProgramBuilder q;
    // Digits 4 and 0 make x = 40, clear of the first text, which ends at 15. The new text covers
    // 40 to 47.
    q.add(BankPicture).number(7).add({PixelX, Digit(4), Digit(0), PixelY, Digit(0), AssignOp});
    AddText(q, "c");
    q.add(Freeze);
    run(q);
    EXPECT_EQ(h.errorClass(), "");
    TRaster again;
    ASSERT_EQ(LoadBankFilePicture(ToShortString(dir.file("PLAN.B07")), again, nullptr, false), 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(again.pixel(x, y), bank.pixel(x, y)) << "the first text stays";
    // Outside the new text the bank must equal what the first run left, so its old picture has to
    // be kept and drawn on.
    ExpectText(again, QRect(40, 0, 8, 16), [&](int x, int y) { return NearestPaletteIndex(bank.pixel(x, y)); });
}

TEST_F(PictureTextRun, TextIntoASceneFile_CannotBeAssigned)
{
    ProgramBuilder p;
    p.add({Screen, Digit(4), AssignOp});
    AddText(p, "ab");
    run(p);
    EXPECT_EQ(h.errorClass(), "ESyntaxError");
    EXPECT_FALSE(QFile::exists(dir.file("PLAN.S04")));
}

// A run window whose frame has four pictures: top and bottom 625 x 20, left and right 20 x 290,
// each of one colour to begin with.
class BorderHost : public test::TFakeRunHost {
public:
    BorderHost()
    {
        idle = [] { StepLoop(); };
        // Colours 6 to 9 tell the four images apart: top 6, bottom 7, left 8, right 9.
        for (int side = 0; side < 4; ++side)
            images[static_cast<size_t>(side)] =
                side < 2 ? TRaster(625, 20, Palette(6 + side)) : TRaster(20, 290, Palette(6 + side));
    }
    TRaster *BorderImage(int side) override
    {
        // The pointer leads into the host's own array, so drawing changes images directly. A side
        // outside 0 to 3 has no image and gives nullptr.
        return side >= 0 && side < 4 ? &images[static_cast<size_t>(side)] : nullptr;
    }
    void BorderImageChanged(int side) override { changed.push_back(side); }
    std::array<TRaster, 4> images;
    std::vector<int> changed;
};

TEST_F(PictureTextRun, BorderImages_TakeTheSceneGiveItBackAndTakeTexts)
{
    BorderHost border;
    SCOPED_TRACE("the scene into the top image");
    // The numbers 6666, 6667 and 6668 name images 0, 1 and 2. The scene is 585 wide and the top
    // image 625 x 20, so 20 rows of the scene are taken and the last 40 columns keep colour 6.
    run(ProgramBuilder().add({BuildScene}).number(1005).add({EndOfLine, Screen}).number(6666).add(
        {AssignOp, Screen}));
    EXPECT_EQ(h.errorClass(), "");
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 625; ++x)
            ASSERT_EQ(NearestPaletteIndex(border.images[0].pixel(x, y)), x < 585 ? BuiltSceneColour(x, y) : 6)
                << x << "," << y;
    EXPECT_EQ(border.changed, std::vector<int>{0});
    h.finish();

    SCOPED_TRACE("the left image onto the scene");
    // A single pixel of colour 1 marks the place: with the image drawn at (100, 50), its pixel (3,
    // 7) must land on (103, 57).
    border.images[2].setPixel(3, 7, Palette(1));
    run(ProgramBuilder().add({BuildScene}).number(1005).add({EndOfLine, Screen, PixelX}).number(100).add(
        {PixelY, Digit(5), Digit(0), AssignOp, Screen}).number(6668));
    EXPECT_EQ(h.errorClass(), "");
    for (int y = 0; y < 290; ++y)
        for (int x = 0; x < 585; ++x) {
            // The image is 20 x 290, so it covers columns 100 to 119; starting at row 50, its
            // lower 50 rows run past the scene's end and are cut off.
            const bool inside = x >= 100 && x < 120 && y >= 50;
            const int expected = !inside ? BuiltSceneColour(x, y) : (x == 103 && y == 57 ? 1 : 8);
            ASSERT_EQ(NearestPaletteIndex(scene.background().pixel(x, y)), expected) << x << "," << y;
        }
    h.finish();

    SCOPED_TRACE("a text on the bottom image");
    ProgramBuilder p;
    p.add(Screen).number(6667).add(AssignOp);
    AddText(p, "ab");
    run(p);
    EXPECT_EQ(h.errorClass(), "");
    ExpectText(border.images[1], QRect(0, 0, 16, 16), [](int, int) { return 7; });
    // The notices add up to top and bottom; the left image was just read, so side 2 isn't among
    // them.
    EXPECT_EQ(border.changed, (std::vector<int>{0, 1}));
}

TEST_F(PictureTextRun, BorderImages_WithoutAWindow_LeaveEverythingAsItWas)
{
    ProgramBuilder p;
    // Three statements with border images, and no BorderHost to provide them: the scene into 6669,
    // a text into 6667, and 6668 onto the scene. They pass without an error, the run reaches its
    // end and the scene stays as built.
    p.add({BuildScene}).number(1005).add({EndOfLine, Screen}).number(6669).add({AssignOp, Screen, EndOfLine, Screen});
    p.number(6667).add(AssignOp);
    AddText(p, "ab");
    p.add({EndOfLine, Screen, AssignOp, Screen}).number(6668);
    run(p);
    EXPECT_EQ(h.errorClass(), "");
    EXPECT_FALSE(h.running());
    for (int y = 0; y < 290; ++y)
        for (int x = 0; x < 585; ++x)
            ASSERT_EQ(NearestPaletteIndex(scene.background().pixel(x, y)), BuiltSceneColour(x, y)) << x << "," << y;
}

class PictureSkip : public test::NumberArgumentsTest {};

TEST_F(PictureSkip, SkipScreenCommand_PassesBothSidesAndTheirOptions)
{
    load(ProgramBuilder()
             .add({Screen, Screen, Digit(3), AssignOp, CmdLess, CmdEqual, CmdPicture})
             .literal("\":pic.bmp")
             .add({CmdXor, Digit(2), CmdTransparent, CmdTransparent, EndOfLine}));
    NextToken();
    scanMode();
    SkipScreenCommand();
    // Counted from 0, with the literal as one item, EndOfLine stands at place 12. Stopping earlier
    // would leave options to be read as a new statement.
    EXPECT_EQ(RunPos(), 12);
    EXPECT_EQ(TokenState().TokenCode, EndOfLine);
}

TEST_F(PictureSkip, SkipScreenCommand_PassesATextWithItsFontAndTransparency)
{
    InstallOutputFormats();
    load(ProgramBuilder()
             .add({Screen, PixelX, Digit(5), PixelY, Digit(5), AssignOp})
             .literal("\"abc")
             .add({OTFont, TextPaletteColour, Digit(1), Digit(4), CmdTransparent, Digit(5), EndOfLine}));
    NextToken();
    scanMode();
    SkipScreenCommand();
    OutputFormatsSlot::install(nullptr);
    // The literal is item 6, the font options take 7 to 10 and the transparency 11 and 12, so
    // EndOfLine is item 13.
    EXPECT_EQ(RunPos(), 13);
    EXPECT_EQ(TokenState().TokenCode, EndOfLine);
}

} // namespace
} // namespace tamrie
