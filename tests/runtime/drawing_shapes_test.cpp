/*
 * Runs short icon programs that draw on a scene and compares the raster left behind with a picture
 * painted pixel by pixel in the test. The fixture turns icon lists into a program, gives the run a
 * starting scene, and keeps the error class and number of that run for the test to read
 * afterwards. Shapes, pen width, raster modes, fills and sprays go through this path. The last two
 * tests call the colour matching and font packing functions directly, without a run.
 */
#include "runtime/drawing_shapes.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings.h"
#include "interpreter/file_commands.h"
#include "interpreter/run_scene.h"
#include "interpreter/step_loop.h"
#include "interpreter/styled_text.h"
#include "language/evaluation_errors.h"
#include "platform/palette.h"
#include "runtime/drawing_fonts.h"
#include "support/fake_clock.h"
#include "support/run_harness.h"

namespace tamrie {
namespace {

using test::TRunHarness;

// Holds the outcome of the latest run: another Run or RunProgram overwrites error and errorCode,
// so a test must check them before it runs the next program.
class DrawingRun : public ::testing::Test {
protected:

    // Runs the statement icons and gives the scene afterwards.
    TRaster Run(const std::vector<std::vector<TIconCode>> &parts, const TRaster *startScene = nullptr)
    {
        // The parts are joined in order into one flat program. The split exists so that a test can
        // put the icon lists returned by PixelPoint between its own icons.
        ProgramBuilder program;
        for (const auto &part : parts)
            for (TIconCode c : part)
                program.add(c);
        return RunProgram(program, startScene);
    }
    TRaster RunProgram(const ProgramBuilder &program, const TRaster *startScene = nullptr)
    {
        // The starting picture goes in after start and before run, so the program draws on it. The
        // scene and both error values are copied out while the harness still exists, because it
        // ends with this function.
        TRunHarness h;
        h.start(program);
        // The scene of an earlier run stays: every run starts from its own picture.
        RunSceneState().SceneBackground = startScene ? *startScene : TRaster(SceneWidth, SceneHeight, PalettePixel(0));
        h.run();
        error = h.errorClass();
        errorCode = EvaluationErrors().ProgramErrorCode;
        return RunSceneState().SceneBackground;
    }

