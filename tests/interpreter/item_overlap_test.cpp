/*
 * Checks which pixels of an item's picture are solid, whether two items or an item and a rectangle
 * touch at such a pixel, and which palette colour lies nearest to a given one. Before each overlap
 * test SetUp installs bank 5, whose three items have known solid pixels; codes 5001 to 5003 name
 * them as bank and item number. Tables of cases then try both sides of each edge of a picture 39
 * pixels wide and 29 high. The colour test needs no bank and stands outside the fixture.
 */
#include "interpreter/item_overlap.h"

#include <gtest/gtest.h>

#include "support/scene_fixture.h"

namespace tamrie {
namespace {

using test::Palette;
using test::SceneFixture;

// Bank 5: item 1 is solid only in its left column, item 2 only in its right column, item 3 is
// all black with no transparent colour; every other pixel is black, the transparent colour.
class ItemOverlapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneFixture::InstallBank(
            5,
            [](int item, int x, int) {
                if (item == 1 && x == 0)
                    return Palette(12);
                if (item == 2 && x == 38)
                    return Palette(9);
                return Palette(0);
            },
            [](int item) -> uint8_t { return item == 3 ? 255 : 0; });
    }
    SceneFixture scene;
};

constexpr int32_t LeftColumn = 5001;
constexpr int32_t RightColumn = 5002;
constexpr int32_t AllSolid = 5003;

TEST_F(ItemOverlapTest, IsItemPixelSolid_FollowsTheTransparentColourAndThePictureBounds)
{
    struct Case {
        int32_t x, y, bank, index;
        bool solid;
    };
    // The index counts from 0 and the bank's items from 1, so index 0 is item 1, solid at x 0
    // alone. Bank -1 is solid at 20,20 but not at 40,0, outside the picture.
    const Case cases[] = {
        {0, 0, 5, 0, true},    {0, 28, 5, 0, true},  {1, 0, 5, 0, false}, {38, 5, 5, 1, true},
        {39, 5, 5, 1, false},  {-1, 0, 5, 0, false}, {0, 29, 5, 0, false}, {20, 20, 5, 2, true},
        {20, 20, -1, 0, true}, {40, 0, -1, 0, false}, {0, 0, 5, 150, false}, {0, 0, 250, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsItemPixelSolid(c.x, c.y, c.bank, c.index), c.solid)
            << c.x << "," << c.y << " bank " << c.bank << " item " << c.index;
}

TEST_F(ItemOverlapTest, IsItemPixelSolid_BankThatCannotLoad_IsNeverSolid)
{
    EXPECT_FALSE(IsItemPixelSolid(0, 0, 7, 0));
}

TEST_F(ItemOverlapTest, ItemsOverlap_ComparesOnlyTheSharedPart)
{
    struct Case {
        int32_t a, b, dx, dy;
        bool overlap;
    };
    // The offset places b relative to a: at dx 38 b's column 0 lies on a's column 38, at 39 they
    // share nothing. In the last row, adding a picture's width to dx would pass 32 bits.
    const Case cases[] = {
        // One shared column: a's right column against b's left column.
        {RightColumn, LeftColumn, 38, 0, true},
        {RightColumn, LeftColumn, 38, 28, true},
        {RightColumn, LeftColumn, 39, 0, false},
        {RightColumn, LeftColumn, 38, 29, false},
        {LeftColumn, RightColumn, -38, 0, true},
        {LeftColumn, RightColumn, -39, 0, false},
        {LeftColumn, RightColumn, 38, 0, false},
        {LeftColumn, LeftColumn, 1, 0, false},
        {LeftColumn, LeftColumn, 0, 5, true},
        {AllSolid, LeftColumn, 20, -20, true},
        {AllSolid, RightColumn, -1, 0, true},
        {AllSolid, RightColumn, 1, 0, false},
        {AllSolid, AllSolid, 2147483647, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ItemsOverlap(c.a, c.b, c.dx, c.dy), c.overlap) << c.a << " " << c.b << " dx " << c.dx << " dy " << c.dy;
}

TEST_F(ItemOverlapTest, ItemTouchesRect_BoundsIncludedAndColumn39NeverCounts)
{
    struct Case {
        int32_t code, left, top, right, bottom;
        bool touches;
    };
    // The rectangle is in the item's own coordinates with both ends included, so 38 to 38 is one
    // column. A right or bottom of -1 leaves it empty.
    const Case cases[] = {
        {LeftColumn, 0, 0, 0, 28, true},     {LeftColumn, 1, 0, 100, 100, false},
        {LeftColumn, -50, 10, 0, 10, true},  {RightColumn, 30, 0, 100, 0, true},
        {RightColumn, 39, 0, 100, 28, false}, {AllSolid, 38, 28, 38, 28, true},
        {AllSolid, 0, 29, 38, 40, false},    {AllSolid, 0, 0, -1, 28, false},
        {AllSolid, 0, 0, 38, -1, false},     {LeftColumn, 0, 0, 0, 28 + 100, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ItemTouchesRect(c.code, c.left, c.top, c.right, c.bottom), c.touches)
            << c.code << " (" << c.left << "," << c.top << ")-(" << c.right << "," << c.bottom << ")";
}

TEST(NearestBankColorTest, LeastSumOfDifferencesAndTheLowerIndexOnATie)
{
    EXPECT_EQ(NearestBankColor(MakePixel(255, 255, 255)), 15);
    EXPECT_EQ(NearestBankColor(MakePixel(250, 90, 80)), 12);
    // Halfway between black (0) and the dark blue (3): the lower index wins.
    EXPECT_EQ(NearestBankColor(MakePixel(0, 0, 85)), 0);
    EXPECT_EQ(NearestBankColor(MakePixel(3, 3, 3)), 0);
}

} // namespace
} // namespace tamrie
