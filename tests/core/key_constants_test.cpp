/*
 * Pins down a table that numbers key codes, the search from a code back to its entry number, and
 * the test for keys that give no character. Letters, digits and function keys lie in runs, which
 * are checked at their ends, and some codes stand at several entries.
 */
#include "core/key_constants.h"

#include <gtest/gtest.h>

namespace tamrie {
namespace {

TEST(KeyConstantsTest, TableHoldsTheKeysOfTheConstants)
{
    struct Case {
        int entry;
        int key;
    } cases[] = {{0, 'A'},  {25, 'Z'},  {26, 144}, {27, 145}, {28, 20},  {29, '0'}, {38, '9'},
                 {39, 38},  {40, 40},   {41, 37},  {42, 39},  {43, 45},  {44, 46},  {45, 36},
                 {46, 35},  {47, 34},   {48, 33},  {49, 32},  {50, 8},   {51, 27},  {52, 13},
                 {53, 19},  {54, 16},   {55, 17},  {56, 18},  {57, 112}, {68, 123}, {69, 19},
                 {70, 32},  {74, 32},   {75, 1},   {76, 4},   {77, 2},   {78, 32},  {79, 32}};
    for (const Case &c : cases)
        EXPECT_EQ(KeyConstantTable[static_cast<size_t>(c.entry)], c.key) << c.entry;
}

TEST(KeyConstantsTest, LookupTakesTheFirstEntry)
{
    EXPECT_EQ(FindKeyConstant(19), 53); // Pause stands twice
    EXPECT_EQ(FindKeyConstant(32), 49); // Space and the spare entries
    EXPECT_EQ(FindKeyConstant('B'), 1);
    EXPECT_EQ(FindKeyConstant(1), 75);
    EXPECT_EQ(FindKeyConstant(4), 76);
    EXPECT_EQ(FindKeyConstant(2), 77);
    EXPECT_EQ(FindKeyConstant(96), -1); // keypad 0 is not in the table
    // The low 16 bits are 0x41, 'A', so the search must compare the whole value.
    EXPECT_EQ(FindKeyConstant(0x10041), -1);
}

TEST(KeyConstantsTest, NonCharacterKeys)
{
    const int in[] = {1, 2, 4, 33, 34, 35, 36, 37, 38, 39, 40, 45, 46, 112, 118, 123};
    // Includes the neighbours of the accepted ranges, such as 32 and 41 around 33 to 40.
    const int out[] = {0, 3, 8, 13, 16, 17, 18, 20, 27, 32, 41, 44, 47, 48, 65, 90, 111, 124, 144};
    for (int k : in)
        EXPECT_TRUE(IsNonCharacterKey(static_cast<uint16_t>(k))) << k;
    for (int k : out)
        EXPECT_FALSE(IsNonCharacterKey(static_cast<uint16_t>(k))) << k;
}

} // namespace
} // namespace tamrie
