#include "runtime/coordinates.h"

#include <gtest/gtest.h>

#include "interpreter/run_scene.h"
#include "support/arguments_fixture.h"

namespace tamrie {
namespace {

using test::ArgumentsTest;


TEST(FloorDiv, RoundsTowardsMinusInfinity)
{
    struct Case {
        int32_t a, b, q;
    } cases[] = {{-1, 39, -1}, {38, 39, 0}, {39, 39, 1}, {-39, 39, -1}, {-40, 39, -2}, {0, 29, 0}, {5, 0, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(FloorDiv(c.a, c.b), c.q) << c.a << "/" << c.b;
}

class Coordinates : public ArgumentsTest {
protected:
    void place(int column, int row, int direction)
    {
        TSceneRecord &scene = RunSceneRecord();
        scene.column = static_cast<int16_t>(column);
        scene.row = static_cast<int16_t>(row);
        scene.direction = static_cast<int16_t>(direction);
    }
    TSceneRecord &scene() { return RunSceneRecord(); }

    TCurrent<TRunSceneState>::Scoped runScene;
    TCurrent<TCoordinateState>::Scoped coordinates;
};

TEST_F(Coordinates, FirstItemAheadWalksToTheFirstItem)
{
    place(3, 5, SceneEast);
    scene().cell(5, 4) = 5003; // column 6, row 5
    EXPECT_EQ(FirstItemAhead(false), 5003);
    EXPECT_EQ(FirstItemAhead(true), 2);
    place(3, 1, SceneNorth);
    EXPECT_EQ(FirstItemAhead(false), 151);
    EXPECT_EQ(FirstItemAhead(true), 0);
    place(1, 5, SceneEast);
    scene().cell(1, 4) = 7;
    EXPECT_EQ(FirstItemAhead(true), 0);
    place(14, 5, SceneWest);
    EXPECT_EQ(FirstItemAhead(false), 5003);
    EXPECT_EQ(FirstItemAhead(true), 7);
}

TEST_F(Coordinates, CharacterPixelPositionIsItsCellCorner)
{
    place(3, 5, SceneEast);
    int32_t x = 0, y = 0;
    CharacterPixelPosition(x, y);
    EXPECT_EQ(x, 78);
    EXPECT_EQ(y, 116);
}

} // namespace
} // namespace tamrie
