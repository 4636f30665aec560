/*
 * Checks ReadPointColour, which reads a pixel position from the program and returns the colour of
 * the scene at that place. With the palette word in front, it returns the number of the nearest
 * palette entry instead. The fixture paints two known pixels into the scene's background, and a
 * table of programs then asks for them.
 */
#include "interpreter/point_colour.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "interpreter/colour_arguments.h"
#include "interpreter/run_scene.h"
#include "platform/palette.h"
#include "support/fake_run_host.h"
#include "support/numbers_fixture.h"

namespace tamrie {
namespace {

class PointColour : public NumbersFixture {
protected:
    void SetUp() override
    {
        NumbersFixture::SetUp();
        TRaster &scene = RunSceneState().SceneBackground;
        // This colour needs a nearest match, which is entry 12. The pixel below is palette entry 9
        // itself and must read back as pure green.
        scene.setPixel(12, 7, MakePixel(250, 90, 80));
        scene.setPixel(3, 4, PalettePixel(9));
        // The pixels were set directly in the background, so the whole scene is marked as changed
        // afterwards.
        AddDirtyRect(0, 0, SceneWidth, SceneHeight);
    }
    test::TFakeRunHost host;
};

TEST_F(PointColour, GivesThePixelAsAColourOrAsTheNearestPaletteNumber)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> icons;
        int32_t colour;
    };
    // The digits 9, 9, 9 form x = 999, beyond the scene's width, and the result is 0 rather than
    // an error.
    const std::vector<Case> cases = {
        {"plain colour", {ShapePoint, PixelX, Digit(1), Digit(2), PixelY, Digit(7), EndOfLine}, RgbWord(250, 90, 80)},
        {"palette number", {ShapePoint, TextPaletteColour, PixelX, Digit(1), Digit(2), PixelY, Digit(7), EndOfLine},
         12},
        {"palette colour as a colour", {ShapePoint, PixelX, Digit(3), PixelY, Digit(4), EndOfLine}, RgbWord(0, 255, 0)},
        {"outside the scene", {ShapePoint, PixelX, Digit(9), Digit(9), Digit(9), PixelY, Digit(4), EndOfLine}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder program;
        for (TIconCode code : c.icons)
            program.add(code);
        Load(program);
        // A start value that no case expects, so an unwritten result fails.
        int32_t colour = -5;
        EXPECT_EQ(ReadPointColour(colour), KindInteger);
        EXPECT_EQ(colour, c.colour);
        // The last word is EndOfLine at size - 1, so the last word read is at size - 2: for the
        // seven words of the first case that is 5, the digit 7.
        EXPECT_EQ(RunPos(), static_cast<int32_t>(c.icons.size()) - 2) << "on the last word read";
    }
}

} // namespace
} // namespace tamrie