    std::string error;
    int32_t errorCode = 0;
};

TRaster Black() { return TRaster(SceneWidth, SceneHeight, PalettePixel(0)); }

// Takes a palette index, not a colour value, so expected pictures are written with the same
// numbers as the Digit icons of the program.
void Set(TRaster &r, int x, int y, int palette) { r.setPixel(x, y, PalettePixel(palette)); }

// Reports at most five differing pixels in detail, while differing goes on counting them all for
// the last check. The counter sits behind the comparison in the condition, so equal pixels do not
// raise it. A wrong width ends the comparison before a pixel is read.
void ExpectSame(const TRaster &actual, const TRaster &expected)
{
    ASSERT_EQ(actual.width(), expected.width());
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (!SameColour(actual.pixel(x, y), expected.pixel(x, y)) && differing++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << RgbOf(actual.pixel(x, y))
                              << " instead of " << RgbOf(expected.pixel(x, y));
    EXPECT_EQ(differing, 0);
}

// The colour number follows TextPaletteColour as decimal digits: Digit(1), Digit(2) is palette
// colour 12. Points come after the options.
TEST_F(DrawingRun, Shapes_CoverTheirPixelsWithInclusiveCornersInAnyOrder)
{
    // expected paints on a black scene what the program should have drawn; pixels it leaves alone
    // must still be black after the run.
    struct Case {
        const char *name;
        std::vector<std::vector<TIconCode>> program;
        std::function<void(TRaster &)> expected;
    };
    const std::vector<Case> cases = {
        {"rectangle from (10, 10) to (5, 5)",
         {{ShapeRectangle, TextPaletteColour, Digit(1), Digit(2)}, PixelPoint(10, 10), PixelPoint(5, 5)},
         [](TRaster &r) {
             // One loop paints all four sides, with i serving as x for the rows and as y for the
             // columns. Both 5 and 10 are included, so a side is 6 pixels long although the
             // corners lie 5 apart.
             for (int i = 5; i <= 10; ++i) {
                 Set(r, i, 5, 12); Set(r, i, 10, 12); Set(r, 5, i, 12); Set(r, 10, i, 12);
             }
         }},
        {"filled rectangle",
         {{ShapeRectangle, ShapeFill, TextPaletteColour, Digit(9)}, PixelPoint(3, 4), PixelPoint(6, 8)},
         [](TRaster &r) {
             // Both corners belong to the area: 4 columns (3 to 6) by 5 rows (4 to 8), 20 pixels
             // in all.
             for (int y = 4; y <= 8; ++y)
                 for (int x = 3; x <= 6; ++x)
                     Set(r, x, y, 9);
         }},
        {"line with its end point",
         {{ShapeLine, TextPaletteColour, Digit(1), Digit(4)}, PixelPoint(2, 3), PixelPoint(20, 3)},
         [](TRaster &r) {
             // The end point is drawn too, which makes 19 pixels from x = 2 to x = 20.
             for (int x = 2; x <= 20; ++x)
                 Set(r, x, 3, 14);
         }},
        {"dot with a thin pen",
         {{ShapePoint, TextPaletteColour, Digit(1), Digit(5)}, PixelPoint(30, 40)},
         [](TRaster &r) { Set(r, 30, 40, 15); }},
        {"rectangle of the cell at a point",
         {{ShapeRectangle, TextPaletteColour, Digit(2)}, PixelPoint(100, 100)},
         [](TRaster &r) {
             // With a single point the rectangle takes the size of a cell, the point being its top
             // left corner. Its last column is 100 + 38 and its last row 100 + 28, so it covers 39
             // by 29 pixels.
             for (int x = 100; x <= 138; ++x) { Set(r, x, 100, 2); Set(r, x, 128, 2); }
             for (int y = 100; y <= 128; ++y) { Set(r, 100, y, 2); Set(r, 138, y, 2); }
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRaster expected = Black();
        c.expected(expected);
        ExpectSame(Run(c.program), expected);
        EXPECT_EQ(error, "");
    }
}

// The number before TextPaletteColour is the pen width, here 5; the digits after it are the
// colour, 15.
TEST_F(DrawingRun, WideDot_IsASolidCircleOfThePenWidth)
{
    const TRaster scene = Run({{ShapePoint, Digit(5), TextPaletteColour, Digit(1), Digit(5)}, PixelPoint(50, 50)});
    // The limits start outside the expected ranges. If no pixel has the colour, the width comes
    // out as -1 - 1000 + 1 = -1000 and the checks fail.
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1, count = 0;
    for (int y = 0; y < SceneHeight; ++y)
        for (int x = 0; x < SceneWidth; ++x)
            if (SameColour(scene.pixel(x, y), PalettePixel(15))) {
                minX = std::min(minX, x); maxX = std::max(maxX, x);
                minY = std::min(minY, y); maxY = std::max(maxY, y);
                ++count;
            }
    EXPECT_EQ(maxX - minX + 1, 5);
    EXPECT_EQ(maxY - minY + 1, 5);
    EXPECT_TRUE(SameColour(scene.pixel(50, 50), PalettePixel(15))) << "solid inside";
    // A full 5 by 5 square would have 25 pixels. Fewer pixels within the same extent mean that the
    // corners are missing.
    EXPECT_LT(count, 25) << "round, not square";
}

TEST_F(DrawingRun, XorMode_DrawnTwiceGivesTheSceneBack)
{
    TRaster start = Black();
    // The background changes colour every 7 columns and every 5 rows, so the shape crosses many
    // colours and a restore that works on one plain colour would not pass.
    for (int y = 0; y < SceneHeight; ++y)
        for (int x = 0; x < SceneWidth; ++x)
            Set(start, x, y, (x / 7 + y / 5) % 16);
    const std::vector<TIconCode> shape = {ShapeEllipse, CmdXor, TextPaletteColour, Digit(1), Digit(2)};
    const TRaster once = Run({shape, PixelPoint(20, 20), PixelPoint(80, 60)}, &start);
    EXPECT_FALSE(once == start);
    // The ellipse's topmost pixel is inverted with the colour.
    EXPECT_EQ(RgbOf(once.pixel(50, 20)), RgbOf(start.pixel(50, 20)) ^ RgbOf(PalettePixel(12)));
    // Both drawings must be in one program, since a second Run would begin with its own starting
    // picture. Inverting twice with the same colour cancels out: (d ^ p) ^ p is d.
    const TRaster twice = Run({shape, PixelPoint(20, 20), PixelPoint(80, 60), shape, PixelPoint(20, 20), PixelPoint(80, 60)}, &start);
    ExpectSame(twice, start);
}

TEST_F(DrawingRun, RasterModes_CombinePenAndScenePixels)
{
    // p is the pen colour, d the scene colour and m the 24 colour bits. The complements need m,
    // because ~ also sets the top byte of the 32-bit value.
    const uint32_t p = RgbOf(PalettePixel(15)), d = RgbOf(PalettePixel(2)), m = 0xFFFFFF;
    // The mode number is a truth table: 1 stands for bits set in both p and d, 2 for d alone, 4
    // for p alone, 8 for neither. Mode 6 = 2 + 4 is therefore p ^ d, and mode 15 - n is the
    // complement of mode n.
    const uint32_t expected[16] = {
        0,          p & d,       ~p & d & m, d,     p & ~d & m,       p,       p ^ d,   p | d,
        ~(p | d) & m, ~(p ^ d) & m, ~p & m,   (~p | d) & m, ~d & m, (p | ~d) & m, ~(p & d) & m, m,
    };
    TRaster start(SceneWidth, SceneHeight, PalettePixel(2));
    for (int mode = 0; mode < 16; ++mode) {
        SCOPED_TRACE(mode);
        std::vector<TIconCode> shape = {ShapeRectangle, ShapeFill, CmdXor};
        // The mode is written as decimal digits right after CmdXor, so mode 12 becomes Digit(1),
        // Digit(2). The colour icon that follows separates it from the colour number.
        for (char c : std::to_string(mode))
            shape.push_back(Digit(c - '0'));
        shape.insert(shape.end(), {TextPaletteColour, Digit(1), Digit(5)});
        const TRaster scene = Run({shape, PixelPoint(10, 10), PixelPoint(20, 20)}, &start);
        EXPECT_EQ(RgbOf(scene.pixel(15, 15)), expected[mode]);
        EXPECT_EQ(RgbOf(scene.pixel(10, 10)), expected[mode]) << "the outline takes the mode too";
        EXPECT_EQ(RgbOf(scene.pixel(30, 30)), d) << "outside stays";
    }
}

TEST_F(DrawingRun, Fill_TheFillOptionChoosesSurfaceOrBorderFill)
{
    // A square outline of `border` on black with a spot of colour 4 inside; the fills start in
    // its middle and paint colour 9. Border fills cover the spot, surface fills go round it.
    auto square = [](int border) {
        // The outline runs from 10 to 20 and the spot at (13, 13) lies away from the starting
        // point (15, 15), so the fill has to reach it by spreading.
        TRaster r = Black();
        Set(r, 13, 13, 4);
        for (int i = 10; i <= 20; ++i) {
            Set(r, i, 10, border); Set(r, i, 20, border); Set(r, 10, i, border); Set(r, 20, i, border);
        }
        return r;
    };
    // The raster is passed by value, so the start picture is unchanged. The 9 by 9 pixels within
    // the outline are all painted, the spot included; surface cases put the spot back afterwards.
    auto inside = [](TRaster r) {
        for (int y = 11; y <= 19; ++y)
            for (int x = 11; x <= 19; ++x)
                Set(r, x, y, 9);
        return r;
    };
    // This is palette colour 12 given as a colour word. The number must not be taken as a palette
    // index, although it names the same colour as the border.
    const TColorWord red = RgbWord(StandardColors[12].red, StandardColors[12].green, StandardColors[12].blue);
    struct Case {
        const char *name;
        std::function<void(ProgramBuilder &)> options;
        int border;
        bool surface;
    } cases[] = {
        {"numbered border colour", [](ProgramBuilder &p) { p.add({Digit(1), Digit(2)}); }, 12, false},
        {"numbered surface colour", [](ProgramBuilder &p) { p.add({Digit(0), ShapeFill}); }, 12, true},
        {"a number past the palette is a colour word",
         [&](ProgramBuilder &p) { p.number(red); }, 12, false},
        {"no number, the fill option on: the surface under the point",
         [](ProgramBuilder &p) { p.add(ShapeFill); }, 12, true},
        {"no number, the fill option off: up to a border of the fill's own colour",
         [](ProgramBuilder &) {}, 9, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder program;
        // The first ShapeFill selects the shape. A case that adds another one turns on the fill
        // option, which makes the number a surface colour, or uses the colour under the point if
        // there is no number.
        program.add(ShapeFill);
        c.options(program);
        program.add({TextPaletteColour, Digit(9)});
        for (TIconCode code : PixelPoint(15, 15))
            program.add(code);
        const TRaster start = square(c.border);
        TRaster expected = inside(start);
        if (c.surface)
            Set(expected, 13, 13, 4);
        TRaster scene = RunProgram(program, &start);
        EXPECT_EQ(error, "");
        ExpectSame(scene, expected);
    }
}

TEST_F(DrawingRun, RectangularSpray_SetsRandomPixelsInsideTheRectangle)
{
    // The four pushed values are offsets from the corner (10, 10), two for each of the 2 pixels.
    // The first pair gives y = 10 + 1, x = 10 + 2, the second y = 10 + 4, x = 10 + 0.
    test::FakeRandom random;
    // y is drawn before x for each pixel.
    random.push(1).push(2).push(4).push(0);
    TRaster expected = Black();
    Set(expected, 12, 11, 14);
    Set(expected, 10, 14, 14);
    ExpectSame(Run({{ShapeSpray, ShapeRectangle, Digit(2), TextPaletteColour, Digit(1), Digit(4)}, PixelPoint(10, 10),
                    PixelPoint(15, 15)}), expected);
}

// The six digits form a pen width of 999999. Drawing in inverted mode at that width must end the
// run with an error number, not merely skip the shape.
TEST_F(DrawingRun, HugeInvertedShape_StopsWithTheBitmapError)
{
    Run({{ShapeRectangle, Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), CmdXor}, PixelPoint(1, 1),
         PixelPoint(5, 5)});
    EXPECT_EQ(error, "ESyntaxError");
    EXPECT_EQ(errorCode, 17);
}

// The error is trapped: the run ends without an error class, and the failure shows only in the
// trapped number.
TEST_F(DrawingRun, FileTextOfAMissingFile_DrawsNothingAndLeavesTheErrorNumber)
{
    const TRaster scene = Run({{Files, Digit(7)}});
    EXPECT_EQ(error, "");
    EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, -103);
    ExpectSame(scene, Black());
}

TEST(NearestBankColor, TakesTheLeastSumOfDifferencesAndTheLowerIndexOnTies)
{
    struct Case {
        int32_t rgb;
        int32_t index;
    };
    // The last two cases differ by one step of blue, 212 and 213, and yet fall to different
    // indexes. They fix the exact point where the nearest colour changes.
    for (const Case c : {Case{RgbWord(0, 0, 0), 0}, Case{RgbWord(255, 255, 255), 15}, Case{RgbWord(0, 85, 0), 0},
                         Case{RgbWord(250, 90, 80), 12}, Case{RgbWord(0, 0, 212), 3}, Case{RgbWord(0, 0, 213), 2}}) {
        SCOPED_TRACE(c.rgb);
        EXPECT_EQ(NearestBankColor(c.rgb), c.index);
    }
}

TEST(PackFont, NumbersTheUserFontsAndPacksStyleSizeAndColour)
{
    TCurrent<TSettings>::Scoped settings;
    // The user font at index 2 gets number 203 (0xCB) in the packed word. The lookup ignores case,
    // as the font is asked for as "arial".
    Settings().FontList[2] = ShortString("Arial");
    TFontArguments args;
    args.anyGiven = true;
    TOutputFont font;
    font.spec.name = "arial";
    font.spec.size = 12;
    font.spec.bold = true;
    font.spec.underline = true;
    font.color = PaletteIndexWord(9);
    // The bytes from the top are font, style, size and colour: 0xCB is 203, 05 is bold with
    // underline, 0C is size 12 and 09 is the colour.
    EXPECT_EQ(static_cast<uint32_t>(PackFont(args, font)), 0xCB050C09u);
    font.spec.name = "User";
    // The shift leaves just the font byte. "User" has the fixed number 200, and a name that is not
    // found gives 255.
    EXPECT_EQ(static_cast<uint32_t>(PackFont(args, font)) >> 24, 200u);
    font.spec.name = "Nothing Like It";
    EXPECT_EQ(static_cast<uint32_t>(PackFont(args, font)) >> 24, 255u);
    // Without arguments the font passed in is ignored. The result is font 255, no style, size 10
    // (0x0A) and colour 15 (0x0F).
    EXPECT_EQ(static_cast<uint32_t>(PackFont(TFontArguments{}, font)), 0xFF000A0Fu) << "no arguments: the default";
    // With an item font the two top bytes hold the item in place of font and style: 3012 splits
    // into 3 and 12 (0x0C). Size 20 (0x14) and colour 4 come from the arguments, not from the
    // font's 12 and 9.
    args.itemFont = true;
    args.itemCode = 3012;
    args.size = 20;
    args.textColour = PaletteIndexWord(4);
    EXPECT_EQ(static_cast<uint32_t>(PackFont(args, font)), 0x030C1404u);
}

} // namespace
} // namespace tamrie
