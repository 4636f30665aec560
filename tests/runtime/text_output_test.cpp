/*
 * Checks text output down to single pixels: outputs run from whole programs, styled text, item
 * fonts, old value formats and the contents of data files. A measure with fixed character sizes
 * replaces real fonts, so the place of each line can be worked out by hand. Program tests run on a
 * prepared scene through TRunHarness and then inspect the picture, the cursor and the error text.
 * Other tests call the drawing or formatting functions directly, with a run started first where
 * those functions need its state. The scene, output defaults and document are reached through
 * shared state, so fixtures set them up, and the scene is replaced after the run has started.
 */
#include "runtime/text_output.h"

#include <cstring>
#include <string>
#include <vector>

#include <QFile>
#include <gtest/gtest.h>

#include "core/document.h"
#include "interpreter/file_commands.h"
#include "language/evaluation_errors.h"
#include "platform/codepage.h"
#include "runtime/data_files.h"
#include "runtime/drawing_file_text.h"
#include "support/temp_dir.h"

#include "core/settings.h"
#include "interpreter/step_loop.h"
#include "interpreter/output_argument.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/styled_text.h"
#include "platform/fonts.h"
#include "platform/locale_settings.h"
#include "platform/palette.h"
#include "runtime/drawing_shapes.h"
#include "runtime/text_output_formats.h"
#include "support/run_harness.h"
#include "support/scene_fixture.h"

namespace tamrie {
namespace {

using test::TRunHarness;

// Every character 8 pixels wide, lines 16 high.
class FixedMetrics final : public ITextMeasure {
public:
    int textWidth(const TFontSpec &, const QString &text) const override { return 8 * static_cast<int>(text.size()); }
    int textHeight(const TFontSpec &) const override { return 16; }
    int textAscent(const TFontSpec &) const override { return 12; }
};

// The font arguments of an opaque output in text colour 14 on background 12.
const std::vector<TIconCode> ColouredFont = {OTFont, BackPaletteColour, Digit(1), Digit(2), TextPaletteColour, Digit(1),
                                             Digit(4)};

// One part of a program: the literal, if there is one, comes first and its icons follow. With an
// empty text the icons stand alone, as a font statement or a shape does.
struct Piece {
    std::string text;                 // a text literal (without its quote), or empty for plain icons
    std::vector<TIconCode> icons;
};

// Runs a program made of pieces and keeps what it leaves behind: the scene is returned, while the
// error and the cursor stay in members until the next Run overwrites them.
class TextOutputRun : public ::testing::Test {
protected:
    TextOutputRun()
    {
        measure_->override = &metrics_;
        InstallOutputFormats();
    }
    // The slot is not scoped as the measure is, so it has to be emptied by hand for whatever runs
    // next.
    ~TextOutputRun() override
    {
        OutputFormatsSlot::install(nullptr);
    }

    // Without a start picture the scene is black, palette colour 0. Each call has its own harness,
    // so two calls in one test share no run, which lets a test compare the pictures of different
    // programs.
    TRaster Run(const std::vector<Piece> &pieces, const TRaster *start = nullptr)
    {
        ProgramBuilder program;
        for (const Piece &p : pieces) {
            if (!p.text.empty())
                program.literal("\"" + p.text);
            for (TIconCode c : p.icons)
                program.add(c);
        }
        TRunHarness h;
        h.start(program);
        // Set after start and before run, so that the program draws on this picture.
        RunSceneState().SceneBackground = start ? *start : TRaster(SceneWidth, SceneHeight, PalettePixel(0));
        h.run();
        // Stays empty when the run had no error, so tests compare it with an empty text. Otherwise
        // it holds the class, the message and the position, which makes a failed comparison
        // readable.
        error = h.errorClass();
        if (!error.empty())
            error += " " + h.errorText() + " at " + std::to_string(h.errorPos());
        cursorX = RunState().OutputCursor.X;
        cursorY = RunState().OutputCursor.Y;
        // Copied while the harness still exists, since the run ends with this function.
        TRaster scene = RunSceneState().SceneBackground;
        return scene;
    }

