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

constexpr TIconCode PX = 200074;
constexpr TIconCode PY = 200075;
constexpr TIconCode LineEnd = 200015;

class PointColour : public NumbersFixture {
protected:
    void SetUp() override
    {
        NumbersFixture::SetUp();
        TRaster &scene = RunSceneState().SceneBackground;
        scene.setPixel(12, 7, MakePixel(250, 90, 80));
        scene.setPixel(3, 4, PalettePixel(9));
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
    const std::vector<Case> cases = {
        {"plain colour", {200127, PX, Digit(1), Digit(2), PY, Digit(7), LineEnd}, RgbWord(250, 90, 80)},
        {"palette number", {200127, PaletteColourIcon, PX, Digit(1), Digit(2), PY, Digit(7), LineEnd}, 12},
        {"palette colour as a colour", {200127, PX, Digit(3), PY, Digit(4), LineEnd}, RgbWord(0, 255, 0)},
        {"outside the scene", {200127, PX, Digit(9), Digit(9), Digit(9), PY, Digit(4), LineEnd}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder program;
        for (TIconCode code : c.icons)
            program.add(code);
        Load(program);
        int32_t colour = -5;
        EXPECT_EQ(ReadPointColour(colour), 0);
        EXPECT_EQ(colour, c.colour);
        EXPECT_EQ(RunPos(), static_cast<int32_t>(c.icons.size()) - 2) << "on the last word read";
    }
}

} // namespace
} // namespace tamrie
