/*
 * Checks the helpers that work out file names, rectangles, transparency and draw modes for
 * pictures. The name and rectangle tests are plain calls, while the option tests feed a short list
 * of icon codes to the token reader and look at both the values read and the place where reading
 * stopped. A last test looks up single pixels of bank items by item code.
 */
#include "runtime/picture_options.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/item_drawing.h"
#include "interpreter/colour_arguments.h"
#include "interpreter/numbers.h"
#include "interpreter/operand_reader_impl.h"
#include "language/operand_reader.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/palette.h"
#include "support/program_builder.h"
#include "support/scene_fixture.h"

namespace tamrie {
namespace {

TEST(PictureOptions, NumberedFileExtension_PicksTheLetterByTheHundred)
{
    struct Case {
        int number;
        char letter, high;
        const char *ext;
    };
    // 107 and 199 switch to the high letter, and 200 goes back to the first one with the count at
    // 00.
    const Case cases[] = {
        {7, 'S', 'S', ".S07"}, {7, 'B', 'C', ".B07"}, {107, 'B', 'C', ".C07"},
        {199, 'B', 'C', ".C99"}, {200, 'B', 'C', ".B00"}, {0, 'S', 'S', ".S00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NumberedFileExtension(c.number, c.letter, c.high), c.ext) << c.number;
}

TEST(PictureOptions, FileKindOfName_ByTheExtension)
{
    struct Case {
        const char *name;
        TSideKind kind;
    };
    // A numbered kind needs its letter and two digits at the end of the name, in upper or lower
    // case. A match in the folder part does not count.
    const Case cases[] = {
        {"a/PLAN.S05", TSideKind::SceneFile},    {"plan.s99", TSideKind::SceneFile},
        {"PLAN.B07", TSideKind::BankFile},       {"plan.c12", TSideKind::BankFile},
        {"PLAN.BMP", TSideKind::PictureFile},    {"PLAN.S5", TSideKind::PictureFile},
        {"dir.S05/PLAN", TSideKind::PictureFile}, {"PLAN.SXY", TSideKind::PictureFile},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileKindOfName(ShortString(c.name)), c.kind) << c.name;
}

TEST(PictureOptions, SplitColonPrefix_RemovesOneColon)
{
    bool flag = false;
    ShortString rest;
    SplitColonPrefix(ShortString(":a.bmp"), flag, rest);
    EXPECT_TRUE(flag);
    EXPECT_EQ(rest, "a.bmp");
    SplitColonPrefix(ShortString("a.bmp"), flag, rest);
    EXPECT_FALSE(flag);
    EXPECT_EQ(rest, "a.bmp");
}

TEST(PictureOptions, Rectangles_AreExtendedOrderedAndFitted)
{
    TEdges r{10, 20, 5, 40};
    // The end moves one step away from the start on each axis: 5 lies before 10 and becomes 4, 40
    // lies after 20 and becomes 41.
    ExtendRectEnd(r);
    EXPECT_EQ(r, (TEdges{10, 20, 4, 41}));
    TEdges open{0, 0, RectUnset, -RectUnset};
    ExtendRectEnd(open);
    EXPECT_EQ(open, (TEdges{0, 0, RectUnset, -RectUnset}));
    TEdges n{9, 8, 1, 2};
    NormalizeRect(n);
    EXPECT_EQ(n, (TEdges{1, 2, 9, 8}));

    // A negative width reaches back from the origin: 10 - 4 = 6 is the new left edge, with width
    // 4.
    EXPECT_EQ(RectFromOriginSize(10, 10, -4, 3), QRect(6, 10, 4, 3));
    QRect a(0, 0, 10, 3), b(5, 5, 4, 8);
    // Both sizes become min(10, 4) = 4 by min(3, 8) = 3, while the origins stay.
    FitRectsToSmaller(a, b);
    EXPECT_EQ(a, QRect(0, 0, 4, 3));
    EXPECT_EQ(b, QRect(5, 5, 4, 3));
    EXPECT_EQ(SignOf(-7), -1);
    EXPECT_EQ(SignOf(0), 0);
    EXPECT_EQ(SignOf(3), 1);
    EXPECT_EQ(ConstantIconCode(4), 202136);
}

// Puts a list of icon codes in place as the running program. The slot member is built with null
// before SetUp runs, so the interpreter's reader is installed after it.
class TransparencyOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        EvaluationErrors().EffectsEnabled = 1;
        InstallInterpreterOperandReader();
    }
    TCurrent<TNumberState>::Scoped numbers;
    OperandReaderSlot::Scoped operandReader{nullptr};
    void program(const std::vector<TIconCode> &words)
    {
        ProgramBuilder b;
        for (TIconCode w : words)
            b.add(w);
        b.install();
        // Position and item count must be set before the fetch, since the readers expect the first
        // token to be current already.
        RunPos() = 0;
        RunItemsLeft() = static_cast<int32_t>(words.size());
        FetchToken();
    }
    test::SceneFixture scene;
};

TEST_F(TransparencyOptions, ReadTransparencyArgument_Forms)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> words;
        int32_t mode;
        QPoint point;
        int32_t endPos;
    };
    // Here only -4 sets the point, to the first pixel of an item's last row, 28; the other cases
    // must leave the preset (7, 7) alone.
    const std::vector<Case> cases = {
        {"a second transparency icon", {CmdTransparent, EndOfLine}, -4, {0, 28}, 1},
        {"the number 0", {Digit(0), EndOfLine}, -1, {7, 7}, 1},
        {"another number", {Digit(5), EndOfLine}, -2, {7, 7}, 1},
        {"minus one", {UnaryMinus, Digit(1), EndOfLine}, -4, {0, 28}, 2},
        {"nothing", {EndOfLine}, -2, {7, 7}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        program(c.words);
        int32_t mode = 99;
        QPoint point(7, 7);
        ReadTransparencyArgument(mode, point);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(point, c.point);
        EXPECT_EQ(RunPos(), c.endPos);
    }
}

TEST_F(TransparencyOptions, ReadTransparencyArgument_APenColourIsThatColour)
{
    program({TextPaletteColour, Digit(4), EndOfLine});
    int32_t mode = 99;
    QPoint point;
    ReadTransparencyArgument(mode, point);
    EXPECT_EQ(mode, PixelToColorWord(PalettePixel(4)));
}

TEST_F(TransparencyOptions, ReadDrawModeOptions_XorAroundTheTransparency)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> words;
        int32_t mode;
        int32_t drawMode;
        bool transparent;
    };
    // The two keywords may come in either order. A bare xor gives 6, 99 is cut to 15, and a
    // transparency value of 0 leaves the flag false.
    const std::vector<Case> cases = {
        {"none", {EndOfLine}, -1, 5, false},
        {"xor without a value", {CmdXor, EndOfLine}, -1, 6, false},
        {"xor clamped", {CmdXor, Digit(9), Digit(9), EndOfLine}, -1, 15, false},
        {"transparency then xor", {CmdTransparent, Digit(3), CmdXor, Digit(7), EndOfLine}, -2, 7, true},
        {"xor then transparency", {CmdXor, Digit(1), CmdTransparent, Digit(0), EndOfLine}, -1, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        program(c.words);
        int32_t drawMode = DrawModeDefault;
        bool transparent = false;
        QPoint point;
        EXPECT_EQ(ReadDrawModeOptions(-1, drawMode, transparent, point), c.mode);
        EXPECT_EQ(drawMode, c.drawMode);
        EXPECT_EQ(transparent, c.transparent);
        EXPECT_EQ(TokenState().TokenCode, EndOfLine);
    }
}

