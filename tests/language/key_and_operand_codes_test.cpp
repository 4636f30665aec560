#include <gtest/gtest.h>

#include "language/key_and_operand_codes.h"

namespace tamrie {
namespace {

TEST(KeyAndOperandCodes, IsToggleKey_OnlyTheLockKeys)
{
    for (int vk : {20, 144, 145})
        EXPECT_TRUE(IsToggleKey(vk)) << vk;
    for (int vk : {0, 16, 17, 18, 19, 21, 143, 146, 65})
        EXPECT_FALSE(IsToggleKey(vk)) << vk;
}

TEST(KeyAndOperandCodes, MouseButtonToKeyCode_MapsThreeButtons)
{
    EXPECT_EQ(MouseButtonToKeyCode(200102), 201076);
    EXPECT_EQ(MouseButtonToKeyCode(200103), 201077);
    EXPECT_EQ(MouseButtonToKeyCode(200104), 201078);
    for (TIconCode other : {200101, 200105, 200107, 201001, 5012})
        EXPECT_EQ(MouseButtonToKeyCode(other), other);
}

TEST(KeyAndOperandCodes, IsFileSizeCode_TwoValues)
{
    EXPECT_TRUE(IsFileSizeCode(200119));
    EXPECT_TRUE(IsFileSizeCode(200121));
    EXPECT_FALSE(IsFileSizeCode(200120));
    EXPECT_FALSE(IsFileSizeCode(200122));
}

} // namespace
} // namespace tamrie
