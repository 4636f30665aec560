/*
 * Pins down three small code classifiers by comparing accepted values with close or related ones
 * that must be rejected or passed through.
 */
#include <gtest/gtest.h>

#include "core/command_codes.h"
#include "language/key_and_operand_codes.h"

namespace tamrie {
namespace {

TEST(KeyAndOperandCodes, IsToggleKey_OnlyTheLockKeys)
{
    for (int vk : {20, 144, 145})
        EXPECT_TRUE(IsToggleKey(vk)) << vk;
    // 19, 21, 143 and 146 border the accepted values, so a widened range would fail.
    for (int vk : {0, 16, 17, 18, 19, 21, 143, 146, 65})
        EXPECT_FALSE(IsToggleKey(vk)) << vk;
}

TEST(KeyAndOperandCodes, MouseButtonToKeyCode_MapsThreeButtons)
{
    EXPECT_EQ(MouseButtonToKeyCode(MouseLeftButton), 201076);
    EXPECT_EQ(MouseButtonToKeyCode(MouseMiddleButton), 201077);
    EXPECT_EQ(MouseButtonToKeyCode(MouseRightButton), 201078);
    // Codes outside the three buttons, MouseAnyButton included, come back unchanged.
    for (TIconCode other : {CellsPrefix, MouseAnyButton, TheMouse, 201001, 5012})
        EXPECT_EQ(MouseButtonToKeyCode(other), other);
}

TEST(KeyAndOperandCodes, IsFileSizeCode_TwoValues)
{
    EXPECT_TRUE(IsFileSizeCode(FileLength));
    EXPECT_TRUE(IsFileSizeCode(FileCount));
    EXPECT_FALSE(IsFileSizeCode(Folders));
    EXPECT_FALSE(IsFileSizeCode(FFAtributes));
}

} // namespace
} // namespace tamrie