TEST_F(TransparencyOptions, SkipDrawModeOptions_PassesBothKeywords)
{
    // The second transparency icon is the value of the first, so the skip has to pass words 0 to 3
    // and stop on word 4.
    program({CmdXor, Digit(3), CmdTransparent, CmdTransparent, EndOfLine});
    EvaluationErrors().EffectsEnabled = 0;
    SkipDrawModeOptions();
    EXPECT_EQ(RunPos(), 4);
}

// Item codes of the pixel reader: bank * 1000 + the item's index from 0.
TEST(ItemPixels, ItemPixelColor_TakesTheZeroBasedIndexAndRefusesOthers)
{
    test::SceneFixture scene;
    // The colour depends on item and column only: item 1 at x = 3 gives 4. Items are 39 by 29
    // pixels, so x = 39 and y = 29 are the first values outside.
    test::SceneFixture::InstallBank(
        5, [](int item, int x, int) { return test::Palette((item + x) % 16); }, [](int) -> uint8_t { return 255; });
    struct Case {
        int32_t code;
        QPoint point;
        int32_t colour;
    };
    const Case cases[] = {
        {5000, {0, 0}, PixelToColorWord(PalettePixel(1))},      // item 1
        {5000, {3, 28}, PixelToColorWord(PalettePixel(4))},
        {5149, {0, 28}, PixelToColorWord(PalettePixel(150 % 16))}, // item 150, the last row
        {5150, {0, 0}, -1},
        {5000, {39, 0}, -1},
        {5000, {0, 29}, -1},
        {-1, {0, 0}, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ItemPixelColor(c.code, c.point), c.colour) << c.code << " " << c.point.x() << "," << c.point.y();
}

} // namespace
} // namespace tamrie
