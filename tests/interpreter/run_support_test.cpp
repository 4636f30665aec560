/*
 * Checks helpers the interpreter uses while it runs a program: reading resource cells and file
 * names, walking the program words, taking repeat counts, trapping errors and drawing the blinking
 * input caret. The fixture gives each test its own document, token, run, error, block and step
 * state, which the helpers reach as the current objects. Tests that walk program words go through
 * Start first, so that the position, the items left and the fetched token agree.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include <string>
#include <utility>
#include <vector>

#include "core/document.h"
#include "core/icon_codes.h"
#include "interpreter/blocks.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/error_trapping.h"
#include "interpreter/input_caret.h"
#include "interpreter/key_state.h"
#include "interpreter/program_walk.h"
#include "interpreter/resource_cells.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "platform/fonts.h"
#include "platform/palette.h"
#include "runtime/text_output_state.h"
#include "support/program_builder.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

constexpr int32_t MaxInt = 2147483647;

class RunSupportTest : public ::testing::Test {
protected:
    TCurrent<TDocument>::Scoped document;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TTokenReaderState>::Scoped reader;
    TCurrent<TRunState>::Scoped run;
    TCurrent<TEvaluationErrors>::Scoped errors;
    TCurrent<TBlockState>::Scoped blocks;
    TCurrent<TStepLoopState>::Scoped steps;

    // The order matters: the program must be installed before its count is read, and the position
    // set before FetchToken loads the word there. With 7 words and pos 2, RunItemsLeft becomes 5.
    void Start(const ProgramBuilder &program, int32_t pos = 0)
    {
        program.install();
        reader->RunPos = pos;
        reader->RunItemsLeft = ProgramBuffer().count - pos;
        FetchToken();
    }
};

TEST_F(RunSupportTest, ParseCellRectangle_ReadsUpToFourNumbersAfterAQuotedName)
{
    struct Case {
        std::string cell;
        bool given;
        TCellRect rect;
    };
    // Runs of blanks and commas separate the numbers, and a fifth number is ignored. A word that
    // is no number, or is too large, still takes its place: "x 20 y" gives 0 for x1 and 20 for y1
    // and leaves x2 at MaxInt. A missing or unclosed quote means no rectangle at all.
    const std::vector<Case> cases = {
        {"\"obraz.bmp\" 10 20", true, {10, 20, MaxInt, MaxInt}},
        {"\"obraz.bmp\" 10,20,30,40", true, {10, 20, 30, 40}},
        {"\"obraz.bmp\",, 10 , 20", true, {10, 20, MaxInt, MaxInt}},
        {"\"obraz.bmp\" x 20 y", true, {0, 20, MaxInt, MaxInt}},
        {"\"obraz.bmp\" 1 2 3 4 5", true, {1, 2, 3, 4}},
        {"\"obraz.bmp\" -5 7", true, {-5, 7, MaxInt, MaxInt}},
        {"\"obraz.bmp\" 99999999999 7", true, {0, 7, MaxInt, MaxInt}},
        {"\"obraz.bmp\"", false, {}},
        {"\"obraz.bmp\"   ", false, {}},
        {"\"bez końca 10 20", false, {}},
        {"obraz.bmp 10 20", false, {}},
        {"", false, {}},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected answer, so a parser that did not write it would
        // fail.
        bool given = !c.given;
        TCellRect rect{1, 1, 1, 1};
        ParseCellRectangle(ShortString(c.cell), given, rect);
        EXPECT_EQ(given, c.given) << c.cell;
        EXPECT_EQ(rect, c.rect) << c.cell;
    }
}

TEST_F(RunSupportTest, ParsePictureRects_SizeIsGivenOnlyWithASecondCorner)
{
    Document().ResourceTable.cell(ColumnPictures, 0) = "\"a.bmp\" 10 20";
    Document().ResourceTable.cell(ColumnPictures, 5) = "\"b.bmp\" 10,20,30,40";
    // Without quotes the numbers are not read as a rectangle, so this row stays undefined although
    // four of them follow the name.
    Document().ResourceTable.cell(ColumnPictures, 199) = "c.bmp 1 2 3 4";
    ParsePictureRects();
    EXPECT_EQ(run->PictureRects[0].x1, 10);
    EXPECT_EQ(run->PictureRects[0].y1, 20);
    EXPECT_EQ(run->PictureRects[0].x2, MaxInt);
    EXPECT_EQ(run->PictureSizeGiven[0], 0);
    EXPECT_EQ(run->PictureRects[5].y2, 40);
    EXPECT_EQ(run->PictureSizeGiven[5], 1);
    EXPECT_EQ(run->PictureRects[199].defined, 0);
    EXPECT_EQ(run->PictureRects[199].x1, 0);
    EXPECT_EQ(run->PictureSizeGiven[199], 0);
}

TEST_F(RunSupportTest, ResolveCellFileName_TransparentQuotedRelativeAndRooted)
{
    Document().ProgramFolder = "C:\\PROGRAMY\\";
    struct Case {
        std::string cell;
        bool transparent;
        std::string path;
    };
    // A leading colon sets transparent and is dropped. A quoted name ends at the next quote, or at
    // the cell's end if there is none, and what follows is ignored. Names that begin with a
    // backslash or a drive letter stay as they are; the others are put after ProgramFolder.
    const std::vector<Case> cases = {
        {"obraz.bmp", false, "C:\\PROGRAMY\\obraz.bmp"},
        {":\"moje obrazy\\kot.bmp\" 1 2", true, "C:\\PROGRAMY\\moje obrazy\\kot.bmp"},
        {"\"pies.bmp", false, "C:\\PROGRAMY\\pies.bmp"},
        {"\\inne\\x.bmp", false, "\\inne\\x.bmp"},
        {"d:\\x.bmp", false, "d:\\x.bmp"},
        {":D:x.bmp", true, "D:x.bmp"},
    };
    for (const Case &c : cases) {
        const ShortString cell(c.cell);
        bool transparent = !c.transparent;
        ShortString path = "old";
        ResolveCellFileName(&cell, transparent, path);
        EXPECT_EQ(transparent, c.transparent) << c.cell;
        EXPECT_EQ(path.str(), c.path) << c.cell;
    }
    bool transparent = true;
    ShortString path = "old";
    // A null cell clears both outputs: the path becomes empty, not the bare program folder.
    ResolveCellFileName(nullptr, transparent, path);
    EXPECT_FALSE(transparent);
    EXPECT_TRUE(path.empty());
}

TEST_F(RunSupportTest, ResolveCellFileName_TemporaryFolderAndNewTemporaryFiles)
{
    test::TempDir temp;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    const std::string folder = temp.pathStd() + "/";

    // A name after a question mark and a backslash lies in the temporary folder; nothing is
    // made there.
    const ShortString inFolder(":?\\kot.bmp");
    bool transparent = false;
    ShortString path;
    ResolveCellFileName(&inFolder, transparent, path);
    EXPECT_TRUE(transparent);
    EXPECT_EQ(path.str(), folder + "kot.bmp");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder + "kot.bmp")));

    // A name ending in them is a new, empty file whose name begins with the rest.
    const ShortString newFile("\"rys?\\\"");
    ResolveCellFileName(&newFile, transparent, path);
    EXPECT_FALSE(transparent);
    const QFileInfo made(QString::fromStdString(path.str()));
    EXPECT_TRUE(made.exists());
    EXPECT_EQ(made.size(), 0);
    EXPECT_EQ(made.absolutePath().toStdString() + "/", folder);
    EXPECT_TRUE(made.fileName().startsWith("rys"));

    // The same cell resolved twice must give two names, since each call makes a file of its own.
    ShortString second;
    ResolveCellFileName(&newFile, transparent, second);
    EXPECT_NE(second.str(), path.str());

    // The environment outlives this test, so the old value goes back, or the variable is removed
    // if it was not set. The checks above are EXPECTs, which carry on after a failure; a failed
    // ASSERT would return before this point.
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
}

TEST_F(RunSupportTest, IdentifyBankFile_TellsBankExtensionsAndNumbers)
{
    Document().ProgramFolder = "C:\\PROG\\";
    Document().ProgramName = "gra";
    struct Case {
        std::string path;
        int result;
        int32_t bank;
        std::string base;
    };
    // With the letter b the two digits are the bank itself, and with c 100 is added, so .c12 is
    // bank 112. Case does not matter, and the base comes back in capitals; gra.v1.b01 loses both
    // extensions. Three digits still give result 0, but with bank -1. One digit, another letter or
    // a dot in a folder name gives result 2.
    const std::vector<Case> cases = {
        {"C:\\inne\\obraz.b05", 0, 5, "C:\\INNE\\OBRAZ"},
        {"C:\\inne\\obraz.c12", 0, 112, "C:\\INNE\\OBRAZ"},
        {"x.B99", 0, 99, "X"},
        {"gra.v1.b01", 0, 1, "GRA"},
        {"c:/prog/gra.b07", 0, 7, "C:/PROG/GRA"}, // bank 7 of the program has no file here
        {"x.b123", 0, -1, "X"},
        {"x.bmp", 2, -5, ""},
        {"x.BX1", 2, -5, ""},
        {"x.b1", 2, -5, ""},
        {"x.d05", 2, -5, ""},
        {"bez_rozszerzenia", 2, -5, ""},
        {"folder.b05\\plik", 2, -5, ""},
    };
    for (const Case &c : cases) {
        ShortString base = "";
        // No case expects -5 as a real bank, so finding it again shows that result 2 leaves the
        // bank untouched.
        int32_t bank = -5;
        EXPECT_EQ(IdentifyBankFile(ShortString(c.path), base, 255, bank), c.result) << c.path;
        EXPECT_EQ(bank, c.bank) << c.path;
        if (c.result != 2) {
            EXPECT_EQ(base.str(), c.base) << c.path;
        }
    }
}

TEST_F(RunSupportTest, PopRepeatCount_TakesAPendingSingleStatementRepeat)
{
    EXPECT_EQ(PopRepeatCount(), 1);
    blocks->RepeatDepth = 2;
    // With a depth of 2 the innermost repeat sits at index 1. State 1 leaves it alone; state 2
    // takes the 7, lowers the depth to 1 and clears the state, so the same repeat is not taken
    // twice.
    blocks->RepeatCount[1] = 7;
    steps->StatementRepeatState = 1;
    EXPECT_EQ(PopRepeatCount(), 1);
    EXPECT_EQ(blocks->RepeatDepth, 2);
    steps->StatementRepeatState = 2;
    EXPECT_EQ(PopRepeatCount(), 7);
    EXPECT_EQ(blocks->RepeatDepth, 1);
    EXPECT_EQ(steps->StatementRepeatState, 0);
}

TEST_F(RunSupportTest, CountItemsToNextLabel_StopsAtLabelEndOrRunBlock)
{
    Start(ProgramBuilder().add({TamriesDirection, EndOfLine, TamriesDirection, HelperHeader, Digit(1), EndOfLine,
                                TamriesDirection}));
    // The label is word 3: three words lie before it from 0 and none from 3 itself, while from 4
    // the three words up to the program's end are counted. The flag limits the count to
    // RunRangeEnd, turning 3 into 2, and a start at 7, past the last word, gives 0.
    EXPECT_EQ(CountItemsToNextLabel(0, false), 3);
    EXPECT_EQ(CountItemsToNextLabel(3, false), 0);
    EXPECT_EQ(CountItemsToNextLabel(4, false), 3);
    reader->RunRangeEnd = 2;
    EXPECT_EQ(CountItemsToNextLabel(0, true), 2);
    EXPECT_EQ(CountItemsToNextLabel(0, false), 3);
    EXPECT_EQ(CountItemsToNextLabel(7, false), 0);
}

TEST_F(RunSupportTest, IsHelperLabelInRange_LooksUpToTheRunBlocksEnd)
{
    Start(ProgramBuilder().add({TamriesDirection, EndOfLine, TamriesDirection, HelperHeader, Digit(1)}));
    reader->RunRangeEnd = 2;
    EXPECT_FALSE(IsHelperLabelInRange());
    // The header is word 3, so an end of 3 includes it and an end of 2 does not. An end of 100
    // lies beyond the five words, and the header is still found.
    reader->RunRangeEnd = 3;
    EXPECT_TRUE(IsHelperLabelInRange());
    reader->RunRangeEnd = 100;
    EXPECT_TRUE(IsHelperLabelInRange());
    Start(ProgramBuilder().add({TamriesDirection}));
    EXPECT_FALSE(IsHelperLabelInRange());
}

TEST_F(RunSupportTest, SkipLineEnds_PassesLineBreaksAndEmptyLiterals)
{
    Start(ProgramBuilder().add({EndOfLine, LineSplit}).literal("").add({EndOfLine, TamriesDirection}));
    SkipLineEnds();
    // The empty literal is one word, so four of the five words are passed. The token has to match
    // the new position too, or the next reader would act on the old one.
    EXPECT_EQ(reader->RunPos, 4);
    EXPECT_EQ(reader->RunItemsLeft, 1);
    EXPECT_EQ(tokens->TokenCode, TamriesDirection);
    // Never past the items that are left.
    Start(ProgramBuilder().add({EndOfLine, EndOfLine, TamriesDirection}));
    reader->RunItemsLeft = 1;
    SkipLineEnds();
    EXPECT_EQ(reader->RunPos, 1);
    EXPECT_EQ(reader->RunItemsLeft, 0);
}

TEST_F(RunSupportTest, AcceptNotEqualPair_StaysOnALoneLessThan)
{
    Start(ProgramBuilder().add({CmdLess, CmdGreater, Digit(1)}));
    EXPECT_TRUE(AcceptNotEqualPair());
    EXPECT_EQ(reader->RunPos, 2);
    Start(ProgramBuilder().add({CmdLess, CmdEqual, Digit(1)}));
    // When no greater-than follows, the position, the items left and the token must all be as
    // before, so that the caller can still read the lone less-than.
    EXPECT_FALSE(AcceptNotEqualPair());
    EXPECT_EQ(reader->RunPos, 0);
    EXPECT_EQ(reader->RunItemsLeft, 3);
    EXPECT_EQ(tokens->TokenCode, CmdLess);
    Start(ProgramBuilder().add({CmdEqual}));
    EXPECT_FALSE(AcceptNotEqualPair());
    EXPECT_EQ(reader->RunPos, 0);
}

TEST_F(RunSupportTest, MapEventKind_NumbersTheMouseButtons)
{
    struct Case {
        int32_t vk;
        int32_t kind;
    };
    // A mouse button keeps its code and has its number times 16777216 (2 to the 24th) added: code
    // 4 is button 2 and gives 33554436. Code 3 gets no number. Of a larger code the low 16 bits
    // remain, so 0x12345 becomes 0x2345.
    const std::vector<Case> cases = {
        {1, 1 + 16777216},     {4, 4 + 2 * 16777216}, {2, 2 + 3 * 16777216}, {5, 5 + 4 * 16777216},
        {6, 6 + 5 * 16777216}, {7, 7 + 6 * 16777216}, {8, 8 + 7 * 16777216}, {3, 3},
        {65, 65},              {0x12345, 0x2345},     {0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MapEventKind(c.vk), c.kind) << c.vk;
}

TEST_F(RunSupportTest, ErrorTrapping_RecordsRunTimeErrorsButNotSyntaxCodes)
{
    // The argument runs opposite to the flag: 0 turns trapping on, while 1, and 5 further down,
    // leave errors to be thrown.
    SetErrorTrappingTo(1);
    EXPECT_EQ(run->ErrorTrapping, 0);
    errors->ProgramErrorCode = 6;
    EXPECT_TRUE(StopsOnError());
    EXPECT_THROW(RaiseOrRecordRuntimeError(-3), ESyntaxError);

    SetErrorTrappingTo(0);
    EXPECT_EQ(run->ErrorTrapping, 1);
    EXPECT_FALSE(StopsOnError());
    errors->ProgramErrorCode = 4;
    EXPECT_TRUE(StopsOnError());
    // StopsOnError has just answered yes for code 4, yet this error is recorded and not thrown, so
    // the outcome does not hang on the code left from before.
    RaiseOrRecordRuntimeError(-3);
    EXPECT_EQ(errors->TrappedErrorNumber, -3);
    RaiseOrRecordRuntimeErrorMsg(-106, EFileCreateError("a.txt"));
    EXPECT_EQ(errors->TrappedErrorNumber, -106);

    SetErrorTrappingTo(5);
    EXPECT_THROW(RaiseOrRecordRuntimeErrorMsg(-106, EFileCreateError("a.txt")), EFileCreateError);
}

TEST_F(RunSupportTest, InputCaret_BlinksEveryIntervalFromWhereItWasSet)
{
    steps->RunClock = 1000;
    // Set at clock 1000 with an interval of 500, the caret starts lit and flips at 1500 and again
    // at 2000; 1499 and 1999 are one too early.
    SetInputCaret(500);
    EXPECT_EQ(run->OutputCursor.CaretActive, 1);
    EXPECT_EQ(run->OutputCursor.CaretPhase, 1);
    EXPECT_FALSE(AdvanceInputCaret(1499));
    EXPECT_TRUE(AdvanceInputCaret(1500));
    EXPECT_EQ(run->OutputCursor.CaretPhase, 0);
    EXPECT_FALSE(AdvanceInputCaret(1999));
    EXPECT_TRUE(AdvanceInputCaret(2000));
    EXPECT_EQ(run->OutputCursor.CaretPhase, 1);
    // 1000 plus this interval does not fit in 32 bits; a due time that wrapped round to a negative
    // number would flip the caret at once.
    SetInputCaret(MaxInt);
    EXPECT_FALSE(AdvanceInputCaret(MaxInt));
    SetInputCaret(0);
    EXPECT_EQ(run->OutputCursor.CaretActive, 0);
    EXPECT_EQ(run->OutputCursor.CaretPhase, 0);
}

TEST_F(RunSupportTest, DrawInputCaret_ALineInTheCaretsFontWhileThePhaseIsOn)
{
    TCurrent<TTextOutputState>::Scoped text;
    TCurrent<TRunSceneState>::Scoped scene;
    TOutputCursor &cursor = run->OutputCursor;
    cursor.X = 5;
    cursor.Y = 3;
    // The lit pixels of column x, top to bottom.
    auto lit = [](const TRaster &canvas, int x, QRgb colour) {
        // The alpha byte is set to full before comparing, so a pixel has to be opaque to count as
        // lit.
        std::vector<int> ys;
        for (int y = 0; y < canvas.height(); ++y)
            if (canvas.pixel(x, y) == (colour | 0xFF000000u))
                ys.push_back(y);
        return ys;
    };
    auto range = [](int from, int to) {
        std::vector<int> ys;
        for (int y = from; y <= to; ++y)
            ys.push_back(y);
        return ys;
    };

    // Without a font of its own or a font statement: white, as high as the default font.
    const int h = PointsToPixels(8);
    const QRgb white = ColorWordToPixel(PaletteIndexWord(15));
    steps->RunClock = 100;
    SetInputCaret(500);
    TRaster canvas(40, 40, 0);
    DrawInputCaret(canvas);
    // Both ends are drawn, so the line covers h + 1 pixels, while the dirty rectangle's right and
    // bottom edges lie one past the last pixel.
    EXPECT_EQ(lit(canvas, 5, white), range(3, 3 + h));
    const TDirtyRect &dirty = RunSceneState().DirtyRect;
    EXPECT_EQ(dirty.left, 5);
    EXPECT_EQ(dirty.right, 6);
    EXPECT_EQ(dirty.top, 3);
    EXPECT_EQ(dirty.bottom, 3 + h + 1);

    // Its own font and colour.
    TFontSpec own;
    // The sign is dropped when the caret is measured: -20 gives a height of 20, hence rows 3 to
    // 23.
    own.height = -20;
    cursor.CaretFont = own;
    cursor.CaretFontColour = PaletteIndexWord(12);
    cursor.UsesOwnFont = 1;
    const QRgb red = ColorWordToPixel(PaletteIndexWord(12));
    canvas.fill(0);
    DrawInputCaret(canvas);
    EXPECT_EQ(lit(canvas, 5, red), range(3, 23));
    EXPECT_EQ(InputCaretFontHeight(), 20);

    // Blinking flips the phase first: once the interval has passed the caret is off.
    canvas.fill(0);
    // The caret was set at clock 100 with an interval of 500, so 600 is the first moment a flip is
    // due.
    steps->RunClock = 600;
    BlinkInputCaret(canvas);
    EXPECT_EQ(cursor.CaretPhase, 0);
    EXPECT_TRUE(lit(canvas, 5, red).empty());

    // A cursor outside the picture draws what lies inside, and never past its edges.
    cursor.CaretPhase = 1;
    // Columns -1 and 40 lie just outside the 40 pixel wide canvas, and at a y of MaxInt adding the
    // caret's height would overflow.
    for (auto [x, y] : {std::pair{-1, 3}, std::pair{40, 3}, std::pair{5, -10}, std::pair{5, MaxInt}}) {
        cursor.X = x;
        cursor.Y = y;
        canvas.fill(0);
        DrawInputCaret(canvas);
    }
    EXPECT_EQ(lit(canvas, 5, red), std::vector<int>{});
    cursor.X = 5;
    cursor.Y = -10;
    DrawInputCaret(canvas);
    // The line runs from -10 to -10 + 20 = 10, so rows 0 to 10 are what remains inside the canvas.
    EXPECT_EQ(lit(canvas, 5, red), range(0, 10));
}

} // namespace
} // namespace tamrie
