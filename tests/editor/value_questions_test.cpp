/*
 * Checks what the value questions show: the character table's codes and captions, and the two
 * marked choices offered when a typed value conflicts with an existing one.
 */
#include <gtest/gtest.h>

#include "editor/value_questions.h"

using namespace tamrie;

namespace {

TEST(CharacterTable, CellsCountDownTheColumns)
{
    // The code is column * 32 + row, both from zero: 2 * 32 + 1 = 65, and 7 * 32 + 31 = 255.
    EXPECT_EQ(CharacterTableCode(2, 1), 65);
    EXPECT_EQ(CharacterTableCode(2, 0), 64);
    EXPECT_EQ(CharacterTableCode(7, 31), 255);
    EXPECT_EQ(CharacterTableCell(65), "A = 65");
}

TEST(ValueConflictChoices, AcceleratorsTakeTheFirstDifference)
{
    struct Case {
        // In first and second the & stands before the accelerator, so an & inside the value is
        // doubled.
        const char *typed, *existing, *first, *second;
        char firstKey, secondKey;
    };
    const Case cases[] = {
        // They differ at the third character: one keeps its first, the other its third.
        {"abc", "abx", "=&abc", "=ab&x", 'a', 'x'},
        // The existing value is a prefix of the typed one.
        {"123", "12", "=12&3", "=&12", '3', '1'},
        {"12", "123", "=&12", "=12&3", '1', '3'},
        {"7", "5", "=&7", "=&5", '7', '5'},
        {"a&b", "c", "=&a&&b", "=&c", 'a', 'c'},
    };
    for (const Case &c : cases) {
        const TValueConflictChoices r = ValueConflictChoices(c.typed, c.existing);
        EXPECT_EQ(r.First, c.first) << c.typed << " / " << c.existing;
        EXPECT_EQ(r.Second, c.second) << c.typed << " / " << c.existing;
        EXPECT_EQ(r.FirstKey, c.firstKey);
        EXPECT_EQ(r.SecondKey, c.secondKey);
    }
    const TValueConflictChoices r = ValueConflictChoices("abc", "abx");
    EXPECT_EQ(r.ChoiceForKey('a'), 1);
    EXPECT_EQ(r.ChoiceForKey('x'), 2);
    // Keys match by case; an unmatched key gives 0.
    EXPECT_EQ(r.ChoiceForKey('A'), 0);
}

} // namespace