    std::string error;
    int32_t cursorX = 0, cursorY = 0;

private:
    // Declared before measure_, so it is destroyed after it, and the pointer in override stays
    // valid as long as the scoped state lives.
    FixedMetrics metrics_;
    TCurrent<TTextMeasureState>::Scoped measure_;
};

bool Is(const TRaster &r, int x, int y, int palette) { return SameColour(r.pixel(x, y), PalettePixel(palette)); }

// Inside each rectangle only the background 12 and the text colour 14 appear (the text colour
// at least once where inked is set); outside them the scene is black.
void ExpectLines(const TRaster &scene, const std::vector<QRect> &lines, const std::vector<bool> &inked)
{
    for (int y = 0; y < scene.height(); ++y)
        for (int x = 0; x < scene.width(); ++x) {
            bool inside = false;
            for (const QRect &r : lines)
                inside = inside || r.contains(x, y);
            if (!inside) {
                // A failed ASSERT leaves only this function, so one wrong pixel is reported
                // instead of thousands, and the calling test goes on.
                ASSERT_TRUE(Is(scene, x, y, 0)) << "outside the lines at (" << x << ", " << y << ")";
            } else {
                ASSERT_TRUE(Is(scene, x, y, 12) || Is(scene, x, y, 14)) << "(" << x << ", " << y << ")";
            }
        }
    for (size_t i = 0; i < lines.size(); ++i) {
        int ink = 0, back = 0;
        // QRect's bottom and right are the last row and column inside it, hence the inclusive
        // comparisons.
        for (int y = lines[i].top(); y <= lines[i].bottom(); ++y)
            for (int x = lines[i].left(); x <= lines[i].right(); ++x)
                if (Is(scene, x, y, 14))
                    ++ink;
                else
                    ++back;
        // Needed beside the colour check above, which a line filled entirely with text colour
        // would also pass.
        EXPECT_GT(back, 0) << "line " << i << " has its background";
        if (inked[i]) {
            EXPECT_GT(ink, 0) << "line " << i << " has its text";
        }
    }
}

TEST_F(TextOutputRun, OpaqueText_FillsItsCellWithTheBackgroundColour)
{
    // Four spaces of 8 pixels cover columns 100 to 131, and one line covers rows 50 to 65. Spaces
    // have no ink, so the whole picture can be compared exactly, whatever the font draws.
    TRaster expected(SceneWidth, SceneHeight, PalettePixel(0));
    for (int y = 50; y < 66; ++y)
        for (int x = 100; x < 132; ++x)
            expected.setPixel(x, y, PalettePixel(12));
    std::vector<TIconCode> icons = PixelPoint(100, 50);
    icons.insert(icons.end(), ColouredFont.begin(), ColouredFont.end());
    EXPECT_TRUE(Run({{"    ", icons}}) == expected);
    EXPECT_EQ(error, "");
    EXPECT_EQ(cursorX, 132) << "the cursor follows the output";
    EXPECT_EQ(cursorY, 50);
}

TEST_F(TextOutputRun, FontStatement_GivesLaterOutputsItsBackground)
{
    // The font statement ends with its own EndOfLine and the output after it names no colours, so
    // the 9 can only come from the defaults. Two spaces at (10, 10) fill columns and rows 10 to
    // 25; 26 is the first pixel outside.
    const TRaster scene = Run({{"", {OTFont, BackPaletteColour, Digit(9), EndOfLine}}, {"  ", PixelPoint(10, 10)}});
    EXPECT_TRUE(Is(scene, 10, 10, 9));
    EXPECT_TRUE(Is(scene, 25, 25, 9));
    EXPECT_TRUE(Is(scene, 26, 10, 0));
    EXPECT_TRUE(Is(scene, 10, 26, 0));
}

// The style size and the font size are separate values. A statement with only a colour leaves 39
// in the style, the width of an item cell, beside a font of size 10. Giving 20 sets both.
TEST_F(TextOutputRun, FontStatement_KeepsItemsInTheirCellsUnlessItGivesASize)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> font;
        int16_t size;
        int fontSize;
    };
    const std::vector<Case> cases = {
        {"a colour only", {OTFont, BackPaletteColour, Digit(9)}, 39, 10},
        {"a size", {OTFont, BackPaletteColour, Digit(9), CommaSeparator, Digit(2), Digit(0)}, 20, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h;
        ProgramBuilder p;
        for (const TIconCode code : c.font)
            p.add(code);
        h.start(p);
        h.run(100);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_EQ(TextOutputState().OutputStyleDefaults.size, c.size);
        EXPECT_EQ(TextOutputState().DefaultOutputFont.spec.size, c.fontSize);
    }
}

TEST_F(TextOutputRun, LongTexts_WrapAfterTheLastSpaceOrAtTheRightEdge)
{
    // The first text would end at 520 + 72 = 592, past the right edge. It breaks after its space,
    // so the first line keeps 5 characters, or 40 pixels. The second has no space: three letters
    // end at 584, a fourth would reach 592, so it is cut there and 7 letters follow. Continued
    // lines start at column 0, not at the x of the output.
    struct Case {
        const char *text;
        int x;
        std::vector<QRect> lines;
    };
    const std::vector<Case> cases = {
        {"aaaa bbbb", 520, {QRect(520, 50, 40, 16), QRect(0, 66, 32, 16)}},
        {"abcdefghij", 560, {QRect(560, 50, 24, 16), QRect(0, 66, 56, 16)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<TIconCode> icons = PixelPoint(c.x, 50);
        icons.insert(icons.end(), ColouredFont.begin(), ColouredFont.end());
        ExpectLines(Run({{c.text, icons}}), c.lines, {true, true});
        EXPECT_EQ(error, "");
        EXPECT_EQ(cursorY, 66);
    }
}

TEST_F(TextOutputRun, SecondOutputIntoALayer_RestoresTheSceneUnderTheFirst)
{
    // An uneven pattern shows up a restore that is shifted or that fills with one colour. The
    // remainder by 15 keeps to colours 0 to 14, so the text colour 15 does not occur in it.
    TRaster start(SceneWidth, SceneHeight);
    for (int y = 0; y < SceneHeight; ++y)
        for (int x = 0; x < SceneWidth; ++x)
            start.setPixel(x, y, PalettePixel((x / 3 + y / 4) % 15));
    auto output = [](const std::string &text) {
        std::vector<TIconCode> icons = PixelPoint(100, 50);
        icons.insert(icons.end(), {OTFont, TextPaletteColour, Digit(1), Digit(5), CmdTransparent, Digit(5)});
        return Piece{text, icons};
    };
    const TRaster first = Run({output("WWWWWWWW")}, &start);
    // Without this check the comparison below would also pass if nothing were drawn at all.
    EXPECT_FALSE(first == start) << "the first text is drawn";
    const TRaster both = Run({output("WWWWWWWW"), output("ii")}, &start);
    const TRaster secondOnly = Run({output("ii")}, &start);
    EXPECT_TRUE(both == secondOnly) << "only the second text remains";
}

TEST_F(TextOutputRun, OutputBelowTheLastLine_ScrollsTheSceneUp)
{
    // The line does not fit at 280, so the scene moves up by one line height of 16 and the text
    // lands at 264. The dot drawn first at row 200 shows the move by turning up at 184.
    std::vector<TIconCode> icons = PixelPoint(0, 280);
    icons.insert(icons.end(), ColouredFont.begin(), ColouredFont.end());
    std::vector<TIconCode> dot = {ShapePoint, TextPaletteColour, Digit(1), Digit(5)};
    for (TIconCode c : PixelPoint(10, 200))
        dot.push_back(c);
    const TRaster scene = Run({{"", dot}, {"a", icons}});
    EXPECT_EQ(error, "");
    EXPECT_TRUE(Is(scene, 10, 184, 15)) << "moved up by one line";
    EXPECT_TRUE(Is(scene, 10, 200, 0));
    // Row 285 lies below the text, which takes rows 264 to 279, so it belongs to the strip that
    // the scroll uncovered.
    for (int x = 0; x < SceneWidth; ++x)
        ASSERT_TRUE(Is(scene, x, 285, 0)) << "the freed strip is black";
    EXPECT_TRUE(Is(scene, 7, 264, 12) || Is(scene, 7, 264, 14)) << "the text sits on the last line";
    EXPECT_EQ(cursorY, 264);
}

// Calls the drawing functions without running a program. The style has background 12 and the
// bitmap is black, so the filled columns show where a text was placed.
class StyledText : public ::testing::Test {
protected:
    StyledText()
    {
        // The scoped states are members and exist before this body runs, so these settings go into
        // them.
        measure_->override = &metrics_;
        TextOutputState().OutputTransparency = -1;
        style.background = PaletteIndexWord(12);
    }
    FixedMetrics metrics_;
    TCurrent<TTextMeasureState>::Scoped measure_;
    TCurrent<TTextOutputState>::Scoped state_;
    TCurrent<TSettings>::Scoped settings_;
    TOutputStyle style;
    TRaster bitmap{200, 40, PalettePixel(0)};
};

// The columns of row 5 filled with the background.
std::pair<int, int> Filled(const TRaster &r)
{
    // Both stay -1 when the row is black throughout. Only the outermost coloured columns are kept,
    // so a gap between them would go unseen.
    int first = -1, last = -1;
    for (int x = 0; x < r.width(); ++x)
        if (!SameColour(r.pixel(x, 5), PalettePixel(0))) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

TEST_F(StyledText, Alignment_PlacesTheTextAgainstTheAnchorOrTheBox)
{
    // The text is 32 pixels wide, x is 10 and the limit is 100. Unaligned it fills 10 to 41.
    // Alignment 2 in the box ends it at 99, so it starts at 68; alignment 1 centres it, with (90 -
    // 32) / 2 = 29 added to 10, giving 39. Alignment 2 without the box ends it just before x, from
    // -22 to 9.
    struct Case {
        uint8_t alignment;
        bool alignToBox;
        int first, last, endX;
    };
    for (const Case c : {Case{0, false, 10, 41, 42}, Case{2, true, 68, 99, 42}, Case{1, true, 39, 70, 42},
                         Case{2, false, -22, 9, 42}}) {
        SCOPED_TRACE(testing::Message() << int(c.alignment) << " " << c.alignToBox);
        bitmap.fill(PalettePixel(0));
        style.alignment = c.alignment;
        int32_t x = 10, y = 0;
        DrawStyledText(bitmap, "    ", x, c.alignToBox, false, false, -1, style, 100, 30, y);
        const auto [first, last] = Filled(bitmap);
        // Columns left of the bitmap cannot be seen, so a start of -22 shows as 0.
        EXPECT_EQ(first, std::max(c.first, 0));
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(x, c.endX) << "the end counts from the x given";
        EXPECT_EQ(y, 16) << "the next line";
    }
}

TEST_F(StyledText, TextWiderThanTheBox_IsClippedOnlyWhenAlignedToIt)
{
    for (bool alignToBox : {false, true}) {
        SCOPED_TRACE(alignToBox);
        bitmap.fill(PalettePixel(0));
        int32_t x = 0, y = 0;
        // Ten spaces are 80 pixels wide against a limit of 50. Unaligned, the fill runs on to
        // column 79, yet x still comes back as 50 in both cases.
        DrawStyledText(bitmap, "          ", x, alignToBox, false, false, -1, style, 50, 30, y);
        EXPECT_EQ(Filled(bitmap).second, alignToBox ? 49 : 79);
        EXPECT_EQ(x, 50);
    }
}

TEST_F(StyledText, GrowBitmap_MakesRoomForTheText)
{
    // Too small in both directions. The text needs 5 + 3 * 8 = 29 columns and 2 + 16 = 18 rows,
    // and the bitmap grows to exactly that.
    TRaster small(20, 10, PalettePixel(0));
    int32_t x = 5, y = 2;
    DrawStyledText(small, "abc", x, false, true, false, -1, style, NoOutputLimit, NoOutputLimit, y);
    EXPECT_EQ(small.width(), 29);
    EXPECT_EQ(small.height(), 18);
}

TEST_F(StyledText, ExpandTabs_UsesTheSettingAndCuts)
{
    std::string text = "a\tb";
    // A tab becomes a fixed number of spaces, whatever its column: a, three spaces, b.
    Settings().SpacesInTab = 3;
    ExpandTabs(text, 255);
    EXPECT_EQ(text, "a   b");
    text = "a\tb";
    // With -1 the tab stays as it is, and only the cut to 2 characters takes effect.
    Settings().SpacesInTab = -1;
    ExpandTabs(text, 2);
    EXPECT_EQ(text, "a\t");
}

TEST(PackedInts, AppendAndReadRoundTripHighByteFirst)
{
    std::string text;
    // Each number takes four bytes. 1001 is hexadecimal 3E9, so the bytes are 00, 00, 03 and E9,
    // and the last two are checked below.
    AppendPackedInt(text, 255, 1001);
    AppendPackedInt(text, 255, -2);
    ASSERT_EQ(text.size(), 8u);
    EXPECT_EQ(static_cast<uint8_t>(text[2]), 0x03);
    EXPECT_EQ(static_cast<uint8_t>(text[3]), 0xE9);
    // Numbers are counted from 1. Index 0 and an index behind the last number both read as 0, not
    // as an error.
    EXPECT_EQ(ReadPackedInt(text, 1), 1001);
    EXPECT_EQ(ReadPackedInt(text, 2), -2);
    EXPECT_EQ(ReadPackedInt(text, 0), 0);
    EXPECT_EQ(ReadPackedInt(text, 3), 0) << "past the text";
    // 8 bytes and 4 more would exceed the limit of 10, so nothing is appended, not even the part
    // that would fit.
    AppendPackedInt(text, 10, 5);
    EXPECT_EQ(text.size(), 8u) << "no room left";
    EXPECT_EQ(CharPosOrEnd("abc", 'b'), 2);
    // A missing character gives the length plus one, here 3 + 1.
    EXPECT_EQ(CharPosOrEnd("abc", 'x'), 4);
}

// Kind 0 moves the last digits behind a comma: 12345 with 2 gives 123,45, and 5 is padded to 0,05.
// Kind 1 takes milliseconds: 3723000 is 1 hour, 2 minutes and 3 seconds, and without an hour field
// the minutes become 62. Kind 2 counts days, 45000 being 15.03.2023. Kind 3 writes blanks, the
// width times the number in the text, so 4 and 2 give eight.
TEST(OldValueFormats, FormatNumbersTimesDatesAndBlanks)
{
    struct Case {
        uint8_t kind;
        double value;
        int32_t width;
        std::string text;
        std::string expected;
        uint8_t kindAfter;
    };
    // The literal is split because b, c and d are hexadecimal digits and would otherwise be read
    // as part of the escape before them. The explicit length matters where a field holds a zero
    // byte, which would end the text early.
    const std::string hms = std::string("b\x01" "c\x01" "d\x01", 6);
    const std::vector<Case> cases = {
        {0, 12345, 0, "2", "123,45", 0},
        {0, 12345, 5, "", "12345", 0},
        {0, 42, 5, "", "   42", 0},
        {0, -7.9, 0, "", "-7", 0},
        {0, 5, 0, "2", "0,05", 0},
        {1, 3723000, 0, "", " 1:02:03", 1},
        {1, 3723000, 0, hms, "01:02:03", 1},
        {1, 3723000, 2, std::string("c\x01" "d\x01", 4), "62:03", 1},
        {1, 1234, 0, std::string("d\x00" "e\x02", 4), "1,23", 1},
        {1, -1000, 0, "", " 0:00:01", 3},
        {2, 45000, 0, std::string("d\x01" "c\x01" "b\x03", 6), "15.03.2023", 2},
        {2, 45000, 0, std::string("b\x01", 2), "23", 2},
        {3, 0, 4, "", "    ", 3},
        {3, 0, 4, "2", "        ", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // A new style for each row, because formatting can change the kind, as the negative time
        // shows by going from 1 to 3.
        TOutputStyle style;
        style.kind = c.kind;
        style.value = c.value;
        style.width = c.width;
        style.text = ShortString(c.text);
        EXPECT_EQ(FormatOldKindText(style), c.expected);
        EXPECT_EQ(style.kind, c.kindAfter);
    }
}

} // namespace
} // namespace tamrie

namespace tamrie {
namespace {

class ItemFontRun : public TextOutputRun {};

TEST_F(ItemFontRun, NumberInAnItemFont_DrawsTheDigitItemsAndFillsTheCells)
{
    // Item n of bank 1 is filled with palette colour n mod 16.
    test::SceneFixture::InstallBank(
        1, [](int item, int, int) { return PalettePixel(item % 16); }, [](int) -> uint8_t { return 255; });
    TRunHarness h;
    // The program is a lone line end; starting it sets up the run, and the drawing function is
    // then called directly.
    h.start(ProgramBuilder().add(EndOfLine));
    RunSceneState().SceneBackground = TRaster(SceneWidth, SceneHeight, PalettePixel(0));
    // Cleared so that the cells read below can only come from this output.
    RunSceneRecord() = TSceneRecord();
    TOutputStyle style;
    style.kind = 6;
    style.value = 12.5;
    style.text = ShortString("12,5");
    style.fontGiven = 1;
    style.itemFontOn = 1;
    style.itemFont = 1000;
    style.packedItems = 0;
    int32_t x = 0, y = 0;
    RenderOutputText(RunSceneState().SceneBackground, style, x, false, true, -1, SceneHeight, SceneWidth, y);
    const TRaster &scene = RunSceneState().SceneBackground;
    // Digits stand for the items of their own number and the comma for item 12. The loop samples
    // near the middle of each cell, which is 39 pixels wide and 29 high.
    const int items[] = {1, 2, 12, 5};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Is(scene, 39 * i + 20, 15, items[i]));
        EXPECT_EQ(RunSceneRecord().cell(i, 0), 1000 + items[i]);
    }
    EXPECT_TRUE(Is(scene, 39 * 4 + 20, 15, 0)) << "nothing after the last item";
    EXPECT_EQ(x, 4 * 39);
    EXPECT_EQ(y, 29) << "the next row of items";
}

TEST_F(ItemFontRun, TransparencyModes_HideTheColourOfTheirPixel)
{
    // Every item of bank 5: colour 9 on its left half, 10 on its right; (0, 28) is 9.
    test::SceneFixture::InstallBank(
        5, [](int, int x, int) { return PalettePixel(x < 20 ? 9 : 10); }, [](int) -> uint8_t { return 255; });
    // The scene has colour 2, which the items do not use, so a pixel that shows through cannot be
    // mistaken for a drawn one.
    TRaster start(SceneWidth, SceneHeight, PalettePixel(2));
    struct Case {
        const char *name;
        std::vector<TIconCode> transparency;
        int hidden; // the colour the scene shows through, -1 none
    };
    // The colour to hide is read from a pixel. (0, 28) is the bottom left corner of the item and
    // has the 9 of the left half; x 30 lies in the right half and gives 10.
    const std::vector<Case> cases = {
        {"opaque", {}, -1},
        {"-4: the colour of pixel (0, 28)", {CmdTransparent, CmdTransparent}, 9},
        {"-3: the colour of the pixel at the point", {CmdTransparent, PixelX, Digit(3), Digit(0), PixelY, Digit(5)},
         10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TIconCode> icons = PixelPoint(0, 0);
        icons.insert(icons.end(), {OTFont, 5001});
        // The transparency icons come after the item font, and the opaque row adds none.
        icons.insert(icons.end(), c.transparency.begin(), c.transparency.end());
        const TRaster scene = Run({{"1", icons}}, &start);
        EXPECT_EQ(error, "");
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 39; ++x) {
                const int colour = x < 20 ? 9 : 10;
                ASSERT_TRUE(Is(scene, x, y, colour == c.hidden ? 2 : colour)) << x << "," << y;
            }
        EXPECT_TRUE(Is(scene, 39, 0, 2)) << "one item only";
    }
}

TEST_F(ItemFontRun, DigitZeroOfAThousandBase_NamesNoItem)
{
    test::SceneFixture::InstallBank(
        1, [](int item, int, int) { return PalettePixel(item % 16); }, [](int) -> uint8_t { return 255; });
    TRunHarness h;
    h.start(ProgramBuilder().add(EndOfLine));
    RunSceneState().SceneBackground = TRaster(SceneWidth, SceneHeight, PalettePixel(0));
    TOutputStyle style;
    style.packedItems = 0;
    // Base 1000 plus digit 0 gives 1000, where the bank's items begin at 1001, so nothing may be
    // drawn.
    style.itemFont = 1000;
    int32_t x = 0, y = 0;
    DrawItemText(RunSceneState().SceneBackground, "0", x, true, -1, style, y);
    EXPECT_TRUE(RunSceneState().SceneBackground == TRaster(SceneWidth, SceneHeight, PalettePixel(0)));
    EXPECT_EQ(x, 39) << "the place is still taken";
}

} // namespace
} // namespace tamrie

namespace tamrie {
namespace {

// The records of data file 0 written as text.
class FileTextRun : public TextOutputRun {
protected:
    // Data files are looked up in the program folder, so it points at the temporary directory of
    // this test.
    FileTextRun()
    {
        Document().ProgramFolder = ToShortString(dir.path() + "/");
    }
    // The document outlives the fixture; a file entry left in it would still be there for the next
    // test.
    ~FileTextRun() override
    {
        Document().ResourceTable.cell(ColumnFiles, 0) = ShortString();
        Document().ProgramFolder = ShortString();
    }
    // An entry is the file name, optionally followed by a space and the record format. Only the
    // part before the first space names the file on disk, so "r.bin B:L" writes r.bin. An entry
    // without a space is used whole.
    void file(const char *entry, const QByteArray &bytes)
    {
        Document().ResourceTable.cell(ColumnFiles, 0) = ShortString(entry);
        const std::string name(entry, std::strcspn(entry, " "));
        QFile f(dir.path() + "/" + QString::fromStdString(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    test::TempDir dir;
};

TEST_F(FileTextRun, TextWithTheFilesFormat_DrawsOneRecordALine)
{
    file("notes.txt", "ab\r\ncdef\r\ng\r\n");
    std::vector<TIconCode> icons = PixelPoint(100, 50);
    // These icons turn the output into the file's contents. The rectangles below match records of
    // 2, 4 and 1 characters, each starting at x 100, and leave no room for a line after the final
    // line end.
    icons.insert(icons.end(), {Format, Files});
    icons.insert(icons.end(), ColouredFont.begin(), ColouredFont.end());
    const TRaster scene = Run({{"x", icons}});
    EXPECT_EQ(error, "");
    ExpectLines(scene, {QRect(100, 50, 16, 16), QRect(100, 66, 32, 16), QRect(100, 82, 8, 16)}, {true, true, true});
}

TEST_F(FileTextRun, FieldsOfARecord_ShowTheirValuesAndOtherLettersAsThemselves)
{
    struct Case {
        const char *entry;
        QByteArray bytes;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"r.bin B:L", test::Bytes().u8(7).i32(-100000).data(), "7:-100000"},
        {"r.bin IxW", test::Bytes().i16(-2).i16(-1).data(), "-2x65535"},
        {"r.bin S=b", QByteArray("abc\0", 4) + QByteArray(1, '\x05'), "abc=5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        file(c.entry, c.bytes);
        TRunHarness h;
        h.start(ProgramBuilder().add(EndOfLine));
        EXPECT_EQ(FileRecordLine(0), c.line);
    }
}

TEST_F(FileTextRun, ShowFileStatement_ClipsToItsAreaAndStopsAtTheBottom)
{
    file("seven.txt", "abcdefghij\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
    std::vector<TIconCode> area = PixelPoint(10, 10);
    const std::vector<TIconCode> corner = PixelPoint(50, 100);
    // The two corners follow each other in the program, and the command reads its area from there.
    area.insert(area.end(), corner.begin(), corner.end());
    ProgramBuilder program;
    for (TIconCode c : area)
        program.add(c);
    TRunHarness h;
    h.start(program.add(EndOfLine));
    // Called outside a slice: the window's step timer must not run the program meanwhile.
    h.host.idle = nullptr;
    // The statement carries no font arguments here, so its colours come from these defaults.
    TTextOutputState &st = TextOutputState();
    st.OutputStyleDefaults.background = PaletteIndexWord(12);
    st.DefaultOutputFont.color = PaletteIndexWord(14);
    RunSceneState().SceneBackground = TRaster(SceneWidth, SceneHeight, PalettePixel(0));
    // A position in the middle of the first record: the output must still begin at the start of
    // the file and must put this value back afterwards.
    FileSlot(0).Position = 3;
    ExecuteShowFileCommand(0);
    const TRaster &scene = RunSceneState().SceneBackground;
    // Lines at 10, 26, 42, 58 and 74 fit above 100, the sixth would not: the first record wraps
    // at the area's right edge (abcde, fghij), then come 2, 3 and 4.
    const std::vector<QRect> lines = {QRect(10, 10, 40, 16), QRect(10, 26, 40, 16), QRect(10, 42, 8, 16),
                                      QRect(10, 58, 8, 16), QRect(10, 74, 8, 16)};
    for (int y = 0; y < SceneHeight; ++y)
        for (int x = 0; x < SceneWidth; ++x) {
            // The right and bottom edges are outside the area, so columns 10 to 49 and rows 10 to
            // 99 belong to it.
            const bool inArea = x >= 10 && x < 50 && y >= 10 && y < 100;
            if (!inArea)
                ASSERT_TRUE(Is(scene, x, y, 0)) << "(" << x << ", " << y << ")";
            else
                ASSERT_TRUE(Is(scene, x, y, 12) || Is(scene, x, y, 14)) << "(" << x << ", " << y << ")";
        }
    for (size_t i = 0; i < lines.size(); ++i) {
        int ink = 0;
        for (int y = lines[i].top(); y <= lines[i].bottom(); ++y)
            for (int x = lines[i].left(); x <= lines[i].right(); ++x)
                ink += Is(scene, x, y, 14) ? 1 : 0;
        EXPECT_GT(ink, 0) << "line " << i;
    }
    // The fifth line ends at row 89 and a sixth would need rows up to 105. The rows left over are
    // still filled with the background.
    for (int y = 90; y < 100; ++y)
        for (int x = 10; x < 50; ++x)
            ASSERT_TRUE(Is(scene, x, y, 12)) << "no sixth line";
    // A one-letter record covers columns 10 to 17, and the rest of its row up to the edge holds
    // background only.
    for (int y = 42; y < 90; ++y)
        for (int x = 18; x < 50; ++x)
            ASSERT_TRUE(Is(scene, x, y, 12)) << "one-letter records";
    EXPECT_EQ(FileSlot(0).Position, 3) << "the position comes back";
    EXPECT_EQ(DataFileState().LastFileRead, 0);
    EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, 0);
}

TEST_F(FileTextRun, FormatWithoutFieldLetters_DrawsOneLineAndEnds)
{
    // The format has no field that takes bytes from the file, so reading on would never bring the
    // end nearer. Drawing has to stop by itself after one line, which leaves y at 16.
    file("odd.bin ::", "xyz");
    TRunHarness h;
    h.start(ProgramBuilder().add(EndOfLine));
    h.host.idle = nullptr;
    RunSceneState().SceneBackground = TRaster(SceneWidth, SceneHeight, PalettePixel(0));
    TOutputStyle style;
    int32_t y = 0;
    DrawFileText(RunSceneState().SceneBackground, 0, 0, 0, SceneWidth, SceneHeight, false, style, -1, y);
    EXPECT_EQ(y, 16);
}

} // namespace
} // namespace tamrie
